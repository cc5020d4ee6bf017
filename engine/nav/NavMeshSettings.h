#pragma once
// Scene-level navigation settings. A scene that carries one takes part in navigation: its mesh
// is (re)built from the static colliders of the loaded scenes when it loads.

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMeshSettings final : public Component {
  public:
    static constexpr const char* TypeName = "NavMeshSettings";

    NavMeshBuildSettings settings;

    /// Makes sure the world's navigation service exists before the scene's load completes.
    void Awake() override;

    static void Describe(Fields<NavMeshSettings>& f) { f.Add("settings", &NavMeshSettings::settings); }
};

}  // namespace engine
