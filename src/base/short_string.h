#pragma once
// A text with a fixed maximum length. Storing a longer value keeps its first
// characters up to the maximum, as every bounded field of the program does
// (item names 15, store names 8, frame strings 8, titles and footers 80).

#include <cstddef>
#include <string>
#include <string_view>

namespace basket {

template <std::size_t Maximum>
class ShortString {
 public:
  static constexpr std::size_t kMaximum = Maximum;

  ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: assignment from text is the point

  ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  void Assign(std::string_view text) { text_.assign(text.substr(0, Maximum)); }

  // Appends one character unless the text is already full.
  void Append(char c) {
    if (text_.size() < Maximum) text_.push_back(c);
  }
  void PopBack() { text_.pop_back(); }

  [[nodiscard]] std::size_t size() const { return text_.size(); }
  [[nodiscard]] bool empty() const { return text_.empty(); }
  [[nodiscard]] char back() const { return text_.back(); }
  [[nodiscard]] char operator[](std::size_t i) const { return text_[i]; }
  [[nodiscard]] std::string_view view() const { return text_; }
  [[nodiscard]] const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT: read as text anywhere

  friend bool operator==(const ShortString& a, const ShortString& b) { return a.text_ == b.text_; }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

 private:
  std::string text_;
};

}  // namespace basket
