#include "game/autoplay/LevelPilot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AutoplayLog.h"
#include "game/autoplay/TouchFingers.h"
#include "game/enemies/Door.h"
#include "game/hazards/Granny.h"
#include "game/hazards/Trap.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/ProgressBar.h"
#include "game/input/ControlView.h"
#include "game/input/Joystick.h"
#include "game/input/TouchPad.h"
#include "game/interaction/GeneralInteractionObject.h"
#include "game/interaction/InteractableObject.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventorySlot.h"
#include "game/interaction/InventoryUI.h"
#include "game/interaction/SavePlace.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"
#include "game/player/CharacterState.h"
#include "game/quests/CompositeQuestObject.h"
#include "game/quests/QuestObject.h"
#include "game/quests/QuestPickUpObject.h"
#include "game/tutorial/TutorialPanel.h"

namespace autoplay {

namespace {
using Composite = Assets::Scripts::LevelController::QuestObject::CompositeQuestObject;

// The look pad's default sensitivities (degrees per screen unit). The aim is closed-loop, so
// a pad tuned otherwise only turns a little faster or slower.
constexpr float kPadDegreesX = 0.3f;
constexpr float kPadDegreesY = 0.1f;
// Share of the remaining turn asked for in one frame; the view's own smoothing lags behind,
// and more than this overshoots.
constexpr float kTurnGain = 0.25f;
// Metres (flat) from the aim point within which the bot stops walking and aims.
constexpr float kReach = 1.25f;
// Seconds between two presses of the action button.
constexpr double kPressPause = 0.5;
// Seconds of aiming without focus before the bot tries another side of the target.
constexpr double kAimPatience = 2.5;
// A hide is not left before the heart has been calm this long, seconds.
constexpr float kCalmBeforeLeaving = 6;
// Longest stay in a hiding place, seconds.
constexpr double kLongestHide = 40;
// Metres of walking the heart must say it is off before a long stay ends.
constexpr float kLeaveAfterLongHide = 9;
// Metres per second the player walks (the body runs on a little past its pace: faster than any monster).
constexpr float kWalkSpeed = 4.5f;
// Metres behind within which a chaser has the player in reach (its blow, and a little more).
constexpr float kCaughtGap = 2.5f;
// Heights above the floor of the monster's eyes and of the player's middle, metres.
constexpr float kMonsterEye = 1.7f;
constexpr float kBodyMiddle = 0.9f;
// Metres between two remembered steps of the bot's own way.
constexpr float kCrumb = 0.5f;
// How far it sees (walking metres, a little more to be safe) and how fast it runs, house by
// house: the later houses' monsters see farther and run faster.
constexpr float kSightByLevel[] = {4.5f, 5.0f, 5.5f, 5.5f, 6.5f, 7.0f, 7.0f};
constexpr float kRunByLevel[] = {2.4f, 2.8f, 3.0f, 3.2f, 3.4f, 3.6f, 3.6f};
// Seconds it stands roaring after a blow: slipping in meanwhile is no use (it comes straight
// for the place once done), but it is the time to get well away.
constexpr float kRageByLevel[] = {5.0f, 4.5f, 4.0f, 4.0f, 3.5f, 3.0f, 3.0f};
// Seconds after a noise it made during which the bot expects the monster to come.
constexpr double kExpectFor = 20;
// Hidden beforehand, seconds to wait for a monster that may not come.
constexpr double kWaitForIt = 15;
// A hiding place farther than this along the way is no use, metres.
constexpr float kHideReach = 14;
// In a chase, which only a hiding place ends (it runs faster than the player walks), farther.
constexpr float kChaseHideReach = 24;
// Traps nearer than this (flat) and ahead are disarmed, metres.
constexpr float kTrapSight = 3.5f;
// Flat metres kept between the body's middle and a known trap's when walking past it: the
// body's half width, the jaws' and a little room.
constexpr float kTrapClearance = 0.9f;
// Known traps within this (flat) bend the step around them, metres.
constexpr float kTrapHeed = 2.2f;
// A trap more than this above or below the body lies on another floor, metres.
constexpr float kOtherFloor = 1.6f;
// A door's creak carries about this far (walking metres) to a monster, a little more to be safe.
constexpr float kDoorHeard = 10;

float Degrees(float radians) {
    return radians * 57.2957795f;
}
float Wrap180(float degrees) {
    while (degrees > 180) {
        degrees -= 360;
    }
    while (degrees < -180) {
        degrees += 360;
    }
    return degrees;
}
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    return v;
}
bool Usable(const engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->IsInteractable();
}
/// Whether `a` is `b` or sits above or below it in the hierarchy.
bool Related(const engine::Transform* a, const engine::Transform* b) {
    for (const engine::Transform* t = a; t; t = t->parent()) {
        if (t == b) {
            return true;
        }
    }
    for (const engine::Transform* t = b; t; t = t->parent()) {
        if (t == a) {
            return true;
        }
    }
    return false;
}
}  // namespace

LevelPilot::LevelPilot(TouchFingers& fingers, AutoplayLog& log, std::uint64_t seed)
    : _fingers(&fingers), _log(&log), _random(seed) {}

void LevelPilot::Begin(engine::World& world, double now, bool ghost) {
    *this = LevelPilot(*_fingers, *_log, _random());
    _ghost = ghost;
    _character = Character::Instance.get();
    if (auto* stick = world.FindObjectOfType<InputSpace::Joystick>()) {
        _stickArea = stick->GetComponent<engine::RectTransform>();
    }
    if (auto* pad = world.FindObjectOfType<InputSpace::TouchPad>()) {
        _lookArea = pad->GetComponent<engine::RectTransform>();
    }
    _tutorial = world.FindObjectOfType<TutorialPanel>(true);
    _level = PlayerData::GetCurrentLevel();
    LookForFurniture(world);
    _nextProgressCheck = now + 2;
}

engine::Vector3 LevelPilot::PlayerAt() const {
    return _character ? _character->transform().position() : engine::Vector3(0);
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
        // The monster heard this: it is on its way to where the player stands now.
        _threat = PlayerAt();
        _hasThreat = true;
        _expectUntil = now + kExpectFor;
        _log->Event(now, "noise heard: the ear blinks");
    }
    if (_danger.heartBeating() != _beating) {
        _beating = _danger.heartBeating();
        _log->Event(now, _beating ? "heartbeat: starts" : "heartbeat: stops");
    }
    if (_danger.chased() != _chased) {
        _chased = _danger.chased();
        _log->Event(now, _chased ? "chase: the music starts" : "chase: the music stops");
        if (_chased && now - _threatAt < 3) {
            // It comes from where the heart last told it was, then runs the bot's own way.
            const engine::Vector3 down(0, kBodyMiddle, 0);
            _trail[0] = _threat - down;
            _trail[1] = PlayerAt() - down;
            _trailHead = 2;
            _trailCount = 2;
        }
    }
    const bool caught =
        _character && dynamic_cast<const Behaviour::ImmobilizeState*>(_character->state()) != nullptr;
    if (caught != _caught) {
        _caught = caught;
        const bool known = std::any_of(_seenTraps.begin(), _seenTraps.end(),
                                       [](const auto& t) { return t && t->isTrapped(); });
        _log->Event(
            now, caught ? (known ? "trap: caught in one seen before, struggling" : "trap: caught, struggling")
                        : "trap: free");
    }
    if (_character) {
        const int health = _character->healthPoint();
        if (_health >= 0 && health < _health) {
            _rageUntil = now + kRageByLevel[std::clamp(_level, 0, 6)];
            _nextChaseHideTry = 0;
            _log->Event(now, "hurt: a blow, it roars a moment");
        }
        _health = health;
    }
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
            now < _nextActionAt) {
            return true;
        }
        if (_fingers->TapWidget(*button)) {
            _log->Event(now, "tutorial: panel closed (" + panel->name() + ")");
            _nextActionAt = now + 0.6;
        }
        return true;
    }
    return false;
}

