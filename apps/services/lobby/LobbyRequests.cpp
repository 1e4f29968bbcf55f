/*
 * Turns untrusted JSON bodies into typed requests or throws an invalid-argument ServiceError at
 * the first rule broken. Each parser first refuses unknown fields, then reads and checks the
 * fields one by one through small helpers, so a returned request is within LobbyLimits. Optional
 * fields that are left out keep the defaults of the request structs.
 */
#include "apps/services/lobby/LobbyRequests.h"

#include <algorithm>
#include <charconv>

#include "apps/services/JsonBody.h"
#include "apps/services/ServiceError.h"
#include "engine/text/Utf8.h"

namespace services {

namespace {

// C0 controls and DEL, and the C1 controls U+0080..U+009F (in well-formed
// UTF-8 the bytes C2 80..C2 9F).
bool hasControlCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and count
    // as below 0x20.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // U+0085 is C2 85 and is caught here, while U+00A9 is C2 A9 and passes. In well-formed UTF-8
    // the byte C2 is a lead byte, which is why lobbyName checks validity before calling this.
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

// The allowed characters are all ASCII, so bytes and characters are the same count and keys need
// no separate UTF-8 check.
bool isDataKey(std::string_view key) {
  return !key.empty() && key.size() <= LobbyLimits::kMaxDataKeyBytes &&
         std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
         });
}

std::string lobbyName(const nlohmann::json& body) {
  auto name = JsonBody::text(body, "name");
  if (!name) throw ServiceError::invalidArgument("A lobby name is required.");
  if (!engine::Utf8::isValid(*name)) throw ServiceError::invalidArgument("The lobby name is not valid UTF-8.");
  // Length counts UTF-16 units, not bytes or code points: a character beyond U+FFFF takes two, so
  // 32 such emoji fill the limit of 64. The validity check has to come before this.
  const std::size_t units = engine::Utf8::utf16Length(*name);
  if (units == 0 || units > LobbyLimits::kMaxNameUnits) {
    throw ServiceError::invalidArgument("The lobby name must have 1 to 64 characters.");
  }
  if (hasControlCharacters(*name)) throw ServiceError::invalidArgument("The lobby name has control characters.");
  return *name;
}

// Without a data object the lobby starts with an empty map. One bad entry refuses the whole
// request, so no partial data is returned.
std::map<std::string, DataEntry> lobbyData(const nlohmann::json& body) {
  std::map<std::string, DataEntry> data;
  const nlohmann::json* entries = JsonBody::object(body, "data");
  if (!entries) return data;
  if (entries->size() > LobbyLimits::kMaxDataEntries) {
    throw ServiceError::invalidArgument("A lobby holds at most 20 data entries.");
  }
  for (const auto& [key, entry] : entries->items()) {
    if (!isDataKey(key)) {
      throw ServiceError::invalidArgument("Data keys are 1 to 64 characters of letters, digits, '_', '.' or '-'.");
    }
    if (!entry.is_object()) throw ServiceError::invalidArgument("Each data entry must be an object.");
    JsonBody::onlyFields(entry, {"value", "visibility"}, "a data entry");
    DataEntry parsed;
    auto value = JsonBody::text(entry, "value");
    if (!value) throw ServiceError::invalidArgument("Each data entry needs a string value.");
    // The limit here is in bytes, unlike the name's: 1024 two-byte characters fill the 2048.
    // Control characters are allowed in values.
    if (value->size() > LobbyLimits::kMaxDataValueBytes || !engine::Utf8::isValid(*value)) {
      throw ServiceError::invalidArgument("Data values are valid UTF-8 of at most 2048 bytes.");
    }
    parsed.value = std::move(*value);
    // An entry without a visibility stays public, the default of DataEntry; an unknown word is
    // refused instead of falling back to it.
    if (auto visibility = JsonBody::text(entry, "visibility")) {
      auto known = ParseVisibility(*visibility);
      if (!known) throw ServiceError::invalidArgument("Visibility is \"public\", \"member\" or \"private\".");
      parsed.visibility = *known;
    }
    data.emplace(key, std::move(parsed));
  }
  return data;
}

// Reads the field first, because it decides whether the value is parsed as a number or kept as
// text. The number is converted once here, so matching many lobbies needs no parsing.
LobbyFilter queryFilter(const nlohmann::json& item) {
  if (!item.is_object()) throw ServiceError::invalidArgument("Each filter must be an object.");
  JsonBody::onlyFields(item, {"field", "op", "value"}, "a filter");
  LobbyFilter filter;
  const auto field = JsonBody::text(item, "field");
  // A missing name and an unknown one both end as none and share one error message.
  const auto parsedField = field ? LobbyFilter::parseField(*field) : std::nullopt;
  if (!parsedField) {
    throw ServiceError::invalidArgument(
        "Filter fields are availableSlots, maxPlayers, playerCount, created or name.");
  }
  filter.field = *parsedField;
  const auto op = JsonBody::text(item, "op");
  const auto parsedOp = op ? LobbyFilter::parseOp(*op) : std::nullopt;
  if (!parsedOp) throw ServiceError::invalidArgument("Filter operators are EQ, NE, GT, GE, LT or LE.");
  filter.op = *parsedOp;
  auto value = JsonBody::text(item, "value");
  if (!value || value->size() > LobbyLimits::kMaxFilterValueBytes || !engine::Utf8::isValid(*value)) {
    throw ServiceError::invalidArgument("Each filter needs a text value of at most 128 bytes.");
  }
  if (LobbyFilter::isNumeric(filter.field)) {
    const char* begin = value->data();
    const char* end = begin + value->size();
    const auto [stop, error] = std::from_chars(begin, end, filter.number);
    // The whole text must be the number: "-3" passes, while "12a", "+5", " 5" and values beyond 64
    // bits are refused.
    if (error != std::errc() || stop != end || value->empty()) {
      throw ServiceError::invalidArgument("This filter's value must be a whole number.");
    }
  } else {
    filter.text = std::move(*value);
  }
  return filter;
}

