// The art the content ships: every material, mesh and texture loads and is usable by the
// renderer, and every clip the content names is a recipe that makes an audible sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "game/GameSetup.h"
#include "support/FolderLoadContext.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Loads the shipped art file by file and measures the result: winding and normals of meshes, sides
// of textures, loudness of clips, and whether the monster's pose tracks find their parts. The file
// lists are read from disk when the tests run, so new art is covered as soon as it is there. The
// fixture prepares a short-lived world for the loaders it registers; the mesh, texture and clip
// tests then load through `ctx`, while the monster test builds a world of its own.
const fs::path kContent = STILLHOUSE_CONTENT_DIR;

// Paths come back relative to the content root, not to `folder`, and with forward slashes, so they
// equal the clip paths written in the content. The extension includes its dot. A missing folder
// gives an empty list, where the directory iterator would throw.
std::vector<std::string> FilesUnder(const std::string& folder, const std::string& extension) {
    std::vector<std::string> paths;
    if (!fs::is_directory(kContent / folder)) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(kContent / folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            paths.push_back(fs::relative(entry.path(), kContent).generic_string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Clips of sources that loop: {"type": "AudioSource", "fields": {"clip": ..., "loop": true}}.
void CollectLoopingClips(const nlohmann::json& v, std::set<std::string>& out) {
    if (v.is_object()) {
        if (v.value("type", "") == "AudioSource" && v.contains("fields")) {
            const auto& f = v["fields"];
            if (f.value("loop", false) && f.contains("clip") && f["clip"].is_string()) out.insert(f["clip"]);
        }
    }
    // Ranging over a JSON object visits its values, so one loop serves both kinds. A matched
    // source is searched further too, for sources nested below it.
    if (v.is_array() || v.is_object()) {
        for (const auto& item : v) CollectLoopingClips(item, out);
    }
}

void CollectClipPaths(const nlohmann::json& v, std::set<std::string>& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        // A prefix test, wherever in the document the string stands; object keys are not looked
        // at.
        if (s.rfind("audio/", 0) == 0) out.insert(s);
    } else if (v.is_array() || v.is_object()) {
        for (const auto& item : v) CollectClipPaths(item, out);
    }
}

struct ArtContent : ::testing::Test {
    void SetUp() override {
        engine::World world({1, kContent.string(), data.path().string()});
        std::string error;
        ASSERT_TRUE(engine::PrepareWorld(world, error)) << error;  // registers the loaders
    }
    test::TempDir data;
    test::FolderLoadContext ctx{kContent.string()};
};

}  // namespace

TEST_F(ArtContent, EveryMeshHasNormalsAndTextureCoordinates) {
    const auto meshes = FilesUnder("meshes", ".obj");
    ASSERT_FALSE(meshes.empty());
    for (const auto& path : meshes) {
        SCOPED_TRACE(path);
        auto mesh = ctx.Load<engine::Mesh>(path);
        ASSERT_NE(mesh, nullptr) << ctx.AllErrors();
        // 12 indices are four triangles, the fewest that close a solid.
        EXPECT_GE(mesh->indices.size(), 12u);
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        for (const auto& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-2f);
        // Triangles face the way their normals say (the renderer's winding), so culling them
        // one day hides no front.
        int against = 0;
        for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
            const auto a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
            const auto face =
                glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
            const auto n = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
            // A front's cross product has to point against the normals. With corners (0,0,0),
            // (1,0,0), (0,1,0) and normals +z the product is +z, the dot product 3, and the
            // triangle counts as wrong; listed the other way round it gives -3 and passes.
            // Triangles without area give 0 and are let through.
            if (glm::dot(face, n) > 1e-9f) ++against;
        }
        EXPECT_EQ(against, 0);
    }
}

