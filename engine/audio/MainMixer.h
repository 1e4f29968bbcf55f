#pragma once
// The World's main mixer, "Main": its master's volume is exposed as
// "Volume" (dB) and scales everything the World plays. A source routed to
// a group of this mixer is scaled through that group; a source with no
// group, or with a group of another mixer, is scaled by this master on top.

#include <memory>

namespace engine {

class AudioMixer;
class AudioMixerGroup;
class World;

struct MainMixer {
  static constexpr const char* kVolumeParameter = "Volume";

  MainMixer();

  std::shared_ptr<AudioMixer> mixer;

  static AudioMixer& of(World& world);
  static std::shared_ptr<AudioMixer> shared(World& world);
  // The gain a source routed to `group` (null: no group) plays at.
  static float gainOf(World& world, const AudioMixerGroup* group);
};

}  // namespace engine
