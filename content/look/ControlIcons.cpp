/*
 * Draws the control icons pixel by pixel and hands them out as sprites. Of looks in the World's
 * shelf first; on a miss it runs Paint for each pixel, and Paint stacks translucent layers whose
 * edges come from signed distances turned into coverage. Symbol supplies the distance for the
 * white sign on the plate, while the two stick parts are painted without it. DressStick puts those
 * two on a joystick's images.
 */
#include "content/look/ControlIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"

namespace Ridcore::ControlIcons {

using engine::Vec2;
using engine::Vec4;

namespace {

constexpr int kSize = 128;
constexpr float kPixel = 2.0f / kSize;  // one pixel in the [-1, 1] square

// Kept in the World's statics, so sprites are shared within one World and not between Worlds.
struct IconShelf {
  std::map<Icon, engine::SpriteRef> made;
};

// Signed distances (negative inside) in the [-1, 1] square.
float RoundedSquare(Vec2 p, float half, float corner) {
  // Measures from a square shrunk by the corner radius, then takes that radius off again, which
  // rounds the corners. For half 0.94 and corner 0.28, the point (0.94, 0) gives 0.28 - 0.28 = 0,
  // right on the edge.
  const Vec2 q = glm::abs(p) - Vec2(half - corner);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}
float Circle(Vec2 p, float radius) { return glm::length(p) - radius; }
// The width is the full thickness, centred on the radius: 0.9 and 0.14 cover 0.83 to 0.97.
float Ring(Vec2 p, float radius, float width) { return std::fabs(glm::length(p) - radius) - width * 0.5f; }
// A convex polygon, corners counter-clockwise.
float Convex(Vec2 p, std::initializer_list<Vec2> corners) {
  // Inside lies left of every edge: the distance in is the smallest one.
  float inside = 1e9f;
  const Vec2* c = corners.begin();
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = c[i], b = c[(i + 1) % n];
    const Vec2 edge = glm::normalize(b - a);
    // The cross product with a unit edge is the distance to its line, positive on the left. For
    // the Left arrow the origin gets 0.265, 0.3 and 0.265, so the result is -0.265. Corners listed
    // clockwise would leave no inside at all.
    inside = std::min(inside, edge.x * (p.y - a.y) - edge.y * (p.x - a.x));
  }
  return -inside;
}
float Union(float a, float b) { return std::min(a, b); }
// Fades over one pixel across the edge: half covered at d = 0, full half a pixel inside, none half
// a pixel outside.
float Coverage(float d) { return std::clamp(0.5f - d / kPixel, 0.0f, 1.0f); }

// Straight-alpha "over" of a layer of `colour` covering `cover` of the pixel.
Vec4 Over(const Vec4& under, const Vec4& colour, float cover) {
  const float a = colour.w * cover;
  const float out = a + under.w * (1 - a);
  // Where both layers are fully clear there is no colour to recover, and the division below would
  // be by zero.
  if (out <= 0) return {0, 0, 0, 0};
  const engine::Vec3 rgb = (engine::Vec3(colour) * a + engine::Vec3(under) * under.w * (1 - a)) / out;
  return {rgb, out};
}

// Icons without a sign return 1, far enough outside that neither the fill nor the wider outline
// covers anything.
float Symbol(Icon icon, Vec2 p) {
  switch (icon) {
    case Icon::Left:
      return Convex(p, {{-0.5f, 0}, {0.3f, -0.5f}, {0.3f, 0.5f}});
    case Icon::Right:
      return Convex(p, {{0.5f, 0}, {-0.3f, 0.5f}, {-0.3f, -0.5f}});
    case Icon::Throttle:
      return Convex(p, {{0, 0.5f}, {-0.5f, -0.3f}, {0.5f, -0.3f}});
    case Icon::Brake:
      return Convex(p, {{0, -0.5f}, {0.5f, 0.3f}, {-0.5f, 0.3f}});
    case Icon::SecondThrottle:
      return Union(Convex(p, {{0, 0.55f}, {-0.45f, 0.05f}, {0.45f, 0.05f}}),
                   Convex(p, {{0, 0.05f}, {-0.45f, -0.45f}, {0.45f, -0.45f}}));
    case Icon::Wheelie: {
      // An arc rising from the lower left over the top to the right, with its
      // head.
      const Vec2 c{0.05f, -0.25f};
      const float angle = std::atan2(p.y - c.y, p.x - c.x);
      float arc = Ring(p - c, 0.45f, 0.14f);
      // Keeps the part between about 20 and 166 degrees; the lower half has negative angles and
      // goes too. The cut on the right falls near (0.47, -0.10), inside the arrow head, which
      // hides it.
      if (angle < 0.35f || angle > 2.9f) arc = 1;
      return Union(arc, Convex(p, {{0.3f, -0.05f}, {0.52f, -0.42f}, {0.68f, 0.02f}}));
    }
    case Icon::Plate:
    case Icon::StickRing:
    case Icon::StickKnob:
      break;
  }
  return 1;
}

Vec4 Paint(Icon icon, Vec2 p) {
  const Vec4 clear{0, 0, 0, 0};
  if (icon == Icon::StickRing) {
    Vec4 c = Over(clear, {0, 0, 0, 0.18f}, Coverage(Circle(p, 0.95f)));
    // The dark band is twice as wide as the white one drawn over it, so it shows on both sides.
    c = Over(c, {0, 0, 0, 0.35f}, Coverage(Ring(p, 0.9f, 0.14f)));
    return Over(c, {1, 1, 1, 0.8f}, Coverage(Ring(p, 0.9f, 0.07f)));
  }
  if (icon == Icon::StickKnob) {
    Vec4 c = Over(clear, {0, 0, 0, 0.35f}, Coverage(Circle(p, 0.95f)));
    c = Over(c, {0.92f, 0.93f, 0.95f, 0.85f}, Coverage(Circle(p, 0.86f)));
    return Over(c, {1, 1, 1, 0.95f}, Coverage(Circle(p - Vec2(-0.2f, 0.2f), 0.3f)) * 0.6f);
  }
  Vec4 c = Over(clear, {0.05f, 0.06f, 0.08f, 0.4f}, Coverage(RoundedSquare(p, 0.94f, 0.28f)));
  // The absolute distance turns the outline into a band from 0.865 to 0.935, just within the
  // plate's edge at 0.94.
  c = Over(c, {1, 1, 1, 0.75f}, Coverage(std::fabs(RoundedSquare(p, 0.9f, 0.25f)) - 0.035f));
  const float symbol = Symbol(icon, p);
  c = Over(c, {0, 0, 0, 0.5f},
           Coverage(symbol - 0.05f));  // outline, readable on bright ground
  return Over(c, {1, 1, 1, 0.95f}, Coverage(symbol));
}

}  // namespace

