/*
 * Works out the whole city as plain data: blocks, boxes, ramps, trees, markings and anchors, with
 * no world objects involved. Make runs the plan steps in a fixed order, since later steps read or
 * extend what earlier ones stored, above all the block list. Positions are derived from
 * StreetLine, which places the street centres 72 m apart around the origin. Random choices come
 * from seeded generators, so the number and order of draws are part of the result.
 */
#include "content/city/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Ridcore {

using engine::Vec2;
using engine::Vec3;

namespace {

// Four blocks in a row have five streets around and between them, the outer two belonging to the
// ring road.
constexpr int kLines = CityLayout::kBlocksPerSide + 1;
constexpr float kHalfStreet = CityLayout::kStreetWidth * 0.5f;
constexpr float kFloor = 3.5f;
constexpr float kBay = 4;
// Matches the size of the facade palette used for drawing, which wraps larger numbers round.
constexpr int kFacadeColours = 6;
// Where the central avenue ends: north of this crossing lies the jump area.
constexpr int kAvenue = 2;
// Row index counted from the south, so this is the northernmost of the four.
constexpr int kJumpRow = 3;

// The generator every plan step draws from, so one seed gives one city.
class Dice {
 public:
  // Each draw advances the generator. An extra, missing or reordered draw changes everything
  // planned after it from the same Dice.
  explicit Dice(uint32_t seed) : engine_(seed) {}
  // Both ends are included, unlike the float version below. The argument types choose between the
  // two, and mixing an int with a float does not compile.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
  float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine_); }
  bool chance(float p) { return between(0.0f, 1.0f) < p; }

 private:
  std::mt19937 engine_;
};

// Cuts `length` into pieces of whole bays, none shorter than `shortest`.
std::vector<float> Cut(float length, float shortest, float longest, Dice& dice) {
  std::vector<float> pieces;
  float left = length;
  // Stopping at longest + shortest guarantees that more than `shortest` is left after each cut.
  // With limits 12 and 24, a first piece has 3 to 6 bays; a 54 m lot cut at 20 leaves 34, which is
  // not above 36, so the loop ends.
  while (left > longest + shortest) {
    const int bays = dice.between(static_cast<int>(shortest / kBay), static_cast<int>(longest / kBay));
    pieces.push_back(static_cast<float>(bays) * kBay);
    left -= pieces.back();
  }
  // The last piece takes whatever remains, so the pieces add up to `length`. It can be longer than
  // `longest` and need not be whole bays, like the 34 above. A length too short to cut comes back
  // as one piece.
  pieces.push_back(left);
  return pieces;
}

// Storeys times 3.5 m, both limits included: 2 to 8 storeys give 7 to 28 m.
float Height(Dice& dice, int fewest, int most) { return static_cast<float>(dice.between(fewest, most)) * kFloor; }

}  // namespace

float CityLayout::StreetLine(int index) {
  // Gives -144, -72, 0, 72 and 144 for indices 0 to 4, so the central avenue runs along x = 0.
  return (static_cast<float>(index) - static_cast<float>(kBlocksPerSide) * 0.5f) * kPitch;
}

// 144 + 6 + 20 = 170.
float CityLayout::InnerHalfExtent() { return StreetLine(kBlocksPerSide) + kHalfStreet + kBeltDepth; }

const CityLayout& CityLayout::Default() {
  // Planned on the first call and kept until the program ends, so callers may hold the reference.
  static const CityLayout layout = Make(kDefaultSeed);
  return layout;
}

// planBlocks comes first because the other steps build on its list. planBelt has to follow
// planBuildings: it adds blocks of kind Buildings, which planBuildings would otherwise cut into
// lots. planMarkings needs the blocks to tell where streets exist.
CityLayout CityLayout::Make(uint32_t seed) {
  CityLayout city;
  city.planBlocks();
  city.planBuildings(seed);
  city.planBelt(seed + 1);
  city.planPlaces();
  city.planMarkings();
  return city;
}