// ---- moving and looking -------------------------------------------------------------------

void LevelPilot::Face(const engine::Vector3& point) {
    if (!_character || !_character->camera() || !_lookArea) {
        return;
    }
    const engine::Transform& eye = _character->camera()->transform();
    const engine::Vector3 d = point - eye.position();
    const engine::Vector3 f = eye.forward();
    const float wantYaw = Degrees(std::atan2(d.x, d.z));
    const float yaw = Degrees(std::atan2(f.x, f.z));
    const float wantDown = Degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    const float down = Degrees(std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)));
    const float yawError = Wrap180(wantYaw - yaw);
    const float downError = wantDown - down;
    const float turn = std::abs(yawError) < 0.4f ? 0 : yawError * kTurnGain;
    const float tilt = std::abs(downError) < 0.4f ? 0 : -downError * kTurnGain;
    _fingers->Look(turn, tilt, *_lookArea, kPadDegreesX, kPadDegreesY);
}

void LevelPilot::StepToward(const engine::Vector3& point) {
    if (!_character || !_stickArea) {
        return;
    }
    engine::Vector3 d = Flat(point - PlayerAt());
    const float length = glm::length(d);
    if (length < 1e-3f) {
        Stand();
        return;
    }
    d /= length;
    const engine::Transform& body = _character->transform();
    const engine::Vector3 forward = glm::normalize(Flat(body.forward()) + engine::Vector3(0, 0, 1e-6f));
    const engine::Vector3 right = engine::Vector3(forward.z, 0, -forward.x);
    _fingers->Move({glm::dot(d, right), glm::dot(d, forward)}, *_stickArea);
}

void LevelPilot::Stand() {
    _fingers->StopMoving();
}

engine::Vector3 LevelPilot::AroundTraps(const engine::Vector3& at, const engine::Vector3& toward) const {
    if (_task == Task::Disarm) {
        return toward;
    }
    engine::Vector3 d = Flat(toward - at);
    const float length = glm::length(d);
    if (length < 1e-3f) {
        return toward;
    }
    d /= length;
    engine::Vector3 steer = d;
    bool bent = false;
    for (const auto& ref : _seenTraps) {
        const Trap* trap = ref.get();
        if (!trap || !trap->isActive() || trap->isTrapped() || !trap->gameObject().activeInHierarchy() ||
            std::abs(trap->transform().position().y - at.y) > kOtherFloor) {
            continue;
        }
        // One lying by the place the bot is going to cannot be walked round: the way there
        // is taken as planned (or the trap disarmed).
        if (_nav.hasPath() && FlatDistance(trap->transform().position(), _nav.goal()) < kTrapHeed) {
            continue;
        }
        const engine::Vector3 rel = Flat(trap->transform().position() - at);
        const float distance = glm::length(rel);
        if (distance > kTrapHeed || distance < 1e-3f) {
            continue;
        }
        // Beyond the place the bot is walking to, it is not in the way.
        if (distance > length + kTrapClearance) {
            continue;
        }
        const float along = glm::dot(rel, d);
        if (along < -0.1f) {
            continue;  // behind
        }
        const engine::Vector3 side = rel - d * along;
        const float off = glm::length(side);
        if (off > kTrapClearance) {
            continue;
        }
        // Sidestep away from the side it lies on (a trap dead ahead: to the left), harder the
        // nearer it is; right next to it, straight away from it too.
        engine::Vector3 normal(-d.z, 0, d.x);
        if (off > 1e-3f && glm::dot(normal, side) > 0) {
            normal = -normal;
        }
        const float nearness = std::clamp((kTrapHeed - distance) / (kTrapHeed - kTrapClearance), 0.0f, 1.0f);
        steer += normal * (2.5f * nearness * (kTrapClearance - off) / kTrapClearance + 0.5f * nearness);
        if (distance < kTrapClearance) {
            steer -= rel / distance * (2.0f * (kTrapClearance - distance) / kTrapClearance);
        }
        bent = true;
    }
    if (!bent || glm::length(steer) < 1e-3f) {
        return toward;
    }
    return at + glm::normalize(steer) * std::max(length, 1.0f);
}

bool LevelPilot::WalkTo(const engine::Vector3& goal, double now, float /*dt*/) {
    const engine::Vector3 at = PlayerAt();
    if (_detour) {
        if (FlatDistance(at, _detourPoint) < 0.4f || now >= _nextPlanAt) {
            _detour = false;
            _nav.Clear();
        } else {
            StepToward(AroundTraps(at, _detourPoint));
            Face(_detourPoint + engine::Vector3(0, 1.5f, 0));
            return true;
        }
    }
    if (!_nav.hasPath() || glm::distance(_nav.goal(), goal) > 0.5f || now >= _nextPlanAt) {
        _nav.Plan(at, goal);
        _nextPlanAt = now + 2.0;
    }
    engine::Vector3 corner;
    if (!_nav.Steer(at, corner)) {
        return false;
    }
    engine::Vector3 around;
    if (_task != Task::Disarm && TrapInTheWay(at, corner, around)) {
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(around, hit, 0.6f, engine::NavMesh::AllAreas)) {
            _detour = true;
            _detourPoint = hit.position;
            _nextPlanAt = now + 2.0;
        }
    }
    const engine::Vector3 step = AroundTraps(at, corner);
    const bool hold = HoldAtDoor(at, step);
    if (hold != _heldAtDoor) {
        _heldAtDoor = hold;
        if (hold) {
            _log->Event(now, "door: shut ahead and the heart beats, waiting before opening it");
        }
    }
    if (hold) {
        Stand();
        _lastCheckAt = at;  // waiting is no stall
    } else {
        StepToward(step);
    }
    // Eyes on the way ahead, level, as a walker looks.
    const engine::Vector3 ahead = Flat(corner - at);
    Face(at + (glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : engine::Vector3(0, 0, 1)) * 3.0f +
         engine::Vector3(0,
                         _character && _character->camera()
                             ? _character->camera()->transform().position().y - at.y - 0.3f
                             : 1.2f,
                         0));

    // A walker that gets nowhere takes a short detour to a random spot near by.
    if (now >= _nextProgressCheck) {
        _nextProgressCheck = now + 1.5;
        if (glm::distance(at, _lastCheckAt) < 0.3f && _fingers->moving() && _character &&
            _character->CanMove()) {
            ++_stalls;
            std::uniform_real_distribution<float> angle(0, 6.2831853f);
            const float a = angle(_random);
            engine::NavMeshHit hit;
            if (engine::NavMesh::SamplePosition(at + engine::Vector3(std::cos(a), 0, std::sin(a)) * 1.5f, hit,
                                                1.0f, engine::NavMesh::AllAreas)) {
                _detour = true;
                _detourPoint = hit.position;
                _nextPlanAt = now + 1.5;
            }
        }
        _lastCheckAt = at;
    }
    return true;
}

