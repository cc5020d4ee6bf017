#include "autoplay/QuestPlay.h"

#include <algorithm>
#include <cmath>

#include "autoplay/AutoplayLog.h"
#include "autoplay/DangerSense.h"
#include "autoplay/HouseKnowledge.h"
#include "autoplay/Navigator.h"
#include "autoplay/PilotBody.h"
#include "autoplay/ThreatGuess.h"
#include "autoplay/TouchFingers.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/ProgressBar.h"
#include "game/interaction/GeneralInteractionObject.h"
#include "game/interaction/InteractableObject.h"
#include "game/interaction/InventorySlot.h"
#include "game/interaction/InventoryUI.h"
#include "game/level/LevelController.h"
#include "game/player/Character.h"
#include "game/quests/CompositeQuestObject.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/QuestAggregator.h"
#include "game/quests/QuestObject.h"
#include "game/quests/QuestPickUpObject.h"

namespace autoplay {

namespace {
using Composite = Assets::Scripts::LevelController::QuestObject::CompositeQuestObject;

// Seconds of aiming without focus before the bot tries another side of the target.
constexpr double kAimPatience = 2.5;
// The ramp throws the body to the other floor in about a second, far quicker than the heart
// can warn: at its foot or head the bot goes on only once the heart has been still this long.
constexpr float kStairsCalm = 1.5f;
// Seconds it waits there at most, and seconds of climbing it then goes on without listening.
constexpr double kStairsPatience = 15;
constexpr double kStairsClimb = 3;
// Metres ahead where the floor is looked at, and the rise that makes a ramp start there.
constexpr float kStairsLook = 1.5f;
constexpr float kStairsRise = 0.25f;
bool Within(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->parent()) {
        if (p == &root) {
            return true;
        }
    }
    return false;
}
}  // namespace

QuestPlay::QuestPlay(PilotBody& body, const ThreatGuess& guess, const DangerSense& danger,
                     const HouseKnowledge& house, AutoplayLog& log, std::mt19937_64& random,
                     const BotStates& states)
    : _body(&body),
      _guess(&guess),
      _danger(&danger),
      _house(&house),
      _log(&log),
      _random(&random),
      _states(&states) {}

