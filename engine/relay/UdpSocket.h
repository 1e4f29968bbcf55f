#pragma once
// A non-blocking UDP socket (RAII: closed with the object).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/relay/SocketAddress.h"

namespace engine::relay {

class UdpSocket {
 public:
  // Bound to `local` (a port of 0 takes a free one); none, with the reason in
  // `error`, when the address cannot be bound. `bufferBytes` asks for kernel
  // send and receive buffers of that size (0 keeps the defaults).
  static std::optional<UdpSocket> open(const SocketAddress& local, std::string& error, int bufferBytes = 0);
  // Bound to any address of `remote`'s family, for talking to `remote`.
  static std::optional<UdpSocket> openFor(const SocketAddress& remote, std::string& error, int bufferBytes = 0);

  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  ~UdpSocket();

  // False when the datagram was not taken (a full buffer, an unreachable address).
  bool sendTo(const SocketAddress& to, std::span<const uint8_t> datagram) const;
  // One waiting datagram into `buffer`: its size, or none when nothing
  // waits. A datagram larger than the buffer is cut (the size tells).
  std::optional<size_t> receive(std::span<uint8_t> buffer, SocketAddress& from) const;
  // Waits up to `timeoutMs` for a datagram; true when one waits.
  bool waitReadable(int timeoutMs) const;

  uint16_t localPort() const;

 private:
  explicit UdpSocket(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine::relay
