#pragma once
// Templates of the bikes and of the parts they instantiate at run time.
//
// The street bike (kStreetBike): a root body with a box collider, front and
// rear physics wheels (rigid body, configurable joint, sphere collider), the
// visual wheels with their rims, the handlebar with the throttle grip, the
// rider, and its own canvas with the throttle, second throttle and wheelie
// buttons. Every collider of the bike is on the "Ignore Raycast" layer, so
// the bike's ground and wheelie rays never see the bike itself.

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore::MotoTemplates {

inline constexpr const char* kStreetBike = "MotoRua";
inline constexpr const char* kNamePlate = "PlacaDeNome";
inline constexpr const char* kMinimapMarker = "MarcadorMinimapa";

// Object names inside the street bike.
inline constexpr const char* kHandlebar = "Guidao";
inline constexpr const char* kThrottleGrip = "Acelerador";
inline constexpr const char* kFrontVisualWheel = "RodaDianteira";
inline constexpr const char* kRearVisualWheel = "RodaTraseira";
inline constexpr const char* kRim = "Aro";
inline constexpr const char* kFrontPhysicsWheel = "RodaFisicaDianteira";
inline constexpr const char* kRearPhysicsWheel = "RodaFisicaTraseira";
inline constexpr const char* kRider = "Piloto";
inline constexpr const char* kControlsCanvas = "Canvas Controles";
inline constexpr const char* kThrottleButton = "BotaoAcelerar";
inline constexpr const char* kSecondThrottleButton = "BotaoAcelerar2";
inline constexpr const char* kWheelieButton = "BotaoEmpinar";

// Geometry of the street bike. Its origin is the rear axle, so the bike
// leans about the line through both axles and the tyres stay on the ground
// at any lean; place it kWheelRadius above the ground.
inline constexpr float kWheelRadius = 0.32f;
inline constexpr float kWheelbase = 1.9f;  // the front axle's distance ahead of the origin

void Register(engine::World& world);

}  // namespace Ridcore::MotoTemplates
