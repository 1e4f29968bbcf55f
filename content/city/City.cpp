/*
 * Turns the city plan into world objects. Most building steps do two things at once: they put
 * colliders on a few holder objects straight away, and they add the visible geometry to a batch
 * chosen by material name. Scenery collects those batches and makes one object from each at the
 * end, so emit has to follow the last step that draws into a batch. The material name is the
 * shared key: it picks the batch, the place in the drawing order, the shadow setting and the
 * texture. Ramps go their own way, each with its own mesh, because each is turned by its heading.
 */
#include "content/city/City.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/Visuals.h"
#include "content/city/CityLayout.h"
#include "content/city/MeshBatch.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/common/Tags.h"

namespace Ridcore::City {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;
namespace tex = SurfaceTextures;

namespace {

constexpr float kMarkingLift = 0.012f;  // painted lines float just above the asphalt
constexpr float kDecalLift = 0.008f;    // flush plazas' surfaces
constexpr float kBoundaryHeight = 80;   // colliders of the wall: higher than any jump

// Indexed by the number that ends a "cidade.fachada" name, modulo the size. The plan hands out 0
// to 5, so a palette of another size would leave entries unused or repeat colours.
const std::array<Vec4, 6> kFacadePalette{{{0.96f, 0.88f, 0.72f, 1},
                                          {0.88f, 0.56f, 0.42f, 1},
                                          {0.62f, 0.76f, 0.9f, 1},
                                          {0.72f, 0.82f, 0.62f, 1},
                                          {0.8f, 0.8f, 0.84f, 1},
                                          {0.97f, 0.83f, 0.46f, 1}}};

// Drawing order of the city's batches by material (see Scenery::emit).
const char* const kDrawingOrder[] = {"cidade.fachada", "cidade.telhado", "cidade.muro", "posto.", "cidade.copa",
                                     "cidade.tronco", "cidade.concreto",
                                     // flat ground from here on, top layers first
                                     "cidade.meiofio", "cidade.faixa", "cidade.grama", "cidade.terra", "cidade.calcada",
                                     "cidade.asfalto", "cidade.campo"};
// The index of "cidade.meiofio" in kDrawingOrder. It has to move with that entry, or flat ground
// starts casting shadows or upright things stop. "cidade.concreto" stays below it because street
// furniture shares that batch with the flush forecourts.
constexpr int kFirstFlatRank = 7;

// Matches by prefix and takes the first hit, so "cidade.fachada3" ranks 0 and "posto.vermelho"
// ranks 3. A name with no entry also gets 0: it is drawn among the first and casts a shadow.
int Rank(const std::string& material) {
  for (size_t i = 0; i < std::size(kDrawingOrder); ++i) {
    if (material.rfind(kDrawingOrder[i], 0) == 0) return static_cast<int>(i);
  }
  return 0;
}

// The materials of the city, each with its batch of geometry.
class Scenery {
 public:
  explicit Scenery(engine::World& world) : world_(world), visuals_(Visuals::Of(world)) {}

  // Makes an empty batch the first time a name is used. A std::map keeps references valid while
  // other entries are added, which Buildings relies on when it holds a facade batch and then asks
  // for the roof batch.
  MeshBatch& batch(const std::string& material) { return batches_[material]; }

  // One object per material under `parent`, showing its merged geometry.
  // One object per material under `parent`, showing its merged geometry:
  // what stands up first and the ground last, each layer of ground before
  // the one it lies on, so hidden ground fails the depth test instead of
  // being shaded and painted over. Flat ground casts no shadow.
  void emit(GameObject& parent) {
    std::vector<std::pair<int, const std::string*>> order;
    for (const auto& [name, geometry] : batches_) {
      // A batch can exist without geometry, since asking for one creates it. The key's address
      // stays good because map nodes do not move.
      if (!geometry.empty()) order.push_back({Rank(name), &name});
    }
    // Stable, so names of equal rank keep the map's alphabetical order, such as the numbered
    // facades.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [rank, name] : order) {
      GameObject& object = world_.CreateGameObject(*name, &parent.transform());
      Visuals::Show(object, batches_[*name].build(*name), material(*name));
      // Has to come after Show, which gives the object its renderer.
      object.GetComponent<engine::MeshRenderer>()->castShadows = rank < kFirstFlatRank;
    }
  }

