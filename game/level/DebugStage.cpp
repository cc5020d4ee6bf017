/*
 * Puts a running level into a chosen moment: it parses a spot and an action from text, waits for
 * the level, moves the player and then stages the action. Ask starts the sequence and OnPhase
 * advances it at frame ends, through the waits for loading, placement and physics. Only the
 * debrief action has a further wait, for the death panel. Staging works through the game's own
 * objects, found by their Instance or by a search of the world, and logs a warning when a needed
 * monster, door, room or hiding place is missing.
 */
#include "game/level/DebugStage.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/PauseRequest.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Door.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/Room.h"
#include "game/host/TagsAndLayers.h"
#include "game/interaction/SavePlace.h"
#include "game/level/DeathPanel.h"
#include "game/level/LevelController.h"
#include "game/level/SceneLoader.h"
#include "game/player/Character.h"
#include "game/tutorial/TutorialPanel.h"

namespace {

// Comma-separated finite numbers; false on anything else.
bool ReadNumbers(const std::string& text, std::vector<float>& out) {
    // On failure the numbers read so far stay in out, so callers must look at the result before
    // using them.
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An empty part fails the whole text: "1,,2", "1,2," and "" are all refused.
        if (part.empty()) {
            return false;
        }
        char* end = nullptr;
        // strtof reports overflow through errno but never clears it, so an old error would
        // otherwise refuse a good number.
        errno = 0;
        const float v = std::strtof(part.c_str(), &end);
        // end must have reached the terminator, which refuses "1x" and "1 ". strtof accepts "nan"
        // and "inf", so these need the isfinite test.
        if (errno != 0 || !end || *end != '\0' || !std::isfinite(v)) {
            return false;
        }
        out.push_back(v);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

// Room names have no commas: "nan,0,0" is coordinates (and refused), not a room.
bool LooksNumeric(const std::string& text) {
    // A leading digit, sign or dot decides alone, so a room name can't begin with one. Otherwise a
    // comma without a colon means coordinates: "Hall:0.5,0.5" is a room. The cast keeps isdigit
    // defined for bytes above 127.
    return !text.empty() &&
           (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+' ||
            text[0] == '.' || (text.find(':') == std::string::npos && text.find(',') != std::string::npos));
}

// Past this a float has no centimetres left, and nothing of the house is there.
constexpr float kFarthest = 100000;

// The first active Room whose object carries this name.
Room* FindRoom(engine::World& world, const std::string& name) {
    for (Room* room : world.FindObjectsOfType<Room>()) {
        if (room->gameObject().name() == name) {
            return room;
        }
    }
    return nullptr;
}

}  // namespace

// Returns an empty string on success and the message for the user otherwise. After a failure spot
// may be partly filled and must not be used.
std::string ParseDebugSpot(const std::string& text, DebugSpot& spot) {
    // Starts from the defaults, so a yaw or room from an earlier parse can't survive in a reused
    // spot.
    spot = DebugSpot{};
    std::vector<float> n;
    if (LooksNumeric(text)) {
        if (!ReadNumbers(text, n) || n.size() < 3 || n.size() > 5) {
            return "world coordinates are finite numbers x,y,z with an optional yaw and pitch, not '" + text +
                   "'";
        }
        // Only the position is held to the range; yaw and pitch just have to be finite.
        for (int i = 0; i < 3; ++i) {
            if (std::abs(n[static_cast<size_t>(i)]) > kFarthest) {
                return "world coordinates run from -100000 to 100000, not '" + text + "'";
            }
        }
        // room stays empty here, which is how Place tells coordinates from a room.
        spot.position = {n[0], n[1], n[2]};
        if (n.size() > 3) {
            spot.yaw = n[3];
        }
        if (n.size() > 4) {
            spot.pitch = n[4];
        }
        return {};
    }
    const size_t colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text, so "Hall" is a room with
    // the default uv and angles.
    spot.room = text.substr(0, colon);
    if (spot.room.empty()) {
        return "a room name is wanted before ':', not '" + text + "'";
    }
    if (colon == std::string::npos) {
        return {};
    }
    const std::string rest = text.substr(colon + 1);
    if (!ReadNumbers(rest, n) || n.size() < 2 || n.size() > 4) {
        return "after the room come u,v (0 to 1) with an optional yaw and pitch, not '" + rest + "'";
    }
    if (n[0] < 0 || n[0] > 1 || n[1] < 0 || n[1] > 1) {
        return "u and v run from 0 to 1 across the room, not '" + rest + "'";
    }
    // "Hall:0.25,0.5,90" gives uv (0.25, 0.5) and yaw 90, and leaves the pitch at its default.
    spot.uv = {n[0], n[1]};
    if (n.size() > 2) {
        spot.yaw = n[2];
    }
    if (n.size() > 3) {
        spot.pitch = n[3];
    }
    return {};
}

// Matches the exact lower-case word. An unknown word leaves action unchanged and returns the
// message; success returns an empty string.
std::string ParseDebugAction(const std::string& text, DebugAction& action) {
    if (text == "hide") {
        action = DebugAction::Hide;
    } else if (text == "chase") {
        action = DebugAction::Chase;
    } else if (text == "end") {
        action = DebugAction::End;
    } else if (text == "look") {
        action = DebugAction::Look;
    } else if (text == "door") {
        action = DebugAction::Door;
    } else if (text == "background") {
        action = DebugAction::Background;
    } else if (text == "debrief") {
        action = DebugAction::Debrief;
    } else {
        return "hide, chase, end, look, door, background or debrief is wanted, not '" + text + "'";
    }
    return {};
}

// Can be called at any step: it replaces the earlier request and starts the sequence over. Without
// a spot the player isn't moved, but the tutorial is still quieted and the action still runs.
void DebugStage::Ask(std::optional<DebugSpot> spot, DebugAction action) {
    _spot = std::move(spot);
    _action = action;
    _step = Step::WaitForLevel;
    _frames = 0;
}

bool DebugStage::LevelIsUp() const {
    // A loader that has finished isn't enough: its continue button must be pressable, and the
    // level controller and the character must exist.
    SceneLoader* loader = SceneLoader::Instance.get();
    return loader && !loader->isLoading() && loader->ContinueButton && loader->ContinueButton->interactable &&
           LevelController::Instance && Character::Instance;
}

void DebugStage::OnPhase(engine::FramePhase phase) {
    // Steps advance only at the end of a frame, so one frame counts once however many phases it
    // has.
    if (phase != engine::FramePhase::EndOfFrame || _step == Step::Off || _step == Step::Done) {
        return;
    }
    switch (_step) {
        case Step::WaitForLevel:
            if (!LevelIsUp()) {
                return;
            }
            // Instance is known to be set here, because LevelIsUp has just checked it.
            SceneLoader::Instance->Hide();  // the player's tap
            _step = Step::Settle;
            _frames = 0;
            return;
        case Step::Settle:
            // The level places the player and the monsters on its first frames.
            if (++_frames < 3) {
                return;
            }
            Place();
            _step = Step::Act;
            _frames = 0;
            return;
        case Step::Act:
            // Let the physics settle the player on the floor first.
            if (++_frames < 10) {
                return;
            }
            Act();
            // The debrief needs a death, which comes some time after Act has set it up; the other
            // actions are finished at once.
            _step = _action == DebugAction::Debrief ? Step::AwaitDeath : Step::Done;
            return;
        case Step::AwaitDeath:
            // Checked at each frame's end with no time limit; the step lasts until the death panel
            // is shown or Ask is called again.
            if (DeathPanel* panel = DeathPanel::Instance.get(); panel && panel->isShown()) {
                panel->ShowDebrief();
                engine::log::Info("debug: what happened");
                _step = Step::Done;
            }
            return;
        default:
            return;
    }
}

void DebugStage::QuietTutorial() {
    // A staged level is for looking at one moment: the tutorial's panels would cover it.
    for (TutorialPanel* panel : _world.FindObjectsOfType<TutorialPanel>(true)) {
        for (TutorialStep& step : panel->TutorialSteps) {
            // Steps are marked as shown even when they have no panel or theirs isn't open.
            step.WasShown = true;
            if (step.Panel && step.Panel->activeSelf()) {
                step.Panel->SetActive(false);
            }
        }
    }
    // Game time goes back to full speed, whatever scale it was left at.
    engine::Time::SetTimeScale(1);
}

void DebugStage::Place() {
    QuietTutorial();
    Character* character = Character::Instance.get();
    // Comes after QuietTutorial, so the panels are closed even when there is no spot to move to.
    if (!_spot || !character) {
        return;
    }
    engine::Vector3 feet = _spot->position;
    if (!_spot->room.empty()) {
        Room* room = FindRoom(_world, _spot->room);
        // The room's size comes from its collider, so a room found by name but without one is
        // handled like an unknown room.
        auto* volume = room ? room->gameObject().GetComponent<engine::Collider>() : nullptr;
        if (!volume) {
            engine::log::Warn(
                "debug: no room '{}' with a volume in this scene; the player stays at the start",
                _spot->room);
            return;
        }
        const engine::Bounds b = volume->bounds();
        // u runs along world x and v along world z, and the feet go on the volume's lowest face.
        // With x from 2 to 6, u = 0.25 stands the player at x = 3.
        feet = {b.min().x + (b.max().x - b.min().x) * _spot->uv.x, b.min().y,
                b.min().z + (b.max().z - b.min().z) * _spot->uv.y};
    }
    // The character's origin is the middle of its capsule; it stands a metre above its feet.
    engine::GameObject* mark = _world.CreateGameObject("Debug Spot");
    // Warp takes a transform, so a temporary object carries the position and yaw and is destroyed
    // right after.
    mark->transform().SetPosition(feet + engine::Vector3{0, 1.0f, 0});
    mark->transform().SetEulerAngles({0, _spot->yaw, 0});
    if (engine::Transform* camera = character->transform().Find("Main Camera")) {
        // Pitch goes to the camera alone; the body only turns about the vertical axis.
        camera->SetLocalEulerAngles({_spot->pitch, 0, 0});
    }
    character->Warp(mark->transform());
    _world.Destroy(mark);
    engine::log::Info("debug: the player stands at ({:.2f}, {:.2f}, {:.2f}), yaw {:.0f}", feet.x, feet.y,
                      feet.z, _spot->yaw);
}

Enemy* DebugStage::FirstMonster() {
    if (EnemyController* enemies = EnemyController::Instance.get()) {
        // The registry lists every level's monsters; only this level's stand in the house.
        for (const auto& e : enemies->Enemies) {
            // The same test as in DebriefPanel::Show, so a staged monster is one whose record the
            // debrief would include.
            if (e && e->gameObject().activeInHierarchy() && e->IsActiveMonster()) {
                return e.get();
            }
        }
    }
    return nullptr;
}

void DebugStage::HoldAtDoor() {
    Character* character = Character::Instance.get();
    Enemy* monster = FirstMonster();
    // Act has already checked that the character exists; this method relies on that.
    const engine::Vector3 at = character->transform().position();
    Assets::Scripts::Enviroment::Door* door = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto* d : _world.FindObjectsOfType<Assets::Scripts::Enviroment::Door>()) {
        const float distance = glm::distance(d->transform().position(), at);
        // Only blocked doors compete, and the nearest to the player wins. best starts at the
        // largest float, so the first blocked door is taken whatever its distance.
        if (d->isBlocked() && distance < best) {
            best = distance;
            door = d;
        }
    }
    if (!monster || !door) {
        engine::log::Warn("debug: no monster, or no blocked door in this level");
        return;
    }
    // The monster 2 m beyond the door from the player, running at them.
    const engine::Vector3 centre = door->transform().position();
    engine::Vector3 away = door->transform().forward();
    // Flattened so that the monster and the camera are offset along the floor.
    away.y = 0;
    // Makes away point to the side the player is not on. With the door's forward along +z and the
    // player 3 m out on that side, the dot product is 3, so away becomes -z and the monster goes
    // to z = -2 from the door.
    away = glm::normalize(away) * (glm::dot(away, at - centre) > 0 ? -1.0f : 1.0f);
    engine::Vector3 spot = centre + away * 2.0f;
    engine::NavMeshHit hit;
    // Snaps to walkable floor within 2 m; when there is none, the computed point is used as it is.
    if (engine::NavMesh::SamplePosition(spot, hit, 2.0f, engine::NavMesh::AllAreas)) {
        spot = hit.position;
    }
    engine::GameObject* mark = _world.CreateGameObject("Debug Monster Spot");
    mark->transform().SetPosition(spot);
    // Opposite to away, so the monster faces the door and the player behind it.
    mark->transform().SetForward(-away);
    monster->Warp(mark->transform());
    _world.Destroy(mark);
    // Set after the warp, so the chase begins from the new place.
    monster->SetState(std::make_unique<Assets::Scripts::Enemies::ChaseEnemyState>(*monster));

