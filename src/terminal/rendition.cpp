#include "terminal/rendition.h"

namespace basket {

RenditionChanges::RenditionChanges(const TerminalCapabilities& capabilities)
    : capabilities_(capabilities),
      resetLeavesLineDrawing_(!capabilities.exitLineDrawing.empty() &&
                              capabilities.exitAttributes.find(capabilities.exitLineDrawing) != std::string::npos) {}

std::string RenditionChanges::Change(const std::optional<Rendition>& now, const Rendition& wanted) const {
  if (now == wanted) return {};
  std::optional<std::string> added;
  if (now) added = Add(*now, wanted);
  const std::optional<std::string> reset = Reset(now, wanted);
  if (added && (!reset || added->size() <= reset->size())) return *added;
  if (reset) return *reset;
  // A terminal without a reset: the closest it can come.
  return Add(now.value_or(Rendition{}), wanted).value_or(std::string());
}

std::optional<std::string> RenditionChanges::Add(const Rendition& now, const Rendition& wanted) const {
  if ((now.bold && !wanted.bold) || (now.blink && !wanted.blink) || (now.reverse && !wanted.reverse)) {
    return std::nullopt;
  }
  // A colour can be set, but not set back to the terminal's own.
  if ((now.foreground != wanted.foreground && wanted.foreground < 0) ||
      (now.background != wanted.background && wanted.background < 0)) {
    return std::nullopt;
  }
  std::string bytes;
  if (wanted.bold && !now.bold) bytes += capabilities_.enterBold;
  if (wanted.blink && !now.blink) bytes += capabilities_.enterBlink;
  if (wanted.reverse && !now.reverse) bytes += capabilities_.enterReverse;
  if (wanted.foreground != now.foreground) bytes += Expand(capabilities_.setForeground, wanted.foreground);
  if (wanted.background != now.background) bytes += Expand(capabilities_.setBackground, wanted.background);
  if (wanted.lineDrawing != now.lineDrawing) {
    bytes += wanted.lineDrawing ? capabilities_.enterLineDrawing : capabilities_.exitLineDrawing;
  }
  return bytes;
}

std::optional<std::string> RenditionChanges::Reset(const std::optional<Rendition>& now, const Rendition& wanted) const {
  if (capabilities_.exitAttributes.empty()) return std::nullopt;
  Rendition afterReset;
  // Where the reset leaves the line-drawing set alone, it stays as it was; when
  // that is not known either, it is set whichever way is wanted.
  if (resetLeavesLineDrawing_) {
    afterReset.lineDrawing = false;
  } else if (now) {
    afterReset.lineDrawing = now->lineDrawing;
  } else {
    afterReset.lineDrawing = !wanted.lineDrawing;
  }
  std::optional<std::string> rest = Add(afterReset, wanted);
  if (!rest) return std::nullopt;
  return capabilities_.exitAttributes + *rest;
}

}  // namespace basket
