/*
 * Start disables the target and wires the button; each click then inverts the enabled state the
 * target has at that moment, with no copy kept here.
 */
#include "game/sceneutil/ScriptToggle.h"

#include "engine/core/GameObject.h"

#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ScriptToggle::Start() {
  if (engine::Behaviour* script = targetScript.get()) script->setEnabled(false);
  SceneRefs::OnClick(toggleButton, *this, [this] { ToggleScript(); });
}

void ScriptToggle::ToggleScript() {
  if (engine::Behaviour* script = targetScript.get()) script->setEnabled(!script->enabled());
}

}  // namespace Ridcore