void QuestPlay::PlayObjective(double now, float dt) {
    LevelController* controller = LevelController::Instance.get();
    engine::Transform* target = controller ? controller->GetCurrentQuestTransform() : nullptr;
    GatherBeforeClimbing(target, now);
    // With the way out open, a careful player first goes back for what was seen and left, but
    // not while the monster is on its way to a noise just made (the generator's roar).
    if (_exitOpen && !_danger->heartBeating() && now >= _guess->expectUntil()) {
        if (engine::Transform* left = SomethingLeftBehind()) {
            if (left != _target.get()) {
                _log->Event(now, "going back for " + left->gameObject().name());
            }
            target = left;
            _leftBehindTime += dt;
        }
    }
    if (!target) {
        _body->Stand();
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
        _approachPoint = _body->AimPoint(*target);
        _body->nav().Clear();
    }
    // A step just done: say so once, then the next target comes from the goal.
    if (_targetQuest && _targetQuest->IsComplete()) {
        _log->Event(now, "quest completed: " + _targetName);
        _targetQuest = nullptr;
        return;
    }

    // Lost (no way there, or no progress for long): ask for the hint, once per target.
    if (!_hintAsked && (_body->stalls() >= 3 || (now - _targetSince > 40))) {
        MainGamePanel* panel = MainGamePanel::Instance.get();
        if (panel && Pressable(panel->HintButton.get()) && !_body->fingers().tapping() &&
            _body->fingers().TapWidget(*panel->HintButton)) {
            _log->Event(now, "hint: asked");
            _hintAsked = true;
            _body->ForgetStalls();
            return;
        }
    }

    const engine::Vector3 aim = _body->AimPoint(*target);
    const engine::Vector3 at = _body->PlayerAt();
    _exitOpen = controller->GetCurrentLevelGoal() && controller->GetCurrentLevelGoal()->isCompleted();
    _targetDistance = _body->nav().hasPath() ? _body->nav().Remaining(at) : FlatDistance(at, aim);
    const bool interactable = target->gameObject().GetComponentInParent<InteractableObject>() ||
                              target->gameObject().GetComponentInChildren<InteractableObject>();
    if (!interactable) {
        // A place to reach rather than a thing to use.
        if (WaitAtStairs(now)) {
            return;
        }
        if (FlatDistance(at, aim) > 0.3f && _body->WalkTo(aim, now, dt)) {
            return;
        }
        _body->StepToward(aim);
        return;
    }

    const bool focused = _body->Focused(*target);
    // Something to pick up under the crosshair on the way (a part, a secret): take it.
    if (!focused && PickUpInPassing(now)) {
        return;
    }
    if (focused || FlatDistance(at, _approach == 0 ? aim : _approachPoint) < kReach) {
        _body->Stand();
        _body->Face(aim);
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
                const float a = angle(*_random);
                engine::NavMeshHit hit;
                const engine::Vector3 probe = aim + engine::Vector3(std::cos(a), 0, std::sin(a)) * 1.1f;
                _approachPoint = engine::NavMesh::SamplePosition(probe, hit, 1.5f, engine::NavMesh::AllAreas)
                                     ? hit.position
                                     : aim;
                _arrivedAt = -1;
                _body->nav().Clear();
            }
            return;
        }
        ProgressBar* bar =
            MainGamePanel::Instance ? MainGamePanel::Instance->ProgressBarImage.get() : nullptr;
        if (bar && bar->IsFilling()) {
            return;  // a held interaction: keep looking at it
        }
        if (now < _body->nextActionAt() || _body->fingers().tapping()) {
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
                if (slot && Pressable(slot->_button.get()) && _body->fingers().TapWidget(*slot->_button)) {
                    _body->HoldActionsUntil(now + 0.3);
                    return;
                }
            }
        }
        // Presses on one thing go use, cancel, use...: a pending cancel is spent first, except
        // on a generator still missing parts, where the cancel press installs too.
        InteractionScaner* scanner = _body->character()->scanner();
        if (scanner && scanner->isInteract() && !(composite && !composite->PartsComplete())) {
            _body->PressAction(now);
            return;
        }
        if (_body->PressAction(now)) {
            ++_presses;
        }
        return;
    }
    _arrivedAt = -1;
    if (WaitAtStairs(now)) {
        return;
    }
    if (!_body->WalkTo(_approach == 0 ? aim : _approachPoint, now, dt)) {
        // The way ends short of reach: the last steps straight on.
        _body->StepToward(_approach == 0 ? aim : _approachPoint);
        _body->Face(aim);
    }
}

void QuestPlay::GatherBeforeClimbing(engine::Transform*& target, double now) {
    LevelController* controller = LevelController::Instance.get();
    LevelGoal* goal = controller ? controller->GetCurrentLevelGoal() : nullptr;
    if (!target || !goal || goal->isCompleted() || !goal->GenetatorParts ||
        goal->GenetatorParts->IsComplete()) {
        return;
    }
    // Not while a monster is coming to a noise just made.
    if (now < _guess->expectUntil()) {
        return;
    }
    const engine::Vector3 at = _body->PlayerAt();
    const float feet = at.y - PilotBody::BodyMiddle;
    if (!_house->OtherFloor(target->position().y, feet)) {
        return;
    }
    const engine::Transform& parts = goal->GenetatorParts->transform();
    engine::Transform* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& ref : _seenPickUps) {
        QuestObject* quest = ref.get();
        if (!quest || !Within(quest->transform(), parts) || quest->State() != QuestObjectState::Progress ||
            !quest->gameObject().activeInHierarchy() ||
            _house->OtherFloor(quest->transform().position().y, feet)) {
            continue;
        }
        const float d = FlatDistance(at, quest->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &quest->transform();
        }
    }
    if (best) {
        if (best != _target.get()) {
            _log->Event(now, "before the stairs: " + best->gameObject().name() + " seen on this floor");
        }
        target = best;
    }
}

