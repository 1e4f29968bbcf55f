/*
 * Sends and receives datagrams over a non-blocking UDP socket that a UdpSocket owns and closes.
 * sendAll gathers datagrams into runs that the kernel splits from one sendmsg, and sends the rest
 * in sendmmsg batches; segmenting_ remembers when splitting has failed. Receiving fills a
 * ReceiveBatch or a single buffer. Only waitReadable waits for traffic, so a full send buffer
 * means dropped datagrams and an empty queue an empty result.
 */
#include "engine/relay/UdpSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
  // Owns fd from here on, so the return after a failed bind closes it.
  UdpSocket socket(fd);
  if (bufferBytes > 0) {
    // The results are ignored: if the system refuses or caps the size, the socket still works with
    // smaller buffers.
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
  // The zeroed address leaves port 0, so the kernel picks a free one, which localPort reports.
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

// The source is left with -1, so only one object closes the descriptor. segmenting_ moves along
// because it was learned on this socket.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), segmenting_(other.segmenting_) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    segmenting_ = other.segmenting_;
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

namespace {

// One call's limits: the kernel's segment count and an IP packet's size.
constexpr size_t kMaxSegments = 64;
// Datagrams of 1200 bytes reach this at 50 in a run, before the limit of 64 segments.
constexpr size_t kMaxSegmentedBytes = 60000;
constexpr size_t kBatch = 64;

}  // namespace

// With sizes 1200, 1200, 500, 1200 the first three form a run, since a shorter datagram may only
// end one, and the fourth goes out in the final sendBatch. Once segmenting_ is false no run grows
// past one datagram, and everything goes out in batches.
size_t UdpSocket::sendAll(const SocketAddress& to, std::span<const std::span<const uint8_t>> datagrams) {
  size_t taken = 0;
  size_t batchStart = 0;  // datagrams before `i` not yet sent, from here
  size_t i = 0;
  while (i < datagrams.size()) {
    // The run of equal sizes from i (its last may be shorter).
    const size_t size = datagrams[i].size();
    size_t end = i + 1;
    size_t bytes = size;
    while (segmenting_ && size > 0 && end < datagrams.size() && end - i < kMaxSegments &&
           bytes + datagrams[end].size() <= kMaxSegmentedBytes && datagrams[end].size() <= size) {
      bytes += datagrams[end].size();
      if (datagrams[end++].size() < size) break;
    }
    if (end - i < 2) {
      ++i;
      continue;
    }
    // Datagrams waiting from before the run go first, which keeps the order.
    taken += sendBatch(to, datagrams.subspan(batchStart, i - batchStart));
    if (sendSegmented(to, datagrams.subspan(i, end - i))) {
      taken += end - i;
      batchStart = end;
    } else {
      // The refused run joins the waiting datagrams, so sendBatch still sends it.
      batchStart = i;
    }
    i = end;
  }
  return taken + sendBatch(to, datagrams.subspan(batchStart));
}

// Passes the run as one message with a segment size. The kernel cuts the joined bytes every
// run[0].size() bytes, which gives back the original datagrams only because all but the last are
// equally long. False tells sendAll to send the run another way.
bool UdpSocket::sendSegmented(const SocketAddress& to, std::span<const std::span<const uint8_t>> run) {
#ifdef UDP_SEGMENT
  std::array<iovec, kMaxSegments> pieces{};
  for (size_t k = 0; k < run.size(); ++k) {
    pieces[k].iov_base = const_cast<uint8_t*>(run[k].data());
    pieces[k].iov_len = run[k].size();
  }
  alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(uint16_t))> control{};
  msghdr message{};
  message.msg_name = const_cast<sockaddr*>(to.get());
  message.msg_namelen = to.length();
  message.msg_iov = pieces.data();
  message.msg_iovlen = run.size();
  message.msg_control = control.data();
  message.msg_controllen = control.size();
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_UDP;
  header->cmsg_type = UDP_SEGMENT;
  header->cmsg_len = CMSG_LEN(sizeof(uint16_t));
  // Fits 16 bits, because a run holds at least two datagrams and stays within kMaxSegmentedBytes.
  const auto segment = static_cast<uint16_t>(run[0].size());
  std::memcpy(CMSG_DATA(header), &segment, sizeof segment);
  for (;;) {
    if (::sendmsg(fd_, &message, MSG_NOSIGNAL) >= 0) return true;
    if (errno == EINTR) continue;
    // A full buffer drops the datagrams, as a plain send would; anything
    // else means this path cannot segment (no support, a smaller MTU).
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) return true;
    // Stays off for later runs too, so a call that cannot work is not repeated.
    segmenting_ = false;
    return false;
  }
