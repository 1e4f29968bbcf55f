/*
 * Hangs ready-made meshes on a bike skeleton that the caller owns. Dress runs Body, Front, Rear
 * and Wheel, and each of them collects primitives in a Parts, merges those of one material into
 * one mesh and shows it on a new child of the holder it moves with. Meshes are looked up by a key
 * of piece and shape, materials by name and colour, so bikes of one shape share geometry even when
 * their paint differs. Rear also poses the spring holder, the one holder that Dress itself moves.
 * Showpiece builds a bare skeleton and passes it through the same Dress.
 */
#include "content/look/BikeModel.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/Visuals.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace Ridcore::BikeModel {

using engine::GameObject;
using engine::Mat4;
using engine::MeshPart;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;
namespace primitives = engine::primitives;

namespace {

constexpr float kTyreSection = 0.075f;  // radius of the tyre's tube
const Vec4 kTyre{0.06f, 0.06f, 0.065f, 1};
const Vec4 kChrome{0.86f, 0.87f, 0.9f, 1};
const Vec4 kHeadlight{1, 0.97f, 0.85f, 1};
const Vec4 kTailLight{0.9f, 0.05f, 0.04f, 1};

// A ring about the x axis: `major` from the axle to the tube's centre.
std::shared_ptr<engine::Mesh> Ring(float major, float minor, int around = 32, int across = 10) {
  // The grid has one extra row and column lying on top of the first ones, so the UVs can run up to
  // 1 at the seam instead of jumping back to 0. The default counts give 33 by 11 vertices.
  std::vector<Vec3> vertices, normals;
  std::vector<engine::Vec2> uvs;
  std::vector<uint32_t> triangles;
  for (int i = 0; i <= around; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(around) * 2 * math::kPi;
    const Vec3 radial{0, std::cos(a), std::sin(a)};
    for (int j = 0; j <= across; ++j) {
      const float b = static_cast<float>(j) / static_cast<float>(across) * 2 * math::kPi;
      // A unit vector from the tube's centre to its surface, which is why it serves both as the
      // offset and as the normal. At b = 0 it points away from the axle, a quarter turn later
      // along +x.
      const Vec3 n = radial * std::cos(b) + Vec3(std::sin(b), 0, 0);
      vertices.push_back(radial * major + n * minor);
      normals.push_back(n);
      uvs.push_back(
          {static_cast<float>(i) / static_cast<float>(around), static_cast<float>(j) / static_cast<float>(across)});
    }
  }
  // Each step around holds across + 1 vertices, the repeated one included: with across = 10, at(1,
  // 0) is 11.
  const auto at = [across](int i, int j) { return static_cast<uint32_t>(i * (across + 1) + j); };
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < across; ++j) {
      triangles.insert(triangles.end(),
                       {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
  }
  auto mesh = std::make_shared<engine::Mesh>("ring");
  mesh->setVertices(std::move(vertices));
  mesh->setNormals(std::move(normals));
  mesh->setUVs(std::move(uvs));
  mesh->setTriangles(std::move(triangles));
  return mesh;
}

// Pieces of one material, placed in their holder's space.
class Parts {
 public:
  // The mesh is a unit cube, so the scale is the full edge length in metres of the holder's space,
  // not a half extent.
  void box(const Vec3& centre, const Vec3& size, const engine::Quat& rotation = math::kIdentity) {
    parts_.push_back({Unit(), math::TRS(centre, rotation, size)});
  }
  // An ellipsoid of these diameters.
  void blob(const Vec3& centre, const Vec3& size, const engine::Quat& rotation = math::kIdentity) {
    static const std::shared_ptr<const engine::Mesh> sphere = primitives::Sphere(0.5f, 16, 10);
    parts_.push_back({sphere, math::TRS(centre, rotation, size)});
  }
  // The unit cylinder stands on y around its centre, so it is moved to the midpoint, turned from
  // up onto the line and stretched to its length. The two ends must differ, as their difference
  // gives the direction.
  void tube(const Vec3& from, const Vec3& to, float radius) {
    static const std::shared_ptr<const engine::Mesh> cylinder = primitives::Cylinder(1, 1, 12);
    const Vec3 along = to - from;
    parts_.push_back({cylinder, math::TRS((from + to) * 0.5f, math::FromToRotation(math::kUp, along),
                                          {radius, math::Magnitude(along), radius})});
  }
  void mesh(std::shared_ptr<const engine::Mesh> m, const Mat4& placement = Mat4(1.0f)) {
    parts_.push_back({std::move(m), placement});
  }
  std::shared_ptr<engine::Mesh> merged(const std::string& name) const { return engine::Mesh::Merge(name, parts_); }

 private:
  static std::shared_ptr<const engine::Mesh> Unit() {
    static const std::shared_ptr<const engine::Mesh> box = primitives::Box({1, 1, 1});
    return box;
  }
  std::vector<MeshPart> parts_;
};

// The shape is part of the key because the vertices are built from it. The default shape gives
// "moto.modelo.pneu.0.320.1.900.0.680" for the tyre. Sizes that agree to three decimals share a
// mesh, and the paint is left out because it changes no vertex.
std::string Key(const char* part, const BikeShape& s) {
  char key[96];
  std::snprintf(key, sizeof key, "moto.modelo.%s.%.3f.%.3f.%.3f", part, s.wheelRadius, s.wheelbase, s.handlebarHeight);
  return key;
}

// The colour goes into the name so that differently painted bikes get different materials.
// Channels are cut down to whole bytes: the default body 0.78, 0.1, 0.08 becomes 198, 25, 20 and
// the name "moto.pintura.c61914". Alpha is not part of the name.
std::shared_ptr<engine::Material> Paint(Visuals& visuals, const char* what, const Vec4& c) {
  char name[96];
  std::snprintf(name, sizeof name, "moto.%s.%02x%02x%02x", what, static_cast<int>(c.x * 255),
                static_cast<int>(c.y * 255), static_cast<int>(c.z * 255));
  return visuals.colour(name, c);
}

// The name carries no colour here, since both lamps use constants that are the same for every
// bike. Emission is set up only while its keyword is off, so a material that comes back already
// lit is left alone.
std::shared_ptr<engine::Material> Lamp(Visuals& visuals, const char* name, const Vec4& c) {
  auto material = visuals.colour(name, c);
  if (!material->IsKeywordEnabled(engine::Material::kEmissionKeyword)) {
    material->EnableKeyword(engine::Material::kEmissionKeyword);
    material->SetColor(engine::Material::kEmissionColor, c * 0.9f);
  }
  return material;
}

// The piece is a child of the holder, so it follows whatever drives the holder, and its mesh must
// be built in the holder's local space.
void Hang(engine::World& world, GameObject& holder, const char* name, std::shared_ptr<engine::Mesh> mesh,
          std::shared_ptr<engine::Material> material) {
  GameObject& piece = world.CreateGameObject(name, &holder.transform());
  Visuals::Show(piece, std::move(mesh), std::move(material));
}

// A piece made of Parts, merged once per World and shape under `key`.
void Hang(engine::World& world, GameObject& holder, const char* name, const std::string& key,
          std::shared_ptr<engine::Material> material, const std::function<void(Parts&)>& build) {
  // The build callback runs only when the key has no mesh yet. Whatever it reads that changes the
  // geometry must therefore be in the key, and each piece needs a key of its own.
  Hang(world, holder, name,
       Visuals::Of(world).mesh(key,
                               [&] {
                                 Parts p;
                                 build(p);
                                 return p.merged(name);
                               }),
       std::move(material));
}

// Body pieces in the root's space (origin at the rear axle).
void Body(engine::World& world, GameObject& root, const BikePaint& paint, const BikeShape& s) {
  Visuals& visuals = Visuals::Of(world);
  // In root space y = 0 is axle height, so the ground lies at -r, and z runs from 0 at the rear
  // axle to w at the front one. Places along the bike scale with w, while most sizes are fixed.
  // With the default shape seatY is 0.464, or 0.784 above the ground.
  const float w = s.wheelbase, r = s.wheelRadius;
  const float seatY = r * 1.45f;
  const Vec3 headstock{0, s.handlebarHeight - 0.1f, w - 0.16f};

  Hang(world, root, "Carenagem", Key("carenagem", s), Paint(visuals, "pintura", paint.body), [&](Parts& p) {
    p.blob({0, seatY + 0.08f, w * 0.68f}, {0.36f, 0.27f, 0.64f}, math::Euler(-6, 0, 0));  // tank
    p.box({0, seatY - 0.12f, w * 0.38f}, {0.27f, 0.2f, 0.42f});                           // side panels
    p.box({0, seatY + 0.02f, w * 0.14f}, {0.22f, 0.12f, 0.46f}, math::Euler(12, 0, 0));   // tail
  });
  Hang(world, root, "Faixa", Key("faixa", s), Paint(visuals, "faixa", paint.trim), [&](Parts& p) {
    // The tank's centre is at seatY + 0.08 and its half height is 0.135, which puts its top at
    // seatY + 0.215. The stripe uses that height and the tank's own tilt, so a change to the tank
    // has to be repeated here.
    p.box({0, seatY + 0.215f, w * 0.68f}, {0.1f, 0.012f, 0.42f}, math::Euler(-6, 0, 0));
    p.box({0, seatY + 0.055f, w * 0.1f}, {0.1f, 0.08f, 0.36f}, math::Euler(12, 0, 0));
  });
  Hang(world, root, "Banco", Key("banco", s), Paint(visuals, "banco", paint.seat), [&](Parts& p) {
    p.box({0, seatY + 0.01f, w * 0.4f}, {0.29f, 0.09f, 0.62f}, math::Euler(3, 0, 0));
  });
  Hang(world, root, "Chassi", Key("chassi", s), Paint(visuals, "chassi", paint.frame), [&](Parts& p) {
    // The spars end at the z of SwingArmPivot, w * 0.42, and a little above it: r * 0.55 against r
    // * 0.35.
    for (const float x : {-0.12f, 0.12f}) p.tube(headstock, {x, r * 0.55f, w * 0.42f}, 0.032f);  // spars
    p.tube(headstock - Vec3(0, 0.12f, -0.03f), headstock + Vec3(0, 0.08f, -0.02f), 0.045f);
    p.box({0, r * 0.25f, w * 0.58f}, {0.3f, 0.32f, 0.44f});                          // engine
    p.box({0, r * 0.8f, w * 0.62f}, {0.26f, 0.18f, 0.26f}, math::Euler(-20, 0, 0));  // cylinder head
  });
  Hang(world, root, "Escapamento", Key("escapamento", s), Paint(visuals, "cromado", kChrome), [&](Parts& p) {
    p.tube({0.1f, -0.04f, w * 0.66f}, {0.18f, 0.08f, w * 0.3f}, 0.032f);
    // Starts at w * 0.32, ahead of the first tube's end at w * 0.3, so the two overlap and leave
    // no gap at the joint.
    p.tube({0.18f, 0.08f, w * 0.32f}, {0.18f, 0.2f, -0.02f}, 0.065f);
  });
  Hang(world, root, "Lanterna", Key("lanterna", s), Lamp(visuals, "moto.luz.traseira", kTailLight), [&](Parts& p) {
    p.box({0, seatY + 0.05f, -0.08f}, {0.14f, 0.06f, 0.03f}, math::Euler(12, 0, 0));
  });
}

// The shock's mounts in the root's space: the top one under the seat, the
// bottom one on the swingarm.
Vec3 ShockTop(const BikeShape& s) { return {0, s.wheelRadius * 1.45f - 0.05f, s.wheelbase * 0.3f}; }
Vec3 ShockBottom(const BikeShape& s) { return {0, 0.05f, s.wheelbase * 0.16f}; }

// The rear suspension: the swingarm in its holder's space (the pivot at the
// origin, the rear axle behind and below it) and the shock in its own (the
// top mount at the origin, its length down local y, shortened by the holder's
// rest scale).
void Rear(engine::World& world, const BikeParts& parts, const BikePaint& paint, const BikeShape& s) {
  Visuals& visuals = Visuals::Of(world);
  // The holder stands at the pivot and the rear axle is the root's origin, so seen from the holder
  // the axle is the negated pivot.
  const Vec3 axle = -SwingArmPivot(s);
  Hang(world, parts.swingArm, "Balanca", Key("balanca", s), Paint(visuals, "chassi", paint.frame), [&](Parts& p) {
    for (const float x : {-0.12f, 0.12f}) p.tube({x, axle.y, axle.z}, {x, 0, 0}, 0.028f);
    p.tube({-0.12f, 0, 0}, {0.12f, 0, 0}, 0.03f);  // pivot
    // With the default shape this lies at y 0.045, z 0.319 in root space, next to ShockBottom at
    // 0.05, 0.304.
    p.box({0, axle.y * 0.6f, axle.z * 0.6f}, {0.26f, 0.04f, 0.06f});  // brace under the shock
  });

  const Vec3 top = ShockTop(s), bottom = ShockBottom(s);
  Transform& spring = parts.spring.transform();
  // The pose belongs to the holder and not to the shared meshes, so it is set for each bike. Local
  // +y points from the bottom mount to the top one, which makes the shock run down -y.
  spring.setLocalPosition(top);
  spring.setLocalRotation(math::FromToRotation(math::kUp, top - bottom));
  spring.setLocalScale({1, kSpringScale, 1});
  // Divided by the rest scale so that the scaled holder spans the mounts exactly: by default they
  // are 0.451 apart, the mesh is 0.180 long, and 0.180 * 2.5 gives 0.451 again.
  const float length = math::Magnitude(top - bottom) / kSpringScale;
  Hang(world, parts.spring, "Mola", Key("mola", s), Paint(visuals, "pintura", paint.body), [&](Parts& p) {
    constexpr int kTurns = 9;
    const std::shared_ptr<engine::Mesh> coil = Ring(0.034f, 0.007f, 16, 6);
    for (int i = 0; i < kTurns; ++i) {
      const float y = -length * (static_cast<float>(i) + 0.5f) / kTurns;
      // The ring's axis is x, so a quarter turn about z lays it around the shock. The half step in
      // y centres each of the nine turns in its own ninth of the length.
      p.mesh(coil, math::TRS({0, y, 0}, math::Euler(0, 0, 90), {1, 1, 1}));
    }
  });
  Hang(world, parts.spring, "Amortecedor", Key("amortecedor", s), Paint(visuals, "cromado", kChrome), [&](Parts& p) {
    p.tube({0, 0, 0}, {0, -length, 0}, 0.014f);
    p.tube({0, -0.02f, 0}, {0, 0.005f, 0}, 0.042f);             // top cap
    p.tube({0, -length, 0}, {0, -length + 0.025f, 0}, 0.042f);  // bottom cap
  });
}

// Steering pieces in the handlebar's space (the front axle `handlebarHeight`
// below), and the lower fork legs with the mudguard in the fork holder's
// space (the axle at its origin).
void Front(engine::World& world, const BikeParts& parts, const BikePaint& paint, const BikeShape& s) {
  Visuals& visuals = Visuals::Of(world);
  GameObject& handlebar = parts.handlebar;
  const float down = s.handlebarHeight, r = s.wheelRadius;
  // The upper tubes reach 0.1 below the top of these legs at rest. With a handlebar height of 0.68
  // they end at -0.48, while the legs run from the axle at -0.68 up to -0.38.
  constexpr float kLegLength = 0.3f;  // the lower legs, up from the axle
  Hang(world, handlebar, "Garfo", Key("garfo", s), Paint(visuals, "cromado", kChrome), [&](Parts& p) {
    p.tube({-0.34f, 0.02f, -0.04f}, {0.34f, 0.02f, -0.04f}, 0.016f);  // bar
    for (const float x : {-0.1f, 0.1f}) {
      p.tube({x, -0.02f, -0.04f}, {x, 0.05f, -0.04f}, 0.02f);  // risers
      // Upper tubes, sliding in the lower legs (inside them at rest and over the travel).
      p.tube({x, -0.06f, 0}, {x, -down + kLegLength - 0.1f, 0}, 0.024f);
    }
    p.blob({0, -0.16f, 0.1f}, {0.16f, 0.16f, 0.08f});  // headlight rim
  });
  Hang(world, parts.forkLegs, "Bengalas", Key("bengalas", s), Paint(visuals, "chassi", paint.frame), [&](Parts& p) {
    for (const float x : {-0.1f, 0.1f}) p.tube({x, -0.04f, 0}, {x, kLegLength, 0}, 0.034f);
    p.tube({-0.1f, 0, 0}, {0.1f, 0, 0}, 0.018f);  // axle
  });
  Hang(world, parts.forkLegs, "ParalamaDianteiro", Key("paralama.dianteiro", s), Paint(visuals, "pintura", paint.body),
       [&](Parts& p) {
         // The tyre's outer radius is r, so this keeps 0.05 between it and the guard's centre
         // line. The guard hangs on the fork legs rather than the rim, so it does not spin.
         const float over = r + 0.05f;
         p.box({0, over, 0.06f}, {0.15f, 0.025f, 0.36f}, math::Euler(8, 0, 0));
         p.box({0, over - 0.05f, -0.2f}, {0.15f, 0.025f, 0.16f}, math::Euler(-35, 0, 0));
       });
  Hang(world, handlebar, "Manoplas", Key("manoplas", s), Paint(visuals, "chassi", paint.frame), [&](Parts& p) {
    for (const float x : {-1.0f, 1.0f}) p.tube({x * 0.26f, 0.02f, -0.04f}, {x * 0.36f, 0.02f, -0.04f}, 0.024f);
    p.box({0, -0.08f, -0.01f}, {0.3f, 0.05f, 0.09f});  // triple clamp
  });
  Hang(world, handlebar, "Paralama", Key("paralama", s), Paint(visuals, "pintura", paint.body), [&](Parts& p) {
    p.blob({0, -0.17f, 0.03f}, {0.3f, 0.26f, 0.18f});  // headlight cowl
  });
  Hang(world, handlebar, "Farol", Key("farol", s), Lamp(visuals, "moto.luz.farol", kHeadlight), [&](Parts& p) {
    // Along z the cowl ends at 0.12, the rim at 0.14 and this lamp at 0.15, so each shows in front
    // of the one behind it.
    p.blob({0, -0.16f, 0.125f}, {0.13f, 0.13f, 0.05f});
  });
}

// A wheel in its rim's space (the axle is x): tyre, rim, five spokes and the
// hub.
void Wheel(engine::World& world, GameObject& rim, const BikePaint& paint, const BikeShape& s) {
  Visuals& visuals = Visuals::Of(world);
  const float r = s.wheelRadius;
  // The ring's centre line is pulled in by the tube radius, so the tyre's outside is exactly
  // wheelRadius. Both wheels use one key and share the mesh.
  Hang(world, rim, "Pneu", visuals.mesh(Key("pneu", s), [r] { return Ring(r - kTyreSection, kTyreSection); }),
       Paint(visuals, "pneu", kTyre));
  Hang(world, rim, "Raios", Key("raios", s), Paint(visuals, "aro", paint.rim), [&](Parts& p) {
    // The tyre's inner edge, 0.17 for a wheel of 0.32. The rim's tube of 0.02 sinks into the tyre
    // there. The wheel radius must stay above 0.15, or nothing is left for rim and spokes.
    const float inner = r - 2 * kTyreSection;
    p.mesh(Ring(inner, 0.02f, 32, 6));
    for (int i = 0; i < 5; ++i) {
      const engine::Quat turn = math::Euler(static_cast<float>(i) * 72, 0, 0);
      // Each spoke is centred halfway out and is inner long, so it reaches from the axle to the
      // rim. The centre is turned along with the box; turning the box alone would stack all five
      // in one place.
      p.box(math::Rotate(turn, {0, inner * 0.5f, 0}), {0.03f, inner, 0.035f}, turn);
    }
    p.tube({-0.07f, 0, 0}, {0.07f, 0, 0}, 0.05f);
  });
}

}  // namespace

// The swingArm holder has to stand here, because Rear measures the axle from this point. The
// default shape gives y 0.112, z 0.798.
Vec3 SwingArmPivot(const BikeShape& s) { return {0, s.wheelRadius * 0.35f, s.wheelbase * 0.42f}; }

// Each call creates new pieces and removes none, so a skeleton should be dressed once.
void Dress(engine::World& world, const BikeParts& parts, const BikePaint& paint, const BikeShape& shape) {
  Body(world, parts.root, paint, shape);
  Front(world, parts, paint, shape);
  Rear(world, parts, paint, shape);
  Wheel(world, parts.frontRim, paint, shape);
  Wheel(world, parts.rearRim, paint, shape);
}

GameObject& Showpiece(engine::World& world, const std::string& name, const BikePaint& paint, const BikeShape& shape) {
  GameObject& stand = world.CreateGameObject(name);
  GameObject& root = world.CreateGameObject("Moto", &stand.transform());
  // Lifts the axles to wheelRadius so the tyres touch the ground, and centres the wheelbase: by
  // default the axles stand at z -0.95 and 0.95.
  root.transform().setLocalPosition({0, shape.wheelRadius, -shape.wheelbase * 0.5f});
  GameObject& handlebar = world.CreateGameObject("Guidao", &root.transform());
  handlebar.transform().setLocalPosition({0, shape.handlebarHeight, shape.wheelbase});
  GameObject& legs = world.CreateGameObject("PernasDoGarfo", &handlebar.transform());
  // Undoes the handlebar's height, which brings the legs and the front rim back to the axle.
  legs.transform().setLocalPosition({0, -shape.handlebarHeight, 0});
  GameObject& front = world.CreateGameObject("AroDianteiro", &legs.transform());
  GameObject& arm = world.CreateGameObject("SuspensaoTraseira", &root.transform());
  arm.transform().setLocalPosition(SwingArmPivot(shape));
  GameObject& rear = world.CreateGameObject("AroTraseiro", &arm.transform());
  // Cancels the arm's offset, so the rear rim sits at the root's origin.
  rear.transform().setLocalPosition(-SwingArmPivot(shape));
  GameObject& spring = world.CreateGameObject("AmortecedorTraseiro", &root.transform());
  // The order must match the fields of BikeParts: they are all GameObject references, so a swapped
  // pair would still compile. The spring needs no position before this, since Rear sets it.
  Dress(world, {root, handlebar, front, rear, legs, arm, spring}, paint, shape);
  return stand;
}

}  // namespace Ridcore::BikeModel
