#pragma once
// The opaque continuation token of a lobby query: where the next page
// starts and in which direction. The client hands it back unchanged.

#include <optional>
#include <string>
#include <string_view>

#include "apps/services/lobby/LobbyStore.h"

namespace services {

struct ContinuationToken {
  LobbyCursor after;
  bool descending = false;

  std::string encode() const;
  // None for anything that is not a token this server made.
  static std::optional<ContinuationToken> decode(std::string_view text);

  static constexpr std::size_t kMaxLength = 128;
};

}  // namespace services
