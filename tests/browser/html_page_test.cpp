// basketlist's HTML check list in a real browser: headless Chromium as a
// phone held upright (360 x 740, touch) and as a desktop (1280 x 800), the
// page opened from a file: address as a phone opens a file it was sent. What
// a person sees and does there (the items in walking order, ticks that are
// kept, the count, the clear button, no sideways scrolling, sizes and
// contrast), what the page must never do (load anything, run or show what a
// name holds as markup, let anything but its own style and script run), the
// page with scripts switched off, and its printout read back from the PDF.
// The screenshots, the PDF and its text are kept in the test's output folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "browser/browser_tab.h"
#include "browser/chromium.h"
#include "browser/page_server.h"
#include "browser/program_output.h"
#include "support/temp_directory.h"

namespace basket::browser {
namespace {

using basketlist::testing::DataFileBytes;
using basketlist::testing::StoreFolder;

const std::filesystem::path kOutput = BASKET_BROWSER_OUTPUT;

// The store's name and its items' names hold what markup is made of, and
// letters of the code page (è, î, ñ). Walking order: aisles -2, 1, 3, 7, 12;
// Salt, at aisle 0, is never listed.
const std::string kStoreName = "Q&\"A\"<i>";
const std::string kStoreFile = kStoreName + ".DAT";
const std::string kStore = DataFileBytes({{"Milk", 3},
                                          {"\"Best\" tea", 1},
                                          {"Fish & Chips", 7},
                                          {"Cr\x8Ame fra\x8C\x63he", 3},
                                          {"Ben's <jam>", 1},
                                          {"Brot", -2},
                                          {"</script>x", 12},
                                          {"Jalape\xA4os", 7},
                                          {"Salt", 0},
                                          {"Cheese", 12}});
// Another store of the folder, which has what the first lacks.
const std::string kOtherStoreFile = "Caf\xC3\xA9<b>.DAT";
const std::string kOtherStore = DataFileBytes({{"Kaffee", 4}});

// As a notes application keeps it: marks, quantities, a name that is markup,
// one a letter away from the store's, one only the other store has, and one
// word too long for a phone's width.
const std::string kList =
    "- [ ] 2 x Milk\n- [ ] Cr\xC3\xA8me fra\xC3\xAE\x63he\n- [ ] Fish & Chips\n- [ ] \"Best\" tea\n"
    "- [ ] Ben's <jam>\n- [ ] </script>x\n- [ ] Brot\n- [ ] 3 Jalape\xC3\xB1os\n- [ ] Salt\n"
    "- [ ] <img src=x onerror=alert(1)>\n- [ ] Chese\n- [ ] Kaffee\n"
    "- [ ] Rindfleischetikettierungsueberwachungsaufgabenuebertragungsgesetz\n";

// Headings and names as the page shows them, in order.
const std::vector<std::string> kWalkingOrder = {
    "## Aisle -2",
    "Brot",
    "## Aisle 1",
    "\"Best\" tea",
    "Ben's <jam>",
    "## Aisle 3",
    "Cr\xC3\xA8me fra\xC3\xAE\x63he",
    "Milk",
    "## Aisle 7",
    "Jalape\xC3\xB1os",
    "Fish & Chips",
    "## Aisle 12",
    "</script>x",
    "## Aisle 0, never listed by Basketnavigator",
    "Salt",
    "## Not found",
    "<img src=x onerror=alert(1)>",
    "Chese",
    "Kaffee",
    "Rindfleischetikettierungsueberwachungsaufgabenuebertragungsgesetz",
};
constexpr int kBoxes = 13;

// 2025-03-14 12:00 UTC and a week later.
constexpr const char* kMadeAt = "1741953600";
constexpr const char* kWeekLater = "1742558400";

// The page's headings and item names, "## " before a heading.
constexpr const char* kShownList =
    "[...document.querySelectorAll('h2, .name')]"
    ".map(e => (e.tagName === 'H2' ? '## ' : '') + e.textContent)";
constexpr const char* kCountLine = "document.getElementById('left').textContent";
constexpr const char* kCountLineShown = "document.getElementById('left').getClientRects().length > 0";
constexpr const char* kTicked = "[...document.querySelectorAll('input[type=checkbox]')].map(box => box.checked)";
constexpr const char* kNoSidewaysScrolling =
    "document.documentElement.scrollWidth <= document.documentElement.clientWidth";
constexpr const char* kClientWidth = "document.documentElement.clientWidth";

std::string Row(int index) { return "document.querySelectorAll('label')[" + std::to_string(index) + "]"; }
constexpr const char* kClearButton = "document.querySelector('button')";

// Every piece of text shown, with its size in CSS pixels and its contrast
// against the first background behind it that is not transparent (the
// page's white where none is), as the guidelines for the web compute it.
constexpr const char* kShownTexts = R"((() => {
  const rgba = text => text.match(/[\d.]+/g).map(Number);
  const luminance = colour => {
    const [r, g, b] = colour.slice(0, 3).map(v => {
      v /= 255;
      return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const background = element => {
    for (; element; element = element.parentElement) {
      const colour = rgba(getComputedStyle(element).backgroundColor);
      if (colour.length < 4 || colour[3] > 0) return colour;
    }
    return [255, 255, 255];
  };
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!node.textContent.trim() || element.getClientRects().length === 0) continue;
    const style = getComputedStyle(element);
    const [a, b] = [luminance(rgba(style.color)), luminance(background(element))];
    texts.push({text: node.textContent.trim(), size: parseFloat(style.fontSize),
                contrast: (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)});
  }
  return texts;
})())";

