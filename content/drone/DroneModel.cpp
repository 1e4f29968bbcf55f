/*
 * Builds the quadcopter from scaled spheres, boxes and cylinders, grouped by material. For each
 * group a callback fills a Pieces list, the list is merged into one mesh, and the mesh is shown by
 * its own child object under the model. All positions are in the drone's space with the lens at
 * the origin, and most derive from the shell's centre and the four motor hubs, so moving the shell
 * carries the arms, rotors, skids and lights along but not the gimbal.
 */
#include "content/drone/DroneModel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Visuals.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace Ridcore::DroneModel {

using engine::MeshPart;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;
namespace primitives = engine::primitives;

namespace {

// Arm length from the centre to each motor, along the diagonals.
constexpr float kArm = 0.17f;
// The shell's centre above and behind the lens.
const Vec3 kShell{0, 0.07f, -0.09f};

const Vec4 kShellWhite{0.93f, 0.94f, 0.95f, 1};
const Vec4 kCanopy{0.93f, 0.5f, 0.1f, 1};
const Vec4 kDark{0.12f, 0.12f, 0.14f, 1};
const Vec4 kBlade{0.75f, 0.77f, 0.8f, 1};

// Pieces of one material in the drone's space, merged into one mesh.
struct Pieces {
  std::vector<MeshPart> parts;

  // The matrix scales the mesh first, then rotates it, then moves it to the centre, so size is
  // given along the mesh's own axes.
  void add(const std::shared_ptr<const engine::Mesh>& mesh, const Vec3& centre, const Vec3& size,
           const Quat& rotation = math::kIdentity) {
    parts.push_back({mesh, math::TRS(centre, rotation, size)});
  }
  void blob(const Vec3& centre, const Vec3& size) {
    // With a radius of 0.5 the sphere is one unit across, so size gives full widths, not radii.
    // The mesh is created on first use and shared by later calls.
    static const std::shared_ptr<const engine::Mesh> sphere = primitives::Sphere(0.5f, 20, 12);
    add(sphere, centre, size);
  }
  void box(const Vec3& centre, const Vec3& size, const Quat& rotation = math::kIdentity) {
    static const std::shared_ptr<const engine::Mesh> unit = primitives::Box({1, 1, 1});
    add(unit, centre, size, rotation);
  }
  // A round bar from `from` to `to`.
  void bar(const Vec3& from, const Vec3& to, float radius) {
    static const std::shared_ptr<const engine::Mesh> cylinder = primitives::Cylinder(1, 1, 12);
    const Vec3 along = to - from;
    // The cylinder stands upright with unit height, so it is stretched along y to the bar's
    // length, turned from up to the bar's direction and centred on the midpoint. The two ends must
    // differ, as equal ends give no direction.
    add(cylinder, (from + to) * 0.5f, {radius, math::Magnitude(along), radius}, math::FromToRotation(math::kUp, along));
  }
  // An upright disc or drum.
  void drum(const Vec3& centre, float radius, float height) {
    static const std::shared_ptr<const engine::Mesh> cylinder = primitives::Cylinder(1, 1, 16);
    add(cylinder, centre, {radius, height, radius});
  }
};

// The four motor hubs, front right first, in the drone's space.
std::vector<Vec3> Motors() {
  // The arm's length split equally over x and z: 0.17 * 0.7071 is about 0.12. The order matters to
  // the lights, which take hubs 0 and 1 as the front and 2 and 3 as the back.
  const float d = kArm * 0.7071f;
  return {kShell + Vec3(d, 0.01f, d), kShell + Vec3(-d, 0.01f, d), kShell + Vec3(d, 0.01f, -d),
          kShell + Vec3(-d, 0.01f, -d)};
}

std::shared_ptr<engine::Material> Lamp(Visuals& visuals, const std::string& name, const Vec4& colour) {
  auto material = visuals.colour(name, colour);
  // A material that already has emission switched on is returned as it is, keeping its emission
  // colour.
  if (!material->IsKeywordEnabled(engine::Material::kEmissionKeyword)) {
    material->EnableKeyword(engine::Material::kEmissionKeyword);
    material->SetColor(engine::Material::kEmissionColor, colour);
  }
  return material;
}

void Piece(engine::World& world, engine::GameObject& holder, const std::string& name,
           std::shared_ptr<engine::Material> material, const std::function<void(Pieces&)>& build) {
  // The key comes from the piece's name, so each piece needs a name of its own. The callback
  // captures by reference and has to run before this function returns.
  auto mesh = Visuals::Of(world).mesh("drone." + name, [&] {
    Pieces p;
    build(p);
    return engine::Mesh::Merge(name, p.parts);
  });
  Visuals::Show(world.CreateGameObject(name, &holder.transform()), std::move(mesh), std::move(material));
}

}  // namespace

