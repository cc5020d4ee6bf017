// Pixel checks of whole frames: what the renderer draws for simple scenes.
#include "GlFixture.h"
#include "engine/gl/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::testing::GlFixture;
using engine::testing::Rgb;

namespace {

using Renderer = GlFixture;

TEST_F(Renderer, LitBoxShowsItsColourWhereItStandsAndTheBackgroundAround) {
    MakeCamera({0, 0, -3}, {0, 0, 0.5f, 1});
    MakeBox({0, 0, 0}, MakeMaterial({1, 0, 0, 1}));
    MakeSun();
    Draw();
    const Rgb c = Centre();
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 40);
    EXPECT_LT(c.b, 40);
    const Rgb corner = At(1, 1);
    EXPECT_LT(corner.r, 10);
    // The background's blue of 0.5 comes out as 128 of 255, untouched by the sun.
    EXPECT_NEAR(corner.b, 128, 3);
    // The box spans about a third of the view: a pixel at a quarter of the width is still background.
    EXPECT_LT(At(W / 6, H / 2).r, 10);
}

TEST_F(Renderer, ManyMeshesFirstSeenInOneFrameAllDraw) {
    // Each new mesh grows the GPU cache while the frame's draw list already points into it.
    MakeCamera({0, 0, -3}, {0, 0, 0, 1});
    MakeSun();
    const std::string quad =
        "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nv -0.5 0.5 0\nvn 0 0 -1\nf 1//1 4//1 3//1 2//1\n";
    auto red = MakeMaterial({1, 0, 0, 1});
    // Every pass parses its own Mesh, so equal text still makes 40 separate meshes. The small
    // steps in z keep the quads from lying in one plane.
    for (int i = 0; i < 40; ++i) {
        std::string error;
        std::shared_ptr<Mesh> mesh = Mesh::ParseObj(quad, error);
        ASSERT_TRUE(mesh) << error;
        MeshRenderer* r = MakeBox({0, 0, 0.01f * static_cast<float>(i)}, red);
        r->mesh = mesh;
    }
    Draw();
    EXPECT_GT(Centre().r, 150);
}

TEST_F(Renderer, FogDarkensWithDistance) {
    renderer->settings.fogDensity = 0.08f;
    MakeCamera({0, 0, 0});
    MeshRenderer* box = MakeBox({0, 0, 3}, MakeMaterial({0.6f, 0.6f, 0.6f, 1}));
    MakeSun();
    // Above the largest possible sum, 3 * 255 = 765, so the first distance passes the comparison.
    int previous = 1000;
    for (float z : {3.0f, 8.0f, 16.0f}) {
        box->transform().SetPosition({0, 0, z});
        // The box is z / 2 wide and its near face lies at 0.75 z, so the ratio of size to distance
        // stays the same while that face moves from 2.25 to 6 and then 12 units away.
        box->transform().SetLocalScale(Vector3(z * 0.5f));  // same size on screen
        Draw();
        const int now = Centre().sum();
        EXPECT_LT(now, previous) << "at distance " << z;
        previous = now;
    }
    EXPECT_LT(previous, 300) << "far away the fog has taken most of it";
}

