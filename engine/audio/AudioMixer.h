#pragma once
// A mixer asset: a tree of groups under "Master" and named exposed
// parameters, each the volume (in dB) of one group, that code sets by name
// (the options menu's "Volume"). Shared by the sources routed to its groups.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer {
 public:
  explicit AudioMixer(std::string name);

  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
  // A new group under `parent` (the master when empty).
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

  // Exposes `group`'s volume in dB under `parameter`.
  void ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group);
  // False (and nothing changes) when no parameter has that name.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;

 private:
  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> exposed_;
};

}  // namespace engine
