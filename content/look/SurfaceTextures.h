#pragma once
// Procedural surface images of the game's scenery, tiling seamlessly. Each
// is a greyscale-rich pattern in its own colours, made so that moving over
// it reads at speed: asphalt grain with patches, paving slabs, kerb
// concrete, grass, packed dirt, roof gravel and a facade bay (one window
// per tile on a near-white wall that the material's colour tints).
// The textures are made once per World and shared by every material.

#include <memory>

namespace engine {
class Texture;
class World;
}  // namespace engine

namespace Ridcore::SurfaceTextures {

// Metres of world covered by one repeat of each texture, for the uvs.
inline constexpr float kAsphaltTile = 6;
inline constexpr float kPavingTile = 2;
inline constexpr float kConcreteTile = 3;
inline constexpr float kGrassTile = 5;
inline constexpr float kDirtTile = 6;
inline constexpr float kRoofTile = 8;
inline constexpr float kFacadeBayWidth = 4;        // one window across
inline constexpr float kFacadeFloorHeight = 3.5f;  // one storey up

std::shared_ptr<engine::Texture> Asphalt(engine::World& world);
std::shared_ptr<engine::Texture> Paving(engine::World& world);
std::shared_ptr<engine::Texture> Concrete(engine::World& world);
std::shared_ptr<engine::Texture> Grass(engine::World& world);
std::shared_ptr<engine::Texture> Dirt(engine::World& world);
std::shared_ptr<engine::Texture> Roof(engine::World& world);
std::shared_ptr<engine::Texture> Facade(engine::World& world);
// A tyre tread across the width and a soft checker for the garage floor.
std::shared_ptr<engine::Texture> Tread(engine::World& world);
std::shared_ptr<engine::Texture> ShowroomFloor(engine::World& world);

}  // namespace Ridcore::SurfaceTextures
