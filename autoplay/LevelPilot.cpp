#include "autoplay/LevelPilot.h"

#include <fmt/format.h>

#include <algorithm>

#include "autoplay/AutoplayLog.h"
#include "autoplay/TouchFingers.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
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
      _body(fingers, log, _random, _states, _pitfalls, _evasion),
      _pitfalls(_body, _house, log, _states),
      _guess(_body, _danger, _house, log),
      _evasion(_body, _pitfalls, _danger, _guess, _house, log, _states),
      _quest(_body, _guess, _danger, _house, log, _random, _states) {}

void LevelPilot::Begin(engine::World& world, double now, bool ghost) {
    // Everything of the last level goes; the next one plays from a seed of its own.
    _random.seed(_random());
    _danger = DangerSense();
    _states.Reset();
    _body = PilotBody(*_fingers, *_log, _random, _states, _pitfalls, _evasion);
    _pitfalls = Pitfalls(_body, _house, *_log, _states);
    _guess = ThreatGuess(_body, _danger, _house, *_log);
    _evasion = Evasion(_body, _pitfalls, _danger, _guess, _house, *_log, _states);
    _quest = QuestPlay(_body, _guess, _danger, _house, *_log, _random, _states);
    _nextTrapLook = 0;
    _relearn = true;
    _goalText.clear();
    _items.clear();
    _beating = false;
    _chased = false;
    _caught = false;

    _ghost = ghost;
    _body.Begin(world, now);
    _senses.Begin(world);
    _tutorial = world.FindObjectOfType<TutorialPanel>(true);
    _house.Learn(world, PlayerData::GetCurrentLevel(), _body.PlayerAt());
    _guess.SetGhost(ghost);
    _evasion.Begin(world, ghost);
}

// ---- what the player sees --------------------------------------------------------------

void LevelPilot::WatchHud(double now) {
    if (_senses.goalText() != _goalText) {
        _goalText = _senses.goalText();
        _relearn = true;
        if (!_goalText.empty()) {
            _log->Event(now, "goal: " + _goalText);
        }
    }
    WatchInventory(now);
    if (_danger.noiseHeardNow()) {
        _guess.NoiseHeard(now);
    }
    if (_danger.heartBeating() != _beating) {
        _beating = _danger.heartBeating();
        _log->Event(now, _beating ? "heartbeat: starts" : "heartbeat: stops");
    }
    if (_danger.chased() != _chased) {
        _chased = _danger.chased();
        _log->Event(now, _chased ? "chase: the music starts" : "chase: the music stops");
        if (_chased) {
            _guess.ChaseStarts(now);
        }
    }
    Character* character = _body.character();
    const bool caught =
        character && dynamic_cast<const Behaviour::ImmobilizeState*>(character->state()) != nullptr;
    if (caught != _caught) {
        _caught = caught;
        const bool known = _pitfalls.CaughtInKnownTrap();
        _log->Event(
            now, caught ? (known ? "trap: caught in one seen before, struggling" : "trap: caught, struggling")
                        : "trap: free");
    }
    if (_guess.CountBlows(now)) {
        _evasion.AfterBlow();
    }
}

void LevelPilot::WatchInventory(double now) {
    const auto& held = _senses.inventory();
    for (const Senses::Slot& slot : held) {
        auto seen =
            std::find_if(_items.begin(), _items.end(), [&](const auto& p) { return p.first == slot.item; });
        if (seen == _items.end()) {
            _items.emplace_back(slot.item, slot.amount);
            _log->Event(now, fmt::format("item picked: {} (now {})", slot.item, slot.amount));
        } else if (slot.amount != seen->second) {
            const bool more = slot.amount > seen->second;
            seen->second = slot.amount;
            _log->Event(
                now, fmt::format("item {}: {} (now {})", more ? "picked" : "used", slot.item, slot.amount));
        }
    }
    for (auto it = _items.begin(); it != _items.end();) {
        const bool still = std::any_of(held.begin(), held.end(),
                                       [&](const Senses::Slot& slot) { return slot.item == it->first; });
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
    if (_relearn) {
        _relearn = false;
        _quest.LearnPickUps(world);
        _pitfalls.Learn(world);
        _evasion.LookForFurniture(world);
    }
    _quest.LookForPickUps();
    _pitfalls.LookForTraps(now);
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
    _body.CountStill(dt);
    _senses.Update(world);
    _danger.Update(_senses, dt);
    _guess.KeepTrail();
    WatchHud(now);
    if (character->isDead()) {
        _fingers->LiftAll();
        return;
    }
    _guess.TrackThreat(now);
    _guess.Spot(_senses, now);
    // A panel takes new touches, but fingers already down keep walking and looking.
    _body.SetPanelUp(CloseTutorialPanel(now));
    if (_caught) {
        // The bar fills by itself; looking around is all there is to do.
        _body.Stand();
        _fingers->StopLooking();
        return;
    }
    if (_states.Is(BotState::Hidden)) {
        _evasion.StayHidden(now);
        return;
    }
    if (_states.Is(BotState::Listen) && _evasion.ListenOnComingOut(now)) {
        return;
    }
    // Near the end of a step (and above all a short run to the open exit) it goes on unless
    // it is already seen.
    const bool bold = _quest.targetDistance() < (_quest.exitOpen() ? 14.0f : 3.0f) && !_danger.chased() &&
                      !_danger.arrowShown() && _danger.distance() > 9 && _danger.closing() < 1.0f;
    // Walking straight into it (the heart quickens faster than the bot walks): out of its way
    // at once.
    // So is a monster in plain view not far off.
    const bool intoIt = (now - _guess.intoItAt() < 0.5 || _guess.SeenWithin(kSeenTooNear)) &&
                        (_states.Is(BotState::Quest) || _states.Is(BotState::Disarm));
    if (!_ghost && (_states.Is(BotState::Quest) || _states.Is(BotState::Disarm)) &&
        (_danger.Near() || intoIt) &&
        (now >= _evasion.noHideUntil() || _danger.chased() || _danger.arrowShown() || intoIt) && !bold) {
        if (!_evasion.StartHiding(now)) {
            _evasion.StartFleeing(now);
        }
    } else if (!_ghost && (_states.Is(BotState::Quest) || _states.Is(BotState::Disarm)) &&
               now < _guess.expectUntil() && now >= _evasion.noHideUntil() && !_quest.exitOpen() &&
               !_quest.FinishFirst()) {
        // It heard that and is on its way here: out of sight, or well away, before it comes.
        _evasion.GetAwayBeforehand(now);
    }
    if (now >= _nextTrapLook) {
        LookAround(world, now);
    }
    switch (_states.state()) {
        case BotState::GoHide:
            _evasion.PlayHide(now, dt);
            break;
        case BotState::Flee:
            _evasion.PlayFlee(now, dt);
            break;
        case BotState::Disarm:
            _pitfalls.PlayDisarm(now);
            break;
        case BotState::Quest:
            _quest.PlayObjective(now, dt);
            break;
        case BotState::Hidden:
        case BotState::Listen:
            break;  // played above
    }
}

}  // namespace autoplay
