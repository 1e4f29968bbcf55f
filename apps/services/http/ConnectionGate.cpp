#include "apps/services/http/ConnectionGate.h"

namespace services {

std::optional<ConnectionGate::Ticket> ConnectionGate::admit(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (total_ >= maxTotal_) return std::nullopt;
  std::size_t& count = perAddress_[address];
  if (count >= maxPerAddress_) {
    if (count == 0) perAddress_.erase(address);
    return std::nullopt;
  }
  ++count;
  ++total_;
  return Ticket(*this, address);
}

std::size_t ConnectionGate::open() const {
  std::lock_guard lock(mutex_);
  return total_;
}

void ConnectionGate::release(const std::string& address) {
  std::lock_guard lock(mutex_);
  --total_;
  auto it = perAddress_.find(address);
  if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

}  // namespace services
