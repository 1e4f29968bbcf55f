#pragma once
// Unpredictable identifiers and secrets from the operating system's CSPRNG.

#include <cstddef>
#include <string>

namespace services {

class SecureRandom {
 public:
  // `bytes` random bytes as lowercase hex (2 characters a byte). Throws
  // std::runtime_error when the generator fails.
  static std::string hex(std::size_t bytes);
};

}  // namespace services
