#pragma once
// How the preferences store reports problems. The owner plugs in its own log;
// the store itself depends on nothing but SQLite.

#include <functional>
#include <string>

namespace engine {

enum class PrefsLogLevel { Info, Warning, Error };

// Receives one finished message per call. An empty sink drops messages.
using PrefsLogSink = std::function<void(PrefsLogLevel, std::string)>;

}  // namespace engine
