#pragma once
// The ride assists a bike template carries, each with its own buttons on the
// bike's controls canvas (in the assists' place of the HUD, left of the
// brake): the drift ("DRIFT" starts, "PARAR" stops), the automatic wheelie
// hold ("GRAU" switches it on, "SOLTAR" - tagged kFinishWheelieTag -
// switches it off) and the burnout smoke ("FUMAÇA", hold it for 2 s).
//
// The drift needs a wheel collider: the bike rides on its own physics
// wheels, so a wheel collider at the rear axle serves as the rear wheel's
// sensor - its ground contact, wheel pose, brake and grip settings - with no
// spring of its own, so it carries no load and leaves the ride unchanged.

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore {
class ControladorDaMoto;
}

namespace Ridcore::BikeAssists {

inline constexpr const char* kRearWheelCollider = "RodaTraseiraColisor";
inline constexpr const char* kSmoke = "FumacaPneu";
inline constexpr const char* kDriftStartButton = "BotaoDrift";
inline constexpr const char* kDriftStopButton = "BotaoPararDrift";
inline constexpr const char* kWheelieStartButton = "BotaoGrau";
inline constexpr const char* kWheelieFinishButton = "BotaoSoltarGrau";
inline constexpr const char* kSmokeButton = "BotaoFumaca";
inline constexpr const char* kFinishWheelieTag = "FinalizarGrau";

// Adds the assists to a bike whose origin is its rear axle, their buttons to
// `canvas` (the bike's own controls canvas).
void Fit(engine::World& world, engine::GameObject& root, ControladorDaMoto& moto, engine::Transform& canvas);

}  // namespace Ridcore::BikeAssists
