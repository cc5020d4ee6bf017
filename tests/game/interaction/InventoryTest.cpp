/*
 * Follows stacks of items from the Inventory to what the player sees of them: the slot row, the
 * amount labels, the model in the hand and the log. Tests change the inventory through AddObject,
 * RemoveObject and SelectItem, or by a slot's button, and then compare all these views. Stacks are
 * matched by item name, while slots and the selection are looked up by the address of the
 * inventory's own entry, so the tests keep that pointer and not the amount they passed in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventorySlot.h"
#include "game/interaction/InventoryUI.h"
#include "support/PlayerWorld.h"

namespace {

// A player world with a slot row built by hand, an inventory and three items. The key is the
// shipped asset with an icon and a model; the other two are made in memory and have neither. The
// raw pointers belong to the world and are good only while it lives.
struct InventoryWorld : PlayerWorld {
    InventoryWorld() {
        engine::GameObject* hud = world->CreateGameObject("Hud");
        hud->AddComponent<engine::Canvas>();
        engine::GameObject* row = world->CreateGameObject("InventoryRow", &hud->transform());
        Fill(row, {0, 0}, {1, 0.2f});
        ui = row->AddComponent<InventoryUI>();
        // The row is its own container, so the slots become its direct children, which LiveSlots()
        // counts.
        ui->Container = &row->transform();
        inventory = world->CreateGameObject("Inventory")->AddComponent<Inventory>();
        key = world->Get<engine::Assets>().Load<InventoryItem>("assets/items/Key.json");
        auto other = std::make_shared<InventoryItem>();
        other->Name = "Key";  // another asset of the same name
        sameNamedKey = other;
        auto c = std::make_shared<InventoryItem>();
        c->Name = "Coin";
        coin = c;
        Step();
    }

    /// The hand's models that are not waiting for destruction.
    int HandModels() const {
        int n = 0;
        for (engine::Transform* child : character->handItem()->transform().children()) {
            // A destroyed child can stay in the list for a while; counting it would show the old
            // model beside the new one after a change of selection.
            n += child->gameObject().IsDestroyed() ? 0 : 1;
        }
        return n;
    }
    // Null when the entry has no slot, which is how the tests see that a stack has left the row.
    InventorySlot* Slot(const AmountOfItem* entry) const { return ui->SlotOf(entry); }
    int LiveSlots() const {
        int n = 0;
        for (engine::Transform* child : ui->Container->children()) {
            n += child->gameObject().IsDestroyed() ? 0 : 1;
        }
        return n;
    }

    InventoryUI* ui = nullptr;
    Inventory* inventory = nullptr;
    std::shared_ptr<const InventoryItem> key, sameNamedKey, coin;
};

}  // namespace

TEST(Inventory, StacksByNameInOneSlotAndLeavesTheCallersAmountsAlone) {
    InventoryWorld w;
    ASSERT_NE(w.key, nullptr);
    EXPECT_EQ(w.key->Name, "Key");
    EXPECT_NE(w.key->Icon, nullptr);
    EXPECT_NE(w.key->View, nullptr);
    ASSERT_EQ(Inventory::Instance.get(), w.inventory);

    engine::log::CaptureSink log;
    // Kept as named constants so that the end of the test can show that stacking never wrote to
    // the caller's amounts.
    const AmountOfItem oneKey{w.key, 1}, otherKey{w.sameNamedKey, 1}, coins{w.coin, 3};
    w.inventory->AddObject(oneKey);
    ASSERT_EQ(w.inventory->InventoryObjects().size(), 1u);
    // Held across the later additions: the entry must keep its address while the list grows.
    const AmountOfItem* keys = w.inventory->CurrentActive();
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(keys, &oneKey);  // a copy of its own
    EXPECT_EQ(w.HandModels(), 1);
    EXPECT_TRUE(log.Contains("NEW Item: Key Added: 1"));
    EXPECT_TRUE(log.Contains("Выбран предмет: Key"));
    // A single item shows no number; the label appears once the amount reaches 2.
    EXPECT_FALSE(w.Slot(keys)->_amountText->isActiveAndEnabled());

    w.inventory->AddObject(coins);  // a new stack is selected
    EXPECT_EQ(w.inventory->CurrentActive()->Name(), "Coin");
    w.inventory->AddObject(otherKey);  // an old one is not
    EXPECT_EQ(w.inventory->CurrentActive()->Name(), "Coin");
    // The line carries the new total, 1 + 1, and not the amount just added.
    EXPECT_TRUE(log.Contains("Item: Key Added: 2"));

    // Three additions under two names make two stacks.
    ASSERT_EQ(w.inventory->InventoryObjects().size(), 2u);
    // Same entry, same place: adding to a stack neither replaces nor reorders it.
    EXPECT_EQ(w.inventory->InventoryObjects()[0].get(), keys);
    EXPECT_EQ(keys->Amount, 2);
    EXPECT_EQ(w.Slot(keys)->_amountText->text, "2");
    EXPECT_TRUE(w.Slot(keys)->_amountText->isActiveAndEnabled());
    EXPECT_EQ(w.Slot(keys)->_icon->sprite, w.key->Icon);
    EXPECT_EQ(w.LiveSlots(), 2);
    EXPECT_EQ(oneKey.Amount, 1);
    EXPECT_EQ(otherKey.Amount, 1);
    EXPECT_EQ(coins.Amount, 3);
}

TEST(Inventory, RemovalBelowOneDropsTheStackAndSelectsTheFirstLeft) {
    struct Case {
        int held, removed;
        bool selectKeys;  // the key stack selected before the removal
        bool stays;
        std::string line;
    };
    // The remainder decides: 2 - 2 = 0 and 2 - 3 = -1 both drop the stack, and the log gives the
    // raw remainder, even a negative one. 3 - 1 = 2 keeps it. Both outcomes run with the keys
    // selected and with the coins selected.
    const Case cases[] = {
        {2, 2, false, false, "Item: Key Fully removed: 0"},
        {2, 3, true, false, "Item: Key Fully removed: -1"},
        {3, 1, true, true, "Item: Key removed: 2"},
        {3, 1, false, true, "Item: Key removed: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + (c.selectKeys ? " (keys selected)" : " (coins selected)"));
        InventoryWorld w;
        w.inventory->AddObject(AmountOfItem{w.key, c.held});
        w.inventory->AddObject(AmountOfItem{w.coin, 1});
        const AmountOfItem* keys = w.inventory->InventoryObjects()[0].get();
        const AmountOfItem* coins = w.inventory->InventoryObjects()[1].get();
        // Adding the coins has just selected them, so the case sets the selection it wants
        // explicitly.
        w.inventory->SelectItem(c.selectKeys ? keys : coins);

        engine::log::CaptureSink log;
        // Removal goes by name as well: this is not the asset that was added.
        const AmountOfItem taken{w.sameNamedKey, c.removed};
        w.inventory->RemoveObject(taken);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(taken.Amount, c.removed);
        if (c.stays) {
            EXPECT_EQ(keys->Amount, c.held - c.removed);
            EXPECT_EQ(w.Slot(keys)->_amountText->text, std::to_string(c.held - c.removed));
            // A stack that only shrinks does not move the selection, whichever stack holds it.
            EXPECT_EQ(w.inventory->CurrentActive(), c.selectKeys ? keys : coins);
            EXPECT_EQ(w.LiveSlots(), 2);
        } else {
            ASSERT_EQ(w.inventory->InventoryObjects().size(), 1u);
            // If the keys were selected the selection falls back to the coins; if the coins were
            // selected it simply stays.
            EXPECT_EQ(w.inventory->CurrentActive(), coins);  // the first stack left
            EXPECT_EQ(w.Slot(keys), nullptr);
            EXPECT_EQ(w.LiveSlots(), 1);
        }
    }
}

TEST(Inventory, RemovingTheLastStackEmptiesTheHand) {
    InventoryWorld w;
    w.inventory->AddObject(AmountOfItem{w.key, 1});
    w.Step();
    engine::log::CaptureSink log;
    // 1 - 1 = 0 drops the only stack, so there is none to fall back on and the selection becomes
    // null.
    w.inventory->RemoveObject(AmountOfItem{w.key, 1});
    w.Step();
    EXPECT_EQ(w.inventory->CurrentActive(), nullptr);
    EXPECT_EQ(w.HandModels(), 0);
    EXPECT_EQ(w.LiveSlots(), 0);
    EXPECT_TRUE(log.Contains("В руке ничего нет: "));
}

TEST(Inventory, EmptyAndUnknownItemsChangeNothing) {
    InventoryWorld w;
    // One stack that must come through all the refused calls below with its amount and selection
    // unchanged.
    w.inventory->AddObject(AmountOfItem{w.coin, 1});
    engine::log::CaptureSink log;
    w.inventory->AddObject(nullptr);
    // A null entry and an entry without an item are refused alike, each with its own log line,
    // hence the count of 2.
    w.inventory->AddObject(AmountOfItem{nullptr, 2});
    EXPECT_EQ(log.Count("Попытка добавить пустой объект"), 2);
    // Removing a name that is not held is only logged; it creates no negative stack.
    w.inventory->RemoveObject(AmountOfItem{w.key, 1});
    EXPECT_TRUE(log.Contains("Item: Key not found!"));
    ASSERT_EQ(w.inventory->InventoryObjects().size(), 1u);
    EXPECT_EQ(w.inventory->InventoryObjects()[0]->Amount, 1);
    EXPECT_EQ(w.inventory->CurrentActive()->Name(), "Coin");
}

TEST(Inventory, TappingASlotSelectsItsStackAndShowsItsModel) {
    InventoryWorld w;
    w.inventory->AddObject(AmountOfItem{w.key, 1});
    w.inventory->AddObject(AmountOfItem{w.coin, 1});  // no model: the hand empties
    w.Step(2);                                        // the slots wire their buttons
    // Selecting an item without a model must still clear the key's model from the hand.
    EXPECT_EQ(w.HandModels(), 0);
    const AmountOfItem* keys = w.inventory->InventoryObjects()[0].get();
    // Fires the button's event directly, so this checks the wiring and not the hit test of a
    // touch.
    w.Slot(keys)->_button->onClick.Invoke();
    EXPECT_EQ(w.inventory->CurrentActive(), keys);
    EXPECT_EQ(w.HandModels(), 1);
    // The slots sit side by side, in order of first addition.
    auto* first = w.Slot(keys)->GetComponent<engine::RectTransform>();
    auto* second = w.Slot(w.inventory->InventoryObjects()[1].get())->GetComponent<engine::RectTransform>();
    // Strictly less: slots piled on the same spot would fail here.
    EXPECT_LT(first->anchoredPosition.x, second->anchoredPosition.x);
}

TEST(Inventory, TheHudTemplateCarriesTheSlotRow) {
    // A plain PlayerWorld, because the slot row has to come from the HUD template and not from the
    // fixture's hand-made one.
    PlayerWorld w;
    auto hud = engine::Resources::Load(*w.world, "UI/MainGamePanel");
    ASSERT_NE(hud, nullptr);
    engine::Instantiate(*hud);
    auto* inventory = w.world->CreateGameObject("Inventory")->AddComponent<Inventory>();
    w.Step();
    ASSERT_NE(InventoryUI::Instance.get(), nullptr);
    auto key = w.world->Get<engine::Assets>().Load<InventoryItem>("assets/items/Key.json");
    inventory->AddObject(AmountOfItem{key, 1});
    InventorySlot* slot = InventoryUI::Instance->SlotOf(inventory->CurrentActive());
    ASSERT_NE(slot, nullptr);
    // In the template, too, the container must be the InventoryUI's own object.
    EXPECT_EQ(&slot->transform().parent()->gameObject(), &InventoryUI::Instance->gameObject());
    EXPECT_EQ(slot->_icon->sprite, key->Icon);
}
