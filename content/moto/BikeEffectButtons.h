#pragma once
// The effects' buttons on a bike's own canvas, side by side at the bottom
// between the steering and the riding buttons: "Faíscas" (held: sparks),
// "Sirene" (a press switches the siren) and "Pisca" (a press switches the
// indicators' blink).

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore {

class EmissionToggle;
class FaiscaSystem;
class MobileButtonHandler;
class SireneController;

namespace BikeEffectButtons {

inline constexpr const char* kSparksButton = "BotaoFaiscas";
inline constexpr const char* kSirenButton = "BotaoSirene";
inline constexpr const char* kBlinkButton = "BotaoPisca";

struct Targets {
  FaiscaSystem& sparks;
  SireneController& siren;
  EmissionToggle& blink;
};

void Build(engine::World& world, engine::Transform& canvas, const Targets& targets);

// The spark button a bike's sparks read, or null (none, or pruned on this copy).
const MobileButtonHandler* SparksButton(const engine::GameObject& bike);

}  // namespace BikeEffectButtons
}  // namespace Ridcore
