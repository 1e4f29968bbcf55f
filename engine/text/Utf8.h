#pragma once
// UTF-8 helpers for names and received text.
//
// Ill-formed input is handled, never trusted: each maximal ill-formed
// subsequence (a stray continuation byte, a truncated or overlong sequence, a
// surrogate, a value above U+10FFFF) is taken as one unit, the way a decoder
// replacing errors with U+FFFD sees it.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Utf8 {

// True when `text` is well-formed UTF-8 (empty text is).
bool isValid(std::string_view text);

// Length in UTF-16 code units: 2 for each character above U+FFFF, 1 for every
// other character and for each ill-formed unit (its U+FFFD replacement).
std::size_t utf16Length(std::string_view text);

// The UTF-16 code units of `text`, with U+FFFD for each ill-formed unit (so
// the result has utf16Length(text) units).
std::u16string utf16Units(std::string_view text);

// The longest prefix of at most `maxBytes` bytes that ends on a whole
// character. Ill-formed units are kept as they are, so a valid input gives a
// valid result.
std::string_view truncateBytes(std::string_view text, std::size_t maxBytes);

}  // namespace engine::Utf8
