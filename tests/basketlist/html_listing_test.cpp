// The HTML listing as text: names escaped, nothing that could load anything,
// the security policy naming the page's own style and script, the ticks' key
// and the date from the moment the page is made. The page in a real browser
// is tested in tests/browser/.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "basketlist/basketlist_run.h"
#include "basketlist/listings/content_digest.h"
#include "basketlist/listings/page_time.h"
#include "basketlist/text/command_failure.h"
#include "basketlist/text/html_text.h"
#include "support/case_label.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;

// Tests the HTML listing at two levels. The escaping, digest and date functions are called
// directly and compared with known answers; then a fixture runs the whole command over a small
// store folder and looks for marked pieces of the page it returns. The second level leans on the
// first, since the policy's hashes are worked out again here with Sha256Base64. The page's moment
// comes from the environment variable SOURCE_DATE_EPOCH, which the whole process shares, so a test
// that sets it unsets it again before the next run or expectation.
struct EscapeCase {
  std::string label;
  std::string text;
  std::string escaped;
};

class HtmlEscapedTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscapedTest, ReadsAsTheTextItIs) { EXPECT_EQ(HtmlEscaped(GetParam().text), GetParam().escaped); }

// Text that already looks escaped gets no special treatment: "&amp;" becomes "&amp;amp;", so the
// browser shows the five characters that were typed. The c of "fraîche" is written \x63 because a
// plain c after \xAE would be taken as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, HtmlEscapedTest,
    ::testing::Values(EscapeCase{"Plain", "Milk 2", "Milk 2"},
                      EscapeCase{"Tag", "<b>Jam</b>", "&lt;b&gt;Jam&lt;/b&gt;"},
                      EscapeCase{"Ampersand", "Fish & Chips &amp;", "Fish &amp; Chips &amp;amp;"},
                      EscapeCase{"Quotes", "\"Best\" Ben's", "&quot;Best&quot; Ben&#39;s"},
                      EscapeCase{"EndOfScript", "</script>", "&lt;/script&gt;"},
                      EscapeCase{"CodePageLetters", "Cr\xC3\xA8me fra\xC3\xAE\x63he \xE2\x99\xA5",
                                 "Cr\xC3\xA8me fra\xC3\xAE\x63he \xE2\x99\xA5"},
                      EscapeCase{"Empty", "", ""}),
    basket::testing::CaseLabel());

