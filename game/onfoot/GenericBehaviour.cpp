/*
 * Awake caches what subclasses share: the manager handle, the speed parameter's hash and the class
 * code.
 */
#include "game/onfoot/GenericBehaviour.h"

#include <typeinfo>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/onfoot/BasicBehaviourMobile.h"

namespace Ridcore {

int32_t GenericBehaviour::CodeOf(const std::type_info& type) {
  // FNV-1a over the class name: stable for a class, distinct between ours.
  uint32_t hash = 2166136261u;
  for (const char* c = type.name(); *c; ++c) hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
  // Dropping the sign bit keeps the code positive: 0x80000005 becomes 5, and 0x80000000 becomes 0,
  // which the next line turns into 1.
  const auto code = static_cast<int32_t>(hash & 0x7fffffffu);
  return code == 0 ? 1 : code;
}

void GenericBehaviour::Awake() {
  behaviourManager_.reset(GetComponent<BasicBehaviourMobile>());
  speedFloat_ = engine::Animator::StringToHash("Speed");
  canSprint_ = true;
  behaviourCode_ = CodeOf(typeid(*this));
}

}  // namespace Ridcore
