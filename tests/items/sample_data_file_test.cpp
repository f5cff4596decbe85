// The sample store that ships with the program, checked as a user would meet
// it: found by its name, loaded whole, and in the exact form a save writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "items/data_file_formatter.h"
#include "items/load_data_file.h"
#include "items/name_forms.h"
#include "items/store_file.h"

namespace basket {
namespace {

const std::filesystem::path kDataFolder = std::filesystem::path(BASKET_SOURCE_DIR) / "data";

TEST(SampleDataFileTest, LoadsAsAnEverydayStoreInTheExactFormat) {
  const std::optional<StoreFile> store = ResolveStoreFile("Sample", StoreFileUse::kReading, kDataFolder);
  ASSERT_TRUE(store.has_value());
  EXPECT_EQ(store->Path().filename(), "Sample.DAT");
  std::optional<OpenedDataFile> file = TryOpenDataFile(*store, DefaultFileSystem());
  ASSERT_TRUE(file.has_value());
  const std::string bytes(file->Bytes());

  ItemList list;
  int count = 0;
  LoadDataFile(std::move(*file), list, count);
  EXPECT_GE(count, 30);
  EXPECT_LE(count, 60);

  std::set<std::string> names;
  std::set<int> aisles;
  for (int i = 1; i <= count; ++i) {
    EXPECT_EQ(list[i].Name.size(), static_cast<std::size_t>(NameLength)) << i;
    EXPECT_GT(list[i].Aisle, 0) << i;
    ItemName trimmed = list[i].Name;
    TrimName(trimmed);
    EXPECT_FALSE(trimmed.empty()) << i;
    EXPECT_TRUE(names.insert(trimmed.str()).second) << "twice: " << trimmed.str();
    aisles.insert(list[i].Aisle);
  }
  EXPECT_GE(aisles.size(), 10u);
  EXPECT_LE(aisles.size(), 14u);
  // Saving it again would write the very same bytes.
  EXPECT_EQ(FormatDataFile(list, count), bytes);
}

}  // namespace
}  // namespace basket
