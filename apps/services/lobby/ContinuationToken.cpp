/*
 * Turns a paging position (direction, creation time and lobby id) into a lowercase hex word and
 * back. Encoding trusts its fields, while decoding checks length, hex form, version, direction,
 * number and id in turn and gives none at the first failure.
 */
#include "apps/services/lobby/ContinuationToken.h"

#include <charconv>

#include "apps/services/Hex.h"
#include "apps/services/lobby/LobbyService.h"

namespace services {

namespace {

// "<a|d><created ms>.<lobby id>" in hex, so the token reads as one opaque word.
constexpr std::string_view kVersion = "1";

std::string hexOf(std::string_view text) {
  return Hex::encode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Both digits of each pair were checked up front, so the result of from_chars is not examined in
// the loop.
std::optional<std::string> unhex(std::string_view text) {
  if (text.size() % 2 != 0 || !Hex::isLowercaseHex(text, text.size())) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    out.push_back(static_cast<char>(value));
  }
  return out;
}

}  // namespace

std::string ContinuationToken::encode() const {
  // Descending with time 5 gives the plain text "1d5." plus the id, so the token begins with
  // 3164352e.
  const std::string plain =
      std::string(kVersion) + (descending ? "d" : "a") + std::to_string(after.createdMs) + "." + after.id;
  return hexOf(plain);
}

std::optional<ContinuationToken> ContinuationToken::decode(std::string_view text) {
  if (text.empty() || text.size() > kMaxLength) return std::nullopt;
  const auto plain = unhex(text);
  // The shortest text let through is four bytes, such as "1a0.", so reading the front of the rest
  // is valid.
  if (!plain || plain->size() < kVersion.size() + 3 || !plain->starts_with(kVersion)) return std::nullopt;
  std::string_view rest(*plain);
  rest.remove_prefix(kVersion.size());

  ContinuationToken token;
  if (rest.front() != 'a' && rest.front() != 'd') return std::nullopt;
  token.descending = rest.front() == 'd';
  rest.remove_prefix(1);

  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dot, token.after.createdMs);
  // The number must fill the whole space before the dot: "12x." stops early, an empty or
  // overflowing number sets the error, and a minus sign parses but is refused here.
  if (error != std::errc() || end != rest.data() + dot || token.after.createdMs < 0) return std::nullopt;
  token.after.id = std::string(rest.substr(dot + 1));
  if (!LobbyService::isLobbyId(token.after.id)) return std::nullopt;
  return token;
}

}  // namespace services
