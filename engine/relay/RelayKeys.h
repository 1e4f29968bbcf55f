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

// The two authenticated ciphers the relay's protocol runs, both with 12-byte
// nonces and 16-byte tags. AES-256-GCM is used only where the processor has
// AES and carry-less multiply instructions (so it runs in constant time):
// without them its tables make its timing depend on the key.
enum class Aead : uint8_t { Aes256Gcm = 1, ChaCha20Poly1305 = 2 };

class RelayKeys {
 public:
  // Prepares libsodium; false when it cannot run (no usable random source).
  static bool ready();
  // The cipher this processor runs in constant time and fastest.
  static Aead fastestAead();
  static bool knownAead(uint8_t cipher);
  // What two ends use when one offers `offered` and the other prefers
  // `own`: AES-256-GCM only when both prefer it.
  static Aead agreedAead(uint8_t offered, Aead own);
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
  // never repeat under that key: the per-datagram tag of the relay hop on a
  // processor without AES instructions.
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
