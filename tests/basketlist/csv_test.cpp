/*
 * Checks how CSV text is read by ParseCsv and written by CsvLine. One table pairs a text with the
 * records it must give and the line each starts on; another pairs malformed text with the line and
 * reason CsvSyntaxError must carry. The CsvLine tests compare the written bytes, then send them
 * back through ParseCsv.
 */
#include "basketlist/text/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_label.h"

namespace basket::basketlist {

void PrintTo(const CsvRecord& record, std::ostream* os) {
  *os << "line " << record.line << ":";
  for (const std::string& field : record.fields) *os << " [" << field << "]";
}

namespace {

using Records = std::vector<std::pair<int, std::vector<std::string>>>;

// Pairs and vectors already have == and GoogleTest's printing, so a whole result is compared at
// once without asking either of CsvRecord.
Records Parsed(const std::string& text) {
  Records records;
  for (const CsvRecord& record : ParseCsv(text)) records.emplace_back(record.line, record.fields);
  return records;
}

struct ParseCase {
  std::string label;
  std::string text;
  Records records;
  friend void PrintTo(const ParseCase& each, std::ostream* os) { *os << each.label; }
};

class CsvParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParseTest, GivesTheRecordsWithTheLinesTheyStartOn) {
  EXPECT_EQ(Parsed(GetParam().text), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvParseTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"CrLf", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        ParseCase{"LfAndCrAndNoFinalLineEnd", "a,b\nc,d\re,f", {{1, {"a", "b"}}, {2, {"c", "d"}}, {3, {"e", "f"}}}},
        ParseCase{"EmptyLinesAreNoRecords", "\r\na\r\n\n\nb\r\n", {{2, {"a"}}, {5, {"b"}}}},
        ParseCase{"EmptyFields", ",\r\na,,b,", {{1, {"", ""}}, {2, {"a", "", "b", ""}}}},
        ParseCase{"BlanksBelongToTheField", " a , b \n", {{1, {" a ", " b "}}}},
        ParseCase{"Quoted", "\"a,b\",\"say \"\"hi\"\"\"\n", {{1, {"a,b", "say \"hi\""}}}},
        ParseCase{"EmptyQuoted", "\"\",x\n", {{1, {"", "x"}}}},
        ParseCase{"LineEndsInsideQuotesCountAsLines", "\"a\r\nb\",1\n\"c\nd\re\",2\nf,3\n",
                  {{1, {"a\r\nb", "1"}}, {3, {"c\nd\re", "2"}}, {6, {"f", "3"}}}}),
    basket::testing::CaseLabel());

struct SyntaxCase {
  std::string label;
  std::string text;
  // For a field never closed this is the line of its opening quote, not the end of the text; for
  // text after a closing quote it is the line of that text, 2 in "\"x\ny\"z", though the record
  // starts on 1.
  int line;
  std::string reason;
  friend void PrintTo(const SyntaxCase& each, std::ostream* os) { *os << each.label; }
};

class CsvSyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(CsvSyntaxTest, SaysWhereTheTextStopsBeingCsv) {
  // Caught by hand because EXPECT_THROW would check the type alone, not the line and the reason.
  try {
    (void)ParseCsv(GetParam().text);
    FAIL() << "no error";
  } catch (const CsvSyntaxError& error) {
    EXPECT_EQ(error.Line(), GetParam().line);
    EXPECT_EQ(std::string(error.what()), GetParam().reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvSyntaxTest,
    ::testing::Values(SyntaxCase{"NeverClosed", "a,1\n\"b\n\nc,2\n", 2, "a quoted field that is never closed"},
                      SyntaxCase{"QuoteInPlainField", "a,1\nb\"c,2\n", 2,
                                 "a quote inside a field that does not start with one"},
                      SyntaxCase{"TextAfterClosingQuote", "\"x\ny\"z,1\n", 2,
                                 "text after the closing quote of a field"}),
    basket::testing::CaseLabel());

TEST(CsvLineTest, QuotesOnlyWhatMustBeQuoted) {
  EXPECT_EQ(CsvLine({"Milk", "3"}), "Milk,3\r\n");
  EXPECT_EQ(CsvLine({" Oats ", ""}), " Oats ,\r\n");
  EXPECT_EQ(CsvLine({"Salt, coarse", "12\" pizza", "a\nb", "c\rd"}),
            "\"Salt, coarse\",\"12\"\" pizza\",\"a\nb\",\"c\rd\"\r\n");
}

TEST(CsvLineTest, WhatIsWrittenParsesBack) {
  const std::vector<std::string> fields = {"", "a,b", "\"", "x\r\ny", " z "};
  const std::vector<CsvRecord> records = ParseCsv(CsvLine(fields) + CsvLine(fields));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].fields, fields);
  EXPECT_EQ(records[1].fields, fields);
  EXPECT_EQ(records[1].line, 3);
}

}  // namespace
}  // namespace basket::basketlist