std::string FileUrl(const std::filesystem::path& path) {
  // The test's own folder names: letters, digits, "-", "/" and ".", which an
  // address takes as they are.
  return "file://" + path.string();
}

void Save(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The width and height a PNG's header gives.
std::pair<int, int> PngSize(const std::string& png) {
  const auto number = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(png.at(i));
    return value;
  };
  if (png.rfind("\x89PNG\r\n\x1a\n", 0) != 0) return {0, 0};
  return {number(16), number(20)};
}

class HtmlPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(BASKET_CHROMIUM)) << "Chromium is needed (Debian: chromium)";
    std::filesystem::create_directories(kOutput);
    std::filesystem::remove(Log());
    stores_.Add(kStoreFile, kStore);
    stores_.Add(kOtherStoreFile, kOtherStore);
    Start();
  }

  // A browser on the test's profile: the same storage as the last one. The
  // browsers of one run of the test write to one log.
  void Start() { browser_ = std::make_unique<Chromium>(scratch_ / "profile", Log()); }
  static std::filesystem::path Log() {
    return kOutput / ("chromium-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
  }
  void Restart() {
    browser_->Close();
    browser_.reset();
    Start();
  }

  // The page basketlist makes of the words (sort or show, --format html),
  // at that moment, written to `name` in the test's folder; its address.
  std::string MakePage(const std::string& name, const std::vector<std::string>& words, const std::string& list,
                       const char* madeAt = kMadeAt) {
    ::setenv("SOURCE_DATE_EPOCH", madeAt, 1);
    const basketlist::testing::Outcome made = stores_.Run(words, list);
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_LE(made.status, 1) << made.err;
    const std::filesystem::path page = scratch_ / "pages" / name;
    Save(page, made.out);
    return FileUrl(page);
  }
  std::string ListPage(const std::string& name = "list.html", const char* madeAt = kMadeAt) {
    return MakePage(name, {"sort", "--format", "html", kStoreName}, kList, madeAt);
  }

  std::unique_ptr<BrowserTab> Phone() {
    auto tab = std::make_unique<BrowserTab>(*browser_);
    tab->EmulatePhone();
    return tab;
  }

  // Whatever the test did, the pages asked for nothing but themselves, each
  // at least once, and complained of nothing.
  static void ExpectOnlyThePages(BrowserTab& tab, const std::vector<std::string>& urls) {
    const std::vector<std::string> requested = tab.RequestedUrls();
    for (const std::string& url : urls) {
      EXPECT_NE(std::find(requested.begin(), requested.end(), url), requested.end()) << url;
    }
    for (const std::string& each : requested) {
      EXPECT_NE(std::find(urls.begin(), urls.end(), each), urls.end()) << each;
    }
    EXPECT_EQ(tab.Complaints(), std::vector<std::string>());
  }
  static void ExpectOnlyThePage(BrowserTab& tab, const std::string& url) { ExpectOnlyThePages(tab, {url}); }

  basket::testing::TempDirectory scratch_;
  StoreFolder stores_;
  std::unique_ptr<Chromium> browser_;
};

