/*
 * Drives one browser tab over the DevTools protocol. The constructor makes a tab and attaches to
 * it, and the session id it gets goes with every later call, so that several tabs can share one
 * Chromium connection. Actions and readings are protocol calls, and Tap builds on Evaluate to find
 * its target and to see its effect. Requests and messages pile up as events in Chromium; Collect
 * moves them into the tab's own lists whenever a test asks for them.
 */
#include "browser/browser_tab.h"

#include <nettle/base64.h>

#include <cstdint>
#include <stdexcept>
#include <thread>

namespace basket::browser {

namespace {

constexpr int kPhoneWidth = 360;
constexpr int kPhoneHeight = 740;
constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 800;
// A4, in inches, with margins of about 12 mm.
constexpr double kA4Width = 8.27;
constexpr double kA4Height = 11.69;
constexpr double kPrintMargin = 0.5;

// Decodes in one go. The buffer is sized for the most the text can hold, `length` goes in as that
// room and comes out as the bytes written, and the string is cut to it: "TQ==" gets room for 3
// bytes and yields 1. The final call fails where the text stops in the middle of a group.
std::string Base64Decoded(const std::string& text) {
  base64_decode_ctx context;
  base64_decode_init(&context);
  std::string bytes(BASE64_DECODE_LENGTH(text.size()), '\0');
  std::size_t length = bytes.size();
  if (base64_decode_update(&context, &length, reinterpret_cast<std::uint8_t*>(bytes.data()), text.size(),
                           text.data()) == 0 ||
      base64_decode_final(&context) == 0) {
    throw std::runtime_error("the browser sent data that is not base64");
  }
  bytes.resize(length);
  return bytes;
}

struct KeyCodes {
  std::string key;
  std::string code;
  int virtualKey;
};

// A key without codes throws, so a test cannot press a key that the page would see only in part.
KeyCodes CodesOf(const std::string& key) {
  if (key == "Tab") return {"Tab", "Tab", 9};
  if (key == " ") return {" ", "Space", 32};
  throw std::runtime_error("no key codes for \"" + key + "\"");
}

}  // namespace

BrowserTab::BrowserTab(Chromium& browser) : browser_(browser) {
  const Json target = browser_.Call("Target.createTarget", {{"url", "about:blank"}});
  // With "flatten" the tab's messages travel over the same connection, marked with this session
  // id, instead of being wrapped in messages of the browser's own session.
  session_ = browser_.Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}})["sessionId"];
  // The protocol reports a domain's events only once it is enabled, so this has to happen before
  // the first Open. Page brings the load event that Open waits for; the others bring what Collect
  // gathers.
  for (const char* domain : {"Page.enable", "Network.enable", "Runtime.enable", "Log.enable"}) {
    browser_.Call(domain, Json::object(), session_);
  }
}

// Size and touch are separate switches in the protocol, so both are set here and both are set back
// by EmulateDesktop. At a scale of 2, the 360 x 740 viewport is 720 x 1480 device pixels.
void BrowserTab::EmulatePhone() {
  browser_.Call("Emulation.setDeviceMetricsOverride",
                {{"width", kPhoneWidth}, {"height", kPhoneHeight}, {"deviceScaleFactor", 2}, {"mobile", true}},
                session_);
  browser_.Call("Emulation.setTouchEmulationEnabled", {{"enabled", true}, {"maxTouchPoints", 5}}, session_);
}

void BrowserTab::EmulateDesktop() {
  browser_.Call("Emulation.setDeviceMetricsOverride",
                {{"width", kDesktopWidth}, {"height", kDesktopHeight}, {"deviceScaleFactor", 1}, {"mobile", false}},
                session_);
  browser_.Call("Emulation.setTouchEmulationEnabled", {{"enabled", false}}, session_);
}

void BrowserTab::DisableScripts() { browser_.Call("Emulation.setScriptExecutionDisabled", {{"value", true}}, session_); }

void BrowserTab::Open(const std::string& url) {
  // Drops load events kept from an earlier page; AwaitLoad would otherwise take one of them and
  // return before the new page is there. It has to come before the navigation, whose own load
  // event may arrive while Call is still waiting for its answer.
  browser_.TakeEvents("Page.loadEventFired", session_);
  AwaitLoad(browser_.Call("Page.navigate", {{"url", url}}, session_));
}

void BrowserTab::Reload() {
  browser_.TakeEvents("Page.loadEventFired", session_);
  AwaitLoad(browser_.Call("Page.reload", {{"ignoreCache", true}}, session_));
}

void BrowserTab::AwaitLoad(const Json& navigation) {
  // A failed navigation is answered with an errorText rather than a protocol error, so Call does
  // not throw for it. The answer to a reload has no such field and passes straight on to the wait.
  if (navigation.contains("errorText")) throw std::runtime_error("navigation failed: " + navigation.dump());
  browser_.AwaitEvent("Page.loadEventFired", session_);
}

