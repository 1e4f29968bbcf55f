#pragma once
// UTF-8 text of at most Capacity bytes, the text kind of replicated values
// and call arguments. Text longer than the capacity is cut at the last whole
// character that fits; nothing is reported.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/text/Utf8.h"

namespace engine {

template <std::size_t Capacity>
class FixedText {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  FixedText() = default;
  FixedText(std::string_view text) : text_(Utf8::truncateBytes(text, Capacity)) {}
  FixedText(const std::string& text) : FixedText(std::string_view(text)) {}
  FixedText(const char* text) : FixedText(std::string_view(text)) {}

  const std::string& str() const { return text_; }
  std::string_view view() const { return text_; }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  // False when the source text held ill-formed UTF-8 (kept as it was).
  bool isValidUtf8() const { return Utf8::isValid(text_); }

  friend bool operator==(const FixedText&, const FixedText&) = default;

 private:
  std::string text_;
};

// The two capacities the game uses: 29 and 509 bytes.
using FixedString32 = FixedText<29>;
using FixedString512 = FixedText<509>;

}  // namespace engine
