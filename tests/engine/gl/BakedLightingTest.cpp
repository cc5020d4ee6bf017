// A scene's baked room shells: read from content/lightmaps, drawn from the lightmap in place of
// the boxes they stand for, following their lamps' intensity; a stale bake is left alone.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/gl/Screenshot.h"
#include "engine/render/BakedLighting.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRoom.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// One room with the front face of a unit box at the origin baked: half the lamp's light
// (share 0.5, coded as sqrt(0.5 / 2) = 128) and no occlusion, all over a 2 × 2 lightmap.
const char* const kBake = R"({"rooms": [{"room": "Room", "channels": [[[0, 0, -1500, 1000]]], "meshes": [
  {"material": "materials/Wall.json", "name": "Wall", "boxes": [[0, 0, 0, 1000, 1000, 1000]],
   "vertices": [-500,-500,-500, 0,0,-1, 0,0, 500000,500000,
                 500,-500,-500, 0,0,-1, 0,0, 500000,500000,
                 500, 500,-500, 0,0,-1, 0,0, 500000,500000,
                -500, 500,-500, 0,0,-1, 0,0, 500000,500000],
   "indices": [0,1,2, 0,2,3]}]}]})";

TEST(BakedLighting, MalformedBakesAreToldApart) {
    // In turn: a wrong top-level type, a fourth light channel, a vertex list that is not a
    // multiple of ten, index 1 with a single vertex, and a room without its name.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"rooms": [{"room": "R", "channels": [[], [], [], []], "meshes": []}]})", "more than three"},
        {R"({"rooms": [{"room": "R", "channels": [], "meshes": [{"material": "m", "boxes": [],
            "vertices": [1, 2, 3], "indices": []}]}]})",
         "tens of numbers"},
        {R"({"rooms": [{"room": "R", "channels": [], "meshes": [{"material": "m", "boxes": [],
            "vertices": [0,0,0,0,0,1,0,0,0,0], "indices": [0, 0, 1]}]}]})",
         "index past"},
        {R"({"rooms": [{"channels": []}]})", "room"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(BakedLighting::Parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    const auto bake = BakedLighting::Parse(kBake, error);
    ASSERT_TRUE(bake) << error;
    const BakedMesh& mesh = bake->rooms.at(0).meshes.at(0);
    // Positions are stored in thousandths, so -500 reads as -0.5.
    EXPECT_FLOAT_EQ(mesh.vertices[0], -0.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[8], 0.5f);  // lightmap u in millionths
    // The radius is measured from the face's own centre: its corners lie 0.5 away in x and in y,
    // so 0.5 * sqrt(2) = 0.707. From the box's centre it would be 0.866.
    EXPECT_NEAR(mesh.radius, 0.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_FLOAT_EQ(bake->rooms[0].channels[0][0].position.z, -1.5f);
}

struct Baked : ::testing::Test {
    static constexpr int W = 32, H = 32;
    test::TempDir content;
    gl::HeadlessContext context;
    gl::RenderTarget target;
    std::unique_ptr<gl::GlRenderer> renderer;
    std::unique_ptr<World> world;
    Light* lamp = nullptr;
    MeshRenderer* box = nullptr;
    float boxX = 0;  // where the scene puts the box: off 0, the bake is stale

    void SetUp() override {
        std::string error;
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does,
        // with renderer null.
        if (!context.Create(error)) GTEST_SKIP() << "no GL here: " << error;
        renderer = std::make_unique<gl::GlRenderer>();
        ASSERT_TRUE(renderer->Init(gl::GlslDialect::Core330, error)) << error;
        // Without fog and highlight the expected pixel is just ambient plus lamp light, which the
        // tests work out by hand.
        renderer->settings.fogDensity = 0;
        renderer->settings.specular = 0;
        ASSERT_TRUE(target.Create(W, H, error)) << error;
        // The bake has to be on disk before Load, and both files carry the name the scene is
        // registered under.
        std::filesystem::create_directories(content.path() / "lightmaps");
        std::ofstream(content.path() / "lightmaps" / "Baked.json") << kBake;
        // Four RGBA texels. The room has one light channel, held in red: (128 / 255)² * 2 = 0.504,
        // the half share.
        const std::vector<std::uint8_t> texels = {128, 0, 0, 255, 128, 0, 0, 255,
                                                  128, 0, 0, 255, 128, 0, 0, 255};
        ASSERT_TRUE(gl::WritePng((content.path() / "lightmaps" / "Baked.png").string(), 2, 2, texels, error));
    }
    void TearDown() override { renderer.reset(); }

    // Kept apart from SetUp so that a test can set boxX first. The lambda fills in lamp and box
    // while the scene loads, so they are null until then.
    void Load() {
        world = std::make_unique<World>(WorldOptions{1, content.path().string(), ""});
        world->MakeCurrent();
        world->Get<Screen>().SetResolution(W, H);
        world->sceneManager().RegisterScene("Baked", [this](World& w, Scene& scene, std::string&) {
            const auto make = [&](const char* name, GameObject* parent) {
                GameObject* go = w.CreateGameObjectIn(scene, name, true);
                if (parent) go->transform().SetParent(&parent->transform());
                return go;
            };
            // The object names Room and Wall and the material name Wall are the ones kBake uses.
            auto* room = make("Room", nullptr);
            room->AddComponent<RenderRoom>()->size = {10, 10, 10};
            auto* cam = make("Camera", room);
            cam->SetTag("MainCamera");
            cam->transform().SetPosition({0, 0, -3});
            cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
            auto* b = make("Wall", room);
            b->transform().SetPosition({boxX, 0, 0});
            box = b->AddComponent<MeshRenderer>();
            auto material = std::make_shared<Material>();
            material->name = "Wall";
            box->SetSharedMaterial(material);
            auto* l = make("Lamp", room);
            l->transform().SetPosition({0, 0, -1.5f});
            lamp = l->AddComponent<Light>();
            lamp->range = 5;
            return true;
        });
        ASSERT_TRUE(world->sceneManager().LoadScene("Baked"));
        world->Step(1.0f / 60.0f);
    }
    // Renders a new frame on each call, so a change to the lamp or the settings shows at once and
    // lastFrame() speaks of this very frame. Only red is returned.
    int Centre() {
        target.Bind();
        renderer->Render(*world, W, H);
        target.ReadBack();
        return target.Pixel(W / 2, H / 2)[0];
    }
};

TEST_F(Baked, TheBakedFaceDrawsFromTheLightmapInsteadOfItsBoxAndFollowsTheLamp) {
    Load();
    // Ambient 0.05 and half the lamp: 0.55 of white. Lit per pixel the face would take 0.83.
    EXPECT_NEAR(Centre(), 140, 8);
    EXPECT_EQ(renderer->lastFrame().bakedMeshes, 1);
    EXPECT_EQ(renderer->lastFrame().meshInstances, 0) << "the box is not drawn a second time";
    lamp->intensity = 0.5f;  // a flicker
    EXPECT_NEAR(Centre(), 77, 8);
    // Ambient alone is 0.05 * 255, about 13.
    lamp->gameObject().SetActive(false);
    EXPECT_LT(Centre(), 20) << "a lamp switched off leaves the ambient light";
    lamp->gameObject().SetActive(true);
    lamp->intensity = 1;
    renderer->settings.bakedLighting = false;
    // Lit per pixel the face comes to 0.83 * 255, about 212, so 190 lies well clear of the baked
    // 140.
    EXPECT_GT(Centre(), 190) << "without the bake the box is lit per pixel again";
    EXPECT_EQ(renderer->lastFrame().meshInstances, 1);
}

TEST_F(Baked, AStaleBakeLeavesTheSceneLitPerPixel) {
    // The box now spans -0.2 to 0.8 in x, so it still covers the middle pixel that Centre reads.
    boxX = 0.3f;  // the wall moved since the bake
    Load();
    EXPECT_GT(Centre(), 190);
    EXPECT_EQ(renderer->lastFrame().bakedMeshes, 0);
    EXPECT_EQ(renderer->lastFrame().meshInstances, 1);
    EXPECT_FALSE(box->baked);
}

}  // namespace
