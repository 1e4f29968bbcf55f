/*
 * Keeps a label registered in LiveComponents from its enabling until its disabling.
 */
#include "engine/render/WorldText.h"

#include "engine/render/LiveComponents.h"

namespace engine {

void WorldText::OnEnable() { LiveComponents<WorldText>::add(*this); }

void WorldText::OnDisable() { LiveComponents<WorldText>::remove(*this); }

}  // namespace engine
