// Each World shows its numbers in its own current culture, pt-BR until set.

#include "engine/text/CurrentCulture.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

TEST(CurrentCulture, IsBrazilianUntilSetAndBelongsToItsWorld) {
  World first;
  World second;
  EXPECT_EQ(CurrentCulture(first).name(), "pt-BR");
  EXPECT_EQ(CurrentCulture(first).formatFixed(1234.5, 2), "1234,50");
  SetCurrentCulture(second, Culture("en-US"));
  EXPECT_EQ(CurrentCulture(second).formatFixed(1234.5, 2), "1234.50");
  EXPECT_EQ(CurrentCulture(first).formatFixed(1234.5, 2), "1234,50");
}

}  // namespace
}  // namespace engine
