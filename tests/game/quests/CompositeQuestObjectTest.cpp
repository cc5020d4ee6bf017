/*
 * Exercises an interactable assembled from named parts: held items are pressed into it one by one,
 * and once its parts are in it completes at once or after a further held interaction. The
 * Generator fixture wires the composite, the items it still wants and an observer into a
 * QuestPlayWorld, then runs one frame. Tests alternate Hold, which fills the inventory, with Press
 * and PressAgain, and read the outcome from part flags, visuals, goal text and the observer.
 * Initialize enables the composite, so tests that skip it press a disabled one.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/Collider.h"
#include "game/quests/CompositeQuestObject.h"
#include "tests/game/quests/QuestPlayWorld.h"
#include "tests/support/QuestWorld.h"

using Assets::Scripts::LevelController::QuestObject::CompositeQuestObject;
using Assets::Scripts::LevelController::QuestObject::GeneratorPart;
using test::QuestPlayWorld;
using test::RecordingObserver;

namespace {
// Keeps a reference to the world, so the world must be declared first and outlive it. The observer
// is created here but hears nothing until a test passes it to Initialize.
struct Generator {
    explicit Generator(QuestPlayWorld& w, std::vector<std::string> parts, std::vector<std::string> listed,
                       bool longInteraction = true)
        : w(w) {
        composite = w.Usable<CompositeQuestObject>("generator");
        composite->_longInteraction = longInteraction;
        composite->InteractionTime = 1;
        for (const std::string& name : parts) {
            GeneratorPart part;
            part.Name = name;
            part.VisualPart = w.Object("visual " + name, &composite->gameObject());
            composite->_parts.push_back(part);
        }
        for (const std::string& name : listed) {
            // A repeated name keeps its first item, so two "#fuse" entries share one InventoryItem
            // while ItemsToRemove still receives two entries of amount 1.
            items.try_emplace(name, QuestPlayWorld::Item(name));
            composite->ItemsToRemove.push_back(w.Items(items[name], 1));
        }
        observer = w.Object("goal")->AddComponent<RecordingObserver>();
        w.Step();  // the composite's first frame sets its parts up
    }
    // A listed name adds the same InventoryItem object that ItemsToRemove refers to; other names
    // get a new one.
    void Hold(const std::string& name, int amount = 1) {
        w.inventory->AddObject(w.Items(items.count(name) ? items[name] : QuestPlayWorld::Item(name), amount));
    }
    bool Installed(size_t i) const { return composite->_parts[i].Complete; }
    bool Shown(size_t i) const { return composite->_parts[i].VisualPart->activeSelf(); }

    QuestPlayWorld& w;
    CompositeQuestObject* composite = nullptr;
    RecordingObserver* observer = nullptr;
    std::map<std::string, std::shared_ptr<const InventoryItem>> items;
};
}  // namespace

// ItemsToRemove decides what is missing: "#fuse" has no entry there and starts installed and
// visible, while "#cable" is listed, stays hidden and is the part the description names.
TEST(CompositeQuestObject, PartsWithoutAListedItemStartInstalled) {
    QuestPlayWorld w;
    Generator g(w, {"#fuse", "#cable"}, {"#cable"});
    EXPECT_TRUE(g.Installed(0));
    EXPECT_TRUE(g.Shown(0));
    EXPECT_FALSE(g.Installed(1));
    EXPECT_FALSE(g.Shown(1));
    EXPECT_FALSE(g.composite->PartsComplete());
    EXPECT_EQ(g.composite->GetMissingPartDescription(), Terms::Get("#cable"));
}

TEST(CompositeQuestObject, EachPressInstallsTheHeldPartWhateverTheState) {
    QuestPlayWorld w;
    Generator g(w, {"#fuse", "#cable"}, {"#fuse", "#cable"});
    g.Hold("#cable");
    QuestPlayWorld::Press(g.composite);  // still disabled: parts go in all the same
    EXPECT_TRUE(g.Installed(1));
    EXPECT_TRUE(g.Shown(1));
    EXPECT_TRUE(w.inventory->InventoryObjects().empty());
    EXPECT_TRUE(w.itemSource->isPlaying());
    // Installing a part also consumes its entry: two were listed, one is left for "#fuse".
    EXPECT_EQ(g.composite->ItemsToRemove.size(), 1u);
    EXPECT_TRUE(w.goalText->text.empty());

    QuestPlayWorld::PressAgain(g.composite);  // the scanner's second press: nothing to install
    EXPECT_EQ(w.goalText->text, Terms::Get("#cannot_use_this"));
    g.Hold("#cable");
    QuestPlayWorld::PressAgain(g.composite);  // a part already in
    // The second cable must not fill the fuse's slot, since parts are matched by name.
    EXPECT_FALSE(g.Installed(0));
    g.Hold("#fuse");
    // The spare cable was added before the fuse, so the fuse is selected explicitly to be the held
    // part.
    w.inventory->SelectItem(w.inventory->InventoryObjects().back().get());
    QuestPlayWorld::Press(g.composite);
    EXPECT_TRUE(g.composite->PartsComplete());
    EXPECT_EQ(g.composite->GetMissingPartDescription(), "");
    EXPECT_FALSE(g.composite->IsComplete());  // held interaction still to do
}

// With one part, the first press installs it. Only the immediate kind completes there, even
// without Initialize; the long kind needs a second press held for its time, and that works only
// when enabled.
TEST(CompositeQuestObject, LastPartCompletesAtOnceOrAfterTheHeldInteraction) {
    struct Case {
        const char* name;
        bool longInteraction;
        bool enabled;
        bool completesOnInstall;
        bool completesAfterHold;
    };
    for (const Case& c : {Case{"immediate, disabled", false, false, true, true},
                          Case{"long, enabled", true, true, false, true},
                          Case{"long, disabled", true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        QuestPlayWorld w;
        Generator g(w, {"#fuse"}, {"#fuse"}, c.longInteraction);
        if (c.enabled) g.composite->Initialize(g.observer);
        g.Hold("#fuse");
        QuestPlayWorld::Press(g.composite);
        EXPECT_EQ(g.composite->IsComplete(), c.completesOnInstall);
        // Cleared so that the text checked below can come only from the presses that follow.
        w.goalText->text.clear();
        QuestPlayWorld::PressAgain(g.composite);  // the long interaction's cancel: nothing
        QuestPlayWorld::Press(g.composite);
        // Just past the InteractionTime of 1 set by the fixture.
        w.StepSeconds(1.1f);
        EXPECT_EQ(g.composite->IsComplete(), c.completesAfterHold);
        if (c.longInteraction && !c.enabled) {
            EXPECT_EQ(w.goalText->text, Terms::Get("#cannot_start_generanor"));
        }
    }
}

// One press fills one slot: the first takes a fuse for part 0, the second takes the other for part
// 1, which completes the composite and notifies the observer once.
TEST(CompositeQuestObject, TwoPartsOfOneNameTakeTwoItems) {
    QuestPlayWorld w;
    Generator g(w, {"#fuse", "#fuse"}, {"#fuse", "#fuse"}, false);
    g.composite->Initialize(g.observer);
    g.Hold("#fuse", 2);
    QuestPlayWorld::Press(g.composite);
    EXPECT_TRUE(g.Installed(0));
    EXPECT_FALSE(g.Installed(1));
    QuestPlayWorld::PressAgain(g.composite);
    EXPECT_TRUE(g.Installed(1));
    EXPECT_TRUE(g.composite->IsComplete());
    EXPECT_EQ(g.observer->completed.size(), 1u);
    EXPECT_TRUE(w.inventory->InventoryObjects().empty());
}

TEST(CompositeQuestObject, WithoutPartsItIsAPlainLongInteraction) {
    QuestPlayWorld w;
    Generator g(w, {}, {});
    g.composite->Initialize(g.observer);
    QuestPlayWorld::Press(g.composite);
    w.StepSeconds(1.1f);
    EXPECT_TRUE(g.composite->IsComplete());
    // Completion switches the collider off.
    EXPECT_FALSE(g.composite->GetComponent<engine::Collider>()->enabled());
}