void CityLayout::planBlocks() {
  // `i` counts blocks eastwards and `j` northwards, from the south-west corner.
  auto kindAt = [](int i, int j) {
    if (i == 1 && j == 1) return BlockKind::Park;
    if (i == 1 && j == 2) return BlockKind::Square;
    if (i == 2 && j == 2) return BlockKind::GasStation;
    if (i == 3 && j == 0) return BlockKind::QuadLot;
    if ((i == kAvenue - 1 || i == kAvenue) && j == kJumpRow) return BlockKind::JumpArea;
    return BlockKind::Buildings;
  };
  for (int j = 0; j < kBlocksPerSide; ++j) {
    for (int i = 0; i < kBlocksPerSide; ++i) {
      const BlockKind kind = kindAt(i, j);
      // The two jump-area blocks are one open plaza across the avenue's end.
      if (kind == BlockKind::JumpArea && i == kAvenue) continue;
      CityBlock block;
      block.kind = kind;
      // Half a street in from each centre line: block 0 runs from -144 + 6 = -138 to -72 - 6 =
      // -78, which is 60 m.
      block.min = {StreetLine(i) + kHalfStreet, StreetLine(j) + kHalfStreet};
      // The jump area reaches over the next block as well, from x = -66 to 66, and so covers the
      // avenue's last stretch. That is what makes onStreet refuse it and keeps markings off it.
      const int east = kind == BlockKind::JumpArea ? i + 2 : i + 1;
      block.max = {StreetLine(east) - kHalfStreet, StreetLine(j + 1) - kHalfStreet};
      block.raised = kind == BlockKind::Buildings || kind == BlockKind::Park || kind == BlockKind::Square;
      blocks_.push_back(block);
    }
  }
}

void CityLayout::planBuildings(uint32_t seed) {
  Dice dice(seed);
  for (const CityBlock& block : blocks_) {
    if (block.kind != BlockKind::Buildings) continue;
    // The pavement is taken off every side, leaving 54 of the block's 60 m for lots.
    const Vec2 lotMin = block.min + Vec2(kPavementWidth), lotMax = block.max - Vec2(kPavementWidth);
    const std::vector<float> columns = Cut(lotMax.x - lotMin.x, 12, 24, dice);
    const std::vector<float> rows = Cut(lotMax.y - lotMin.y, 12, 24, dice);
    float z = lotMin.y;
    for (size_t r = 0; r < rows.size(); ++r) {
      float x = lotMin.x;
      for (size_t c = 0; c < columns.size(); ++c) {
        // A lot with neighbours on all four sides. It occurs only when both directions are cut
        // into three, and then it is the middle one.
        const bool inner = r > 0 && r + 1 < rows.size() && c > 0 && c + 1 < columns.size();
        // Lots along the edge are always built, so the street front has no holes; an inner one
        // stays an empty yard half the time. The short circuit means edge lots draw no number
        // here, so swapping the two tests would change the city.
        if (!inner || dice.chance(0.5f)) {
          CityBox b;
          // Taken off each side, so neighbouring buildings stand 1 m apart.
          const float gap = 0.5f;
          const bool tower = dice.chance(0.1f);
          b.min = {x + gap, kKerbHeight, z + gap};
          // About one building in ten is a tower of 11 to 14 storeys, 38.5 to 49 m. Only the
          // chosen branch draws a number.
          b.max = {x + columns[c] - gap, kKerbHeight + (tower ? Height(dice, 11, 14) : Height(dice, 2, 8)),
                   z + rows[r] - gap};
          b.colour = dice.between(0, kFacadeColours - 1);
          buildings_.push_back(b);
        }
        x += columns[c];
      }
      z += rows[r];
    }
  }
}

