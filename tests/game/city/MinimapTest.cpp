// The minimap and the on-screen marker.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/city/LocationMarker.h"
#include "game/city/Minimap.h"
#include "tests/game/city/CityStage.h"

namespace {

using namespace Ridcore;
using citytest::CityStage;
using engine::Vec2;
using engine::Vec3;

// Builds a panel with a picture as its child and puts the Minimap component on the panel. The
// fields are filled after AddComponent and before the caller's first frame, so the component meets
// its reference points and offset when that frame runs. The world owns the objects; the reference
// returned is good until a test destroys the panel.
Minimap& AddMinimap(CityStage& s, std::vector<Vec3> references, Vec2 offset = {0, 0}) {
  engine::RectTransform& panel = engine::RectTransform::Create(s.world, "Minimapa");
  engine::RectTransform& picture = engine::RectTransform::Create(s.world, "Mapa", &panel.transform());
  auto& minimap = panel.gameObject().AddComponent<Minimap>();
  minimap.ReferencePoints = std::move(references);
  minimap.offset = offset;
  // The handle called player holds the map picture, not a bike: its anchoredPosition is what the
  // tests read to see the map slide.
  minimap.player.reset(&picture);
  return minimap;
}

TEST(Minimap, SlidesTheMapAgainstTheLocalBikeAndPlacesOtherRiders) {
  CityStage s;
  // The ratio is the first point divided by the second on each axis: 200 / 1000 = 0.2 and 100 /
  // 500 = 0.2. The offset differs per axis, so swapped axes would show.
  Minimap& minimap = AddMinimap(s, {{200, 100, 0}, {1000, 500, 0}}, {5, 7});
  s.player.transform().setPosition({50, 12, -100});
  s.frame();
  EXPECT_FLOAT_EQ(minimap.ratio.x, 0.2f);
  EXPECT_FLOAT_EQ(minimap.ratio.y, 0.2f);
  // The picture moves opposite to the bike from the offset: x is 5 - 50 x 0.2 = -5, and y uses the
  // bike's z, 7 + 100 x 0.2 = 27.
  EXPECT_EQ(minimap.player->anchoredPosition(), Vec2(5 - 10, 7 + 20));
  // SetObject takes a ground position as x and z and answers relative to the bike, without the
  // panel's offset: (60 - 50) x 0.2 = 2 and (-80 + 100) x 0.2 = 4.
  const Vec2 other = minimap.SetObject({60, -80});  // the bike's height plays no part
  EXPECT_FLOAT_EQ(other.x, 2);
  EXPECT_FLOAT_EQ(other.y, 4);
  EXPECT_EQ(Minimap::Instance(s.world), &minimap);
}

TEST(Minimap, UnusableReferencePointsLogOnceAndKeepMarkersAtTheCentre) {
  // Four inputs that give no ratio: no points, one point, and a second point whose x or y is 0,
  // which would be the divisor.
  const std::vector<std::vector<Vec3>> cases = {{}, {{200, 100, 0}}, {{200, 100, 0}, {0, 500, 0}},
                                                {{200, 100, 0}, {1000, 0, 0}}};
  for (const auto& references : cases) {
    // A new stage for each case starts with an empty log, so the count below belongs to this case
    // alone.
    CityStage s;
    Minimap& minimap = AddMinimap(s, references, {3, 4});
    s.player.transform().setPosition({50, 0, -100});
    // Three frames tell a message logged once from one repeated in each frame, which would count
    // 3.
    s.frames(3);
    EXPECT_EQ(s.log->count("pontos de referência"), 1u) << references.size();
    const Vec2 marker = minimap.SetObject({60, -80});
    EXPECT_FALSE(std::isnan(marker.x) || std::isnan(marker.y));
    EXPECT_EQ(marker, Vec2(0, 0));
    // The picture rests at the offset itself. The bike stands at (50, -100), so a leftover ratio
    // would have moved it away from (3, 4).
    EXPECT_EQ(minimap.player->anchoredPosition(), Vec2(3, 4));
  }
}

// The first minimap to register stays the instance while a second one lives beside it. Once both
// are destroyed and a frame has run, the lookup gives null, and a minimap created later can take
// the place. Equal reference points give a ratio of 1, so the unusable-points path stays out of
// this test.
TEST(Minimap, ANewSceneMinimapTakesTheDestroyedOnesPlace) {
  CityStage s;
  Minimap& first = AddMinimap(s, {{1, 1, 0}, {1, 1, 0}});
  Minimap& second = AddMinimap(s, {{1, 1, 0}, {1, 1, 0}});
  s.frame();
  EXPECT_EQ(Minimap::Instance(s.world), &first);
  s.world.Destroy(first.gameObject());
  s.world.Destroy(second.gameObject());
  s.frame();
  EXPECT_EQ(Minimap::Instance(s.world), nullptr);
  Minimap& third = AddMinimap(s, {{1, 1, 0}, {1, 1, 0}});
  s.frame();
  EXPECT_EQ(Minimap::Instance(s.world), &third);
}

// The order of the two comparisons matters when lo is greater than hi. For {900, 1500, 420} the
// value is below 1500, so 1500 is returned at once; testing the upper bound first would give 420.
// std::clamp is no substitute, since its behaviour is undefined for such a range.
TEST(LocationMarker, ClampTakesTheLowerBoundFirst) {
  struct Case {
    float value, lo, hi, expected;
  };
  // The last case is a marker wider than the screen: the range is empty and the lower bound wins.
  const Case cases[] = {{-300, 50, 1870, 50}, {2000, 50, 1870, 1870}, {900, 50, 1870, 900}, {900, 1500, 420, 1500},
                        {0, 1500, 420, 1500}};
  for (const Case& c : cases) EXPECT_EQ(LocationMarker::ClampLowFirst(c.value, c.lo, c.hi), c.expected);
}

// A camera at the origin looking along +z, a target and a marker image.
struct MarkerStage {
  CityStage stage;
  engine::Camera* camera = nullptr;
  engine::GameObject* target = nullptr;
  engine::Image* image = nullptr;
  LocationMarker* marker = nullptr;

