/*
 * Checks the data that drawing is based on, without drawing: materials, particles, the lists of
 * active components, sprites and meshes. Component tests build objects in a World, change fields
 * or active state, and read the result back through getters. Where a component starts by itself on
 * activation, its object is kept inactive until the fields are set. Decoders and parsers are fed
 * bytes or text; bad input has to give an empty result. The sprite loader is fetched from
 * AssetRegistry after registration and reports through a LoadContext, which the tests then
 * inspect.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/AssetRegistry.h"
#include "support/FolderLoadContext.h"

using namespace engine;

namespace {

TEST(Material, InstancesAreIndependentOfTheSharedAssetAndOfEachOther) {
    World world;
    auto shared = std::make_shared<Material>();
    shared->SetFloat("_Transparency", 1.0f);
    auto* a = world.CreateGameObject("a")->AddComponent<MeshRenderer>();
    auto* b = world.CreateGameObject("b")->AddComponent<MeshRenderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    // Assigning a shared material makes no instance. The first material() call does, so this check
    // has to come before the writes below.
    EXPECT_FALSE(a->hasMaterialInstance());
    a->material().SetFloat("_Transparency", 0.25f);
    a->material().color = Color::Red();
    EXPECT_FLOAT_EQ(a->activeMaterial().GetFloat("_Transparency"), 0.25f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Transparency"), 1.0f);
    // b has no instance yet, so its activeMaterial() is the shared asset, which a's writes must
    // not have reached.
    EXPECT_FLOAT_EQ(b->activeMaterial().GetFloat("_Transparency"), 1.0f);
    EXPECT_EQ(b->activeMaterial().color, Color::White());
    EXPECT_EQ(&a->material(), &a->material()) << "one instance per renderer";

    b->material().SetFloat("_Transparency", 0.5f);
    EXPECT_FLOAT_EQ(a->activeMaterial().GetFloat("_Transparency"), 0.25f);

    // The second argument is what GetFloat returns for a property the material doesn't hold.
    EXPECT_FLOAT_EQ(b->activeMaterial().GetFloat("_Missing", 7.0f), 7.0f);
    // Setting the shared material drops a's instance, and with no shared one left activeMaterial()
    // falls back to the default, so it still has a material to refer to.
    a->SetSharedMaterial(nullptr);
    EXPECT_FALSE(a->hasMaterialInstance());
    EXPECT_EQ(&a->activeMaterial(), Material::Default().get());
}

TEST(ParticleSystem, PlayStopAndNonLoopingEnd) {
    World world;
    world.MakeCurrent();
    GameObject* go = world.CreateGameObject("fx");
    // Keeps the component from starting before its fields are set: activation further down is what
    // reads playOnAwake.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rate = 20;
    ps->lifetime = 0.25f;
    ps->maxParticles = 4;
    go->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 4) << "capped by the buffer";
    ps->Simulate(0.4f);  // emission ends at 0.5 s; the last particles still live
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // This brings the play to 0.9 s. A particle born at the last moment of emission, 0.5 s, lives
    // until 0.75 s, so none can be left.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a finished non-looping play stops by itself";

    // At 20 particles per second, 0.1 s gives about two, both younger than their 0.25 s lifetime
    // when Stop() comes. Stop() only ends the emission, while Stop(true) removes the living
    // particles as well.
    ps->looping = true;
    ps->Play();
    ps->Simulate(0.1f);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive()) << "stopping lets living particles finish";
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, PlaysOnAwakeMovesWithGameTimeAndBadCapacityIsSafe) {
    World world;
    world.MakeCurrent();
    GameObject* go = world.CreateGameObject("fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    // A negative capacity has to act as no room at all: the burst of 5 yields no particle, yet the
    // system counts as playing.
    ps->maxParticles = -3;
    ps->burst = 5;
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    GameObject* go2 = world.CreateGameObject("fx2");
    auto* ps2 = go2->AddComponent<ParticleSystem>();  // plays on awake with defaults
    // Without a rate or a spread, the one emitted particle flies straight along z, so its position
    // can be worked out.
    ps2->rate = 0;
    ps2->speed = 2;
    ps2->spread = 0;
    ps2->Emit(1);
    world.clock().timeScale = 0;
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(ps2->particles()[0].position.z, 0.0f) << "paused game, frozen particles";
    world.clock().timeScale = 1;
    // The same 0.1 s step that moved nothing at time scale 0 now moves the particle by speed 2
    // times 0.1 s, which is 0.2.
    world.Step(0.1f);
    EXPECT_NEAR(ps2->particles()[0].position.z, 0.2f, 1e-4f);
}

TEST(RenderScene, ListsOnlyActiveEnabledComponents) {
    World world;
    GameObject* go = world.CreateGameObject("lamp");
    auto* light = go->AddComponent<Light>();
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto& scene = world.Get<RenderScene>();
    EXPECT_EQ(scene.lights().size(), 1u);
    EXPECT_EQ(scene.spriteRenderers().size(), 1u);
    go->SetActive(false);
    EXPECT_TRUE(scene.lights().empty());
    // The object is made active again first, so that the disabled component alone accounts for the
    // empty list.
    go->SetActive(true);
    light->SetEnabled(false);
    EXPECT_TRUE(scene.lights().empty());
    sprite->SetAlpha(0.3f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.3f);
}

// A file that can't be opened gives an empty vector, not a failure, so a wrong fixture path shows
// up later as a decoding error. Binary mode keeps the bytes from being translated.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Sprite, DecodesPngAndRejectsOtherBytes) {
    std::string error;
    auto s = Sprite::DecodePng(ReadFile(STILLHOUSE_FIXTURES_DIR "/render/two_pixels.png"), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->size, Vector2(2, 1));
    // Two pixels of four bytes each. Bytes 4 to 7 belong to the second pixel, so indices 6 and 7
    // are its third and fourth channel. The size is asserted because the lines below index into
    // the vector.
    ASSERT_EQ(s->pixels.size(), 8u);
    EXPECT_EQ(s->pixels[0], 255);
    EXPECT_EQ(s->pixels[6], 255);
    EXPECT_EQ(s->pixels[7], 128);
    EXPECT_FALSE(s->isProcedural());

    EXPECT_FALSE(Sprite::DecodePng(ReadFile(STILLHOUSE_FIXTURES_DIR "/render/not_a_png.png"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Sprite::DecodePng({}, error));
}

// Collects the loader's complaints as the content loader would.
struct Errors : LoadContext {
    std::vector<std::string> messages;
    void Error(std::string m) override { messages.push_back(std::move(m)); }
    void ResolveObject(const nlohmann::json&, std::function<void(GameObject*)>) override {}
    // Nested assets come back as null here. A source that names another asset needs a context that
    // really loads, such as the FolderLoadContext further down.
    std::shared_ptr<const void> LoadAsset(std::type_index, const nlohmann::json&) override { return nullptr; }
};

TEST(Sprite, LoaderReadsIconsAndReportsBadSources) {
    // Registration has to come first, or Find has no sprite loader to return.
    RegisterSpriteLoader();
    const AssetLoader* load = AssetRegistry::Instance().Find(typeid(Sprite));
    ASSERT_TRUE(load);
    Errors ctx;
    // The braces hold the name as content writes it, the file to open and a JSON value. An icon
    // needs only the name: the part after "icon:" becomes the sprite's icon. The cast is right
    // because the loader was looked up by typeid(Sprite).
    auto icon = std::static_pointer_cast<const Sprite>((*load)({"icon:ear", "", nullptr}, ctx));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon, "ear");
    EXPECT_TRUE(ctx.messages.empty());

    const std::string dir = STILLHOUSE_FIXTURES_DIR "/render/";
    auto png = (*load)({"render/two_pixels.png", dir + "two_pixels.png", nullptr}, ctx);
    EXPECT_TRUE(png);
    EXPECT_FALSE((*load)({"render/not_a_png.png", dir + "not_a_png.png", nullptr}, ctx));
    EXPECT_FALSE((*load)({"render/missing.png", dir + "missing.png", nullptr}, ctx));
    EXPECT_FALSE((*load)({"render/x.bmp", dir + "x.bmp", nullptr}, ctx));
    EXPECT_FALSE((*load)({"icon:", "", nullptr}, ctx));
    // One message for each refusal: bytes that aren't a PNG, a missing file, a .bmp and an icon
    // without a name. The context is shared by the whole test, so this also shows that the good
    // sources added none.
    EXPECT_EQ(ctx.messages.size(), 4u);
}

// A description may stand for a picture, so content can swap a drawn icon for an image without
// touching every file that names it.
TEST(Sprite, DescriptionNamingAnImageLoadsThatImage) {
    RegisterSpriteLoader();
    test::FolderLoadContext ctx(STILLHOUSE_FIXTURES_DIR);
    auto picture = ctx.Load<Sprite>("render/picture.json");
    ASSERT_TRUE(picture) << ctx.AllErrors();
    EXPECT_FALSE(picture->isProcedural());
    EXPECT_EQ(picture->size, Vector2(2, 1));
    // The picture has to be a .png path, so a description can't lead on to another description.
    // The refusal gives null and a single error.
    EXPECT_EQ(ctx.Load<Sprite>("render/picture_of_itself.json"), nullptr);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("must be the path of a .png file"), std::string::npos);
}

TEST(Mesh, ParsesObjFacesAndReportsBadLines) {
    std::string error;
    auto quad = Mesh::ParseObj(
        "# quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 -1\nf 1/1/1 2/1/1 3/1/1 4/1/1\n", error);
    ASSERT_TRUE(quad) << error;
    EXPECT_EQ(quad->positions.size(), 4u);
    // OBJ counts vertices from 1, the mesh from 0. The four-cornered face is split as a fan around
    // its first corner: 1 2 3 4 becomes the triangles 0 1 2 and 0 2 3.
    EXPECT_EQ(quad->indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(quad->normals[2], Vector3(0, 0, -1));

    // Negative indices count back from the latest vertex: after three vertices, -3 is the first
    // and -1 the third.
    auto negative = Mesh::ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", error);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->indices.size(), 3u);

    EXPECT_FALSE(Mesh::ParseObj("v 0 0 0\nf 1 2 3\n", error));
    EXPECT_EQ(error, "line 2: vertex index out of range");
    EXPECT_FALSE(Mesh::ParseObj("v 0 zero 0\n", error));
    // Both vertices exist here; the face fails because two corners make no triangle.
    EXPECT_FALSE(Mesh::ParseObj("v 0 0 0\nv 0 0 0\nf 1 2\n", error));
}

}  // namespace