TEST_F(Renderer, PointAndSpotLightsFollowTheirIntensityAndReach) {
    MakeCamera({0, 0, -3});
    MakeBox({0, 0, 0}, MakeMaterial({1, 1, 1, 1}));
    GameObject* go = world.CreateGameObject("Lamp");
    // The box's near face is at z = -0.5, one unit from the lamp: within a range of 5, beyond a
    // range of 0.5.
    go->transform().SetPosition({0, 0, -1.5f});
    auto* lamp = go->AddComponent<Light>();
    lamp->range = 5;
    struct Case {
        LightType type;
        float intensity, range;
        Vector3 forward;
        bool lit;
    } cases[] = {
        {LightType::Point, 1, 5, {0, 0, 1}, true},
        {LightType::Point, 0, 5, {0, 0, 1}, false},     // flickered off
        {LightType::Point, 1, 0.5f, {0, 0, 1}, false},  // out of reach
        {LightType::Spot, 1, 5, {0, 0, 1}, true},
        {LightType::Spot, 1, 5, {0, 0, -1}, false},  // pointing away
    };
    // Each case sets all four properties again, so nothing carries over from the one before.
    for (const Case& c : cases) {
        lamp->type = c.type;
        lamp->intensity = c.intensity;
        lamp->range = c.range;
        go->transform().SetForward(c.forward);
        Draw();
        if (c.lit) {
            EXPECT_GT(Centre().sum(), 300) << static_cast<int>(c.type) << " " << c.intensity;
        } else {
            EXPECT_LT(Centre().sum(), 60) << static_cast<int>(c.type) << " " << c.intensity;
        }
    }
    // Half the intensity gives a darker face than full: flicker shows.
    lamp->type = LightType::Point;
    // The last case left a spot light turned away, so type and range are set back before full and
    // half are compared.
    lamp->range = 5;
    lamp->intensity = 1;
    Draw();
    const int full = Centre().sum();
    lamp->intensity = 0.5f;
    Draw();
    EXPECT_LT(Centre().sum(), full - 60);
}

TEST_F(Renderer, TheCheapTierDrawsTheFullOneWithoutItsHighlight) {
    renderer->settings.fogDensity = 0.08f;
    renderer->settings.specular = 0.5f;
    MakeCamera({0, 0, -3});
    MakeBox({0, 0, 0}, MakeMaterial({0.5f, 0.5f, 0.5f, 1}));
    GameObject* go = world.CreateGameObject("Lamp");
    go->transform().SetPosition({0, 0, -1.5f});
    auto* lamp = go->AddComponent<Light>();
    lamp->range = 5;
    using Shading = gl::RenderSettings::Shading;
    // Draws the same scene under the given tier; the setting stays in force after the call, so
    // every later draw has to name its tier.
    const auto drawn = [&](Shading shading) {
        renderer->settings.shading = shading;
        Draw();
        return Centre();
    };
    const int automatic = drawn(Shading::Auto).sum();
    // Auto must match one tier exactly, which holds because nothing in the scene changes between
    // the two draws.
    EXPECT_EQ(automatic, drawn(renderer->softwareGl() ? Shading::Cheap : Shading::Full).sum())
        << "a software rasteriser draws the cheap tier unasked, a GPU the full one";
    const Rgb full = drawn(Shading::Full);
    const Rgb cheap = drawn(Shading::Cheap);
    // Lamp and camera are both straight in front of the face, so the light is mirrored right back
    // into the middle pixel.
    EXPECT_GT(full.sum(), cheap.sum() + 60) << "the lamp's highlight faces the camera";
    // With the highlight gone from the full tier, whatever still differs is light or fog, and that
    // may be 3 levels at most.
    renderer->settings.specular = 0;
    const Rgb matte = drawn(Shading::Full);
    EXPECT_NEAR(matte.r, cheap.r, 3) << "the same light and fog, fogged per vertex";
    EXPECT_NEAR(matte.b, cheap.b, 3);
}

TEST_F(Renderer, AnObjectKeepsItsOwnLampAmongManyThatDoNotReachIt) {
    MakeCamera({0, 0, -3});
    MakeBox({0, 0, 0}, MakeMaterial({1, 1, 1, 1}));
    const auto lamp = [&](Vector3 at, float range) {
        GameObject* go = world.CreateGameObject("Lamp");
        go->transform().SetPosition(at);
        go->AddComponent<Light>()->range = range;
    };
    // Twelve lamps just behind the camera whose light ends short of the box, forty far behind
    // it out of view, then the box's own lamp.
    for (int i = 0; i < 12; ++i) lamp({0.1f * static_cast<float>(i), 0, -6}, 5);
    // Their light ends at z = -38, far behind the camera, so they are dropped: 12 + 1 = 13 remain.
    for (int i = 0; i < 40; ++i) lamp({static_cast<float>(i), 0, -40}, 2);
    // Added last, so a limit that simply took the first lamps it met would lose it.
    lamp({0, 0, -1.5f}, 3);
    Draw();
    EXPECT_GT(Centre().sum(), 300) << "the box's own lamp was crowded out";
    EXPECT_EQ(renderer->lastFrame().lights, 13) << "lamps wholly out of view are dropped";
    // With no lamps allowed the box goes dark, which shows that the brightness above came from a
    // lamp.
    renderer->settings.maxLights = 0;
    Draw();
    EXPECT_LT(Centre().sum(), 60);
}

