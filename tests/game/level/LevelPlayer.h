#pragma once
// A player for whole-level tests: starts a level from the menu, follows the quest hint's target,
// walks there over the navigation mesh, looks at it, presses the action key (holding the look
// for long interactions), taps the needed item in the inventory row, installs parts, starts the
// generator, finds the secrets and leaves through the exit door. Nothing here knows where a level
// puts its quests: the level goal says what comes next.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/Navigator.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/input/InputSystem.h"
#include "game/interaction/GeneralInteractionObject.h"
#include "game/interaction/InteractableObject.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventorySlot.h"
#include "game/interaction/InventoryUI.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/level/SceneLoader.h"
#include "game/level/TimeFormat.h"
#include "game/player/Character.h"
#include "game/quests/CompositeQuestObject.h"
#include "game/quests/LevelGoal.h"
#include "game/quests/MainDoorObject.h"
#include "game/quests/QuestAggregator.h"
#include "game/quests/QuestLongInteractionObject.h"
#include "game/quests/QuestPickUpObject.h"
#include "game/quests/QuestStepTrigger.h"
#include "game/tutorial/TutorialPanel.h"
#include "tests/support/ContentWorld.h"

namespace test {

using Assets::Scripts::LevelController::QuestObject::CompositeQuestObject;

struct LevelPlayer : ContentWorld {
    /// A player who finished every level before `level` once; in ghost mode unseen and silent.
    explicit LevelPlayer(int level, bool ghost = true) {
        for (int i = 0; i < level; ++i) {
            PlayerData::SetTimeForLevel(i, engine::TimeSpan::FromSeconds(300 + i));
        }
        PlayerData::SetGhostMode(ghost);
        world->Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Standalone);
    }

    // --- the menu ---------------------------------------------------------------------------

