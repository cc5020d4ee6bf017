#pragma once
// The shipped game, headless, entered the way a player enters it: a level started through the
// loading scene (as --level does) and its panel tapped, over a fresh store. Monsters, hiding
// places and traps are found by type in whatever house the game scene holds; what the scene
// lacks for a scene is made from the game's own templates next to the monster. Stepped at a
// fixed 1/60 s; the monster's states are recorded as they change.

#include <gtest/gtest.h>

#include <glm/gtx/rotate_vector.hpp>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Instantiate.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/Room.h"
#include "game/hazards/Trap.h"
#include "game/host/TagsAndLayers.h"
#include "game/input/InputSystem.h"
#include "game/interaction/Cupboard.h"
#include "game/level/DirectStart.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerData.h"
#include "game/level/SceneLoader.h"
#include "game/player/Character.h"
#include "tests/support/ContentWorld.h"

namespace e2e {

using engine::Vector3;

struct Options {
    InputSpace::InputType input = InputSpace::InputType::Mobile;
    /// A fresh store has the tutorial ahead; the monster scenes start with it done, as a
    /// returning player's would, so the monster patrols from the first frame.
    bool tutorialDone = true;
    bool ghostMode = false;
};

class E2eWorld : public test::ContentWorld {
  public:
    explicit E2eWorld(Options options = {}) {
        world->Get<InputSpace::InputSystem>().SetForcedInputType(options.input);
        if (options.tutorialDone) {
            engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 1);
        }
        PlayerData::SetGhostMode(options.ghostMode);
    }
    ~E2eWorld() {
        // What the monster went through tells most about a failure in a house that changed.
        if (::testing::Test::HasFailure() || std::getenv("E2E_VERBOSE")) {
            std::fprintf(stderr, "monster states: %s\n", StateNames().c_str());
        }
        world->Get<InputSpace::InputSystem>().SetForcedInputType(std::nullopt);
    }
    static std::string ShortName(const std::type_index& t) {
        int status = 0;
        char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
        std::string n = status == 0 && name ? name : t.name();
        std::free(name);
        if (auto colon = n.rfind("::"); colon != std::string::npos) {
            n = n.substr(colon + 2);
        }
        return n;
    }
    std::string StateNames() const {
        std::string out;
        for (const auto& t : states) {
            out += (out.empty() ? "" : " > ") + ShortName(t);
        }
        return out;
    }

    // ---- the flow ----

    /// Starts `level` (0-based) through the loading panel and taps the panel once it is done.
    void StartLevel(int level) {
        std::string error;
        ASSERT_TRUE(StartLevelThroughLoader(*world, level, error)) << error;
        PassLoadingPanel();
        ASSERT_NE(Character::Instance.get(), nullptr);
        ASSERT_NE(LevelController::Instance.get(), nullptr);
        ASSERT_EQ(LevelController::Instance->CurrentLevel(), level);
        monster = FirstMonster();
    }
    /// The loading panel after a start, a restart or a next level: waits for "#complete" and taps.
    void PassLoadingPanel() {
        SceneLoader* loader = SceneLoader::Instance.get();
        ASSERT_NE(loader, nullptr);
        for (int i = 0; i < 600 && loader->isLoading(); ++i) {
            Step();
        }
        Step(2);
        ASSERT_EQ(loader->LoadingText->text, engine::Localization::Term("#complete"));
        EXPECT_EQ(engine::Time::timeScale(), 0) << "game time waits for the tap";
        EXPECT_EQ(ActiveScene(), "Development_scene");
        Tap(loader->ContinueButton.get());
        EXPECT_EQ(engine::Time::timeScale(), 1);
        monster = FirstMonster();
        states.clear();
    }

    Character* player() const { return Character::Instance.get(); }

    // ---- time ----

