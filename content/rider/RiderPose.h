#pragma once
// The rider's pose on a bike, built in code: the procedural pose with its
// tuning, fingers on both hands (each hand a HandController), the bike's two
// tricks ("Mão no chão", time-driven: the left hand leaves the bar and is set
// down on the ground beside the bike, open; "Em pé", driven by the wheelie
// angle: the rider stands up on the pegs as the front rises) and their
// buttons on the owner's camera canvas, with one that clears the trick.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::RiderPose {

inline constexpr const char* kTricks = "Manobras";
inline constexpr const char* kHandDown = "MaoNoChao";
inline constexpr const char* kStandUp = "EmPe";
inline constexpr const char* kLeftHand = "MaoEsquerda";
inline constexpr const char* kRightHand = "MaoDireita";
// Trick buttons, by the trick number they choose (-1 first).
inline constexpr const char* kNoTrickButton = "BotaoSemManobra";
inline constexpr const char* kHandDownButton = "BotaoMaoNoChao";
inline constexpr const char* kStandUpButton = "BotaoEmPe";

// Adds the pose, the hands and the tricks to the `rider` under `bike` (its
// root), after the rider model and its camera canvas are built.
void Build(engine::World& world, engine::GameObject& bike, engine::GameObject& rider);

}  // namespace Ridcore::RiderPose
