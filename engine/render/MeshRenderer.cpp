/*
 * Picks the material to draw with and lists the renderer in RenderScene while enabled. The private
 * copy wins over the shared material; activeMaterial never creates one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!_instance) {
        _instance = std::make_unique<Material>(sharedMaterial ? *sharedMaterial : *Material::Default());
        _instance->name += " (Instance)";
    }
    return *_instance;
}

const Material& MeshRenderer::activeMaterial() const {
    if (_instance) return *_instance;
    return sharedMaterial ? *sharedMaterial : *Material::Default();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> m) {
    sharedMaterial = std::move(m);
    // Destroys the copy, so references obtained from material() must not be used afterwards.
    _instance.reset();
}

void MeshRenderer::OnEnable() {
    world().Get<RenderScene>().Add(this);
}
void MeshRenderer::OnDisable() {
    world().Get<RenderScene>().Remove(this);
}

}  // namespace engine
