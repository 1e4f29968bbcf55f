#pragma once
// Templates of the bikes and of the parts they instantiate at run time.
//
// Every bike of the menu has a template of its own, with its own look and
// tuning on the same frame: the street bike (kStreetBike, red, soft and
// forgiving) and the sport bike (kSportBike, blue, lighter and quicker).
// Each is a root body with a box collider, its suspension (a fork body and a
// swingarm on their joints to the root, see SuspensionRig, and the root's
// lean joint), front and rear physics wheels (rigid body, configurable joint
// hinged to the fork or swingarm, sphere collider), the visual wheels with
// their rims, the handlebar with the throttle grip, the rider, and its own
// canvas with the throttle, second throttle and wheelie buttons. Every
// collider of the bike is on the "Ignore Raycast" layer, so the bike's
// ground and wheelie rays never see the bike itself.

#include <array>

#include "content/moto/BikeLook.h"
#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore::MotoTemplates {

inline constexpr const char* kStreetBike = "MotoRua";
inline constexpr const char* kSportBike = "MotoEsportiva";
inline constexpr const char* kNamePlate = "PlacaDeNome";
inline constexpr const char* kMinimapMarker = "MarcadorMinimapa";

inline const BikeLook kStreetLook{.paint = {0.75f, 0.1f, 0.08f, 1},
                                  .tyre = {0.08f, 0.08f, 0.08f, 1},
                                  .chrome = {0.8f, 0.8f, 0.85f, 1},
                                  .jacket = {0.1f, 0.15f, 0.35f, 1}};
inline const BikeLook kSportLook{.paint = {0.1f, 0.3f, 0.85f, 1},
                                 .tyre = {0.08f, 0.08f, 0.08f, 1},
                                 .chrome = {0.25f, 0.25f, 0.28f, 1},
                                 .jacket = {0.85f, 0.85f, 0.2f, 1}};

// The menu's bikes in carousel order: bike i (the preference "IdBike") rides
// the template kMenuBikes[i].templateName.
struct MenuBike {
  const char* templateName;
  const BikeLook* look;
};
inline const std::array<MenuBike, 2> kMenuBikes{{{kStreetBike, &kStreetLook}, {kSportBike, &kSportLook}}};

// Object names inside a bike.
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

// Geometry shared by the bikes. Its origin is the rear axle, so the bike
// leans about the line through both axles and the tyres stay on the ground
// at any lean; place it kWheelRadius above the ground.
inline constexpr float kWheelRadius = 0.32f;
inline constexpr float kWheelbase = 1.9f;  // the front axle's distance ahead of the origin

void Register(engine::World& world);

}  // namespace Ridcore::MotoTemplates
