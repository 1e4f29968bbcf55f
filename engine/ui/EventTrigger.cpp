#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::raise(EventTriggerType type, PointerEventData& eventData) {
  const auto snapshot = entries_;  // an entry may add entries
  for (const Entry& entry : snapshot) {
    if (entry.eventId == type && entry.callback) entry.callback(eventData);
  }
}

}  // namespace engine
