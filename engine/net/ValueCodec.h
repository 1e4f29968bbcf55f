#pragma once
// Payload encodings of the value kinds that replicated values and server
// call arguments carry. Decoding checks what ByteReader checks and, for bool,
// that the byte is 0 or 1; a text must fit its capacity.

#include <cstdint>
#include <string>

#include "engine/math/Math.h"
#include "engine/net/ByteReader.h"
#include "engine/net/ByteWriter.h"
#include "engine/net/FixedText.h"

namespace engine {

inline void encodeValue(ByteWriter& w, bool v) { w.u8(v ? 1 : 0); }
inline void encodeValue(ByteWriter& w, int32_t v) { w.zigzag(v); }
inline void encodeValue(ByteWriter& w, uint64_t v) { w.varint(v); }
inline void encodeValue(ByteWriter& w, float v) { w.f32(v); }
inline void encodeValue(ByteWriter& w, const Vec3& v) { w.vec3(v); }
template <std::size_t N>
void encodeValue(ByteWriter& w, const FixedText<N>& v) {
  w.text(v.view());
}

inline bool decodeValue(ByteReader& r, bool& out) {
  uint8_t byte = 0;
  if (!r.u8(byte)) return false;
  if (byte > 1) return r.fail();
  out = byte == 1;
  return true;
}
inline bool decodeValue(ByteReader& r, int32_t& out) { return r.zigzag(out); }
inline bool decodeValue(ByteReader& r, uint64_t& out) { return r.varint(out); }
inline bool decodeValue(ByteReader& r, float& out) { return r.f32(out); }
inline bool decodeValue(ByteReader& r, Vec3& out) { return r.vec3(out); }
template <std::size_t N>
bool decodeValue(ByteReader& r, FixedText<N>& out) {
  std::string text;
  if (!r.text(text, N)) return false;
  out = FixedText<N>(text);
  return true;
}

}  // namespace engine
