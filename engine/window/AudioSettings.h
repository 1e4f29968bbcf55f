#pragma once
// How the sound card is driven.

namespace engine {

struct AudioSettings {
  int sampleRate = 48000;
  int channels = 2;
  int deviceFrames = 1024;  // frames the device asks for per callback
  // Frames kept queued ahead of the device: the output latency, and how long
  // a slow frame may take before the sound breaks up.
  int queuedFrames = 4096;
};

}  // namespace engine