    // Seen from its side of the door: a camera of the player's settings, the player's off.
    engine::Camera* own = character->camera();
    engine::GameObject* view = _world.CreateGameObject("Debug Camera");
    auto* camera = view->AddComponent<engine::Camera>();
    // The settings are copied before the player's camera is switched off. Without a player camera
    // the new one keeps its own defaults.
    if (own) {
        camera->fieldOfView = own->fieldOfView;
        camera->nearClipPlane = own->nearClipPlane;
        camera->farClipPlane = own->farClipPlane;
        camera->backgroundColor = own->backgroundColor;
        // Gives up the main camera tag, which the debug camera takes below, so that the two don't
        // both carry it.
        own->gameObject().SetTag(TagsAndLayers::Untagged);
        own->gameObject().SetActive(false);
    }
    // Up and away are perpendicular unit vectors, so side is horizontal and runs along the door's
    // wall. For away = -z it is -x, which puts the eye at (-3.5, 1.7, -2.4) from the door.
    const engine::Vector3 side = glm::normalize(glm::cross(engine::Vector3{0, 1, 0}, away));
    // Along the wall on its side (a corridor is narrow), looking at the door.
    const engine::Vector3 eye = centre + away * 2.4f + side * 3.5f + engine::Vector3{0, 1.7f, 0};
    view->transform().SetPosition(eye);
    // Aims at a point 1 m above the door's origin, a little down from the eye at 1.7 m.
    view->transform().SetForward(centre + engine::Vector3{0, 1.0f, 0} - eye);
    view->SetTag(TagsAndLayers::CameraMainTag);
    engine::log::Info(
        "debug: the monster runs at the player from ({:.2f}, {:.2f}, {:.2f}) behind the blocked door '{}'",
        spot.x, spot.y, spot.z, door->gameObject().name());
}

