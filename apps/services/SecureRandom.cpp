/*
 * Fills a buffer from OpenSSL's generator and hex-encodes it, throwing on failure so that no
 * caller receives predictable bytes; 16 bytes give 32 characters.
 */
#include "apps/services/SecureRandom.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "apps/services/Hex.h"

namespace services {

std::string SecureRandom::hex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("the random generator failed");
  }
  return Hex::encode(buffer.data(), buffer.size());
}

}  // namespace services
