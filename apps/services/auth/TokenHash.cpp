#include "apps/services/auth/TokenHash.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "apps/services/Hex.h"

namespace services {

std::string TokenHash::of(std::string_view token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("hashing failed");
  }
  return Hex::encode(digest, size);
}

}  // namespace services
