#pragma once
// How a prop hears its cue: the player using the general interaction object beside it, or the
// quest step beside it completing. A prop without the component it needs says so once.

#include <functional>

#include "engine/core/GameObject.h"

namespace props {

/// Adds `action` to the general interaction object on `prop`'s object; false (logged) without one.
bool OnUsed(engine::Component& prop, std::function<void()> action);
/// Adds `action` to the quest step on `prop`'s object; false (logged) without one.
bool OnQuestDone(engine::Component& prop, std::function<void()> action);
/// Moves the prop's object to the "Default" layer, out of the interaction scanner's reach.
void LeaveInteraction(engine::Component& prop);

}  // namespace props