TEST_F(HtmlPageTest, OnAPhoneEveryItemIsThereInWalkingOrderWithNoSidewaysScrolling) {
  const std::string url = ListPage();
  auto phone = Phone();
  phone->Open(url);
  EXPECT_EQ(phone->Evaluate(kClientWidth), 360);
  EXPECT_EQ(phone->Evaluate(kShownList), kWalkingOrder);
  EXPECT_EQ(phone->Evaluate(kNoSidewaysScrolling), true);
  EXPECT_EQ(phone->Evaluate("document.title"), "Q&\"A\"<i>, 14 March 2025");
  EXPECT_EQ(phone->Evaluate("document.querySelector('h1').textContent"), "Q&\"A\"<i> 14 March 2025");
  EXPECT_EQ(phone->Evaluate("[...document.querySelectorAll('.quantity')].map(q => q.textContent)"),
            (std::vector<std::string>{"\xC3\x97" "2", "\xC3\x97" "3"}));
  // The items not found come with the store's names close to them and the
  // other stores that have them.
  EXPECT_EQ(phone->Evaluate("[...document.querySelectorAll('.note')].map(n => n.textContent)"),
            (std::vector<std::string>{"maybe: Cheese", "at Caf\xC3\xA9<b>: aisle 4"}));
  EXPECT_EQ(phone->Evaluate(kCountLineShown), true);
  EXPECT_EQ(phone->Evaluate(kCountLine), std::to_string(kBoxes) + " of " + std::to_string(kBoxes) + " left");

  ExpectOnlyThePage(*phone, url);
}

// What the README shows: a list as a notes application keeps it, sorted by
// the sample store's aisles, on a phone, the first aisle's items ticked.
TEST_F(HtmlPageTest, AScreenshotOfTheSampleStoresListOnAPhone) {
  stores_.Add("Sample.DAT", basket::testing::ReadBytes(std::filesystem::path(BASKET_SOURCE_DIR) / "data/Sample.DAT"));
  const std::string url = MakePage("sample.html", {"sort", "--format", "html", "Sample"},
                                   "- [ ] 2 x milk\n- [ ] bread\n- [ ] apples\n- [ ] bananas\n- [ ] 6 eggs\n"
                                   "- [ ] coffee\n- [ ] spaghetti\n- [ ] tomato sauce\n- [ ] cheddar cheese\n"
                                   "- [ ] toothpaste\n- [ ] tomatos\n");
  auto phone = Phone();
  phone->Open(url);
  phone->Tap(Row(0), kTicked);
  phone->Tap(Row(1), kTicked);
  phone->Evaluate("scrollTo(0, 0)");
  EXPECT_EQ(phone->Evaluate(kCountLine), "9 of 11 left");
  EXPECT_EQ(phone->Evaluate(kNoSidewaysScrolling), true);
  const std::string shot = phone->Screenshot();
  Save(kOutput / "phone-360x740.png", shot);
  EXPECT_EQ(PngSize(shot), std::make_pair(720, 1480));  // 360 x 740 at two device pixels each
  ExpectOnlyThePage(*phone, url);
}