    LevelSlotUI* Slot(int index) {
        for (engine::Transform* child : MainMenu::Instance->SelectorMenu->Container->children()) {
            auto* slot = child->gameObject().GetComponent<LevelSlotUI>();
            if (slot && slot->index() == index) {
                return slot;
            }
        }
        return nullptr;
    }
    void OpenSelection() {
        Wait(3.2);  // the menu fades in
        ASSERT_NE(MainMenu::Instance.get(), nullptr);
        Tap(MainMenu::Instance->PlayButton.get());
        Wait(1.1);
    }
    void StartFromMenu(int level) {
        ASSERT_TRUE(scenes().LoadScene("Menu"));
        OpenSelection();
        LevelSlotUI* slot = Slot(level);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->isUnlocked()) << "slot " << level;
        Tap(slot);
        PassLoadingPanel();
    }
    void PassLoadingPanel() {
        Step(3);
        SceneLoader* loader = SceneLoader::Instance.get();
        ASSERT_NE(loader, nullptr);
        ASSERT_EQ(loader->LoadingText->text, engine::Localization::Term("#complete"));
        Tap(loader->ContinueButton.get());
        ASSERT_EQ(engine::Time::timeScale(), 1);
        character = Character::Instance.get();
        ASSERT_NE(character, nullptr);
    }

    // --- in the level -----------------------------------------------------------------------

    /// A frame of play; panels that wait for a tap (tutorial) get it.
    void Frame() {
        Step();
        if (++_frames % 30 == 0) {
            CloseTutorialPanels();
        }
        if (everyFrame) {
            everyFrame();
        }
    }
    /// Runs after every frame of play (a test's own record).
    std::function<void()> everyFrame;
    void Play(double seconds) {
        for (long i = 0; i < std::lround(seconds * 60); ++i) {
            Frame();
        }
    }
    void CloseTutorialPanels() {
        auto* panel = world->FindObjectOfType<TutorialPanel>(true);
        if (!panel) {
            return;
        }
        for (const TutorialStep& step : panel->TutorialSteps) {
            if (!step.Panel || !step.Panel->activeInHierarchy() || !step.PanelButton) {
                continue;
            }
            auto* group = step.Panel->GetComponent<engine::CanvasGroup>();
            if (group && group->interactable) {
                Tap(step.PanelButton.get());
            }
        }
    }

    engine::Vector3 Feet() const {
        engine::NavMeshHit hit;
        const engine::Vector3 at = character->transform().position();
        return engine::NavMesh::SamplePosition(at, hit, 2.5f, engine::NavMesh::AllAreas) ? hit.position : at;
    }

    /// Walks over the mesh to the nearest reachable point of `to`, at walking pace, a step a
    /// frame; a trap holds the player until it lets go. Stops early, returning false, on the
    /// first frame `stop` holds.
    bool WalkTo(const engine::Vector3& to, const std::function<bool()>& stop = {}) {
        // The way over the mesh as the autoplay bot plans it: one way-finder for both players.
        autoplay::Navigator way;
        if (!way.Plan(Feet(), to) || way.corners().empty()) {
            return false;
        }
        const std::vector<engine::Vector3>& corners = way.corners();
        const float lift = character->transform().position().y - Feet().y;
        constexpr float kStep = 2.f / 60.f;  // 2 m/s
        for (size_t c = 1; c < corners.size(); ++c) {
            const engine::Vector3 a = corners[c - 1], b = corners[c];
            const float length = glm::distance(a, b);
            float done = 0;
            while (done < length) {
                Frame();
                if (stop && stop()) {
                    return false;
                }
                if (!character->CanMove()) {
                    continue;
                }
                walked += std::min(kStep, length - done);
                done = std::min(length, done + kStep);
                const engine::Vector3 at = a + (b - a) * (length > 0 ? done / length : 1.f);
                character->transform().SetPosition(at + engine::Vector3{0, lift, 0});
                // Carried, not walked: no momentum left over to slide on after the last step.
                if (auto* body = character->GetComponent<engine::Rigidbody>()) {
                    body->SetVelocity(engine::Vector3(0));
                }
            }
        }
        Frame();
        return true;
    }

    /// Where the player's eye should rest on `object`: its collider's centre, or its position.
    static engine::Vector3 AimPoint(const engine::GameObject& object) {
        auto* collider = object.GetComponent<engine::Collider>();
        if (collider && collider->enabled() && object.activeInHierarchy()) {
            return collider->bounds().center;
        }
        return object.transform().position();
    }

    void Face(const engine::Vector3& point) {
        engine::Camera* eye = character->camera();
        ASSERT_NE(eye, nullptr);
        character->RotateTo(point - eye->transform().position(), 150, nullptr, engine::Ease::Linear);
        Play(0.3);
    }

    InteractableObject* Focused() const { return character->scanner()->currentTarget(); }

    /// Goes up to `object` and looks at it from one side after another until the action
    /// button offers it (or a prop in front of it that the player may open).
    bool Approach(const engine::GameObject& object) {
        const engine::Vector3 aim = AimPoint(object);
        for (float radius : {0.8f, 1.2f}) {
            for (int k = 0; k < 8; ++k) {
                const float a = glm::radians(45.f * static_cast<float>(k));
                // A metre under the target's middle: nearer its own floor than any other.
                const engine::Vector3 stand =
                    aim + engine::Vector3{std::sin(a) * radius, -1, std::cos(a) * radius};
                engine::NavMeshHit hit;
                if (!engine::NavMesh::SamplePosition(stand, hit, 1.5f, engine::NavMesh::AllAreas)) {
                    continue;
                }
                if (!WalkTo(hit.position)) {
                    continue;
                }
                Face(aim);
                if (Offered(object)) {
                    return true;
                }
            }
        }
        return false;
    }
    /// The focused target is `object` itself, or a prop (wardrobe, chest, painting) the
    /// player opens on the way; never a hiding place or a trap.
    bool Offered(const engine::GameObject& object) const {
        InteractableObject* target = Focused();
        if (!target) {
            return false;
        }
        if (&target->gameObject() == &object) {
            return true;
        }
        return dynamic_cast<GeneralInteractionObject*>(target->interactionObject()) != nullptr;
    }

    void Press() {
        auto& input = world->Get<engine::InputState>();
        input.InjectKey("e", true);
        Frame();
        input.InjectKey("e", false);
        Frame();
    }

    /// Taps the inventory slot of the item called `name`.
    void SelectItem(const std::string& name) {
        const AmountOfItem* selected = Inventory::Instance->CurrentActive();
        if (selected && selected->Item && selected->Item->Name == name) {
            return;
        }
        for (const auto& stack : Inventory::Instance->InventoryObjects()) {
            if (stack->Item && stack->Item->Name == name) {
                InventorySlot* slot = InventoryUI::Instance->SlotOf(stack.get());
                ASSERT_NE(slot, nullptr) << name;
                slot->OnClick();  // the slot's button
                Frame();
                return;
            }
        }
        FAIL() << "the player holds no " << name;
    }

    /// Presses until `done` holds, opening props in front of the target on the way.
    template <class Done>
    bool PressUntil(const engine::GameObject& object, Done done, int presses = 6) {
        for (int i = 0; i < presses && !done(); ++i) {
            if (!Offered(object) && !Approach(object)) {
                return false;
            }
            Press();
            Play(0.2);
            // A prop that opened (a wardrobe, a painting) moves out of the way; look again.
            if (Focused() && &Focused()->gameObject() != &object) {
                Play(3);
            }
        }
        return done();
    }

    void Complete(QuestObject& quest) {
        SCOPED_TRACE(quest.gameObject().name() + " (" + quest.GetDescription() + ")");
        engine::GameObject& object = quest.gameObject();
        if (dynamic_cast<QuestStepTrigger*>(&quest)) {
            ASSERT_TRUE(WalkTo(object.transform().position()));
            Play(0.3);
        } else if (auto* generator = dynamic_cast<CompositeQuestObject*>(&quest)) {
            ASSERT_TRUE(Approach(object));
            while (!generator->PartsComplete()) {
                ASSERT_FALSE(generator->ItemsToRemove.empty());
                ASSERT_NO_FATAL_FAILURE(SelectItem(generator->ItemsToRemove.front().Item->Name));
                const size_t missing = generator->ItemsToRemove.size();
                ASSERT_TRUE(PressUntil(object, [&] { return generator->ItemsToRemove.size() < missing; }));
            }
            Hold(*generator);
        } else if (auto* held = dynamic_cast<QuestLongInteractionObject*>(&quest)) {
            ASSERT_TRUE(Approach(object));
            Hold(*held);
        } else if (auto* pickUp = dynamic_cast<QuestPickUpObject*>(&quest)) {
            if (!pickUp->ItemsToRemove.empty() && pickUp->ItemsToRemove.front().Item) {
                ASSERT_NO_FATAL_FAILURE(SelectItem(pickUp->ItemsToRemove.front().Item->Name));
            }
            ASSERT_TRUE(Approach(object));
            ASSERT_TRUE(PressUntil(object, [&] { return quest.IsComplete(); }));
        } else {
            // A step with no use of its own (a safe behind its painting): open what hides it,
            // then it is used as a pick-up would be.
            ASSERT_TRUE(PressUntil(object, [&] { return quest.IsComplete(); }));
        }
        ASSERT_TRUE(quest.IsComplete());
    }

    /// Starts the bar and keeps looking at the object until it fills.
    void Hold(QuestLongInteractionObject& held) {
        ASSERT_TRUE(PressUntil(held.gameObject(), [&] { return held.inProgress() || held.IsComplete(); }));
        Play(held.InteractionTime + 0.3);
    }

    /// The quest the hint points at now.
    QuestObject* HintedQuest() const {
        engine::Transform* target = LevelController::Instance->GetCurrentQuestTransform();
        return target ? target->gameObject().GetComponent<QuestObject>() : nullptr;
    }

    void PlayToTheDoor() {
        LevelGoal* goal = LevelController::Instance->GetCurrentLevelGoal();
        ASSERT_NE(goal, nullptr);
        for (int guard = 0; !goal->isCompleted(); ++guard) {
            ASSERT_LT(guard, 40) << "the level does not advance";
            QuestObject* quest = HintedQuest();
            ASSERT_NE(quest, nullptr) << "the hint points at no quest";
            ASSERT_NO_FATAL_FAILURE(Complete(*quest));
        }
        // The secrets are optional; a careful player finds them all before leaving.
        for (const engine::Ref<QuestObject>& secret : goal->Secrets->quests()) {
            if (secret && !secret->IsComplete()) {
                ASSERT_NO_FATAL_FAILURE(Complete(*secret));
            }
        }
        MainDoorObject* door = LevelController::Instance->MainDoorObject.get();
        ASSERT_EQ(LevelController::Instance->GetCurrentQuestTransform(), &door->transform());
        ASSERT_TRUE(Approach(door->gameObject()));
        ASSERT_TRUE(PressUntil(door->gameObject(), [] { return EndLevelPanel::Instance->isShown(); }));
    }

    Character* character = nullptr;
    /// Metres walked by WalkTo.
    double walked = 0;

  private:
    long _frames = 0;
};

}  // namespace test
