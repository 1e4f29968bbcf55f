/*
 * Runs the blink as a coroutine that alternates the material between lit and dark while isEmitting
 * holds. The button press, the pause check in Update, the scene unload and the destruction all end
 * in DesligarEmission, which resets material, button image and flag together. Start hooks up the
 * button and the unload event only after both assets are found, so a press cannot reach Blink
 * without a material.
 */
#include "game/moto/EmissionToggle.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/common/SceneIds.h"

namespace Ridcore {

namespace {

const engine::Vec4 kNoEmission{0, 0, 0, 1};

}  // namespace

void EmissionToggle::Start() {
  if (!targetMaterial) {
    world().log().error("Material não atribuído!");
    return;
  }
  if (!emissionTexture) {
    world().log().error("Textura não atribuída!");
    return;
  }
  if (engine::Button* button = toggleButton.get()) {
    button->onClick().AddListener(*this, [this] { ToggleEmission(); });
    buttonImage.reset(button->GetComponent<engine::Image>());
    if (engine::Image* image = buttonImage.get()) originalButtonColor = image->color();
  } else {
    world().log().warning("Botão UI não atribuído!");
  }
  sceneUnloaded_ = world().scenes().sceneUnloaded.subscribe([this](const std::string& scene) { OnSceneUnloaded(scene); });
}

void EmissionToggle::Update() {
  const float scale = world().time().timeScale();
  // wasPaused limits this to once per pause instead of every frame at scale 0. The blink waits in
  // game time, so a light paused in its on phase would otherwise stay lit.
  if (scale == 0 && !wasPaused) {
    wasPaused = true;
    world().log().info("Jogo pausado. Desligando Emission.");
    DesligarEmission();
  } else if (scale > 0 && wasPaused) {
    wasPaused = false;
  }
}

void EmissionToggle::OnDestroy() {
  sceneUnloaded_.reset();
  DesligarEmission();
}

void EmissionToggle::ToggleEmission() {
  isEmitting = !isEmitting;
  world().log().info(std::string("Emission Ativado: ") + (isEmitting ? "True" : "False"));
  if (isEmitting) {
    StartCoroutine(Blink());
  } else {
    DesligarEmission();
  }
}

engine::Routine EmissionToggle::Blink() {
  while (isEmitting) {
    targetMaterial->EnableKeyword(engine::Material::kEmissionKeyword);
    targetMaterial->SetTexture(engine::Material::kEmissionMap, emissionTexture);
    targetMaterial->SetColor(engine::Material::kEmissionColor, emissionColor * emissionIntensity);
    if (engine::Image* image = buttonImage.get()) image->setColor(buttonBlinkColor);
    co_await engine::WaitForSeconds{emissionDelay};

    // The keyword stays enabled through the dark phase; only map and colour change. At the default
    // delay a full cycle takes 1.6 seconds.
    targetMaterial->SetTexture(engine::Material::kEmissionMap, nullptr);
    targetMaterial->SetColor(engine::Material::kEmissionColor, kNoEmission);
    if (engine::Image* image = buttonImage.get()) image->setColor(originalButtonColor);
    co_await engine::WaitForSeconds{emissionDelay};
  }
}

void EmissionToggle::DesligarEmission() {
  // Clearing isEmitting alone would not do: a loop still in its wait would carry on if the light
  // were switched on again before the wait ended, beside the new one.
  StopAllCoroutines();
  if (targetMaterial) {
    targetMaterial->DisableKeyword(engine::Material::kEmissionKeyword);
    targetMaterial->SetTexture(engine::Material::kEmissionMap, nullptr);
    targetMaterial->SetColor(engine::Material::kEmissionColor, kNoEmission);
  }
  if (engine::Image* image = buttonImage.get()) image->setColor(originalButtonColor);
  isEmitting = false;
}

void EmissionToggle::OnSceneUnloaded(const std::string& scene) {
  if (scene != SceneIds::kRidingByName) return;
  world().log().info("Saindo da JogoCena, desligando Emission.");
  DesligarEmission();
}

}  // namespace Ridcore