bool QuestPlay::WaitAtStairs(double now) {
    if (now < _climbUntil || !_body->nav().hasPath()) {
        return false;
    }
    const auto& corners = _body->nav().corners();
    const size_t next = _body->nav().next();
    if (next >= corners.size()) {
        return false;
    }
    const engine::Vector3 at = _body->PlayerAt();
    engine::NavMeshHit under, ahead;
    if (!engine::NavMesh::SamplePosition(at, under, 2.5f, engine::NavMesh::AllAreas)) {
        return false;
    }
    const engine::Vector3 corner = corners[next];
    const float floor = under.position.y;
    // The way leads to the other floor, and the ramp begins a step or two ahead.
    if (!_house->OtherFloor(corner.y, floor) || FlatDistance(at, corner) < 0.5f) {
        _stairsSince = -1;
        return false;
    }
    const engine::Vector3 toward = Flat(corner - at);
    const engine::Vector3 look = at + toward * (kStairsLook / std::max(glm::length(toward), 1e-3f)) +
                                 engine::Vector3(0, floor - at.y, 0);
    if (!engine::NavMesh::SamplePosition(look, ahead, 1.0f, engine::NavMesh::AllAreas) ||
        std::abs(ahead.position.y - floor) < kStairsRise) {
        _stairsSince = -1;
        return false;
    }
    const bool calm = !_danger->heartBeating() && _danger->calmFor() >= kStairsCalm;
    if (_stairsSince < 0) {
        _stairsSince = now;
        if (!calm) {
            _log->Event(now, "stairs: listening before going to the other floor");
        }
    }
    if (calm || now - _stairsSince > kStairsPatience) {
        if (now - _stairsSince > 0.1) {
            _log->Event(now, calm ? "stairs: all quiet, going on" : "stairs: waited long enough, going on");
        }
        _climbUntil = now + kStairsClimb;
        _stairsSince = -1;
        return false;
    }
    _body->Stand();
    _body->Face(corner + engine::Vector3(0, 1.5f, 0));
    return true;
}

bool QuestPlay::FinishFirst() const {
    // It comes to where the noise was anyway: the thing at hand is taken before going, so
    // the bot need not come back (and make the noise again).
    return _states->Is(BotState::Quest) && _target && _targetDistance < 2.5f && !_danger->heartBeating();
}

bool QuestPlay::OpenWhatIsInTheWay(const engine::Vector3& aim, double now) {
    InteractionScaner* scanner = _body->character() ? _body->character()->scanner() : nullptr;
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
        _body->PressAction(now);
        return true;
    }
    if (_body->PressAction(now)) {
        _openedProps.emplace_back(prop);
        _arrivedAt = now + 1.5;  // it takes a moment to swing out of the way
        _log->Event(now, "opened " + focus->gameObject().name());
    }
    return true;
}

bool QuestPlay::PickUpInPassing(double now) {
    InteractionScaner* scanner = _body->character() ? _body->character()->scanner() : nullptr;
    InteractableObject* focus = scanner ? scanner->currentTarget() : nullptr;
    auto* pickUp = focus ? dynamic_cast<QuestPickUpObject*>(focus->interactionObject()) : nullptr;
    // Only what needs nothing in hand, and only once per thing.
    if (!pickUp || pickUp->State() != QuestObjectState::Progress || !pickUp->ItemsToRemove.empty() ||
        pickUp == _lastPassing.get()) {
        return false;
    }
    if (scanner->isInteract()) {
        _body->PressAction(now);
        return true;
    }
    if (_body->PressAction(now)) {
        _lastPassing = pickUp;
        _log->Event(now, "picked up in passing: " + pickUp->gameObject().name());
    }
    return true;
}

void QuestPlay::LearnPickUps(engine::World& world) {
    _pickUps.clear();
    for (QuestPickUpObject* pickUp : world.FindObjectsOfType<QuestPickUpObject>(true)) {
        _pickUps.emplace_back(pickUp);
    }
}

void QuestPlay::LookForPickUps() {
    if (!_body->character() || !_body->character()->camera()) {
        return;
    }
    for (const auto& ref : _pickUps) {
        QuestPickUpObject* pickUp = ref.get();
        if (!pickUp || !pickUp->gameObject().activeInHierarchy() ||
            pickUp->State() != QuestObjectState::Progress || !pickUp->ItemsToRemove.empty()) {
            continue;
        }
        if (std::any_of(_seenPickUps.begin(), _seenPickUps.end(),
                        [&](const auto& p) { return p.get() == pickUp; })) {
            continue;
        }
        if (_body->InView(_body->AimPoint(pickUp->transform()), 8, 0.5f)) {
            _seenPickUps.emplace_back(pickUp);
        }
    }
}

engine::Transform* QuestPlay::SomethingLeftBehind() {
    if (_leftBehindTime > kLeftBehindTime) {
        return nullptr;
    }
    const engine::Vector3 at = _body->PlayerAt();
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

}  // namespace autoplay
