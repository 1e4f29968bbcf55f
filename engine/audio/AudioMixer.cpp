/*
 * Builds the group tree and maps parameter names to groups, so that code can change a volume by
 * name without holding the group.
 */
#include "engine/audio/AudioMixer.h"

namespace engine {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // The master must stay first, because master() returns groups_.front().
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent) {
  auto group = std::make_shared<AudioMixerGroup>(std::move(name), parent ? std::move(parent) : master());
  groups_.push_back(group);
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  // With duplicate names the group added first wins.
  for (const auto& group : groups_) {
    if (group->name() == name) return group;
  }
  return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group) {
  // Exposing a name again redirects it to the new group.
  exposed_[std::move(parameter)] = std::move(group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end() || !it->second) return false;
  it->second->setVolumeDecibels(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = exposed_.find(parameter);
  // A parameter bound to a null group counts as missing, and value is left untouched.
  if (it == exposed_.end() || !it->second) return false;
  value = it->second->volumeDecibels();
  return true;
}

}  // namespace engine