void CityLayout::planBelt(uint32_t seed) {
  Dice dice(seed);
  const float inner = StreetLine(kBlocksPerSide) + kHalfStreet;  // the ring road's outer kerb
  const float outer = InnerHalfExtent();
  // The belt's houses stand between 153 and 168 m from the centre: 3 m of pavement in front and 2
  // m free before the wall at 170.
  const float front = inner + kPavementWidth, back = outer - 2;
  // The belt's slab (its pavement along the ring road), as four raised blocks.
  const CityBlock sides[] = {
      {BlockKind::Buildings, {-outer, inner}, {outer, outer}, true},
      {BlockKind::Buildings, {-outer, -outer}, {outer, -inner}, true},
      {BlockKind::Buildings, {inner, -inner}, {outer, inner}, true},
      {BlockKind::Buildings, {-outer, -inner}, {-inner, inner}, true},
  };
  // These lie beyond the ring road's outer kerb, where onStreet has already said no.
  for (const CityBlock& side : sides) blocks_.push_back(side);

  // A closed row of buildings on each side: north and south span the
  // corners, east and west fill in between.
  auto row = [&](float from, float to, bool alongX, float sign) {
    // Places houses edge to edge from `from` to `to`, without the gap used inside the city, so
    // each row is closed. `alongX` picks the axis the row follows and `sign` the side of the city.
    float at = from;
    for (const float width : Cut(to - from, 12, 28, dice)) {
      CityBox b;
      const float height = kKerbHeight + Height(dice, 3, 8);
      const float near = sign * front, far = sign * back;
      // On the negative side near is -153 and far is -168, so they are sorted to keep min below
      // max.
      const Vec2 across{std::min(near, far), std::max(near, far)};
      b.min = alongX ? Vec3(at, kKerbHeight, across.x) : Vec3(across.x, kKerbHeight, at);
      b.max = alongX ? Vec3(at + width, height, across.y) : Vec3(across.y, height, at + width);
      b.colour = dice.between(0, kFacadeColours - 1);
      buildings_.push_back(b);
      at += width;
    }
  };
  row(-outer, outer, true, 1);
  row(-outer, outer, true, -1);
  // Stops at 153 m, the front of the north and south rows, so the rows meet at the corners without
  // overlapping.
  row(-front, front, false, 1);
  row(-front, front, false, -1);

  // The boundary wall just outside the belt.
  const float t = kWallThickness, h = 8;
  // The north and south walls include the corners, 2 m past `outer` at each end, and the east and
  // west ones fit between them. The inner faces stand at InnerHalfExtent.
  walls_.push_back({{-outer - t, 0, outer}, {outer + t, h, outer + t}, 0});
  walls_.push_back({{-outer - t, 0, -outer - t}, {outer + t, h, -outer}, 0});
  walls_.push_back({{outer, 0, -outer}, {outer + t, h, outer}, 0});
  walls_.push_back({{-outer - t, 0, -outer}, {-outer, h, outer}, 0});
}

