// The house's navigation mesh as numbers, for comparing two builds of the game (the desktop's
// and the web's): the polygon count, then 4096 fixed path queries between walkable points
// drawn from a seeded generator, one line each with the status, the corner count and the
// length. The same content must give the same table on every build.
//
//   nav_table CONTENT_DIR  ->  "polygons N" then "i status corners length" lines
//
// Exit 1 when the house does not load or has no mesh.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/GameSetup.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nav_table CONTENT_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    engine::log::Init(engine::log::Level::Off);
    // A scratch data folder: loading the house may save settings.
    std::string data = (fs::temp_directory_path() / "stillhouse-nav-table-XXXXXX").string();
    if (!::mkdtemp(data.data())) {
        std::fprintf(stderr, "nav_table: cannot make a scratch folder\n");
        return 1;
    }
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    int code = 0;
    {
        engine::World world({1, argv[1], data});
        std::string error;
        auto& nav = world.Get<engine::NavMeshSystem>();
        if (!engine::PrepareWorldAndLoad(world, "Development_scene", error) || !nav.hasMesh()) {
            std::fprintf(stderr, "nav_table: the house has no navigation mesh: %s\n", error.c_str());
            code = 1;
        } else {
            const engine::NavMeshBuildInfo& info = nav.buildInfo();
            std::printf("polygons %d\n", info.polygons);
            unsigned seed = 20210215;
            const auto next = [&seed] {
                seed = seed * 1664525u + 1013904223u;
                return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
            };
            const auto point = [&] {
                // One draw per statement: the order of a call's arguments differs between compilers.
                const engine::Vector3 lo = info.boundsMin, hi = info.boundsMax;
                const float x = lo.x + (hi.x - lo.x) * next();
                const float y = lo.y + (hi.y - lo.y) * next();
                const float z = lo.z + (hi.z - lo.z) * next();
                return engine::Vector3(x, y, z);
            };
            engine::NavMeshPath path;
            for (int i = 0; i < 4096;) {
                engine::NavMeshHit a, b;
                if (!nav.SamplePosition(point(), a, 2.0f, engine::NavMesh::AllAreas) ||
                    !nav.SamplePosition(point(), b, 2.0f, engine::NavMesh::AllAreas)) {
                    continue;
                }
                nav.CalculatePath(a.position, b.position, engine::NavMesh::AllAreas, path);
                double length = 0;
                for (size_t k = 1; k < path.corners.size(); ++k) {
                    const engine::Vector3 d = path.corners[k] - path.corners[k - 1];
                    length += std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                                        static_cast<double>(d.z) * d.z);
                }
                std::printf("%d %d %zu %.4f\n", i, static_cast<int>(path.status), path.corners.size(),
                            length);
                ++i;
            }
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return code;
}
