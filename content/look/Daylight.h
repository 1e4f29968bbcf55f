#pragma once
// The daytime look shared by the game's 3D scenes: a warm sun high in the
// afternoon sky casting soft shadows, a blue sky gradient with fog of the
// horizon's colour that closes in before the cameras' far clip, and a bright
// sky-tinted ambient so that faces turned from the sun stay readable.

namespace engine {
class Light;
class World;
}  // namespace engine

namespace Ridcore::Daylight {

struct Settings {
  float fogStart = 90;  // metres: clear up to here
  float fogEnd = 420;   // everything past this is the horizon colour
};

// Sets the World's sky, fog and ambient and adds the sun (object "Sol").
engine::Light& Apply(engine::World& world, const Settings& settings = {});

}  // namespace Ridcore::Daylight
