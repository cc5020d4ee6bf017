// The content loader as the game uses it: one scene or template of a private copy of
// content/ is replaced by the input, loaded through the real registry and stepped two frames.
// The input's first line names the file it replaces ("scenes/Sandbox.json"); a name that is
// no file picks one by its hash, so every input lands somewhere.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/GameSetup.h"

namespace fs = std::filesystem;

namespace {

struct Content {
    fs::path root, data;
    std::vector<std::string> files;           // relative, sorted
    std::map<std::string, std::string> text;  // the originals, to put back
};

Content& Private() {
    static Content c;
    return c;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void RemovePrivateCopy() {
    std::error_code ec;
    fs::remove_all(Private().root.parent_path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::Init(engine::log::Level::Off);
    std::string tmpl = (fs::temp_directory_path() / "stillhouse-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        fuzz::Broken("no temporary folder");
    }
    Content& c = Private();
    c.root = fs::path(tmpl) / "content";
    c.data = fs::path(tmpl) / "data";
    fs::copy(STILLHOUSE_CONTENT_DIR, c.root, fs::copy_options::recursive);
    fs::create_directory(c.data);
    for (const char* dir : {"scenes", "Resources"}) {
        for (const auto& e : fs::recursive_directory_iterator(c.root / dir)) {
            if (e.is_regular_file() && e.path().extension() == ".json") {
                const std::string rel = fs::relative(e.path(), c.root).string();
                c.files.push_back(rel);
                c.text[rel] = ReadAll(e.path());
            }
        }
    }
    std::sort(c.files.begin(), c.files.end());
    std::atexit(RemovePrivateCopy);
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Content& c = Private();
    const std::string_view input = fuzz::Text(data, size);
    const size_t newline = input.find('\n');
    const std::string first(input.substr(0, newline));
    const std::string_view body =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    std::string file = first;
    if (!c.text.count(file)) {
        file = c.files[std::hash<std::string>{}(first) % c.files.size()];
    }

    // A scene loads by its name; a template is placed by a scene of its own, as content places it.
    std::string scene;
    if (file.starts_with("scenes/")) {
        scene = file.substr(7, file.size() - 7 - 5);
    } else {
        const std::string path = file.substr(10, file.size() - 10 - 5);  // "Resources/" ... ".json"
        scene = "FuzzPlacement";
        Write(c.root / "scenes" / "FuzzPlacement.json",
              "{\"objects\": [{\"id\": \"placed\", \"template\": \"" + path + "\"}]}");
    }
    Write(c.root / file, body);
    {
        engine::WorldOptions options{1, c.root.string(), c.data.string()};
        options.maxObjectsPerLoad = 20'000;  // keeps each run short; the cap itself is what is tested
        engine::World world(options);
        world.MakeCurrent();
        std::string error;
        if (engine::PrepareWorldAndLoad(world, scene, error)) {
            world.Step(1.f / 60.f);
            world.Step(1.f / 60.f);
        } else if (error.empty()) {
            fuzz::Broken("a load failed without a message");
        }
    }
    Write(c.root / file, c.text[file]);
    return 0;
}
