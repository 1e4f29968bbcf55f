#pragma once
// Appends the protocol's primitive encodings to a growing byte buffer.
//
// Integers are little-endian; `varint` is unsigned LEB128 (7 bits a byte,
// low group first); `zigzag` maps a signed value onto a varint so that small
// magnitudes stay short. Floats are IEEE-754 binary32, little-endian. Texts
// are a varint byte length followed by the bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class ByteWriter {
 public:
  void u8(uint8_t value) { bytes_.push_back(value); }
  void u32(uint32_t value);
  void varint(uint64_t value);
  void zigzag(int32_t value);
  void f32(float value);
  void vec3(const Vec3& value);
  void quat(const Quat& value);  // w, x, y, z
  void text(std::string_view value);
  void bytes(std::span<const uint8_t> value);

  const std::vector<uint8_t>& data() const { return bytes_; }
  std::span<const uint8_t> view() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }
  // Moves the buffer out, leaving the writer empty.
  std::vector<uint8_t> take();

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace engine
