#pragma once
// The outfit selector. One change button per category (cap, shirt,
// trousers, sneakers, glasses) shows the category's next model (after the
// last the first), puts the preview cameras away and shows that category's
// camera, and stores the choice under the category's key. Two buttons show
// and hide the change buttons (with the overview camera
// `cameraMostrarTrocas`), and one puts the category cameras away.
//
// A stored index outside its list (a list made shorter, a negative value)
// is warned about and brought into the list by floor modulo; an empty list
// shows nothing and its press only counts the index up (never past the
// largest int).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/garage/OutfitCategory.h"
#include "game/garage/OutfitLists.h"

namespace Ridcore {

class SelecionarObjetosPorCategoria : public engine::Behaviour, public OutfitLists {
 public:
  explicit SelecionarObjetosPorCategoria(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings (and the lists bones, camisas, calcas, tenis, oculos) ----
  engine::Handle<engine::Camera> cameraBone, cameraCamisa, cameraCalca, cameraTenis, cameraOculos;
  engine::Handle<engine::Camera> cameraMostrarTrocas;
  engine::Handle<engine::Button> botaoDesativarCameras;
  engine::Handle<engine::Button> botaoTrocarBone, botaoTrocarCamisa, botaoTrocarCalca, botaoTrocarTenis,
      botaoTrocarOculos;
  engine::Handle<engine::Button> botaoMostrarTrocas, botaoEsconderTrocas;

  // ---- Runtime: the shown model of each category ----
  int32_t boneAtualIndex = 0, camisaAtualIndex = 0, calcaAtualIndex = 0, tenisAtualIndex = 0,
          oculosAtualIndex = 0;

  void TrocarObjeto(OutfitCategory category);
  void AtualizarObjetos(OutfitCategory category);
  void DesativarTodasCameras();
  void MostrarBotoesDeTroca();
  void EsconderBotoesDeTroca();

  int32_t& index(OutfitCategory category);
  engine::Handle<engine::Camera>& camera(OutfitCategory category);
  engine::Handle<engine::Button>& changeButton(OutfitCategory category);

 protected:
  void Start() override;

 private:
  void setChangeButtonsShown(bool shown);
};

}  // namespace Ridcore
