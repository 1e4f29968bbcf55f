/*
 * Builds the World's main mixer and works out the gain a source finally plays at, making sure this
 * mixer's master counts exactly once.
 */
#include "engine/audio/MainMixer.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

// `mixer` must stay declared before defaultGroup: members initialize in declaration order, and the
// group is created from the mixer.
MainMixer::MainMixer() : mixer(std::make_shared<AudioMixer>("Main")), defaultGroup(mixer->AddGroup(kDefaultGroup)) {
  mixer->ExposeVolume(kVolumeParameter, mixer->master());
}

std::shared_ptr<AudioMixerGroup> MainMixer::defaultGroupOf(World& world) {
  return world.statics<MainMixer>().defaultGroup;
}

AudioMixer& MainMixer::of(World& world) { return *world.statics<MainMixer>().mixer; }

std::shared_ptr<AudioMixer> MainMixer::shared(World& world) { return world.statics<MainMixer>().mixer; }

float MainMixer::gainOf(World& world, const AudioMixerGroup* group) {
  const AudioMixerGroup& master = *of(world).master();
  if (!group) return master.gain();
  const AudioMixerGroup* root = group;
  while (root->parent()) root = root->parent().get();
  // A group under this master already includes its gain. For a foreign group at 0.5 and a master
  // at 0.5, the product gives 0.25.
  return root == &master ? group->gain() : group->gain() * master.gain();
}

}  // namespace engine