  // Maps a material name to its look. Textured names pass their maker as a callback and a tint
  // beside it, so kerb, wall and ramp share the concrete texture in different colours.
  // "cidade.rampa" has no batch; Ramps asks for it here directly.
  std::shared_ptr<engine::Material> material(const std::string& name) {
    auto textured = [&](const Vec4& colour, std::shared_ptr<engine::Texture> (*make)(engine::World&)) {
      return visuals_.textured(name, colour, [&] { return make(world_); });
    };
    if (name == "cidade.asfalto") return textured({1, 1, 1, 1}, tex::Asphalt);
    if (name == "cidade.calcada") return textured({1, 1, 1, 1}, tex::Paving);
    if (name == "cidade.meiofio") return textured({0.95f, 0.95f, 0.93f, 1}, tex::Concrete);
    if (name == "cidade.concreto") return textured({0.9f, 0.9f, 0.88f, 1}, tex::Concrete);
    if (name == "cidade.muro") return textured({0.82f, 0.76f, 0.68f, 1}, tex::Concrete);
    if (name == "cidade.rampa") return textured({1, 0.7f, 0.28f, 1}, tex::Concrete);
    if (name == "cidade.grama" || name == "cidade.campo") return textured({1, 1, 1, 1}, tex::Grass);
    if (name == "cidade.terra") return textured({1, 1, 1, 1}, tex::Dirt);
    if (name == "cidade.telhado") return textured({1, 1, 1, 1}, tex::Roof);
    if (name.rfind("cidade.fachada", 0) == 0) {
      // The prefix is 14 characters long, so "cidade.fachada5" leaves "5". std::stoi throws if no
      // digits follow the prefix.
      const size_t index = static_cast<size_t>(std::stoi(name.substr(14))) % kFacadePalette.size();
      return textured(kFacadePalette[index], tex::Facade);
    }
    static const std::map<std::string, Vec4> plain{{"cidade.faixa", {0.95f, 0.95f, 0.9f, 1}},
                                                   {"cidade.tronco", {0.42f, 0.3f, 0.2f, 1}},
                                                   {"cidade.copa", {0.26f, 0.52f, 0.2f, 1}},
                                                   {"posto.branco", {0.95f, 0.95f, 0.95f, 1}},
                                                   {"posto.vermelho", {0.86f, 0.14f, 0.1f, 1}}};
    const auto it = plain.find(name);
    // A name missing from every list comes out magenta, which makes a mistyped one easy to spot.
    return visuals_.colour(name, it != plain.end() ? it->second : Vec4(1, 0, 1, 1));
  }

