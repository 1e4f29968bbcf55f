#pragma once
// Writes float samples to a 16-bit PCM WAV file. The header's sizes are
// filled in when the writer closes (explicitly or when destroyed).

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace engine {

class WavWriter {
 public:
  // Throws std::runtime_error when the file cannot be created.
  WavWriter(const std::string& path, int channels, int sampleRate);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // `frames` interleaved frames of the writer's channel count, clipped to [-1, 1].
  void write(const float* samples, size_t frames);
  void close();
  size_t framesWritten() const { return frames_; }

 private:
  void writeHeader();

  std::ofstream file_;
  int channels_;
  int sampleRate_;
  size_t frames_ = 0;
};

}  // namespace engine
