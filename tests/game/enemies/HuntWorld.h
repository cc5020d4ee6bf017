/*
 * Stages a small enclosed level in code so enemy states can be tested with exact positions. The
 * constructor fixes an order: stored progress first, then walls and room volumes, registry, sound,
 * HUD and patrol lists, and after these the nav mesh, the player and one step. AddMonster is
 * called later by a test and wires the new enemy to the player, the patrol lists and the registry
 * held here. InState then reads which state that enemy is in. The raw pointers kept by the class
 * refer to objects that belong to the world.
 */
#pragma once
// A small house for the monster's state tests, built in code over the player world: two rooms
// (A west, B east) split by a wall with a doorway, room volumes with key points, patrol
// points, the monster registry, a sound manager, hiding spots, and monsters made on demand.
// Stepped at a fixed 1/60 s.
//
//   z  3 +-----------+-----------+
//        |           |  door     |     the doorway: x = 0, z 1.0 .. 2.2
//        |  room A   |  room B   |
//        |           |           |
//     -3 +-----------+-----------+
//       x -6         0           6

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serial/Assets.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/time/Tweens.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAudio.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/Room.h"
#include "game/host/TagsAndLayers.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/SoundManager.h"
#include "game/interaction/SavePlace.h"
#include "game/level/PlayerData.h"
#include "game/player/RoomDetector.h"
#include "support/PlayerWorld.h"

namespace hunt {

using engine::Vector3;

/// A bed, cupboard or other hiding place with no furniture of its own: enter puts the player
/// at its hide point, leave brings the player back.
class HidingSpot : public SavePlace {
  public:
    static constexpr const char* TypeName = "HidingSpot";
    ::SavePlaceType type = ::SavePlaceType::Cupboard;
    ::SavePlaceType SavePlaceType() const override { return type; }
    // The last position is saved before Hide because Hide is given the hide point as the player's
    // new place; saved afterwards, the way back would be the hide point itself. Passing this lets
    // the character report which spot it is in, which tests compare through SavePlace().
    void Interact() override {
        SaveLastPosition();
        Character::Instance->Hide(PositionToHide->position(), PositionToHide->eulerAngles(), this);
        SwitchCurrentIcon();
    }
};

/// A silent clip long enough that "is playing" tells whether a voice started in a test.
inline std::shared_ptr<engine::AudioClip> SilentClip(const char* name, float seconds = 60) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->channels = 1;
    clip->frequency = 100;
    // At 100 samples a second the default 60 s gives 6000 zero samples, and the 1 s sting gives
    // 100. The low rate keeps long clips small.
    clip->samples.assign(static_cast<size_t>(seconds * 100), 0.f);
    return clip;
}

