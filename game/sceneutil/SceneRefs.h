#pragma once
// Small helpers the scene utilities share for the references a scene sets
// on them: a reference that was never set or whose object is gone is
// skipped, never read.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore::SceneRefs {

// Sets the object's own active flag, when the object lives.
inline void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
inline void Show(const engine::Handle<engine::GameObject>& object) { SetShown(object, true); }
inline void Hide(const engine::Handle<engine::GameObject>& object) { SetShown(object, false); }

// The object of a button, or an empty handle.
inline engine::Handle<engine::GameObject> ObjectOf(const engine::Handle<engine::Button>& button) {
  engine::Button* b = button.get();
  return b ? engine::Handle<engine::GameObject>(&b->gameObject()) : engine::Handle<engine::GameObject>();
}

// Adds `action` to the button's clicks for as long as `owner` lives; a
// missing button wires nothing. Returns whether it wired.
inline bool OnClick(const engine::Handle<engine::Button>& button, engine::Component& owner,
                    std::function<void()> action) {
  engine::Button* b = button.get();
  if (!b) return false;
  b->onClick().AddListener(owner, std::move(action));
  return true;
}

// Whether the object lives and is active in the hierarchy.
inline bool ActiveInHierarchy(const engine::Handle<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

}  // namespace Ridcore::SceneRefs
