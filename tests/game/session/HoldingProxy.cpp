/*
 * Relays TCP connections to a local upstream port, with one acceptor thread and one pump thread
 * for each connection. The constructor listens before it starts the acceptor, so clients can
 * connect as soon as it returns. Both loops wait at most 50 ms at a time, which lets them notice
 * the stop flag that the destructor sets before joining them.
 */
#include "tests/game/session/HoldingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace sessiontest {

namespace {

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

}  // namespace

HoldingProxy::HoldingProxy(uint16_t upstreamPort) : upstreamPort_(upstreamPort) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 asks the system for a free port; getsockname then writes the chosen one back into this
  // address.
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("the proxy cannot listen");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { accept(); });
}

HoldingProxy::~HoldingProxy() {
  stopping_ = true;
  shutdown(listener_, SHUT_RDWR);
  // The acceptor is the only thread that adds pumps, so once it has ended the list is complete and
  // can be joined.
  acceptor_.join();
  close(listener_);
  std::lock_guard lock(mutex_);
  for (std::thread& pump : pumps_) pump.join();
}

void HoldingProxy::accept() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    const int upstream = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(upstreamPort_);
    if (upstream < 0 || connect(upstream, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      close(client);
      if (upstream >= 0) close(upstream);
      continue;
    }
    std::lock_guard lock(mutex_);
    pumps_.emplace_back([this, client, upstream] { pump(client, upstream); });
  }
}

void HoldingProxy::pump(int client, int upstream) {
  char buffer[16 * 1024];
  bool open = true;
  while (open && !stopping_) {
    pollfd ends[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    if (poll(ends, 2, 50) <= 0) continue;
    for (int i = 0; i < 2 && open; ++i) {
      if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(ends[i].fd, buffer, sizeof buffer);
      // End of stream or an error on either side ends both connections.
      if (n <= 0) {
        open = false;
      } else if (!held_) {
        open = write(ends[1 - i].fd, buffer, static_cast<size_t>(n)) == n;
      }
    }
  }
  close(client);
  close(upstream);
}

}  // namespace sessiontest
