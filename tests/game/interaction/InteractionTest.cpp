/*
 * These tests drive the path from the player's eye to a used object: the scanner picks a target,
 * the action button shows its icon, and a press reaches the target's actions. Most of them build
 * an InteractionWorld, put boards ahead of the camera, step the world so that the scan runs, and
 * then read the target, the icon or a counter raised by an added action. Presses go through the
 * character and alternate between use and cancel, so the number of earlier presses matters to what
 * the next one does. The later tests cover the conditions on a use: required item, enabled state
 * and the lock icon.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InteractionWorld.h"
#include "engine/core/World.h"
#include "game/interaction/FocusableObject.h"
#include "game/interaction/InteractionScaner.h"
#include "game/interaction/Inventory.h"

namespace {

/// Writes what focus it gets into a shared journal.
struct FocusJournal : engine::Component, IFocusable {
    std::vector<std::string>* journal = nullptr;
    // Looks for a FocusableObject on its own object, so one has to be there by the time Start
    // runs.
    void Start() override { GetComponent<FocusableObject>()->SetFocusableObject(this); }
    void OnFocus() override { journal->push_back(name() + " focus"); }
    void OnFocusLost() override { journal->push_back(name() + " lost"); }
};

InteractableObject* Target(InteractionWorld& w) {
    return w.character->scanner()->currentTarget();
}

}  // namespace

TEST(InteractionScaner, ReachesTwoUnitsFromTheCamera) {
    struct Case {
        float distance;
        bool targeted;
    };
    // The two distances straddle the limit. Board() centres a 0.1 deep box at distance + 0.05, so
    // the near faces stand at exactly 1.9 and 2.1.
    for (Case c : {Case{1.9f, true}, Case{2.1f, false}}) {
        SCOPED_TRACE(c.distance);
        InteractionWorld w;
        GeneralInteractionObject* board = w.Board(c.distance);
        w.Step(2);
        EXPECT_EQ(Target(w) != nullptr, c.targeted);
        EXPECT_EQ(w.ButtonIcon(), c.targeted ? board->InterractionSprite : nullptr);
        // Board() sets no layer itself, and the check holds for the board out of reach too: the
        // layer doesn't depend on being targeted.
        EXPECT_EQ(board->gameObject().layer(), engine::LayerMask::NameToLayer("Interaction"));
    }
}

TEST(InteractionScaner, WallsBlockAndBareInteractionLayerObjectsAreNoTarget) {
    InteractionWorld w;
    w.Board(1.5f);
    engine::GameObject* wall = w.world->CreateGameObject("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Wall"));
    // The wall's near face is 0.75 ahead and the board's 1.5, and the wall's 2 x 2 front covers
    // the whole 0.8 x 0.8 board.
    wall->transform().SetPosition(w.Eye() + engine::Vector3{0, 0, 0.8f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.1f});
    w.Step(2);
    EXPECT_EQ(Target(w), nullptr);

    // Without the wall the board is found; a bare object on the layer in front of it is not.
    w.world->Destroy(wall);
    // Same place and size as the wall, but on the layer the scanner looks for and without an
    // InteractableObject. It must not become the target, nor let the board behind it be picked.
    engine::GameObject* bare = w.world->CreateGameObject("Bare");
    bare->SetLayer(engine::LayerMask::NameToLayer("Interaction"));
    bare->transform().SetPosition(w.Eye() + engine::Vector3{0, 0, 0.8f});
    bare->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.1f});
    w.Step(2);
    EXPECT_EQ(Target(w), nullptr);
    w.world->Destroy(bare);
    w.Step(2);
    EXPECT_NE(Target(w), nullptr);
}

TEST(InteractionScaner, LookingAcrossLosesTheFirstBeforeFocusingTheSecond) {
    InteractionWorld w;
    std::vector<std::string> journal;
    int usedA = 0, usedB = 0;
    GeneralInteractionObject* a = w.Board(1.f);
    // Boards are 0.8 wide, so A spans -0.4 to 0.4 and B 0.8 to 1.6: the eye faces one of them at a
    // time.
    GeneralInteractionObject* b = w.Board(1.f, 1.2f);
    for (auto [board, name, used] : {std::tuple{a, "A", &usedA}, std::tuple{b, "B", &usedB}}) {
        board->gameObject().SetName(name);
        board->gameObject().AddComponent<FocusableObject>();
        board->gameObject().AddComponent<FocusJournal>()->journal = &journal;
        board->AddInteraction([used] { ++*used; });
    }
    w.Step(2);
    ASSERT_EQ(journal, (std::vector<std::string>{"A focus"}));
    w.character->Interact();  // uses A; the next press on A would cancel
    EXPECT_EQ(usedA, 1);

    // A step sideways brings B before the eye and takes A out of it.
    w.character->transform().SetPosition(w.character->transform().position() + engine::Vector3{1.2f, 0, 0});
    // The step equals B's sideways offset, which leaves B centred and A's nearest edge 0.8 to the
    // left.
    w.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A focus", "A lost", "B focus"}));
    w.character->Interact();  // a new target starts with a use, not a cancel
    EXPECT_EQ(usedB, 1);
    EXPECT_EQ(usedA, 1);
}

TEST(InteractionScaner, PressesAlternateUseAndCancel) {
    InteractionWorld w;
    GeneralInteractionObject* board = w.Board(1.f);
    int used = 0;
    board->AddInteraction([&used] { ++used; });
    w.Step(2);
    // Counts after each press: use, cancel, use, cancel, use. A cancel leaves the count alone, and
    // neither kind of press changes the icon.
    const int expected[] = {1, 1, 2, 2, 3};
    for (int after : expected) {
        w.character->Interact();
        EXPECT_EQ(used, after);
        EXPECT_EQ(w.ButtonIcon(), board->InterractionSprite);
    }
}

TEST(InteractionScaner, PressWithoutTargetOrWhenDeadDoesNothing) {
    InteractionWorld w;
    w.character->Interact();  // nothing in front: ignored
    GeneralInteractionObject* board = w.Board(1.f);
    int used = 0;
    board->AddInteraction([&used] { ++used; });
    w.Step(2);
    w.character->ApplyDamage(1);
    w.character->ApplyDamage(1);
    // With the board still a unit ahead, death is what has to stop the next press.
    ASSERT_TRUE(w.character->isDead());
    w.character->Interact();
    EXPECT_EQ(used, 0);
}

TEST(InteractionScaner, DestroyedTargetTakesTheButtonWithIt) {
    InteractionWorld w;
    GeneralInteractionObject* board = w.Board(1.f);
    w.Step(2);
    // Proves the button was on beforehand, so the null icon below comes from the destruction. The
    // board pointer is not used again after Destroy.
    ASSERT_NE(w.ButtonIcon(), nullptr);
    w.world->Destroy(&board->gameObject());
    w.Step(2);
    EXPECT_EQ(Target(w), nullptr);
    EXPECT_EQ(w.ButtonIcon(), nullptr);
    w.character->Interact();  // and a press finds nothing
}

TEST(GeneralInteractionObject, RunsOnlyWithTheRequiredItemsSelected) {
    InteractionWorld w;
    auto* inventory = w.world->CreateGameObject("Inventory")->AddComponent<Inventory>();
    auto key = std::make_shared<InventoryItem>();
    key->Name = "Key";
    auto coin = std::make_shared<InventoryItem>();
    coin->Name = "Coin";
    GeneralInteractionObject* door = w.Board(1.f);
    door->RequiredItem = AmountOfItem{key, 2};
    int opened = 0;
    door->AddInteraction([&opened] { ++opened; });
    // Adding 1 and 10 makes the sum tell which actions ran: 11 means both, once each.
    door->AddInteraction([&opened] { opened += 10; });
    w.Step(2);

    // Two presses per call keep the use and cancel pairs aligned, so each call starts with a use.
    // An odd number would make the following call start with a cancel.
    auto use = [&] {
        opened = 0;
        w.character->Interact();
        w.character->Interact();  // the cancel press in between does nothing
        return opened;
    };
    EXPECT_EQ(use(), 0) << "nothing selected";
    inventory->AddObject(AmountOfItem{key, 1});
    EXPECT_EQ(use(), 0) << "one key";
    // Enough by count but the wrong item, so the amount alone must not open the door.
    inventory->AddObject(AmountOfItem{coin, 2});
    EXPECT_EQ(use(), 0) << "two coins";
    inventory->AddObject(AmountOfItem{key, 1});
    EXPECT_EQ(use(), 0) << "two keys, coins selected";
    // The key was added first and its second unit joined the same entry, so index 0 holds two
    // keys.
    inventory->SelectItem(inventory->InventoryObjects()[0].get());
    EXPECT_EQ(use(), 11) << "two keys selected";
    EXPECT_EQ(inventory->CurrentActive()->Amount, 2);  // only tested, never taken
    // The two keys are still selected, so only the disabled state can refuse this use.
    door->SetEnable(false);
    EXPECT_EQ(use(), 0) << "disabled";
}

TEST(GeneralInteractionObject, ActionsAddedWhileRunningWaitForTheNextUse) {
    engine::World world(engine::WorldOptions{1, STILLHOUSE_CONTENT_DIR, ""});
    auto* general = world.CreateGameObject("Prop")->AddComponent<GeneralInteractionObject>();
    int runs = 0;
    // The action grows the very list it is being run from; a run that walked the live list could
    // use moved memory or reach the new entries.
    general->AddInteraction([&] {
        ++runs;
        for (int i = 0; i < 32; ++i) {  // enough to move the list in memory
            general->AddInteraction([&runs] { runs += 100; });
        }
    });
    general->Interact();
    EXPECT_EQ(runs, 1);
    runs = 0;
    general->Interact();
    // The second use runs the first action (1) and the 32 added before (3200), 3201 in all. The 32
    // actions added during this use wait again.
    EXPECT_EQ(runs, 1 + 32 * 100);
}

// What the player lacks shows over a lock until the thing can be used: the item in hand
// (a required item) or the step that unblocks it (no item known: the lock alone).
TEST(GeneralInteractionObject, ShowsTheMissingItemOverALockUntilUsable) {
    InteractionWorld w;
    auto* inventory = w.world->CreateGameObject("Inventory")->AddComponent<Inventory>();
    auto key = std::make_shared<InventoryItem>();
    key->Name = "Key";
    auto icon = std::make_shared<engine::Sprite>();
    icon->name = "sprites/items/Key.json";
    icon->size = {2, 2};
    icon->pixels.assign(2 * 2 * 4, 255);  // white, opaque
    key->Icon = icon;
    GeneralInteractionObject* door = w.Board(1.f);
    door->RequiredItem = AmountOfItem{key, 1};
    w.Step(2);
    auto locked = w.ButtonIcon();
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->name, "locked:" + key->Icon->name);
    ASSERT_EQ(locked->pixels.size(), 128u * 128 * 4);
    // Rows of 128 pixels, four bytes each: pixel(64, 29) starts at byte (29 * 128 + 64) * 4 =
    // 15104. Index 3 is the alpha.
    const auto pixel = [&](int x, int y) { return &locked->pixels[static_cast<size_t>((y * 128 + x) * 4)]; };
    EXPECT_EQ(pixel(64, 83)[0], 255) << "the item, white, over the lock's body";
    EXPECT_EQ(pixel(64, 29)[0], 150) << "the lock's grey shackle";
    EXPECT_EQ(pixel(64, 29)[3], 255);
    EXPECT_EQ(pixel(2, 2)[3], 0);

    inventory->AddObject(AmountOfItem{key, 1});
    inventory->SelectItem(inventory->InventoryObjects()[0].get());
    // No step follows before the icon is read, so the press itself has to refresh it.
    w.character->Interact();
    EXPECT_EQ(w.ButtonIcon(), door->InterractionSprite);

    // Clears the item requirement, leaving the disabled state as the only reason for a lock. With
    // a null missing item the name has no item part.
    door->RequiredItem = {};
    door->SetEnable(false);
    door->SetMissingItem(nullptr);
    w.character->Interact();
    ASSERT_NE(w.ButtonIcon(), nullptr);
    EXPECT_EQ(w.ButtonIcon()->name, "locked");
    door->SetEnable(true);
    w.character->Interact();
    EXPECT_EQ(w.ButtonIcon(), door->InterractionSprite);
}
