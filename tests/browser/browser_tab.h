#pragma once
// One tab of the browser, with what a person does to a page (open it, reload
// it, tap, click, press a key) and what a test reads of it: values computed
// in the page, the requests it made, the messages it logged, a screenshot and
// a printout.

#include <string>
#include <vector>

#include "browser/chromium.h"

namespace basket::browser {

class BrowserTab {
 public:
  // A new tab, attached to, with its requests and messages recorded from the
  // start.
  explicit BrowserTab(Chromium& browser);

  // A phone held upright: 360 x 740 CSS pixels at two device pixels each,
  // the mobile viewport, touch and no mouse.
  void EmulatePhone();
  // A desktop window of 1280 x 800 with a mouse.
  void EmulateDesktop();
  // Scripts of the page switched off, as in a viewer that runs none.
  void DisableScripts();

  // Opens the address, or reloads, and waits for the page's load event.
  void Open(const std::string& url);
  void Reload();

  // The value of a JavaScript expression in the page, awaited where it is a
  // promise. It runs from the protocol, as the browser's own tools do, so the
  // page's security policy does not apply to it.
  Json Evaluate(const std::string& expression);

  // A tap, or a click with the mouse's left button, on the element the
  // expression gives, scrolled into view first: near its right end (at 85 %
  // of its width, halfway down), away from a check box at its left. The
  // browser makes a tap's click after the touch has been answered, so a tap
  // waits until the value of `changes` is no longer what it was before, and
  // throws where it stays so.
  void Tap(const std::string& element, const std::string& changes);
  void Click(const std::string& element);
  // A key pressed and let go: "Tab", or " " for the space bar.
  void PressKey(const std::string& key);

  // Every address the page asked for since the tab was made.
  std::vector<std::string> RequestedUrls();
  // The errors and warnings the page logged (a refused script or style
  // among them) and the exceptions its scripts threw, since the tab was made.
  std::vector<std::string> Complaints();

  // The bytes of a PNG of the viewport, and of a PDF printed on A4.
  std::string Screenshot();
  std::string PrintToPdf();

 private:
  struct Point {
    double x;
    double y;
  };
  Point PointIn(const std::string& element);
  void AwaitLoad(const Json& navigation);
  void Collect();

  Chromium& browser_;
  std::string session_;
  std::vector<std::string> requested_;
  std::vector<std::string> complaints_;
};

}  // namespace basket::browser
