/*
 * Links the picker to one material. Open passes the picker two handlers: OnColorChanged only
 * previews on the material, while OnColorSelected also moves selectedColor and stores the text
 * under colourKey. opened_ records that this editor opened the picker, and Close clears it.
 */
#include "game/garage/ChangeColor.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/ColorPicker.h"
#include "game/garage/ColourText.h"

namespace Ridcore {

void ChangeColor::Start() {
  if (engine::Button* open = changeColorButton.get()) open->onClick().AddListener(*this, [this] { Open(); });
  if (engine::Button* close = finalizeButton.get()) close->onClick().AddListener(*this, [this] { Close(); });
  if (materialToChange) selectedColor = materialToChange->color();
}

void ChangeColor::setMaterial(std::shared_ptr<engine::Material> material, std::string key) {
  materialToChange = std::move(material);
  colourKey = std::move(key);
  // The next opening starts at the new material's colour, not at one confirmed for the previous
  // material.
  if (materialToChange) selectedColor = materialToChange->color();
}

void ChangeColor::Open() {
  if (!materialToChange) return;
  // An already open picker keeps its handlers and answers false.
  if (engine::ColorPicker::Create(
          world(), selectedColor, kTitle, [this](engine::Vec4 c) { OnColorChanged(c); },
          [this](engine::Vec4 c) { OnColorSelected(c); }, true)) {
    opened_ = true;
  }
}

void ChangeColor::Close() {
  engine::ColorPicker::Done(world());
  opened_ = false;
  world().log().info("Seletor de cor finalizado.");
}

void ChangeColor::OnDisable() {
  // An editor that did not open the picker must not close one that another editor is using.
  if (opened_) Close();
}

void ChangeColor::OnColorChanged(engine::Vec4 colour) {
  // selectedColor stays untouched, so the next opening ignores an unconfirmed preview.
  if (materialToChange) materialToChange->setColor(colour);
}

void ChangeColor::OnColorSelected(engine::Vec4 colour) {
  selectedColor = colour;
  if (materialToChange) materialToChange->setColor(colour);
  world().log().info("Cor confirmada: " + ColourText::display(colour));
  if (!colourKey.empty()) {
    engine::PlayerPrefs& prefs = engine::Prefs(world());
    prefs.SetString(colourKey, ColourText::stored(colour));
    prefs.Save();
  }
}

}  // namespace Ridcore