void DebugStage::Chase() {
    Character* character = Character::Instance.get();
    const engine::Vector3 at = character->transform().position();
    Enemy* monster = FirstMonster();
    if (!monster) {
        engine::log::Warn("debug: no monster to chase the player");
        return;
    }
    // In front of the player, on the walkable floor, facing the player.
    engine::Vector3 ahead = character->transform().forward();
    ahead.y = 0;
    // Looking straight up or down leaves almost nothing after flattening, and normalizing a zero
    // vector gives NaN; world +z stands in then.
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : engine::Vector3{0, 0, 1};
    engine::Vector3 spot = at + ahead * 5.0f;
    engine::NavMeshHit hit;
    // The floor point may lie up to 4 m from the wished one, so the monster can start nearer to or
    // farther from the player than 5 m.
    if (engine::NavMesh::SamplePosition(spot, hit, 4.0f, engine::NavMesh::AllAreas)) {
        spot = hit.position;
    }
    engine::GameObject* mark = _world.CreateGameObject("Debug Monster Spot");
    mark->transform().SetPosition(spot);
    // Computed from the snapped spot, not from ahead, so the monster faces the player even when
    // the snap moved it sideways. The zero y keeps it upright.
    mark->transform().SetForward(engine::Vector3{at.x - spot.x, 0, at.z - spot.z});
    monster->Warp(mark->transform());
    _world.Destroy(mark);
    monster->SetState(std::make_unique<Assets::Scripts::Enemies::ChaseEnemyState>(*monster));
    engine::log::Info("debug: the monster runs at the player");
}