TEST_F(HtmlPageTest, TextIsLargeAndContrastedRowsAreATargetForAThumb) {
  const std::string url = ListPage();
  auto phone = Phone();
  phone->Open(url);
  phone->Tap(Row(1), kTicked);  // a ticked row's dimmed text too
  const Json texts = phone->Evaluate(kShownTexts);
  ASSERT_GE(texts.size(), kWalkingOrder.size());
  for (const Json& text : texts) {
    EXPECT_GE(text["size"].get<double>(), 16.0) << text.dump();
    EXPECT_GE(text["contrast"].get<double>(), 4.5) << text.dump();
  }
  const Json heights = phone->Evaluate("[...document.querySelectorAll('label, button')]"
                                       ".map(e => e.getBoundingClientRect().height)");
  ASSERT_EQ(heights.size(), kBoxes + 1U);
  for (const Json& height : heights) {
    EXPECT_GE(height.get<double>(), 44.0);
  }
  // Each box has its label: its name is the item's.
  EXPECT_EQ(phone->Evaluate("[...document.querySelectorAll('input')].every(box => box.labels.length === 1)"), true);
  ExpectOnlyThePage(*phone, url);
}

// The ticks' storage is tested on the page served from the loopback address,
// as a computer serves it to a phone. Opened from file: addresses, Chromium
// keeps a page's writes to local storage from other renderer processes, a
// reloaded page's among them, in some runs under the load of a parallel test
// run until the writing page is gone (measured: one run in seven, with ten
// browsers at once); served, never.
TEST_F(HtmlPageTest, ATapTicksARowWhichIsKeptAcrossAReloadUntilCleared) {
  ListPage();
  const PageServer server(scratch_ / "pages");
  const std::string url = server.Url("list.html");
  auto phone = Phone();
  phone->Open(url);
  const std::string place = "(" + Row(2) + ".getBoundingClientRect().top + scrollY)";
  const Json before = phone->Evaluate(place);
  const std::string name = "getComputedStyle(" + Row(2) + ".querySelector('.item'))";
  const Json colour = phone->Evaluate(name + ".color");

  phone->Tap(Row(2), kTicked);
  std::vector<bool> ticked(kBoxes, false);
  ticked[2] = true;
  EXPECT_EQ(phone->Evaluate(kTicked), ticked);
  EXPECT_EQ(phone->Evaluate(name + ".textDecorationLine"), "line-through");
  EXPECT_NE(phone->Evaluate(name + ".color"), colour);  // dimmed
  EXPECT_EQ(phone->Evaluate(place), before);            // and in its place
  EXPECT_EQ(phone->Evaluate(kShownList), kWalkingOrder);
  EXPECT_EQ(phone->Evaluate(kCountLine), "12 of 13 left");

  phone->Tap(Row(5), kTicked);
  phone->Tap(Row(2), kTicked);  // ticked off again
  ticked[2] = false;
  ticked[5] = true;
  phone->Reload();
  EXPECT_EQ(phone->Evaluate(kTicked), ticked);
  EXPECT_EQ(phone->Evaluate(kCountLine), "12 of 13 left");

  for (int row = 0; row < kBoxes; ++row) {
    if (!ticked[static_cast<std::size_t>(row)]) phone->Tap(Row(row), kTicked);
  }
  EXPECT_EQ(phone->Evaluate(kCountLine), "All 13 ticked");
  phone->Tap(kClearButton, kTicked);
  EXPECT_EQ(phone->Evaluate(kTicked), std::vector<bool>(kBoxes, false));
  EXPECT_EQ(phone->Evaluate(kCountLine), "13 of 13 left");
  phone->Reload();
  EXPECT_EQ(phone->Evaluate(kTicked), std::vector<bool>(kBoxes, false));
  ExpectOnlyThePage(*phone, url);
}

