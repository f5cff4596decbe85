/*
 * Works out the parts of the listing that depend on the program version or on the items.
 */
#include "items/listing_layout.h"

#include "program_version.h"

namespace basket::listing {

namespace {

constexpr int kNameAndDots = 17;

}  // namespace

std::string TitleLine() { return "                             Basketnavigator v" + std::string(kProgramVersion); }

std::string DotsAfter(std::string_view name) {
  // A name of 5 characters gets 12 dots; the name must not exceed 17, or the count goes negative.
  return std::string(static_cast<std::size_t>(kNameAndDots - static_cast<int>(name.size())), '.');
}

bool EndsAisleGroup(const ItemList& list, int count, int i) {
  return i < count && list[i + 1].Aisle != list[i].Aisle;
}

}  // namespace basket::listing
