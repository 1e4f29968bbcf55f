#pragma once
// An IPv4 or IPv6 UDP address: what a datagram came from or goes to.

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine::relay {

class SocketAddress {
 public:
  SocketAddress() = default;
  // Copies a socket API address (`length` bytes of `address`).
  SocketAddress(const sockaddr* address, socklen_t length);

  // The first address `host` (a name or numeric address) resolves to, with
  // `port`; none, with the reason in `error`, when it does not resolve.
  static std::optional<SocketAddress> resolve(const std::string& host, uint16_t port, std::string& error);

  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage_); }
  sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage_); }
  socklen_t length() const { return length_; }
  void setLength(socklen_t length) { length_ = length; }
  static constexpr socklen_t capacity() { return sizeof(sockaddr_storage); }
  int family() const { return storage_.ss_family; }
  uint16_t port() const;
  // "1.2.3.4:5" or "[::1]:5", for logs.
  std::string text() const;

  // Same family, address and port.
  bool operator==(const SocketAddress& other) const;
  size_t hash() const;

 private:
  sockaddr_storage storage_{};
  socklen_t length_ = 0;
};

struct SocketAddressHash {
  size_t operator()(const SocketAddress& address) const { return address.hash(); }
};

}  // namespace engine::relay