// Every file: page shares one origin, and so one storage: a page's ticks are
// its own, kept when the browser is closed, and another list, or the same
// list made another time, starts clean.
TEST_F(HtmlPageTest, TicksOutliveTheBrowserAndBelongToTheirPageAlone) {
  ListPage();
  const PageServer server(scratch_ / "pages");
  const std::string url = server.Url("list.html");
  auto phone = Phone();
  phone->Open(url);
  phone->Tap(Row(3), kTicked);
  phone.reset();
  Restart();

  std::vector<bool> ticked(kBoxes, false);
  ticked[3] = true;
  phone = Phone();
  phone->Open(url);
  EXPECT_EQ(phone->Evaluate(kTicked), ticked);
  EXPECT_EQ(phone->Evaluate(kCountLine), "12 of 13 left");

  ListPage("same-list-again.html");
  phone->Open(server.Url("same-list-again.html"));
  EXPECT_EQ(phone->Evaluate(kTicked), ticked);

  ListPage("next-week.html", kWeekLater);
  phone->Open(server.Url("next-week.html"));
  EXPECT_EQ(phone->Evaluate(kTicked), std::vector<bool>(kBoxes, false));

  MakePage("other.html", {"sort", "--format", "html", kStoreName}, "Milk\nBrot\nSalt\n");
  phone->Open(server.Url("other.html"));
  EXPECT_EQ(phone->Evaluate(kTicked), std::vector<bool>(3, false));
  ExpectOnlyThePages(*phone, {url, server.Url("same-list-again.html"), server.Url("next-week.html"),
                              server.Url("other.html")});
}

TEST_F(HtmlPageTest, WithScriptsOffTheWholeListShowsAndItsBoxesTick) {
  const std::string url = ListPage();
  auto phone = Phone();
  phone->Open(url);
  phone->Tap(Row(0), kTicked);
  phone->DisableScripts();
  phone->Reload();

  EXPECT_EQ(phone->Evaluate(kShownList), kWalkingOrder);
  EXPECT_EQ(phone->Evaluate(kTicked), std::vector<bool>(kBoxes, false));  // not kept
  EXPECT_EQ(phone->Evaluate(kCountLineShown), false);
  EXPECT_EQ(phone->Evaluate(kNoSidewaysScrolling), true);
  phone->Tap(Row(4), kTicked);
  std::vector<bool> ticked(kBoxes, false);
  ticked[4] = true;
  EXPECT_EQ(phone->Evaluate(kTicked), ticked);
  phone->Tap(kClearButton, kTicked);
  EXPECT_EQ(phone->Evaluate(kTicked), std::vector<bool>(kBoxes, false));
  ExpectOnlyThePage(*phone, url);
}

TEST_F(HtmlPageTest, OnADesktopTheMouseAndTheKeyboardTickRows) {
  const std::string url = ListPage();
  BrowserTab desktop(*browser_);
  desktop.EmulateDesktop();
  desktop.Open(url);
  EXPECT_EQ(desktop.Evaluate("innerWidth"), 1280);
  EXPECT_EQ(desktop.Evaluate(kShownList), kWalkingOrder);
  EXPECT_EQ(desktop.Evaluate(kNoSidewaysScrolling), true);

  desktop.Click(Row(1));
  desktop.PressKey("Tab");  // the next box
  desktop.PressKey(" ");
  std::vector<bool> ticked(kBoxes, false);
  ticked[1] = ticked[2] = true;
  EXPECT_EQ(desktop.Evaluate(kTicked), ticked);
  EXPECT_EQ(desktop.Evaluate("document.activeElement === document.querySelectorAll('input')[2]"), true);
  EXPECT_NE(desktop.Evaluate("getComputedStyle(document.activeElement).outlineStyle"), "none");
  EXPECT_EQ(desktop.Evaluate(kCountLine), "11 of 13 left");
  Save(kOutput / "desktop-1280x800.png", desktop.Screenshot());
  ExpectOnlyThePage(desktop, url);
}

// Names hold text, never markup: what would be a tag, an entity or the end
// of the page's script shows as the characters it is.
TEST_F(HtmlPageTest, NamesShowAsTextNeverAsMarkup) {
  const std::string url = ListPage();
  auto phone = Phone();
  phone->Open(url);
  EXPECT_EQ(phone->Evaluate("document.images.length"), 0);
  EXPECT_EQ(phone->Evaluate("document.scripts.length"), 1);
  EXPECT_EQ(phone->Evaluate("document.querySelectorAll('b, i, jam').length"), 0);
  EXPECT_EQ(phone->Evaluate("document.querySelectorAll('.name').length"), kBoxes);
  EXPECT_EQ(phone->Evaluate(kShownList), kWalkingOrder);
  ExpectOnlyThePage(*phone, url);
}