TEST_F(Renderer, TransparencyPropertyDrivesOpacity) {
    MakeCamera({0, 0, -3});
    MakeSun();
    MakeBox({0, 0, 3}, MakeMaterial({0, 1, 0, 1}), {4, 4, 1});  // green wall behind
    MeshRenderer* ghost = MakeBox({0, 0, 0}, MakeMaterial({1, 0, 0, 1}));
    // At 0.5 red and green each keep about half their strength, and 90 leaves room for shading.
    ghost->material().SetFloat("_Transparency", 0.5f);
    Draw();
    Rgb c = Centre();
    EXPECT_GT(c.r, 90);
    EXPECT_GT(c.g, 90) << "the wall shows through";
    // The property is an opacity despite its name: 0 makes the box vanish and 1 hides the wall.
    ghost->material().SetFloat("_Transparency", 0.0f);
    Draw();
    c = Centre();
    EXPECT_LT(c.r, 10);
    EXPECT_GT(c.g, 200);
    ghost->material().SetFloat("_Transparency", 1.0f);
    Draw();
    c = Centre();
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 20);
}

TEST_F(Renderer, TheMainCameraIsFoundByTagEveryFrame) {
    // Nothing else is in the scene, so the middle pixel is the clear colour of whichever camera
    // was used.
    Camera* a = MakeCamera({0, 0, 0}, {1, 0, 0, 1});
    Camera* b = MakeCamera({0, 0, 0}, {0, 1, 0, 1}, "Untagged");
    Draw();
    EXPECT_GT(Centre().r, 250);
    // Only the tags change between the two frames; a camera remembered from the first would still
    // paint red.
    a->gameObject().SetTag("Untagged");
    b->gameObject().SetTag("MainCamera");
    Draw();
    EXPECT_GT(Centre().g, 250);
    EXPECT_LT(Centre().r, 5);
}

TEST_F(Renderer, AReducedRenderScaleDrawsTheSameWorldIntoTheWholeTarget) {
    MakeCamera({0, 0, -3}, {0, 0, 0.5f, 1});
    MakeBox({0, 0, 0}, MakeMaterial({1, 0, 0, 1}));
    MakeSun();
    // The same points are read as at full scale, so an upscale that covered only part of the
    // target would fail at the far corner.
    renderer->settings.renderScale = 0.5f;
    Draw();
    EXPECT_GT(Centre().r, 200);
    EXPECT_NEAR(At(W - 2, H - 2).b, 128, 3) << "the upscaled picture reaches the far corner";
    EXPECT_LT(At(W / 6, H / 2).r, 10);
}

TEST_F(Renderer, BoxesSharingAMaterialDrawInOneCall) {
    MakeCamera({0, 0, -20});
    MakeSun();
    auto shared = MakeMaterial({0.5f, 0.5f, 0.5f, 1});
    for (int i = 0; i < 40; ++i)
        MakeBox({static_cast<float>(i % 8) - 4, static_cast<float>(i / 8) - 2, 0}, shared);
    // This box is wholly hidden behind the one at the origin, yet it counts as an instance: being
    // covered by another box does not remove it from the draw list.
    MakeBox({0, 0, 5}, MakeMaterial({1, 0, 0, 1}));
    Draw();
    EXPECT_EQ(renderer->lastFrame().meshInstances, 41);
    // One call for the 40 boxes of the shared material and one for the red box.
    EXPECT_EQ(renderer->lastFrame().drawCalls, 2);
}

