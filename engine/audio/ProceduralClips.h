#pragma once
// Sounds made from code, mono, each seamless when looped (their lengths are
// rounded to whole cycles): a plain tone, an engine note, a two-tone siren
// sweep and a short click.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::clips {

inline constexpr int kSampleRate = 44100;

// A sine at `frequency` Hz.
std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, float amplitude = 0.5f,
                                int sampleRate = kSampleRate);
// A combustion engine's note: a pulse train at `firingFrequency` Hz made of
// its first harmonics, the odd ones stronger, for a buzzy idle.
std::shared_ptr<AudioClip> EngineTone(std::string name, float firingFrequency, float seconds,
                                      float amplitude = 0.5f, int sampleRate = kSampleRate);
// A siren gliding between `lowFrequency` and `highFrequency` and back every
// `cycleSeconds`; `cycles` sweeps long.
std::shared_ptr<AudioClip> Siren(std::string name, float lowFrequency, float highFrequency, float cycleSeconds,
                                 int cycles = 1, float amplitude = 0.5f, int sampleRate = kSampleRate);
// A click: a short noise burst over a high tone, decaying fast.
std::shared_ptr<AudioClip> Click(std::string name, float seconds = 0.03f, float amplitude = 0.8f,
                                 int sampleRate = kSampleRate);

}  // namespace engine::clips
