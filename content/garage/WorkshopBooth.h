#pragma once
// The workshop bay of the riding scene, at the city's "Oficina" anchor: a
// marked bay under a roof with its sign. Riding this peer's bike into it
// shows "Oficina" (enter) and "Sair" (leave). Inside, the bike is held
// still, the options and respawn controls are put away, a side panel offers
// the part buttons (exhaust, seat, fairing: each cycles the bike's part and
// shows its close-up), the colour ("Cor": the picker, live on this bike's
// own paint) and "Visão geral"; the view beside the panel shows the bike.
//
//   CanvasCabine/EntrarOficina, SairOficina
//   PersonalizacaoOficina/CanvasOficina/Painel/Escapamento, Banco, Carenagem, Cor, VisaoGeral
//   .../Painel/SeletorDeCor/R, G, B, A, Confirm, FecharCor (the colour picker)

namespace engine {
class World;
}

namespace Ridcore::WorkshopBooth {

inline constexpr const char* kBooth = "Oficina";
inline constexpr const char* kOptionsTag = "HudOpcoes";
inline constexpr const char* kRespawnTag = "HudRespawn";
inline constexpr float kReach = 3;

// Builds the bay; call after the HUD and the options panel are built.
void Build(engine::World& world);

}  // namespace Ridcore::WorkshopBooth
