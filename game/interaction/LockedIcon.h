#pragma once
// The action button's sign for something not usable yet: the missing item's icon over a lock.

#include <memory>

#include "engine/render/Sprite.h"

/// Made once per locked thing (on the CPU, not per frame); named "locked:" and the item's
/// sprite name, or "locked" alone without an item.
std::shared_ptr<const engine::Sprite> LockedIcon(const std::shared_ptr<const engine::Sprite>& item);
