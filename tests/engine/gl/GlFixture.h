/*
 * Sets up what a pixel test needs and turns a drawn frame into numbers it can compare. SetUp
 * builds the context first, then the renderer and the target, and makes the world current before
 * setting its screen size. A test then places objects with the Make helpers, calls Draw and reads
 * colours with At or Centre. Those read the copy fetched by the last Draw, so a change to the
 * scene shows up after another Draw.
 */
#pragma once
// A surfaceless GL context, the renderer and a small offscreen target, with a world whose
// screen matches the target and helpers to place a camera, boxes and lights.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine::testing {

struct Rgb {
    int r, g, b;
    // Overall brightness from 0 to 765, for checks where the hue doesn't matter.
    int sum() const { return r + g + b; }
};

struct GlFixture : ::testing::Test {
    static constexpr int W = 64, H = 64;
    // Members are destroyed in reverse order, so the context, declared first, outlives the target
    // and the world.
    gl::HeadlessContext context;
    std::unique_ptr<gl::GlRenderer> renderer;
    gl::RenderTarget target;
    World world;

    void SetUp() override {
        std::string error;
        // The skip returns from this function alone; a derived SetUp must test IsSkipped before it
        // goes on.
        if (!context.Create(error)) GTEST_SKIP() << "no GL here: " << error;
        renderer = std::make_unique<gl::GlRenderer>();
        ASSERT_TRUE(renderer->Init(gl::GlslDialect::Core330, error)) << error;
        ASSERT_TRUE(target.Create(W, H, error)) << error;
        world.MakeCurrent();
        world.Get<Screen>().SetResolution(W, H);
        // Without fog a colour doesn't depend on distance; a test about fog sets its own density.
        renderer->settings.fogDensity = 0;
        renderer->settings.specular = 0;  // colours exactly as lit, no white highlight
    }
    // Releases the renderer while the context, the target and the world all still exist.
    void TearDown() override { renderer.reset(); }

    Camera* MakeCamera(Vector3 position, Color background = {0, 0, 0, 1}, const char* tag = "MainCamera") {
        GameObject* go = world.CreateGameObject("Camera");
        go->SetTag(tag);
        go->transform().SetPosition(position);
        auto* c = go->AddComponent<Camera>();
        c->backgroundColor = background;
        return c;
    }
    std::shared_ptr<Material> MakeMaterial(Color c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        return m;
    }
    MeshRenderer* MakeBox(Vector3 position, std::shared_ptr<const Material> material,
                          Vector3 scale = {1, 1, 1}) {
        GameObject* go = world.CreateGameObject("Box");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->primitive = PrimitiveType::Box;
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    /// A directional light shining along +Z (towards boxes in front of the camera).
    Light* MakeSun(float intensity = 1) {
        // No rotation is set: a new object already faces +Z.
        auto* l = world.CreateGameObject("Sun")->AddComponent<Light>();
        l->type = LightType::Directional;
        l->intensity = intensity;
        return l;
    }

    void Draw() {
        // Bind has to come before Render so the frame lands in this target, and ReadBack after it
        // so that At sees the new pixels.
        target.Bind();
        renderer->Render(world, W, H);
        target.ReadBack();
    }
    // Row 0 is the bottom of the picture, so a larger y is higher up.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = target.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    Rgb Centre() const { return At(W / 2, H / 2); }
};

}  // namespace engine::testing