#else
  (void)to;
  (void)run;
  segmenting_ = false;
  return false;
#endif
}

size_t UdpSocket::sendBatch(const SocketAddress& to, std::span<const std::span<const uint8_t>> datagrams) const {
  size_t taken = 0;
  std::array<mmsghdr, kBatch> messages;  // the entries used are filled in
  std::array<iovec, kBatch> pieces;
  while (!datagrams.empty()) {
    const size_t count = std::min(datagrams.size(), kBatch);
    for (size_t k = 0; k < count; ++k) {
      pieces[k].iov_base = const_cast<uint8_t*>(datagrams[k].data());
      pieces[k].iov_len = datagrams[k].size();
      messages[k] = {};
      messages[k].msg_hdr.msg_name = const_cast<sockaddr*>(to.get());
      messages[k].msg_hdr.msg_namelen = to.length();
      messages[k].msg_hdr.msg_iov = &pieces[k];
      messages[k].msg_hdr.msg_iovlen = 1;
    }
    const int sent = ::sendmmsg(fd_, messages.data(), static_cast<unsigned>(count), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // One not taken (a full buffer): it is dropped, and the rest go on.
    const size_t done = sent < 0 ? 0 : static_cast<size_t>(sent);
    taken += done;
    // If 10 of 64 were sent, 11 are skipped, the eleventh being the one refused; if all 64 were,
    // min stops at 64. So each pass moves on by at least one, unless EINTR repeats it.
    datagrams = datagrams.subspan(std::min(count, done + 1));
  }
  return taken;
}

UdpSocket::ReceiveBatch::ReceiveBatch(size_t count, size_t bytes)
    : bytes_(bytes), buffer_(count * bytes), addresses_(count), pieces_(count), headers_(count) {
  // The headers point into the other vectors, so none of these may be resized afterwards. Slot 3
  // of 1500-byte slots starts at 4500.
  for (size_t k = 0; k < count; ++k) {
    pieces_[k].iov_base = buffer_.data() + k * bytes;
    pieces_[k].iov_len = bytes;
    headers_[k] = {};
    headers_[k].msg_hdr.msg_name = addresses_[k].get();
    headers_[k].msg_hdr.msg_iov = &pieces_[k];
    headers_[k].msg_hdr.msg_iovlen = 1;
  }
}

// MSG_TRUNC makes msg_len the datagram's true length, so 2000 bytes received into a 1500-byte slot
// are capped at 1500 here. k must be below the count receiveMany returned; later slots are left
// from earlier calls.
std::span<uint8_t> UdpSocket::ReceiveBatch::datagram(size_t k) {
  return std::span<uint8_t>(buffer_).subspan(k * bytes_, std::min<size_t>(headers_[k].msg_len, bytes_));
}

size_t UdpSocket::receiveMany(ReceiveBatch& batch) const {
  const size_t count = batch.capacity();
  // The kernel overwrites msg_namelen with the length of the address it stored. Without this
  // reset, a short IPv4 length would cut off a later IPv6 address.
  for (size_t k = 0; k < count; ++k) batch.headers_[k].msg_hdr.msg_namelen = SocketAddress::capacity();
  for (;;) {
    const int got = ::recvmmsg(fd_, batch.headers_.data(), static_cast<unsigned>(count), MSG_TRUNC, nullptr);
    if (got >= 0) {
      for (size_t k = 0; k < static_cast<size_t>(got); ++k) {
        batch.addresses_[k].setLength(batch.headers_[k].msg_hdr.msg_namelen);
      }
      return static_cast<size_t>(got);
    }
    // An earlier send's ICMP error surfaces here on some systems; it is not a datagram.
    if (errno == EINTR || errno == ECONNREFUSED) continue;
    return 0;
  }
}

// Returns the datagram's full length, which may exceed buffer.size() when the end was cut off, so
// compare the two before using it. An empty datagram gives 0, not none.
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

// A negative timeout waits without limit, and 0 only looks. A signal that interrupts the wait
// gives false, just as a timeout does.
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
