/*
 * Supplies the component, data types and worlds that content loading is tested against. Mover
 * declares its fields through Describe and records in Awake what had been filled in by then, so a
 * test can check the order of loading. MakeWorld registers the types before it builds a world over
 * a content root, which may be the fixture directory or a ScratchContent copy that a test can
 * change.
 */
#pragma once
// Types and a world shared by the content loader tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/World.h"
#include "engine/serial/AssetRegistry.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Template.h"

namespace serialtest {

enum class Gait { Walk, Run };

}  // namespace serialtest

// The names stand in enumerator order, Walk at 0 and Run at 1, so a new gait needs its name at the
// same position. The specialisation has to come before the code in Mover that describes the gait
// field.
template <>
struct engine::EnumNames<serialtest::Gait> {
    static constexpr std::array<std::string_view, 2> names{"Walk", "Run"};
};

namespace serialtest {

struct Tuning {
    float hearing = 0;
    std::string name;
    static void Describe(engine::Fields<Tuning>& f) {
        f.Add("hearing", &Tuning::hearing).Add("name", &Tuning::name);
    }
};

struct Settings {
    float radius = 0;
    bool loud = false;
    static void Describe(engine::Fields<Settings>& f) {
        f.Add("radius", &Settings::radius).Add("loud", &Settings::loud);
    }
};

struct Mover : engine::Component {
    static constexpr const char* TypeName = "Mover";
    float speed = 0;
    int count = 0;
    Gait gait = Gait::Walk;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Mover> partner;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    std::vector<engine::Vector3> points;
    engine::Color tint{1, 1, 1, 1};
    Settings settings;
    std::shared_ptr<const Tuning> tuning;
    std::shared_ptr<const engine::Template> spawn;

    // What creation saw: fields and links must already be in place.
    bool awoke = false;
    // Starts at -1 rather than the 0 that speed starts with, so an Awake that never ran differs
    // from one that ran too early.
    float speedAtAwake = -1;
    bool targetAtAwake = false;
    bool partnerAtAwake = false;
    void Awake() override {
        awoke = true;
        speedAtAwake = speed;
        targetAtAwake = static_cast<bool>(target);
        partnerAtAwake = static_cast<bool>(partner);
    }

    static void Describe(engine::Fields<Mover>& f) {
        f.Add("speed", &Mover::speed)
            .Add("count", &Mover::count)
            .Add("gait", &Mover::gait)
            .Add("target", &Mover::target)
            .Add("partner", &Mover::partner)
            .Add("anchor", &Mover::anchor)
            .Add("waypoints", &Mover::waypoints)
            .Add("points", &Mover::points)
            .Add("tint", &Mover::tint)
            .Add("settings", &Mover::settings)
            .Add("tuning", &Mover::tuning)
            .Add("spawn", &Mover::spawn);
    }
};

/// Not registered: copies leave it out.
struct Unlisted : engine::Component {};

inline void RegisterTestTypes() {
    engine::ComponentRegistry::Instance().Register<Mover>();
    engine::AssetRegistry::Instance().RegisterDataAsset<Tuning>();
}

inline std::string FixtureRoot() {
    return std::string(STILLHOUSE_FIXTURES_DIR) + "/serial";
}

/// A world over a content root, with the layer names the fixtures use.
inline std::unique_ptr<engine::World> MakeWorld(const std::string& root) {
    // Runs for each world made, so both registries are given the same types repeatedly within one
    // test program.
    RegisterTestTypes();
    auto world = std::make_unique<engine::World>(engine::WorldOptions{1, root, {}});
    world->layers().SetName(9, "Wall");
    return world;
}

/// A scratch content root: the fixture content plus files written by a test.
class ScratchContent {
  public:
    ScratchContent() {
        namespace fs = std::filesystem;
        static int made = 0;
        // The process id separates test programs running at once, and the counter separates
        // several roots within one program.
        _root = fs::temp_directory_path() /
                ("stillhouse-serial-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        // A directory left by an earlier process with the same id would otherwise mix its files
        // into this copy.
        fs::remove_all(_root);
        fs::copy(FixtureRoot(), _root, fs::copy_options::recursive);
    }
    ~ScratchContent() { std::filesystem::remove_all(_root); }
    void Write(const std::string& relative, const std::string& text) const {
        auto file = _root / relative;
        // An ofstream does not create missing directories, so a file in a new subfolder would
        // silently not be written.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string root() const { return _root.string(); }

  private:
    std::filesystem::path _root;
};

}  // namespace serialtest
