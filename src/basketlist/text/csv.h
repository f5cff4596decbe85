#pragma once
// Comma-separated values as RFC 4180 has them: fields separated by commas,
// records by line ends, a field in double quotes when it holds a comma, a
// quote or a line end, and a quote inside such a field doubled. Spreadsheets
// set to a language that writes decimals with a comma separate the fields
// with semicolons instead, and their "text" files with tabs: the separator is
// the one thing that differs.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace basket::basketlist {

struct CsvRecord {
  int line = 0;  // the line the record starts on, counting from 1
  std::vector<std::string> fields;
};

// Thrown for text that is no CSV, with the line where it goes wrong.
class CsvSyntaxError : public std::runtime_error {
 public:
  CsvSyntaxError(int line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
  [[nodiscard]] int Line() const { return line_; }

 private:
  int line_;
};

inline constexpr char kComma = ',';
inline constexpr char kSemicolon = ';';
inline constexpr char kTab = '\t';

// The records of the text, or its first `mostRecords`. CR LF, LF and CR all
// end a record outside quotes; empty lines are no records. A quote inside an
// unquoted field, text after a closing quote and a quote never closed throw
// CsvSyntaxError.
[[nodiscard]] std::vector<CsvRecord> ParseCsv(std::string_view text, char separator = kComma,
                                              std::size_t mostRecords = static_cast<std::size_t>(-1));

// One record with its CR LF; a field is quoted only when it must be (when it
// holds the separator, a quote or a line end).
[[nodiscard]] std::string CsvLine(const std::vector<std::string>& fields, char separator = kComma);

}  // namespace basket::basketlist
