// Content that nests or multiplies without end stops with one message instead of taking the
// stack or the memory.
#include <gtest/gtest.h>
#include <pthread.h>

#include "SerialFixture.h"
#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ContentScenes.h"
#include "engine/serial/LoadSession.h"

using namespace engine;
using namespace serialtest;

namespace {

// The name as a "template" key writes it. The file itself adds "Resources/" in front and ".json"
// behind.
std::string Link(int i) {
    return "Prefabs/Chain" + std::to_string(i);
}

// Chain0 places Chain1 ... places Chain<n-1>; the scene "Chain" places Chain0.
void WriteChain(const ScratchContent& content, int n) {
    for (int i = 0; i < n; ++i) {
        std::string text = "{\"id\": \"r\"";
        if (i + 1 < n) text += ",\n\"children\": [{\"id\": \"next\", \"template\": \"" + Link(i + 1) + "\"}]";
        content.Write("Resources/" + Link(i) + ".json", text + "}");
    }
    content.Write("scenes/Chain.json", "{\"objects\": [{\"id\": \"c\", \"template\": \"Prefabs/Chain0\"}]}");
}

// Fan<i> places ten copies of Fan<i-1>; Fan0 is one object.
void WriteFan(const ScratchContent& content, int levels) {
    content.Write("Resources/Prefabs/Fan0.json", "{\"id\": \"r\"}");
    // levels counts the files, so the top one is Fan<levels-1>. Each level makes one root and ten
    // copies of the level below: 1, 11, 111 and so on.
    for (int i = 1; i < levels; ++i) {
        std::string children;
        for (int k = 0; k < 10; ++k) {
            // The ids c0 to c9 have to differ, because an id used twice in one file is an error of
            // its own.
            children += std::string(k ? ", " : "") + "{\"id\": \"c" + std::to_string(k) +
                        "\", \"template\": \"Prefabs/Fan" + std::to_string(i - 1) + "\"}";
        }
        content.Write("Resources/Prefabs/Fan" + std::to_string(i) + ".json",
                      "{\"id\": \"r\", \"children\": [" + children + "]}");
    }
    content.Write("scenes/Fan.json", "{\"objects\": [\n{\"id\": \"f\",\n\"template\": \"Prefabs/Fan" +
                                         std::to_string(levels - 1) + "\"}]}");
}

// Runs `load` on a thread with a phone loader's 1 MB stack.
bool OnSmallStack(const std::function<bool()>& load) {
#ifdef __EMSCRIPTEN__
    return load();  // no threads on the web: the web build links these tests with a 1 MB stack
#else
    struct Job {
        const std::function<bool()>* load;
        bool result = false;
    } job{&load};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 1 << 20);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        j->result = (*j->load)();
        return nullptr;
    };
    EXPECT_EQ(pthread_create(&thread, &attr, run, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    return job.result;
#endif
}

}  // namespace

TEST(ContentLimits, TemplateChainsNestUpToTheLimitOnASmallStack) {
    ScratchContent content;
    WriteChain(content, static_cast<int>(LoadSession::MaxTemplateNesting));
    auto world = MakeWorld(content.root());
    UseContentScenes(*world);
    EXPECT_TRUE(OnSmallStack([&] { return world->sceneManager().LoadScene("Chain"); }));
    // A placement and the root of the template it places are one object, so 64 files give 64
    // objects, with none extra for the scene's own entry.
    EXPECT_EQ(world->sceneManager().GetActiveScene()->objects().size(), LoadSession::MaxTemplateNesting);
}

TEST(ContentLimits, ADeeperChainIsOneErrorNamingTheChain) {
    // 65 is the first length past the limit. 3000 shows that loading stops at the limit and
    // doesn't first follow the chain to its end.
    for (int n : {65, 3000}) {
        SCOPED_TRACE(n);
        ScratchContent content;
        WriteChain(content, n);
        auto world = MakeWorld(content.root());
        UseContentScenes(*world);
        log::CaptureSink sink;
        EXPECT_FALSE(OnSmallStack([&] { return world->sceneManager().LoadScene("Chain"); }));
        ASSERT_EQ(sink.lines().size(), 1u);
        const std::string& line = sink.lines()[0].text;
        // Pointed at the placement that went one level too deep.
        EXPECT_NE(line.find("Resources/Prefabs/Chain63.json:2: templates nest deeper than 64 levels: "
                            "Prefabs/Chain0 -> Prefabs/Chain1 -> "),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find("Prefabs/Chain62 -> Prefabs/Chain63 -> Prefabs/Chain64"), std::string::npos)
            << line;
        // The failed load leaves the scene the world started with as the active one.
        EXPECT_EQ(world->sceneManager().GetActiveScene()->name(), "Untitled");
    }
}

