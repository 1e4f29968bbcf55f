#include "engine/relay/UdpSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine::relay {

std::optional<UdpSocket> UdpSocket::open(const SocketAddress& local, std::string& error, int bufferBytes) {
  const int fd = ::socket(local.family(), SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
    return std::nullopt;
  }
  UdpSocket socket(fd);
  if (bufferBytes > 0) {
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);
  }
  if (::bind(fd, local.get(), local.length()) != 0) {
    error = "cannot bind UDP " + local.text() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return socket;
}

std::optional<UdpSocket> UdpSocket::openFor(const SocketAddress& remote, std::string& error, int bufferBytes) {
  SocketAddress any;
  if (remote.family() == AF_INET6) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_any;
    any = SocketAddress(reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } else {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    any = SocketAddress(reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  return open(any, error, bufferBytes);
}

UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

UdpSocket::~UdpSocket() {
  if (fd_ >= 0) ::close(fd_);
}

bool UdpSocket::sendTo(const SocketAddress& to, std::span<const uint8_t> datagram) const {
  const ssize_t sent = ::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL, to.get(), to.length());
  return sent == static_cast<ssize_t>(datagram.size());
}

std::optional<size_t> UdpSocket::receive(std::span<uint8_t> buffer, SocketAddress& from) const {
  for (;;) {
    socklen_t length = SocketAddress::capacity();
    const ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_TRUNC, from.get(), &length);
    if (got >= 0) {
      from.setLength(length);
      return static_cast<size_t>(got);
    }
    // An earlier send's ICMP error surfaces here on some systems; it is not a datagram.
    if (errno == EINTR || errno == ECONNREFUSED) continue;
    return std::nullopt;
  }
}

bool UdpSocket::waitReadable(int timeoutMs) const {
  pollfd entry{fd_, POLLIN, 0};
  return ::poll(&entry, 1, timeoutMs) > 0 && (entry.revents & POLLIN) != 0;
}

uint16_t UdpSocket::localPort() const {
  SocketAddress local;
  socklen_t length = SocketAddress::capacity();
  if (::getsockname(fd_, local.get(), &length) != 0) return 0;
  local.setLength(length);
  return local.port();
}

}  // namespace engine::relay