TEST_F(Renderer, BillboardSpriteFacesTheCamera) {
    Camera* cam = MakeCamera({0, 0, -3});
    GameObject* go = world.CreateGameObject("Sprite");
    go->transform().SetEulerAngles({0, 90, 0});  // edge-on to the camera unless billboarded
    // No sprite image is set, and a plain quad in the given colour is expected.
    auto* s = go->AddComponent<SpriteRenderer>();
    s->color = {0, 0, 1, 1};
    s->billboard = true;
    Draw();
    EXPECT_GT(Centre().b, 250);
    s->billboard = false;
    Draw();
    // Seen edge-on, the flat quad has no width and leaves the background alone.
    EXPECT_LT(Centre().b, 5);
    (void)cam;
}

struct Hud : GlFixture {
    Canvas* canvas = nullptr;
    void SetUp() override {
        GlFixture::SetUp();
        // A skip inside GlFixture::SetUp returns only from that function, so it has to be asked
        // for here before the world is used.
        if (IsSkipped()) return;
        GameObject* go = world.CreateGameObject("Canvas");
        go->AddComponent<RectTransform>();
        canvas = go->AddComponent<Canvas>();
        // One canvas unit is one pixel, which lets the tests give widget sizes in pixels.
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }
    /// A widget filling its canvas.
    GameObject* Full(const char* name, GameObject& parent) {
        GameObject* go = world.CreateGameObject(name, &parent.transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With the anchors on opposite corners the size is the parent's plus sizeDelta, so zero
        // means an exact fit.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        return go;
    }
    // Takes fractions of the picture, with y counted upwards, and reads the frame drawn last. Both
    // must stay below 1, since 1 * W is already past the last column. Only blue is tested, so
    // widgets checked this way are painted blue.
    bool Painted(float fx, float fy) const {
        return At(static_cast<int>(fx * W), static_cast<int>(fy * H)).b > 100;
    }
};

TEST_F(Hud, ImagesFillHorizontallyAndRadially) {
    auto* image = Full("Bar", canvas->gameObject())->AddComponent<Image>();
    image->color = {0, 0, 1, 1};
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->SetFillAmount(0.5f);
    Draw();
    EXPECT_TRUE(Painted(0.25f, 0.5f));
    EXPECT_FALSE(Painted(0.75f, 0.5f));

    // The radial cases turn on the angle from the starting edge. Half of Radial90 sweeps 45
    // degrees from the vertical: (0.2, 0.8) lies 14 degrees off it and is painted, (0.8, 0.2) lies
    // 76 degrees off and is not. Half of Radial180 covers the left half.
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float x, y;
        bool painted;
    } cases[] = {
        {FillMethod::Radial360, 2, true, 0.25f, 0.75f, 0.75f, true},  // from the top, clockwise: upper right
        {FillMethod::Radial360, 2, true, 0.25f, 0.25f, 0.75f, false},
        {FillMethod::Radial360, 2, false, 0.25f, 0.25f, 0.75f, true},  // counter-clockwise: upper left
        {FillMethod::Radial360, 0, true, 0.5f, 0.25f, 0.5f, true},     // from the bottom over the left
        {FillMethod::Radial360, 0, true, 0.5f, 0.75f, 0.5f, false},
        {FillMethod::Radial360, 0, true, 1.0f, 0.9f, 0.1f, true},
        {FillMethod::Radial90, 0, true, 0.5f, 0.2f, 0.8f,
         true},  // about the bottom-left corner, from the top
        {FillMethod::Radial90, 0, true, 0.5f, 0.8f, 0.2f, false},
        {FillMethod::Radial180, 0, true, 0.5f, 0.2f, 0.3f, true},  // about the bottom middle, from the left
        {FillMethod::Radial180, 0, true, 0.5f, 0.8f, 0.3f, false},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        Draw();
        EXPECT_EQ(Painted(c.x, c.y), c.painted)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount
            << " at " << c.x << "," << c.y;
    }
}