engine::GameObject& Build(engine::World& world, engine::Transform& parent) {
  Visuals& visuals = Visuals::Of(world);
  engine::GameObject& model = world.CreateGameObject(kName, &parent);
  const std::vector<Vec3> motors = Motors();

  // The arms end 0.01 below the hub points, inside the motor bells added further down.
  Piece(world, model, "Carcaca", visuals.colour("drone.carcaca", kShellWhite), [&](Pieces& p) {
    p.blob(kShell, {0.15f, 0.07f, 0.24f});
    p.blob(kShell + Vec3(0, -0.015f, 0.08f), {0.1f, 0.05f, 0.1f});  // the nose over the gimbal
    for (const Vec3& m : motors) p.bar(kShell, m - Vec3(0, 0.01f, 0), 0.011f);
  });
  Piece(world, model, "Cupula", visuals.colour("drone.cupula", kCanopy), [&](Pieces& p) {
    p.blob(kShell + Vec3(0, 0.028f, -0.01f), {0.1f, 0.04f, 0.15f});
    for (const Vec3& m : motors) p.drum(m + Vec3(0, 0.012f, 0), 0.024f, 0.006f);  // motor caps
  });
  Piece(world, model, "Mecanica", visuals.colour("drone.mecanica", kDark), [&](Pieces& p) {
    for (const Vec3& m : motors) {
      // Heights around a hub: the bell runs from -0.024 to 0.008, the cap from 0.009 to 0.015 and
      // the shaft from 0.014 to 0.026, just under the blades at 0.027.
      p.drum(m - Vec3(0, 0.008f, 0), 0.022f, 0.032f);  // motor bell
      p.drum(m + Vec3(0, 0.02f, 0), 0.006f, 0.012f);   // shaft
    }
    // Landing skids: two legs each side down to a bar along the length.
    for (const float side : {-1.0f, 1.0f}) {
      // The foot lies at y 0.07 - 0.11 = -0.04, below the camera ball's lowest point at about
      // -0.023, so the skids reach the ground first.
      const Vec3 foot = kShell + Vec3(side * 0.075f, -0.11f, 0);
      for (const float end : {-1.0f, 1.0f}) {
        p.bar(kShell + Vec3(side * 0.045f, -0.02f, end * 0.05f), foot + Vec3(0, 0, end * 0.05f), 0.006f);
      }
      p.bar(foot - Vec3(0, 0, 0.1f), foot + Vec3(0, 0, 0.1f), 0.007f);
    }
    // Gimbal: a yoke and the camera ball, lens at the origin facing +z.
    p.bar({0, 0.035f, 0}, {0, 0.015f, -0.01f}, 0.008f);
    p.blob({0, 0, -0.012f}, {0.045f, 0.045f, 0.045f});
  });
  Piece(world, model, "Helices", visuals.colour("drone.helices", kBlade), [&](Pieces& p) {
    // Two blades per rotor, turned differently on each so the four look in motion.
    const float turns[] = {20, 75, 130, 160};
    // The turns table is read by hub index and needs an entry for each motor.
    for (size_t i = 0; i < motors.size(); ++i) {
      const Vec3 hub = motors[i] + Vec3(0, 0.027f, 0);
      const Quat spin = math::Euler(0, turns[i], 0);
      // Each blade is 0.1 long and shifted by half of that, so it starts at the hub and reaches
      // 0.1 outwards. Neighbouring hubs are about 0.24 apart, so the rotors don't touch. The
      // opposite tilts make the two blades mirror each other.
      p.box(hub + math::Rotate(spin, {0, 0, 0.05f}), {0.02f, 0.003f, 0.1f}, spin * math::Euler(6, 0, 0));
      p.box(hub + math::Rotate(spin, {0, 0, -0.05f}), {0.02f, 0.003f, 0.1f}, spin * math::Euler(-6, 0, 0));
    }
  });
  Piece(world, model, "Lente", Lamp(visuals, "drone.lente", {0.15f, 0.35f, 0.8f, 1}), [](Pieces& p) {
    // A bar only 0.012 long with a radius of 0.013 is a flat disc facing +z. The ball's front is
    // at z 0.0105, so the disc stands out by about 0.005.
    p.bar({0, 0, 0.004f}, {0, 0, 0.016f}, 0.013f);
  });
  Piece(world, model, "LuzesFrente", Lamp(visuals, "drone.luz.frente", {0.2f, 1, 0.35f, 1}), [&](Pieces& p) {
    // The lamp's centre is 0.03 below the hub and its radius 0.007, so its top just meets the
    // underside of the motor bell.
    for (size_t i = 0; i < 2; ++i) p.blob(motors[i] - Vec3(0, 0.03f, 0), {0.014f, 0.014f, 0.014f});
  });
  Piece(world, model, "LuzesTras", Lamp(visuals, "drone.luz.tras", {1, 0.12f, 0.1f, 1}), [&](Pieces& p) {
    for (size_t i = 2; i < 4; ++i) p.blob(motors[i] - Vec3(0, 0.03f, 0), {0.014f, 0.014f, 0.014f});
  });
  return model;
}

}  // namespace Ridcore::DroneModel
