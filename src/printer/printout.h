#pragma once
// A printout: pages of lines of code-page text. How the pages are parted and
// the lines ended, and in what character set the text goes out, is the
// printer's business, so each kind of printer asks for the form it takes.

#include <string>
#include <string_view>
#include <vector>

namespace basket {

class Printout {
 public:
  void StartPage();
  // A line on the page last started (one is started if none was).
  void AddLine(std::string_view codePageText);
  [[nodiscard]] bool Empty() const { return pages_.empty(); }

  // As a printer file or a printer device takes it: a form feed before every
  // page, the code page's bytes as they are, and CR LF after every line.
  [[nodiscard]] std::string CodePageBytes() const;

  // As a print spooler's text filters read it: every byte of the text through
  // the code-page table into UTF-8, so that only the line ends (CR LF) and the
  // form feeds are control bytes, and a form feed between pages only. One
  // before the first page would be a blank first page on paper.
  [[nodiscard]] std::string SpoolerText() const;

 private:
  std::vector<std::vector<std::string>> pages_;
};

}  // namespace basket
