#pragma once
// A world with a 1000 x 500 screen and a canvas at one pixel per unit, and helpers to place
// widgets in it.

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

struct UiFixture : ::testing::Test {
    World world;
    InputState& input = world.Get<InputState>();
    Canvas* canvas = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        world.Get<Screen>().SetResolution(1000, 500);
        canvas = MakeCanvas("Canvas", 0);
    }

    Canvas* MakeCanvas(const char* name, int order) {
        GameObject* go = world.CreateGameObject(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->scaleMode = CanvasScaleMode::ConstantPixelSize;
        c->sortingOrder = order;
        return c;
    }

    /// A widget whose bottom-left corner is at (x, y) of its parent, w x h units.
    RectTransform* Box(const char* name, Component* parent, float x, float y, float w, float h) {
        GameObject* go = world.CreateGameObject(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return rt;
    }
    Image* ImageBox(const char* name, Component* parent, float x, float y, float w, float h) {
        return Box(name, parent, x, y, w, h)->gameObject().AddComponent<Image>();
    }

    void Touch(int id, TouchPhase phase, Vector2 p) { input.InjectTouch(id, phase, p); }
    void Frame() { world.Step(1.0f / 60.0f); }
};

}  // namespace engine::testing
