#pragma once
// Payload encodings of the value kinds that replicated values and server
// call arguments carry, spelled once over a wire stream (see WireStream.h).
// Reading checks what ByteReader checks and, for bool, that the byte is 0 or
// 1; a text must fit its capacity.

#include <cstdint>
#include <type_traits>

#include "engine/bytes/ByteReader.h"
#include "engine/bytes/ByteWriter.h"
#include "engine/math/Math.h"
#include "engine/net/wire/FixedText.h"
#include "engine/net/wire/WireStream.h"

namespace engine {

template <class S, class T>
bool valueField(S& s, T& v) {
  using U = std::remove_const_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return s.boolean(v);
  } else if constexpr (std::is_same_v<U, int32_t>) {
    return s.zigzag(v);
  } else if constexpr (std::is_same_v<U, uint64_t>) {
    return s.varint(v);
  } else if constexpr (std::is_same_v<U, float>) {
    return s.f32(v);
  } else if constexpr (std::is_same_v<U, Vec3>) {
    return s.vec3(v);
  } else {
    static_assert(U::kCapacity > 0, "a value is bool, int32_t, uint64_t, float, Vec3 or FixedText");
    return s.text(v);
  }
}

template <class T>
void encodeValue(ByteWriter& w, const T& v) {
  WireWriter s(w);
  valueField(s, v);
}

template <class T>
bool decodeValue(ByteReader& r, T& out) {
  WireReader s(r);
  T v{};
  if (!valueField(s, v)) return false;
  out = std::move(v);
  return true;
}

}  // namespace engine
