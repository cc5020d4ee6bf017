#pragma once
// A bare world over the shipped content (terms) for quest and level tests, with helpers that
// build quest graphs in code. Stepped at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/GameSetup.h"
#include "game/host/Terms.h"
#include "game/quests/QuestObject.h"
#include "game/quests/QuestObserverable.h"
#include "support/TempDir.h"
#include "tests/support/QuestMaking.h"

namespace test {

/// Records completions (and, through `events`, where they fall among other reactions).
class RecordingObserver : public engine::Component, public QuestObserverable {
  public:
    void OnQuestComplete(QuestObject& questObject) override {
        completed.push_back(&questObject);
        if (events) {
            events->push_back("notified " + questObject.gameObject().name());
        }
    }
    std::vector<QuestObject*> completed;
    std::vector<std::string>* events = nullptr;
};

class QuestWorld {
  public:
    QuestWorld() {
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        world = std::make_unique<engine::World>(
            engine::WorldOptions{3, STILLHOUSE_CONTENT_DIR, data.path().string()});
        std::string error;
        if (!engine::PrepareWorld(*world, error)) {
            ADD_FAILURE() << error;
        }
    }

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
        return MakeObject(*world, name, parent);
    }
    template <class T = QuestObject>
    T* Quest(const std::string& name, engine::GameObject* parent = nullptr,
             QuestObjectType type = QuestObjectType::Sequence) {
        return MakeQuest<T>(*world, name, parent, type);
    }
    void Step(int frames = 1, float delta = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) world->Step(delta);
    }

    TempDir data;
    std::unique_ptr<engine::World> world;
};

}  // namespace test
