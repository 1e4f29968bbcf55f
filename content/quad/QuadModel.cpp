/*
 * Shapes the quad from boxes, spheres and cylinders scaled into place. DressBody and DressWheel
 * work out positions from the Shape and call Hang once for each named piece; Hang lets a callback
 * fill a Pieces batch and shows the merged mesh on a child object. Meshes are looked up by a key
 * holding the Shape's dimensions, and painted materials by a name holding their colour. A new
 * dimension that affects the geometry must therefore also go into Key, or two different shapes
 * would share one mesh.
 */
#include "content/quad/QuadModel.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "content/Visuals.h"
#include "content/city/MeshBatch.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace Ridcore::QuadModel {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;
namespace primitives = engine::primitives;

namespace {

// Fixed colours, the same whatever the Paint.
const Vec4 kChrome{0.85f, 0.86f, 0.88f, 1};
const Vec4 kTyre{0.07f, 0.07f, 0.075f, 1};
const Vec4 kHeadlight{1, 0.97f, 0.85f, 1};
const Vec4 kTailLight{0.9f, 0.05f, 0.04f, 1};

// Unit shapes placed by scale: a box, a sphere of diameter 1, a cylinder of
// radius 1 and height 1 standing along y.
class Pieces {
 public:
  void box(const Vec3& centre, const Vec3& size, const Quat& rotation = math::kIdentity) {
    // One static mesh serves every box; being 1 on each side, its scale is directly the size
    // wanted.
    static const std::shared_ptr<const engine::Mesh> unit = primitives::Box({1, 1, 1});
    batch_.part(unit, math::TRS(centre, rotation, size));
  }
  void blob(const Vec3& centre, const Vec3& size, const Quat& rotation = math::kIdentity) {
    // Radius 0.5 makes the diameter 1, so size gives the full extents and unequal values make an
    // ellipsoid.
    static const std::shared_ptr<const engine::Mesh> unit = primitives::Sphere(0.5f, 16, 10);
    batch_.part(unit, math::TRS(centre, rotation, size));
  }
  // Centres the upright cylinder between the two ends, turns its y axis along them and stretches
  // it to their distance. The ends must differ, as a zero vector gives no direction.
  void tube(const Vec3& from, const Vec3& to, float radius) {
    const Vec3 along = to - from;
    batch_.part(Cylinder(), math::TRS((from + to) * 0.5f, math::FromToRotation(math::kUp, along),
                                      {radius, math::Magnitude(along), radius}));
  }
  // A disc about the x axis, `width` thick.
  void axleDisc(const Vec3& centre, float radius, float width) {
    // The quarter turn about z lays the cylinder's y axis along x, so the y scale becomes the
    // thickness along the axle.
    batch_.part(Cylinder(), math::TRS(centre, math::Euler(0, 0, 90), {radius, width, radius}));
  }
  std::shared_ptr<engine::Mesh> build(const std::string& name) const { return batch_.build(name); }

