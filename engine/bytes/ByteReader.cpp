/*
 * Decodes integers, floats, vectors and text from a borrowed byte span, with every read going
 * through one cursor and one failure flag. Composite reads decode into locals and assign their
 * output only after the last check. A read that fails midway leaves the cursor where it stopped,
 * and the flag then makes need() refuse later reads.
 */
#include "engine/bytes/ByteReader.h"

#include <bit>
#include <cmath>
#include <string_view>

#include "engine/text/Utf8.h"

namespace engine {

bool ByteReader::need(size_t count) {
  // The cursor moves only after this check, so it never passes the end and the subtraction cannot
  // wrap; adding `count` to it could.
  if (failed_ || bytes_.size() - pos_ < count) return fail();
  return true;
}

bool ByteReader::varint(uint64_t& out, uint64_t max) {
  uint64_t value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    uint8_t byte = 0;
    if (!u8(byte)) return false;
    const uint64_t group = byte & 0x7F;
    // The tenth byte may carry only the top bit of a 64-bit value.
    if (shift == 63 && group > 1) return fail();
    // Low group first: 0xAC 0x02 gives 44 | (2 << 7) = 300.
    value |= group << shift;
    if (!(byte & 0x80)) {
      // One encoding per value: a final zero group would be padding.
      if ((shift > 0 && group == 0) || value > max) return fail();
      out = value;
      return true;
    }
  }
  return fail();
}

bool ByteReader::varint32(uint32_t& out, uint32_t max) {
  uint64_t value = 0;
  if (!varint(value, max)) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

bool ByteReader::zigzag(int32_t& out) {
  uint32_t bits = 0;
  if (!varint32(bits)) return false;
  // The low bit selects an all-ones mask: 3 becomes 1 ^ 0xFFFFFFFF, which is -2.
  out = std::bit_cast<int32_t>((bits >> 1) ^ (0u - (bits & 1u)));
  return true;
}

bool ByteReader::f32le(float& out) {
  uint32_t bits = 0;
  if (!u32le(bits)) return false;
  const float value = std::bit_cast<float>(bits);
  if (!std::isfinite(value)) return fail();
  out = value;
  return true;
}

bool ByteReader::vec3(Vec3& out) {
  Vec3 v;
  if (!f32le(v.x) || !f32le(v.y) || !f32le(v.z)) return false;
  out = v;
  return true;
}

bool ByteReader::quat(Quat& out) {
  Quat q;
  if (!f32le(q.w) || !f32le(q.x) || !f32le(q.y) || !f32le(q.z)) return false;
  const float norm = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // Finite components can still overflow to infinity when squared; the upper bound rejects that
  // norm.
  if (!(norm >= 0.5f && norm <= 1.5f)) return fail();
  out = q;
  return true;
}

bool ByteReader::text(std::string& out, size_t maxBytes) {
  uint64_t length = 0;
  if (!varint(length, maxBytes)) return false;
  std::span<const uint8_t> raw;
  // `maxBytes` is a size_t, so the cast loses nothing.
  if (!bytes(static_cast<size_t>(length), raw)) return false;
  std::string_view view(reinterpret_cast<const char*>(raw.data()), raw.size());
  if (!Utf8::isValid(view)) return fail();
  out.assign(view);
  return true;
}

bool ByteReader::bytes(size_t count, std::span<const uint8_t>& out) {
  if (!need(count)) return false;
  out = bytes_.subspan(pos_, count);
  pos_ += count;
  return true;
}

}  // namespace engine
