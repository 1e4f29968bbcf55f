#pragma once
// Sounds made from code, mono, each seamless when looped (their lengths are
// rounded to whole cycles): a plain tone, an engine note, a combustion
// engine's voice, a two-tone siren sweep and a short click.

#include <cstdint>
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
// A combustion engine's voice: every firing is an exhaust pulse (a thump at
// the firing frequency ringing the pipe's resonance, over a breath of
// noise), each a little stronger or weaker than the last, so it sounds like
// an engine running rather than a held tone. The firing frequency glides
// from `startHz` to `endHz` (a constant note when they are equal: then the
// clip holds whole firing cycles and loops seamlessly). With `chopHz` the
// ignition is cut that many times a second (a rev limiter bouncing): each
// cut silences the last `chopShare` of its period and ends with a pop.
struct EngineVoice {
  std::string name = "motor";
  float startHz = 40;
  float endHz = 40;
  float seconds = 1;
  // Pipe resonance, Hz, rung by every pulse.
  float resonanceHz = 220;
  // 0: every pulse alike; 1: pulses vary by up to +-50 %.
  float roughness = 0.35f;
  float noise = 0.15f;
  float chopHz = 0;
  float chopShare = 0.3f;
  float amplitude = 0.5f;
  uint32_t seed = 0x2545f491u;  // the same voice every time
  int sampleRate = kSampleRate;
};
std::shared_ptr<AudioClip> Engine(const EngineVoice& voice);

// A siren gliding between `lowFrequency` and `highFrequency` and back every
// `cycleSeconds`; `cycles` sweeps long.
std::shared_ptr<AudioClip> Siren(std::string name, float lowFrequency, float highFrequency, float cycleSeconds,
                                 int cycles = 1, float amplitude = 0.5f, int sampleRate = kSampleRate);
// A click: a short noise burst over a high tone, decaying fast.
std::shared_ptr<AudioClip> Click(std::string name, float seconds = 0.03f, float amplitude = 0.8f,
                                 int sampleRate = kSampleRate);

}  // namespace engine::clips
