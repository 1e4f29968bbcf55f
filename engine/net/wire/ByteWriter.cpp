/*
 * Appends multi-byte encodings to bytes_. Numbers, vectors and texts are all built on u32 and
 * varint, so those two alone fix the byte order.
 */
#include "engine/net/wire/ByteWriter.h"

#include <bit>

namespace engine {

void ByteWriter::u32(uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ByteWriter::varint(uint64_t value) {
  while (value >= 0x80) {
    // The cast keeps the low seven bits plus the continuation bit: 300 becomes AC 02.
    bytes_.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  bytes_.push_back(static_cast<uint8_t>(value));
}

void ByteWriter::zigzag(int32_t value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  // Shifting the unsigned copy avoids signed overflow; -1 gives 1, 1 gives 2, -2 gives 3.
  varint((bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

void ByteWriter::f32(float value) { u32(std::bit_cast<uint32_t>(value)); }

void ByteWriter::vec3(const Vec3& value) {
  f32(value.x);
  f32(value.y);
  f32(value.z);
}

void ByteWriter::quat(const Quat& value) {
  f32(value.w);
  f32(value.x);
  f32(value.y);
  f32(value.z);
}

void ByteWriter::text(std::string_view value) {
  varint(value.size());
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

void ByteWriter::bytes(std::span<const uint8_t> value) { bytes_.insert(bytes_.end(), value.begin(), value.end()); }

std::vector<uint8_t> ByteWriter::take() {
  std::vector<uint8_t> out;
  out.swap(bytes_);
  return out;
}

}  // namespace engine
