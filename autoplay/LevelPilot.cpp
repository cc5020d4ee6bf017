#include "autoplay/LevelPilot.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "autoplay/AutoplayLog.h"
#include "autoplay/TouchFingers.h"
#include "game/hud/MainGamePanel.h"
#include "game/interaction/Inventory.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"
#include "game/player/CharacterState.h"
#include "game/tutorial/TutorialPanel.h"

namespace autoplay {

namespace {
// A monster in plain view nearer than this (metres) is one to get out of the way of at once.
constexpr float kSeenTooNear = 13;
}  // namespace

LevelPilot::LevelPilot(TouchFingers& fingers, AutoplayLog& log, std::uint64_t seed)
    : _fingers(&fingers),
      _log(&log),
      _random(seed),
      _body(fingers, log, _random, _task, _hazards, _escape),
      _hazards(_body, log, _task),
      _escape(_body, _hazards, _danger, log, _task),
      _quest(_body, _escape, _danger, log, _random, _task) {}

void LevelPilot::Begin(engine::World& world, double now, bool ghost) {
    // Everything of the last level goes; the next one plays from a seed of its own.
    _random.seed(_random());
    _danger = DangerSense();
    _task = PilotTask::Objective;
    _body = PilotBody(*_fingers, *_log, _random, _task, _hazards, _escape);
    _hazards = Hazards(_body, *_log, _task);
    _escape = Escape(_body, _hazards, _danger, *_log, _task);
    _quest = QuestPlay(_body, _escape, _danger, *_log, _random, _task);
    _nextTrapLook = 0;
    _nextFurnitureLook = 0;
    _goalText.clear();
    _items.clear();
    _beating = false;
    _chased = false;
    _caught = false;

    _ghost = ghost;
    _body.Begin(world, now);
    _tutorial = world.FindObjectOfType<TutorialPanel>(true);
    const int level = PlayerData::GetCurrentLevel();
    _escape.Begin(world, level, ghost);
    _quest.Begin(world, level);
}

// ---- what the player sees --------------------------------------------------------------

void LevelPilot::WatchHud(double now) {
    if (MainGamePanel* panel = MainGamePanel::Instance.get()) {
        if (panel->GoalText && panel->GoalText->text != _goalText) {
            _goalText = panel->GoalText->text;
            if (!_goalText.empty()) {
                _log->Event(now, "goal: " + _goalText);
            }
        }
    }
    WatchInventory(now);
    if (_danger.noiseHeardNow()) {
        _escape.NoiseHeard(now);
    }
    if (_danger.heartBeating() != _beating) {
        _beating = _danger.heartBeating();
        _log->Event(now, _beating ? "heartbeat: starts" : "heartbeat: stops");
    }
    if (_danger.chased() != _chased) {
        _chased = _danger.chased();
        _log->Event(now, _chased ? "chase: the music starts" : "chase: the music stops");
        if (_chased) {
            _escape.ChaseStarts(now);
        }
    }
    Character* character = _body.character();
    const bool caught =
        character && dynamic_cast<const Behaviour::ImmobilizeState*>(character->state()) != nullptr;
    if (caught != _caught) {
        _caught = caught;
        const bool known = _hazards.CaughtInKnownTrap();
        _log->Event(
            now, caught ? (known ? "trap: caught in one seen before, struggling" : "trap: caught, struggling")
                        : "trap: free");
    }
    _escape.CountBlows(now);
}

void LevelPilot::WatchInventory(double now) {
    Inventory* inventory = Inventory::Instance.get();
    if (!inventory) {
        return;
    }
    const auto& held = inventory->InventoryObjects();
    for (const auto& entry : held) {
        if (!entry || !entry->Item) {
            continue;
        }
        auto seen = std::find_if(_items.begin(), _items.end(),
                                 [&](const auto& p) { return p.first == entry->Name(); });
        if (seen == _items.end()) {
            _items.emplace_back(entry->Name(), entry->Amount);
            _log->Event(now, fmt::format("item picked: {} (now {})", entry->Name(), entry->Amount));
        } else if (entry->Amount > seen->second) {
            seen->second = entry->Amount;
            _log->Event(now, fmt::format("item picked: {} (now {})", entry->Name(), entry->Amount));
        } else if (entry->Amount < seen->second) {
            seen->second = entry->Amount;
            _log->Event(now, fmt::format("item used: {} (now {})", entry->Name(), entry->Amount));
        }
    }
    for (auto it = _items.begin(); it != _items.end();) {
        const bool still = std::any_of(held.begin(), held.end(), [&](const auto& entry) {
            return entry && entry->Item && entry->Name() == it->first;
        });
        if (still) {
            ++it;
        } else {
            _log->Event(now, fmt::format("item used: {} (none left)", it->first));
            it = _items.erase(it);
        }
    }
}

bool LevelPilot::CloseTutorialPanel(double now) {
    if (!_tutorial) {
        return false;
    }
    for (const TutorialStep& step : _tutorial->TutorialSteps) {
        engine::GameObject* panel = step.Panel.get();
        if (!panel || !panel->activeInHierarchy()) {
            continue;
        }
        // The first two close themselves at the first look and the first step.
        if (step.Type == TutorialType::Rotate || step.Type == TutorialType::Movement) {
            continue;
        }
        auto* group = panel->GetComponent<engine::CanvasGroup>();
        if (group && group->alpha <= 0.01f) {
            continue;  // fading out
        }
        // A panel over the screen takes the touches: wait until its button answers.
        engine::Button* button =
            step.PanelButton ? step.PanelButton.get() : panel->GetComponent<engine::Button>();
        if (!group || !group->interactable || group->alpha < 0.95f || !button || _fingers->tapping() ||
            now < _body.nextActionAt()) {
            return true;
        }
        if (_fingers->TapWidget(*button)) {
            _log->Event(now, "tutorial: panel closed (" + panel->name() + ")");
            _body.HoldActionsUntil(now + 0.6);
        }
        return true;
    }
    return false;
}

void LevelPilot::LookAround(engine::World& world, double now) {
    _nextTrapLook = now + 0.25;
    _quest.LookForPickUps(world);
    // The furniture of the house, as a player learns it walking round: now and then.
    if (now >= _nextFurnitureLook) {
        _nextFurnitureLook = now + 2;
        _escape.LookForFurniture(world);
    }
    _hazards.LookForTraps(world, now);
}

// ---- one frame ------------------------------------------------------------------------------

void LevelPilot::Tick(engine::World& world, double now, float dt) {
    Character* character = _body.character();
    if (!character) {
        return;
    }
    struct LastAt {
        PilotBody& body;
        ~LastAt() { body.RememberWhereItIs(); }
    } remember{_body};
    _body.CountStill();
    _danger.Update(world, dt);
    _escape.KeepTrail();
    WatchHud(now);
    if (character->isDead()) {
        _fingers->LiftAll();
        return;
    }
    _escape.TrackThreat(now);
    _escape.Spot(now);
    // A panel takes new touches, but fingers already down keep walking and looking.
    _body.SetPanelUp(CloseTutorialPanel(now));
    if (_caught) {
        // The bar fills by itself; looking around is all there is to do.
        _body.Stand();
        _fingers->StopLooking();
        return;
    }
    if (_escape.hidden()) {
        _escape.StayHidden(now);
        return;
    }
    if (_escape.ListenOnComingOut(now)) {
        return;
    }
    // Near the end of a step (and above all a short run to the open exit) it goes on unless
    // it is already seen.
    const bool bold = _quest.targetDistance() < (_quest.exitOpen() ? 14.0f : 3.0f) && !_danger.chased() &&
                      !_danger.arrowShown() && _danger.distance() > 9 && _danger.closing() < 1.0f;
    // Walking straight into it (the heart quickens faster than the bot walks): out of its way
    // at once.
    // So is a monster in plain view not far off.
    const bool intoIt = (now - _escape.intoItAt() < 0.5 || _escape.SeenWithin(kSeenTooNear)) &&
                        (_task == PilotTask::Objective || _task == PilotTask::Disarm);
    if (!_ghost && _task != PilotTask::Hide && _task != PilotTask::Flee && (_danger.Near() || intoIt) &&
        (now >= _escape.noHideUntil() || _danger.chased() || _danger.arrowShown() || intoIt) && !bold) {
        if (!_escape.StartHiding(now)) {
            _escape.StartFleeing(now);
        }
    } else if (!_ghost && (_task == PilotTask::Objective || _task == PilotTask::Disarm) &&
               now < _escape.expectUntil() && now >= _escape.noHideUntil() && !_quest.exitOpen() &&
               !_quest.FinishFirst()) {
        // It heard that and is on its way here: out of sight, or well away, before it comes.
        _escape.GetAwayBeforehand(now);
    }
    if (now >= _nextTrapLook) {
        LookAround(world, now);
    }
    switch (_task) {
        case PilotTask::Hide:
            _escape.PlayHide(now, dt);
            break;
        case PilotTask::Flee:
            _escape.PlayFlee(now, dt);
            break;
        case PilotTask::Disarm:
            _hazards.PlayDisarm(now);
            break;
        case PilotTask::Objective:
            _quest.PlayObjective(now, dt);
            break;
    }
}

}  // namespace autoplay
