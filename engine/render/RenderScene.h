#pragma once
// The render components that are active and enabled, in the order they became so. The GL
// renderer draws from these lists; Camera::main() searches the cameras. Components add and
// remove themselves in OnEnable / OnDisable, so the lists never hold a dead object.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;

class RenderScene final : public WorldSystem {
  public:
    explicit RenderScene(World& world);

    const std::vector<Camera*>& cameras() const { return _cameras; }
    const std::vector<Light*>& lights() const { return _lights; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return _meshes; }
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return _sprites; }
    const std::vector<ParticleSystem*>& particleSystems() const { return _particles; }

    /// Seeds for particle noise: repeatable per world, apart from the game's random stream.
    std::uint64_t NextParticleSeed() {
        return _seed = _seed * 6364136223846793005ull + 1442695040888963407ull;
    }

    void Add(Camera* c) { _cameras.push_back(c); }
    void Add(Light* c) { _lights.push_back(c); }
    void Add(MeshRenderer* c) { _meshes.push_back(c); }
    void Add(SpriteRenderer* c) { _sprites.push_back(c); }
    void Add(ParticleSystem* c) { _particles.push_back(c); }
    void Remove(Camera* c) { Erase(_cameras, c); }
    void Remove(Light* c) { Erase(_lights, c); }
    void Remove(MeshRenderer* c) { Erase(_meshes, c); }
    void Remove(SpriteRenderer* c) { Erase(_sprites, c); }
    void Remove(ParticleSystem* c) { Erase(_particles, c); }

  private:
    template <class T>
    static void Erase(std::vector<T*>& v, T* c) {
        auto it = std::find(v.begin(), v.end(), c);
        if (it != v.end()) v.erase(it);
    }
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<MeshRenderer*> _meshes;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<ParticleSystem*> _particles;
    std::uint64_t _seed;
};

}  // namespace engine
