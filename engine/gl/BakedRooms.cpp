/*
 * Keeps the GPU side of baked room lighting in step with the loaded scenes. Sync drops the bakes
 * of scenes that are gone and reads the bake of each newly loaded scene once; Bind then matches it
 * to the scene's rooms, lights and box renderers and uploads merged meshes with one lightmap.
 * Binding is all or nothing: a single unmatched item discards the whole bake. Lights and rooms are
 * held by Ref, so destroyed ones read as null. Syncing, releasing and destruction all make GL
 * calls and need the context current.
 */
#include "engine/gl/BakedRooms.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BakedLighting.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRoom.h"
#include "engine/render/Sprite.h"

namespace engine::gl {

namespace {
// How far a box or lamp may stand from where the bake saw it and still be the same one: the
// bake writes millimetres.
constexpr float kSamePlace = 0.004f;

// Compares each axis by itself, limit included: an offset of 0.003 on all three axes passes, while
// 0.005 on one axis fails. Bind uses it for box scales as well as positions.
bool Near(const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(kSamePlace)));
}
}  // namespace

BakedRooms::~BakedRooms() {
    Release();
}

// The GL objects are freed by hand here, so this must run before a Bound is erased or abandoned.
// The reset at the end leaves no names behind to be deleted twice.
void BakedRooms::Drop(Bound& b) {
    for (Mesh& m : b.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    if (b.lightmap) {
        glDeleteTextures(1, &b.lightmap);
    }
    b = {};
}

void BakedRooms::Release() {
    for (Bound& b : _bound) {
        Drop(b);
    }
    _bound.clear();
    // With the handles forgotten, the next Sync treats every loaded scene as new.
    _seen.clear();
}

// A lamp counts as baked even while it is switched off; its light then disappears through
// ChannelColour instead.
bool BakedRooms::IsBaked(const Light* light) const {
    for (const Bound& b : _bound) {
        for (const Room& r : b.rooms) {
            for (const Channel& c : r.channels) {
                for (const Ref<Light>& l : c.lights) {
                    if (l == light) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// Summed from the live lights on each call, so switching or recolouring a lamp needs no new bake.
// Two white lamps of intensity 2 and 0.5 give 2.5 per component; with the first disabled the
// result is 0.5, and with none left it is black.
Vector3 BakedRooms::ChannelColour(const Channel& channel) {
    Vector3 sum(0);
    for (const Ref<Light>& ref : channel.lights) {
        const Light* l = ref.get();
        if (l && l->isActiveAndEnabled()) {
            sum += Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
        }
    }
    return sum;
}

// Returns true when a scene was seen for the first time, whether or not it had a usable bake.
bool BakedRooms::Sync(World& world) {
    SceneManager& scenes = world.sceneManager();
    bool arrived = false;
    // Let go of the bakes of scenes that are gone.
    for (size_t i = 0; i < _bound.size();) {
        if (!scenes.GetSceneByHandle(_bound[i].sceneHandle)) {
            Drop(_bound[i]);
            // The next entry slides into this index, so `i` stays put after an erase.
            _bound.erase(_bound.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    _seen.erase(std::remove_if(_seen.begin(), _seen.end(),
                               [&](int handle) { return !scenes.GetSceneByHandle(handle); }),
                _seen.end());
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        Scene* scene = scenes.GetSceneAt(i);
        // A scene still loading is passed over without being recorded, so a later call picks it
        // up.
        if (!scene || !scene->isLoaded() ||
            std::find(_seen.begin(), _seen.end(), scene->handle()) != _seen.end()) {
            continue;
        }
        // Recorded before the load is tried, so a scene with no bake, or a stale one, is not read
        // again on every call.
        _seen.push_back(scene->handle());
        arrived = true;
        std::string error;
        auto bake = BakedLighting::Load(world.options().contentDir, scene->name(), error);
        if (!error.empty()) {
            log::Warn("baked lighting of {}: {}; its rooms are lit per pixel", scene->name(), error);
        }
        if (bake) {
            Bind(world, scene->handle(), std::move(bake));
        }
    }
    return arrived;
}

void BakedRooms::Bind(World& world, int handle, std::shared_ptr<const BakedLighting> bake) {
    Bound b;
    b.sceneHandle = handle;
    // Inactive objects are included; otherwise a room or lamp that starts switched off would make
    // the bake look stale.
    const std::vector<RenderRoom*> rooms = world.FindObjectsOfType<RenderRoom>(true);
    const std::vector<Light*> lights = world.FindObjectsOfType<Light>(true);
    const std::vector<MeshRenderer*> renderers = world.FindObjectsOfType<MeshRenderer>(true);
    size_t boxes = 0, lampCount = 0, missing = 0;
    std::vector<MeshRenderer*> marked;
    for (const BakedRoom& baked : bake->rooms) {
        const auto room = std::find_if(rooms.begin(), rooms.end(),
                                       [&](RenderRoom* r) { return r->gameObject().name() == baked.room; });
        if (room == rooms.end()) {
            // An absent room counts as one missing item; its lamps and boxes are skipped and enter
            // neither total.
            ++missing;
            continue;
        }
        Room r;
        r.room = *room;
        for (const auto& lamps : baked.channels) {
            Channel c;
            for (const BakedLamp& lamp : lamps) {
                ++lampCount;
                const auto l = std::find_if(lights.begin(), lights.end(), [&](Light* light) {
                    return Near(light->transform().position(), lamp.position);
                });
                if (l != lights.end()) {
                    c.lights.emplace_back(*l);
                } else {
                    ++missing;
                }
            }
            // Pushed even when lamps were not found, which keeps channel positions equal to those
            // in the bake.
            r.channels.push_back(std::move(c));
        }
        // An index stays valid when `b.rooms` grows, where a pointer would not.
        const size_t roomIndex = b.rooms.size();
        b.rooms.push_back(std::move(r));
        for (const BakedMesh& mesh : baked.meshes) {
            std::shared_ptr<const Material> material;
            for (size_t k = 0; k < mesh.boxCentres.size(); ++k) {
                ++boxes;
                // Skipping renderers already marked lets each one stand for one box only: two
                // identical boxes in the same place need two renderers.
                const auto match = std::find_if(renderers.begin(), renderers.end(), [&](MeshRenderer* r) {
                    return !r->baked && !r->mesh && r->primitive == PrimitiveType::Box && r->sharedMaterial &&
                           r->sharedMaterial->name == mesh.materialName &&
                           Near(r->transform().position(), mesh.boxCentres[k]) &&
                           Near(r->transform().lossyScale(), mesh.boxScales[k]);
                });
                if (match == renderers.end()) {
                    ++missing;
                    continue;
                }
                (*match)->baked = true;
                marked.push_back(*match);
                material = (*match)->sharedMaterial;
            }
            // No box of this mesh was found, so there is nothing to draw it with and no GL objects
            // are made.
            if (!material) {
                continue;
            }
            Mesh m;
            m.material = std::move(material);
            m.room = roomIndex;
            m.centre = mesh.centre;
            m.radius = mesh.radius;
            m.indexCount = static_cast<GLsizei>(mesh.indices.size());
            glGenVertexArrays(1, &m.vao);
            glBindVertexArray(m.vao);
            glGenBuffers(1, &m.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                         mesh.vertices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &m.ibo);
            // The vertex array records this binding, so it must be made while `m.vao` is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                         mesh.indices.data(), GL_STATIC_DRAW);
            constexpr GLsizei stride = BakedMesh::kVertexFloats * sizeof(float);
            // Turns an offset in floats into the byte offset GL expects: at(6) is byte 24, and the
            // lightmap coordinates at(8) start at byte 32.
            const auto at = [](int floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(6));
            glEnableVertexAttribArray(kLightUvAttribute);
            glVertexAttribPointer(kLightUvAttribute, 2, GL_FLOAT, GL_FALSE, stride, at(8));
            glBindVertexArray(0);
            b.meshes.push_back(std::move(m));
        }
    }
    // With 3 baked rooms, 40 boxes and 2 lamps examined, one moved box reports 1 of 45 and rejects
    // everything.
    if (missing > 0) {
        // A bake of another house would light walls that are not there: the scene is lit per
        // pixel until it is baked again (tools/bake_lights.py).
        log::Warn(
            "baked lighting: the bake is stale ({} of its {} rooms, boxes and lamps are not in the scene as "
            "baked); the rooms are lit per pixel",
            missing, bake->rooms.size() + boxes + lampCount);
        // Only renderers marked by this call are in the list, so boxes claimed by another scene's
        // bake keep their flag.
        for (MeshRenderer* r : marked) {
            r->baked = false;
        }
        Drop(b);
        return;
    }
    const Sprite& map = *bake->lightmap;
    glGenTextures(1, &b.lightmap);
    glBindTexture(GL_TEXTURE_2D, b.lightmap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows as the bake wrote them: its coordinates count from the first row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(map.size.x),
                 static_cast<GLsizei>(map.size.y), 0, GL_RGBA, GL_UNSIGNED_BYTE, map.pixels.data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filtering at the border from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The meshes and the lightmap are on the GPU now; the CPU copies go with `bake`.
    log::Info("baked lighting: {} meshes in {} rooms stand for {} boxes", b.meshes.size(), b.rooms.size(),
              boxes);
    // Stored last, so IsBaked never sees a half-bound bake.
    _bound.push_back(std::move(b));
}

}  // namespace engine::gl
