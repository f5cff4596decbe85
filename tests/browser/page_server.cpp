/*
 * Serves the files of one folder over HTTP on loopback. The constructor opens the listening socket
 * and starts a thread in Serve, which accepts connections and gives each a thread that runs
 * Answer. Answer gets the request from ReadHead, sends at most one response, and the connection is
 * then closed. Serve and ReadHead wait about 50 milliseconds at a time and then look at stopping_,
 * which is how the destructor ends them.
 */
#include "browser/page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace basket::browser {

namespace {

constexpr int kPollMilliseconds = 50;
constexpr timeval kReadPatience{0, kPollMilliseconds * 1000};
constexpr std::size_t kLongestRequest = 64 * 1024;

// Loops because send may take only part of the bytes. MSG_NOSIGNAL makes a client that has gone
// away an error return, where SIGPIPE could end the whole process; the unsent rest is then dropped
// without a report.
void SendAll(int connection, const std::string& bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t sent = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::string Response(const std::string& status, const std::string& type, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

PageServer::PageServer(std::filesystem::path folder) : folder_(std::move(folder)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  // Port 0 leaves the choice to the system, so getsockname has to follow bind to learn the number
  // that Url needs.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run for a constructor that throws, so the socket is closed here.
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("no loopback port to serve pages on");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

PageServer::~PageServer() {
  stopping_ = true;
  // Joined before the connections, because the serving thread adds to connections_ for as long as
  // it runs.
  thread_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
}

std::string PageServer::Url(const std::string& name) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

void PageServer::Serve() {
  while (!stopping_) {
    pollfd ready{listener_, POLLIN, 0};
    if (::poll(&ready, 1, kPollMilliseconds) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &kReadPatience, sizeof kReadPatience);
    connections_.emplace_back([this, connection] {
      Answer(connection);
      ::close(connection);
    });
  }
}

std::string PageServer::ReadHead(int connection) const {
  std::string head;
  std::array<char, 4096> chunk{};
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kLongestRequest && !stopping_) {
    const ssize_t got = ::recv(connection, chunk.data(), chunk.size(), 0);
    // A receive timeout arrives here as EAGAIN and leads back to the check of stopping_, so a
    // silent connection stays open without holding up the end.
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (got <= 0) break;
    head.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return head;
}

void PageServer::Answer(int connection) const {
  const std::string request = ReadHead(connection);
  // Without the empty line there is no whole request, so the connection closes with no response.
  if (request.find("\r\n\r\n") == std::string::npos) return;
  std::istringstream head(request);
  std::string method;
  std::string target;
  // "GET /a.html HTTP/1.1" gives the target "/a.html" and below the name "a.html".
  head >> method >> target;
  // A plain name of the folder, nothing above it or below it.
  const std::string name = target.empty() ? "" : target.substr(1);
  const bool plain = method == "GET" && target.starts_with("/") && !name.empty() &&
                     name.find_first_of("/\\?%") == std::string::npos && name != "." && name != "..";
  std::ifstream file(folder_ / name, std::ios::binary);
  if (!plain || !file) {
    SendAll(connection, Response("404 Not Found", "text/plain", "not here\n"));
    return;
  }
  std::ostringstream body;
  body << file.rdbuf();
  SendAll(connection, Response("200 OK", "text/html; charset=utf-8", body.str()));
}

}  // namespace basket::browser