bool LevelPilot::PressAction(double now) {
    if (_panelUp) {
        return false;
    }
    ControlView* controls = ControlView::Instance.get();
    engine::Button* button = controls ? controls->buttonAction() : nullptr;
    if (!Usable(button) || _fingers->tapping() || now < _nextActionAt) {
        return false;
    }
    if (!_fingers->TapWidget(*button)) {
        return false;
    }
    _nextActionAt = now + kPressPause;
    return true;
}

bool LevelPilot::OpenWhatIsInTheWay(const engine::Vector3& aim, double now) {
    InteractionScaner* scanner = _character ? _character->scanner() : nullptr;
    InteractableObject* focus = scanner ? scanner->currentTarget() : nullptr;
    auto* prop = focus ? dynamic_cast<GeneralInteractionObject*>(focus->interactionObject()) : nullptr;
    if (!prop || FlatDistance(focus->transform().position(), aim) > 2.0f) {
        return false;
    }
    if (std::any_of(_openedProps.begin(), _openedProps.end(),
                    [&](const auto& p) { return p.get() == prop; })) {
        return false;
    }
    // The wardrobe, chest or painting in front of it opens first.
    if (scanner->isInteract()) {
        PressAction(now);
        return true;
    }
    if (PressAction(now)) {
        _openedProps.emplace_back(prop);
        _arrivedAt = now + 1.5;  // it takes a moment to swing out of the way
        _log->Event(now, "opened " + focus->gameObject().name());
    }
    return true;
}

bool LevelPilot::PickUpInPassing(double now) {
    InteractionScaner* scanner = _character ? _character->scanner() : nullptr;
    InteractableObject* focus = scanner ? scanner->currentTarget() : nullptr;
    auto* pickUp = focus ? dynamic_cast<QuestPickUpObject*>(focus->interactionObject()) : nullptr;
    // Only what needs nothing in hand, and only once per thing.
    if (!pickUp || pickUp->State() != QuestObjectState::Progress || !pickUp->ItemsToRemove.empty() ||
        pickUp == _lastPassing.get()) {
        return false;
    }
    if (scanner->isInteract()) {
        PressAction(now);
        return true;
    }
    if (PressAction(now)) {
        _lastPassing = pickUp;
        _log->Event(now, "picked up in passing: " + pickUp->gameObject().name());
    }
    return true;
}

bool LevelPilot::Focused(const engine::Transform& target) const {
    if (!_character || !_character->scanner()) {
        return false;
    }
    InteractableObject* focus = _character->scanner()->currentTarget();
    return focus && Related(&focus->transform(), &target);
}

engine::Vector3 LevelPilot::AimPoint(const engine::Transform& target) const {
    if (auto* collider = target.gameObject().GetComponent<engine::Collider>();
        collider && collider->enabled()) {
        return collider->bounds().center;
    }
    if (auto* collider = target.gameObject().GetComponentInChildren<engine::Collider>()) {
        return collider->bounds().center;
    }
    return target.position();
}

// ---- one frame ------------------------------------------------------------------------------

void LevelPilot::Tick(engine::World& world, double now, float dt) {
    if (!_character) {
        return;
    }
    struct LastAt {
        LevelPilot& pilot;
        ~LastAt() { pilot._lastAt = pilot.PlayerAt(); }
    } remember{*this};
    // Physics steps do not fall on every frame: a body counts as still after a few frames.
    _stillFrames = glm::distance(PlayerAt(), _lastAt) < 0.003f ? _stillFrames + 1 : 0;
    _danger.Update(world, dt);
    KeepTrail();
    WatchHud(now);
    if (_character->isDead()) {
        _fingers->LiftAll();
        return;
    }
    TrackThreat(now);
    // A panel takes new touches, but fingers already down keep walking and looking.
    _panelUp = CloseTutorialPanel(now);
    if (_caught) {
        // The bar fills by itself; looking around is all there is to do.
        Stand();
        _fingers->StopLooking();
        return;
    }
    if (_hidden) {
        StayHidden(now);
        return;
    }
    // Near the end of a step (and above all a short run to the open exit) it goes on unless
    // it is already seen.
    const bool bold = _targetDistance < (_exitOpen ? 14.0f : 3.0f) && !_danger.chased() &&
                      !_danger.arrowShown() && _danger.distance() > 9 && _danger.closing() < 1.0f;
    // Walking straight into it (the heart quickens faster than the bot walks): out of its way
    // at once.
    const bool intoIt = now - _intoItAt < 0.5 && _task == Task::Objective;
    if (!_ghost && _task != Task::Hide && _task != Task::Flee && _danger.Near() &&
        (now >= _noHideUntil || _danger.chased() || _danger.arrowShown() || intoIt) && !bold) {
        if (!StartHiding(now)) {
            StartFleeing(now);
        }
    } else if (!_ghost && (_task == Task::Objective || _task == Task::Disarm) && now < _expectUntil &&
               now >= _noHideUntil && !_exitOpen && !FinishFirst()) {
        // It heard that and is on its way here: out of sight, or well away, before it comes.
        if (!StartHiding(now, true) && StartFleeing(now)) {
            _fleeBeforehand = true;
            _heardWhileFleeing = false;
        }
    }
    if (now >= _nextTrapLook) {
        LookForTraps(world, now);
    }
    switch (_task) {
        case Task::Hide:
            PlayHide(now, dt);
            break;
        case Task::Flee:
            PlayFlee(now, dt);
            break;
        case Task::Disarm:
            PlayDisarm(now);
            break;
        case Task::Objective:
            PlayObjective(world, now, dt);
            break;
    }
}

// ---- the quest --------------------------------------------------------------------------------

