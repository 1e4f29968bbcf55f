// The game executable in a window on a private Xvfb display with Mesa's
// software renderer: a drive script goes from the loading scene through
// consent into the menu and on to the riding scene, taking a screenshot in
// the menu and one riding; the pictures are checked for what must be drawn.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/window/XvfbServer.h"

extern char** environ;

namespace Ridcore {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The HUD is laid out for 1920x1080; at 640x360 it is drawn at a third.
constexpr float kHudScale = kHeight / 1080.0f;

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

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

// The bike's red paint, lit or in shade.
bool BikePaint(const Rgb& p) { return p.r > 90 && p.r > p.g * 5 / 2 && p.r > p.b * 5 / 2; }
// The menu's orange buttons.
bool ButtonOrange(const Rgb& p) { return p.r > 200 && p.g > 100 && p.g < 180 && p.b < 80; }
bool NearWhite(const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// Runs the game to its end (killing it after `limit`); its exit code, or -1.
int RunGame(const std::vector<std::string>& options, const fs::path& log, std::chrono::seconds limit) {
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

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class WindowedEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The GL driver unloads itself when the window closes, so the child's
    // exit-time leak report would point into no module and fail the run; the
    // game's own leaks are checked by the headless end-to-end test.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    xvfb_ = std::make_unique<engine::testing::XvfbServer>();
    if (!xvfb_->available()) return;
    dir_ = fs::path(::testing::TempDir()) / ("ridcore-windowed-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path script = dir_ / "windowed.drive";
    std::ofstream(script) << "0 wait shown Canvas/GDPR_Popup\n"
                             "0 tap Canvas/GDPR_Popup/Aceitar\n"
                             "0 wait scene 1\n"
                             "0 wait shown Canvas/Garagem/Jogar\n"
                             "0 screenshot " << (dir_ / "menu.png").string() << "\n"
                             "0 tap Canvas/Garagem/Jogar\n"
                             "0 wait scene 2\n"
                             "0 wait shown MotoRua\n"
                             "3 screenshot " << (dir_ / "ride.png").string() << "\n"
                             "3 end\n";
    exitCode_ = RunGame({"--prefs", ":memory:", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                         "--no-vsync", "--seed", "1", "--drive", script.string()},
                        dir_ / "game.err", std::chrono::seconds(240));
  }
  static void TearDownTestSuite() {
    xvfb_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  void SetUp() override {
    if (!xvfb_->available()) GTEST_SKIP() << "no X server for the window: " << xvfb_->failure();
    ASSERT_EQ(exitCode_, 0) << ReadText(dir_ / "game.err");
  }

  static Picture shot(const std::string& name) {
    Picture picture(dir_ / name);
    EXPECT_TRUE(picture.loaded()) << name << " was not written:\n" << ReadText(dir_ / "game.err");
    if (picture.loaded()) {
      EXPECT_EQ(picture.width(), kWidth);
      EXPECT_EQ(picture.height(), kHeight);
    }
    return picture;
  }

  static inline std::unique_ptr<engine::testing::XvfbServer> xvfb_;
  static inline fs::path dir_;
  static inline int exitCode_ = -1;
};

// One run of the game for both pictures (an offline ride hosts on a fixed
// local port, so two games at once would collide).
TEST_F(WindowedEndToEndTest, MenuAndRideShowWhatMustBeOnScreen) {
  const Picture menu = shot("menu.png");
  const Picture ride = shot("ride.png");
  ASSERT_TRUE(menu.loaded() && ride.loaded());

  EXPECT_GT(menu.distinctColours(), 50u) << "a blank frame";
  EXPECT_GT(menu.count(0, 0, kWidth, kHeight, ButtonOrange), 5000) << "the garage's buttons";
  EXPECT_GT(menu.count(0, 0, kWidth, kHeight, NearWhite), 1000) << "the labels and the name field";
  EXPECT_GT(menu.count(kWidth / 4, kHeight / 4, kWidth * 3 / 4, kHeight * 3 / 4, BikePaint), 500)
      << "the chosen bike on show";

  EXPECT_GT(ride.distinctColours(), 50u) << "a blank frame";
  // Blue sky above the horizon; below it the street, grey and not the sky's blue.
  const Rgb sky = ride.pixel(kWidth / 2, kHeight - 10), ground = ride.pixel(kWidth / 2, 40);
  EXPECT_GT(sky.b, sky.g);
  EXPECT_LT(ground.b - std::min(ground.r, ground.g), 30);

  // The on-screen buttons at their layout rectangles (bottom-right anchored,
  // reference pixels from the right and bottom edges): brake, throttle and
  // the wheelie button above the throttle; each shows its white symbol.
  struct Plate {
    const char* name;
    float fromRight, bottom, width, height;
  };
  const Plate plates[] = {
      {"brake", 270, 40, 200, 200}, {"throttle", 40, 40, 200, 200}, {"wheelie", 40, 270, 200, 150}};
  for (const Plate& p : plates) {
    const int x1 = kWidth - static_cast<int>(p.fromRight * kHudScale);
    const int x0 = x1 - static_cast<int>(p.width * kHudScale);
    const int y0 = static_cast<int>(p.bottom * kHudScale);
    const int y1 = y0 + static_cast<int>(p.height * kHudScale);
    EXPECT_GT(ride.count(x0 + 4, y0 + 4, x1 - 4, y1 - 4, NearWhite), 100) << p.name << " button";
  }

  // Seen from behind, the bike shows its red tail and mudguard below the rider.
  EXPECT_GT(ride.count(0, 0, kWidth, kHeight * 2 / 3, BikePaint), 60) << "the bike below the horizon";
}

}  // namespace
}  // namespace Ridcore
