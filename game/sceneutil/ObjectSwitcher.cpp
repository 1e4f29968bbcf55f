/*
 * Start runs a coroutine that fills the slots, shows one and then wires the buttons. From then on
 * each switch moves currentIndex one slot on, with the camera hidden before the change and shown
 * after it.
 */
#include "game/sceneutil/ObjectSwitcher.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "game/sceneutil/SceneRefs.h"

namespace Ridcore {

void ObjectSwitcher::Start() { StartCoroutine(InitializeObjects()); }

engine::Routine ObjectSwitcher::InitializeObjects() {
  world().log().info("InitializeObjects() chamado");
  co_await engine::NextFrame{};
  std::vector<engine::GameObject*> found;
  for (const std::string& tag : tagsToSwitch) {
    const auto tagged = world().FindGameObjectsWithTag(tag);
    if (tagged.empty()) {
      world().log().warning("Nenhum objeto encontrado com a tag: " + tag);
    } else {
      world().log().info("Objetos encontrados com a tag: " + tag);
      found.insert(found.end(), tagged.begin(), tagged.end());
    }
  }
  // Found objects overwrite the slots from index 0 and the surplus is appended: with 2 slots and 3
  // found objects, both slots are replaced and a third is added.
  for (size_t i = 0; i < found.size(); ++i) {
    if (i < objectsToSwitch.size()) {
      objectsToSwitch[i] = found[i];
    } else {
      objectsToSwitch.emplace_back(found[i]);
    }
  }
  for (const auto& slot : objectsToSwitch) SceneRefs::Hide(slot);
  // When the first slot is empty the routine ends before the buttons are wired, with every slot
  // already hidden.
  if (objectsToSwitch.empty() || !objectsToSwitch.front()) {
    world().log().error("Nenhum objeto encontrado nos slots ou com as tags fornecidas.");
    co_return;
  }
  if (currentIndex < 0 || currentIndex >= static_cast<int>(objectsToSwitch.size())) {
    world().log().warning("ObjectSwitcher: currentIndex " + std::to_string(currentIndex) + " fora da lista; usando 0.");
    currentIndex = 0;
  }
  SceneRefs::Show(objectsToSwitch[currentIndex]);
  SceneRefs::OnClick(switchButton, *this, [this] { SwitchObject(); });
  SceneRefs::OnClick(deactivateButton, *this, [this] { DeactivateCamera(); });
}

void ObjectSwitcher::setCameraShown(bool shown) {
  if (engine::Camera* camera = cameraToActivate.get()) camera->gameObject().SetActive(shown);
}

void ObjectSwitcher::SwitchObject() {
  const int count = static_cast<int>(objectsToSwitch.size());
  // A public call can come before the routine has checked the index, so the range is tested again
  // before indexing.
  if (count == 0 || currentIndex < 0 || currentIndex >= count || !objectsToSwitch[currentIndex]) return;
  SceneRefs::Hide(objectsToSwitch[currentIndex]);
  setCameraShown(false);
  // Wraps at the end: with 3 slots, index 2 becomes (2 + 1) % 3 = 0.
  currentIndex = (currentIndex + 1) % count;
  SceneRefs::Show(objectsToSwitch[currentIndex]);
  setCameraShown(true);
}

void ObjectSwitcher::DeactivateCamera() { setCameraShown(false); }

}  // namespace Ridcore
