#pragma once
// The bike siren's sound, made from code: two horn-like tones taking turns
// (high, then low, each `toneSeconds` long), seamless when looped. Each tone
// holds a whole number of its cycles and the wave's phase runs on across
// the changes, so neither a change of tone nor the loop clicks. The tones
// are buzzy (a sine with its odd harmonics, softening as they rise), as a
// siren horn sounds, not a pure whistle.

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class World;
}  // namespace engine

namespace Ridcore::SirenClip {

inline constexpr float kHighHz = 960;
inline constexpr float kLowHz = 720;
inline constexpr float kToneSeconds = 0.5f;

std::shared_ptr<engine::AudioClip> TwoTone(std::string name, float highHz, float lowHz, float toneSeconds,
                                           float amplitude = 0.35f, int sampleRate = 44100);

// The siren every bike of this World plays, made on first use.
std::shared_ptr<engine::AudioClip> Shared(engine::World& world);

}  // namespace Ridcore::SirenClip
