#pragma once
// The default sound output opened through SDL, playing 32-bit float frames
// pulled from an AudioStream on SDL's audio thread. SDL converts to whatever
// the hardware wants, so the mixer always renders at the requested format.

#include <cstdint>

#include "engine/window/AudioSettings.h"
#include "engine/window/AudioStream.h"
#include "engine/window/SdlSubsystem.h"

namespace engine {

class AudioDevice {
 public:
  // Opens and starts the device; throws SdlError when there is no output.
  explicit AudioDevice(const AudioSettings& settings);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Main thread, once a frame: tops the queue up from the mixer.
  int feed(const AudioStream::Mixer& mix) { return stream_.feed(mix); }

  int sampleRate() const { return sampleRate_; }
  int channels() const { return stream_.channels(); }
  const AudioStream& stream() const { return stream_; }

 private:
  static void callback(void* self, uint8_t* bytes, int length);

  SdlSubsystem audio_;
  AudioStream stream_;
  uint32_t device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace engine
