/*
 * Moves a highlight over the menu widgets by keyboard and activates the highlighted one. Once a
 * frame OnPhase reads the keys; when one counts, it asks Active whether a menu is up, lets Collect
 * list the reachable widgets, and then moves the focus or triggers the widget. The list is rebuilt
 * for each such key, so panels may open and close in between. Focus keeps _focused and the
 * widget's own focused flag in step, so the highlight should change only through it.
 */
#include "game/input/KeyNavigation.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawItem.h"
#include "game/hud/PausePanel.h"
#include "game/level/DeathPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/MainMenu.h"
#include "game/level/SceneLoader.h"
#include "game/player/Character.h"
#include "game/settings/SettingsPanel.h"

bool KeyNavigation::Active() const {
    // Tested first, so an open settings panel switches this navigation off even when the pause
    // panel is shown too.
    if (SettingsPanel::IsOpen()) {
        return false;
    }
    const SceneLoader* loader = SceneLoader::Instance.get();
    if (loader && loader->ContinueButton && loader->ContinueButton->interactable &&
        loader->ContinueButton->gameObject().activeInHierarchy()) {
        return true;  // the level waits behind the loading panel
    }
    const PausePanel* pause = PausePanel::Instance.get();
    const EndLevelPanel* end = EndLevelPanel::Instance.get();
    const DeathPanel* death = DeathPanel::Instance.get();
    if ((pause && pause->isShown()) || (end && end->isShown()) || (death && death->isShown())) {
        return true;
    }
    // With no panel up, the main menu counts only while there is no Character, so keys pressed in
    // play do not reach its buttons.
    return MainMenu::Instance && !Character::Instance;
}

void KeyNavigation::Collect() {
    _candidates.clear();
    // A start value below the sorting orders in use, so the first usable widget sets the real top.
    int top = -1000000;
    auto& events = _world.Get<engine::EventSystem>();
    for (const engine::UiDrawItem& item : events.BuildDrawList()) {
        if (!item.graphic || item.alpha < 0.3f || !item.blocksRaycasts || !item.canvas) {
            continue;
        }
        auto* widget = item.graphic->gameObject().GetComponent<engine::Selectable>();
        // Widgets that cannot be used are dropped before the order is compared, so a higher canvas
        // holding only disabled ones does not hide the buttons below it.
        if (!widget || !widget->IsInteractable()) {
            continue;
        }
        if (std::find(_candidates.begin(), _candidates.end(), widget) != _candidates.end()) {
            continue;
        }
        // Only the topmost panel's buttons: the ones beneath are out of reach of a finger too.
        const int order = item.canvas->sortingOrder;
        // A higher order throws away what was gathered so far. Widgets on orders 0, 0, 10, 0 leave
        // just the third: the 10 clears the first two, and the last is below the top.
        if (order > top) {
            top = order;
            _candidates.clear();
        }
        if (order == top) {
            _candidates.push_back(widget);
        }
    }
    // Reading order: rows from the top, then left to right.
    std::stable_sort(_candidates.begin(), _candidates.end(),
                     [](engine::Selectable* a, engine::Selectable* b) {
                         const auto* ra = a->GetComponent<engine::RectTransform>();
                         const auto* rb = b->GetComponent<engine::RectTransform>();
                         if (!ra || !rb) {
                             return false;
                         }
                         const engine::Rect pa = ra->worldRect(), pb = rb->worldRect();
                         const float rowA = pa.center().y, rowB = pb.center().y;
                         // Two widgets share a row when their centres differ by at most half the
                         // smaller height. With heights 40 and 60 the limit is 20, so centres at
                         // 300 and 285 are sorted by x, while 300 and 270 are separate rows.
                         if (std::abs(rowA - rowB) > std::min(pa.height, pb.height) * 0.5f) {
                             return rowA > rowB;  // screen y grows upward
                         }
                         return pa.center().x < pb.center().x;
                     });
}

void KeyNavigation::Focus(engine::Selectable* widget) {
    // The old flag is cleared before the new one is set, so focusing the same widget again leaves
    // it highlighted. A widget destroyed meanwhile reads as null and is skipped.
    if (engine::Selectable* old = _focused.get()) {
        old->focused = false;
    }
    _focused = widget;
    if (widget) {
        widget->focused = true;
    }
}

void KeyNavigation::Move(int step) {
    if (_candidates.empty()) {
        Focus(nullptr);
        return;
    }
    const auto at = std::find(_candidates.begin(), _candidates.end(), _focused.get());
    if (at == _candidates.end()) {
        Focus(_candidates.front());
        return;
    }
    const int n = static_cast<int>(_candidates.size());
    const int i = static_cast<int>(at - _candidates.begin());
    // Wraps at both ends. The extra + n is needed because % keeps the sign in C++: with four
    // widgets, a step of -1 from index 0 gives (-1 + 4) % 4 = 3, and a step of 1 from index 3
    // gives 0.
    Focus(_candidates[static_cast<size_t>(((i + step) % n + n) % n)]);
}

void KeyNavigation::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::AfterLateUpdate) {
        return;
    }
    using engine::Input;
    const bool shift = Input::GetKey("left shift") || Input::GetKey("right shift");
    const bool tab = Input::GetKeyDown("tab");
    // Tab goes forward and Shift+Tab back. If keys for both directions go down in the same frame,
    // forward wins.
    const int step = (Input::GetKeyDown("down") || Input::GetKeyDown("right") || (tab && !shift)) ? 1
                     : (Input::GetKeyDown("up") || Input::GetKeyDown("left") || (tab && shift))   ? -1
                                                                                                  : 0;
    const bool press =
        Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter") || Input::GetKeyDown("space");
    // Frames without a relevant key end here, before the cost of building the draw list.
    if (step == 0 && !press) {
        return;
    }
    if (!Active()) {
        // Dropping the focus means that the next menu starts with a fresh highlight, not with a
        // widget remembered from an earlier one.
        Focus(nullptr);
        return;
    }
    Collect();
    // Needs the list Collect has just made: the focused widget may still exist but be disabled or
    // covered by a higher panel since the last key.
    const bool stillThere =
        _focused && std::find(_candidates.begin(), _candidates.end(), _focused.get()) != _candidates.end();
    if (!stillThere) {
        // The first key only shows where the highlight starts: at the top, or the bottom for Up.
        Focus(_candidates.empty() ? nullptr : step < 0 ? _candidates.back() : _candidates.front());
        return;
    }
    // A move wins over a press made in the same frame, so the widget being left is not triggered.
    if (step != 0) {
        Move(step);
        return;
    }
    engine::Selectable* widget = _focused.get();
    if (auto* button = dynamic_cast<engine::Button*>(widget)) {
        // Calls the click listeners directly, with no pointer event. Collect has already checked
        // that the widget is interactable. A listener may close the whole panel, so the widget is
        // not touched after this call.
        button->onClick.Invoke();
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(widget)) {
        toggle->SetIsOn(!toggle->isOn());
    }
}
