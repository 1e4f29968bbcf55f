#pragma once
// Values passed between the game and the advertising platform.

#include <cstdint>
#include <string>

namespace engine {

// Where a banner sits on the screen.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// A banner's size in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  // The standard phone banner.
  static AdSize Banner() { return {320, 50}; }
};

// What every load carries. Personalised ads are asked for only when the
// request says the player allowed them; the default asks for none.
struct AdRequest {
  bool nonPersonalized = true;
};

// Why a load or a show failed.
struct AdError {
  int code = 0;
  std::string message;
  const std::string& text() const { return message; }
};

// Earnings the platform reports for one impression.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

// What a rewarded ad grants once it has run its time.
struct Reward {
  std::string type;
  double amount = 0;
};

// Facts about the response that filled a load, for the log.
struct ResponseInfo {
  std::string responseId;
  bool nonPersonalized = true;
  std::string text() const;
};

enum class AdFormat { Banner, Interstitial, Rewarded };

// One load request as the platform received it (kept for tests and audits).
struct AdRequestRecord {
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  bool nonPersonalized = true;
};

}  // namespace engine
