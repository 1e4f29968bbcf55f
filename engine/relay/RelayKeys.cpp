/*
 * Wraps libsodium's key derivation, authentication, random bytes and memory wiping in fixed-size
 * types. Keys are made in two steps: slotKey turns the allocation key into a slot's key, and
 * derive turns that into a subkey for one purpose. No key is kept between calls, and the functions
 * that call requireSodium throw when the library cannot start.
 */
#include "engine/relay/RelayKeys.h"

#include <sodium.h>

#include <stdexcept>

namespace engine::relay {

namespace {
// The extra element holds the literal's terminator, which libsodium does not read. The contexts
// must differ: the host's Bind subkey and client slot 1's key both come from the allocation key
// with subkey number 1, and only the context separates them. Changing either text changes the
// derived keys, so both ends must agree on it.
constexpr char kPurposeContext[crypto_kdf_CONTEXTBYTES + 1] = "ridrelay";
constexpr char kSlotContext[crypto_kdf_CONTEXTBYTES + 1] = "ridslots";
// The arrays reach libsodium as bare pointers, so a size that differed from its constants would
// make it read or write past their ends.
static_assert(kKeyBytes == crypto_kdf_KEYBYTES && kKeyBytes == crypto_auth_hmacsha512256_KEYBYTES);
static_assert(kMacBytes == crypto_auth_hmacsha512256_BYTES);
static_assert(kTagBytes >= crypto_generichash_BYTES_MIN && kKeyBytes <= crypto_generichash_KEYBYTES_MAX);
static_assert(crypto_aead_chacha20poly1305_ietf_NPUBBYTES == 12 && crypto_aead_chacha20poly1305_ietf_ABYTES == kTagBytes &&
              crypto_aead_chacha20poly1305_ietf_KEYBYTES == kKeyBytes);

void requireSodium() {
  if (!RelayKeys::ready()) throw std::runtime_error("libsodium cannot be initialised");
}

template <size_t N>
std::array<uint8_t, N> keyedHash(const Key& key, std::span<const uint8_t> message) {
  std::array<uint8_t, N> out{};
  crypto_generichash(out.data(), out.size(), message.data(), message.size(), key.data(), key.size());
  return out;
}

}  // namespace

// sodium_init gives 0 the first time, 1 when already done and -1 on failure, so calling this
// repeatedly is fine.
bool RelayKeys::ready() { return sodium_init() >= 0; }

Aead RelayKeys::fastestAead() {
  // The processor's features are detected during initialisation, so this has to precede the AES
  // query.
  requireSodium();
  return crypto_aead_aes256gcm_is_available() != 0 ? Aead::Aes256Gcm : Aead::ChaCha20Poly1305;
}

bool RelayKeys::knownAead(uint8_t cipher) {
  return cipher == static_cast<uint8_t>(Aead::Aes256Gcm) || cipher == static_cast<uint8_t>(Aead::ChaCha20Poly1305);
}

// Does not reject unknown values: an offer of 7 gives ChaCha20Poly1305, just as 2 does. knownAead
// is the check for that.
Aead RelayKeys::agreedAead(uint8_t offered, Aead own) {
  return offered == static_cast<uint8_t>(Aead::Aes256Gcm) && own == Aead::Aes256Gcm ? Aead::Aes256Gcm
                                                                                       : Aead::ChaCha20Poly1305;
}

Key RelayKeys::derive(const Key& slotKey, KeyPurpose purpose) {
  requireSodium();
  Key subkey{};
  crypto_kdf_derive_from_key(subkey.data(), subkey.size(), static_cast<uint64_t>(purpose), kPurposeContext,
                             slotKey.data());
  return subkey;
}

Key RelayKeys::slotKey(const Key& allocationKey, uint32_t index) {
  if (index == 0) return allocationKey;
  requireSodium();
  Key key{};
  crypto_kdf_derive_from_key(key.data(), key.size(), index, kSlotContext, allocationKey.data());
  return key;
}

Mac RelayKeys::mac(const Key& key, std::span<const uint8_t> message) {
  Mac out{};
  crypto_auth_hmacsha512256(out.data(), message.data(), message.size(), key.data());
  return out;
}

bool RelayKeys::verify(const Key& key, std::span<const uint8_t> message, std::span<const uint8_t> mac) {
  // libsodium reads a full MAC from the pointer, so a shorter span must be refused first.
  if (mac.size() != kMacBytes) return false;
  return crypto_auth_hmacsha512256_verify(mac.data(), message.data(), message.size(), key.data()) == 0;
}

Tag RelayKeys::tag(const Key& key, std::span<const uint8_t> message) { return keyedHash<kTagBytes>(key, message); }

bool RelayKeys::verifyTag(const Key& key, std::span<const uint8_t> message, std::span<const uint8_t> tag) {
  if (tag.size() != kTagBytes) return false;
  const Tag expected = keyedHash<kTagBytes>(key, message);
  // Takes the same time wherever the first difference lies, so timing does not reveal how much of
  // a tag matched.
  return sodium_memcmp(expected.data(), tag.data(), kTagBytes) == 0;
}

Tag RelayKeys::nonceTag(const Key& key, std::span<const uint8_t, 12> nonce, std::span<const uint8_t> message) {
  Tag tag{};
  unsigned long long tagBytes = 0;
  uint8_t none[1] = {};  // the empty plaintext and ciphertext
  // Encrypts zero bytes, so the only output is the tag over the associated data. The null argument
  // is the secret nonce, which this cipher does not use.
  crypto_aead_chacha20poly1305_ietf_encrypt_detached(none, tag.data(), &tagBytes, none, 0, message.data(),
                                                     message.size(), nullptr, nonce.data(), key.data());
  return tag;
}

bool RelayKeys::verifyNonceTag(const Key& key, std::span<const uint8_t, 12> nonce, std::span<const uint8_t> message,
                               std::span<const uint8_t> tag) {
  if (tag.size() != kTagBytes) return false;
  uint8_t none[1] = {};
  return crypto_aead_chacha20poly1305_ietf_decrypt_detached(none, nullptr, none, 0, tag.data(), message.data(),
                                                            message.size(), nonce.data(), key.data()) == 0;
}

// BLAKE2b mixes the output length into its state, so this key does not begin with the 16-byte tag
// of the same key and message.
Key RelayKeys::keyFor(const Key& key, std::span<const uint8_t> message) { return keyedHash<kKeyBytes>(key, message); }

void RelayKeys::random(std::span<uint8_t> out) {
  requireSodium();
  if (out.empty()) return;
  randombytes_buf(out.data(), out.size());
}

void RelayKeys::wipe(std::span<uint8_t> secret) {
  // sodium_memzero is used because a plain memset before the memory is released may be optimised
  // away.
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
}

}  // namespace engine::relay
