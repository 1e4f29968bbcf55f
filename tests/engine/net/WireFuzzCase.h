#pragma once
// The property the decoder fuzzing checks on one input: decoding never
// misbehaves (the sanitizers watch), and a packet that decodes re-encodes to
// exactly its own bytes. Shared by the libFuzzer target and the unit test.

#include <cstdint>
#include <span>

namespace nettest {

// False when a decoded packet does not re-encode to the input.
bool wirePropertyHolds(std::span<const uint8_t> input);

}  // namespace nettest
