#pragma once
// The three directions of one message description. Each message is spelled
// once as a function template over a stream S and the message M (const when
// writing); the same function then writes it (WireWriter), reads it
// (WireReader) or counts its bytes (WireMeasure):
//
//   template <class S, class M> bool fields(S& s, M& m) {
//     return s.varint(m.objectId) && s.text(m.name, 64) && s.check(!m.name.empty());
//   }
//
// Every call returns whether the stream may go on. Measuring always goes on;
// writing stops when the ByteWriter reaches its cap; reading stops at the first malformed field (ByteReader's
// rules, plus the limits and checks given here), and the reader stays failed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/bytes/ByteReader.h"
#include "engine/bytes/ByteWriter.h"
#include "engine/math/Math.h"
#include "engine/net/wire/FixedText.h"

namespace engine {

// Bytes of the shortest varint of `value`.
constexpr size_t varintSize(uint64_t value) {
  size_t bytes = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++bytes;
  }
  return bytes;
}

class WireWriter {
 public:
  explicit WireWriter(ByteWriter& out) : out_(out) {}

  bool u8(uint8_t v) { return !out_.u8(v).failed(); }
  bool u32(uint32_t v) { return !out_.u32le(v).failed(); }
  bool varint(uint64_t v, uint64_t = UINT64_MAX) { return !out_.varint(v).failed(); }
  bool zigzag(int32_t v) { return !out_.zigzag(v).failed(); }
  bool boolean(bool v) { return !out_.u8(v ? 1 : 0).failed(); }
  bool f32(float v) { return !out_.f32le(v).failed(); }
  bool vec3(const Vec3& v) { return !out_.vec3(v).failed(); }
  bool quat(const Quat& v) { return !out_.quat(v).failed(); }
  bool text(const std::string& v, size_t) { return !out_.text(v).failed(); }
  template <size_t N>
  bool text(const FixedText<N>& v) {
    return !out_.text(v.view()).failed();
  }
  // A varint length, then the bytes.
  bool blob(const std::vector<uint8_t>& v, size_t) { return !out_.varint(v.size()).bytes(v).failed(); }
  // One byte of flags: bit i is bools[i].
  template <size_t N>
  bool flags(const std::array<const bool*, N>& bools) {
    uint8_t byte = 0;
    for (size_t i = 0; i < N; ++i) byte |= *bools[i] ? uint8_t(1u << i) : 0;
    return u8(byte);
  }
  // A count, before the elements that follow it.
  bool count(size_t n, size_t, size_t) { return varint(n); }
  bool check(bool) { return true; }

 private:
  ByteWriter& out_;
};

class WireMeasure {
 public:
  bool u8(uint8_t) { return add(1); }
  bool u32(uint32_t) { return add(4); }
  bool varint(uint64_t v, uint64_t = UINT64_MAX) { return add(varintSize(v)); }
  bool zigzag(int32_t v) {
    const uint32_t bits = static_cast<uint32_t>(v);
    return varint((bits << 1) ^ (v < 0 ? 0xFFFFFFFFu : 0u));
  }
  bool boolean(bool) { return add(1); }
  bool f32(float) { return add(4); }
  bool vec3(const Vec3&) { return add(12); }
  bool quat(const Quat&) { return add(16); }
  bool text(const std::string& v, size_t) { return add(varintSize(v.size()) + v.size()); }
  template <size_t N>
  bool text(const FixedText<N>& v) {
    return add(varintSize(v.size()) + v.size());
  }
  bool blob(const std::vector<uint8_t>& v, size_t) { return add(varintSize(v.size()) + v.size()); }
  template <size_t N>
  bool flags(const std::array<const bool*, N>&) {
    return add(1);
  }
  bool count(size_t n, size_t, size_t) { return varint(n); }
  bool check(bool) { return true; }

  size_t bytes() const { return bytes_; }

 private:
  bool add(size_t n) {
    bytes_ += n;
    return true;
  }
  size_t bytes_ = 0;
};

class WireReader {
 public:
  explicit WireReader(ByteReader& in) : in_(in) {}

  bool u8(uint8_t& v) { return in_.u8(v); }
  bool u32(uint32_t& v) { return in_.u32le(v); }
  bool varint(uint64_t& v, uint64_t max = UINT64_MAX) { return in_.varint(v, max); }
  bool varint(uint32_t& v, uint32_t max = UINT32_MAX) { return in_.varint32(v, max); }
  bool zigzag(int32_t& v) { return in_.zigzag(v); }
  // 0 or 1.
  bool boolean(bool& v) {
    uint8_t byte = 0;
    if (!in_.u8(byte)) return false;
    if (byte > 1) return in_.fail();
    v = byte == 1;
    return true;
  }
  bool f32(float& v) { return in_.f32le(v); }
  bool vec3(Vec3& v) { return in_.vec3(v); }
  bool quat(Quat& v) { return in_.quat(v); }
  bool text(std::string& v, size_t maxBytes) { return in_.text(v, maxBytes); }
  template <size_t N>
  bool text(FixedText<N>& v) {
    std::string text;
    if (!in_.text(text, N)) return false;
    v = FixedText<N>(text);
    return true;
  }
  bool blob(std::vector<uint8_t>& v, size_t maxBytes) {
    uint64_t length = 0;
    std::span<const uint8_t> raw;
    if (!in_.varint(length, maxBytes) || !in_.bytes(static_cast<size_t>(length), raw)) return false;
    v.assign(raw.begin(), raw.end());
    return true;
  }
  // Unknown bits are malformed.
  template <size_t N>
  bool flags(const std::array<bool*, N>& bools) {
    uint8_t byte = 0;
    if (!in_.u8(byte)) return false;
    if (byte >> N) return in_.fail();
    for (size_t i = 0; i < N; ++i) *bools[i] = byte & (1u << i);
    return true;
  }
  // A count of at most `max` elements of at least `minBytes` bytes each; a
  // count beyond the input is refused before anything is allocated.
  bool count(size_t& n, size_t max, size_t minBytes) {
    uint64_t value = 0;
    if (!in_.varint(value, max)) return false;
    if (value > in_.remaining() / minBytes) return in_.fail();
    n = static_cast<size_t>(value);
    return true;
  }
  bool check(bool ok) { return ok || in_.fail(); }

 private:
  ByteReader& in_;
};

// Whether S reads (its fields are filled) or writes/measures.
template <class S>
inline constexpr bool kReads = std::is_same_v<S, WireReader>;

// A count (at most `max`, each element at least `minBytes` long), then each
// element through `each`; a reader sizes `items` first.
template <class S, class V, class F>
bool sequence(S& s, V& items, size_t max, size_t minBytes, F&& each) {
  size_t n = items.size();
  if (!s.count(n, max, minBytes)) return false;
  if constexpr (kReads<S>) items.resize(n);
  for (auto& item : items) {
    if (!each(item)) return false;
  }
  return true;
}

}  // namespace engine