void CityLayout::planPlaces() {
  const float avenue = StreetLine(kAvenue);
  const float y = 0;
  // A fixed seed, separate from the city's, so the park's trees stay the same whatever seed Make
  // is given.
  Dice dice(7);
  for (const CityBlock& block : blocks_) {
    const Vec2 centre = (block.min + block.max) * 0.5f;
    switch (block.kind) {
      case BlockKind::Park: {
        anchors_.push_back({kAnchorPark, {centre.x, kKerbHeight, centre.y}, 0});
        // Trees in the four lawns between the cross paths, and a basin in the
        // middle.
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
          // Quadrants 0 to 3 are south-west, south-east, north-west and north-east.
          const float sx = quadrant % 2 ? 1.0f : -1.0f, sz = quadrant / 2 ? 1.0f : -1.0f;
          for (int n = 0; n < 6; ++n) {
            // The lawns reach from 1.5 to 27 m from the centre, so offsets of 5 to 24 keep trunks
            // clear of the paths, the pavement and the basin, which ends at 3 m.
            const Vec3 base{centre.x + sx * dice.between(5.0f, 24.0f), kKerbHeight,
                            centre.y + sz * dice.between(5.0f, 24.0f)};
            trees_.push_back({base, dice.between(5.0f, 8.0f)});
          }
        }
        props_.push_back(
            {{centre.x - 3, kKerbHeight, centre.y - 3}, {centre.x + 3, kKerbHeight + 0.6f, centre.y + 3}, 0});
        break;
      }
      case BlockKind::Square: {
        anchors_.push_back({kAnchorWalkerArea, {centre.x, kKerbHeight, centre.y}, 0});
        for (const float dx : {-14.0f, 14.0f}) {
          for (const float dz : {-14.0f, 14.0f}) {
            props_.push_back({{centre.x + dx - 1.5f, kKerbHeight, centre.y + dz - 1.5f},
                              {centre.x + dx + 1.5f, kKerbHeight + 0.6f, centre.y + dz + 1.5f},
                              0});
            // Rooted on the planter's top, 0.6 m above the slab.
            trees_.push_back({{centre.x + dx, kKerbHeight + 0.6f, centre.y + dz}, 6});
          }
        }
        props_.push_back({{centre.x - 1, kKerbHeight, centre.y - 1}, {centre.x + 1, kKerbHeight + 4, centre.y + 1}, 0});
        break;
      }
      case BlockKind::GasStation: {
        // Forecourt open to the avenue (west side), two pump islands under a
        // canopy, the shop at the back.
        const float x0 = block.min.x, z0 = block.min.y;
        // The last number in a station box picks its material from the station's own list, not a
        // facade colour. The layout mirrors about z0 + 30: islands, pumps, posts and canopy lie
        // evenly on both sides of it.
        gasStation_.push_back({{x0 + 12, y, z0 + 20}, {x0 + 14, y + 0.25f, z0 + 26}, 1});  // islands
        gasStation_.push_back({{x0 + 12, y, z0 + 34}, {x0 + 14, y + 0.25f, z0 + 40}, 1});
        gasStation_.push_back({{x0 + 12.4f, y, z0 + 22}, {x0 + 13.6f, y + 1.7f, z0 + 23.2f}, 2});  // pumps
        gasStation_.push_back({{x0 + 12.4f, y, z0 + 36.8f}, {x0 + 13.6f, y + 1.7f, z0 + 38}, 2});
        for (const float px : {x0 + 6.0f, x0 + 20.0f}) {  // canopy posts
          for (const float pz : {z0 + 16.0f, z0 + 44.0f})
            gasStation_.push_back({{px - 0.25f, y, pz - 0.25f}, {px + 0.25f, 5, pz + 0.25f}, 3});
        }
        // Its underside is at 5 m, where the posts end, and it overhangs their centres by 1 m all
        // round.
        gasStation_.push_back({{x0 + 5, 5, z0 + 15}, {x0 + 21, 5.7f, z0 + 45}, 4});           // canopy roof
        gasStation_.push_back({{x0 + 1, y, z0 + 55}, {x0 + 1.5f, 9, z0 + 55.5f}, 3});         // sign pole
        gasStation_.push_back({{x0 + 0.6f, 9, z0 + 53.5f}, {x0 + 1.9f, 11.5f, z0 + 57}, 5});  // sign board
        // Stored with the buildings and not the station boxes, so it is drawn with facade and
        // roof, and here 5 is a facade colour.
        buildings_.push_back({{x0 + 34, y, z0 + 10}, {x0 + 56, 4.5f, z0 + 50}, 5});           // the shop
        // Three metres east of the islands, midway between the two and still under the canopy.
        anchors_.push_back({kAnchorGasPump, {x0 + 17, y, z0 + 30}, 0});
        break;
      }
      case BlockKind::JumpArea: {
        anchors_.push_back({kAnchorJumpArea, {centre.x, y, centre.y}, 0});
        // The avenue runs straight into the big kicker (as wide as both lanes);
        // a table and a steep kicker to either side.
        ramps_.push_back({{avenue, y, block.min.y + 8}, 0, 14, 6, kStreetWidth - 2, 0});
        ramps_.push_back({{avenue - 36, y, block.min.y + 6}, 0, 16, 5, 6, 8});
        // This kicker and the table opposite stand 36 m either side of the avenue, well inside the
        // plaza's edges at 66 m.
        ramps_.push_back({{avenue + 36, y, block.min.y + 6}, 0, 22, 5, 6, 0});
        break;
      }
      case BlockKind::QuadLot: {
        anchors_.push_back({kAnchorQuadArea, {centre.x, y, centre.y}, 0});
        // The two tables lie 24 m apart and climb in opposite directions. Each is about 9.9 m
        // long: the first runs north from 10 m south of the centre, the second south from 2 m
        // north of it.
        ramps_.push_back({{centre.x - 12, y, centre.y - 10}, 0, 10, 3, 8, 4});
        ramps_.push_back({{centre.x + 12, y, centre.y + 2}, 180, 10, 3, 8, 4});
        break;
      }
      case BlockKind::Buildings:
        break;
    }
  }

  // Deliveries: collected at the kerb of the south-west block, dropped off at
  // the kerbs of three blocks far from it.
  const float kerbSide = kHalfStreet - 2;
  // Adding 36 to a street line gives the middle of the next block, and kerbSide is 4, so each
  // delivery point lies on the asphalt 2 m from a kerb. This one is at x = -76, beside the kerb at
  // -78.
  anchors_.push_back({kAnchorPickup, {StreetLine(1) - kerbSide, y, StreetLine(0) + 36}, 0});
  anchors_.push_back({std::string(kAnchorDropOffPrefix) + "1", {StreetLine(3) + kerbSide, y, StreetLine(3) + 36}, 0});
  anchors_.push_back({std::string(kAnchorDropOffPrefix) + "2", {StreetLine(0) + 36, y, StreetLine(3) - kerbSide}, 90});
  anchors_.push_back({std::string(kAnchorDropOffPrefix) + "3", {StreetLine(3) + 36, y, StreetLine(2) - kerbSide}, 90});
  // The middle of the crossing at (-72, -72), 32 m south of the row where the bikes start.
  anchors_.push_back({kAnchorFollowerStart, {StreetLine(1), y, StreetLine(1)}, 0});
  // The workshop bay: the avenue's west lane, a short ride ahead of the start.
  anchors_.push_back({kAnchorWorkshop, {StreetLine(kAvenue) - 4.5f, y, StreetLine(1) + 46}, 0});

  // Four bikes abreast in the avenue's lanes, mid-block south of the centre.
  for (const float lane : {-4.5f, -1.5f, 1.5f, 4.5f}) spawnPoints_.push_back({avenue + lane, 0, StreetLine(1) + 32});
}

