#pragma once
// The outfit keeper on a rider model: it shows the stored choice of every
// category (cap, shirt, trousers, sneakers, glasses) at its start, and again
// in the frame after any stored choice changes.
//
// Only the rider this peer simulates wears the stored outfit; another
// rider's copy wears model 0 of each category (the outfit is not sent over
// the network). A stored index outside its list is warned about once and
// brought into the list by floor modulo.

#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/garage/OutfitLists.h"

namespace Ridcore {

class ManterObjetosPorCategoria : public engine::Behaviour, public OutfitLists {
 public:
  explicit ManterObjetosPorCategoria(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The models last shown (internal).
  int32_t boneSelecionadoIndex = 0, camisaSelecionadaIndex = 0, calcaSelecionadaIndex = 0,
          tenisSelecionadoIndex = 0, oculosSelecionadoIndex = 0;

  // Reads the five keys and shows all five categories.
  void AtualizarObjetos();
  void AtualizarCategoria(OutfitCategory category, int32_t stored);

  int32_t& index(OutfitCategory category);

 protected:
  void Start() override;
  void Update() override;

 private:
  std::array<int32_t, 5> readStored();

  std::array<int32_t, 5> stored_{};
};

}  // namespace Ridcore