TEST_F(ArtContent, EveryTextureTilesAndEveryMaterialLoads) {
    const auto textures = FilesUnder("textures", ".png");
    ASSERT_FALSE(textures.empty());
    for (const auto& path : textures) {
        SCOPED_TRACE(path);
        auto sprite = ctx.Load<engine::Sprite>(path);
        ASSERT_NE(sprite, nullptr) << ctx.AllErrors();
        // Repeated and mipmapped on phones too: sides of powers of two.
        const int w = static_cast<int>(sprite->size.x), h = static_cast<int>(sprite->size.y);
        // A power of two shares no bit with the number below it: 256 & 255 is 0, but 192 & 191 is
        // 128. Zero would pass that test too, hence the check for above 0.
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0 && h > 0 && (h & (h - 1)) == 0) << w << "x" << h;
    }
    for (const auto& path : FilesUnder("materials", ".json")) {
        SCOPED_TRACE(path);
        auto material = ctx.Load<engine::Material>(path);
        ASSERT_NE(material, nullptr) << ctx.AllErrors();
        // A tile size without a texture would repeat nothing.
        if (material->HasProperty("_TileSize")) {
            EXPECT_NE(material->texture, nullptr);
            EXPECT_GT(material->GetFloat("_TileSize"), 0.0f);
        }
    }
}

TEST_F(ArtContent, EveryClipTheContentNamesIsAnAudibleRecipe) {
    std::set<std::string> named, looping;
    for (const auto& path : FilesUnder("", ".json")) {
        // A string inside a recipe does not count as naming a clip; the recipes are added from
        // disk below.
        if (path.rfind("audio/", 0) == 0) continue;
        std::ifstream in(kContent / path);
        // Parsing without exceptions: text that is not JSON gives a discarded value, in which both
        // collectors find nothing.
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        CollectClipPaths(doc, named);
        CollectLoopingClips(doc, looping);
    }
    EXPECT_FALSE(looping.empty());
    ASSERT_FALSE(named.empty());
    // Names and recipes on disk together: a name without a file fails to load, and a recipe that
    // nothing names is still measured.
    std::set<std::string> all(named);
    for (const auto& path : FilesUnder("audio", ".json")) all.insert(path);
    for (const auto& path : all) {
        SCOPED_TRACE(path);
        auto clip = ctx.Load<engine::AudioClip>(path);
        ASSERT_NE(clip, nullptr) << ctx.AllErrors();
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_GT(peak, 0.05f) << "as good as silent";
        // An empty clip has failed above already, but EXPECT lets the test run on, and front() and
        // back() need a sample.
        if (looping.count(path) && !clip->samples.empty()) {
            // The end runs into the start again: a jump there clicks on every loop.
            EXPECT_NEAR(clip->samples.back(), clip->samples.front(), 0.05f) << "a click at the loop's seam";
        }
    }
}

// The figure's pose clips name its parts by path: a renamed or moved part would stand still.
TEST_F(ArtContent, EveryMonsterClipPosesPartsTheTemplateHas) {
    // The template is made of components, so the game's own types are registered before anything
    // loads it.
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::World world({1, kContent.string(), data.path().string()});
    std::string error;
    ASSERT_TRUE(engine::PrepareWorld(world, error)) << error;
    auto prefab = engine::Resources::Load(world, "Prefabs/Monster");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* monster = engine::Instantiate(prefab, {0, 0, 0}, engine::math::Identity());
    ASSERT_NE(monster, nullptr);
    auto* animator = monster->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator && animator->controller);
    for (const char* state : {"Idle", "Walk", "Run", "Attack", "AttackBed", "Rage"}) {
        SCOPED_TRACE(state);
        const int index = animator->controller->FindState(state);
        ASSERT_GE(index, 0);
        const auto& clip = animator->controller->states[static_cast<size_t>(index)].clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->tracks.size(), 4u);
        for (const auto& track : clip->tracks) {
            EXPECT_NE(monster->transform().Find(track.path), nullptr) << track.path;
        }
    }
}