TEST_F(Hud, AStillHudOnlyFrameIsCopiedAndAnyChangeDrawsAgain) {
    auto* image = Full("Panel", canvas->gameObject())->AddComponent<Image>();
    image->color = {0, 0, 1, 1};
    Draw();
    EXPECT_FALSE(renderer->lastFrame().reusedFrame);
    // Nothing has changed since the last draw, so the second frame may be a copy.
    Draw();
    EXPECT_TRUE(renderer->lastFrame().reusedFrame);
    EXPECT_GT(Centre().b, 250) << "the copy is the picture";
    image->color = {1, 0, 0, 1};
    Draw();
    EXPECT_FALSE(renderer->lastFrame().reusedFrame);
    EXPECT_GT(Centre().r, 250);
    EXPECT_LT(Centre().b, 5);
    // A world in play is drawn every frame; stopped (a pause) it is drawn once, until it moves.
    image->color = {1, 0, 0, 0.5f};
    MakeCamera({0, 0, -3});
    MeshRenderer* box = MakeBox({0, 0, 0}, MakeMaterial({0, 1, 0, 1}));
    MakeSun();
    // Draws twice for each time scale, because the first frame after a change has to be drawn in
    // any case; only the second tells whether it was reused.
    for (const float timeScale : {1.0f, 0.0f}) {
        world.clock().timeScale = timeScale;
        Draw();
        Draw();
        EXPECT_EQ(renderer->lastFrame().reusedFrame, timeScale == 0) << "time scale " << timeScale;
        EXPECT_GT(Centre().g, 60) << "the box under the half-clear panel";
    }
    // Time is still stopped here, so the camera's move alone has to cause the new drawing.
    Camera::Main(world)->transform().SetPosition({0, 5, -3});
    Draw();
    EXPECT_FALSE(renderer->lastFrame().reusedFrame) << "the view moved";
    EXPECT_LT(Centre().g, 10) << "the box is out of the picture";
    (void)box;
}

TEST_F(Hud, CanvasGroupAlphaFadesItsImagesAndLaterSiblingsDrawOnTop) {
    GameObject* panel = Full("Panel", canvas->gameObject());
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* under = Full("Under", *panel)->AddComponent<Image>();
    under->color = {1, 0, 0, 1};
    auto* over = Full("Over", *panel)->AddComponent<Image>();
    over->color = {0, 0, 1, 1};
    Draw();
    // Both images fill the panel and are opaque, so blue alone means that Over, created second,
    // covers Under.
    EXPECT_GT(Centre().b, 250);
    EXPECT_LT(Centre().r, 5);
    group->alpha = 0.5f;
    // Under is switched off, or its red would mix into the half-clear blue.
    under->gameObject().SetActive(false);
    Draw();
    // The group's alpha multiplies the image's own: 1 * 0.5 * 255 is about 128 over black.
    EXPECT_NEAR(Centre().b, 128, 4);
    group->alpha = 0;
    Draw();
    EXPECT_LT(Centre().b, 3);
}

TEST_F(Hud, TextDrawsLatinAndCyrillicGlyphsInItsColour) {
    auto* text = Full("Label", canvas->gameObject())->AddComponent<Text>();
    // One letter but two bytes in UTF-8, so the text must be decoded before glyphs are looked up.
    text->text = "Ж";
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {0, 1, 0, 1};
    Draw();
    int green = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) green += At(x, y).g > 128;
    EXPECT_GT(green, 60) << "the glyph covers some pixels";
    // The upper bound rules out a solid block painted in place of a letter.
    EXPECT_LT(green, W * H / 2);
    // The label's own colour is still green, so red pixels with little green show that the tag
    // overrides it.
    text->text = "<color=#ff0000>W</color>";
    Draw();
    int red = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) red += At(x, y).r > 128 && At(x, y).g < 60;
    EXPECT_GT(red, 40) << "rich-text colour";
}

}  // namespace

