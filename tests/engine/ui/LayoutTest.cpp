#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

using Layout = UiFixture;

TEST_F(Layout, AnchorsPivotSizeAndScalePlaceRectsOnTheScreen) {
    RectTransform* panel = Box("panel", canvas, 100, 50, 400, 200);
    EXPECT_EQ(panel->worldRect(), (Rect{100, 50, 400, 200}));

    // Stretched over the right half of the panel with a 10-unit inset on each side.
    GameObject* go = world.CreateGameObject("half", &panel->transform());
    auto* half = go->AddComponent<RectTransform>();
    half->anchorMin = {0.5f, 0};
    half->anchorMax = {1, 1};
    half->sizeDelta = {-20, -20};
    EXPECT_EQ(half->worldRect(), (Rect{310, 60, 180, 180}));
    EXPECT_EQ(half->rect(), (Rect{-90, -90, 180, 180}));

    // Centred 50 x 50 at the panel's centre, then scaled twice about its pivot.
    GameObject* knobGo = world.CreateGameObject("knob", &panel->transform());
    auto* knob = knobGo->AddComponent<RectTransform>();
    knob->sizeDelta = {50, 50};
    EXPECT_EQ(knob->worldRect(), (Rect{275, 125, 50, 50}));
    EXPECT_EQ(knob->position(), Vector2(300, 150));
    knobGo->transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(knob->worldRect(), (Rect{250, 100, 100, 100}));

    // The panel's own scale reaches its children's offsets too.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(panel->worldRect(), (Rect{100, 50, 200, 100}));
    EXPECT_EQ(knob->position(), Vector2(200, 100));
}

TEST_F(Layout, PositionAndLocalPositionWriteBackIntoTheAnchoredPosition) {
    RectTransform* panel = Box("panel", canvas, 100, 50, 400, 200);
    RectTransform* stick = Box("stick", panel, 0, 0, 20, 20);
    stick->pivot = {0.5f, 0.5f};
    stick->SetPosition({130, 70});  // a finger's screen point
    EXPECT_EQ(stick->position(), Vector2(130, 70));
    EXPECT_EQ(stick->anchoredPosition, Vector2(30, 20));

    // Local positions are relative to the parent's pivot: the canvas centre for a marker.
    GameObject* go = world.CreateGameObject("marker", &canvas->transform());
    auto* marker = go->AddComponent<RectTransform>();
    marker->SetLocalPosition({-500, 250, 0});
    EXPECT_EQ(marker->position(), Vector2(0, 500)) << "top-left corner of the screen";
    EXPECT_EQ(marker->localPosition(), Vector3(-500, 250, 0));
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->rect(), (Rect{-500, -250, 1000, 500}));
}

TEST_F(Layout, ScaleWithScreenSizeMatchesWidthHeightOrBetween) {
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {500, 500};  // screen is 2x as wide, 1x as high
    struct Case {
        float match, scale;
    } cases[] = {{0, 2}, {1, 1}, {0.5f, std::sqrt(2.0f)}};
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.match;
    }
    canvas->matchWidthOrHeight = 0;
    RectTransform* box = Box("box", canvas, 10, 10, 100, 50);
    EXPECT_EQ(box->worldRect(), (Rect{20, 20, 200, 100}));
    EXPECT_EQ(canvas->size(), Vector2(500, 250));
    canvas->referenceResolution = {0, 0};  // bad content: no division by zero
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

}  // namespace

namespace {

TEST_F(Layout, DrawItemsCarryTheTurnAndPivotOfASpinningIcon) {
    Image* icon = ImageBox("icon", canvas, 100, 100, 50, 50);
    icon->rectTransform()->pivot = {0.5f, 0.5f};
    icon->transform().SetLocalEulerAngles({0, 0, 30});
    const auto& items = world.Get<EventSystem>().BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].rotation, 30.0f, 1e-3f);
    EXPECT_EQ(items[0].pivot, Vector2(100, 100));
    EXPECT_EQ(items[0].rect, (Rect{75, 75, 50, 50}));
}

}  // namespace

namespace {

TEST_F(Layout, GridPlacesActiveChildrenInSiblingOrderCentredInRows) {
    RectTransform* panel = Box("panel", canvas, 0, 0, 400, 300);
    auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {20, 10};  // three cells fit in 400: 3 * 100 + 2 * 20 = 340
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = Box("cell", panel, 0, 0, 1, 1);
    cells[4]->transform().SetSiblingIndex(1);  // moved second: the order is the children's
    cells[2]->gameObject().SetActive(false);   // left out of the grid
    Frame();

    EXPECT_EQ(cells[0]->worldRect(), (Rect{30, 250, 100, 50}));
    EXPECT_EQ(cells[4]->worldRect(), (Rect{150, 250, 100, 50}));
    EXPECT_EQ(cells[1]->worldRect(), (Rect{270, 250, 100, 50}));
    EXPECT_EQ(cells[3]->worldRect(), (Rect{30, 190, 100, 50}));

    grid->constraintCount = 1;  // a single column, centred
    Frame();
    EXPECT_EQ(cells[3]->worldRect(), (Rect{150, 70, 100, 50}));  // fourth row
}

}  // namespace
