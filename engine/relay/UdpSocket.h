#pragma once
// A non-blocking UDP socket (RAII: closed with the object).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/uio.h>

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
  // One waiting datagram into `buffer`: its size, or none when nothing
  // waits. A datagram larger than the buffer is cut (the size tells).
  std::optional<size_t> receive(std::span<uint8_t> buffer, SocketAddress& from) const;

  // Buffers for batch receives, and the system's headers for them, set up
  // once and used again for every receive.
  class ReceiveBatch {
   public:
    // `count` datagrams of up to `bytes` each.
    ReceiveBatch(size_t count, size_t bytes);
    ReceiveBatch(const ReceiveBatch&) = delete;  // the headers point into its own buffers
    ReceiveBatch& operator=(const ReceiveBatch&) = delete;
    ReceiveBatch(ReceiveBatch&&) = default;
    ReceiveBatch& operator=(ReceiveBatch&&) = default;
    size_t capacity() const { return addresses_.size(); }
    // Datagram k of the last receive: its bytes (cut to the buffer), its
    // size as sent (above the buffer's: it was cut), and its sender.
    std::span<uint8_t> datagram(size_t k);
    size_t size(size_t k) const { return headers_[k].msg_len; }
    const SocketAddress& from(size_t k) const { return addresses_[k]; }

   private:
    friend class UdpSocket;
    size_t bytes_;
    std::vector<uint8_t> buffer_;
    std::vector<SocketAddress> addresses_;
    std::vector<iovec> pieces_;
    std::vector<mmsghdr> headers_;
  };
  // Fills the batch with waiting datagrams in one call: how many.
  size_t receiveMany(ReceiveBatch& batch) const;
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