void DebugStage::FinishFirstStep() {
    LevelController* level = LevelController::Instance.get();
    LevelGoal* goal = level ? level->GetCurrentLevelGoal() : nullptr;
    // The checks run from the outside in: no level, no goal, an empty sequence and an empty first
    // entry all end in the same warning.
    if (!goal || goal->mainQuestSequence().empty() || !goal->mainQuestSequence().front()) {
        engine::log::Warn("debug: no first step to finish");
        return;
    }
    QuestObject& first = *goal->mainQuestSequence().front();
    first.Complete();
    engine::log::Info("debug: the first step '{}' is done", first.gameObject().name());
}

// Stages a history for the debrief: footsteps at once, a door noise after 1.5 s and a chase after
// 4 s. OnPhase then waits for the death that ends it.
void DebugStage::HeardAndHunted() {
    EnemyController* enemies = EnemyController::Instance.get();
    Character* character = Character::Instance.get();
    if (!enemies || !character) {
        return;
    }
    const engine::Vector3 at = character->transform().position();
    enemies->RaiseNoise(NoiseKind::Footsteps, at, 0, true, true);
    // Falls back to the player's own position when the level has no door.
    engine::Vector3 door = at;
    float best = std::numeric_limits<float>::max();
    for (auto* d : _world.FindObjectsOfType<Assets::Scripts::Enviroment::Door>()) {
        if (const float distance = glm::distance(d->transform().position(), at); distance < best) {
            best = distance;
            door = d->transform().position();
        }
    }
    // The door's position is captured by value and the controller is looked up again when the
    // timer fires, since it may be gone by then.
    engine::Timers::Current().After(1.5, [door] {
        if (EnemyController* e = EnemyController::Instance.get()) {
            e->RaiseNoise(NoiseKind::Door, door, 0, true, true);
        }
    });
    // The monster runs from wherever it stands: its route is its own.
    engine::World* world = &_world;
    // Monsters are searched for when the timer fires, and every active one with a current state is
    // sent after the player, not just the first.
    engine::Timers::Current().After(4, [world] {
        for (Enemy* e : world->FindObjectsOfType<Enemy>()) {
            if (e->IsActiveMonster() && e->CurrentState()) {
                e->SetState(std::make_unique<Assets::Scripts::Enemies::ChaseEnemyState>(*e));
            }
        }
    });
}