void LevelPilot::PlayObjective(engine::World& /*world*/, double now, float dt) {
    LevelController* controller = LevelController::Instance.get();
    engine::Transform* target = controller ? controller->GetCurrentQuestTransform() : nullptr;
    // With the way out open, a careful player first goes back for what was seen and left, but
    // not while the monster is on its way to a noise just made (the generator's roar).
    if (_exitOpen && !_danger.heartBeating() && now >= _expectUntil) {
        if (engine::Transform* left = SomethingLeftBehind()) {
            if (left != _target.get()) {
                _log->Event(now, "going back for " + left->gameObject().name());
            }
            target = left;
            _leftBehindTime += dt;
        }
    }
    if (!target) {
        Stand();
        return;
    }
    if (target != _target.get()) {
        if (_targetQuest && _targetQuest->IsComplete()) {
            _log->Event(now, "quest completed: " + _targetName);
        }
        _target = target;
        _targetQuest = target->gameObject().GetComponent<QuestObject>();
        _targetName = target->gameObject().name();
        _presses = 0;
        _slotTry = 0;
        _approach = 0;
        _targetSince = now;
        _arrivedAt = -1;
        _hintAsked = false;
        _approachPoint = AimPoint(*target);
        _nav.Clear();
    }
    // A step just done: say so once, then the next target comes from the goal.
    if (_targetQuest && _targetQuest->IsComplete()) {
        _log->Event(now, "quest completed: " + _targetName);
        _targetQuest = nullptr;
        return;
    }

    // Lost (no way there, or no progress for long): ask for the hint, once per target.
    if (!_hintAsked && (_stalls >= 3 || (now - _targetSince > 40))) {
        MainGamePanel* panel = MainGamePanel::Instance.get();
        if (panel && Usable(panel->HintButton.get()) && !_fingers->tapping() &&
            _fingers->TapWidget(*panel->HintButton)) {
            _log->Event(now, "hint: asked");
            _hintAsked = true;
            _stalls = 0;
            return;
        }
    }

    const engine::Vector3 aim = AimPoint(*target);
    const engine::Vector3 at = PlayerAt();
    _exitOpen = controller->GetCurrentLevelGoal() && controller->GetCurrentLevelGoal()->isCompleted();
    _targetDistance = _nav.hasPath() ? _nav.Remaining(at) : FlatDistance(at, aim);
    const bool interactable = target->gameObject().GetComponentInParent<InteractableObject>() ||
                              target->gameObject().GetComponentInChildren<InteractableObject>();
    if (!interactable) {
        // A place to reach rather than a thing to use.
        if (FlatDistance(at, aim) > 0.3f && WalkTo(aim, now, dt)) {
            return;
        }
        StepToward(aim);
        return;
    }

    const bool focused = Focused(*target);
    // Something to pick up under the crosshair on the way (a part, a secret): take it.
    if (!focused && PickUpInPassing(now)) {
        return;
    }
    if (focused || FlatDistance(at, _approach == 0 ? aim : _approachPoint) < kReach) {
        Stand();
        Face(aim);
        if (_arrivedAt < 0) {
            _arrivedAt = now;
        }
        if (!focused && OpenWhatIsInTheWay(aim, now)) {
            return;
        }
        if (!focused) {
            // Somewhere the crosshair cannot reach it from: try another side.
            if (now - _arrivedAt > kAimPatience) {
                ++_approach;
                std::uniform_real_distribution<float> angle(0, 6.2831853f);
                const float a = angle(_random);
                engine::NavMeshHit hit;
                const engine::Vector3 probe = aim + engine::Vector3(std::cos(a), 0, std::sin(a)) * 1.1f;
                _approachPoint = engine::NavMesh::SamplePosition(probe, hit, 1.5f, engine::NavMesh::AllAreas)
                                     ? hit.position
                                     : aim;
                _arrivedAt = -1;
                _nav.Clear();
            }
            return;
        }
        ProgressBar* bar =
            MainGamePanel::Instance ? MainGamePanel::Instance->ProgressBarImage.get() : nullptr;
        if (bar && bar->IsFilling()) {
            return;  // a held interaction: keep looking at it
        }
        if (now < _nextActionAt || _fingers->tapping()) {
            return;
        }
        // A use that did nothing wants another item in hand: every other try, the next slot
        // of the inventory row comes into the hand first.
        auto* composite = dynamic_cast<Composite*>(_targetQuest.get());
        if (_presses % 2 == 1) {
            ++_presses;
            InventoryUI* row = InventoryUI::Instance.get();
            if (row && row->Container && !row->Container->children().empty()) {
                const auto& slots = row->Container->children();
                InventorySlot* slot = slots[static_cast<size_t>(_slotTry) % slots.size()]
                                          ->gameObject()
                                          .GetComponent<InventorySlot>();
                ++_slotTry;
                if (slot && Usable(slot->_button.get()) && _fingers->TapWidget(*slot->_button)) {
                    _nextActionAt = now + 0.3;
                    return;
                }
            }
        }
        // Presses on one thing go use, cancel, use...: a pending cancel is spent first, except
        // on a generator still missing parts, where the cancel press installs too.
        InteractionScaner* scanner = _character->scanner();
        if (scanner && scanner->isInteract() && !(composite && !composite->PartsComplete())) {
            PressAction(now);
            return;
        }
        if (PressAction(now)) {
            ++_presses;
        }
        return;
    }
    _arrivedAt = -1;
    if (!WalkTo(_approach == 0 ? aim : _approachPoint, now, dt)) {
        // The way ends short of reach: the last steps straight on.
        StepToward(_approach == 0 ? aim : _approachPoint);
        Face(aim);
    }
}

// ---- danger -----------------------------------------------------------------------------------

void LevelPilot::TrackThreat(double now) {
    if (now < _nextThreatCheck) {
        return;
    }
    const double span = now - _threatCheckAt;
    const engine::Vector3 at = PlayerAt();
    const engine::Vector3 moved = Flat(at - _threatCheckFrom);
    _nextThreatCheck = now + 0.4;
    _threatCheckAt = now;
    _threatCheckFrom = at;
    if (span <= 0 || span > 1 || !_danger.heartBeating() || !std::isfinite(_danger.distance())) {
        return;
    }
    const float speed = glm::length(moved) / static_cast<float>(span);
    if (speed < 0.8f) {
        return;
    }
    // Walking one way, the heart tells whether that way leads to the monster or from it.
    const engine::Vector3 heading = moved / glm::length(moved);
    const float closing = _danger.closing();
    if (closing > speed + 0.5f) {
        _threat = at + heading * _danger.distance();
        _hasThreat = true;
        _intoItAt = now;
        _threatAt = now;
    } else if (closing < -0.5f * speed) {
        _threat = at - heading * _danger.distance();
        _hasThreat = true;
        _threatAt = now;
    }
}

bool LevelPilot::FinishFirst() const {
    // It comes to where the noise was anyway: the thing at hand is taken before going, so
    // the bot need not come back (and make the noise again).
    return _task == Task::Objective && _target && _targetDistance < 2.5f && !_danger.heartBeating();
}

