#pragma once
// The bike's show effects, added to a bike template after its canvas:
//  - sparks ("Faiscas"): a spark emitter under the engine, where a bike
//    scrapes the road, throwing short orange streaks back and up that fall
//    and fade; FaiscaSystem heats it while the owner holds the spark button;
//  - the siren ("Giroflex"): a red and a blue lamp over the tail that take
//    turns while the siren sounds (a looped two-tone horn, 3D), switched by
//    the siren button through SireneController, heard and seen by every peer;
//  - the indicators ("Piscas"): four amber lamps on one material of this
//    bike's own that EmissionToggle blinks, on this peer only, from the
//    blink button.
// The three buttons go on the bike's own canvas (BikeEffectButtons), which
// only the owner's copy keeps.

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore::BikeEffects {

inline constexpr const char* kSparks = "Faiscas";
inline constexpr const char* kSiren = "Giroflex";
inline constexpr const char* kSirenLights = "LuzesSirene";
inline constexpr const char* kIndicators = "Piscas";

// Under the middle of the engine, just above the road (the bike's origin is
// the rear axle, a wheel radius above the ground).
inline const engine::Vec3 kSparksAt{0, -0.28f, 0.95f};

void Build(engine::World& world, engine::GameObject& bike, engine::Transform& controlsCanvas);

}  // namespace Ridcore::BikeEffects