// Known answers: the digests of "abc" in the two forms the page uses.
TEST(ContentDigestTest, IsSha256) {
  // Both forms spell the same 32 bytes. The first three, ba 78 16, regroup into the six-bit values
  // 46, 39, 32 and 22, which are "ungW" in Base64. The page has the hex form in its ticks' key and
  // the Base64 form in its policy.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(PageTimeTest, SourceDateEpochGivesTheSecondsAndTheirDateInUtc) {
  // The second argument is the clock to fall back on. It is far from 0 here, so getting 0 shows
  // that the text "0" counts as a given moment and not as a missing one.
  const PageTime epoch = PageTimeFor("0", 1'000'000'000);
  EXPECT_EQ(epoch.seconds, 0);
  EXPECT_EQ(LongDate(epoch), "1 January 1970");
  EXPECT_EQ(IsoDate(epoch), "1970-01-01");
  // One second more is 1741996800, exactly 20162 days after the epoch, so a date worked out in a
  // time zone ahead of UTC would already read 15 March.
  const PageTime march = PageTimeFor("1741996799", 0);  // the last second of 14 March 2025
  EXPECT_EQ(LongDate(march), "14 March 2025");
  EXPECT_EQ(IsoDate(march), "2025-03-14");
  // The largest value taken. One second later the year would need five digits, and 253402300800 is
  // among the refusals below.
  EXPECT_EQ(LongDate(PageTimeFor("253402300799", 0)), "31 December 9999");
}

TEST(PageTimeTest, WithoutItThePageIsMadeNow) {
  EXPECT_EQ(PageTimeFor(std::nullopt, 1741953600).seconds, 1741953600);
  ::setenv("SOURCE_DATE_EPOCH", "", 1);  // set but empty: as not set
  // The clock is read before and after the call, so the test holds even when the second changes in
  // between.
  const std::time_t before = std::time(nullptr);
  const PageTime now = PageTimeNow();
  ::unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_GE(now.seconds, before);
  EXPECT_LE(now.seconds, std::time(nullptr));
}

TEST(PageTimeTest, AnythingButWholeSecondsInRangeIsRefused) {
  // Signs, blanks, exponents and trailing letters are refused, as is the first second of the year
  // 10000. The last value does not fit in 64 bits, so it must be caught as too large and not wrap
  // round into the range.
  for (const char* value : {"-1", "12x", "1e9", " 5", "5 ", "+5", "253402300800", "99999999999999999999999"}) {
    EXPECT_THROW((void)PageTimeFor(value, 0), CommandFailure) << value;
  }
  const StoreFolder folder({{"Home.DAT", DataFileBytes({{"Milk", 3}})}});
  ::setenv("SOURCE_DATE_EPOCH", "next week", 1);
  // The same refusal seen from outside: status 2, no part of a page on standard output, and a
  // message that names the variable and quotes its value.
  const Outcome refused = folder.Run({"show", "--format", "html", "Home"});
  ::unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(refused, (Outcome{2, "",
                              "basketlist: SOURCE_DATE_EPOCH: not a whole number of seconds since 1970 "
                              "(\"next week\")\n"}));
}

// Each test gets a fixture of its own, and so a fresh folder. Unless told otherwise, Page makes
// its page at 1741953600, noon UTC on 14 March 2025, which is where the dates expected below come
// from.
class HtmlPageTextTest : public ::testing::Test {
 protected:
  // The page of a sort of the list at that moment.
  std::string Page(const std::string& list, const char* madeAt = "1741953600") const {
    ::setenv("SOURCE_DATE_EPOCH", madeAt, 1);
    const Outcome made = folder_.Run({"sort", "--format", "html", "Home"}, list);
    ::unsetenv("SOURCE_DATE_EPOCH");
    // The status is left unchecked here because sort gives 1 when an item is not found and still
    // makes the page, which the escaping test needs.
    EXPECT_EQ(made.err, "");
    return made.out;
  }

  // Gives what stands between the first `open` and the next `close` after it. A missing mark gives
  // "(none)", so the test fails on a readable difference and not on an exception from substr.
  static std::string Between(const std::string& page, const std::string& open, const std::string& close) {
    const std::size_t start = page.find(open);
    // The search for `close` starts behind `open`; otherwise the quote that ends data-ticks="
    // would be found as its own closing quote and the lengths below would go wrong.
    const std::size_t end = start == std::string::npos ? start : page.find(close, start + open.size());
    if (start == std::string::npos || end == std::string::npos) return "(none)";
    return page.substr(start + open.size(), end - start - open.size());
  }

  static std::string TicksKey(const std::string& page) { return Between(page, "data-ticks=\"", "\""); }

  // The second name holds all five characters that HtmlEscaped replaces, so one item is enough to
  // try each of them in the page.
  StoreFolder folder_{{{"Home.DAT", DataFileBytes({{"Milk", 3}, {"<b>&\"'", 1}})}}};
};

TEST_F(HtmlPageTextTest, TheSecurityPolicyNamesThePagesOwnStyleAndScript) {
  const std::string page = Page("Milk\n");
  const std::string policy = Between(page, "<meta http-equiv=\"Content-Security-Policy\" content=\"", "\">");
  // A browser hashes the exact text between the tags, so the expected policy is built from the
  // page itself. One blank added there after hashing would get the style or script blocked.
  EXPECT_EQ(policy, "default-src 'none'; style-src 'sha256-" + Sha256Base64(Between(page, "<style>", "</style>")) +
                        "'; script-src 'sha256-" + Sha256Base64(Between(page, "<script>", "</script>")) +
                        "'; base-uri 'none'; form-action 'none'");
  // The policy comes before what it rules, and nothing names anything to load.
  EXPECT_LT(page.find("Content-Security-Policy"), page.find("<style>"));
  // The colon in "http:" matters: the policy's own http-equiv attribute would match without it.
  for (const char* loads : {"src=", "href=", "url(", "@import", "http:", "https:"}) {
    EXPECT_EQ(page.find(loads), std::string::npos) << loads;
  }
  EXPECT_EQ(Between(page, "<title>", "</title>"), "Home, 14 March 2025");
  EXPECT_EQ(Between(page, "<time datetime=\"", "\""), "2025-03-14");
}

TEST_F(HtmlPageTextTest, NamesAreEscapedWhereverTheyStand) {
  // The second line lacks the apostrophe, so the store does not have it and offers the full name
  // as a near match. The page thus shows a found name, a name not found and a name inside a note.
  const std::string page = Page("<b>&\"'\n<b>&\"\n");
  EXPECT_NE(page.find("<span class=\"name\">&lt;b&gt;&amp;&quot;&#39;</span>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"name\">&lt;b&gt;&amp;&quot;</span>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"note\">maybe: &lt;b&gt;&amp;&quot;&#39;</span>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
}

// The store's name stands in the tab's title and in the heading: both read
// as the name is, whatever markup it looks like.
TEST_F(HtmlPageTextTest, TheStoresNameIsEscapedInTheTitleAndTheHeading) {
  struct NameCase {
    std::string store;
    std::string escaped;
  };
  for (const NameCase& c : std::vector<NameCase>{{"A&lt;B", "A&amp;lt;B"}, {"<i>x", "&lt;i&gt;x"}, {"Tom's", "Tom&#39;s"}}) {
    const StoreFolder folder;
    folder.Add(c.store + ".DAT", DataFileBytes({{"Milk", 3}}));
    ::setenv("SOURCE_DATE_EPOCH", "1741953600", 1);
    const Outcome made = folder.Run({"show", "--format", "html", c.store});
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(Between(made.out, "<title>", "</title>"), c.escaped + ", 14 March 2025");
    EXPECT_EQ(Between(made.out, "<h1>", " <time"), c.escaped);
  }
}

// The same list made at the same moment is the same page, byte for byte;
// made another time, or from another list, its ticks are kept apart.
TEST_F(HtmlPageTextTest, TheTicksKeyIsThatOfTheListAndTheMoment) {
  const std::string page = Page("Milk\n2 x <b>&\"'\n");
  EXPECT_TRUE(std::regex_match(TicksKey(page), std::regex("basketlist-ticks:[0-9a-f]{64}"))) << TicksKey(page);
  EXPECT_EQ(Page("Milk\n2 x <b>&\"'\n"), page);
  // One second, one quantity or one missing item is enough to change the key, so ticks made on one
  // list do not turn up on another.
  EXPECT_NE(TicksKey(Page("Milk\n2 x <b>&\"'\n", "1741953601")), TicksKey(page));
  EXPECT_NE(TicksKey(Page("Milk\n3 x <b>&\"'\n")), TicksKey(page));
  EXPECT_NE(TicksKey(Page("Milk\n")), TicksKey(page));
}

TEST_F(HtmlPageTextTest, AListOfNothingSaysSoWithoutAButton) {
  const std::string page = Page("");
  EXPECT_NE(page.find("<p>No items.</p>"), std::string::npos);
  EXPECT_EQ(page.find("<button"), std::string::npos);
  EXPECT_EQ(page.find("<input"), std::string::npos);
}

TEST_F(HtmlPageTextTest, SortSaysAsInEveryFormatWhetherAllWasFound) {
  // No moment is set here, so these pages bear the present time; the status alone is compared. Jam
  // is not in the store, which gives 1, while show has no list that could miss anything.
  EXPECT_EQ(folder_.Run({"sort", "--format", "html", "Home"}, "Milk\n").status, 0);
  EXPECT_EQ(folder_.Run({"sort", "--format", "html", "Home"}, "Milk\nJam\n").status, 1);
  EXPECT_EQ(folder_.Run({"show", "--format", "html", "Home"}).status, 0);
}

}  // namespace
}  // namespace basket::basketlist
