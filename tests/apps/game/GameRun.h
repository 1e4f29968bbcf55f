#pragma once
// Test support for the game executable in a window: run it to its end with
// a time limit, read its log, and look at the screenshots it wrote.

#include <fcntl.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Ridcore::gametest {

namespace fs = std::filesystem;

struct Rgb {
  int r = 0, g = 0, b = 0;
  int luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

// A decoded screenshot; pixel() takes bottom-left origin, as the UI's screen space.
class Picture {
 public:
  explicit Picture(const fs::path& file) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
    if (data) pixels_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
    stbi_image_free(data);
  }
  bool loaded() const { return !pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb pixel(int x, int y) const {
    const unsigned char* p = &pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // Calls `f` with every pixel of the rectangle [x0, x1) x [y0, y1).
  template <typename F>
  void each(int x0, int y0, int x1, int y1, F&& f) const {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) f(pixel(x, y));
  }
  size_t distinctColours() const {
    std::set<int> colours;
    each(0, 0, width_, height_, [&](const Rgb& p) { colours.insert((p.r << 16) | (p.g << 8) | p.b); });
    return colours.size();
  }
  int count(int x0, int y0, int x1, int y1, bool (*match)(const Rgb&)) const {
    int n = 0;
    each(x0, y0, x1, y1, [&](const Rgb& p) { n += match(p) ? 1 : 0; });
    return n;
  }
  int meanLuminance(int x0, int y0, int x1, int y1) const {
    long sum = 0, n = 0;
    each(x0, y0, x1, y1, [&](const Rgb& p) { sum += p.luminance(), ++n; });
    return n ? static_cast<int>(sum / n) : 0;
  }
  // Spread of the luminance over the rectangle: near 0 on a flat colour.
  double luminanceDeviation(int x0, int y0, int x1, int y1) const {
    double sum = 0, squares = 0, n = 0;
    each(x0, y0, x1, y1, [&](const Rgb& p) {
      sum += p.luminance();
      squares += static_cast<double>(p.luminance()) * p.luminance();
      ++n;
    });
    return n > 0 ? std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n))) : 0;
  }
  // Mean absolute luminance difference from `other` (of the same size) over the rectangle.
  double meanDifference(const Picture& other, int x0, int y0, int x1, int y1) const {
    double sum = 0, n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
        sum += std::abs(pixel(x, y).luminance() - other.pixel(x, y).luminance());
        ++n;
      }
    return n > 0 ? sum / n : 0;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

// The menu's orange buttons.
inline bool ButtonOrange(const Rgb& p) { return p.r > 200 && p.g > 100 && p.g < 180 && p.b < 80; }
// Labels, fields and the on-screen controls' symbols.
inline bool NearWhite(const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// Runs the game to its end (killing it after `limit`); its exit code, or -1.
inline int RunGame(const std::vector<std::string>& options, const fs::path& log, std::chrono::seconds limit) {
  std::vector<std::string> args{RIDCORE_EXECUTABLE};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Ridcore::gametest
