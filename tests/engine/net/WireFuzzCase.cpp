/*
 * Decodes the input and, on success, compares a fresh encoding with it byte for byte; a refusal
 * passes only with no messages and an error.
 */
#include "WireFuzzCase.h"

#include <string>
#include <vector>

#include "engine/net/wire/Wire.h"

namespace nettest {

bool wirePropertyHolds(std::span<const uint8_t> input) {
  std::vector<engine::wire::Message> messages;
  std::string error;
  if (!engine::wire::decodePacket(input, messages, error)) return messages.empty() && !error.empty();
  const std::vector<uint8_t> again = engine::wire::encodePacket(messages);
  return std::vector<uint8_t>(input.begin(), input.end()) == again;
}

}  // namespace nettest
