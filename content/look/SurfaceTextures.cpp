/*
 * Paints the scenery images pixel by pixel from hashed noise, with no image files involved. Each
 * public function asks Shelved for its name, and only a miss runs the painter, which EachPixel
 * drives with both the 0 to 1 coordinates and the pixel indexes. Smooth and Fractal supply patches
 * that wrap at the edges, while Lattice supplies grain per pixel or per block. The noise depends
 * only on position and salt, so a pattern comes out the same on every run.
 */
#include "content/look/SurfaceTextures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace Ridcore::SurfaceTextures {

using engine::Texture;
using engine::Vec3;
using engine::Vec4;

namespace {

// The World's textures by name.
struct TextureShelf {
  // Holding shared pointers keeps a texture alive even after the last material using it has gone.
  std::map<std::string, std::shared_ptr<Texture>> made;
};

std::shared_ptr<Texture> Shelved(engine::World& world, const std::string& name,
                                 const std::function<void(Texture&)>& paint, int size = 128) {
  // A hit returns the stored texture without looking at paint or size, so two patterns sharing a
  // name would both show whichever was asked for first.
  auto& shelf = world.statics<TextureShelf>().made;
  auto it = shelf.find(name);
  if (it != shelf.end()) return it->second;
  auto texture = std::make_shared<Texture>(size, size, name);
  paint(*texture);
  return shelf.emplace(name, std::move(texture)).first->second;
}

// The unsigned arithmetic wraps by definition, so negative coordinates and overflowing products
// are fine. The shifts fold high bits down into the low 16, the ones Lattice keeps.
uint32_t Hash(int x, int y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ salt * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// White noise in [0, 1] on integer lattice points.
float Lattice(int x, int y, uint32_t salt) { return static_cast<float>(Hash(x, y, salt) & 0xffffu) / 65535.0f; }

// Smooth value noise in [0, 1] with `cells` lattice cells across the image,
// wrapping at the image edge so the texture tiles.
float Smooth(float u, float v, int cells, uint32_t salt) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Eases the blend so the slope is zero at lattice points, which hides the cell edges. With 4
  // cells and u = 0.3, x is 1.2, fx is 0.2 and sx is 0.104.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // Wraps the index so the cell past the last reads the first: with 4 cells, 4 becomes 0 and -1
  // becomes 3. This makes opposite edges meet, and cells must be above zero.
  auto at = [&](int i, int j) { return Lattice(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, salt); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Several octaves of Smooth, in [0, 1].
float Fractal(float u, float v, int cells, uint32_t salt, int octaves = 3) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave doubles the cell count, so it stays a whole number and the sum still tiles.
    // Three octaves from 3 cells use 3, 6 and 12 with weights 1, 0.5 and 0.25, divided at the end
    // by 1.75. At least one octave is needed, or the division is 0 by 0.
    sum += Smooth(u, v, cells << o, salt + static_cast<uint32_t>(o)) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

// Only the upper end is capped, so a pattern has to keep its own channels from going below zero.
Vec4 Rgb(const Vec3& c) { return {std::fmin(c.x, 1.0f), std::fmin(c.y, 1.0f), std::fmin(c.z, 1.0f), 1}; }

// Calls paint(u, v, x, y) for every pixel, u and v in [0, 1).
void EachPixel(Texture& t, const std::function<Vec4(float, float, int, int)>& paint) {
  const int w = t.width(), h = t.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(
          x, y,
          paint(static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h), x, y));
}

}  // namespace

std::shared_ptr<Texture> Asphalt(engine::World& world) {
  return Shelved(
      world, "asfalto",
      [](Texture& t) {
        EachPixel(t, [](float u, float v, int x, int y) {
          const float patches = Fractal(u, v, 3, 11);
          const float grain = Lattice(x, y, 12);
          const float stones = Lattice(x, y, 13) > 0.93f ? 0.12f : 0.0f;
          // Patches and grain move the base between 0.15 and 0.39, and the bright stones, about 7
          // pixels in 100, add 0.12 on top.
          const float k = 0.27f + (patches - 0.5f) * 0.14f + (grain - 0.5f) * 0.1f + stones;
          return Rgb(Vec3(k, k, k * 1.04f));
        });
      },
      256);
}

std::shared_ptr<Texture> Paving(engine::World& world) {
  // Two by two slabs a tile: one-metre slabs at kPavingTile.
  return Shelved(world, "calcada", [](Texture& t) {
    const int n = t.width();
    EachPixel(t, [n](float u, float v, int x, int y) {
      const int slab = n / 2;
      // At 128 pixels a slab is 64 wide, and its first 3 columns and rows are the joint. Having
      // joints on one side only is enough, because the next slab or repeat supplies the other.
      const bool joint = x % slab < 3 || y % slab < 3;
      // Integer division gives every pixel of a slab the same lattice point, so each of the four
      // slabs has one tone of its own under the finer mottling.
      const float shade =
          0.66f + (Lattice(x / slab, y / slab, 21) - 0.5f) * 0.1f + (Fractal(u, v, 8, 22) - 0.5f) * 0.1f;
      const float k = joint ? 0.42f : shade;
      return Rgb(Vec3(k * 1.02f, k, k * 0.96f));
    });
  });
}

std::shared_ptr<Texture> Concrete(engine::World& world) {
  return Shelved(world, "concreto", [](Texture& t) {
    const int n = t.width();
    EachPixel(t, [n](float u, float v, int x, int) {
      // Only x is tested, so the joints run one way: two per repeat, 1.5 m apart at kConcreteTile.
      const bool joint = x % (n / 2) < 2;
      const float k = joint ? 0.45f : 0.72f + (Fractal(u, v, 6, 31) - 0.5f) * 0.12f;
      return Rgb(Vec3(k, k, k));
    });
  });
}

std::shared_ptr<Texture> Grass(engine::World& world) {
  return Shelved(world, "grama", [](Texture& t) {
    EachPixel(t, [](float u, float v, int x, int y) {
      const float patches = Fractal(u, v, 4, 41);
      const float blades = Lattice(x, y, 42);
      // The factor runs from 0.35 to 1.15 and scales all three channels alike, so the grass varies
      // in brightness but keeps its hue.
      const float k = 0.75f + (patches - 0.5f) * 0.5f + (blades - 0.5f) * 0.3f;
      return Rgb(Vec3(0.25f * k, 0.5f * k, 0.17f * k));
    });
  });
}

std::shared_ptr<Texture> Dirt(engine::World& world) {
  return Shelved(world, "terra", [](Texture& t) {
    EachPixel(t, [](float u, float v, int x, int y) {
      const float k = 0.8f + (Fractal(u, v, 4, 51) - 0.5f) * 0.5f + (Lattice(x, y, 52) - 0.5f) * 0.2f;
      return Rgb(Vec3(0.55f * k, 0.42f * k, 0.3f * k));
    });
  });
}

std::shared_ptr<Texture> Roof(engine::World& world) {
  return Shelved(world, "telhado", [](Texture& t) {
    EachPixel(t, [](float u, float v, int x, int y) {
      const float k = 0.5f + (Fractal(u, v, 5, 61) - 0.5f) * 0.2f + (Lattice(x, y, 62) - 0.5f) * 0.12f;
      return Rgb(Vec3(k, k * 0.97f, k * 0.95f));
    });
  });
}

std::shared_ptr<Texture> Facade(engine::World& world) {
  // One bay: wall, a window with a frame and a sill, a band between floors.
  return Shelved(world, "fachada", [](Texture& t) {
    EachPixel(t, [](float u, float v, int x, int y) {
      const float wall = 0.9f + (Fractal(u, v, 4, 71) - 0.5f) * 0.08f;
      // The tests run from the most specific to the plain wall, each returning at once. The window
      // lies wholly inside the frame's rectangle, so testing the frame first would paint over the
      // glass.
      if (v < 0.06f) return Rgb(Vec3(wall * 0.7f));  // band between floors
      const bool inWindow = u > 0.22f && u < 0.78f && v > 0.25f && v < 0.85f;
      const bool inFrame = u > 0.19f && u < 0.81f && v > 0.22f && v < 0.88f;
      if (inWindow) {
        // Glass reflects the sky: lighter toward the top, with a mullion.
        if (std::fabs(u - 0.5f) < 0.015f) return Rgb(Vec3(0.75f));
        // Without the noise this climbs from 0.18 at the window's foot to 0.39 at its head. The
        // noise is read per 8-pixel block, giving faint panes instead of grain.
        const float sky = 0.18f + (v - 0.25f) * 0.35f + (Lattice(x / 8, y / 8, 72) - 0.5f) * 0.04f;
        return Rgb(Vec3(sky * 0.8f, sky * 0.95f, sky * 1.25f));
      }
      if (inFrame) return Rgb(Vec3(0.8f));
      if (v > 0.18f && v <= 0.22f && u > 0.16f && u < 0.84f) return Rgb(Vec3(0.6f));  // sill
      return Rgb(Vec3(wall));
    });
  });
}

std::shared_ptr<Texture> Tread(engine::World& world) {
  return Shelved(
      world, "banda",
      [](Texture& t) {
        EachPixel(t, [](float u, float v, int, int) {
          // Sixteen whole grooves fit along v, so the pattern closes on itself. The distance from
          // the centre line shifts the phase by up to 1.5 grooves at either edge, which bends each
          // groove into a V.
          const bool groove = std::fmod(v * 16.0f + std::fabs(u - 0.5f) * 3.0f, 1.0f) < 0.3f;
          const float k = groove ? 0.35f : 1.0f;
          return Rgb(Vec3(k));
        });
      },
      64);
}

std::shared_ptr<Texture> ShowroomFloor(engine::World& world) {
  return Shelved(world, "piso", [](Texture& t) {
    const int n = t.width();
    EachPixel(t, [n](float u, float v, int x, int y) {
      // Splits the image into four squares, dark where the column and row halves match, so repeats
      // continue the checker without a break.
      const bool dark = ((x / (n / 2)) + (y / (n / 2))) % 2 == 0;
      const float k = (dark ? 0.36f : 0.47f) + (Fractal(u, v, 6, 81) - 0.5f) * 0.06f;
      return Rgb(Vec3(k, k, k * 1.03f));
    });
  });
}

}  // namespace Ridcore::SurfaceTextures
