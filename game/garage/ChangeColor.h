#pragma once
// A colour editor for one material through the scene's colour picker. One
// button opens the picker at the last confirmed colour ("Escolha uma cor",
// alpha editable); the colour being edited shows live on everything drawn
// with the material; a confirmed colour is kept, logged ("Cor confirmada: "
// and its four channels with three decimals) and, with a `colourKey`,
// stored there. The other button closes the picker; closing without a
// confirmation leaves the last previewed colour on the material.
//
// Give it a material of the edited model's own (a bike's paint copy), not a
// shared one, or the edit repaints every model drawn with it.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class ChangeColor : public engine::Behaviour {
 public:
  static constexpr const char* kTitle = "Escolha uma cor";

  explicit ChangeColor(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Button> changeColorButton;  // opens the picker
  engine::Handle<engine::Button> finalizeButton;     // closes it
  std::shared_ptr<engine::Material> materialToChange;  // optional
  // The start colour of the next opening: the last confirmed one.
  engine::Vec4 selectedColor{1, 1, 1, 1};
  // Where a confirmed colour is stored ("r,g,b,a"); empty stores nothing.
  std::string colourKey;

  // Edits `material` from now on, starting from its colour, storing under `key`.
  void setMaterial(std::shared_ptr<engine::Material> material, std::string key);

  void Open();
  void Close();
  void OnColorChanged(engine::Vec4 colour);
  void OnColorSelected(engine::Vec4 colour);

 protected:
  void Start() override;
  // The picker holds this editor's handlers: switched off or destroyed, it closes the picker first.
  void OnDisable() override;

 private:
  bool opened_ = false;
};

}  // namespace Ridcore
