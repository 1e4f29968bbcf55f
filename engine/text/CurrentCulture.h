#pragma once
// The culture a World shows its numbers in: "pt-BR" until set. Every label
// that formats a number reads it here, so a test (or a player's device
// setting) changes them all at once, and two Worlds in one process can run
// with different cultures.

#include "engine/text/Culture.h"

namespace engine {

class World;

const Culture& CurrentCulture(World& world);
void SetCurrentCulture(World& world, Culture culture);

}  // namespace engine