 private:
  static std::shared_ptr<const engine::Mesh> Cylinder() {
    static const std::shared_ptr<const engine::Mesh> unit = primitives::Cylinder(1, 1, 20);
    return unit;
  }
  MeshBatch batch_;
};

// The default shape's tyre gives "quad.modelo.pneu.0.300.0.240.1.040.1.250.0.070". Three decimals
// mean that differences well under a millimetre can fall on the same key.
std::string Key(const char* part, const Shape& s) {
  char key[112];
  std::snprintf(key, sizeof key, "quad.modelo.%s.%.3f.%.3f.%.3f.%.3f.%.3f", part, s.wheelRadius, s.tyreWidth, s.track,
                s.wheelbase, s.axleBelowRoot);
  return key;
}

// Puts the colour into the name as two hex digits per channel, so differently painted quads ask
// for different materials. The default body colour gives "quad.pintura.f2720c". Channels are
// expected in 0..1.
std::shared_ptr<engine::Material> Colour(engine::World& world, const char* what, const Vec4& c) {
  char name[96];
  std::snprintf(name, sizeof name, "quad.%s.%02x%02x%02x", what, static_cast<int>(c.x * 255),
                static_cast<int>(c.y * 255), static_cast<int>(c.z * 255));
  return Visuals::Of(world).colour(name, c);
}

std::shared_ptr<engine::Material> Lamp(engine::World& world, const char* name, const Vec4& c) {
  auto material = Visuals::Of(world).colour(name, c);
  // The material may already have been set up for an earlier quad; the keyword tells, and the glow
  // is then left as it is.
  if (!material->IsKeywordEnabled(engine::Material::kEmissionKeyword)) {
    material->EnableKeyword(engine::Material::kEmissionKeyword);
    material->SetColor(engine::Material::kEmissionColor, c * 0.9f);
  }
  return material;
}

// A merged piece on its own child of `holder`, built once per World and shape.
void Hang(engine::World& world, GameObject& holder, const char* name, const std::string& key,
          std::shared_ptr<engine::Material> material, const std::function<void(Pieces&)>& build) {
  GameObject& piece = world.CreateGameObject(name, &holder.transform());
  // The builder captures Hang's arguments by reference, so it must run before Hang returns.
  Visuals::Show(piece, Visuals::Of(world).mesh(key,
                                               [&] {
                                                 Pieces p;
                                                 build(p);
                                                 return p.build(name);
                                               }),
                std::move(material));
}

// A rectangle of tubes at height y over x in [-halfWidth, halfWidth] and z
// from z0 to z1, with two cross bars.
void Rack(Pieces& p, float y, float halfWidth, float z0, float z1) {
  const float r = 0.014f;
  for (const float x : {-halfWidth, halfWidth}) p.tube({x, y, z0}, {x, y, z1}, r);
  // 0 and 1 are the end bars, the other two the cross bars. The interpolation also works when z1
  // is behind z0, as for the rear rack.
  for (const float t : {0.0f, 0.33f, 0.66f, 1.0f}) {
    const float z = z0 + (z1 - z0) * t;
    p.tube({-halfWidth, y, z}, {halfWidth, y, z}, r);
  }
}

}  // namespace