  // Wires camera, target, image and marker before running one frame. The image sits on its own
  // object, apart from the LocationMarker component, so hiding the image leaves the component
  // running and able to show it again.
  explicit MarkerStage(Vec3 targetAt, Vec2 size = {100, 100}) {
    engine::GameObject& eye = stage.object("Camera");
    eye.setTag("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    target = &stage.object("Destino", targetAt);
    image = &engine::RectTransform::Create(stage.world, "Marcador").gameObject().AddComponent<engine::Image>();
    marker = &stage.object("Marcador").AddComponent<LocationMarker>();
    marker->players = {engine::Handle<engine::Transform>(&stage.player.transform())};
    marker->target.reset(&target->transform());
    marker->markerImage.reset(image);
    marker->fixedSize = size;
    stage.frame();
  }
  bool shown() { return image->gameObject().activeSelf(); }
  Vec3 at() { return image->transform().position(); }
};

TEST(LocationMarker, ShowsAFarTargetInFrontClampedToTheScreen) {
  struct Case {
    Vec3 target;
    bool shown;
  };
  // In order: far ahead, far behind, ahead but too near, and far off to the left. The 60 and 40
  // cases bracket the distance at which the marker appears.
  const Case cases[] = {{{0, 0, 60}, true}, {{0, 0, -60}, false}, {{0, 0, 40}, false}, {{-400, 0, 60}, true}};
  for (const Case& c : cases) {
    MarkerStage m(c.target);
    m.stage.frame();
    EXPECT_EQ(m.shown(), c.shown) << c.target.x << "," << c.target.z;
  }
  MarkerStage left({-400, 0, 60});
  left.stage.frame();
  // The default marker is 100 wide, so its centre can come no nearer to the edge than half of
  // that, 50.
  EXPECT_FLOAT_EQ(left.at().x, 50);  // projected far off the left edge
  MarkerStage ahead({0, 0, 60});
  ahead.stage.frame();
  // A target straight ahead must not end up at the left bound, which shows that the 50 above comes
  // from the clamp.
  EXPECT_GT(ahead.at().x, 50);
}

// Both orders of the same two handles are tried, because the rule is the position in the list and
// not the smallest distance. The near object is 5 units from the target, so with it last the
// marker hides; with the bike last it shows.
TEST(LocationMarker, TheLastListedPlayerDecides) {
  MarkerStage m({0, 0, 60});
  engine::GameObject& near = m.stage.object("Perto", {0, 0, 55});
  const engine::Handle<engine::Transform> far(&m.stage.player.transform());
  const engine::Handle<engine::Transform> close(&near.transform());
  m.marker->players = {far, close};
  m.stage.frame();
  EXPECT_FALSE(m.shown());
  m.marker->players = {close, far};
  m.stage.frame();
  EXPECT_TRUE(m.shown());
  // Without a camera the marker hides.
  m.camera->gameObject().SetActive(false);
  // The list still ends with the far bike, so the inactive camera alone accounts for the hidden
  // marker.
  m.stage.frame();
  EXPECT_FALSE(m.shown());
}

TEST(LocationMarker, AMarkerWiderThanTheScreenKeepsItsLeftEdgeOnScreen) {
  MarkerStage m({0, 0, 60}, {3000, 100});
  m.stage.frame();
  EXPECT_TRUE(m.shown());
  // Half of 3000 is 1500, so the centre at 1500 puts the left edge at 0 and lets the right side
  // overhang.
  EXPECT_FLOAT_EQ(m.at().x, 1500);
}

// Built by hand instead of with MarkerStage because the image needs a scaled canvas as its parent.
// Half of the 50 pixels is 25; a clamp that ignored the canvas scale would stop at 50.
TEST(LocationMarker, ClampsByTheMarkersSizeOnScreenUnderAScaledCanvas) {
  CityStage s;
  engine::GameObject& eye = s.object("Camera");
  eye.setTag("MainCamera");
  eye.AddComponent<engine::Camera>();
  engine::GameObject& target = s.object("Destino", {-400, 0, 60});
  engine::RectTransform& canvas = engine::RectTransform::Create(s.world, "Canvas");
  canvas.transform().setLocalScale({0.5f, 0.5f, 1});
  auto& image = engine::RectTransform::Create(s.world, "Marcador", &canvas.transform()).gameObject().AddComponent<engine::Image>();
  auto& marker = s.object("Guia").AddComponent<LocationMarker>();
  marker.players = {engine::Handle<engine::Transform>(&s.player.transform())};
  marker.target.reset(&target.transform());
  marker.markerImage.reset(&image);
  s.frames(2);
  // Asserted first, since the position of a hidden image would say nothing about the clamp.
  ASSERT_TRUE(image.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(image.transform().position().x, 25);  // 100 canvas units are 50 pixels
}

}  // namespace