bool CityLayout::onStreet(float x, float z) const {
  // The ring road's outer kerb, 150 m from the centre.
  const float edge = StreetLine(kBlocksPerSide) + kHalfStreet;
  if (std::fabs(x) > edge || std::fabs(z) > edge) return false;
  for (const CityBlock& block : blocks_) {
    // A street is whatever no block covers. The comparisons are strict, so a point exactly on a
    // kerb line counts as street.
    if (x > block.min.x && x < block.max.x && z > block.min.y && z < block.max.y) return false;
  }
  return true;
}

void CityLayout::planMarkings() {
  const float edgeInset = kHalfStreet - 0.5f;
  auto segmentExists = [this](int line, int from, bool northSouth) {
    // Tests only the middle of the stretch between two crossings, which is enough because a block
    // covers such a stretch whole or not at all. The avenue's northern one, tested at (0, 108),
    // falls in the jump area and is skipped.
    const float along = (StreetLine(from) + StreetLine(from + 1)) * 0.5f;
    return northSouth ? onStreet(StreetLine(line), along) : onStreet(along, StreetLine(line));
  };
  for (int line = 0; line < kLines; ++line) {
    for (int from = 0; from + 1 < kLines; ++from) {
      for (const bool northSouth : {true, false}) {
        if (!segmentExists(line, from, northSouth)) continue;
        const float at = StreetLine(line);
        // Runs from kerb line to kerb line, 60 m, so the crossings themselves stay unpainted.
        const float start = StreetLine(from) + kHalfStreet, end = StreetLine(from + 1) - kHalfStreet;
        // `across` is the offset from the street's centre line, while `a` and `b` are positions
        // along it; swapping the axes here lets one set of calls serve both directions.
        auto mark = [&](float across, float a, float b, float width) {
          CityMarking m;
          m.from = northSouth ? Vec2(at + across, a) : Vec2(a, at + across);
          m.to = northSouth ? Vec2(at + across, b) : Vec2(b, at + across);
          m.width = width;
          markings_.push_back(m);
        };
        // Dashed centre line, solid edge lines, zebra crossings at both ends.
        for (float d = start + 5.5f; d + 3 <= end - 5; d += 6) mark(0, d, d + 3, 0.15f);
        mark(-edgeInset, start, end, 0.12f);
        mark(edgeInset, start, end, 0.12f);
        // Stripes lie along the street, from -5 to 4.6 m across it in steps of 1.2: nine at each
        // end. They stop 4 m in, short of the first centre dash at 5.5 m.
        for (float across = -kHalfStreet + 1; across <= kHalfStreet - 1; across += 1.2f) {
          mark(across, start + 0.5f, start + 4, 0.5f);
          mark(across, end - 4, end - 0.5f, 0.5f);
        }
      }
    }
  }
}

// Compares names exactly and returns a copy of the first match, so the result does not depend on
// the layout staying alive.
std::optional<CityAnchor> CityLayout::anchor(std::string_view name) const {
  for (const CityAnchor& a : anchors_) {
    if (a.name == name) return a;
  }
  return std::nullopt;
}

}  // namespace Ridcore
