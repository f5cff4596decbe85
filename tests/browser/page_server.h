#pragma once
// A web server on the loopback address for the pages of one folder, as a
// computer serves a page to a phone on the home network: each request for
// a file of the folder is answered with its bytes, anything else with 404.
// It runs on a thread of its own from construction to destruction, and each
// connection on one more: a browser opens connections ahead of its requests,
// which may never carry one.

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace basket::browser {

class PageServer {
 public:
  // Listens on 127.0.0.1 at a port the system picks. Throws
  // std::runtime_error where it cannot.
  explicit PageServer(std::filesystem::path folder);
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // "http://127.0.0.1:PORT/NAME".
  [[nodiscard]] std::string Url(const std::string& name) const;

 private:
  void Serve();
  void Answer(int connection) const;
  // The request's head, up to the empty line that ends it; what came before
  // the connection closed, or the server stops.
  [[nodiscard]] std::string ReadHead(int connection) const;

  std::filesystem::path folder_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;  // the serving thread's alone
};

}  // namespace basket::browser