// Adds the house, its services and the monster factory to the player world. The base class is
// built first, so world and character already exist when this constructor runs.
class HuntWorld : public PlayerWorld {
  public:
    /// `level`: the stored current level (0 = the first); the tutorial counts as done.
    explicit HuntWorld(int level = 1) {
        // Progress is stored before any object of the house exists, so a component that reads it
        // on activation finds the wanted level. Current level and level to start get the same
        // value.
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::CurrentLevelKey, level);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, level);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 1);
        BuildHouse();
        MakeRegistryAndSound();
        MakeHud();
        MakePatrolPoints();
        engine::GameObject* nav = world->CreateGameObject("Navigation");
        // The same radius as the agent in AddMonster. The doorway is 1.2 wide, so taking 0.3 off
        // each side leaves a strip 0.6 wide to walk through; a much larger radius would close it
        // and cut the rooms apart.
        nav->AddComponent<engine::NavMeshSettings>()->settings.agentRadius = 0.3f;
        // The mesh is built from what is in the world at this moment, so the walls must come
        // first. A wall added by a test later is not in it unless the mesh is built again.
        world->Get<engine::NavMeshSystem>().BuildFromLoadedScenes();
        // The player starts in room A, on the other side of the wall from the ordinary patrol
        // points in room B.
        PlacePlayer({-4, 0, -2});
        Step();
    }

    // ---- the house ----

    static constexpr float kDoorMinZ = 1.0f, kDoorMaxZ = 2.2f;

    // Takes two opposite corners, min below max on each axis, and turns them into a centre and a
    // size. The north wall, from (-6.2, 0, 3) to (6.2, 2.5, 3.2), becomes a box at (0, 1.25, 3.1)
    // sized (12.4, 2.5, 0.2).
    void Wall(const Vector3& min, const Vector3& max) {
        engine::GameObject* go = world->CreateGameObject("Wall");
        go->transform().SetPosition((min + max) * 0.5f);
        go->AddComponent<engine::BoxCollider>()->SetSize(max - min);
    }

    void BuildHouse() {
        const float h = 2.5f;
        Wall({-6.2f, 0, -3.2f}, {6.2f, h, -3});  // south
        Wall({-6.2f, 0, 3}, {6.2f, h, 3.2f});    // north
        Wall({-6.2f, 0, -3}, {-6, h, 3});        // west
        Wall({6, 0, -3}, {6.2f, h, 3});          // east
        // The dividing wall is two pieces, z -3 to 1 and z 2.2 to 3, and the gap left between them
        // is the doorway. Both ends come from the constants, so changing those moves the opening.
        Wall({-0.1f, 0, -3}, {0.1f, h, kDoorMinZ});
        Wall({-0.1f, 0, kDoorMaxZ}, {0.1f, h, 3});
        // Each volume is 5.8 wide, so A covers x -5.9 to -0.1 and B covers 0.1 to 5.9. They do not
        // overlap, and a point at x = 0 in the doorway lies in neither.
        roomA = MakeRoom("Room A", {-3, 1.25f, 0}, {5.8f, 2.5f, 5.8f}, {{-4.5f, 0, 2}});
        roomB = MakeRoom("Room B", {3, 1.25f, 0}, {5.8f, 2.5f, 5.8f}, {{4.5f, 0, -2}});
    }

    Room* MakeRoom(const char* name, const Vector3& centre, const Vector3& size,
                   const std::vector<Vector3>& keyPoints) {
        engine::GameObject* go = world->CreateGameObject(name);
        // The object stays inactive until its tag, trigger and key points are set, so whatever the
        // component does on activation finds them complete. MakePoints, MakeHud and AddMonster
        // follow the same pattern.
        go->SetActive(false);
        go->SetTag(TagsAndLayers::RoomTag);
        go->transform().SetPosition(centre);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        // A trigger reports who is inside without blocking anyone; a solid box here would fill the
        // room.
        box->SetIsTrigger(true);
        auto* room = go->AddComponent<Room>();
        for (const Vector3& p : keyPoints) {
            engine::GameObject* point = world->CreateGameObject("Key point");
            point->transform().SetPosition(p);
            room->KeyPoints.emplace_back(&point->transform());
        }
        go->SetActive(true);
        return room;
    }

    // The registry starts without monsters and AddMonster appends to it. The sound sources are
    // assigned before the constructor's first step.
    void MakeRegistryAndSound() {
        engine::GameObject* go = world->CreateGameObject("Enemies");
        registry = go->AddComponent<EnemyController>();
        engine::GameObject* soundGo = world->CreateGameObject("Sound");
        sound = soundGo->AddComponent<SoundManager>();
        // Each source gets an object of its own under the sound manager, so the sounds can play at
        // the same time. The clip is moved in and may be null, as it is for the single source.
        auto source = [&](const char* name, std::shared_ptr<engine::AudioClip> clip) {
            engine::GameObject* s = world->CreateGameObject(name, &soundGo->transform());
            auto* src = s->AddComponent<engine::AudioSource>();
            src->SetClip(std::move(clip));
            return engine::Ref<engine::AudioSource>(src);
        };
        sound->_chaseAudioSource = source("Chase", SilentClip("chase"));
        sound->_ambientAudioSource = source("Ambient", SilentClip("ambient"));
        sound->_breathAudioSource = source("Breath", SilentClip("breath"));
        sound->_singleAudioSource = source("Single", nullptr);
        sound->_aggroSound = SilentClip("sting", 1);
    }

    /// The main game panel with only its ear icon, hidden.
    void MakeHud() {
        engine::GameObject* canvas = world->CreateGameObject("HUD");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* earGo = world->CreateGameObject("Ear", &canvas->transform());
        Fill(earGo, {0, 0}, {0.1f, 0.1f});
        ear = earGo->AddComponent<engine::Image>();
        ear->color.a = 0;
        engine::GameObject* panelGo = world->CreateGameObject("Main game panel", &canvas->transform());
        // The panel is switched on only after its ear image is set, so it never wakes without one.
        panelGo->SetActive(false);
        panelGo->AddComponent<MainGamePanel>()->EarImage = ear;
        panelGo->SetActive(true);
    }

    /// Whether the ear icon has begun blinking since the last call (its blink is then stopped).
    bool EarBlinked() { return engine::Tweens::Kill(ear) > 0; }

    /// Patrol points for every level but the first (in room B) and for the first (in room A).
    void MakePatrolPoints() {
        patrolPoints = MakePoints("Patrol points", {{4, 0, -2}, {4, 0, 2}, {2, 0, -1}});
        firstLevelPoints = MakePoints("First level points", {{-4, 0, 1}, {-2, 0, -2}});
    }

    // Keeps the points in the order given. They are children of the list object, but their
    // positions are set in world space, so the coordinates are those of the house.
    EnemyPoints* MakePoints(const char* name, const std::vector<Vector3>& points) {
        engine::GameObject* go = world->CreateGameObject(name);
        go->SetActive(false);
        auto* list = go->AddComponent<EnemyPoints>();
        for (const Vector3& p : points) {
            engine::GameObject* point = world->CreateGameObject("Point", &go->transform());
            point->transform().SetPosition(p);
            list->_points.emplace_back(&point->transform());
        }
        go->SetActive(true);
        return list;
    }

    /// A bed or cupboard whose hide point is `hideAt` and whose search point is `searchAt`.
    HidingSpot* MakeHidingSpot(::SavePlaceType type, const Vector3& hideAt, const Vector3& searchAt) {
        engine::GameObject* go = world->CreateGameObject("Hiding spot");
        go->transform().SetPosition(hideAt);
        engine::GameObject* hide = world->CreateGameObject("Hide point", &go->transform());
        // The character's position is 0.9 above its feet, as in PlacePlayer, so the hide point is
        // raised by the same amount from a floor position.
        hide->transform().SetPosition(hideAt + Vector3(0, 0.9f, 0));
        engine::GameObject* search = world->CreateGameObject("Search point", &go->transform());
        // Set in world space after parenting, so searchAt is a place in the house and not an
        // offset from the spot.
        search->transform().SetPosition(searchAt);
        auto* spot = go->AddComponent<HidingSpot>();
        spot->type = type;
        spot->PositionToHide = &hide->transform();
        spot->PositionToEnemy = &search->transform();
        // Called by hand once the type and both points are set, so that it sees the finished spot.
        spot->Initialize();
        return spot;
    }

    // ---- the monster ----

    struct MonsterParts {
        Enemy* enemy = nullptr;
        EnemyAudio* audio = nullptr;
        engine::Animator* animator = nullptr;
        engine::NavMeshAgent* agent = nullptr;
    };

    /// A monster standing at `at` (on the floor) facing `forward`, registered with the registry.
    /// `tune` may change the tuning before the monster is made.
    Enemy* AddMonster(const Vector3& at, const Vector3& forward = {0, 0, 1},
                      const std::function<void(EnemyData&)>& tune = {}) {
        // Every call makes fresh data, so tuning one monster leaves the others unchanged.
        auto data = std::make_shared<EnemyData>();
        data->Name = "Test";
        // The default is an empty function, and calling an empty std::function throws, hence the
        // test.
        if (tune) {
            tune(*data);
        }
        engine::GameObject* go = world->CreateGameObject("Monster");
        // Activation waits until the end of the method, when data, target, audio and patrol lists
        // are in place.
        go->SetActive(false);
        go->SetTag(TagsAndLayers::EnemyTag);
        go->SetLayer(2);  // its own body never blocks its eye
        go->transform().SetPosition(at);
        go->transform().SetForward(forward);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        // Kept above 0: a stopping distance of 0 is warned about when a monster loads.
        agent->stoppingDistance = 0.3f;
        agent->radius = 0.3f;
        agent->angularSpeed = 720;
        auto* animator = go->AddComponent<engine::Animator>();
        animator->controller =
            world->Get<engine::Assets>().Load<engine::AnimatorController>("assets/animators/Monster.json");
        auto* body = go->AddComponent<engine::Rigidbody>();
        // The nav agent moves the monster, so its body is kinematic and ignores forces and
        // gravity. With the capsule as a trigger it does not push the player either.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetIsTrigger(true);
        // The monster's origin is at its feet, so the capsule centre is raised to mid-body.
        capsule->SetCenter({0, 0.9f, 0});

        world->CreateGameObject("Body", &go->transform());  // what the animator's clips pose
        engine::GameObject* head = world->CreateGameObject("Head", &go->transform());
        head->transform().SetLocalPosition({0, 1.6f, 0});
        engine::GameObject* eye = world->CreateGameObject("Eye", &head->transform());
        // The eye hangs from the head and turns with it. At rest it is 1.6 + 0.05 = 1.65 above the
        // floor and 0.2 in front of the head.
        eye->transform().SetLocalPosition({0, 0.05f, 0.2f});

        engine::GameObject* probe = world->CreateGameObject("Room probe", &go->transform());
        // The probe has its own trigger and its own kinematic body next to the detector, apart
        // from the capsule and body on the root.
        probe->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        auto* probeBody = probe->AddComponent<engine::Rigidbody>();
        probeBody->SetIsKinematic(true);
        probeBody->SetUseGravity(false);
        auto* detector = probe->AddComponent<RoomDetector>();

        engine::GameObject* voice = world->CreateGameObject("Voice", &go->transform());
        auto* audio = voice->AddComponent<EnemyAudio>();
        auto source = [&](const char* name) {
            engine::GameObject* s = world->CreateGameObject(name, &voice->transform());
            return engine::Ref<engine::AudioSource>(s->AddComponent<engine::AudioSource>());
        };
        audio->_breath = source("Breath");
        audio->_growl = source("Growl");
        audio->_laught = source("Laugh");
        audio->_hit = source("Hit");
        audio->_growl->SetClip(SilentClip("growl"));
        audio->_hit->SetClip(SilentClip("hit"));
        // Laugh and chainsaw go into clip fields and not onto a source, because both are played
        // through the _laught source, which swaps clips. The clips are members of the world so
        // that a test can tell which one is loaded.
        audio->_laughtClip = laughClip;
        audio->_chainsawClip = chainsawClip;

        auto* enemy = go->AddComponent<Enemy>();
        enemy->Data = data;
        enemy->Target = &character->transform();
        enemy->Audio = audio;
        enemy->_roomDetector = detector;
        // The monster receives both patrol lists; the stored level decides which one applies.
        enemy->_pathPoints = patrolPoints;
        enemy->_pathPointsFirstLevel = firstLevelPoints;
        enemy->ScanerTransform = &eye->transform();
        enemy->HeadTransform = &head->transform();
        go->SetActive(true);
        // The registry learns of the monster after activation. The returned pointer is not owning
        // and is valid while the world keeps the object.
        registry->Enemies.emplace_back(enemy);
        return enemy;
    }

    static EnemyAudio* AudioOf(Enemy* e) { return e->Audio.get(); }
    static engine::Animator* AnimatorOf(Enemy* e) { return e->GetComponent<engine::Animator>(); }

    // ---- the player ----

    /// Puts the player's feet at `feet` (y is the floor), standing still.
    void PlacePlayer(const Vector3& feet) {
        character->transform().SetPosition(feet + Vector3(0, 0.9f, 0));
        // Clearing the velocity stops motion left from before the move from carrying the player
        // off the chosen place.
        if (auto* body = character->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(Vector3(0));
        }
    }

    // Compares the exact dynamic type, so a state derived from S does not count as S. A monster
    // with no current state is in none, and the result is false.
    template <class S>
    static bool InState(const Enemy* e) {
        const auto* s = e->CurrentState();
        return s && typeid(*s) == typeid(S);
    }

    Room* roomA = nullptr;
    Room* roomB = nullptr;
    EnemyController* registry = nullptr;
    SoundManager* sound = nullptr;
    engine::Image* ear = nullptr;
    EnemyPoints* patrolPoints = nullptr;
    EnemyPoints* firstLevelPoints = nullptr;
    // Shared by the monsters made in this world. The initialisers of these members run before the
    // constructor body, so they do not undo what BuildHouse and the other steps assign.
    std::shared_ptr<engine::AudioClip> laughClip = SilentClip("laugh");
    std::shared_ptr<engine::AudioClip> chainsawClip = SilentClip("chainsaw");
};

}  // namespace hunt
