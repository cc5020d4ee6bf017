/*
 * Plays the concrete quest steps the way a player would: pick-ups, steps held until a bar is full,
 * trigger zones and a blocker that ties another object to a step. QuestPlayWorld supplies the HUD,
 * inventory and noise recorder, and Press stands in for the use key. Most tests put the step in
 * progress with Initialize or SetEnable, run a frame, act, and then read the effects from the step
 * and the world around it. A step left Disabled is used to check refusals.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/interaction/GeneralInteractionObject.h"
#include "game/quests/QuestGeneralInteractionBlocker.h"
#include "game/quests/QuestLongInteractionObject.h"
#include "game/quests/QuestPickUpObject.h"
#include "game/quests/QuestStepTrigger.h"
#include "tests/game/quests/QuestPlayWorld.h"
#include "tests/support/QuestWorld.h"

using test::QuestPlayWorld;
using test::RecordingObserver;

TEST(QuestPickUpObject, FirstPressCompletesHidesItPlaysTheQuestSoundAndMakesANoise) {
    QuestPlayWorld w;
    auto* key = w.Usable<QuestPickUpObject>("key");
    auto* observer = w.Object("goal")->AddComponent<RecordingObserver>();
    key->Initialize(observer);
    w.Step();
    QuestPlayWorld::Press(key);
    EXPECT_TRUE(key->IsComplete());
    EXPECT_EQ(observer->completed.size(), 1u);
    EXPECT_FALSE(key->gameObject().activeSelf());
    // Checked on its own, since hiding the object leaves the component's own enabled flag as it
    // was.
    EXPECT_FALSE(key->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(w.questSource->isPlaying());
    ASSERT_EQ(w.enemies->noises.size(), 1u);
    const test::Noise& n = w.enemies->noises[0];
    // The noise comes from where the player stands, not from the key, which hangs at {0, 1.6,
    // 1.5}.
    EXPECT_EQ(n.position, w.character->transform().position());
    EXPECT_FLOAT_EQ(n.power, 100);
    EXPECT_FALSE(n.global);
    EXPECT_TRUE(n.showLable);
}

TEST(QuestPickUpObject, UsesTheSelectedItemOnlyInTheAmountItNeeds) {
    QuestPlayWorld w;
    auto key = QuestPlayWorld::Item("Key");
    auto coin = QuestPlayWorld::Item("Coin");
    auto* lock = w.Usable<QuestPickUpObject>("lock");
    lock->_makeNoize = false;
    // The step takes two keys and gives one coin. One key must be refused and left in the
    // inventory, as the amount of 1 checked below shows.
    lock->ItemsToRemove = {w.Items(key, 2)};
    lock->ItemToAdd = w.Items(coin, 1);
    lock->Initialize(w.Object("goal")->AddComponent<RecordingObserver>());
    w.Step();

    engine::log::CaptureSink log;
    QuestPlayWorld::Press(lock);  // nothing selected
    EXPECT_TRUE(log.Contains("Инвентарь пуст"));
    EXPECT_EQ(w.goalText->text, Terms::Get("#cannot_use_this"));
    w.goalText->text.clear();
    // The first item added also becomes the selected one, so the next press is refused for its
    // amount and not for an empty selection.
    w.inventory->AddObject(w.Items(key, 1));
    QuestPlayWorld::Press(lock);  // one of two
    EXPECT_EQ(w.goalText->text, Terms::Get("#cannot_use_this"));
    EXPECT_EQ(lock->State(), QuestObjectState::Progress);
    EXPECT_EQ(w.inventory->CurrentActive()->Amount, 1);
    EXPECT_TRUE(w.enemies->noises.empty());

    w.inventory->AddObject(w.Items(key, 1));
    // Cleared so that the search below sees only the lines of the successful press.
    log.Clear();
    QuestPlayWorld::Press(lock);
    EXPECT_TRUE(lock->IsComplete());
    ASSERT_EQ(w.inventory->InventoryObjects().size(), 1u);
    EXPECT_EQ(w.inventory->InventoryObjects()[0]->Name(), "Coin");
    // The coin went in before the keys came out.
    int added = -1, removed = -1;
    // Takes the first line that names the coin and the last that reports the keys gone. Both
    // indexes start at -1, so a missing line fails one of the two checks instead of passing
    // unnoticed.
    for (int i = 0; i < static_cast<int>(log.lines().size()); ++i) {
        if (log.lines()[static_cast<size_t>(i)].text.find("Coin") != std::string::npos && added < 0)
            added = i;
        if (log.lines()[static_cast<size_t>(i)].text.find("Key Fully removed") != std::string::npos)
            removed = i;
    }
    EXPECT_GE(added, 0);
    EXPECT_LT(added, removed);
    EXPECT_TRUE(w.enemies->noises.empty());  // a quiet step
}

TEST(QuestPickUpObject, ADisabledPickUpRepeatsTheCurrentGoalAndStaysDisabled) {
    QuestPlayWorld w;
    // Neither Initialize nor SetEnable is called, so the step is still Disabled when pressed.
    auto* ahead = w.Usable<QuestPickUpObject>("ahead");
    w.Step();
    QuestPlayWorld::Press(ahead);  // no level running: nothing to show, nothing breaks
    EXPECT_EQ(ahead->State(), QuestObjectState::Disabled);
    EXPECT_TRUE(w.goalText->text.empty());
}

TEST(QuestLongInteractionObject, HoldingTheLookFillsTheBarLookingAwayAbandonsIt) {
    QuestPlayWorld w;
    auto* valve = w.Usable<QuestLongInteractionObject>("valve");
    valve->InteractionTime = 3;
    auto* observer = w.Object("goal")->AddComponent<RecordingObserver>();
    valve->Initialize(observer);
    w.Step();

    QuestPlayWorld::Press(valve);
    w.StepSeconds(1);
    EXPECT_NEAR(w.bar->Value(), 1.f / 3, 0.03f);
    QuestPlayWorld::PressAgain(valve);  // the second press changes nothing
    // Losing focus is what abandons the fill. The 3 s that follow would have been enough to finish
    // it, so a fill that kept running would show up as a completed step.
    valve->GetComponent<FocusableObject>()->OnFocusLost();
    w.StepSeconds(3);
    EXPECT_FALSE(valve->IsComplete());
    EXPECT_FLOAT_EQ(w.bar->Value(), 0);
    EXPECT_FLOAT_EQ(w.barGroup->alpha, 0);

    QuestPlayWorld::Press(valve);  // from empty again
    w.StepSeconds(0.5f);
    // 0.5 / 3 is about 0.17. Had the first second been kept, the bar would stand at 1.5 / 3 = 0.5.
    EXPECT_NEAR(w.bar->Value(), 0.5f / 3, 0.03f);
    // 0.5 + 2.6 = 3.1 s, just over the InteractionTime of 3.
    w.StepSeconds(2.6f);
    EXPECT_TRUE(valve->IsComplete());
    EXPECT_EQ(observer->completed.size(), 1u);
    EXPECT_FALSE(valve->GetComponent<engine::Collider>()->enabled());
    // Unlike a pick-up, the finished object stays in the scene; only its collider is switched off.
    EXPECT_TRUE(valve->gameObject().activeSelf());
}

TEST(QuestLongInteractionObject, ADisabledOneRefusesAndAnotherUsersFillSurvivesItsLookAway) {
    QuestPlayWorld w;
    auto* generator = w.Usable<QuestLongInteractionObject>("generator");
    w.Step();
    QuestPlayWorld::Press(generator);
    EXPECT_EQ(w.goalText->text, Terms::Get("#cannot_start_generanor"));
    EXPECT_FALSE(w.bar->IsFilling());

    engine::GameObject* trap = w.Object("trap");
    int struggled = 0;
    // The bar remembers who is filling it. The trap takes it here for one second, and neither a
    // press on the generator nor its lost focus may stop that fill or complete the generator.
    w.bar->SetOnComplete([&] { ++struggled; }, trap);
    w.bar->FillBar(1, trap, true);
    // In progress now, so the refusal that follows is due to the occupied bar and no longer to the
    // state.
    generator->SetEnable();
    QuestPlayWorld::Press(generator);  // the struggle owns the bar
    EXPECT_FALSE(generator->inProgress());
    generator->GetComponent<FocusableObject>()->OnFocusLost();
    w.StepSeconds(1.1f);
    EXPECT_EQ(struggled, 1);
    EXPECT_FALSE(generator->IsComplete());
}

TEST(QuestStepTrigger, CompletesOnAnyEntryOnlyWhileInProgress) {
    QuestPlayWorld w;
    engine::Collider& body = *w.character->GetComponent<engine::Collider>();
    auto* spot = w.Quest<QuestStepTrigger>("spot");
    // Far from the player, so that physics cannot complete the step before the test moves it.
    spot->transform().SetPosition({10, 0, 10});
    spot->gameObject().AddComponent<engine::BoxCollider>();
    w.Step();
    EXPECT_TRUE(spot->GetComponent<engine::Collider>()->isTrigger());
    // Called by hand to show that an entry is ignored while the step is Disabled.
    spot->OnTriggerEnter(body);
    EXPECT_EQ(spot->State(), QuestObjectState::Disabled);

    // In progress, the player walking into it completes it through the physics world.
    spot->SetEnable();
    spot->transform().SetPosition(w.character->transform().position());
    w.Step(5);
    EXPECT_TRUE(spot->IsComplete());
}

TEST(QuestGeneralInteractionBlocker, KeepsTheInteractionOffUntilTheStepCompletes) {
    QuestPlayWorld w;
    engine::GameObject* drawer = w.Object("drawer");
    drawer->AddComponent<InteractableObject>();
    auto* use = drawer->AddComponent<GeneralInteractionObject>();
    int opened = 0;
    use->AddInteraction([&] { ++opened; });
    auto* key = w.Usable<QuestPickUpObject>("key");
    key->_makeNoize = false;
    key->gameObject().AddComponent<QuestGeneralInteractionBlocker>()->_blockableObject = use;
    key->Initialize(w.Object("goal")->AddComponent<RecordingObserver>());
    w.Step();
    // A blocked use is dropped, not saved up: after the key is taken, the next one brings the
    // count to 1, not 2.
    use->Interact();
    EXPECT_EQ(opened, 0);
    QuestPlayWorld::Press(key);
    use->Interact();
    EXPECT_EQ(opened, 1);
}
