#pragma once
// The property the server fuzzing checks on one input: a host World takes an
// admitted client's packets, built from arbitrary bytes, through its message
// handlers without misbehaving (the sanitizers watch), and whatever the
// client sends, the host's own player object and every value only the server
// writes stay as they were. Shared by the libFuzzer target and the unit test.
//
// Input: records of [flags][length][length bytes]; flags bit 0 sends the
// packet unreliable-sequenced, bit 1 sends it from a peer that never said
// hello. Each record is one packet, and the host steps one frame after each.

#include <cstdint>
#include <span>
#include <vector>

namespace nettest {

// False when the client's packets changed what it may not change.
bool serverPropertyHolds(std::span<const uint8_t> input);

// One record of the input format above.
void appendRecord(std::vector<uint8_t>& input, std::span<const uint8_t> packet, bool unreliable = false,
                  bool stranger = false);

}  // namespace nettest
