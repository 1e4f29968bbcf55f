/*
 * Start records the active canvas objects and wires the buttons, then Update fills the two tag
 * lists. The clicks work on those lists, while OnApplicationQuit uses only the record from Start.
 * Each handle is resolved when used, and those that give null are skipped.
 */
#include "game/sceneutil/CanvasManager.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include "engine/core/World.h"

namespace Ridcore {

namespace {

// Compares addresses, so two canvases with the same name or tag still count as different.
bool Holds(const std::vector<engine::Handle<engine::Canvas>>& list, const engine::Canvas* canvas) {
  return std::any_of(list.begin(), list.end(), [canvas](const auto& h) { return h.get() == canvas; });
}

void LogList(engine::Log& log, const char* title, const char* each,
             const std::vector<engine::Handle<engine::Canvas>>& list) {
  // The count is the list's size, so it includes handles that give null and print no line below.
  log.info(title + std::to_string(list.size()));
  for (const auto& canvas : list) {
    if (const engine::Canvas* c = canvas.get()) log.info(each + c->gameObject().name());
  }
}

}  // namespace

void CanvasManager::Start() {
  for (engine::Canvas* canvas : world().FindObjectsOfType<engine::Canvas>(true)) {
    if (canvas->gameObject().activeSelf()) initialActiveCanvasObjects.emplace_back(&canvas->gameObject());
  }
  if (engine::Button* b = activateButton.get()) b->onClick().AddListener(*this, [this] { ActivateCanvases(); });
  if (engine::Button* b = deactivateButton.get()) b->onClick().AddListener(*this, [this] { DeactivateCanvases(); });
  // Emptied so that the first Update searches; entries put in the lists before Start are dropped.
  canvasesToActivate.clear();
  canvasesToDeactivate.clear();
}

void CanvasManager::Update() {
  // One empty list is enough for a new scan: 2 canvases in the first and 0 in the second still
  // means scanning again next frame.
  if (canvasesToActivate.empty() || canvasesToDeactivate.empty()) FillCanvasLists();
}

void CanvasManager::FillCanvasLists() {
  engine::Log& log = world().log();
  for (engine::Canvas* canvas : world().FindObjectsOfType<engine::Canvas>(true)) {
    const std::string& tag = canvas->gameObject().tag();
    // The duplicate check is needed because scans repeat. It is also part of the branch condition:
    // with both tags equal, a canvas enters the first list in one scan and the second list in the
    // next.
    if (tag == tagToActivate && !Holds(canvasesToActivate, canvas)) {
      canvasesToActivate.emplace_back(canvas);
      log.info("Adicionado ao canvasesToActivate: " + canvas->gameObject().name());
    } else if (tag == tagToDeactivate && !Holds(canvasesToDeactivate, canvas)) {
      canvasesToDeactivate.emplace_back(canvas);
      log.info("Adicionado ao canvasesToDeactivate: " + canvas->gameObject().name());
    }
  }
  LogList(log, "Canvases to Activate: ", "Activate Canvas: ", canvasesToActivate);
  LogList(log, "Canvases to Deactivate: ", "Deactivate Canvas: ", canvasesToDeactivate);
}

void CanvasManager::ActivateCanvases() {
  // A click before the list is filled finds it empty and does nothing.
  for (const auto& canvas : canvasesToActivate) {
    if (engine::Canvas* c = canvas.get()) {
      c->gameObject().SetActive(true);
      world().log().info("Canvas ativado: " + c->gameObject().name());
    }
  }
}

void CanvasManager::DeactivateCanvases() {
  for (const auto& canvas : canvasesToDeactivate) {
    if (engine::Canvas* c = canvas.get()) {
      c->gameObject().SetActive(false);
      world().log().info("Canvas desativado: " + c->gameObject().name());
    }
  }
}

void CanvasManager::OnApplicationQuit() {
  // Only shows objects; canvases that became active after Start are not hidden here.
  for (const auto& object : initialActiveCanvasObjects) {
    if (engine::GameObject* o = object.get()) o->SetActive(true);
  }
}

}  // namespace Ridcore
