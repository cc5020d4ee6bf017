// UI hit testing with a HUD-sized tree: 200 touch-taking widgets in 10 panels, some under
// canvas groups, on two canvases.

#include <benchmark/benchmark.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Takes both the press and the drag, so one widget can be the target of a whole gesture. Adding up
// the deltas gives the drag handler a little real work to do.
struct DragSink : Component, IPointerDownHandler, IDragHandler {
    float sum = 0;
    void OnPointerDown(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override { sum += e.delta.x; }
};

// The shared fixture: 2 canvases of 5 panels with 20 images each, which makes the 200 widgets.
// Each benchmark builds its own, outside the timed loop.
struct Hud {
    World world;
    EventSystem* es = nullptr;

    Hud() {
        world.MakeCurrent();
        world.Get<Screen>().SetResolution(1920, 1080);
        for (int c = 0; c < 2; ++c) {
            GameObject* cgo = world.CreateGameObject(c == 0 ? "Hud" : "Overlay");
            cgo->AddComponent<RectTransform>();
            auto* canvas = cgo->AddComponent<Canvas>();
            canvas->sortingOrder = c;
            for (int p = 0; p < 5; ++p) {
                GameObject* panel = world.CreateGameObject("panel", &cgo->transform());
                auto* prt = panel->AddComponent<RectTransform>();
                // Each panel takes a fifth of the width and the full height: panel 1 runs from 0.2
                // to 0.4. With a zero sizeDelta the anchors alone set its size.
                prt->anchorMin = {0.2f * static_cast<float>(p), 0};
                prt->anchorMax = {0.2f * static_cast<float>(p + 1), 1};
                prt->sizeDelta = {0, 0};
                if (p % 2 == 0) panel->AddComponent<CanvasGroup>()->alpha = 0.8f;
                for (int i = 0; i < 20; ++i) {
                    GameObject* w = world.CreateGameObject("w", &panel->transform());
                    auto* rt = w->AddComponent<RectTransform>();
                    // Both anchors meet in one point, so the size comes from sizeDelta alone. Rows
                    // sit 0.05 of the height apart, from 0 for the first to 0.95 for the last.
                    rt->anchorMin = rt->anchorMax = {0.5f, 0.05f * static_cast<float>(i)};
                    rt->sizeDelta = {40, 20};
                    w->AddComponent<Image>();
                    if (c == 0 && p == 0 && i == 0) w->AddComponent<DragSink>();
                }
            }
        }
        es = &world.Get<EventSystem>();
        // RaycastBuilt works on a list made beforehand, so it has to be built once the tree is
        // complete.
        es->BuildDrawList();
    }
};

// One pointer against a built list; a miss scans all 200 widgets.
void BM_HitTestPerPointer(benchmark::State& state) {
    Hud hud;
    // The last row is anchored at 0.95 * 1080 = 1026 and the last column at 0.9 * 1920 = 1728, so
    // no 40 by 20 widget reaches this corner.
    const Vector2 miss{1919, 1079};
    for (auto _ : state) benchmark::DoNotOptimize(hud.es->RaycastBuilt(miss));
    state.counters["widgets"] = static_cast<double>(hud.es->drawList().size());
}
BENCHMARK(BM_HitTestPerPointer);

// What one frame costs when the UI may have changed: walk the tree, then test one pointer.
void BM_BuildAndHitTest(benchmark::State& state) {
    Hud hud;
    const Vector2 miss{1919, 1079};
    for (auto _ : state) benchmark::DoNotOptimize(hud.es->Raycast(miss));
}
BENCHMARK(BM_BuildAndHitTest);

// A finger dragging on a widget: input phase plus event phase, per frame.
void BM_DragFrame(benchmark::State& state) {
    Hud hud;
    InputState& input = hud.world.Get<InputState>();
    // 192 is a tenth of 1920, the middle of the first panel, and 5 lies close to its first row at
    // 0.
    const Vector2 start{192, 5};
    // The press goes through both phases before the loop, so the timed frames hold only moves of a
    // finger already down.
    input.InjectTouch(0, TouchPhase::Began, start);
    input.OnPhase(FramePhase::PlatformInput);
    hud.es->OnPhase(FramePhase::PointerEvents);
    float x = start.x;
    for (auto _ : state) {
        x += 1;
        input.InjectTouch(0, TouchPhase::Moved, {x, start.y});
        input.OnPhase(FramePhase::PlatformInput);
        hud.es->OnPhase(FramePhase::PointerEvents);
    }
}
BENCHMARK(BM_DragFrame);

}  // namespace

BENCHMARK_MAIN();
