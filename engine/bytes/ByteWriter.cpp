/*
 * Appends encoded values to the buffer that buffer() picks, the writer's own or the caller's.
 * Appends first ask room(), which sets a failure flag that blocks later ones until clear() or
 * take() resets it. The composite writers chain the primitive ones, so a refusal partway can leave
 * their earlier pieces in place; text() instead rolls its length back.
 */
#include "engine/bytes/ByteWriter.h"

#include <array>
#include <bit>

namespace engine {

bool ByteWriter::room(size_t count) {
  // Testing `count` against the cap first keeps `cap_ - count` from wrapping.
  if (failed_ || count > cap_ || buffer().size() > cap_ - count) {
    failed_ = true;
    return false;
  }
  return true;
}

ByteWriter& ByteWriter::little(uint64_t value, size_t count) {
  if (!room(count)) return *this;
  for (size_t i = 0; i < count; ++i) buffer().push_back(static_cast<uint8_t>(value >> (8 * i)));
  return *this;
}

ByteWriter& ByteWriter::big(uint64_t value, size_t count) {
  if (!room(count)) return *this;
  for (size_t i = 0; i < count; ++i) buffer().push_back(static_cast<uint8_t>(value >> (8 * (count - 1 - i))));
  return *this;
}

void ByteWriter::store(std::span<uint8_t> at, size_t offset, uint64_t value, size_t count) {
  // Overwrites existing bytes, so neither the cap nor the failure flag matters here.
  if (offset > at.size() || count > at.size() - offset) return;
  for (size_t i = 0; i < count; ++i) at[offset + i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

ByteWriter& ByteWriter::varint(uint64_t value) {
  // Built whole first, so a varint at the cap is refused entirely.
  std::array<uint8_t, 10> groups{};
  size_t count = 0;
  while (value >= 0x80) {
    // The cast keeps the low eight bits: 300 becomes 0xAC, then 2 remains as the final byte.
    groups[count++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  groups[count++] = static_cast<uint8_t>(value);
  return bytes(std::span<const uint8_t>(groups.data(), count));
}

ByteWriter& ByteWriter::zigzag(int32_t value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  // The sign picks the mask: -2 doubles to 0xFFFFFFFC and flips to 3.
  return varint((bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

ByteWriter& ByteWriter::f32le(float value) { return u32le(std::bit_cast<uint32_t>(value)); }

ByteWriter& ByteWriter::vec3(const Vec3& value) { return f32le(value.x).f32le(value.y).f32le(value.z); }

ByteWriter& ByteWriter::quat(const Quat& value) { return f32le(value.w).f32le(value.x).f32le(value.y).f32le(value.z); }

ByteWriter& ByteWriter::text(std::string_view value) {
  // Length and bytes go in together or not at all.
  if (failed_) return *this;
  const size_t before = buffer().size();
  varint(value.size());
  // The length may fit where the bytes do not; resizing drops it, while the writer stays failed.
  if (!failed_ && !room(value.size())) buffer().resize(before);
  if (!failed_) buffer().insert(buffer().end(), value.begin(), value.end());
  return *this;
}

ByteWriter& ByteWriter::bytes(std::span<const uint8_t> value) {
  if (!room(value.size())) return *this;
  buffer().insert(buffer().end(), value.begin(), value.end());
  return *this;
}

void ByteWriter::clear() {
  buffer().clear();
  failed_ = false;
}

std::vector<uint8_t> ByteWriter::take() {
  std::vector<uint8_t> out;
  // With a caller's vector, this also hands over what it held before and leaves it empty.
  out.swap(buffer());
  failed_ = false;
  return out;
}

}  // namespace engine
