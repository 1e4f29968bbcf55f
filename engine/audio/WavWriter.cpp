/*
 * Streams 16-bit samples to disk behind a header that is written twice. The constructor writes it
 * with zero sizes to reserve its 44 bytes, write() appends samples and counts frames, and close()
 * goes back to fill in the real sizes. The destructor closes too, which does nothing after an
 * explicit close().
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Emits the lowest byte first, as WAV requires, whatever the byte order of the host.
void Put(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
}

}  // namespace

WavWriter::WavWriter(const std::string& path, int channels, int sampleRate)
    : file_(path, std::ios::binary | std::ios::trunc), channels_(std::max(1, channels)), sampleRate_(sampleRate) {
  if (!file_) throw std::runtime_error("cannot create WAV file " + path);
  writeHeader();
}

WavWriter::~WavWriter() { close(); }

void WavWriter::writeHeader() {
  const auto dataBytes = static_cast<uint32_t>(frames_ * static_cast<size_t>(channels_) * 2);
  const auto channels = static_cast<uint32_t>(channels_);
  const auto rate = static_cast<uint32_t>(sampleRate_);
  file_.write("RIFF", 4);
  // The 36 counts the header bytes after this field. 100 stereo frames make 400 data bytes, so 436
  // here.
  Put(file_, 36 + dataBytes, 4);
  file_.write("WAVEfmt ", 8);
  Put(file_, 16, 4);                 // fmt chunk size
  Put(file_, 1, 2);                  // PCM
  Put(file_, channels, 2);
  Put(file_, rate, 4);
  Put(file_, rate * channels * 2, 4);  // bytes per second
  Put(file_, channels * 2, 2);       // bytes per frame
  Put(file_, 16, 2);                 // bits per sample
  file_.write("data", 4);
  Put(file_, dataBytes, 4);
}

void WavWriter::write(const float* samples, size_t frames) {
  if (!file_.is_open()) return;
  const size_t count = frames * static_cast<size_t>(channels_);
  for (size_t i = 0; i < count; ++i) {
    // Clamping comes before the conversion so that loud samples saturate at 32767 or -32767
    // instead of wrapping around.
    const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
    const auto value = static_cast<int16_t>(std::lround(clipped * 32767.0f));
    Put(file_, static_cast<uint16_t>(value), 2);
  }
  frames_ += frames;
}

void WavWriter::close() {
  if (!file_.is_open()) return;
  file_.seekp(0);
  writeHeader();
  file_.close();
}

}  // namespace engine
