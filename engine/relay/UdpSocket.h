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
  // Sends datagrams to one address, in order, in as few system calls as the
  // system allows: a run of equal sizes (its last may be shorter) goes out
  // as one segmented send that the kernel cuts into the datagrams again,
  // the rest as one batch. Returns how many were taken.
  size_t sendAll(const SocketAddress& to, std::span<const std::span<const uint8_t>> datagrams);

  // One datagram of a batch receive: the caller's buffer; its size and
  // sender when received (a size above the buffer's: cut).
  struct Slot {
    std::span<uint8_t> buffer;
    size_t size = 0;
    SocketAddress from;
  };
  // Fills the first slots with waiting datagrams in one call: how many.
  size_t receiveMany(std::span<Slot> slots) const;
  // One waiting datagram into `buffer`: its size, or none when nothing
  // waits. A datagram larger than the buffer is cut (the size tells).
  std::optional<size_t> receive(std::span<uint8_t> buffer, SocketAddress& from) const;
  // Waits up to `timeoutMs` for a datagram; true when one waits.
  bool waitReadable(int timeoutMs) const;

  uint16_t localPort() const;

 private:
  explicit UdpSocket(int fd) : fd_(fd) {}
  // One segmented send of equal-sized datagrams (the last may be shorter);
  // false when the system cannot (segmenting is then not tried again).
  bool sendSegmented(const SocketAddress& to, std::span<const std::span<const uint8_t>> run);
  size_t sendBatch(const SocketAddress& to, std::span<const std::span<const uint8_t>> datagrams) const;

  int fd_ = -1;
  bool segmenting_ = true;
};

}  // namespace engine::relay
