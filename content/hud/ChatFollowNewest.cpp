/*
 * Scrolls one LateUpdate after the row count grows: the flag is tested before the rows are
 * counted, so a new row is acted on next time.
 */
#include "content/hud/ChatFollowNewest.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Ridcore {

void ChatFollowNewest::LateUpdate() {
  engine::ScrollRect* area = scroll.get();
  const engine::RectTransform* content = area ? area->content() : nullptr;
  if (!content) return;
  if (pending_) {
    area->setVerticalNormalizedPosition(0);
    pending_ = false;
  }
  const size_t rows = content->transform().childCount();
  if (rows > rows_) pending_ = true;
  rows_ = rows;
}

}  // namespace Ridcore
