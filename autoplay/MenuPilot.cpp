/*
 * Taps its way from the main menu into a level, at most one tap per call. Tick looks at the menu
 * afresh each time and deals with the first thing in the way: consent, the ghost switch, the play
 * button, then the level's slot. PassLoadingPanel then taps the loading panel's button. Both hold
 * back until Ready agrees and no tap is in progress, and both report a tap through Tapped. What
 * waiting cannot cure is put in _failure, and from then on Tick does nothing.
 */
#include "autoplay/MenuPilot.h"

#include <fmt/format.h>

#include <vector>

#include "autoplay/AutoplayLog.h"
#include "autoplay/TouchFingers.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/SceneLoader.h"
#include "game/services/GdprPanel.h"
#include "game/services/GhostToggle.h"

namespace autoplay {

namespace {
// A missing group counts as fully shown, so a panel without one is never waited for.
bool FadedIn(const engine::CanvasGroup* group) {
    return !group || group->alpha >= 0.95f;
}

// Children without a LevelSlotUI are left out, so the size is the number of levels, not of
// children.
std::vector<LevelSlotUI*> Slots(const LevelSelector& selector) {
    std::vector<LevelSlotUI*> slots;
    if (!selector.Container) {
        return slots;
    }
    for (engine::Transform* child : selector.Container->children()) {
        if (auto* slot = child->gameObject().GetComponent<LevelSlotUI>()) {
            slots.push_back(slot);
        }
    }
    return slots;
}

// Goes by the slot's own index, not its position in the list; null if none has it.
LevelSlotUI* SlotOf(const std::vector<LevelSlotUI*>& slots, int index) {
    for (LevelSlotUI* slot : slots) {
        if (slot->index() == index) {
            return slot;
        }
    }
    return nullptr;
}

/// The first unlocked slot whose time reads "--:--" (not yet completed), else slot 0.
int DefaultSlot(const std::vector<LevelSlotUI*>& slots) {
    // The lowest index wins whatever the order of the children: with 0 and 1 timed and 2 and 3
    // unlocked but untimed, the answer is 2. A slot without a time text counts as not played.
    int best = -1;
    for (LevelSlotUI* slot : slots) {
        const bool played = slot->TimeText && slot->TimeText->text != "--:--";
        if (slot->isUnlocked() && !played && (best < 0 || slot->index() < best)) {
            best = slot->index();
        }
    }
    return best >= 0 ? best : 0;
}
}  // namespace

// True only on the call that taps the level's slot; false covers waiting, any other tap and
// failure alike. A negative `wanted` leaves the choice to DefaultSlot.
bool MenuPilot::Tick(engine::World& world, double now, int wanted) {
    MainMenu* menu = MainMenu::Instance.get();
    if (!menu || !Ready(now) || _fingers.tapping() || !_failure.empty()) {
        return false;
    }
    GdprPanel* consent = menu->Gdpr.get();
    if (consent && consent->gameObject().activeInHierarchy()) {
        if (Pressable(consent->AcceptButton.get()) && FadedIn(consent->Group.get()) &&
            _fingers.TapWidget(*consent->AcceptButton)) {
            _log.Event(now, "menu: consent accepted");
            Tapped(now);
        }
        // While the consent panel is up nothing behind it is tried, even if its button cannot be
        // pressed yet.
        return false;
    }
    LevelSelector* selector = menu->SelectorMenu.get();
    if (!selector) {
        _failure = "the menu has no level selection";
        return false;
    }
    if (!selector->gameObject().activeInHierarchy()) {
        // The ghost-mode switch sits on the menu itself.
        if (auto* ghost = world.FindObjectOfType<GhostToggle>()) {
            if (auto* toggle = ghost->GetComponent<engine::Toggle>()) {
                // Noted whether or not a setting was asked for; a tap made below shows up here on
                // a later call.
                _ghostSeen = toggle->isOn();
            }
        }
        if (_ghostSet && FadedIn(menu->Group.get()) && (!menu->Group || menu->Group->interactable)) {
            auto* ghost = world.FindObjectOfType<GhostToggle>();
            auto* toggle = ghost ? ghost->GetComponent<engine::Toggle>() : nullptr;
            if (toggle && toggle->isOn() != _ghostOn && toggle->IsInteractable() &&
                _fingers.TapWidget(*toggle)) {
                _log.Event(now, _ghostOn ? "menu: ghost mode on" : "menu: ghost mode off");
                Tapped(now);
                // Play waits for a later call, which finds the switch already as wanted and passes
                // on.
                return false;
            }
        }
        if (Pressable(menu->PlayButton.get()) && FadedIn(menu->Group.get()) &&
            (!menu->Group || menu->Group->interactable) && _fingers.TapWidget(*menu->PlayButton)) {
            _log.Event(now, "menu: play");
            Tapped(now);
        }
        return false;
    }
    if (!FadedIn(selector->Group.get())) {
        return false;
    }
    const std::vector<LevelSlotUI*> slots = Slots(*selector);
    _slotCount = static_cast<int>(slots.size());
    const int index = wanted >= 0 ? wanted : DefaultSlot(slots);
    LevelSlotUI* slot = SlotOf(slots, index);
    if (!slot) {
        // Messages count levels from 1: index 4 reads as level 5.
        _failure = fmt::format("no level {} in the level selection (it has {})", index + 1, slots.size());
        return false;
    }
    if (!slot->isUnlocked()) {
        _failure = fmt::format("level {} is locked", index + 1);
        return false;
    }
    // A tap that does not go through is no failure; the next call tries again.
    if (!slot->SelfButton || !_fingers.TapWidget(*slot->SelfButton)) {
        return false;
    }
    _log.Event(now, fmt::format("menu: level {} chosen", index + 1));
    _chosen = index;
    Tapped(now);
    return true;
}

// Can be called every frame: it gives false while the panel is hidden or still loading, and true
// once, when the tap goes through.
bool MenuPilot::PassLoadingPanel(double now) {
    SceneLoader* loader = SceneLoader::Instance.get();
    if (!loader || !Ready(now) || _fingers.tapping()) {
        return false;
    }
    if (!loader->Group || !loader->Group->gameObject().activeInHierarchy() || loader->isLoading() ||
        !Pressable(loader->ContinueButton.get())) {
        return false;
    }
    if (!_fingers.TapWidget(*loader->ContinueButton)) {
        return false;
    }
    _log.Event(now, "loading panel: tapped");
    Tapped(now);
    return true;
}

}  // namespace autoplay
