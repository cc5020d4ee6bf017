#pragma once
// A level goal built in code: a main sequence, two generator parts, a generator and secrets,
// made inactive and activated as the level controller does.

#include <string>
#include <vector>

#include "game/quests/LevelGoal.h"
#include "game/quests/QuestAggregator.h"
#include "tests/support/QuestWorld.h"

namespace test {

struct GoalParts {
    LevelGoal* goal = nullptr;
    std::vector<QuestObject*> main;
    QuestAggregator* parts = nullptr;
    std::vector<QuestObject*> partSteps;
    QuestObject* generator = nullptr;
    QuestAggregator* secrets = nullptr;
    std::vector<QuestObject*> secretSteps;
};

/// `mainSteps` plain steps (or, with `groupStep`, an aggregator of two tasks as the middle one).
template <class W>
GoalParts BuildGoal(W& w, const std::string& name, int mainSteps = 3, int secrets = 5,
                    bool groupStep = false) {
    GoalParts g;
    engine::GameObject* root = w.Object(name);
    root->SetActive(false);
    engine::GameObject* main = w.Object(name + " main", root);
    for (int i = 0; i < mainSteps; ++i) {
        if (groupStep && i == 1) {
            engine::GameObject* group = w.Object(name + " group", main);
            w.Quest(name + " task a", group);
            w.Quest(name + " task b", group);
            auto* aggregator = group->AddComponent<QuestAggregator>();
            aggregator->Description = "#goal_1_2";
            g.main.push_back(aggregator);
        } else {
            g.main.push_back(w.Quest(name + " step" + std::to_string(i), main));
        }
    }
    engine::GameObject* parts = w.Object(name + " parts", root);
    for (int i = 0; i < 2; ++i) g.partSteps.push_back(w.Quest(name + " part" + std::to_string(i), parts));
    g.parts = parts->AddComponent<QuestAggregator>();
    g.parts->Type = QuestObjectType::GeneratorParts;
    g.parts->Description = "#generator_parts";
    g.generator = w.Quest(name + " generator", root, QuestObjectType::Generator);
    g.generator->Description = "#repair_generator";
    engine::GameObject* found = w.Object(name + " secrets", root);
    for (int i = 0; i < secrets; ++i)
        g.secretSteps.push_back(w.Quest(name + " secret" + std::to_string(i), found));
    g.secrets = found->AddComponent<QuestAggregator>();
    g.secrets->Type = QuestObjectType::Secret;
    g.secrets->Description = "#secrets_found";

    g.goal = root->AddComponent<LevelGoal>();
    g.goal->MainSequence = main;
    g.goal->GenetatorParts = g.parts;
    g.goal->Generator = g.generator;
    g.goal->Secrets = g.secrets;
    return g;
}

/// Activates the goal's object (its aggregators collect their steps) and initializes it.
inline void StartGoal(GoalParts& g, std::function<void()> onComplete = {}) {
    g.goal->gameObject().SetActive(true);
    g.goal->Initialize(std::move(onComplete));
}

}  // namespace test
