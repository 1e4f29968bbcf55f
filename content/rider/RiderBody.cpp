/*
 * Holds the rider's proportions in two tables, one of bones and one of the primitive pieces that
 * cover them, and turns them into objects. BuildSkeleton creates the bones and returns them by
 * name; Dress and AddHelmet then hang pieces on that result, so the skeleton comes first. The
 * rider and the ragdoll use the same tables and therefore match in size, while a target skeleton
 * can be built without being dressed.
 */
#include "content/rider/RiderBody.h"

#include "content/Visuals.h"
#include "engine/core/World.h"
#include "engine/render/Primitives.h"

namespace Ridcore::RiderBody {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;

namespace {

const Vec4 kJacket{0.12f, 0.16f, 0.38f, 1};
const Vec4 kJacketStripe{0.9f, 0.9f, 0.92f, 1};
const Vec4 kJeans{0.16f, 0.2f, 0.28f, 1};
const Vec4 kLeather{0.06f, 0.06f, 0.07f, 1};
const Vec4 kSkin{0.86f, 0.66f, 0.52f, 1};
const Vec4 kHelmetPaint{0.92f, 0.78f, 0.1f, 1};
const Vec4 kVisor{0.05f, 0.07f, 0.1f, 1};

enum class Shape { Box, Capsule, Sphere };

// Left and right pieces share one key, which names both mesh and material, so their size and
// colour must stay equal. A piece that differs needs a key of its own.
struct Piece {
  const char* bone;
  const char* key;  // mesh and material name
  Shape shape;
  Vec3 size;        // box size; capsule (radius, height, -); sphere (radius, -, -)
  Vec3 offset;      // centre in the bone's frame
  Vec4 colour;
};

std::shared_ptr<engine::Mesh> MakeMesh(Shape shape, const Vec3& size) {
  switch (shape) {
    case Shape::Box: return engine::primitives::Box(size);
    case Shape::Capsule: return engine::primitives::Capsule(size.x, size.y, 16, 6);
    case Shape::Sphere: return engine::primitives::Sphere(size.x, 18, 12);
  }
  // Reached only by a value outside the enum; a box stands in for it.
  return engine::primitives::Box(size);
}

const std::vector<Piece>& Pieces() {
  // The stripe is 0.01 wider and deeper than the torso, so it stands out 0.005 on each side; at
  // equal size the faces would coincide and flicker.
  static const std::vector<Piece> pieces{
      {kHips, "rider.pelvis", Shape::Box, {0.34f, 0.2f, 0.24f}, {0, 0, 0}, kJeans},
      {kSpine, "rider.torso", Shape::Box, {0.38f, 0.46f, 0.24f}, {0, 0.27f, 0}, kJacket},
      {kSpine, "rider.stripe", Shape::Box, {0.39f, 0.05f, 0.25f}, {0, 0.2f, 0}, kJacketStripe},
      {kSpine, "rider.neck", Shape::Capsule, {0.055f, 0.16f, 0}, {0, 0.53f, 0}, kSkin},
      {kHead, "rider.head", Shape::Sphere, {0.11f, 0, 0}, {0, 0.11f, 0.01f}, kSkin},
      {kLeftArm, "rider.upperarm", Shape::Capsule, {0.065f, 0.36f, 0}, {0, -0.16f, 0}, kJacket},
      {kRightArm, "rider.upperarm", Shape::Capsule, {0.065f, 0.36f, 0}, {0, -0.16f, 0}, kJacket},
      {kLeftForeArm, "rider.forearm", Shape::Capsule, {0.055f, 0.34f, 0}, {0, -0.15f, 0}, kJacket},
      {kRightForeArm, "rider.forearm", Shape::Capsule, {0.055f, 0.34f, 0}, {0, -0.15f, 0}, kJacket},
      {kLeftHand, "rider.glove", Shape::Box, {0.08f, 0.11f, 0.06f}, {0, -0.05f, 0}, kLeather},
      {kRightHand, "rider.glove", Shape::Box, {0.08f, 0.11f, 0.06f}, {0, -0.05f, 0}, kLeather},
      {kLeftUpLeg, "rider.thigh", Shape::Capsule, {0.085f, 0.5f, 0}, {0, -0.21f, 0}, kJeans},
      {kRightUpLeg, "rider.thigh", Shape::Capsule, {0.085f, 0.5f, 0}, {0, -0.21f, 0}, kJeans},
      {kLeftLeg, "rider.shin", Shape::Capsule, {0.07f, 0.46f, 0}, {0, -0.2f, 0}, kJeans},
      {kRightLeg, "rider.shin", Shape::Capsule, {0.07f, 0.46f, 0}, {0, -0.2f, 0}, kJeans},
      {kLeftFoot, "rider.boot", Shape::Box, {0.11f, 0.1f, 0.26f}, {0, -0.04f, 0.06f}, kLeather},
      {kRightFoot, "rider.boot", Shape::Box, {0.11f, 0.1f, 0.26f}, {0, -0.04f, 0.06f}, kLeather},
  };
  return pieces;
}

void ShowPiece(engine::World& world, GameObject& parent, const Piece& piece) {
  Visuals& visuals = Visuals::Of(world);
  GameObject& object = world.CreateGameObject(piece.key, &parent.transform());
  object.transform().setLocalPosition(piece.offset);
  // Shape and size are copied so the lambda holds no reference to the piece: AddHelmet passes
  // temporaries, which are gone once the call ends.
  const Shape shape = piece.shape;
  const Vec3 size = piece.size;
  Visuals::Show(object, visuals.mesh(piece.key, [shape, size] { return MakeMesh(shape, size); }),
                visuals.colour(piece.key, piece.colour));
}

}  // namespace

// A child's offset repeats its parent limb's reach: the forearm starts 0.33 down the upper arm,
// whose length is 0.33. Seated angles add up along a chain. Leaving the small sideways angles
// aside, the thigh's -72 and shin's 78 leave the shin 6 degrees from vertical, and the foot's -8
// brings the boot to -2, nearly level. The head's -30 likewise undoes most of the spine's 32.
const std::vector<Bone>& Bones() {
  // Seated: leaning into the bars, thighs along the tank, shins down to the
  // pegs, arms reaching forward (the hand constraints finish the reach).
  static const std::vector<Bone> bones{
      {kHips, nullptr, {0, 0.1f, 0}, {0, 0, 0}, false, 0.2f, 0.14f},
      {kSpine, kHips, {0, 0.08f, 0}, {32, 0, 0}, true, 0.5f, 0.17f},
      {kHead, kSpine, {0, 0.6f, 0}, {-30, 0, 0}, true, 0.24f, 0.12f},
      {kLeftArm, kSpine, {-0.25f, 0.46f, 0}, {-70, 0, -4}, true, 0.33f, 0.06f},
      {kLeftForeArm, kLeftArm, {0, -0.33f, 0}, {-12, 0, 0}, true, 0.31f, 0.05f},
      {kLeftHand, kLeftForeArm, {0, -0.31f, 0}, {0, 0, 0}, false, 0, 0},
      {kRightArm, kSpine, {0.25f, 0.46f, 0}, {-70, 0, 4}, true, 0.33f, 0.06f},
      {kRightForeArm, kRightArm, {0, -0.33f, 0}, {-12, 0, 0}, true, 0.31f, 0.05f},
      {kRightHand, kRightForeArm, {0, -0.31f, 0}, {0, 0, 0}, false, 0, 0},
      {kLeftUpLeg, kHips, {-0.12f, -0.03f, 0}, {-72, 0, -12}, true, 0.42f, 0.08f},
      {kLeftLeg, kLeftUpLeg, {0, -0.44f, 0}, {78, 0, 0}, true, 0.42f, 0.065f},
      {kLeftFoot, kLeftLeg, {0, -0.44f, 0}, {-8, 0, 0}, false, 0, 0},
      {kRightUpLeg, kHips, {0.12f, -0.03f, 0}, {-72, 0, 12}, true, 0.42f, 0.08f},
      {kRightLeg, kRightUpLeg, {0, -0.44f, 0}, {78, 0, 0}, true, 0.42f, 0.065f},
      {kRightFoot, kRightLeg, {0, -0.44f, 0}, {-8, 0, 0}, false, 0, 0},
  };
  return bones;
}

std::map<std::string, GameObject*> BuildSkeleton(engine::World& world, engine::Transform& holder, bool seated,
                                                 const std::string& tag) {
  std::map<std::string, GameObject*> out;
  for (const Bone& bone : Bones()) {
    // The parent is looked up among the bones made so far; at() throws if a bone is listed ahead
    // of its parent.
    engine::Transform& parent = bone.parent ? out.at(bone.parent)->transform() : holder;
    GameObject& object = world.CreateGameObject(bone.name, &parent);
    object.transform().setLocalPosition(bone.position);
    // Unseated bones get no rotation, which leaves them in the rest pose.
    if (seated) object.transform().setLocalRotation(math::Euler(bone.seated));
    if (!tag.empty()) object.setTag(tag);
    out[bone.name] = &object;
  }
  return out;
}

void Dress(engine::World& world, const std::map<std::string, GameObject*>& bones) {
  for (const Piece& piece : Pieces()) {
    // Pieces whose bone is not in the map are skipped, so a partial skeleton can be dressed too.
    auto it = bones.find(piece.bone);
    if (it != bones.end()) ShowPiece(world, *it->second, piece);
  }
}

// Shell and visor hang under one object, so the whole helmet can be hidden or moved through the
// returned reference. The shell's radius of 0.155 clears the head's 0.11. The visor's front face
// lies at 0.13 + 0.03 = 0.16, just ahead of the shell's 0.15, so it shows.
GameObject& AddHelmet(engine::World& world, GameObject& head) {
  GameObject& helmet = world.CreateGameObject(kHelmet, &head.transform());
  ShowPiece(world, helmet, {kHead, "rider.helmet", Shape::Sphere, {0.155f, 0, 0}, {0, 0.12f, -0.005f}, kHelmetPaint});
  ShowPiece(world, helmet, {kHead, "rider.visor", Shape::Box, {0.2f, 0.08f, 0.06f}, {0, 0.12f, 0.13f}, kVisor});
  return helmet;
}

}  // namespace Ridcore::RiderBody
