#pragma once
// Plays a clip from its object's position, mixed by the World's AudioSystem.
//
// Play starts the clip from its beginning (restarting a playing source);
// a clip that is not looped stops by itself at its end, so isPlaying turns
// false. Playback advances with real time whether or not a device listens.
// Disabling the source or deactivating its object stops it; with
// playOnAwake it starts again when enabled.
//
// Loudness: volume x the output group's gain and the main mixer's "Volume" (MainMixer) x, by
// spatialBlend, the 3D part: full inside minDistance, minDistance / distance
// beyond it, silent past maxDistance, panned by the listener's right axis.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  static constexpr float kMinPitch = -3.0f;
  static constexpr float kMaxPitch = 3.0f;

  explicit AudioSource(GameObject& owner);

  // ---- Settings ----
  std::shared_ptr<const AudioClip> clip;
  // None when enabled: the main mixer's default group (MainMixer). Cleared
  // later, the source plays at the main mixer's master volume.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float minDistance = 1;
  float maxDistance = 500;

  float volume() const { return volume_; }
  // Clamped to [0, 1].
  void setVolume(float volume);
  float pitch() const { return pitch_; }
  // Playback rate, clamped to [kMinPitch, kMaxPitch] (negative plays
  // backwards); a non-finite value is ignored. Read it back for the value in force.
  void setPitch(float pitch);
  float spatialBlend() const { return spatialBlend_; }
  // 0 = 2D (no distance or pan), 1 = fully 3D; clamped to [0, 1].
  void setSpatialBlend(float blend);

  // ---- Playback ----
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  float volume_ = 1;
  float pitch_ = 1;
  float spatialBlend_ = 0;
  bool playing_ = false;
  double position_ = 0;  // clip frames
};

}  // namespace engine