bool LevelPilot::StartHiding(double now, bool beforehand) {
    const engine::Vector3 at = PlayerAt();
    // Seen slipping in, it tears the place open: while the chase is on, only a place it will
    // not see the bot reach (round a corner, or once it has lost ground) still saves the player.
    const bool chase = _danger.chased() && !beforehand;
    const float reach = _danger.chased() ? kChaseHideReach : kHideReach;
    SavePlace* best = nullptr;
    float bestLength = reach + 1;
    Navigator probe;
    for (const auto& place : _places) {
        if (!place || !place->gameObject().activeInHierarchy()) {
            continue;
        }
        const engine::Vector3 p = place->transform().position();
        if (FlatDistance(at, p) > bestLength) {
            continue;
        }
        // By the old woman: getting out again calls the monster back.
        if (ByGranny(p, 1.0f)) {
            continue;
        }
        if (!probe.Plan(at, p) || !probe.complete()) {
            continue;
        }
        float length = probe.Remaining(at);
        if (length > reach) {
            continue;
        }
        if (WayByGranny(probe, at)) {
            length += 15;
        }
        if (chase && SeenAtEnd(probe, length, now)) {
            continue;
        }
        // Not toward the monster, nor next to where it is going.
        if (_hasThreat) {
            engine::Vector3 corner;
            const engine::Vector3 toThreat = Flat(_threat - at);
            if (probe.Steer(at, corner) && glm::length(Flat(corner - at)) > 0.1f &&
                glm::length(toThreat) > 0.1f &&
                glm::dot(glm::normalize(Flat(corner - at)), glm::normalize(toThreat)) > 0.5f) {
                length += 15;
            }
            // Unseen, a place right where it is going is safe (it only searches where it saw
            // the player slip in); with it close already, a place beside it is not.
            if (!beforehand && FlatDistance(p, _threat) < 6) {
                length += 10;
            }
        }
        if (length < bestLength) {
            bestLength = length;
            best = place.get();
        }
    }
    _noHideUntil = now + 4;  // looked: not again at once, whatever was found
    if (!best) {
        return false;
    }
    _hideBeforehand = beforehand;
    _place = best;
    _task = Task::Hide;
    _hideStarted = now;
    _nav.Clear();
    _log->Event(now, beforehand
                         ? "danger: it heard that, going to hide in " + best->gameObject().name()
                         : "danger: the monster is near, going to hide in " + best->gameObject().name());
    return true;
}

bool LevelPilot::StartFleeing(double now) {
    const engine::Vector3 at = PlayerAt();
    if (_danger.arrowShown() && _character) {
        // Right behind.
        _threat = at - Flat(_character->transform().forward()) * 3.0f;
        _hasThreat = true;
        _threatAt = now;
    }
    const engine::Vector3 threat = _hasThreat ? _threat : at;
    engine::Vector3 away = Flat(at - threat);
    const bool hasAway = glm::length(away) > 0.5f;
    if (hasAway) {
        away = glm::normalize(away);
    }
    Navigator probe;
    float bestScore = -1e9f;
    bool found = false;
    constexpr int kDirections = 16;
    for (float radius : {5.0f, 9.0f, 13.0f}) {
        for (int i = 0; i < kDirections; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kDirections;
            const engine::Vector3 dir(std::cos(a), 0, std::sin(a));
            engine::NavMeshHit hit;
            if (!engine::NavMesh::SamplePosition(at + dir * radius, hit, 1.5f, engine::NavMesh::AllAreas)) {
                continue;
            }
            if (!probe.Plan(at, hit.position) || !probe.complete()) {
                continue;
            }
            const float length = probe.Remaining(at);
            if (length > 22) {
                continue;
            }
            // Past the old woman, she would call it after the bot.
            if (ByGranny(hit.position, 1.0f) || WayByGranny(probe, at)) {
                continue;
            }
            // Far from the monster, by a short way that does not start toward it.
            engine::Vector3 corner;
            float start = 0;
            if (hasAway && probe.Steer(at, corner) && glm::length(Flat(corner - at)) > 0.1f) {
                start = glm::dot(glm::normalize(Flat(corner - at)), away);
            }
            const float score = FlatDistance(hit.position, threat) - 0.25f * length + 4.0f * start;
            if (score > bestScore) {
                bestScore = score;
                _fleePoint = hit.position;
                found = true;
            }
        }
    }
    _noHideUntil = now + 4;
    if (!found) {
        return false;
    }
    if (_task != Task::Flee) {
        _fleeBeforehand = false;
        _log->Event(now, _danger.Near()
                             ? "danger: the monster is near and no hiding place is at hand, getting away"
                             : "danger: it heard that, getting away from here");
    }
    if (_task != Task::Flee) {
        _fleeSince = now;  // one flight however often it turns
    }
    _task = Task::Flee;
    _fleeCheckAt = now + 0.4;
    _fleeArrived = false;
    _nav.Clear();
    return true;
}

void LevelPilot::PlayFlee(double now, float dt) {
    if (_danger.heartBeating()) {
        _heardWhileFleeing = true;
    }
    const bool gone = _heardWhileFleeing || !_fleeBeforehand || now - _fleeSince > kWaitForIt;
    if ((gone && _danger.calmFor() >= kCalmBeforeLeaving) || now - _fleeSince > kLongestHide) {
        _fleeBeforehand = false;
        _task = Task::Objective;
        _nav.Clear();
        _noHideUntil = now + 6;
        _log->Event(now, "danger: calm again, back to the goal");
        return;
    }
    // Chased, it cannot be outrun: a hiding place as soon as one can be reached unseen.
    if (_danger.chased() && now >= _nextChaseHideTry) {
        _nextChaseHideTry = now + 0.3;
        if (StartHiding(now)) {
            return;
        }
    }
    const engine::Vector3 at = PlayerAt();
    if (!_fleeArrived) {
        // Walking into it: the heart quickens faster than the monster alone would make it.
        if (now >= _fleeCheckAt) {
            _fleeCheckAt = now + 0.4;
            engine::Vector3 heading = Flat(_fleePoint - at);
            if (_danger.closing() > 3.0f && glm::length(heading) > 0.5f) {
                _threat = at + glm::normalize(heading) * 4.0f;
                _hasThreat = true;
                StartFleeing(now);
                return;
            }
        }
        if (FlatDistance(at, _fleePoint) < 0.6f || !WalkTo(_fleePoint, now, dt)) {
            _fleeArrived = true;
            Stand();
        }
        return;
    }
    // Chased, standing lets it catch up: on to the next place ahead of it.
    if (_danger.chased()) {
        if (now >= _fleeCheckAt) {
            _fleeCheckAt = now + 0.3;
            if (StartFleeing(now)) {
                return;
            }
        }
        Stand();
        return;
    }
    Stand();
    // Watch the way it would come from.
    if (_hasThreat) {
        Face(_threat + engine::Vector3(0, 1.5f, 0));
    }
    // Still closing in where the bot waits: further on.
    if (_danger.Imminent() && now >= _fleeCheckAt) {
        _fleeCheckAt = now + 1.0;
        if (!StartHiding(now)) {
            StartFleeing(now);
        }
    }
}

void LevelPilot::PlayHide(double now, float dt) {
    SavePlace* place = _place.get();
    if (!place || (!_hideBeforehand && _danger.calmFor() > 2) || now - _hideStarted > 20) {
        _task = Task::Objective;
        _nav.Clear();
        _noHideUntil = now + 6;
        return;
    }
    // Seen on the way there, or the way leads into it: not there.
    const bool intoIt = _danger.closing() > 4.0f && now - _hideStarted > 0.4 &&
                        FlatDistance(PlayerAt(), place->transform().position()) > 3.0f;
    bool seen = false;
    if (_danger.chased() && now >= _nextHideCheck) {
        _nextHideCheck = now + 0.25;
        // Aimed at it already, one press is all that is left.
        seen = Focused(place->transform())
                   ? SeenAtEnd(_noWay, 0, now, 0.2f)
                   : SeenAtEnd(_nav, _nav.hasPath() ? _nav.Remaining(PlayerAt()) : 0, now);
    }
    if (seen || intoIt) {
        _task = Task::Objective;
        _noHideUntil = 0;
        if (!(seen && StartHiding(now))) {
            StartFleeing(now);
        }
        return;
    }
    if (_character->SavePlaceType() == SavePlaceType::Bed ||
        _character->SavePlaceType() == SavePlaceType::Cupboard) {
        _hidden = true;
        _hiddenSince = now;
        _heardWhileHidden = false;
        _log->Event(now, "hide: in " + place->gameObject().name());
        return;
    }
    const engine::Vector3 aim = AimPoint(place->transform());
    if (Focused(place->transform())) {
        Stand();
        Face(aim);
        // Still roaring after its blow: it would come straight for the place.
        if (now < _rageUntil + 0.1) {
            return;
        }
        auto* scanner = _character->scanner();
        // The press after a use cancels: a leftover use is undone first.
        if (scanner && scanner->isInteract()) {
            PressAction(now);
            return;
        }
        PressAction(now);
        return;
    }
    if (FlatDistance(PlayerAt(), aim) < kReach) {
        Stand();
        Face(aim);
        return;
    }
    if (!WalkTo(aim, now, dt)) {
        StepToward(aim);
        Face(aim);
    }
}

