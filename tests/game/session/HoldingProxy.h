#pragma once
// Test support: a TCP proxy on a free loopback port in front of a server on
// another loopback port. It passes bytes both ways until hold() is called;
// from then on it takes in what clients send and passes nothing further, so
// every request through it waits for an answer that never comes.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sessiontest {

class HoldingProxy {
 public:
  explicit HoldingProxy(uint16_t upstreamPort);
  ~HoldingProxy();
  HoldingProxy(const HoldingProxy&) = delete;
  HoldingProxy& operator=(const HoldingProxy&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void hold() { held_ = true; }

 private:
  void accept();
  void pump(int client, int upstream);

  uint16_t upstreamPort_;
  uint16_t port_ = 0;
  int listener_ = -1;
  std::atomic<bool> held_{false};
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> pumps_;
};

}  // namespace sessiontest