Json BrowserTab::Evaluate(const std::string& expression) {
  const Json answer = browser_.Call(
      "Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, session_);
  // A script that throws, or a promise that is rejected, still counts as an answered call, so it
  // has to be turned into an exception here.
  if (answer.contains("exceptionDetails")) {
    throw std::runtime_error("the page threw: " + answer["exceptionDetails"].dump() + "\nfor: " + expression);
  }
  // An expression whose value is undefined comes back without a "value" field, and gives a null
  // Json.
  return answer["result"].value("value", Json());
}

// The element's expression is pasted into the script, so it has to be a single JavaScript
// expression. The rectangle is measured after scrolling, because its numbers count from the
// viewport, as input events do. An element at left 20, top 100, 200 wide and 40 high gives the
// point (190, 120). If the expression gives null, the script throws and so does Evaluate.
BrowserTab::Point BrowserTab::PointIn(const std::string& element) {
  const Json point = Evaluate("(() => { const e = (" + element +
                              "); e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect();"
                              " return {x: r.left + r.width * 0.85, y: r.top + r.height / 2}; })()");
  return {point["x"].get<double>(), point["y"].get<double>()};
}

void BrowserTab::Tap(const std::string& element, const std::string& changes) {
  const Point point = PointIn(element);
  // Read before the touch, or a quick page could already have changed. `changes` is evaluated
  // again and again below, so it should only read from the page.
  const Json before = Evaluate(changes);
  browser_.Call("Input.dispatchTouchEvent",
                {{"type", "touchStart"}, {"touchPoints", Json::array({{{"x", point.x}, {"y", point.y}}})}}, session_);
  // The end of a touch lists the points still held down, so the list is empty.
  browser_.Call("Input.dispatchTouchEvent", {{"type", "touchEnd"}, {"touchPoints", Json::array()}}, session_);
  const auto deadline = std::chrono::steady_clock::now() + kBrowserPatience;
  while (Evaluate(changes) == before) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("a tap on " + element + " changed nothing");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The pointer is moved there first, as a real mouse would be, and then pressed and released at the
// same point with a click count of 1, which makes the browser form a click. Unlike Tap, it does
// not wait for the page to change.
void BrowserTab::Click(const std::string& element) {
  const Point point = PointIn(element);
  browser_.Call("Input.dispatchMouseEvent", {{"type", "mouseMoved"}, {"x", point.x}, {"y", point.y}}, session_);
  for (const char* type : {"mousePressed", "mouseReleased"}) {
    browser_.Call("Input.dispatchMouseEvent",
                  {{"type", type}, {"x", point.x}, {"y", point.y}, {"button", "left"}, {"clickCount", 1}}, session_);
  }
}

void BrowserTab::PressKey(const std::string& key) {
  const KeyCodes codes = CodesOf(key);
  Json press = {{"type", "keyDown"}, {"key", codes.key}, {"code", codes.code}, {"windowsVirtualKeyCode", codes.virtualKey}};
  // Only a key that types a character carries text: the blank does, "Tab" does not. It is taken
  // out again for the keyUp, since letting go types nothing; for "Tab" the erase finds nothing to
  // remove.
  if (codes.key.size() == 1) press["text"] = codes.key;
  browser_.Call("Input.dispatchKeyEvent", press, session_);
  press.erase("text");
  press["type"] = "keyUp";
  browser_.Call("Input.dispatchKeyEvent", press, session_);
}

// TakeEvents removes what it returns, so calling this repeatedly adds no event twice. It sees only
// events that Call or AwaitEvent have already read from the pipe; one still on its way turns up in
// a later call. Complaints come from three sources: the browser's log, uncaught exceptions and the
// page's console calls.
void BrowserTab::Collect() {
  for (const Json& event : browser_.TakeEvents("Network.requestWillBeSent", session_)) {
    requested_.push_back(event["params"]["request"]["url"]);
  }
  for (const Json& event : browser_.TakeEvents("Log.entryAdded", session_)) {
    const Json& entry = event["params"]["entry"];
    if (entry["level"] == "error" || entry["level"] == "warning") complaints_.push_back(entry["text"]);
  }
  for (const Json& event : browser_.TakeEvents("Runtime.exceptionThrown", session_)) {
    complaints_.push_back(event["params"]["exceptionDetails"].dump());
  }
  for (const Json& event : browser_.TakeEvents("Runtime.consoleAPICalled", session_)) {
    const Json& params = event["params"];
    if (params["type"] == "error" || params["type"] == "warning") complaints_.push_back(params["args"].dump());
  }
}

std::vector<std::string> BrowserTab::RequestedUrls() {
  Collect();
  return requested_;
}

std::vector<std::string> BrowserTab::Complaints() {
  Collect();
  return complaints_;
}

std::string BrowserTab::Screenshot() {
  return Base64Decoded(browser_.Call("Page.captureScreenshot", {{"format", "png"}}, session_)["data"]);
}

std::string BrowserTab::PrintToPdf() {
  const Json pdf = browser_.Call("Page.printToPDF",
                                 {{"paperWidth", kA4Width},
                                  {"paperHeight", kA4Height},
                                  {"marginTop", kPrintMargin},
                                  {"marginBottom", kPrintMargin},
                                  {"marginLeft", kPrintMargin},
                                  {"marginRight", kPrintMargin}},
                                 session_);
  return Base64Decoded(pdf["data"]);
}

}  // namespace basket::browser