// Ascending is the default: no order, an empty list and an order without "asc" all give false.
// {"field": "created", "asc": false} gives true.
bool queryOrderDescending(const nlohmann::json& body) {
  const nlohmann::json* order = JsonBody::array(body, "order");
  if (!order || order->empty()) return false;
  if (order->size() > 1) throw ServiceError::invalidArgument("Queries take one order.");
  const nlohmann::json& item = order->front();
  if (!item.is_object()) throw ServiceError::invalidArgument("An order must be an object.");
  JsonBody::onlyFields(item, {"field", "asc"}, "an order");
  const auto field = JsonBody::text(item, "field");
  // An empty optional differs from any string, so an order without a field is refused here too.
  if (field != "created") throw ServiceError::invalidArgument("Lobbies can be ordered by \"created\" only.");
  return !JsonBody::boolean(item, "asc").value_or(true);
}

}  // namespace

CreateLobbyRequest CreateLobbyRequest::parse(const nlohmann::json& body) {
  JsonBody::onlyFields(body, {"name", "maxPlayers", "isPrivate", "data"}, "the lobby");
  CreateLobbyRequest request;
  request.name = lobbyName(body);
  const auto maxPlayers = JsonBody::integer(body, "maxPlayers");
  // The range is checked on the parsed integer before it is narrowed to int, so a huge value
  // cannot wrap into the allowed range.
  if (!maxPlayers || *maxPlayers < 1 || *maxPlayers > LobbyLimits::kMaxPlayers) {
    throw ServiceError::invalidArgument("maxPlayers must be between 1 and 100.");
  }
  request.maxPlayers = static_cast<int>(*maxPlayers);
  request.isPrivate = JsonBody::boolean(body, "isPrivate").value_or(false);
  request.data = lobbyData(body);
  return request;
}

QueryRequest QueryRequest::parse(const nlohmann::json& body) {
  JsonBody::onlyFields(body, {"count", "sampleResults", "filters", "order", "continuationToken"}, "the query");
  QueryRequest request;
  if (const auto count = JsonBody::integer(body, "count")) {
    // Comparing as signed catches zero and negative counts before the cast to size_t, which would
    // turn -1 into a huge page size.
    if (*count < 1 || *count > static_cast<int64_t>(LobbyLimits::kMaxPageSize)) {
      throw ServiceError::invalidArgument("count must be between 1 and 100.");
    }
    request.count = static_cast<std::size_t>(*count);
  }
  // An explicit false is accepted and has no effect; asking for samples is an error rather than
  // being ignored.
  if (JsonBody::boolean(body, "sampleResults").value_or(false)) {
    throw ServiceError::invalidArgument("Sampled queries are not supported.");
  }
  if (const nlohmann::json* filters = JsonBody::array(body, "filters")) {
    if (filters->size() > LobbyLimits::kMaxFilters) throw ServiceError::invalidArgument("At most 10 filters.");
    for (const auto& item : *filters) request.filters.push_back(queryFilter(item));
  }
  // The direction must be known before the token is checked below.
  request.descending = queryOrderDescending(body);
  if (const auto token = JsonBody::text(body, "continuationToken")) {
    request.continuation = ContinuationToken::decode(*token);
    if (!request.continuation) throw ServiceError::invalidArgument("The continuation token is not valid.");
    // A position only makes sense in the direction it was made for. A token from a descending
    // query sent with an ascending one would page back over newer lobbies, so the client has to
    // repeat the same order with each page.
    if (request.continuation->descending != request.descending) {
      throw ServiceError::invalidArgument("The continuation token belongs to a query with another order.");
    }
  }
  return request;
}

// Accepts exactly the words VisibilityName writes, so a visibility read from a reply can be sent
// back. A new level needs both functions changed, as well as mayRead.
std::optional<Visibility> ParseVisibility(std::string_view name) {
  if (name == "public") return Visibility::Public;
  if (name == "member") return Visibility::Member;
  if (name == "private") return Visibility::Private;
  return std::nullopt;
}

const char* VisibilityName(Visibility visibility) {
  switch (visibility) {
    case Visibility::Public: return "public";
    case Visibility::Member: return "member";
    case Visibility::Private: return "private";
  }
  return "public";
}

}  // namespace services
