// libFuzzer entry: feeds arbitrary packets from an admitted client to a
// host's message handlers.
#include <cstddef>
#include <cstdint>

#include "ServerFuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!nettest::serverPropertyHolds({data, size})) __builtin_trap();
  return 0;
}
