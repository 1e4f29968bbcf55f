/*
 * Keeps one model index per outfit category and makes the scene follow it. Start loads the five
 * indices, shows their models, puts cameras and change buttons away and then attaches the
 * listeners. A press runs TrocarObjeto, which advances the index, has AtualizarObjetos show the
 * model, switches the preview camera and saves. The lookups by category let the same code serve
 * all five.
 */
#include "game/garage/SelecionarObjetosPorCategoria.h"

#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/garage/IndexCycle.h"

namespace Ridcore {

namespace {

template <class T>
void SetShown(const engine::Handle<T>& target, bool shown) {
  if (T* object = target.get()) object->gameObject().SetActive(shown);
}

}  // namespace

// The array order must match the enum order: Trousers has the value 2 and so picks
// calcaAtualIndex. The camera and changeButton lookups rely on the same order.
int32_t& SelecionarObjetosPorCategoria::index(OutfitCategory category) {
  std::array<int32_t*, 5> indices{&boneAtualIndex, &camisaAtualIndex, &calcaAtualIndex, &tenisAtualIndex,
                                  &oculosAtualIndex};
  return *indices[static_cast<size_t>(category)];
}

engine::Handle<engine::Camera>& SelecionarObjetosPorCategoria::camera(OutfitCategory category) {
  std::array<engine::Handle<engine::Camera>*, 5> cameras{&cameraBone, &cameraCamisa, &cameraCalca, &cameraTenis,
                                                         &cameraOculos};
  return *cameras[static_cast<size_t>(category)];
}

engine::Handle<engine::Button>& SelecionarObjetosPorCategoria::changeButton(OutfitCategory category) {
  std::array<engine::Handle<engine::Button>*, 5> buttons{&botaoTrocarBone, &botaoTrocarCamisa, &botaoTrocarCalca,
                                                         &botaoTrocarTenis, &botaoTrocarOculos};
  return *buttons[static_cast<size_t>(category)];
}

void SelecionarObjetosPorCategoria::Start() {
  const engine::PlayerPrefs& prefs = engine::Prefs(world());
  for (OutfitCategory category : kOutfitCategories) index(category) = prefs.GetInt(OutfitKey(category), 0);
  // Start writes nothing to the preferences: an index corrected here is stored with the next
  // change of its category.
  for (OutfitCategory category : kOutfitCategories) AtualizarObjetos(category);
  DesativarTodasCameras();
  EsconderBotoesDeTroca();
  for (OutfitCategory category : kOutfitCategories) {
    if (engine::Button* button = changeButton(category).get()) {
      button->onClick().AddListener(*this, [this, category] { TrocarObjeto(category); });
    }
  }
  if (engine::Button* away = botaoDesativarCameras.get()) {
    away->onClick().AddListener(*this, [this] { DesativarTodasCameras(); });
  }
  if (engine::Button* show = botaoMostrarTrocas.get()) {
    show->onClick().AddListener(*this, [this] { MostrarBotoesDeTroca(); });
  }
  if (engine::Button* hide = botaoEsconderTrocas.get()) {
    hide->onClick().AddListener(*this, [this] { EsconderBotoesDeTroca(); });
  }
}

void SelecionarObjetosPorCategoria::AtualizarObjetos(OutfitCategory category) {
  const Models& list = models(category);
  int32_t& shown = index(category);
  if (list.empty()) {
    world().log().warning("A lista de objetos está vazia ou nula.");
    return;
  }
  // With 5 models a stored 7 becomes 2 and a stored -1 becomes 4. `shown` refers to the field
  // itself, so the correction lasts.
  if (!IndexCycle::inRange(shown, list.size())) {
    world().log().warning("Índice inválido: " + std::to_string(shown) +
                          ", total de objetos: " + std::to_string(list.size()));
    shown = IndexCycle::wrap(shown, list.size());
  }
  // Hiding the whole list comes before showing, so a model listed twice still ends up visible when
  // it is the chosen one.
  for (const auto& model : list) {
    if (engine::GameObject* object = model.get()) object->SetActive(false);
  }
  if (engine::GameObject* object = list[static_cast<size_t>(shown)].get()) object->SetActive(true);
}

void SelecionarObjetosPorCategoria::TrocarObjeto(OutfitCategory category) {
  const Models& list = models(category);
  int32_t& shown = index(category);
  // An empty list has no length to cycle by, so the index just counts up; AtualizarObjetos wraps
  // it once the list has models.
  shown = list.empty() ? IndexCycle::plusOne(shown) : IndexCycle::next(shown, list.size());
  AtualizarObjetos(category);
  // The category cameras go off first, so going from shirt to cap cannot leave both on; a category
  // without a camera leaves none of them on.
  DesativarTodasCameras();
  SetShown(camera(category), true);
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  prefs.SetInt(OutfitKey(category), shown);
  prefs.Save();
}

void SelecionarObjetosPorCategoria::DesativarTodasCameras() {
  for (OutfitCategory category : kOutfitCategories) SetShown(camera(category), false);
}

// The show button gets the opposite state of the rest, so the player is offered either it or the
// hide button. The overview camera is not a category camera, so DesativarTodasCameras leaves it
// alone.
void SelecionarObjetosPorCategoria::setChangeButtonsShown(bool shown) {
  for (OutfitCategory category : kOutfitCategories) SetShown(changeButton(category), shown);
  SetShown(cameraMostrarTrocas, shown);
  SetShown(botaoMostrarTrocas, !shown);
  SetShown(botaoEsconderTrocas, shown);
}

void SelecionarObjetosPorCategoria::MostrarBotoesDeTroca() { setChangeButtonsShown(true); }
void SelecionarObjetosPorCategoria::EsconderBotoesDeTroca() { setChangeButtonsShown(false); }

}  // namespace Ridcore
