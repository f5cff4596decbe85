// The JSON listing: one object with the store, the aisle groups in order, the
// items never listed and, for a shopping list, the items not found and how
// many of each item the list asks for. One element a line, so that it reads
// and compares well as text too.

#include <string>
#include <vector>

#include "basketlist/listings/listing_formats.h"
#include "basketlist/text/json_text.h"

namespace basket::basketlist {

namespace {

// [a, b, c] on one line.
std::string InlineArray(const std::vector<std::string>& elements) {
  std::string array = "[";
  for (std::size_t i = 0; i < elements.size(); ++i) array += (i > 0 ? ", " : "") + elements[i];
  return array + "]";
}

std::string StringArray(const std::vector<std::string>& texts) {
  std::vector<std::string> strings;
  for (const std::string& text : texts) strings.push_back(JsonString(text));
  return InlineArray(strings);
}

std::vector<std::string> NamesOf(const std::vector<ListedName>& items) {
  std::vector<std::string> names;
  for (const ListedName& item : items) names.push_back(item.name);
  return names;
}

std::string GroupObject(const AisleGroup& group) {
  return "{\"aisle\": " + std::to_string(group.aisle) + ", \"items\": " + StringArray(NamesOf(group.items)) + "}";
}

// "name": quantity, for every item of the listing, in its order. The names
// differ from each other: each item is listed once.
std::vector<std::string> QuantityMembers(const Listing& listing) {
  std::vector<std::string> members;
  const auto add = [&](const std::string& name, int quantity) {
    members.push_back(JsonString(name) + ": " + std::to_string(quantity));
  };
  for (const AisleGroup& group : listing.groups) {
    for (const ListedName& item : group.items) add(item.name, item.quantity);
  }
  for (const ListedName& item : listing.neverListed) add(item.name, item.quantity);
  for (const MissingItem& item : listing.missing) add(item.name, item.quantity);
  return members;
}

std::string SightingObject(const Sighting& sighting) {
  return "{\"store\": " + JsonString(sighting.store) + ", \"aisle\": " + std::to_string(sighting.aisle) + "}";
}

std::string MissingObject(const MissingItem& item) {
  std::vector<std::string> sightings;
  for (const Sighting& sighting : item.elsewhere) sightings.push_back(SightingObject(sighting));
  return "{\"item\": " + JsonString(item.name) + ", \"suggestions\": " + StringArray(item.suggestions) +
         ", \"other_stores\": " + InlineArray(sightings) + "}";
}

// "key": [ ... ] (or { ... }) with one element a line, or [] when there are none.
void WriteMember(std::ostream& out, std::string_view key, const std::vector<std::string>& elements, bool last,
                 std::string_view brackets = "[]") {
  out << "  \"" << key << "\": " << brackets[0];
  for (std::size_t i = 0; i < elements.size(); ++i) out << (i > 0 ? ",\n    " : "\n    ") << elements[i];
  out << (elements.empty() ? "" : "\n  ") << brackets[1] << (last ? "\n" : ",\n");
}

}  // namespace

void WriteJsonListing(const Listing& listing, std::ostream& out) {
  std::vector<std::string> groups;
  for (const AisleGroup& group : listing.groups) groups.push_back(GroupObject(group));
  std::vector<std::string> neverListed;
  for (const ListedName& item : listing.neverListed) neverListed.push_back(JsonString(item.name));
  std::vector<std::string> missing;
  for (const MissingItem& item : listing.missing) missing.push_back(MissingObject(item));
  const bool shoppingList = listing.kind == ListingKind::kShoppingList;

  out << "{\n  \"store\": " << JsonString(listing.store) << ",\n";
  WriteMember(out, "aisles", groups, false);
  WriteMember(out, "never_listed", neverListed, !shoppingList);
  if (shoppingList) {
    WriteMember(out, "not_found", missing, false);
    WriteMember(out, "quantities", QuantityMembers(listing), true, "{}");
  }
  out << "}\n";
}

}  // namespace basket::basketlist
