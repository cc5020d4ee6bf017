/*
 * Has one level drawn into an image in memory, turns its rows upside down and writes them as a
 * PNG. The scratch folder lives only for the drawing call, and each failure prints its reason on
 * stderr and returns 1.
 */
#include "PlanCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/gl/Screenshot.h"
#include "game/content/LevelPlan.h"

namespace app {

int RunPlan(const std::string& contentDir, const std::string& scene, int level, const std::string& out) {
    namespace fs = std::filesystem;
    // A scratch data folder: loading the house may save settings, and a player's must stay as it is.
    std::string tmpl = (fs::temp_directory_path() / "stillhouse-plan-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so from here on the string holds the real folder's
    // path.
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "stillhouse: cannot make a scratch folder for the plan\n");
        return 1;
    }
    content::PlanImage image;
    std::string error;
    bool drawn = content::DrawLevelPlan(contentDir, tmpl, scene, level, image, error);
    // Removed before the result is looked at, so a failed drawing leaves no folder behind either.
    // The error_code form keeps a failed removal from throwing.
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    if (!drawn) {
        std::fprintf(stderr, "stillhouse: --plan: %s\n", error.c_str());
        return 1;
    }
    // The writer takes the bottom row first, as GL reads it.
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    // In an image 3 rows high, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)), stride,
                    bottomUp.begin() +
                        static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(image.height - 1 - y)));
    }
    if (!engine::gl::WritePng(out, image.width, image.height, bottomUp, error)) {
        std::fprintf(stderr, "stillhouse: --plan: %s\n", error.c_str());
        return 1;
    }
    std::printf("stillhouse: plan of level %d of %s (%dx%d) written to %s\n", level, scene.c_str(),
                image.width, image.height, out.c_str());
    return 0;
}

}  // namespace app