    /// One frame; notes the monster's state and the player's health.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step(1.f / 60.f);
            Note();
            if (everyFrame) {
                everyFrame();
            }
        }
    }
    /// Runs after every frame stepped here, walks included (a test's own record).
    std::function<void()> everyFrame;
    void Run(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
    /// Steps until `done` holds, at most `seconds`; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }

    // ---- the monster ----

    /// The first monster of the level's registry that can run.
    Enemy* FirstMonster() const {
        if (!EnemyController::Instance) {
            return nullptr;
        }
        for (const auto& e : EnemyController::Instance->Enemies) {
            if (e && e->gameObject().activeInHierarchy() && e->IsActiveMonster()) {
                return e.get();
            }
        }
        return nullptr;
    }
    template <class S>
    bool In() const {
        const Assets::Scripts::Enemies::EnemyState* s = monster ? monster.get()->CurrentState() : nullptr;
        return s && typeid(*s) == typeid(S);
    }
    template <class S>
    bool Visited() const {
        return std::find(states.begin(), states.end(), std::type_index(typeid(S))) != states.end();
    }
    /// The wanted states appear in the record in this order (others may come between).
    bool VisitedInOrder(const std::vector<std::type_index>& wanted) const {
        size_t k = 0;
        for (const auto& s : states) {
            if (k < wanted.size() && s == wanted[k]) {
                ++k;
            }
        }
        return k == wanted.size();
    }
    /// Puts the monster at `feet` facing `toward` (its own warp: the state stays).
    void PlaceMonster(const Vector3& feet, const Vector3& toward) {
        engine::GameObject* mark = world->CreateGameObject("Mark");
        mark->transform().SetPosition(feet);
        Vector3 f = toward - feet;
        f.y = 0;
        if (glm::length(f) > 1e-4f) {
            mark->transform().SetForward(glm::normalize(f));
        }
        monster->Warp(mark->transform());
        world->Destroy(mark);
    }

    // ---- the player ----

    Vector3 PlayerFeet() const { return player()->transform().position() - Vector3(0, kBodyAboveFeet, 0); }
    /// Puts the player standing at `feet`, turned toward `lookAt` (level view), standing still.
    void PlacePlayer(const Vector3& feet, std::optional<Vector3> lookAt = std::nullopt) {
        engine::GameObject* mark = world->CreateGameObject("Mark");
        mark->transform().SetPosition(feet + Vector3(0, kBodyAboveFeet, 0));
        if (lookAt) {
            Vector3 f = *lookAt - feet;
            f.y = 0;
            if (glm::length(f) > 1e-4f) {
                mark->transform().SetForward(glm::normalize(f));
            }
        } else {
            mark->transform().SetRotation(player()->transform().rotation());
        }
        player()->Warp(mark->transform());
        world->Destroy(mark);
        if (auto* body = player()->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(Vector3(0));
        }
    }
    /// Carries the player along the walkable path to `to`, about `speed` metres a second, a
    /// step a frame, as walking there would (doors on the way open, triggers on the way fire).
    /// Stops early when `stop` holds. False when there is no path.
    bool WalkTo(const Vector3& to, float speed = 3, const std::function<bool()>& stop = {}) {
        engine::NavMeshPath path;
        if (!Path(PlayerFeet(), to, path)) {
            return false;
        }
        for (size_t c = 1; c < path.corners.size(); ++c) {
            const Vector3 a = PlayerFeet();
            const Vector3 b = path.corners[c];
            const int frames = std::max(1, static_cast<int>(glm::distance(a, b) / speed * 60));
            for (int i = 1; i <= frames; ++i) {
                const Vector3 at = a + (b - a) * (static_cast<float>(i) / frames);
                player()->transform().SetPosition(at + Vector3(0, kBodyAboveFeet, 0));
                Step();
                if (stop && stop()) {
                    return true;
                }
            }
        }
        return true;
    }

    // ---- the house ----

    engine::NavMeshSystem& nav() { return world->Get<engine::NavMeshSystem>(); }
    /// A complete walking path that keeps out of blocked doors, as the monster's and the player's do.
    bool Path(const Vector3& from, const Vector3& to, engine::NavMeshPath& path) {
        const engine::NavMeshQueryFilter walk{engine::NavMeshQueryFilter::AllAreas,
                                              TagsAndLayers::BlockedDoorNavFlag};
        return nav().CalculatePath(from, to, walk, path) &&
               path.status == engine::NavMeshPathStatus::PathComplete && path.corners.size() >= 2;
    }
    float WalkingDistance(const Vector3& from, const Vector3& to) {
        engine::NavMeshPath path;
        if (!Path(from, to, path)) {
            return 1e9f;
        }
        float length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) {
            length += glm::distance(path.corners[i - 1], path.corners[i]);
        }
        return length;
    }
    /// The walkable point nearest to `p` within `radius`, if any.
    std::optional<Vector3> OnMesh(const Vector3& p, float radius = 0.6f) {
        engine::NavMeshHit hit;
        if (!nav().SamplePosition(p, hit, radius, -1)) {
            return std::nullopt;
        }
        return hit.position;
    }
    /// True when nothing solid (walls, furniture) stands between two points at eye height.
    bool ClearSight(const Vector3& a, const Vector3& b);

    /// The level's cupboard the monster reaches soonest; when the house has none, the game's
    /// cupboard template set on the monster's floor a few metres ahead of it, facing it.
    Cupboard* NearestCupboardOrOne() {
        Cupboard* best = nullptr;
        float bestDistance = 1e9f;
        for (Cupboard* c : world->FindObjectsOfType<Cupboard>()) {
            const float d = WalkingDistance(monster->transform().position(), c->PositionForEnemy());
            if (d < bestDistance && Stage(*c)) {
                best = c;
                bestDistance = d;
            }
        }
        if (best && Stage(*best)) {
            return Traced(best, "the house's");
        }
        return PlaceCupboard(monster->transform().position(), monster->transform().forward(),
                             {5.f, 4.f, 6.f, 3.f});
    }
    /// The staged scene: the player in front of the nearest cupboard, facing it, and the
    /// monster out in the room in sight of them; the cupboard, or null when none could be staged.
    Cupboard* PlayerAtACupboardInSight() {
        Cupboard* cupboard = NearestCupboardOrOne();
        if (cupboard) {
            PlacePlayer(stage.playerFeet, stage.cupboard);
            PlaceMonster(stage.monsterFeet, stage.playerFeet);
        }
        return cupboard;
    }
    /// The house's cupboard nearest to `feet` on foot (within 15 m), or the game's cupboard
    /// template set down a step or two from there.
    Cupboard* CupboardNear(const Vector3& feet) {
        Cupboard* best = nullptr;
        float bestDistance = 15;
        for (Cupboard* c : world->FindObjectsOfType<Cupboard>()) {
            const float d = WalkingDistance(feet, c->PositionForEnemy());
            if (d < bestDistance) {
                best = c;
                bestDistance = d;
            }
        }
        if (best) {
            return Traced(best, "the house's");
        }
        return PlaceCupboard(feet, player()->transform().forward(), {1.8f, 2.5f, 3.f}, false);
    }
    /// The cupboard template `d` metres from `from` (ahead first, then to the sides and behind),
    /// its doors toward `from`, where the floor around it can stage a scene.
    /// `staged`: also room in front for a monster to watch from (see Stage).
    Cupboard* PlaceCupboard(const Vector3& from, Vector3 ahead, std::initializer_list<float> distances,
                            bool staged = true) {
        auto tmpl = world->Get<engine::Assets>().LoadTemplate("Prefabs/Cupboard");
        if (!tmpl) {
            return nullptr;
        }
        ahead.y = 0;
        ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vector3(0, 0, 1);
        for (float d : distances) {
            for (float turn : {0.f, 90.f, -90.f, 180.f, 45.f, -45.f, 135.f, -135.f}) {
                const Vector3 dir = glm::rotateY(ahead, glm::radians(turn));
                auto spot = OnMesh(from + dir * d, 0.3f);
                if (!spot || !ClearSight(from, *spot)) {
                    continue;
                }
                engine::GameObject* go =
                    engine::Instantiate(tmpl, *spot, engine::math::LookRotation(-dir), nullptr);
                Step();  // its first frame
                auto* c = go->GetComponent<Cupboard>();
                if (c &&
                    (staged ? Stage(*c) : OnMesh(c->transform().position() + dir * 1.f, 0.4f).has_value())) {
                    return c;
                }
                world->Destroy(go);
                Step();
            }
        }
        return nullptr;
    }
    static Cupboard* Traced(Cupboard* c, const char* whose) {
        if (std::getenv("E2E_TRACE")) {
            const Vector3 p = c->transform().position();
            std::fprintf(stderr, "%s cupboard '%s' at (%.1f %.1f %.1f)\n", whose,
                         c->gameObject().name().c_str(), p.x, p.y, p.z);
        }
        return c;
    }
    /// Where a player stands to use `c` (in front, facing it) and where a monster stands to see
    /// that player from a few metres out in the room; false when the room around it is too tight.
    bool Stage(Cupboard& c) {
        const Vector3 base = c.transform().position();
        Vector3 out = c.transform().forward();
        out.y = 0;
        if (glm::length(out) < 1e-3f) {
            return false;
        }
        out = glm::normalize(out);
        auto front = OnMesh(base + out * 1.0f, 0.4f);
        if (!front) {
            return false;
        }
        for (float d : {4.5f, 4.f, 3.5f, 3.f}) {
            auto watch = OnMesh(base + out * d, 0.4f);
            if (!watch) {
                continue;
            }
            if (WalkingDistance(*watch, *front) > 4.5f) {
                continue;
            }
            if (!ClearSight(*watch, *front)) {
                continue;
            }
            stage = {*front, *watch, base};
            return true;
        }
        return false;
    }
    struct StagePoints {
        Vector3 playerFeet{0};   ///< in front of the cupboard
        Vector3 monsterFeet{0};  ///< out in the room, in sight of the player
        Vector3 cupboard{0};
    } stage;

    /// The armed traps of the level, nearest to the player first (by walking distance).
    std::vector<Trap*> ArmedTraps() {
        std::vector<std::pair<float, Trap*>> found;
        for (Trap* t : world->FindObjectsOfType<Trap>()) {
            if (!t->isActive()) {
                continue;
            }
            const float d = WalkingDistance(PlayerFeet(), t->transform().position());
            if (d < 1e8f) {
                found.emplace_back(d, t);
            }
        }
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<Trap*> traps;
        traps.reserve(found.size());
        for (auto& [d, t] : found) {
            traps.push_back(t);
        }
        return traps;
    }

    /// The player's room; when the spot is in none of the house's rooms, a room volume made
    /// around `around` with key points (as the house's rooms carry), so a search has somewhere to look.
    Room* RoomOfPlayerOrOne(const Vector3& around);

    static constexpr float kBodyAboveFeet = 1.0f;

    /// Reads null once a reload has destroyed it.
    engine::Ref<Enemy> monster;
    std::vector<std::type_index> states;
    /// Set once the player was seen with one hit point left: wounded, not killed outright.
    bool woundedOnce = false;

  private:
    void Note() {
        if (player()) {
            woundedOnce = woundedOnce || player()->healthPoint() == 1;
        }
        if (!monster || !monster->CurrentState()) {
            return;
        }
        const std::type_index now(typeid(*monster->CurrentState()));
        if (states.empty() || states.back() != now) {
            states.push_back(now);
            // E2E_TRACE=1 prints where both stood at each change of the monster's mind.
            if (std::getenv("E2E_TRACE")) {
                const Vector3 m = monster->transform().position(), p = PlayerFeet();
                const Room* room = player()->CurrentRoom();
                std::fprintf(
                    stderr, "frame %lld: %s, monster at (%.1f %.1f %.1f), player at (%.1f %.1f %.1f) in %s\n",
                    static_cast<long long>(engine::Time::frameCount()), ShortName(now).c_str(), m.x, m.y, m.z,
                    p.x, p.y, p.z, room ? room->gameObject().name().c_str() : "no room");
            }
        }
    }
};

