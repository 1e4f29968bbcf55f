/*
 * Keeps a socket address in storage large enough for IPv4 or IPv6 and interprets it by its family
 * field. Port, text, equality and hash all branch on that family. Equality and hash must stay in
 * step, since SocketAddressHash exposes the hash to hashed containers. Code that lets a socket
 * call write through get() has to follow up with setLength().
 */
#include "engine/relay/SocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstring>
#include <functional>
#include <string_view>

namespace engine::relay {

SocketAddress::SocketAddress(const sockaddr* address, socklen_t length) {
  // Clamped so that an oversized length cannot write past storage_; bytes beyond the copy keep
  // their zero value.
  length_ = std::min<socklen_t>(length, sizeof storage_);
  std::memcpy(&storage_, address, length_);
}

std::optional<SocketAddress> SocketAddress::resolve(const std::string& host, uint16_t port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  // An empty host is passed as a null node, which together with AI_PASSIVE gives the wildcard
  // address for binding.
  hints.ai_flags = host.empty() ? AI_PASSIVE : 0;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int status = getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
  if (status != 0 || !found) {
    error = "cannot resolve '" + host + "': " + gai_strerror(status);
    return std::nullopt;
  }
  // Copies the address out before freeaddrinfo() releases the list it lives in.
  SocketAddress address(found->ai_addr, found->ai_addrlen);
  freeaddrinfo(found);
  return address;
}

uint16_t SocketAddress::port() const {
  if (family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage_)->sin_port);
  if (family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_port);
  return 0;
}

std::string SocketAddress::text() const {
  char buffer[INET6_ADDRSTRLEN] = {};
  std::string out;
  if (family() == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage_)->sin_addr, buffer, sizeof buffer);
    out.append(buffer);
  } else if (family() == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_addr, buffer, sizeof buffer);
    out.append("[").append(buffer).append("]");
  } else {
    return "?";
  }
  return out.append(":").append(std::to_string(port()));
}

bool SocketAddress::operator==(const SocketAddress& other) const {
  if (family() != other.family()) return false;
  // Compares fields rather than raw storage, because padding or IPv6 flow information may differ
  // for the same peer.
  if (family() == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&storage_);
    const auto* b = reinterpret_cast<const sockaddr_in*>(&other.storage_);
    return a->sin_port == b->sin_port && a->sin_addr.s_addr == b->sin_addr.s_addr;
  }
  if (family() == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&storage_);
    const auto* b = reinterpret_cast<const sockaddr_in6*>(&other.storage_);
    // The same link-local address can exist on several interfaces; the scope id tells them apart.
    return a->sin6_port == b->sin6_port && a->sin6_scope_id == b->sin6_scope_id &&
           std::memcmp(&a->sin6_addr, &b->sin6_addr, sizeof a->sin6_addr) == 0;
  }
  return length_ == other.length_ && std::memcmp(&storage_, &other.storage_, length_) == 0;
}

size_t SocketAddress::hash() const {
  std::string_view bytes;
  if (family() == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&storage_);
    bytes = {reinterpret_cast<const char*>(&a->sin_addr), sizeof a->sin_addr};
  } else if (family() == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&storage_);
    bytes = {reinterpret_cast<const char*>(&a->sin6_addr), sizeof a->sin6_addr};
  }
  // The scope id is left out, so addresses differing only there collide but still compare unequal.
  // Families other than IPv4 and IPv6 hash empty bytes with port 0 and share one value.
  return std::hash<std::string_view>{}(bytes) * 31 + port();
}

}  // namespace engine::relay
