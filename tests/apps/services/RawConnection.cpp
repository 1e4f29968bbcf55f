/*
 * Opens a TCP connection from a chosen loopback address and exchanges raw HTTP text over it. Both
 * reading methods wait with poll against one deadline, so many partial reads share a single time
 * budget. Bytes that arrive beyond a response stay in `pending_` for the next readResponse, while
 * closedByServer discards what it reads, so responses should be read before it is called. After a
 * failed connect or a move `fd_` is -1, and the methods return without touching a socket.
 */
#include "tests/apps/services/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace services::testing {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Clamped at 0, because poll takes a negative timeout as waiting forever.
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::string LoopbackAddress(int number) {
  return "127.0." + std::to_string((number >> 8) & 0xFF) + "." + std::to_string(number & 0xFF);
}

std::string RequestText(std::string_view method, std::string_view path, std::string_view body,
                        std::string_view token) {
  std::string text;
  text.append(method).append(" ").append(path).append(" HTTP/1.1\r\nHost: localhost\r\n");
  if (!token.empty()) text.append("Authorization: Bearer ").append(token).append("\r\n");
  text.append("Content-Type: application/json\r\nContent-Length: ").append(std::to_string(body.size()));
  text.append("\r\n\r\n").append(body);
  return text;
}

RawConnection::RawConnection(int port, const std::string& from) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  // The local port stays 0, so the system picks a free one; the bind below only fixes the source
  // address.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  const int yes = 1;
  // Sends single trickled bytes at once instead of letting TCP gather them.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

// Leaves -1 behind so that only one object closes the descriptor, for instance when a vector of
// connections grows.
RawConnection::RawConnection(RawConnection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}

bool RawConnection::send(std::string_view bytes) {
  while (fd_ >= 0 && !bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test process.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return fd_ >= 0;
}

std::optional<RawConnection::Response> RawConnection::readResponse(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (fd_ >= 0) {
    const std::size_t headEnd = pending_.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      Response response;
      response.head = pending_.substr(0, headEnd);
      std::size_t length = 0;
      if (const auto at = response.head.find("\r\nContent-Length: "); at != std::string::npos) {
        // 18 is the length of the searched text with its line break; without the header the length
        // stays 0 and the body is empty.
        length = std::strtoul(response.head.c_str() + at + 18, nullptr, 10);
      }
      if (pending_.size() >= headEnd + 4 + length) {
        // In "HTTP/1.1 200 OK" the status starts at offset 9.
        if (response.head.size() > 12) response.status = std::atoi(response.head.c_str() + 9);
        response.body = pending_.substr(headEnd + 4, length);
        pending_.erase(0, headEnd + 4 + length);
        return response;
      }
    }
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, remainingMs(deadline)) <= 0) return std::nullopt;
    char chunk[4096];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) return std::nullopt;
    pending_.append(chunk, static_cast<std::size_t>(got));
  }
  return std::nullopt;
}

bool RawConnection::closedByServer(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (fd_ >= 0) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, remainingMs(deadline)) <= 0) return false;
    char chunk[4096];
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    // 0 is the end of the stream, a negative result an error such as a reset.
    if (got <= 0) return true;
  }
  return true;
}

}  // namespace services::testing
