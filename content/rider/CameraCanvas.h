#pragma once
// A bike's camera pair for its owner: the child "Canvas CAMERA" with the
// TrocarCamera and its camera button (top right), and the second camera
// "Camera 2" over the rider's shoulder, off until the button picks it. Both
// are owner-only parts: other peers' copies of the bike drop them.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::CameraCanvas {

inline constexpr const char* kSecondCamera = "Camera 2";
inline constexpr const char* kCameraButton = "BotaoCamera";
// The second camera draws over the chase camera (depth 0) whenever both are on.
inline constexpr float kSecondCameraDepth = 1;

void Build(engine::World& world, engine::GameObject& bike);

}  // namespace Ridcore::CameraCanvas
