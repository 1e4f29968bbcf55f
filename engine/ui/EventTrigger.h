#pragma once
// Forwards pointer events on its object to callbacks added at run time.
// Like any handler component it receives every kind of pointer event that
// reaches its object (so it also catches drags for its object, entries or
// not); for each event, the entries of that kind run in the order added.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  using Callback = std::function<void(PointerEventData&)>;
  struct Entry {
    EventTriggerType eventId;
    Callback callback;
  };

  explicit EventTrigger(GameObject& owner) : Behaviour(owner) {}

  void AddEntry(EventTriggerType eventId, Callback callback) { entries_.push_back({eventId, std::move(callback)}); }
  std::vector<Entry>& entries() { return entries_; }

  void OnPointerDown(PointerEventData& e) override { raise(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { raise(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { raise(EventTriggerType::PointerClick, e); }
  void OnBeginDrag(PointerEventData& e) override { raise(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { raise(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { raise(EventTriggerType::EndDrag, e); }

 private:
  void raise(EventTriggerType type, PointerEventData& eventData);

  std::vector<Entry> entries_;
};

}  // namespace engine
