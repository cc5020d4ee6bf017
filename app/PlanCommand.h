#pragma once
// stillhouse --plan LEVEL --out FILE.png: the level designer's top-down plan of one level.

#include <string>

namespace app {

/// Draws level `level` (1-based) of `scene` under `contentDir` into the PNG `out`; returns the
/// exit code (0, 1 when the content or the file fails) after a line on what it did.
int RunPlan(const std::string& contentDir, const std::string& scene, int level, const std::string& out);

}  // namespace app
