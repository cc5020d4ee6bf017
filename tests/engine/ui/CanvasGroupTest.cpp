/*
 * Checks how nested canvas groups, sibling order and canvas sorting order decide what is drawn and
 * what a touch hits. Widgets are built on the fixture's 1000 x 500 screen, one property is changed
 * at a time, and the result is read through the group's effective state, the event system's draw
 * list or a raycast. The draw list runs from back to front, while a raycast returns the frontmost
 * object that accepts touches. Both calls pick up property changes without a frame step; touches
 * and destruction need one.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

using Groups = UiFixture;

TEST_F(Groups, EffectiveValuesCombineUpTheHierarchy) {
    RectTransform* outer = Box("outer", canvas, 0, 0, 100, 100);
    RectTransform* inner = Box("inner", outer, 0, 0, 100, 100);
    RectTransform* leaf = Box("leaf", inner, 0, 0, 10, 10);
    auto* g1 = outer->gameObject().AddComponent<CanvasGroup>();
    auto* g2 = inner->gameObject().AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    g1->interactable = false;
    g2->blocksRaycasts = false;

    // Alphas multiply, 0.5 * 0.5 = 0.25, while for each flag a single false anywhere up the chain
    // wins: interactable comes from the outer group, blocksRaycasts from the inner one.
    CanvasGroup::State s = CanvasGroup::Effective(leaf->gameObject());
    EXPECT_FLOAT_EQ(s.alpha, 0.25f);
    EXPECT_FALSE(s.interactable);
    EXPECT_FALSE(s.blocksRaycasts);

    // The walk now stops at the inner group, so the outer group's alpha and its interactable =
    // false no longer reach the leaf.
    g2->ignoreParentGroups = true;
    s = CanvasGroup::Effective(leaf->gameObject());
    EXPECT_FLOAT_EQ(s.alpha, 0.5f);
    EXPECT_TRUE(s.interactable);

    g2->SetEnabled(false);  // a disabled group has no say
    g2->ignoreParentGroups = false;
    // Alpha is 0.5 again, but now from the outer group; blocksRaycasts turning true is what shows
    // that the inner group is out.
    s = CanvasGroup::Effective(leaf->gameObject());
    EXPECT_FLOAT_EQ(s.alpha, 0.5f);
    EXPECT_TRUE(s.blocksRaycasts);

    // The draw list carries the same combination.
    auto* img = leaf->gameObject().AddComponent<Image>();
    // The item's alpha includes the graphic's own colour: 0.5 from the image times 0.5 from the
    // outer group gives 0.25.
    img->color.a = 0.5f;
    const auto& items = world.Get<EventSystem>().BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.25f);
    EXPECT_FALSE(items[0].interactable);
}

TEST_F(Groups, HiddenOrNonBlockingLayersLetTouchesThroughToWhatIsBelow) {
    auto& es = world.Get<EventSystem>();
    Image* below = ImageBox("below", canvas, 0, 0, 200, 200);
    Image* panel = ImageBox("panel", canvas, 0, 0, 200, 200);
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    const Vector2 p{50, 50};
    EXPECT_EQ(es.Raycast(p), &panel->gameObject()) << "later siblings are on top";

    group->alpha = 0;
    EXPECT_EQ(es.Raycast(p), &panel->gameObject()) << "a transparent group still blocks";
    group->blocksRaycasts = false;
    EXPECT_EQ(es.Raycast(p), &below->gameObject());
    // Each switch is put back before the next is tried, so every fall-through to the lower image
    // has a single cause.
    group->blocksRaycasts = true;
    panel->gameObject().SetActive(false);
    EXPECT_EQ(es.Raycast(p), &below->gameObject());
    panel->gameObject().SetActive(true);
    panel->raycastTarget = false;
    EXPECT_EQ(es.Raycast(p), &below->gameObject());
    below->SetEnabled(false);
    EXPECT_EQ(es.Raycast(p), nullptr);
    EXPECT_EQ(es.Raycast({500, 400}), nullptr) << "outside every widget";
}

TEST_F(Groups, CanvasesStackBySortingOrderNotCreationOrder) {
    auto& es = world.Get<EventSystem>();
    Canvas* overlay = MakeCanvas("Overlay", 10);
    Image* top = ImageBox("top", overlay, 0, 0, 100, 100);
    // Created last but sorted lowest, so going by creation order would return "under" instead of
    // "top".
    Canvas* back = MakeCanvas("Back", -5);
    ImageBox("under", back, 0, 0, 100, 100);
    Image* mid = ImageBox("mid", canvas, 0, 0, 100, 100);
    EXPECT_EQ(es.Raycast({10, 10}), &top->gameObject());
    // The orders are now -10, -5 and 0, which leaves the fixture's own canvas in front.
    overlay->sortingOrder = -10;
    EXPECT_EQ(es.Raycast({10, 10}), &mid->gameObject());
    const auto& items = es.BuildDrawList();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items.front().graphic, top) << "drawn first, at the back";
    overlay->gameObject().SetActive(false);
    EXPECT_EQ(es.BuildDrawList().size(), 2u);
}

}  // namespace

namespace {

TEST_F(Groups, ComponentChangesBetweenWalksAreSeen) {
    auto& es = world.Get<EventSystem>();
    Image* below = ImageBox("below", canvas, 0, 0, 100, 100);
    Image* top = ImageBox("top", canvas, 0, 0, 100, 100);
    GameObject& topGo = top->gameObject();
    EXPECT_EQ(es.Raycast({10, 10}), &topGo);

    // Replace the top image by a group across frames, with no walk between: the object has as
    // many components as before, in the same places.
    world.Destroy(top);
    // Destruction is carried out by the step, and the list built by the earlier raycast must be
    // emptied with it because its items point at graphics.
    world.Step(0.016f);
    EXPECT_TRUE(es.drawList().empty()) << "no pointer outlives the frame's destruction";
    EXPECT_EQ(es.RaycastBuilt({10, 10}), nullptr);
    auto* group = topGo.AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    group->blocksRaycasts = false;
    // Raycast rebuilds the list first, as the single item read next shows; RaycastBuilt above used
    // the list as it stood.
    EXPECT_EQ(es.Raycast({10, 10}), &below->gameObject());
    EXPECT_EQ(es.drawList().size(), 1u);
    topGo.AddComponent<Image>();
    EXPECT_EQ(es.Raycast({10, 10}), &below->gameObject());
    const auto& items = es.drawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
    group->blocksRaycasts = true;
    EXPECT_EQ(es.Raycast({10, 10}), &topGo);
}

}  // namespace

namespace {

// A button and its label draw darker while a finger holds it and dimmed while it is disabled;
// a panel's group that is not yet interactable leaves it bright.
TEST_F(Groups, ButtonsShowPressedAndDisabled) {
    Image* back = ImageBox("button", canvas, 0, 0, 100, 50);
    auto* button = back->gameObject().AddComponent<Button>();
    button->targetGraphic = back;
    Box("label", back, 0, 0, 100, 50)->gameObject().AddComponent<Text>()->text = "Play";
    ImageBox("other", canvas, 200, 0, 100, 50);
    // Copies the shades out in draw order (button, label, other), so a saved result stays valid
    // when the list is rebuilt.
    auto shades = [&] {
        const auto& items = world.Get<EventSystem>().BuildDrawList();
        std::vector<float> out;
        for (const UiDrawItem& item : items) out.push_back(item.shade);
        return out;
    };
    Frame();
    EXPECT_EQ(shades(), (std::vector<float>{1, 1, 1}));
    // The touch is only injected here; the button reacts to it during the following frame.
    Touch(0, TouchPhase::Began, {50, 25});
    Frame();
    const std::vector<float> pressed = shades();
    EXPECT_LT(pressed[0], 1);
    EXPECT_EQ(pressed[1], pressed[0]) << "the label goes with its button";
    EXPECT_EQ(pressed[2], 1);
    Touch(0, TouchPhase::Ended, {50, 25});
    Frame();
    EXPECT_EQ(shades()[0], 1);
    button->interactable = false;
    // Disabled must be darker than pressed, not just below 1, so that the two states can be told
    // apart.
    EXPECT_LT(shades()[0], pressed[0]);
    button->interactable = true;
    back->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_EQ(shades()[0], 1);
}

}  // namespace
