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
class RenderRoom;
class RenderPortal;

/// Which room a mesh renderer or light belongs to, as the renderer last worked it out: an index
/// into rooms() (-1 for none), valid while the transform's changeVersion and roomsVersion() are
/// the ones noted. Kept beside the lists so an entry leaves with its component.
struct RoomSlot {
    int room = -1;
    unsigned transformVersion = 0;
    unsigned roomsVersion = 0;  // 0: never worked out
};

class RenderScene final : public WorldSystem {
  public:
    explicit RenderScene(World& world);

    const std::vector<Camera*>& cameras() const { return _cameras; }
    const std::vector<Light*>& lights() const { return _lights; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return _meshes; }
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return _sprites; }
    const std::vector<ParticleSystem*>& particleSystems() const { return _particles; }
    const std::vector<RenderRoom*>& rooms() const { return _rooms; }
    const std::vector<RenderPortal*>& portals() const { return _portals; }
    /// Changes whenever a room or portal comes or goes (indices into rooms() change with it).
    unsigned roomsVersion() const { return _roomsVersion; }
    /// Room slots in the order of meshRenderers() / lights(); the renderer fills them.
    std::vector<RoomSlot>& meshRoomSlots() { return _meshSlots; }
    std::vector<RoomSlot>& lightRoomSlots() { return _lightSlots; }

    /// Seeds for particle noise: repeatable per world, apart from the game's random stream.
    std::uint64_t NextParticleSeed() {
        return _seed = _seed * 6364136223846793005ull + 1442695040888963407ull;
    }

    void Add(Camera* c) { _cameras.push_back(c); }
    void Add(Light* c) {
        _lights.push_back(c);
        _lightSlots.emplace_back();
    }
    void Add(MeshRenderer* c) {
        _meshes.push_back(c);
        _meshSlots.emplace_back();
    }
    void Add(SpriteRenderer* c) { _sprites.push_back(c); }
    void Add(ParticleSystem* c) { _particles.push_back(c); }
    void Add(RenderRoom* c) {
        _rooms.push_back(c);
        ++_roomsVersion;
    }
    void Add(RenderPortal* c) {
        _portals.push_back(c);
        ++_roomsVersion;
    }
    void Remove(Camera* c) { Erase(_cameras, c); }
    void Remove(Light* c) { Erase(_lights, c, &_lightSlots); }
    void Remove(MeshRenderer* c) { Erase(_meshes, c, &_meshSlots); }
    void Remove(SpriteRenderer* c) { Erase(_sprites, c); }
    void Remove(ParticleSystem* c) { Erase(_particles, c); }
    void Remove(RenderRoom* c) {
        Erase(_rooms, c);
        ++_roomsVersion;
    }
    void Remove(RenderPortal* c) {
        Erase(_portals, c);
        ++_roomsVersion;
    }

  private:
    template <class T>
    static void Erase(std::vector<T*>& v, T* c, std::vector<RoomSlot>* slots = nullptr) {
        auto it = std::find(v.begin(), v.end(), c);
        if (it == v.end()) {
            return;
        }
        if (slots) {
            slots->erase(slots->begin() + (it - v.begin()));
        }
        v.erase(it);
    }
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<MeshRenderer*> _meshes;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<ParticleSystem*> _particles;
    std::vector<RenderRoom*> _rooms;
    std::vector<RenderPortal*> _portals;
    std::vector<RoomSlot> _meshSlots, _lightSlots;
    unsigned _roomsVersion = 1;
    std::uint64_t _seed;
};

}  // namespace engine