void LevelPilot::StayHidden(double now) {
    Stand();
    _fingers->StopLooking();
    const bool inside = _character->SavePlaceType() == SavePlaceType::Bed ||
                        _character->SavePlaceType() == SavePlaceType::Cupboard;
    if (!inside) {
        _hidden = false;
        _task = Task::Objective;
        _nav.Clear();
        _log->Event(now, "leave: out of hiding");
        // A short pause, not a long one: a heart that starts again soon after is a monster
        // coming back, and the way back in is right here.
        _noHideUntil = now + 2;
        return;
    }
    if (_danger.heartBeating()) {
        _heardWhileHidden = true;
    }
    // Out once it has come and gone; hidden beforehand, also once it has not come for a while.
    const bool gone = _heardWhileHidden || !_hideBeforehand || now - _hiddenSince > kWaitForIt;
    // A long stay ends only with the heart saying it is well off and not coming nearer.
    const bool tooLong = now - _hiddenSince > kLongestHide && _danger.distance() >= kLeaveAfterLongHide &&
                         _danger.closing() <= 0.2f;
    if ((gone && _danger.calmFor() >= kCalmBeforeLeaving) || tooLong) {
        PressAction(now);
    }
}

void LevelPilot::Remember(Trap& trap, const engine::Vector3& at, const engine::Vector3& eye,
                          const engine::Vector3& forward) {
    if (std::any_of(_seenTraps.begin(), _seenTraps.end(), [&](const auto& t) { return t.get() == &trap; })) {
        return;
    }
    const engine::Vector3 p = trap.transform().position();
    const engine::Vector3 to = Flat(p - at);
    const float distance = glm::length(to);
    if (distance > 10 || (distance > 0.5f && glm::dot(to / distance, forward) < 0.3f)) {
        return;  // out of view
    }
    if (engine::Physics::Linecast(eye, p + engine::Vector3(0, 0.1f, 0),
                                  engine::LayerMask::GetMask({"Default", "Wall"}),
                                  engine::QueryTriggerInteraction::Ignore)) {
        return;
    }
    _seenTraps.emplace_back(&trap);
}

void LevelPilot::Remember(Granny& granny, const engine::Vector3& at, const engine::Vector3& eye,
                          const engine::Vector3& forward) {
    if (std::any_of(_seenGrannies.begin(), _seenGrannies.end(),
                    [&](const auto& g) { return g.get() == &granny; })) {
        return;
    }
    const engine::Vector3 p = granny.transform().position() + engine::Vector3(0, 1, 0);
    const engine::Vector3 to = Flat(p - at);
    const float distance = glm::length(to);
    // Close by, her voice gives her away even unseen.
    if (distance < 4 && std::abs(p.y - eye.y) < 2) {
        _seenGrannies.emplace_back(&granny);
        return;
    }
    if (distance > 10 || (distance > 0.5f && glm::dot(to / distance, forward) < 0.3f)) {
        return;  // out of view
    }
    if (engine::Physics::Linecast(eye, p, engine::LayerMask::GetMask({"Default", "Wall"}),
                                  engine::QueryTriggerInteraction::Ignore)) {
        return;
    }
    _seenGrannies.emplace_back(&granny);
}

bool LevelPilot::ByGranny(const engine::Vector3& p, float margin) const {
    for (const auto& ref : _seenGrannies) {
        const Granny* granny = ref.get();
        if (!granny || !granny->gameObject().activeInHierarchy()) {
            continue;
        }
        // The floor in front of her chair, where she notices whoever comes.
        const auto* collider = granny->gameObject().GetComponent<engine::Collider>();
        if (!collider) {
            continue;
        }
        const engine::Bounds b = collider->bounds();
        const engine::Vector3 d = glm::abs(p - b.center);
        if (d.x <= b.extents.x + margin && d.z <= b.extents.z + margin && d.y <= b.extents.y + 1.5f) {
            return true;
        }
    }
    return false;
}

bool LevelPilot::WayByGranny(const Navigator& way, const engine::Vector3& at) const {
    if (_seenGrannies.empty()) {
        return false;
    }
    const auto& corners = way.corners();
    engine::Vector3 from = at;
    for (size_t i = way.next(); i < corners.size(); ++i) {
        const engine::Vector3& to = corners[i];
        const float length = glm::distance(from, to);
        for (float s = 0; s < length; s += 0.4f) {
            if (ByGranny(from + (to - from) * (s / length), 0.3f)) {
                return true;
            }
        }
        from = to;
    }
    return ByGranny(from, 0.3f);
}

bool LevelPilot::TrapInTheWay(const engine::Vector3& at, const engine::Vector3& corner,
                              engine::Vector3& around) const {
    const engine::Vector3 seg = Flat(corner - at);
    const float length = glm::length(seg);
    if (length < 0.1f) {
        return false;
    }
    const engine::Vector3 dir = seg / length;
    for (const auto& ref : _seenTraps) {
        const Trap* trap = ref.get();
        if (!trap || !trap->isActive() || !trap->gameObject().activeInHierarchy() ||
            std::abs(trap->transform().position().y - at.y) > kOtherFloor) {
            continue;
        }
        const engine::Vector3 rel = Flat(trap->transform().position() - at);
        const float along = glm::dot(rel, dir);
        if (along < 0 || along > std::min(length, 4.0f)) {
            continue;
        }
        const engine::Vector3 side = rel - dir * along;
        if (glm::length(side) > 0.9f) {
            continue;
        }
        // Pass it on the side the way already leans to, well clear of its jaws.
        engine::Vector3 normal(-dir.z, 0, dir.x);
        if (glm::dot(normal, side) > 0) {
            normal = -normal;
        }
        // On the floor, where the way is sought.
        around = trap->transform().position() + normal * 1.3f;
        return true;
    }
    return false;
}

