#pragma once
// The options panel, hidden until its open button is pressed:
//
//   PainelOpcoes/Volume                 slider, -40..0 dB (the main mixer's "Volume")
//   PainelOpcoes/Distancia              slider, 100..1000 m (the main camera's draw distance)
//   PainelOpcoes/Alta, Media, Baixa     quality levels 0, 1, 2
//   PainelOpcoes/Joystick               toggle: joystick (on) or buttons (riding)
//   PainelOpcoes/Joystick, Setas        buttons: the scheme the next ride starts with (menu)
//   PainelOpcoes/Sombras                toggle: the sun's shadows
//   PainelOpcoes/Ponto1..N              move the bike to spawn point 1..N (riding)
//   PainelOpcoes/Site, AvalieOJogo      the game's site; the one-time rating link
//   PainelOpcoes/Fechar                 hides the panel
//
// The handlers live on the object "Opcoes", which stays active, so the
// stored choices are applied when the scene starts, panel open or not.

#include <cstddef>
#include <string>

#include "engine/ui/Rect.h"

namespace engine {
class Button;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore::OptionsPanel {

inline constexpr const char* kPanel = "PainelOpcoes";
inline constexpr const char* kHandlers = "Opcoes";
inline constexpr const char* kSiteUrl = "https://ridcore.example/";
inline constexpr const char* kRatingUrl = "https://ridcore.example/avaliar";
// The rating button's object name, which keys its one-time use.
inline constexpr const char* kRatingButton = "AvalieOJogo";

inline constexpr float kMinVolume = -40;  // dB; the slider's left end is silence
inline constexpr float kMaxVolume = 0;
inline constexpr float kMinDistance = 100;
inline constexpr float kMaxDistance = 1000;

struct Options {
  int respawnPoints = 0;        // buttons for spawn points 0..n-1
  bool menuSchemeButtons = false;  // the menu's Joystick / Setas buttons instead of the riding toggle
};

// Builds the panel under `canvas` (hidden); returns it.
engine::GameObject& Build(engine::World& world, engine::Transform& canvas, const Options& options);
// A button that opens `panel`.
void OpensPanel(engine::Button& button, engine::GameObject& panel);
// The frame-rate window at `rect` (GUI pixels).
void AddFpsWindow(engine::World& world, const engine::Rect& rect);

// A riding scene: an "Opções" button on the HUD, the panel with a respawn
// button for each of the scene's spawn points, and the frame-rate window.
void AddToRidingScene(engine::World& world, size_t spawnPoints);
// The menu: "Opções" and "Treino" (the practice yard, "CenaPlay") buttons
// in the garage, and the panel without respawn buttons.
void AddToMenu(engine::World& world);

}  // namespace Ridcore::OptionsPanel
