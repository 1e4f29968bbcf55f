#pragma once
// The menu's outfit corner: a rider standing beside the showroom plinth in
// the chosen outfit, and the outfit screen. The garage's "Roupas" button
// opens it: an overview camera on the rider, one change button per category
// (each shows its close-up camera), "Visão geral" (back to the overview) and
// "Voltar" (back to the garage).
//
//   Canvas/Garagem/Roupas                         opens the outfit screen
//   Canvas/Vestiario/TrocarBone ... TrocarOculos   the change buttons
//   Canvas/Vestiario/VisaoGeral, Voltar

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace Ridcore::OutfitStudio {

inline constexpr const char* kMannequin = "Manequim";

// Builds the rider and the screen under `canvas` (which holds "Garagem").
void AddToMenu(engine::World& world, engine::Transform& canvas);

}  // namespace Ridcore::OutfitStudio
