// libFuzzer entry: feeds arbitrary bytes to the packet decoder.
#include <cstddef>
#include <cstdint>

#include "WireFuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!nettest::wirePropertyHolds({data, size})) __builtin_trap();
  return 0;
}
