#pragma once
// How the terminal draws the characters it is sent: colours, attributes and
// the line-drawing set, and the shortest bytes that change one rendition into
// another with what the terminal description offers.

#include <optional>
#include <string>

#include "terminal/terminal_capabilities.h"

namespace basket {

// Colour numbers are those setaf and setab take; these two stand for the
// terminal's own colours, which it has before any colour is set.
inline constexpr short kDefaultForeground = -1;
inline constexpr short kDefaultBackground = -2;

struct Rendition {
  short foreground = kDefaultForeground;
  short background = kDefaultBackground;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool lineDrawing = false;  // characters go through the terminal's line-drawing set
  friend bool operator==(const Rendition&, const Rendition&) = default;

  // The colour a blank shows: nothing of the foreground is seen, unless
  // reverse video makes it the background.
  [[nodiscard]] short Shade() const { return reverse ? foreground : background; }
};

class RenditionChanges {
 public:
  explicit RenditionChanges(const TerminalCapabilities& capabilities);

  // The shortest bytes that take the terminal from `now` (none: not known, as
  // at start) to `wanted`.
  [[nodiscard]] std::string Change(const std::optional<Rendition>& now, const Rendition& wanted) const;

 private:
  // Turns on what `wanted` has and `now` lacks; none when something would
  // have to be turned off, which only a reset can do.
  [[nodiscard]] std::optional<std::string> Add(const Rendition& now, const Rendition& wanted) const;
  // Everything off, then on what `wanted` has.
  [[nodiscard]] std::optional<std::string> Reset(const std::optional<Rendition>& now, const Rendition& wanted) const;

  const TerminalCapabilities& capabilities_;
  // Whether the reset (sgr0) leaves the line-drawing set as well.
  bool resetLeavesLineDrawing_;
};

}  // namespace basket