void DressBody(engine::World& world, GameObject& root, GameObject& handlebar, const Paint& paint, const Shape& s) {
  // For the default shape: axle -0.07, front 0.625, rear -0.625, side 0.52 and fenderY 0.30. The
  // tyre's top is then at 0.23, and a fender 0.05 thick centred at 0.30 clears it by about 0.045
  // at rest.
  const float axle = -s.axleBelowRoot, front = s.wheelbase * 0.5f, rear = -front;
  const float side = s.track * 0.5f;
  const float fenderY = axle + s.wheelRadius + 0.07f;

  Hang(world, root, "Carenagem", Key("carenagem", s), Colour(world, "pintura", paint.body), [&](Pieces& p) {
    p.blob({0, fenderY - 0.06f, front + 0.02f}, {0.66f, 0.3f, 0.7f});  // nose
    // Set slightly inward of the wheels: by default a fender spans 0.308 to 0.648 from the middle,
    // covering the tyre's 0.40 to 0.64 and just reaching the tail's side at 0.31.
    for (const float x : {-side, side}) {
      p.box({x * 0.92f, fenderY, front}, {0.34f, 0.05f, 0.6f}, math::Euler(-4, 0, 0));               // front fender
      p.box({x * 0.92f, fenderY - 0.1f, front + 0.33f}, {0.34f, 0.05f, 0.2f}, math::Euler(-40, 0, 0));  // its lip
      // The rear pitches have the opposite sign to the front ones, so the two ends mirror each
      // other.
      p.box({x * 0.92f, fenderY, rear}, {0.34f, 0.05f, 0.62f}, math::Euler(4, 0, 0));                 // rear fender
      p.box({x * 0.92f, fenderY - 0.1f, rear - 0.34f}, {0.34f, 0.05f, 0.2f}, math::Euler(40, 0, 0));    // its lip
    }
    p.box({0, fenderY + 0.01f, rear}, {0.62f, 0.12f, 0.58f});              // tail
    p.blob({0, fenderY + 0.1f, 0.2f}, {0.38f, 0.24f, 0.46f});              // tank
    p.box({0, fenderY - 0.05f, -0.12f}, {0.46f, 0.2f, 0.5f});              // side covers
  });
  Hang(world, root, "Banco", Key("banco", s), Colour(world, "banco", paint.seat), [&](Pieces& p) {
    p.box({0, fenderY + 0.14f, -0.28f}, {0.32f, 0.1f, 0.66f});
    // Centred on the box's top face, so half of it sinks in and the rest rises 0.035 as a rounded
    // cushion.
    p.blob({0, fenderY + 0.19f, -0.28f}, {0.31f, 0.07f, 0.64f});
  });
  Hang(world, root, "Chassi", Key("chassi", s), Colour(world, "chassi", paint.frame), [&](Pieces& p) {
    for (const float x : {-0.16f, 0.16f}) {
      p.tube({x, axle - 0.04f, front + 0.25f}, {x, axle - 0.04f, rear - 0.1f}, 0.03f);  // lower rails
      p.tube({x, axle - 0.04f, front + 0.25f}, {x, fenderY - 0.05f, front + 0.38f}, 0.025f);
    }
    // Here x is a side sign, not a position as in the loop above. The arms end at side - 0.14, by
    // default 0.38: inside the hub, whose inner face is at 0.37, and short of the tyre at 0.39.
    // That 0.14 does not follow tyreWidth.
    for (const float x : {-1.0f, 1.0f}) {
      // Front wishbones out to the hubs.
      p.tube({x * 0.16f, axle + 0.05f, front}, {x * (side - 0.14f), axle + 0.02f, front}, 0.02f);
      p.tube({x * 0.16f, axle - 0.06f, front}, {x * (side - 0.14f), axle - 0.02f, front}, 0.02f);
      p.tube({x * 0.2f, fenderY - 0.02f, front - 0.1f}, {x * (side - 0.2f), axle + 0.02f, front}, 0.028f);  // shock
      // Runs from -0.24 to 0.28 in z, between the default wheels, whose facing edges are at -0.325
      // and 0.325.
      p.box({x * (side - 0.18f), axle + 0.06f, 0.02f}, {0.28f, 0.03f, 0.52f});  // footboards
    }
    p.tube({-side + 0.14f, axle, rear}, {side - 0.14f, axle, rear}, 0.035f);      // rear axle
    p.tube({0, axle + 0.02f, rear + 0.05f}, {0, fenderY - 0.05f, rear + 0.35f}, 0.03f);  // rear shock
    p.box({0, axle + 0.1f, 0.06f}, {0.34f, 0.3f, 0.42f});                           // engine
    p.box({0, axle + 0.3f, 0.16f}, {0.26f, 0.14f, 0.2f}, math::Euler(-15, 0, 0));   // cylinder head
    p.tube({-0.24f, axle + 0.02f, front + 0.42f}, {0.24f, axle + 0.02f, front + 0.42f}, 0.022f);  // bumper
    for (const float x : {-0.24f, 0.24f}) {
      p.tube({x, axle + 0.02f, front + 0.42f}, {x * 0.8f, axle + 0.2f, front + 0.34f}, 0.022f);
    }
    Rack(p, fenderY + 0.1f, 0.27f, front - 0.05f, front + 0.34f);
    // Given from front to back, so z1 is the smaller end.
    Rack(p, fenderY + 0.12f, 0.29f, rear + 0.05f, rear - 0.34f);
  });
  Hang(world, root, "Escapamento", Key("escapamento", s), Colour(world, "cromado", kChrome), [&](Pieces& p) {
    p.tube({0.14f, axle + 0.06f, 0.0f}, {0.24f, axle + 0.22f, rear + 0.2f}, 0.035f);
    p.tube({0.24f, axle + 0.22f, rear + 0.15f}, {0.24f, axle + 0.28f, rear - 0.3f}, 0.055f);
  });
  Hang(world, root, "Farois", Key("farois", s), Lamp(world, "quad.luz.farol", kHeadlight), [&](Pieces& p) {
    for (const float x : {-0.17f, 0.17f}) p.blob({x, fenderY - 0.05f, front + 0.35f}, {0.13f, 0.08f, 0.05f});
  });
  Hang(world, root, "Lanterna", Key("lanterna", s), Lamp(world, "quad.luz.traseira", kTailLight), [&](Pieces& p) {
    p.box({0, fenderY + 0.02f, rear - 0.3f}, {0.18f, 0.05f, 0.03f});
  });

  // The bar, in the handlebar's space.
  Hang(world, handlebar, "Guiador", Key("guiador", s), Colour(world, "cromado", kChrome), [&](Pieces& p) {
    p.tube({-0.36f, 0, 0}, {0.36f, 0, 0}, 0.016f);
  });
  Hang(world, handlebar, "Manoplas", Key("manoplas", s), Colour(world, "chassi", paint.frame), [&](Pieces& p) {
    for (const float x : {-1.0f, 1.0f}) {
      // The grips are thicker than the bar and run 0.02 past its ends at 0.36, so they cover them.
      p.tube({x * 0.27f, 0, 0}, {x * 0.38f, 0, 0}, 0.025f);                       // grips
      p.box({x * 0.22f, 0.01f, 0.07f}, {0.12f, 0.012f, 0.02f}, math::Euler(0, x * 20, 0));  // levers
    }
    p.tube({0, -0.01f, 0}, {0, -0.3f, 0.08f}, 0.03f);  // stem
  });
  Hang(world, handlebar, "Painel", Key("painel", s), Colour(world, "pintura", paint.body), [&](Pieces& p) {
    p.blob({0, 0.04f, 0.06f}, {0.2f, 0.08f, 0.12f});
  });
}

