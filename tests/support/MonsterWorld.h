#pragma once
// PlayerWorld with what a monster needs: walls that the navigation mesh is rebuilt around and
// monsters put together in code (agent, kinematic trigger body, eye on a head, tuning), made
// active only once their fields are set, as a scene load would.

#include <functional>
#include <memory>

#include "engine/core/Layers.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyData.h"
#include "game/level/PlayerData.h"
#include "support/PlayerWorld.h"

class MonsterWorld : public PlayerWorld {
  public:
    MonsterWorld() {
        // The tutorial pause would hold every monster still for 40 s.
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 1);
        data = std::make_shared<EnemyData>();
        controller = world->CreateGameObject("Enemies")->AddComponent<EnemyController>();
        RebuildNavigation();
    }

    /// A static box (world space centre and size) on `layer`; rebuild the mesh after adding walls.
    engine::GameObject* Box(const engine::Vector3& center, const engine::Vector3& size,
                            const char* layer = "Wall", bool trigger = false) {
        engine::GameObject* go = world->CreateGameObject("Box");
        go->transform().SetPosition(center);
        go->SetLayer(engine::LayerMask::NameToLayer(layer));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    void RebuildNavigation() { world->Get<engine::NavMeshSystem>().BuildFromLoadedScenes(); }

    /// Puts the player standing at `feet` (on the floor at y 0), facing +z.
    void PlacePlayer(const engine::Vector3& feet) {
        character->transform().SetPosition(feet + engine::Vector3(0, 0.9f, 0));
        if (auto* body = character->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(engine::Vector3(0));
        }
    }

    /// A monster standing at `feet`, turned `yaw` degrees; `configure` runs before creation.
    Enemy* MakeMonster(const engine::Vector3& feet, float yaw = 0,
                       const std::function<void(Enemy&)>& configure = {}) {
        engine::GameObject* go = world->CreateGameObject("Monster");
        go->SetActive(false);
        go->SetTag("Enemy");
        go->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
        go->transform().SetPosition(feet);
        go->transform().SetRotation(engine::math::Euler(0, yaw, 0));
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->stoppingDistance = 0.3f;
        agent->radius = 0.35f;
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetIsTrigger(true);
        capsule->SetCenter({0, 1, 0});
        engine::GameObject* head = world->CreateGameObject("Head", &go->transform());
        head->transform().SetLocalPosition({0, 1.6f, 0});
        engine::GameObject* eye = world->CreateGameObject("Eye", &head->transform());
        eye->transform().SetLocalPosition({0, 0, 0.45f});
        auto* enemy = go->AddComponent<Enemy>();
        enemy->Data = data;
        enemy->Target = &character->transform();
        enemy->HeadTransform = &head->transform();
        enemy->ScanerTransform = &eye->transform();
        if (configure) {
            configure(*enemy);
        }
        go->SetActive(true);
        controller->Enemies.emplace_back(enemy);
        return enemy;
    }

    std::shared_ptr<EnemyData> data;
    EnemyController* controller = nullptr;
};
