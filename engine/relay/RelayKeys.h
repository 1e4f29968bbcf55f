#pragma once
// The secrets of one relay allocation and the keys derived from it.
//
// The allocation key (32 random bytes from the relay service) is never used
// directly: one subkey authenticates binds to the relay, another the
// handshakes between peers. Derivation is libsodium's KDF (BLAKE2b) with
// the context "ridrelay" and a subkey number per purpose.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::relay {

inline constexpr size_t kKeyBytes = 32;
inline constexpr size_t kMacBytes = 32;

using Key = std::array<uint8_t, kKeyBytes>;
using Mac = std::array<uint8_t, kMacBytes>;

enum class KeyPurpose : uint64_t { Bind = 1, Handshake = 2 };

class RelayKeys {
 public:
  // Prepares libsodium; false when it cannot run (no usable random source).
  static bool ready();
  static Key derive(const Key& allocationKey, KeyPurpose purpose);
  // HMAC-SHA-512-256 of `message` under `key`.
  static Mac mac(const Key& key, std::span<const uint8_t> message);
  // Constant-time check of a MAC.
  static bool verify(const Key& key, std::span<const uint8_t> message, std::span<const uint8_t> mac);
  // Random bytes from the operating system's CSPRNG.
  static void random(std::span<uint8_t> out);
};

}  // namespace engine::relay
