#pragma once
// Bounds-checked reads over bytes that came from outside and are trusted in
// nothing: the one reader of the game's messages and of the relay's
// datagrams, channel frames and security layer.
//
// Fixed-width integers name their byte order (`u32le`, `u32be`, ...); there
// is no default order. Every read returns false (and leaves its output
// untouched) when the bytes run out or break a rule: a varint longer than its
// type or above the given limit, a float that is not finite, a text that is
// not well-formed UTF-8 or longer than allowed. After the first failure the
// reader stays failed, so a decoder may chain reads and test once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool u8(uint8_t& out) { return little(out, 1); }
  bool u16le(uint16_t& out) { return little(out, 2); }
  bool u32le(uint32_t& out) { return little(out, 4); }
  bool u64le(uint64_t& out) { return little(out, 8); }
  bool u16be(uint16_t& out) { return big(out, 2); }
  bool u32be(uint32_t& out) { return big(out, 4); }
  bool u64be(uint64_t& out) { return big(out, 8); }
  // Unsigned LEB128 of at most 10 bytes, shortest form, value at most `max`.
  bool varint(uint64_t& out, uint64_t max = UINT64_MAX);
  bool varint32(uint32_t& out, uint32_t max = UINT32_MAX);
  bool zigzag(int32_t& out);
  // A finite little-endian binary32.
  bool f32le(float& out);
  // Three f32le: x, y, z.
  bool vec3(Vec3& out);
  // Four f32le (w, x, y, z) whose norm lies in [0.5, 1.5], returned as sent
  // (the transform normalizes what it is given).
  bool quat(Quat& out);
  // Varint length (at most maxBytes), then that many bytes of valid UTF-8.
  bool text(std::string& out, size_t maxBytes);
  // The next `count` bytes, viewed in place.
  bool bytes(size_t count, std::span<const uint8_t>& out);

  size_t remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
  bool atEnd() const { return !failed_ && pos_ == bytes_.size(); }
  bool failed() const { return failed_; }
  // Marks the input as malformed (for rules the caller checks itself).
  bool fail() {
    failed_ = true;
    return false;
  }

 private:
  bool need(size_t count);
  template <class T>
  bool little(T& out, size_t count) {
    if (!need(count)) return false;
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += count;
    out = static_cast<T>(value);
    return true;
  }
  template <class T>
  bool big(T& out, size_t count) {
    if (!need(count)) return false;
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = (value << 8) | bytes_[pos_ + i];
    pos_ += count;
    out = static_cast<T>(value);
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace engine
