#pragma once
// The World's main mixer, "Main": its master's volume is exposed as
// "Volume" (dB) and scales everything the World plays. Its group "Efeitos"
// is the default output: a source enabled without a group is routed there.
// A source routed to a group of this mixer is scaled through that group; a
// source with no group, or with a group of another mixer, is scaled by this
// master on top.

#include <memory>

namespace engine {

class AudioMixer;
class AudioMixerGroup;
class World;

struct MainMixer {
  static constexpr const char* kVolumeParameter = "Volume";
  static constexpr const char* kDefaultGroup = "Efeitos";

  MainMixer();

  std::shared_ptr<AudioMixer> mixer;
  std::shared_ptr<AudioMixerGroup> defaultGroup;

  static AudioMixer& of(World& world);
  static std::shared_ptr<AudioMixer> shared(World& world);
  // The group a source without one plays through.
  static std::shared_ptr<AudioMixerGroup> defaultGroupOf(World& world);
  // The gain a source routed to `group` (null: no group) plays at.
  static float gainOf(World& world, const AudioMixerGroup* group);
};

}  // namespace engine
