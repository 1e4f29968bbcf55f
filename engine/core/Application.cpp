/*
 * Holds the application's focus, pause, quit and quality state and passes changes on. Focus, pause
 * and quit store the new state, then tell the World's behaviours, then raise the event, so
 * callbacks already read the new value. Links and reachability go through replaceable functions,
 * with desktop versions as defaults.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/World.h"

extern char** environ;

namespace engine {

Application::Application(World& world) : world_(world), urlOpener_(&Application::OpenWithSystem) {}

void Application::setFocus(bool hasFocus) {
  if (focused_ == hasFocus) return;
  focused_ = hasFocus;
  world_.broadcastApplicationFocus(hasFocus);
  focusChanged(hasFocus);
}

void Application::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_.broadcastApplicationPause(paused);
  pauseChanged(paused);
}

void Application::Quit() {
  if (quitRequested_) return;
  // Set before the broadcast, so a callback that calls Quit() again returns at once.
  quitRequested_ = true;
  world_.broadcastApplicationQuit();
  quitting();
}

bool Application::IsOpenableUrl(const std::string& url) {
  auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
  if (!(startsWith("http://") || startsWith("https://"))) return false;
  const size_t schemeEnd = url.find("://") + 3;
  if (url.size() <= schemeEnd) return false;
  // Unsigned, so bytes from 0x80 up are not taken for negative values below 0x20.
  for (unsigned char ch : url) {
    if (ch < 0x20 || ch == 0x7f || ch == ' ') return false;
  }
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    world_.log().warning("OpenURL refused a link that is not http(s): \"" + url.substr(0, 80) + "\"");
    return false;
  }
  if (urlOpener_) urlOpener_(url);
  return true;
}

void Application::OpenWithSystem(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
    // Reap the opener off the main thread so the frame never waits on it.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
  }
}

NetworkReachability Application::internetReachability() const {
  return reachability_ ? reachability_() : ReachabilityFromInterfaces();
}

NetworkReachability Application::ReachabilityFromInterfaces() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty loop and so
  // NotReachable, not an exception.
  for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
    if (entry.path().filename() == "lo") continue;
    std::ifstream state(entry.path() / "operstate");
    std::string value;
    if (state >> value && (value == "up" || value == "unknown")) {
      return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
  }
  return NetworkReachability::NotReachable;
}

std::string Application::version() { return RIDCORE_VERSION; }

void Application::SetQualityLevel(int level, bool applyExpensiveChanges) {
  if (level < 0) level = 0;
  const int last = static_cast<int>(qualityNames_.size()) - 1;
  if (level > last) level = last;
  // Stored before the early return, so it is updated even when the level stays the same, and
  // before the event, so listeners can read it.
  applyExpensive_ = applyExpensiveChanges;
  if (qualityLevel_ == level) return;
  qualityLevel_ = level;
  qualityChanged(level);
}

}  // namespace engine
