#pragma once
// Counts the open connections in all and per remote address, and admits a
// new one only under both limits. Thread-safe.

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace services {

class ConnectionGate {
 public:
  ConnectionGate(std::size_t maxTotal, std::size_t maxPerAddress) : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress) {}

  // Holds one admitted connection's place until destroyed.
  class Ticket {
   public:
    Ticket(ConnectionGate& gate, std::string address) : gate_(&gate), address_(std::move(address)) {}
    ~Ticket() {
      if (gate_) gate_->release(address_);
    }
    Ticket(Ticket&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)), address_(std::move(other.address_)) {}
    Ticket& operator=(Ticket&&) = delete;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

   private:
    ConnectionGate* gate_;
    std::string address_;
  };

  // A ticket, or none when the address or the server is at its limit.
  std::optional<Ticket> admit(const std::string& address);
  std::size_t open() const;

 private:
  void release(const std::string& address);

  const std::size_t maxTotal_;
  const std::size_t maxPerAddress_;
  mutable std::mutex mutex_;
  std::size_t total_ = 0;
  std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace services
