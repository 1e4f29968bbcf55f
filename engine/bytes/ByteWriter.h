#pragma once
// Appends primitive encodings to a byte buffer, never past a size cap: the
// one writer of the game's messages and of the relay's datagrams, channel
// frames and security layer.
//
// Fixed-width integers name their byte order (`u32le`, `u32be`, ...); there
// is no default order. `varint` is unsigned LEB128 (7 bits a byte, low group
// first); `zigzag` maps a signed value onto a varint so that small magnitudes
// stay short. Floats are IEEE-754 binary32, little-endian. Texts are a varint
// byte length followed by the bytes.
//
// The writer fills a buffer of its own, or appends to a caller's vector (then
// the vector must outlive the writer). The cap bounds the whole buffer,
// including what a caller's vector held before. A write that would pass it
// appends nothing and leaves the writer failed; later writes append nothing
// either, so a failed writer holds an incomplete encoding that the caller must
// not send.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class ByteWriter {
 public:
  // Far above the largest message or datagram anything here builds.
  static constexpr size_t kDefaultCap = size_t{16} << 20;

  explicit ByteWriter(size_t cap = kDefaultCap) : cap_(cap) {}
  explicit ByteWriter(std::vector<uint8_t>& target, size_t cap = kDefaultCap) : target_(&target), cap_(cap) {}

  ByteWriter& u8(uint8_t value) { return little(value, 1); }
  ByteWriter& u16le(uint16_t value) { return little(value, 2); }
  ByteWriter& u32le(uint32_t value) { return little(value, 4); }
  ByteWriter& u64le(uint64_t value) { return little(value, 8); }
  ByteWriter& u16be(uint16_t value) { return big(value, 2); }
  ByteWriter& u32be(uint32_t value) { return big(value, 4); }
  ByteWriter& u64be(uint64_t value) { return big(value, 8); }
  ByteWriter& varint(uint64_t value);
  ByteWriter& zigzag(int32_t value);
  ByteWriter& f32le(float value);
  ByteWriter& vec3(const Vec3& value);  // x, y, z as f32le
  ByteWriter& quat(const Quat& value);  // w, x, y, z as f32le
  ByteWriter& text(std::string_view value);
  ByteWriter& bytes(std::span<const uint8_t> value);

  // Writes a big-endian u32 or u64 in place at `offset` of bytes already
  // built (no-op when it would not fit).
  static void storeU32be(std::span<uint8_t> at, size_t offset, uint32_t value) { store(at, offset, value, 4); }
  static void storeU64be(std::span<uint8_t> at, size_t offset, uint64_t value) { store(at, offset, value, 8); }

  const std::vector<uint8_t>& data() const { return buffer(); }
  std::span<const uint8_t> view() const { return buffer(); }
  size_t size() const { return buffer().size(); }
  bool empty() const { return buffer().empty(); }
  size_t cap() const { return cap_; }
  // A write was refused at the cap.
  bool failed() const { return failed_; }
  // Empties the buffer and clears a failure.
  void clear();
  // Moves the buffer out, leaving the writer empty and not failed.
  std::vector<uint8_t> take();

 private:
  std::vector<uint8_t>& buffer() { return target_ ? *target_ : own_; }
  const std::vector<uint8_t>& buffer() const { return target_ ? *target_ : own_; }
  // Whether `count` more bytes fit; marks the writer failed when not.
  bool room(size_t count);
  ByteWriter& little(uint64_t value, size_t count);
  ByteWriter& big(uint64_t value, size_t count);
  static void store(std::span<uint8_t> at, size_t offset, uint64_t value, size_t count);

  std::vector<uint8_t> own_;
  std::vector<uint8_t>* target_ = nullptr;
  size_t cap_;
  bool failed_ = false;
};

}  // namespace engine