// The page's security policy is in force, not only met: a script, a style
// or a picture put into the page is refused.
TEST_F(HtmlPageTest, NothingButThePagesOwnStyleAndScriptRuns) {
  const std::string url = ListPage();
  auto phone = Phone();
  phone->Open(url);
  const Json refused = phone->Evaluate(R"(new Promise(resolve => {
    const refused = [];
    document.addEventListener('securitypolicyviolation', e => refused.push(e.effectiveDirective));
    const script = document.createElement('script');
    script.textContent = 'window.injected = true;';
    document.body.append(script);
    const style = document.createElement('style');
    style.textContent = 'body { display: none; }';
    document.head.append(style);
    const picture = document.createElement('img');
    picture.src = 'http://127.0.0.1:9/probe.png';
    document.body.append(picture);
    setTimeout(() => resolve({ran: window.injected === true,
                              styled: getComputedStyle(document.body).display === 'none',
                              refused: refused.sort()}), 300);
  }))");
  EXPECT_EQ(refused["ran"], false);
  EXPECT_EQ(refused["styled"], false);
  EXPECT_EQ(refused["refused"], (std::vector<std::string>{"img-src", "script-src-elem", "style-src-elem"}));
}

// A store of thirty aisles of eight items runs over several sheets.
std::string LongStore() {
  std::vector<std::pair<std::string, int>> items;
  for (int aisle = 1; aisle <= 30; ++aisle) {
    for (int item = 1; item <= 8; ++item) items.emplace_back("Item " + std::to_string(aisle) + "-" + std::to_string(item), aisle);
  }
  return DataFileBytes(items);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Printed, the page is the listing on paper: its aisles in order, each on
// one sheet with its heading, and nothing of the page's controls.
TEST_F(HtmlPageTest, PrintedItIsTheAislesInOrderWithoutTheControls) {
  stores_.Add("Long.DAT", LongStore());
  const std::string url = MakePage("long.html", {"show", "--format", "html", "Long"}, "");
  auto phone = Phone();
  phone->Open(url);
  phone->Tap(Row(0), kTicked);
  const std::string pdf = phone->PrintToPdf();
  Save(kOutput / "print.pdf", pdf);
  const ProgramOutput text = RunProgram({BASKET_PDFTOTEXT, (kOutput / "print.pdf").string(), "-"});
  ASSERT_EQ(text.status, 0);
  Save(kOutput / "print.txt", text.out);

  EXPECT_EQ(text.out.find("Clear all ticks"), std::string::npos);
  EXPECT_FALSE(std::regex_search(text.out, std::regex("[0-9]+ of [0-9]+ left|ticked")));
  std::vector<std::string> pages;
  std::string page;
  std::istringstream sheets(text.out);
  while (std::getline(sheets, page, '\f')) {
    if (!Lines(page).empty()) pages.push_back(page);
  }
  ASSERT_GE(pages.size(), 3U);
  std::vector<std::string> headings;
  std::vector<std::string> expected;
  for (int aisle = 1; aisle <= 30; ++aisle) expected.push_back("Aisle " + std::to_string(aisle));
  for (std::size_t sheet = 0; sheet < pages.size(); ++sheet) {
    const std::vector<std::string> lines = Lines(pages[sheet]);
    if (sheet > 0) {
      EXPECT_EQ(lines.front().rfind("Aisle ", 0), 0U) << "sheet " << sheet + 1 << " begins with " << lines.front();
    }
    std::string aisle;
    for (const std::string& line : lines) {
      if (line.rfind("Aisle ", 0) == 0) {
        headings.push_back(line);
        aisle = line.substr(6);
      } else if (line.rfind("Item ", 0) == 0) {
        // Every item on its aisle's sheet.
        EXPECT_EQ(line.substr(5, line.find('-') - 5), aisle) << line << " on sheet " << sheet + 1;
      }
    }
  }
  EXPECT_EQ(headings, expected);
  ExpectOnlyThePage(*phone, url);
}

}  // namespace
}  // namespace basket::browser
