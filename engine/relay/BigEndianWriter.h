#pragma once
// Appends big-endian integers and raw bytes to a byte vector: the one writer
// of the relay's datagrams, its security layer and its channel frames.
// (engine/net's ByteWriter writes the game's little-endian encodings; the
// relay's wire library must not depend on the networked-object framework,
// which the relay server does not link.)

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::relay {

class BigEndianWriter {
 public:
  explicit BigEndianWriter(std::vector<uint8_t>& out) : out_(out) {}

  BigEndianWriter& u8(uint8_t value) {
    out_.push_back(value);
    return *this;
  }
  BigEndianWriter& u16(uint16_t value) { return put(value, 2); }
  BigEndianWriter& u32(uint32_t value) { return put(value, 4); }
  BigEndianWriter& u64(uint64_t value) { return put(value, 8); }
  BigEndianWriter& bytes(std::span<const uint8_t> value) {
    out_.insert(out_.end(), value.begin(), value.end());
    return *this;
  }

  // Writes a u32 or u64 in place at `offset` (no-op when it would not fit).
  static void storeU32(std::span<uint8_t> at, size_t offset, uint32_t value) { store(at, offset, value, 4); }
  static void storeU64(std::span<uint8_t> at, size_t offset, uint64_t value) { store(at, offset, value, 8); }

 private:
  static void store(std::span<uint8_t> at, size_t offset, uint64_t value, size_t bytes) {
    if (offset + bytes > at.size()) return;
    for (size_t i = 0; i < bytes; ++i) at[offset + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
  }
  BigEndianWriter& put(uint64_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(value >> shift));
    return *this;
  }

  std::vector<uint8_t>& out_;
};

}  // namespace engine::relay