namespace {

TEST_F(Hud, LongTextBreaksAtSpacesAndKeepsLongWordsWhole) {
    GameObject* label = Full("Label", canvas->gameObject());
    label->GetComponent<RectTransform>()->sizeDelta = {-44, 0};  // 20 px wide: one word per line
    auto* text = label->AddComponent<Text>();
    text->fontSize = 14;
    text->color = {0, 0, 1, 1};
    // Draws and counts the pixel rows and columns that hold any ink. Rows grow with the number of
    // lines, columns with the widest line.
    const auto inkRows = [&] {
        Draw();
        int rows = 0, columns = 0;
        for (int y = 0; y < H; ++y) {
            bool ink = false;
            for (int x = 0; x < W; ++x) ink |= At(x, y).b > 100;
            rows += ink;
        }
        for (int x = 0; x < W; ++x) {
            bool ink = false;
            for (int y = 0; y < H; ++y) ink |= At(x, y).b > 100;
            columns += ink;
        }
        return std::pair{rows, columns};
    };
    text->text = "one";
    const auto one = inkRows();
    text->text = "one two three";
    const auto three = inkRows();
    // Each of the three lines adds about as many rows as "one" alone; two lines would not get
    // clearly past twice that.
    EXPECT_GT(three.first, 2 * one.first) << "three lines";
    // Ink in more than 22 columns means that the word runs past the 20 px rect and is neither
    // broken nor cut off there.
    EXPECT_GT(three.second, 22) << "\"three\" is wider than the rect and stays whole";
}

}  // namespace

namespace {

// The phone's dialect: the same shaders under "#version 300 es" on an OpenGL ES 3.0 context
// compile, link and draw the same lit box.
TEST(RendererGles, TheEsVariantOfTheShadersDrawsTheSamePicture) {
    gl::HeadlessContext context;
    std::string error;
    if (!context.Create(error, /*gles=*/true)) GTEST_SKIP() << "no GLES here: " << error;
    auto renderer = std::make_unique<gl::GlRenderer>();
    ASSERT_TRUE(renderer->Init(gl::GlslDialect::Es300, error)) << error;
    // A white highlight would raise green on the red box and blur the check below.
    renderer->settings.specular = 0;
    gl::RenderTarget target;
    ASSERT_TRUE(target.Create(32, 32, error)) << error;
    World world;
    world.MakeCurrent();
    world.Get<Screen>().SetResolution(32, 32);
    GameObject* cam = world.CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -3});
    cam->AddComponent<Camera>();
    auto material = std::make_shared<Material>();
    material->color = {1, 0, 0, 1};
    auto* box = world.CreateGameObject("Box")->AddComponent<MeshRenderer>();
    box->SetSharedMaterial(material);
    // An unturned object faces +Z, so the sun shines straight onto the face that the camera sees.
    world.CreateGameObject("Sun")->AddComponent<Light>()->type = LightType::Directional;
    target.Bind();
    renderer->Render(world, 32, 32);
    target.ReadBack();
    EXPECT_GT(target.Pixel(16, 16)[0], 200);
    EXPECT_LT(target.Pixel(16, 16)[1], 40);
    // The renderer goes while its GL context is still alive, since it has GL objects to release.
    renderer.reset();
}

}  // namespace

namespace {

TEST_F(Hud, SizeTagsScaleGlyphsAndBrokenTagsDrawAsText) {
    auto* text = Full("Label", canvas->gameObject())->AddComponent<Text>();
    text->fontSize = 10;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {0, 0, 1, 1};
    // Counts the blue pixels of a new frame as a rough measure of how much text was drawn.
    const auto ink = [&] {
        Draw();
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += At(x, y).b > 100;
        return n;
    };
    text->text = "H";
    const int small = ink();
    text->text = "<size=30>H</size>";
    // Three times the size covers about nine times the area; 4 leaves room for the soft edges of
    // small glyphs.
    EXPECT_GT(ink(), 4 * small);
    text->text = "<size=x>H";  // not a tag: drawn as it stands, wider than the H alone
    // Drawn as it stands the string has nine characters, so it needs far more ink than the single
    // H. Had the tag been swallowed, the count would equal small.
    EXPECT_GT(ink(), 3 * small);
}

}  // namespace