bool LevelPilot::OnTheWay(const engine::Vector3& p, const engine::Vector3& at) const {
    if (!_nav.hasPath()) {
        return false;
    }
    const auto& corners = _nav.corners();
    engine::Vector3 from = at;
    float walked = 0;
    for (size_t i = _nav.next(); i < corners.size() && walked < kTrapSight; ++i) {
        const engine::Vector3 seg = Flat(corners[i] - from);
        const float length = glm::length(seg);
        if (length > 1e-3f) {
            const float along = std::clamp(glm::dot(Flat(p - from), seg / length), 0.0f, length);
            if (FlatDistance(from + seg / length * along, p) < kTrapClearance &&
                walked + along < kTrapSight) {
                return true;
            }
        }
        walked += length;
        from = corners[i];
    }
    return false;
}

void LevelPilot::LookForFurniture(engine::World& world) {
    _places.clear();
    for (SavePlace* place : world.FindObjectsOfType<SavePlace>()) {
        _places.emplace_back(place);
    }
    _doors.clear();
    for (auto* door : world.FindObjectsOfType<Assets::Scripts::Enviroment::Door>()) {
        _doors.emplace_back(door);
    }
}

bool LevelPilot::ShutDoorAhead(const engine::Vector3& at, const engine::Vector3& toward) const {
    engine::Vector3 d = Flat(toward - at);
    const float length = glm::length(d);
    if (length < 1e-3f) {
        return false;
    }
    d /= length;
    for (const auto& ref : _doors) {
        const auto* door = ref.get();
        if (!door || door->isOpen() || !door->gameObject().activeInHierarchy()) {
            continue;
        }
        const auto* collider = door->gameObject().GetComponent<engine::Collider>();
        if (!collider || !collider->enabled()) {
            continue;
        }
        const engine::Bounds b = collider->bounds();
        // A door swings open for whoever comes up to it: the body's width short of its frame.
        for (float s : {0.3f, 0.7f}) {
            const engine::Vector3 p = at + d * std::min(s, length + 0.3f);
            const engine::Vector3 off = glm::abs(p - b.center);
            if (off.x <= b.extents.x + 0.35f && off.z <= b.extents.z + 0.35f &&
                std::abs(at.y - b.center.y) < 2.0f) {
                return true;
            }
        }
    }
    return false;
}

bool LevelPilot::HoldAtDoor(const engine::Vector3& at, const engine::Vector3& toward) const {
    if (_ghost || _danger.chased() || _danger.arrowShown() || !_danger.heartBeating()) {
        return false;
    }
    if (_task != Task::Objective && !(_task == Task::Hide && _hideBeforehand)) {
        return false;
    }
    return _danger.distance() < kDoorHeard && ShutDoorAhead(at, toward);
}

void LevelPilot::LookForPickUps(engine::World& world) {
    if (!_character || !_character->camera()) {
        return;
    }
    const engine::Vector3 at = PlayerAt();
    const engine::Vector3 eye = _character->camera()->transform().position();
    const engine::Vector3 forward = Flat(_character->transform().forward());
    for (QuestPickUpObject* pickUp : world.FindObjectsOfType<QuestPickUpObject>()) {
        if (pickUp->State() != QuestObjectState::Progress || !pickUp->ItemsToRemove.empty()) {
            continue;
        }
        if (std::any_of(_seenPickUps.begin(), _seenPickUps.end(),
                        [&](const auto& p) { return p.get() == pickUp; })) {
            continue;
        }
        const engine::Vector3 p = AimPoint(pickUp->transform());
        const engine::Vector3 to = Flat(p - at);
        const float distance = glm::length(to);
        if (distance > 8 || (distance > 0.5f && glm::dot(to / distance, forward) < 0.5f)) {
            continue;
        }
        if (engine::Physics::Linecast(eye, p, engine::LayerMask::GetMask({"Default", "Wall"}),
                                      engine::QueryTriggerInteraction::Ignore)) {
            continue;
        }
        _seenPickUps.emplace_back(pickUp);
    }
}

engine::Transform* LevelPilot::SomethingLeftBehind() {
    if (_leftBehindTime > kLeftBehindTime) {
        return nullptr;
    }
    const engine::Vector3 at = PlayerAt();
    engine::Transform* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& ref : _seenPickUps) {
        QuestObject* quest = ref.get();
        if (!quest || quest->State() != QuestObjectState::Progress ||
            !quest->gameObject().activeInHierarchy()) {
            continue;
        }
        const float d = FlatDistance(at, quest->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &quest->transform();
        }
    }
    return best;
}

void LevelPilot::LookForTraps(engine::World& world, double now) {
    _nextTrapLook = now + 0.25;
    LookForPickUps(world);
    // The furniture of the house, as a player learns it walking round: now and then.
    if (now >= _nextFurnitureLook) {
        _nextFurnitureLook = now + 2;
        LookForFurniture(world);
    }
    if (!_character || !_character->camera()) {
        return;
    }
    const engine::Vector3 at = PlayerAt();
    const engine::Vector3 eye = _character->camera()->transform().position();
    const engine::Vector3 forward = Flat(_character->transform().forward());
    for (Granny* granny : world.FindObjectsOfType<Granny>()) {
        if (granny->gameObject().activeInHierarchy()) {
            Remember(*granny, at, eye, forward);
        }
    }
    for (Trap* trap : world.FindObjectsOfType<Trap>()) {
        if (!trap->isActive() || trap->isTrapped()) {
            continue;
        }
        Remember(*trap, at, eye, forward);
        if (_task != Task::Objective) {
            continue;
        }
        if (std::any_of(_skippedTraps.begin(), _skippedTraps.end(),
                        [&](const auto& t) { return t.get() == trap; })) {
            continue;
        }
        const engine::Vector3 p = trap->transform().position();
        const engine::Vector3 to = Flat(p - at);
        const float distance = glm::length(to);
        if (distance > kTrapSight || distance < 0.2f) {
            continue;
        }
        // In view and on the way: ahead in a narrow cone, right at the bot's feet, or where the
        // way goes next (it may turn past it).
        if (glm::dot(to / distance, forward) < (distance < 1.6f ? 0.3f : 0.85f) && !OnTheWay(p, at)) {
            continue;
        }
        const engine::Vector3 look = p + engine::Vector3(0, 0.1f, 0);
        if (engine::Physics::Linecast(eye, look, engine::LayerMask::GetMask({"Default", "Wall"}),
                                      engine::QueryTriggerInteraction::Ignore)) {
            continue;  // behind a wall
        }
        _trap = trap;
        _trapSince = now;
        _nudging = false;
        _nudgeTry = 0;
        _nudgeLonger = 0;
        _task = Task::Disarm;
        _log->Event(now, "trap: seen ahead, disarming");
        return;
    }
}

