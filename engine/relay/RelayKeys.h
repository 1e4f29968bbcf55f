#pragma once
// The secrets of one relay allocation and the keys derived from them.
//
// Every slot has its own key. The host's slot key is the allocation key (32
// random bytes from the relay service, given to the host alone); the key of
// client slot i is derived from it and i, so the host can derive any of its
// clients' keys while a client holds only its own and can derive nothing.
// A slot key is never used directly: one subkey proves the slot to the relay
// (binds), another keys the handshake with the host. Derivation is
// libsodium's KDF (BLAKE2b) with a context per kind of key and a subkey
// number per purpose or slot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::relay {

inline constexpr size_t kKeyBytes = 32;
inline constexpr size_t kMacBytes = 32;
inline constexpr size_t kTagBytes = 16;

using Key = std::array<uint8_t, kKeyBytes>;
using Mac = std::array<uint8_t, kMacBytes>;
using Tag = std::array<uint8_t, kTagBytes>;

enum class KeyPurpose : uint64_t { Bind = 1, Handshake = 2 };

class RelayKeys {
 public:
  // Prepares libsodium; false when it cannot run (no usable random source).
  static bool ready();
  static Key derive(const Key& slotKey, KeyPurpose purpose);
  // The key of slot `index` of the allocation whose key is `allocationKey`
  // (the host's slot, index 0, has the allocation key itself).
  static Key slotKey(const Key& allocationKey, uint32_t index);
  // HMAC-SHA-512-256 of `message` under `key`.
  static Mac mac(const Key& key, std::span<const uint8_t> message);
  // Constant-time check of a MAC.
  static bool verify(const Key& key, std::span<const uint8_t> message, std::span<const uint8_t> mac);
  // Keyed BLAKE2b of `message`, 16 bytes: the short per-datagram tag.
  static Tag tag(const Key& key, std::span<const uint8_t> message);
  static bool verifyTag(const Key& key, std::span<const uint8_t> message, std::span<const uint8_t> tag);
  // A 16-byte tag over `message` by ChaCha20-Poly1305 (no plaintext, the
  // message as associated data) under `key` and a 12-byte nonce that must
  // never repeat under that key: the per-datagram tag of the relay hop.
  static Tag nonceTag(const Key& key, std::span<const uint8_t, 12> nonce, std::span<const uint8_t> message);
  static bool verifyNonceTag(const Key& key, std::span<const uint8_t, 12> nonce, std::span<const uint8_t> message,
                             std::span<const uint8_t> tag);
  // Keyed BLAKE2b of `message`, 32 bytes: a key bound to that message.
  static Key keyFor(const Key& key, std::span<const uint8_t> message);
  // Random bytes from the operating system's CSPRNG.
  static void random(std::span<uint8_t> out);
  // Overwrites a secret so it does not linger in memory.
  static void wipe(std::span<uint8_t> secret);
};

}  // namespace engine::relay
