#pragma once
// The quad's place in the riding scene: one quad standing in the city's dirt
// lot (the anchor AreaQuadriciclo), facing along the lot between its two
// tables. It is every peer's own plain object (not networked) and drives
// from the "Vertical" and "Horizontal" input axes; in the riding scene only
// while the player rides it (QuadRideInCity).

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::QuadArea {

// The quad, or null when the city has no quad lot.
engine::GameObject* AddToRidingScene(engine::World& world);

}  // namespace Ridcore::QuadArea