 private:
  engine::World& world_;
  Visuals& visuals_;
  std::map<std::string, MeshBatch> batches_;
};

// Adds one more collider to the holder, converting corners to centre and size: a box from y = -4
// to 0 gets centre -2 and height 4. The corners are plan coordinates, so the holders are left
// unmoved at the world's origin.
void AddBox(GameObject& holder, const Vec3& min, const Vec3& max) {
  auto& box = holder.AddComponent<engine::BoxCollider>();
  box.setCenter((min + max) * 0.5f);
  box.setSize(max - min);
}

// Draws a flat rectangle and adds no collider. The y of the two plan corners becomes world z.
void Surface(Scenery& scenery, const std::string& material, const Vec2& min, const Vec2& max, float y, float tile) {
  scenery.batch(material).top({min.x, y, min.y}, {max.x, y, max.y}, tile);
}

void Ground(engine::World& world, Scenery& scenery) {
  // The wall's outer face: 170 + 2 = 172. The asphalt is a single sheet that runs under the blocks
  // too, so whatever is drawn over it needs a height of its own to avoid flickering against it.
  const float half = CityLayout::InnerHalfExtent() + CityLayout::kWallThickness;
  GameObject& ground = world.CreateGameObject(kGround);
  ground.setTag(Tags::kGround);
  // Thick and wider than the wall, so nothing falls through or past it.
  AddBox(ground, {-half - 30, -4, -half - 30}, {half + 30, 0, half + 30});
  Surface(scenery, "cidade.asfalto", {-half, -half}, {half, half}, 0, tex::kAsphaltTile);
  // The fields outside the wall, seen from high in a jump.
  Surface(scenery, "cidade.campo", {-half - 150, -half - 150}, {half + 150, half + 150}, -0.05f, tex::kGrassTile);
}

void Markings(const CityLayout& city, Scenery& scenery) {
  MeshBatch& paint = scenery.batch("cidade.faixa");
  for (const CityMarking& m : city.markings()) {
    const Vec3 from{m.from.x, kMarkingLift, m.from.y}, to{m.to.x, kMarkingLift, m.to.y};
    const Vec3 along = to - from;
    // Sideways unit vector times the line width: a line running along +z gets an across vector
    // along +x. The two ends of a marking must differ, or there is no direction to normalise.
    const Vec3 across = math::Normalized(math::Cross(math::kUp, along)) * m.width;
    // Starts half a width to one side, so the strip is centred on the planned line.
    paint.quad(from - across * 0.5f, along, across, math::kUp, {1, 1});
  }
}

// Raised blocks get a slab with its own collider, kerb faces and pavement. Flush blocks get only a
// surface drawn 8 mm above the asphalt, and anything on them rests on the ground box at y = 0. The
// belt's four sides are blocks too and get their slabs here.
void Blocks(engine::World& world, const CityLayout& city, Scenery& scenery) {
  GameObject& slabs = world.CreateGameObject("Calcadas");
  slabs.setTag(Tags::kGround);
  const float kerb = CityLayout::kKerbHeight;
  const float walk = CityLayout::kPavementWidth;
  for (const CityBlock& b : city.blocks()) {
    if (b.raised) {
      const Vec3 min{b.min.x, 0, b.min.y}, max{b.max.x, kerb, b.max.y};
      AddBox(slabs, min, max);
      scenery.batch("cidade.meiofio").walls(min, max, {tex::kConcreteTile, tex::kConcreteTile});
      scenery.batch("cidade.calcada").top(min, max, tex::kPavingTile);
    }
    const Vec2 centre = (b.min + b.max) * 0.5f;
    switch (b.kind) {
      // With a 3 m pavement and paths reaching 1.5 m either side of the centre, each lawn of a 60
      // m block is 30 - 3 - 1.5 = 25.5 m square. The lawns lie 5 mm above the slab's top so they
      // do not flicker against the paving.
      case BlockKind::Park: {
        // Four lawns between cross paths.
        const float lift = kerb + 0.005f, path = 1.5f;
        Surface(scenery, "cidade.grama", b.min + Vec2(walk), centre - Vec2(path), lift, tex::kGrassTile);
        Surface(scenery, "cidade.grama", {centre.x + path, b.min.y + walk}, {b.max.x - walk, centre.y - path}, lift,
                tex::kGrassTile);
        Surface(scenery, "cidade.grama", {b.min.x + walk, centre.y + path}, {centre.x - path, b.max.y - walk}, lift,
                tex::kGrassTile);
        Surface(scenery, "cidade.grama", centre + Vec2(path), b.max - Vec2(walk), lift, tex::kGrassTile);
        break;
      }
      case BlockKind::GasStation:
      case BlockKind::JumpArea:
        Surface(scenery, "cidade.concreto", b.min, b.max, kDecalLift, tex::kConcreteTile);
        break;
      case BlockKind::QuadLot:
        Surface(scenery, "cidade.terra", b.min, b.max, kDecalLift, tex::kDirtTile);
        break;
      // The slab's paving, drawn above, is already the finished surface.
      case BlockKind::Buildings:
      case BlockKind::Square:
        break;
    }
  }
}

// One plan box as a collider, four sides and a top. Both batches may be the same one. The top
// repeats its texture by tile.x in both directions, so tile.y counts only on the sides.
void Solid(GameObject& holder, MeshBatch& sides, MeshBatch& top, const CityBox& box, const Vec2& tile) {
  AddBox(holder, box.min, box.max);
  sides.walls(box.min, box.max, tile);
  top.top(box.min, box.max, tile.x);
}

void Buildings(engine::World& world, const CityLayout& city, Scenery& scenery) {
  GameObject& houses = world.CreateGameObject("Casas");
  houses.setLayer(CityLayout::kHousesLayer);
  for (const CityBox& b : city.buildings()) {
    // One batch per facade colour, while the roofs of all the buildings share one.
    MeshBatch& facade = scenery.batch("cidade.fachada" + std::to_string(b.colour));
    Solid(houses, facade, scenery.batch("cidade.telhado"), b, {tex::kFacadeBayWidth, tex::kFacadeFloorHeight});
  }

  GameObject& furniture = world.CreateGameObject("Mobiliario");
  furniture.setLayer(CityLayout::kHousesLayer);
  for (const CityBox& b : city.props()) {
    Solid(furniture, scenery.batch("cidade.concreto"), scenery.batch("cidade.concreto"), b,
          {tex::kConcreteTile, tex::kConcreteTile});
  }
  // For station boxes, `colour` is an index into this list and not into the facade palette: 1 is
  // the pump islands, 2 the pumps, 3 the posts and sign pole, 4 the canopy roof and 5 the sign
  // board. Reordering it repaints the station.
  const char* stationMaterials[] = {"posto.branco", "cidade.concreto", "posto.vermelho",
                                    "posto.branco", "posto.branco",    "posto.vermelho"};
  for (const CityBox& b : city.gasStation()) {
    const std::string material = stationMaterials[static_cast<size_t>(b.colour) % std::size(stationMaterials)];
    Solid(furniture, scenery.batch(material), scenery.batch(material), b, {1, 1});
  }
  // Trees: a trunk that collides and a crown overhead.
  const auto trunk = engine::primitives::Cylinder(0.22f, 1, 8);
  // Shared by all the trees and scaled for each. A tree of height 6 has a 3.3 m trunk and r = 1.8,
  // so its crown is centred 4.38 m above the base and its underside hangs 0.72 m below the trunk's
  // top, leaving no gap between them.
  const auto crown = engine::primitives::Sphere(1, 10, 7);
  for (const CityTree& t : city.trees()) {
    const float trunkHeight = t.height * 0.55f;
    scenery.batch("cidade.tronco")
        .part(trunk, math::TRS(t.base + Vec3(0, trunkHeight * 0.5f, 0), math::kIdentity, {1, trunkHeight, 1}));
    const float r = t.height * 0.3f;
    scenery.batch("cidade.copa")
        .part(crown, math::TRS(t.base + Vec3(0, trunkHeight + r * 0.6f, 0), math::kIdentity, {r * 1.2f, r, r * 1.2f}));
    // Covers the trunk alone, half a metre square; the crown has no collider.
    AddBox(furniture, t.base - Vec3(0.25f, 0, 0.25f), t.base + Vec3(0.25f, trunkHeight, 0.25f));
  }
}

void Walls(engine::World& world, const CityLayout& city, Scenery& scenery) {
  GameObject& walls = world.CreateGameObject("Muros");
  for (const CityBox& b : city.walls()) {
    // Only the collider is raised to kBoundaryHeight. The wall drawn below keeps the plan's height
    // of 8 m.
    AddBox(walls, b.min, {b.max.x, kBoundaryHeight, b.max.z});
    scenery.batch("cidade.muro").walls(b.min, b.max, {tex::kConcreteTile, tex::kConcreteTile});
    scenery.batch("cidade.muro").top(b.min, b.max, tex::kConcreteTile);
  }
}

// A ramp as a solid wedge (and a table as rise, top and fall), drawn and
// collided by the same triangles. Local axes: x across, z along, foot at 0.
std::shared_ptr<engine::Mesh> RampMesh(const CityRamp& ramp) {
  MeshBatch wedge;
  // `length` is measured along the slope, not the ground. A pitch of 14 degrees over 6 m gives a
  // rise of about 1.45 m and a run of about 5.82 m.
  const float rise = ramp.length * std::sin(ramp.pitch * math::kDeg2Rad);
  const float run = ramp.length * std::cos(ramp.pitch * math::kDeg2Rad);
  const float half = ramp.width * 0.5f;
  const Vec2 tile{tex::kConcreteTile, tex::kConcreteTile};
  // The top from (z0, y0) to (z1, y1) and the two sides down to the ground.
  auto section = [&](float z0, float z1, float y0, float y1) {
    const Vec3 a{-half, y0, z0}, b{-half, y1, z1};
    // The slope's direction turned a quarter: perpendicular to the face and pointing up, since z1
    // is greater than z0.
    const Vec3 n = math::Normalized(Vec3(0, z1 - z0, -(y1 - y0)));
    wedge.quad(a, {ramp.width, 0, 0}, b - a, n, tile);
    for (const float x : {-half, half}) {
      const Vec3 out{x > 0 ? 1.0f : -1.0f, 0, 0};
      const Vec3 g0{x, 0, z0}, g1{x, 0, z1}, t0{x, y0, z0}, t1{x, y1, z1};
      // Two triangles make each side. Where the section starts or ends on the ground, one of them
      // has two equal corners and shrinks to nothing, leaving a single triangle.
      wedge.triangle(g0, g1, t1, out, tile.x);
      wedge.triangle(g0, t1, t0, out, tile.x);
    }
  };
  section(0, run, 0, rise);
  // A table is rise, flat and an equal fall. A pitch of 16 degrees with length 5 and a top of 8 m
  // covers about 4.81 + 8 + 4.81 = 17.6 m of ground. It ends at ground level, so it needs no back
  // face.
  if (ramp.tableLength > 0) {
    section(run, run + ramp.tableLength, rise, rise);
    section(run + ramp.tableLength, run * 2 + ramp.tableLength, rise, 0);
  } else {
    wedge.quad({-half, 0, run}, {ramp.width, 0, 0}, {0, rise, 0}, {0, 0, 1},
               tile);  // the drop behind the lip
  }
  return wedge.build("rampa");
}

void Ramps(engine::World& world, const CityLayout& city, Scenery& scenery) {
  GameObject& holder = world.CreateGameObject("Rampas");
  holder.setTag(Tags::kGround);
  int n = 0;
  for (const CityRamp& ramp : city.ramps()) {
    GameObject& object = world.CreateGameObject("Rampa" + std::to_string(++n), &holder.transform());
    object.setTag(Tags::kGround);
    // The mesh has its foot at the local origin and climbs along +z, so placing the object at
    // `foot` and turning it by `heading` is enough. A heading of 180 makes the ramp climb towards
    // -z.
    object.transform().SetPositionAndRotation(ramp.foot, math::Euler(0, ramp.heading, 0));
    const auto mesh = RampMesh(ramp);
    object.AddComponent<engine::MeshCollider>().setMesh(mesh->vertices(), mesh->triangles());
    Visuals::Show(object, mesh, scenery.material("cidade.rampa"));
  }
}

// The objects carry only a name, position and heading; the name must match the plan's anchor name
// for lookups to work.
void Places(engine::World& world, const CityLayout& city) {
  GameObject& places = world.CreateGameObject(kPlaces);
  for (const CityAnchor& a : city.anchors()) {
    GameObject& place = world.CreateGameObject(a.name, &places.transform());
    place.transform().SetPositionAndRotation(a.position, math::Euler(0, a.heading, 0));
  }
}

}  // namespace

// The returned plan is the static default one, so the reference stays valid after the call.
// Scenery is local, and its batches are dropped once their meshes are built.
const CityLayout& Build(engine::World& world) {
  const CityLayout& city = CityLayout::Default();
  Scenery scenery(world);
  Ground(world, scenery);
  Markings(city, scenery);
  Blocks(world, city, scenery);
  Buildings(world, city, scenery);
  Walls(world, city, scenery);
  Ramps(world, city, scenery);
  // Geometry added to a batch after this point would never be shown.
  scenery.emit(world.CreateGameObject("Cidade"));
  Places(world, city);
  Daylight::Apply(world);
  return city;
}

}  // namespace Ridcore::City