void LevelPilot::PlayDisarm(double now) {
    Trap* trap = _trap.get();
    if (!trap || !trap->isActive()) {
        if (trap && !trap->isTrapped()) {
            _log->Event(now, "trap: disarmed");
        }
        _task = Task::Objective;
        _nav.Clear();
        return;
    }
    // A tutorial panel over the screen takes the touches: its time is not the trap's.
    if (_panelUp) {
        _trapSince = std::max(_trapSince, now - 5 + 1.0);
        Stand();
        return;
    }
    const engine::Vector3 at = PlayerAt();
    const engine::Vector3 p = AimPoint(trap->transform());
    const float distance = FlatDistance(at, p);
    if (now - _trapSince > 5 || (distance < 0.8f && !_nudging)) {
        _skippedTraps.emplace_back(trap);
        _log->Event(now, "trap: cannot get at it, going on");
        _task = Task::Objective;
        return;
    }
    Face(p);
    if (_nudging) {
        // One push of the stick is one shove of the body; then it slides to a stop.
        if (--_nudgeFrames > 0) {
            StepToward(at + _nudgeDirection);
        } else {
            Stand();
            if (_stillFrames >= 4) {
                _nudging = false;
                const float moved = glm::distance(at, _nudgeFrom);
                if (moved > 0.2f) {
                    _stepLength = std::min(moved, 3.0f);
                }
                // Something stood in the way, or the push was too short to start the body:
                // the next shove goes another way, and a frame longer.
                if (moved < 0.1f) {
                    ++_nudgeTry;
                    _nudgeLonger = std::min(_nudgeLonger + 1, 4);
                } else {
                    _nudgeLonger = 0;
                }
            }
        }
        return;
    }
    Stand();
    if (_stillFrames < 4) {
        return;  // still sliding
    }
    if (Focused(trap->transform())) {
        ProgressBar* bar =
            MainGamePanel::Instance ? MainGamePanel::Instance->ProgressBarImage.get() : nullptr;
        if (!trap->isDeactivating() && !(bar && bar->IsFilling())) {
            PressAction(now);
        }
        return;
    }
    if (trap->isDeactivating() || now < _nextActionAt) {
        return;
    }
    // Out of reach: one shove that ends about a metre from the trap, at an angle to the line
    // toward it when a straight one would overshoot.
    constexpr float kEnd = 1.1f;
    const float q = _stepLength;
    const float c = std::clamp((distance * distance + q * q - kEnd * kEnd) / (2 * distance * q), -1.0f, 1.0f);
    const float angle = std::acos(c);
    const engine::Vector3 toward = glm::normalize(Flat(p - at));
    // Either side of the line to it, then a little wider: the first whose end is open floor.
    const float angles[] = {angle, -angle, angle + 0.45f, -angle - 0.45f};
    const int count = static_cast<int>(std::size(angles));
    for (int i = 0; i < count; ++i) {
        const float a = angles[(i + _nudgeTry) % count];
        const float sn = std::sin(a), cs = std::cos(a);
        _nudgeDirection = engine::Vector3(toward.x * cs - toward.z * sn, 0, toward.x * sn + toward.z * cs);
        const engine::Vector3 end = at + _nudgeDirection * q;
        engine::NavMeshHit hit;
        const bool floor = engine::NavMesh::SamplePosition(end, hit, 1.0f, engine::NavMesh::AllAreas) &&
                           FlatDistance(hit.position, end) < 0.25f;
        const engine::Vector3 knee(0, -0.4f, 0);  // the body's middle is about 0.9 m up
        const bool clear = !engine::Physics::Linecast(at + knee, end + _nudgeDirection * 0.3f + knee,
                                                      engine::LayerMask::GetMask({"Default", "Wall"}),
                                                      engine::QueryTriggerInteraction::Ignore);
        if (floor && clear) {
            _nudgeTry = (i + _nudgeTry) % count;
            break;
        }
    }
    _nudgeFrom = at;
    _nudgeFrames = 3 + _nudgeLonger;  // the finger goes down, pushes for a frame or so, lifts
    _nudging = true;
    _nextActionAt = now + 0.3;
}

}  // namespace autoplay

namespace autoplay {

void LevelPilot::KeepTrail() {
    const engine::Vector3 at = PlayerAt() - engine::Vector3(0, kBodyMiddle, 0);
    if (_trailCount > 0 && FlatDistance(_trail[(_trailHead + kTrail - 1) % kTrail], at) < kCrumb) {
        return;
    }
    _trail[_trailHead] = at;
    _trailHead = (_trailHead + 1) % kTrail;
    _trailCount = std::min(_trailCount + 1, kTrail);
}

engine::Vector3 LevelPilot::BackFrom(const Navigator& way, float gap, bool mine) const {
    const engine::Vector3 feet = PlayerAt() - engine::Vector3(0, kBodyMiddle, 0);
    const auto& corners = way.corners();
    const bool onWay = way.hasPath() && !corners.empty();
    engine::Vector3 p = onWay ? corners.back() : feet;
    float left = gap;
    // One stretch back toward `q`; true once `gap` metres are walked.
    auto back = [&](const engine::Vector3& q) {
        const float l = FlatDistance(p, q);
        if (l >= left) {
            p += (q - p) * (left / std::max(l, 1e-4f));
            return true;
        }
        left -= l;
        p = q;
        return false;
    };
    if (onWay) {
        for (size_t i = corners.size() - 1; i > way.next() && i > 0; --i) {
            if (back(corners[i - 1])) {
                return p;
            }
        }
        if (!mine) {
            back(corners.front());
            return p;
        }
        if (back(feet)) {
            return p;
        }
    }
    for (int k = 0; k < _trailCount; ++k) {
        if (back(_trail[(_trailHead + kTrail - 1 - k) % kTrail])) {
            return p;
        }
    }
    return p;
}

bool LevelPilot::SeenAtEnd(const Navigator& way, float length, double now, float slipIn) {
    const float d = _danger.distance();
    if (!std::isfinite(d)) {
        return false;
    }
    const float still = static_cast<float>(std::max(0.0, _rageUntil - now));
    // Slipping in while it still roars is no use: there first, the bot waits for it to end.
    const float t = std::max(length / kWalkSpeed + slipIn, still + 0.2f);
    const engine::Vector3 end = way.hasPath() && !way.corners().empty()
                                    ? way.corners().back()
                                    : PlayerAt() - engine::Vector3(0, kBodyMiddle, 0);
    // It runs the way from where it is to the place down while the bot walks there and slips
    // in, except while it roars; where it is: back along the bot's own way.
    const engine::Vector3 chaser = BackFrom(_noWay, d);
    float run = d + length;
    const bool planned = _chaserWay.Plan(chaser, end) && _chaserWay.complete();
    if (planned) {
        run = std::min(run, _chaserWay.Remaining(chaser));
    }
    const float gap = run - ChaseSpeed() * std::max(0.0f, t - still);
    if (gap < kCaughtGap) {
        return true;
    }
    if (gap >= SightReach()) {
        return false;
    }
    const engine::Vector3 eye = (planned ? BackFrom(_chaserWay, gap, false) : BackFrom(way, gap)) +
                                engine::Vector3(0, kMonsterEye, 0);
    const engine::Vector3 body = end + engine::Vector3(0, kBodyMiddle, 0);
    const engine::Vector3 line = body - eye;
    const float span = glm::length(line);
    if (span < 0.6f) {
        return true;
    }
    // Short of the body, which would stop the line itself.
    return !engine::Physics::Linecast(eye, eye + line * ((span - 0.4f) / span),
                                      engine::LayerMask::GetMask({"Default", "Wall"}),
                                      engine::QueryTriggerInteraction::Ignore);
}

float LevelPilot::SightReach() const {
    return kSightByLevel[std::clamp(_level, 0, 6)];
}

float LevelPilot::ChaseSpeed() const {
    return kRunByLevel[std::clamp(_level, 0, 6)];
}

}  // namespace autoplay
