/*
 * Opens the default SDL output and lets its callback drain the stream that feed() fills.
 */
#include "engine/window/AudioDevice.h"

#include <SDL.h>

#include "engine/window/SdlError.h"

namespace engine {

AudioDevice::AudioDevice(const AudioSettings& settings)
    : audio_(SDL_INIT_AUDIO), stream_(settings.channels, settings.queuedFrames), sampleRate_(settings.sampleRate) {
  SDL_AudioSpec want{};
  want.freq = settings.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(stream_.channels());
  want.samples = static_cast<Uint16>(settings.deviceFrames > 0 ? settings.deviceFrames : 1024);
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) throw SdlError::last("SDL_OpenAudioDevice");
  // SDL opens a device paused, so callbacks begin only here, once device_ is set.
  SDL_PauseAudioDevice(device_, 0);
}

// Closing ends the callbacks before stream_, which they read through the raw pointer, is
// destroyed.
AudioDevice::~AudioDevice() { SDL_CloseAudioDevice(device_); }

void AudioDevice::callback(void* self, uint8_t* bytes, int length) {
  auto* device = static_cast<AudioDevice*>(self);
  // SDL gives the length in bytes: in stereo a frame takes 8, so 8192 bytes are 1024 frames.
  const int frameBytes = static_cast<int>(sizeof(float)) * device->stream_.channels();
  device->stream_.pull(reinterpret_cast<float*>(bytes), length / frameBytes);
}

}  // namespace engine
