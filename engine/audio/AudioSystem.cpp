/*
 * Mixes the registered sources into a float buffer and moves their positions on by the same number
 * of frames. At frame end, elapsed real time becomes a frame count, which is either rendered in
 * chunks for `output` or merely skipped over when there is none. Both paths end in mixSource, the
 * one place here that changes a playback position, so a source keeps the same timing whether or
 * not it is heard. With autoRender off, nothing advances until render() is called.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MainMixer.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr size_t kChunkFrames = 4096;

}  // namespace

// The lists hold plain pointers and own nothing, so a component must be removed before it dies.
// Adding one twice would mix it twice.
void AudioSystem::add(AudioSource& source) { sources_.push_back(&source); }
void AudioSystem::remove(AudioSource& source) { std::erase(sources_, &source); }
void AudioSystem::add(AudioListener& listener) { listeners_.push_back(&listener); }
void AudioSystem::remove(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::onFrameEnd() {
  if (!autoRender_) return;
  pendingFrames_ += static_cast<double>(world_.time().unscaledDeltaTime()) * sampleRate_;
  // The epsilon keeps float frame times (0.02 s = 159.99999 frames) from losing a frame.
  auto frames = static_cast<size_t>(std::max(0.0, pendingFrames_ + 1e-3));
  // The remainder carries over: at 44100 Hz, frames of 1/120 s are worth 367.5 and render 367,
  // then 368. The epsilon can leave it slightly negative, which the max above absorbs.
  pendingFrames_ -= static_cast<double>(frames);
  if (!output) {
    advance(frames);
    return;
  }
  const int channels = std::max(1, outputChannels);
  while (frames > 0) {
    // Chunks bound the scratch buffer after a long frame: 48000 frames go out as 11 chunks of 4096
    // and one of 2944.
    const size_t chunk = std::min(frames, kChunkFrames);
    scratch_.resize(chunk * static_cast<size_t>(channels));
    render(scratch_.data(), chunk, channels);
    // Tested again on each pass because the callback itself may clear `output`.
    if (output) output(scratch_.data(), chunk, channels);
    frames -= chunk;
  }
}

void AudioSystem::advance(size_t frames) {
  for (AudioSource* source : sources_) {
    if (!source->playing_ || !source->clip || !source->isActiveAndEnabled()) continue;
    // Zero gains take mixSource's silent path, which returns before touching the null buffer.
    mixSource(*source, Gains{0, 0}, nullptr, frames, 1);
  }
}

AudioSystem::Gains AudioSystem::gainsOf(const AudioSource& source, const AudioListener* listener) const {
  float gain = source.mute ? 0.0f : source.volume();
  gain *= MainMixer::gainOf(world_, source.outputAudioMixerGroup.get());
  const float blend = source.spatialBlend();
  if (!listener || blend <= 0) return {gain, gain};

  const Transform& ears = listener->transform();
  const Vec3 offset = source.transform().position() - ears.position();
  const float distance = math::Magnitude(offset);
  float attenuation = 1;
  // Tested first, so maxDistance wins even when it is smaller than minDistance.
  if (distance >= source.maxDistance) {
    attenuation = 0;
  } else if (distance > source.minDistance) {
    attenuation = source.minDistance / distance;
  }
  // Equal-power pan: centre keeps both sides at 1, hard right gives (0, sqrt 2).
  const float pan = distance > 1e-5f ? math::Clamp(math::Dot(offset / distance, ears.right()), -1.0f, 1.0f) : 0.0f;
  const float angle = (pan + 1) * 0.25f * math::kPi;
  const float left = std::cos(angle) * std::sqrt(2.0f);
  const float right = std::sin(angle) * std::sqrt(2.0f);
  // Blend mixes the flat and the 3D gain: at blend 0.5, attenuation 0.25 and centre pan, each side
  // gets 0.5 + 0.125 = 0.625 of the gain.
  return {gain * ((1 - blend) + blend * attenuation * left), gain * ((1 - blend) + blend * attenuation * right)};
}

void AudioSystem::render(float* out, size_t frames, int channels) {
  const int outChannels = std::max(1, channels);
  std::fill(out, out + frames * static_cast<size_t>(outChannels), 0.0f);
  AudioListener* listener = nullptr;
  // With several active listeners, the one registered earliest wins.
  for (AudioListener* l : listeners_) {
    if (l->isActiveAndEnabled()) {
      listener = l;
      break;
    }
  }
  for (AudioSource* source : sources_) {
    if (!source->playing_ || !source->clip || !source->isActiveAndEnabled()) continue;
    mixSource(*source, gainsOf(*source, listener), out, frames, outChannels);
  }
  // Clipping waits for the full sum, so loud sources of opposite sign can still cancel.
  for (size_t i = 0; i < frames * static_cast<size_t>(outChannels); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::mixSource(AudioSource& source, Gains gains, float* out, size_t frames, int channels) const {
  const AudioClip& clip = *source.clip;
  const double length = static_cast<double>(clip.frames());
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 in a 48000 Hz mix moves 0.91875 each
  // time.
  const double step = static_cast<double>(source.pitch()) * clip.frequency() / sampleRate_;
  double position = source.position_;
  if (gains.left == 0 && gains.right == 0) {
    // Inaudible (muted, silent or out of range): it only moves on.
    position += step * static_cast<double>(frames);
    if (position >= length || position < 0) {
      if (!source.loop) {
        source.Stop();
        return;
      }
      // Wraps in either direction, over several loops at once: with length 100, 250 becomes 50 and
      // -30 becomes 70.
      position -= std::floor(position / length) * length;
    }
    source.position_ = position;
    return;
  }
  const float* data = clip.samples().data();
  const auto clipChannels = static_cast<size_t>(clip.channels());
  const size_t last = clipChannels - 1;
  const size_t end = clip.frames();
  for (size_t f = 0; f < frames; ++f) {
    // Linear interpolation between neighbouring clip frames (wrapping when looped).
    const auto index = static_cast<size_t>(position);
    // An unlooped clip holds its last frame here instead of reading past the end.
    const size_t next = index + 1 < end ? index + 1 : (source.loop ? 0 : index);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    const float* a = data + index * clipChannels;
    const float* b = data + next * clipChannels;
    const float left = a[0] + (b[0] - a[0]) * fraction;
    const float right = last == 0 ? left : a[last] + (b[last] - a[last]) * fraction;
    float* frame = out + f * static_cast<size_t>(channels);
    if (channels == 1) {
      // Mono output averages both sides, so a centred source keeps its level.
      frame[0] += 0.5f * (left * gains.left + right * gains.right);
    } else {
      frame[0] += left * gains.left;
      frame[1] += right * gains.right;
    }
    position += step;
    if (position >= length || position < 0) {
      if (!source.loop) {
        // The rest of the buffer keeps what render's fill and the other sources put there.
        // Returning at once also keeps the 0 that Stop() gave position_.
        source.Stop();
        return;
      }
      position -= std::floor(position / length) * length;
    }
  }
  source.position_ = position;
}

}  // namespace engine
