#pragma once
// The engine sound of a bike template: a child "Som" of the bike's root with
// the four sources (accelerating, decelerating, idle, cut), the networked
// AudioSystem that switches them and the MotoSound that bends the
// accelerating sound's pitch and volume with the ride; and the cut button
// "CORTE" (key C) on the bike's own canvas. The sources are 3D: full
// within kNearDistance of the listener, fading with distance beyond it.
// The clips are made in code once per World and shared by every bike.

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore {

class AudioSystem;
class ControladorCelular;

namespace BikeSound {

inline constexpr const char* kObject = "Som";
inline constexpr const char* kCutButton = "BotaoCorte";
inline constexpr const char* kCutCaption = "CORTE";
inline constexpr float kNearDistance = 8;
inline constexpr float kFarDistance = 250;

// `controls` gives the throttle and second throttle buttons; the cut button
// goes on `canvas`.
AudioSystem& Add(engine::World& world, engine::GameObject& bikeRoot, const ControladorCelular& controls,
                 engine::Transform& canvas);

}  // namespace BikeSound
}  // namespace Ridcore
