/*
 * Derives purpose-bound subkeys, computes and checks message authentication codes and supplies
 * random bytes, all through libsodium.
 */
#include "engine/relay/RelayKeys.h"

#include <sodium.h>

#include <stdexcept>

namespace engine::relay {

namespace {
// The context enters every derivation, so both ends need the same one; changing it changes all
// subkeys.
constexpr char kContext[crypto_kdf_CONTEXTBYTES + 1] = "ridrelay";
// libsodium gets bare pointers and assumes its own sizes, so a mismatch has to stop the build.
static_assert(kKeyBytes == crypto_kdf_KEYBYTES && kKeyBytes == crypto_auth_hmacsha512256_KEYBYTES);
static_assert(kMacBytes == crypto_auth_hmacsha512256_BYTES);
}  // namespace

// sodium_init returns 1 when already initialised, so repeated calls are fine.
bool RelayKeys::ready() { return sodium_init() >= 0; }

Key RelayKeys::derive(const Key& allocationKey, KeyPurpose purpose) {
  if (!ready()) throw std::runtime_error("libsodium cannot be initialised");
  Key subkey{};
  crypto_kdf_derive_from_key(subkey.data(), subkey.size(), static_cast<uint64_t>(purpose), kContext,
                             allocationKey.data());
  return subkey;
}

Mac RelayKeys::mac(const Key& key, std::span<const uint8_t> message) {
  Mac out{};
  crypto_auth_hmacsha512256(out.data(), message.data(), message.size(), key.data());
  return out;
}

bool RelayKeys::verify(const Key& key, std::span<const uint8_t> message, std::span<const uint8_t> mac) {
  // The verify call reads a fixed 32 bytes, so a shorter span must be refused first.
  if (mac.size() != kMacBytes) return false;
  return crypto_auth_hmacsha512256_verify(mac.data(), message.data(), message.size(), key.data()) == 0;
}

void RelayKeys::random(std::span<uint8_t> out) {
  if (!ready()) throw std::runtime_error("libsodium cannot be initialised");
  randombytes_buf(out.data(), out.size());
}

}  // namespace engine::relay
