// Frame cost of animators and sound sources, and the allocations a frame makes once they run
// (none expected), plus the time to synthesise a clip from a recipe.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/AllocationCounter.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/AssetRegistry.h"
#include "engine/serial/ComponentRegistry.h"

// Times whole world steps with many animators or sound sources, and the synthesis of clips from
// recipes. The two frame benchmarks build a world, warm it up, then time Step and divide the
// allocations counted meanwhile by the iterations. The synthesis benchmarks read their recipes
// before timing starts, so file access and parsing stay out of the result. ContentContext gives
// them asset loading without a scene.
STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

using namespace engine;

// The least a loader needs: errors go to the log, and object references are dropped without their
// callback being called, as there is no scene to look in.
struct ContentContext : LoadContext {
    void Error(std::string message) override { log::Error("{}", message); }
    void ResolveObject(const nlohmann::json&, std::function<void(GameObject*)>) override {}
    std::shared_ptr<const void> LoadAsset(std::type_index type, const nlohmann::json& path) override {
        // Null covers both an unregistered type and a path that is not a string; callers must
        // check for it.
        const auto* loader = AssetRegistry::Instance().Find(type);
        if (!loader || !path.is_string()) return nullptr;
        AssetSource s{path.get<std::string>(),
                      std::string(STILLHOUSE_CONTENT_DIR) + "/" + path.get<std::string>(), nullptr};
        // Passes itself on, so whatever the loader reports or loads in turn comes back through
        // this context.
        return (*loader)(s, *this);
    }
};

// Runs again whenever the library calls a frame benchmark, which it may do several times while it
// settles the iteration count.
void Register() {
    RegisterAnimComponents(ComponentRegistry::Instance());
    RegisterAudioComponents(ComponentRegistry::Instance());
}

// Monsters walking: each animator advances its walk clip and poses a child every frame.
void BM_AnimatorsFrame(benchmark::State& state) {
    Register();
    ContentContext ctx;
    // The asset comes back without its type, so the cast must name the same type as the typeid.
    auto controller = std::static_pointer_cast<const AnimatorController>(
        ctx.LoadAsset(typeid(AnimatorController), "assets/animators/Monster.json"));
    if (!controller) {
        state.SkipWithError("Monster animator did not load");
        return;
    }
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* m = world.CreateGameObject("Monster");
        world.CreateGameObject("Body", &m->transform());
        auto* a = m->AddComponent<Animator>();
        a->SetController(controller);
        a->SetFloat("Speed", 1.5f);
    }
    // Ten untimed steps let first-frame allocations happen before counting starts.
    for (int i = 0; i < 10; ++i) world.Step(1.f / 60);
    const long long before = bench::AllocationCount();
    for (auto _ : state) world.Step(1.f / 60);
    // An average: 500 allocations over 1000 steps show as 0.5, so even an occasional one is
    // visible.
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
// One against 32 separates the world's fixed cost from the cost per animator.
BENCHMARK(BM_AnimatorsFrame)->Arg(1)->Arg(32);

// Sound sources on the null output: positional ones follow their objects every frame.
void BM_AudioSourcesFrame(benchmark::State& state) {
    Register();
    World world;
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = 22050;
    // One second of silence at this rate.
    clip->samples.assign(22050, 0.f);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* s = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        // Sixty steps make up a simulated second, so without looping the clip could run out while
        // it is being timed.
        s->SetLoop(true);
        s->SetSpatialBlend(1);
        s->Play();
        s->PlayOneShot(clip, 0.5f);
    }
    for (int i = 0; i < 10; ++i) world.Step(1.f / 60);
    const long long before = bench::AllocationCount();
    for (auto _ : state) world.Step(1.f / 60);
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioSourcesFrame)->Arg(1)->Arg(64);

// A footstep recipe (0.18 s at 22 050 Hz, two layers): made once when content loads.
void BM_SynthesizeStep(benchmark::State& state) {
    SynthRecipe recipe;
    std::string error;
    ContentContext ctx;
    nlohmann::json doc;
    if (!AssetRegistry::ReadJsonFile(std::string(STILLHOUSE_CONTENT_DIR) + "/audio/Step.json", doc, ctx) ||
        !SynthRecipe::FromJson(doc, recipe, error)) {
        state.SkipWithError("Step recipe did not load");
        return;
    }
    // DoNotOptimize keeps the compiler from dropping a clip nobody uses.
    for (auto _ : state) benchmark::DoNotOptimize(Synthesize(recipe, "Step"));
}
BENCHMARK(BM_SynthesizeStep);

// Every recipe under content/audio, as a cold start makes them while the first scenes load.
void BM_SynthesizeEveryClip(benchmark::State& state) {
    std::vector<SynthRecipe> recipes;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(STILLHOUSE_CONTENT_DIR) + "/audio")) {
        if (entry.path().extension() != ".json") continue;
        SynthRecipe recipe;
        std::string error;
        ContentContext ctx;
        nlohmann::json doc;
        // A recipe that fails to read or parse is skipped, so the clip counter shows how many
        // really took part.
        if (AssetRegistry::ReadJsonFile(entry.path().string(), doc, ctx) &&
            SynthRecipe::FromJson(doc, recipe, error))
            recipes.push_back(recipe);
    }
    if (recipes.empty()) {
        state.SkipWithError("no recipes under content/audio");
        return;
    }
    // One iteration makes the whole set; divide the time by the counter for the average per clip.
    for (auto _ : state) {
        for (const auto& r : recipes) benchmark::DoNotOptimize(Synthesize(r, "clip"));
    }
    state.counters["clips"] = static_cast<double>(recipes.size());
}
BENCHMARK(BM_SynthesizeEveryClip)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
