#pragma once
// The application around a World: focus, pause and quit, links, internet
// reachability, version and quality levels.
//
// Focus and pause are separate: losing focus (another window in front) does
// not pause; minimising pauses. Each change is raised once on every awake
// behaviour (OnApplicationFocus / OnApplicationPause) and on the events below,
// which engine services (the preferences store) listen to.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class World;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
 public:
  using UrlOpener = std::function<void(const std::string& url)>;
  using ReachabilityProvider = std::function<NetworkReachability()>;

  explicit Application(World& world);

  bool isFocused() const { return focused_; }
  void setFocus(bool hasFocus);
  bool isPaused() const { return paused_; }
  void setPaused(bool paused);
  // Raises OnApplicationQuit and the quitting event once; the host loop stops
  // when quitRequested() turns true.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  Event<bool> focusChanged;
  Event<bool> pauseChanged;
  Event<> quitting;

  // Opens an http/https link with the installed opener; anything else
  // (empty, other schemes, control characters) is logged and refused.
  // Returns whether the link was handed to the opener.
  bool OpenURL(const std::string& url);
  void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
  static bool IsOpenableUrl(const std::string& url);
  // The desktop opener: runs xdg-open with the link as its one argument (no shell).
  static void OpenWithSystem(const std::string& url);

  NetworkReachability internetReachability() const;
  void setReachabilityProvider(ReachabilityProvider provider) { reachability_ = std::move(provider); }
  // Desktop default: local network when a non-loopback interface is up.
  static NetworkReachability ReachabilityFromInterfaces();

  // The project version, e.g. "0.1.0".
  static std::string version();

  // Quality levels by index: 0 high, 1 medium, 2 low.
  int qualityLevel() const { return qualityLevel_; }
  void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  const std::vector<std::string>& qualityNames() const { return qualityNames_; }
  bool lastQualityChangeApplyExpensive() const { return applyExpensive_; }
  Event<int> qualityChanged;

 private:
  World& world_;
  bool focused_ = true;
  bool paused_ = false;
  bool quitRequested_ = false;
  UrlOpener urlOpener_;
  ReachabilityProvider reachability_;
  int qualityLevel_ = 0;
  bool applyExpensive_ = true;
  std::vector<std::string> qualityNames_{"High", "Medium", "Low"};
};

}  // namespace engine