TEST(ContentLimits, ObjectsDeepInEveryTemplateOfAChainStopAtTheObjectNestingLimit) {
    // Each file nests children as deep as JSON allows it; together they would not fit a 1 MB stack.
    ScratchContent content;
    for (int i = 0; i < 64; ++i) {
        std::string open, close;
        for (int d = 0; d < 120; ++d) {
            open += "{\"id\": \"d" + std::to_string(d) + "\", \"children\": [\n";
            close += "]}";
        }
        const std::string inner =
            i + 1 < 64 ? "{\"id\": \"next\", \"template\": \"" + Link(i + 1) + "\"}" : "{\"id\": \"leaf\"}";
        content.Write("Resources/" + Link(i) + ".json", open + inner + close);
    }
    content.Write("scenes/Chain.json", "{\"objects\": [{\"id\": \"c\", \"template\": \"Prefabs/Chain0\"}]}");
    auto world = MakeWorld(content.root());
    UseContentScenes(*world);
    log::CaptureSink sink;
    EXPECT_FALSE(OnSmallStack([&] { return world->sceneManager().LoadScene("Chain"); }));
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_NE(
        sink.lines()[0].text.find(
            "Resources/Prefabs/Chain2.json:14: objects nest deeper than 256 levels, templates included"),
        std::string::npos)
        << sink.lines()[0].text;
}

TEST(ContentLimits, ObjectsPerLoadAreCappedNamingTheTemplate) {
    ScratchContent content;
    WriteFan(content, 8);  // ten million objects
    RegisterTestTypes();
    WorldOptions options{1, content.root(), {}};
    // The worlds are built directly here and not by MakeWorld, because the cap is an option given
    // at construction.
    options.maxObjectsPerLoad = 5000;
    World world(options);
    UseContentScenes(world);
    log::CaptureSink sink;
    EXPECT_FALSE(world.sceneManager().LoadScene("Fan"));
    ASSERT_EQ(sink.lines().size(), 1u);
    // The error points at the scene's own placement and its template, not at the nested file where
    // the count happened to run over.
    EXPECT_NE(sink.lines()[0].text.find(
                  "scenes/Fan.json:3: the template 'Prefabs/Fan7' makes more than 5000 objects in one load"),
              std::string::npos)
        << sink.lines()[0].text;
    // The step lets objects of the abandoned load that still await destruction go before the
    // count. The sum runs over the loaded scenes, so a half-built one would show up too.
    world.Step(1.f / 60);
    size_t alive = 0;
    for (Scene* s : world.loadedScenes()) alive += s->objects().size();
    EXPECT_EQ(alive, 0u);

    // Under the cap the same kind of content loads; the cap counts each load on its own.
    ScratchContent small;
    // Three levels make 1 + 10 + 100 = 111 objects, well under the cap of 5000 that options still
    // carries.
    WriteFan(small, 3);
    options.contentDir = small.root();
    World fits(options);
    UseContentScenes(fits);
    ASSERT_TRUE(fits.sceneManager().LoadScene("Fan"));
    EXPECT_EQ(fits.sceneManager().GetActiveScene()->objects().size(), 111u);
    ASSERT_TRUE(fits.sceneManager().LoadScene("Fan"));
}

TEST(ContentLimits, AFanPastTheDefaultCapFailsBeforeAnyTemplateIsBuilt) {
    ScratchContent content;
    WriteFan(content, 7);  // 1,111,111 objects: ten per level, seven levels
    RegisterTestTypes();
    World world({1, content.root(), {}});
    UseContentScenes(world);
    log::CaptureSink sink;
    EXPECT_FALSE(world.sceneManager().LoadScene("Fan"));
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_NE(sink.lines()[0].text.find("the template 'Prefabs/Fan6' makes more than 1000000 objects"),
              std::string::npos)
        << sink.lines()[0].text;
    // Counted from the files: not one template was validated (each validation builds a copy).
    EXPECT_EQ(world.Get<Assets>().size(), 0u);
}