void DressWheel(engine::World& world, GameObject& wheel, const Paint& paint, const Shape& s) {
  const float r = s.wheelRadius, w = s.tyreWidth;
  Hang(world, wheel, "Pneu", Key("pneu", s), Colour(world, "pneu", kTyre), [&](Pieces& p) {
    p.axleDisc({0, 0, 0}, r - 0.02f, w);
    // Smaller but wider than the disc above: 0.26 by 0.26 against 0.28 by 0.24 by default, which
    // steps the tyre's edge.
    p.axleDisc({0, 0, 0}, r - 0.04f, w + 0.02f);  // rounded shoulders
    // Knobs round the tread, staggered across it.
    constexpr int kKnobs = 18;
    // Knobs sit 20 degrees apart. The count is even, so the left and right alternation also holds
    // between the last knob and the first.
    for (int i = 0; i < kKnobs; ++i) {
      const Quat turn = math::Euler(static_cast<float>(i) * 360.0f / kKnobs, 0, 0);
      // By default the centres are at -0.06 and 0.06 and each knob is about 0.10 wide, leaving a
      // narrow groove in the middle and staying within the tyre's width.
      const float x = (i % 2 == 0 ? -0.25f : 0.25f) * w;
      // Position and box take the same turn, so each knob keeps facing outward. Its outer face
      // lies at wheelRadius, 0.02 above the tread, so the knobs set the tyre's full radius.
      p.box(math::Rotate(turn, {x, r - 0.025f, 0}), {w * 0.42f, 0.05f, 0.06f}, turn);
    }
  });
  Hang(world, wheel, "Aro", Key("aro", s), Colour(world, "aro", paint.rim), [&](Pieces& p) {
    // A solid disc mostly buried in the tyre; the extra width lets it show 0.005 beyond the
    // shoulder on each side.
    p.axleDisc({0, 0, 0}, r * 0.6f, w + 0.03f);
  });
  Hang(world, wheel, "Cubo", Key("cubo", s), Colour(world, "chassi", paint.frame), [&](Pieces& p) {
    // The widest disc of the wheel, so it stands out past the rim.
    p.axleDisc({0, 0, 0}, 0.065f, w + 0.06f);
    for (const float face : {-1.0f, 1.0f}) {
      // Five spokes, 72 degrees apart, on each face. By default they reach from 0.039 to 0.159 out
      // from the centre, starting inside the hub's 0.065 and ending within the rim's 0.18, and
      // stand 0.009 proud of the rim.
      for (int i = 0; i < 5; ++i) {
        const Quat turn = math::Euler(static_cast<float>(i) * 72, 0, 0);
        p.box(math::Rotate(turn, {face * (w * 0.5f + 0.018f), r * 0.33f, 0}), {0.012f, r * 0.4f, 0.04f}, turn);
      }
    }
  });
}

}  // namespace Ridcore::QuadModel
