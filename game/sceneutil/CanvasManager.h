#pragma once
// Two buttons that show one set of canvases and hide another, each set
// chosen by tag. The sets are collected every frame until both hold a
// canvas; when the app quits, the canvases that were shown at start are
// shown again.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <string>
#include <vector>
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Ridcore {

class CanvasManager : public engine::Behaviour {
 public:
  explicit CanvasManager(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::string tagToActivate;
  std::string tagToDeactivate;
  std::vector<engine::Handle<engine::Canvas>> canvasesToActivate;
  std::vector<engine::Handle<engine::Canvas>> canvasesToDeactivate;
  engine::Handle<engine::Button> activateButton;
  engine::Handle<engine::Button> deactivateButton;
  std::vector<engine::Handle<engine::GameObject>> initialActiveCanvasObjects;

  void ActivateCanvases();
  void DeactivateCanvases();
  void FillCanvasLists();

  void OnApplicationQuit() override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Ridcore
