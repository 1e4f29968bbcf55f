#pragma once
// Bounds-checked big-endian reads over bytes that came from outside. A read
// past the end fails, leaves its output untouched, and leaves the reader
// failed, so a parser may chain reads and test once.

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::relay {

class BigEndianReader {
 public:
  explicit BigEndianReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool u8(uint8_t& out) { return get(out, 1); }
  bool u16(uint16_t& out) { return get(out, 2); }
  bool u32(uint32_t& out) { return get(out, 4); }
  bool u64(uint64_t& out) { return get(out, 8); }
  // The next `count` bytes, viewed in place.
  bool bytes(size_t count, std::span<const uint8_t>& out) {
    if (!need(count)) return false;
    out = bytes_.subspan(at_, count);
    at_ += count;
    return true;
  }

  size_t remaining() const { return failed_ ? 0 : bytes_.size() - at_; }
  bool atEnd() const { return !failed_ && at_ == bytes_.size(); }
  bool failed() const { return failed_; }

 private:
  bool need(size_t count) {
    if (failed_ || bytes_.size() - at_ < count) {
      failed_ = true;
      return false;
    }
    return true;
  }
  template <class T>
  bool get(T& out, size_t count) {
    if (!need(count)) return false;
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = (value << 8) | bytes_[at_ + i];
    at_ += count;
    out = static_cast<T>(value);
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace engine::relay