inline bool E2eWorld::ClearSight(const Vector3& a, const Vector3& b) {
    const Vector3 eye(0, 1.6f, 0);
    // Triggers (rooms, shadows) and the monster's own layer never block a look.
    return !engine::Physics::Linecast(a + eye, b + eye, engine::Physics::DefaultRaycastLayers,
                                      engine::QueryTriggerInteraction::Ignore);
}

inline Room* E2eWorld::RoomOfPlayerOrOne(const Vector3& around) {
    if (Room* room = player()->CurrentRoom()) {
        return room;
    }
    engine::GameObject* go = world->CreateGameObject("Room");
    go->SetActive(false);
    go->SetTag(TagsAndLayers::RoomTag);
    go->SetLayer(engine::LayerMask::NameToLayer(TagsAndLayers::RoomLayer));
    go->transform().SetPosition(around + Vector3(0, 1.25f, 0));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({9, 2.5f, 9});
    box->SetIsTrigger(true);
    auto* room = go->AddComponent<Room>();
    for (const Vector3& offset :
         {Vector3(3, 0, 3), Vector3(-3, 0, -3), Vector3(3, 0, -3), Vector3(-3, 0, 3)}) {
        if (auto p = OnMesh(around + offset, 1.5f)) {
            engine::GameObject* point = world->CreateGameObject("Key point", &go->transform());
            point->transform().SetPosition(*p);
            room->KeyPoints.emplace_back(&point->transform());
        }
    }
    go->SetActive(true);
    Step(3);  // the probes report the room they stand in
    return player()->CurrentRoom();
}

}  // namespace e2e