void DebugStage::Act() {
    // Checked once here for the helpers below that use the character without a check of their own.
    Character* character = Character::Instance.get();
    if (!character) {
        return;
    }
    const engine::Vector3 at = character->transform().position();
    switch (_action) {
        case DebugAction::None:
            return;
        case DebugAction::Hide: {
            SavePlace* nearest = nullptr;
            float best = std::numeric_limits<float>::max();
            for (SavePlace* place : _world.FindObjectsOfType<SavePlace>()) {
                const float d = glm::distance(place->transform().position(), at);
                // The strict comparison keeps the first of two equally near places.
                if (d < best) {
                    best = d;
                    nearest = place;
                }
            }
            if (!nearest) {
                engine::log::Warn("debug: no bed or cupboard to hide in");
                return;
            }
            // Enters through the place's own Interact.
            nearest->Interact();
            engine::log::Info("debug: the player hides in '{}'", nearest->gameObject().name());
            return;
        }
        case DebugAction::Door:
            HoldAtDoor();
            return;
        case DebugAction::Chase:
            Chase();
            return;
        case DebugAction::Background: {
            if (LevelController* level = LevelController::Instance.get()) {
                level->ShowQuestHint();  // the hint button cools down
            }
            // The hint is asked for before the first step is completed, so it is requested while
            // that step is still open.
            FinishFirstStep();
            Chase();
            // Long enough for the monster to be on its way, short of its reach.
            engine::World* world = &_world;
            // Counted from the start of the chase, which Chase has just set up 5 m or so ahead of
            // the player.
            engine::Timers::Current().After(0.6, [world] {
                engine::log::Info("debug: the game goes to the background");
                world->Get<engine::PauseRequest>().Request(engine::PauseReason::Background);
            });
            return;
        }
        case DebugAction::Debrief:
            HeardAndHunted();
            return;
        case DebugAction::End:
            if (LevelController* level = LevelController::Instance.get()) {
                level->CompleteLevel();
            }
            return;
        case DebugAction::Look:
            // The level's own canvases only: the loading panel must live on.
            for (engine::Canvas* canvas : _world.FindObjectsOfType<engine::Canvas>()) {
                // Scenes are compared by address, so only canvases in the character's own scene
                // are switched off.
                if (&canvas->gameObject().scene() == &character->gameObject().scene()) {
                    canvas->gameObject().SetActive(false);
                }
            }
            return;
    }
}
