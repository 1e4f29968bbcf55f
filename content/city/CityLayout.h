#pragma once
// The plan of the riding scene's city, worked out from a seed before any
// object is made: a square grid of blocks between two-lane streets, closed
// by a ring road and a belt of buildings inside a boundary wall, so no street
// leads off the edge. Most blocks hold buildings of varied size and colour;
// some are places: a park, a paved square for the walkers, the gas station,
// the jump area (where the central avenue ends, with its ramps in line with
// the avenue's lanes) and a dirt lot for the quad.
//
// Every peer builds the same city from the same seed. Other pieces of the
// game are placed at the plan's named anchors (see kAnchor*), each on the
// ground where a bike can reach it.
//
// Axes: x east, y up, z north; the ground (asphalt) is at y = 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Ridcore {

// A named place: where it is on the ground and the way it faces (degrees
// about y, 0 facing +z).
struct CityAnchor {
  std::string name;
  engine::Vec3 position{0, 0, 0};
  float heading = 0;
};

enum class BlockKind { Buildings, Park, Square, GasStation, JumpArea, QuadLot };

// A block between streets, in x-z. Raised blocks sit on a slab with a kerb
// (their top is kKerbHeight); flush ones open straight onto the street.
struct CityBlock {
  BlockKind kind = BlockKind::Buildings;
  engine::Vec2 min{0, 0};
  engine::Vec2 max{0, 0};
  bool raised = true;
};

// An upright box of the plan: a building, a prop or a wall.
struct CityBox {
  engine::Vec3 min{0, 0, 0};
  engine::Vec3 max{0, 0, 0};
  int colour = 0;  // index into the facade palette (buildings)
  engine::Vec3 centre() const { return (min + max) * 0.5f; }
  engine::Vec3 size() const { return max - min; }
};

// A ramp: a slab whose top face rises from `foot` on the ground along
// `heading` at `pitch` degrees over `length` metres.
struct CityRamp {
  engine::Vec3 foot{0, 0, 0};
  float heading = 0;
  float pitch = 15;
  float length = 6;
  float width = 4;
  // A flat top of this length after the rise and a way down as long as the
  // rise (a table); 0 for a plain kicker.
  float tableLength = 0;
};

struct CityTree {
  engine::Vec3 base{0, 0, 0};
  float height = 6;
};

// A painted line on the asphalt: a flat strip from `from` to `to`.
struct CityMarking {
  engine::Vec2 from{0, 0};
  engine::Vec2 to{0, 0};
  float width = 0.15f;
};

class CityLayout {
 public:
  static constexpr uint32_t kDefaultSeed = 20240917;
  static constexpr int kBlocksPerSide = 4;
  static constexpr float kStreetWidth = 12;  // kerb to kerb, two lanes
  static constexpr float kBlockSize = 60;    // slab edge to slab edge, pavement included
  static constexpr float kPitch = kBlockSize + kStreetWidth;
  static constexpr float kPavementWidth = 3;
  static constexpr float kKerbHeight = 0.12f;
  static constexpr float kBeltDepth = 20;  // the buildings' belt outside the ring road
  static constexpr float kWallThickness = 2;
  // Buildings collide on this physics layer (the follower steers around it).
  static constexpr int kHousesLayer = 8;

  // Anchor names.
  static constexpr const char* kAnchorGasPump = "BombaDeCombustivel";
  static constexpr const char* kAnchorPickup = "Coleta";
  static constexpr const char* kAnchorDropOffPrefix = "Entrega";  // Entrega1, Entrega2, Entrega3
  static constexpr const char* kAnchorQuadArea = "AreaQuadriciclo";
  static constexpr const char* kAnchorWalkerArea = "AreaPedestres";
  static constexpr const char* kAnchorPark = "Parque";
  static constexpr const char* kAnchorJumpArea = "AreaDeSaltos";
  static constexpr const char* kAnchorFollowerStart = "InicioPerseguidor";
  static constexpr const char* kAnchorWorkshop = "Oficina";

  static CityLayout Make(uint32_t seed = kDefaultSeed);
  // The default city, planned once.
  static const CityLayout& Default();

  // Street centre lines (the same on both axes), west/south to east/north.
  static float StreetLine(int index);
  // Half the size of the walkable world: the boundary wall's inner face.
  static float InnerHalfExtent();

  const std::vector<CityBlock>& blocks() const { return blocks_; }
  const std::vector<CityBox>& buildings() const { return buildings_; }
  // The boundary wall around everything.
  const std::vector<CityBox>& walls() const { return walls_; }
  // Concrete street furniture: the park's basin, the square's planters and
  // column.
  const std::vector<CityBox>& props() const { return props_; }
  const std::vector<CityRamp>& ramps() const { return ramps_; }
  const std::vector<CityTree>& trees() const { return trees_; }
  const std::vector<CityMarking>& markings() const { return markings_; }
  // Boxes of the gas station: canopy posts and roof, pump islands, shop.
  const std::vector<CityBox>& gasStation() const { return gasStation_; }
  const std::vector<CityAnchor>& anchors() const { return anchors_; }
  // Where the bikes start: on the central avenue, in its lanes, facing +z.
  const std::vector<engine::Vec3>& spawnPoints() const { return spawnPoints_; }

  // The anchor of this name, or none.
  std::optional<CityAnchor> anchor(std::string_view name) const;
  // Whether (x, z) lies on a street's asphalt (kerb to kerb).
  bool onStreet(float x, float z) const;

 private:
  void planBlocks();
  void planBuildings(uint32_t seed);
  void planBelt(uint32_t seed);
  void planPlaces();
  void planMarkings();

  std::vector<CityBlock> blocks_;
  std::vector<CityBox> buildings_;
  std::vector<CityBox> walls_;
  std::vector<CityBox> props_;
  std::vector<CityRamp> ramps_;
  std::vector<CityTree> trees_;
  std::vector<CityMarking> markings_;
  std::vector<CityBox> gasStation_;
  std::vector<CityAnchor> anchors_;
  std::vector<engine::Vec3> spawnPoints_;
};

}  // namespace Ridcore
