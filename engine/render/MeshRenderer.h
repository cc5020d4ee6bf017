#pragma once
// Draws a mesh asset, or a built-in primitive when there is none, with one material.
// `sharedMaterial` is the content's shared asset; material() gives this renderer its own copy
// (made on first use), so changing it never touches other renderers.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"
#include "engine/serial/Fields.h"

namespace engine {

class MeshRenderer final : public Component {
  public:
    static constexpr const char* TypeName = "MeshRenderer";

    std::shared_ptr<const Mesh> mesh;
    PrimitiveType primitive = PrimitiveType::Box;
    std::shared_ptr<const Material> sharedMaterial;
    bool castShadows = true;
    /// Set by a renderer that draws this box as part of its room's baked mesh (it never moves),
    /// so it is not drawn on its own as well; not a content field.
    bool baked = false;

    static void Describe(Fields<MeshRenderer>& f) {
        f.Add("mesh", &MeshRenderer::mesh)
            .Add("primitive", &MeshRenderer::primitive)
            .Add("material", &MeshRenderer::sharedMaterial)
            .Add("castShadows", &MeshRenderer::castShadows);
    }

    /// This renderer's own material, copied from the shared one on first use; lives as long as
    /// the renderer.
    Material& material();
    bool hasMaterialInstance() const { return _instance != nullptr; }
    /// What to draw with: the own copy, else the shared material, else the default one.
    const Material& activeMaterial() const;
    /// Replaces the shared material and drops the own copy.
    void SetSharedMaterial(std::shared_ptr<const Material> m);

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::unique_ptr<Material> _instance;
};

}  // namespace engine
