/*
 * Keeps the chat log by appending each line, without dropping old ones.
 */
#include "game/session/Console.h"

namespace Ridcore {

void Console::MessageAppend(const std::string& line) { lines_.push_back(line); }

}  // namespace Ridcore