engine::SpriteRef Of(engine::World& world, Icon icon) {
  auto& shelf = world.statics<IconShelf>().made;
  if (auto it = shelf.find(icon); it != shelf.end()) return it->second;
  const std::string name = "icone" + std::to_string(static_cast<int>(icon));
  auto texture = std::make_shared<engine::Texture>(kSize, kSize, name);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Samples pixel centres, so x runs from -0.992 to 0.992 and the icon stays symmetric.
      const Vec2 p{(static_cast<float>(x) + 0.5f) * kPixel - 1, (static_cast<float>(y) + 0.5f) * kPixel - 1};
      texture->SetPixel(x, y, Paint(icon, p));
    }
  }
  auto sprite = std::make_shared<const engine::Sprite>(engine::Sprite{name, texture, {0, 0, kSize, kSize}});
  return shelf.emplace(icon, std::move(sprite)).first->second;
}

Icon ForKey(engine::KeyCode key) {
  switch (key) {
    case engine::KeyCode::LeftArrow:
      return Icon::Left;
    case engine::KeyCode::RightArrow:
      return Icon::Right;
    case engine::KeyCode::UpArrow:
      return Icon::Throttle;
    case engine::KeyCode::DownArrow:
      return Icon::Brake;
    case engine::KeyCode::W:
      return Icon::SecondThrottle;
    case engine::KeyCode::Space:
      return Icon::Wheelie;
    default:
      return Icon::Plate;
  }
}

void DressStick(engine::World& world, engine::FloatingJoystick& stick) {
  const std::pair<const char*, Icon> parts[] = {{"Background", Icon::StickRing},
                                                {"Background/Handle", Icon::StickKnob}};
  for (const auto& [path, icon] : parts) {
    engine::Transform* part = stick.transform().Find(path);
    engine::Image* image = part ? part->gameObject().GetComponent<engine::Image>() : nullptr;
    // A stick without this child or without an Image on it is skipped, and the other part is still
    // dressed.
    if (!image) continue;
    image->setSprite(Of(world, icon));
    image->setColor({1, 1, 1, 1});
  }
}

}  // namespace Ridcore::ControlIcons
