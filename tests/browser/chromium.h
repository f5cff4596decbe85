#pragma once
// Chromium, headless, driven through its DevTools protocol on a pair of pipes
// (--remote-debugging-pipe): JSON messages ended by a NUL byte, commands on
// the browser's descriptor 3, answers and events on its descriptor 4. No port
// is opened, so nothing else on the machine can reach the browser while a
// test drives it.

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace basket::browser {

using Json = nlohmann::json;

// How long one answer or one awaited event may take before the test gives up.
inline constexpr std::chrono::seconds kBrowserPatience{20};

class Chromium {
 public:
  // Starts the browser on the profile folder, which keeps its storage when a
  // later browser is started on the same folder; the browser's own messages
  // are appended to `log`. Throws std::runtime_error where it cannot start.
  Chromium(const std::filesystem::path& profile, const std::filesystem::path& log);
  // Closes the browser as Close does, and kills what is left of its process
  // group.
  ~Chromium();
  Chromium(const Chromium&) = delete;
  Chromium& operator=(const Chromium&) = delete;

  // Runs a command, for the page `session` is attached to or, with none, for
  // the browser; gives its result. An error answer throws std::runtime_error.
  Json Call(std::string_view method, const Json& params = Json::object(), const std::string& session = "");

  // The first event of the method for the session, waiting for it where it
  // has not come yet; taken from those kept.
  Json AwaitEvent(std::string_view method, const std::string& session);

  // The events of the method for the session received so far, taken away.
  std::vector<Json> TakeEvents(std::string_view method, const std::string& session);

  // Asks the browser to close (so that it writes what it keeps to the
  // profile) and waits for it to end.
  void Close();

 private:
  void Send(const Json& message);
  // The next message, read from the pipe; throws when none comes in time.
  Json Receive(std::chrono::steady_clock::time_point deadline);
  bool Ended();

  pid_t pid_ = -1;
  int commands_ = -1;  // the parent's end of the browser's descriptor 3
  int answers_ = -1;   // the parent's end of the browser's descriptor 4
  std::string pending_;
  std::deque<Json> events_;
  long nextId_ = 1;
};

}  // namespace basket::browser
