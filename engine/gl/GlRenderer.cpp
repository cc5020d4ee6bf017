/*
 * Draws one frame of a world: lit meshes, baked rooms, blended meshes, sprites and particles, then
 * the HUD on top. Init has to succeed before Render is called. Render picks between a full redraw
 * and a kept picture; DrawWorld then chooses the lights, collects and sorts the draws, and issues
 * them in passes. Lights travel as bit masks: bit i in a draw's mask is slot i of the light arrays
 * filled for this frame, so the lights must be set up before draws are collected. GL state is
 * shared between the passes, so their order matters.
 */
#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gl/HudPainter.h"
#include "engine/gl/RoomVisibility.h"
#include "engine/gl/ShaderSources.h"
#include "engine/math/Frustum.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRoom.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::gl {

namespace {
// How far away a directional light stands in for the sun, world units: far enough that its
// direction does not change across the house.
constexpr float kSunDistance = 1e5f;
}  // namespace

GlRenderer::GlRenderer() = default;

// _meshProgram is set once the up-front shader variants have built, so zero here means Init did
// not get that far and the GL calls below are skipped.
GlRenderer::~GlRenderer() {
    // The context may already be gone when the app tears down in an odd order; GL objects die with it.
    if (!_meshProgram) {
        return;
    }
    _batch.Release();
    _gpu.Release();
    _baked.Release();
    if (_fontTexture) {
        glDeleteTextures(1, &_fontTexture);
    }
    if (_meshSampler) {
        glDeleteSamplers(1, &_meshSampler);
    }
    glDeleteBuffers(1, &_instanceVbo);
    // The table is sparse, since variants are built when first asked for; entries with id 0 were
    // not built or failed.
    for (auto& kind : _meshPrograms) {
        for (auto& tier : kind) {
            for (auto& spots : tier) {
                for (auto& row : spots) {
                    for (auto& p : row) {
                        if (p.id) {
                            glDeleteProgram(p.id);
                        }
                    }
                }
            }
        }
    }
    glDeleteProgram(_quadProgram);
    glDeleteProgram(_depthProgram);
}

// Returns false when a shader fails to build. A font that cannot be loaded is not fatal: the
// result is still true, with the reason left in `error`, so a caller should look at the text even
// on success.
bool GlRenderer::Init(GlslDialect dialect, std::string& error, const std::string& fontPath) {
    _dialect = dialect;
    // glGetString may return null, which must not reach the std::string constructor. The names
    // searched for are Mesa's software rasterisers; a match makes the Auto shading setting choose
    // the cheap tier.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string glName = name ? name : "";
    _software = glName.find("llvmpipe") != std::string::npos ||
                glName.find("softpipe") != std::string::npos || glName.find("swrast") != std::string::npos;
    // The variants a house without spot lights draws with, up front: a failure shows here, not
    // in the middle of a level.
    for (int lights = 0; lights <= kMaxLights; ++lights) {
        for (int textured = 0; textured < 2; ++textured) {
            if (!MeshProgramFor(lights, textured != 0, false, cheapShading())) {
                error = _buildError;
                return false;
            }
        }
    }
    // Indices run baked, cheap, spots, light count, textured. This is the unlit, untextured
    // variant the loop above has just built, kept as the sign that Init got this far.
    _meshProgram = _meshPrograms[0][cheapShading() ? 1 : 0][0][0][0].id;
    // While bound to a texture unit, a sampler object overrides the filtering and wrapping stored
    // in the texture. Meshes can so repeat a texture that a sprite draws with its own settings.
    glGenSamplers(1, &_meshSampler);
    glSamplerParameteri(_meshSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(_meshSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(_meshSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(_meshSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // Built from the same vertex body as the lit programs, because the lit pass compares its depth
    // with what this one wrote. The empty fragment body leaves depth as the sole output.
    _depthProgram =
        BuildProgram(kMeshVertex, "void main() {}\n", dialect, error, MeshDefines(0, false, false, false));
    if (!_depthProgram) {
        return false;
    }
    _depthViewProj = glGetUniformLocation(_depthProgram, "uViewProj");
    _quadProgram = BuildProgram(kQuadVertex, kQuadFragment, dialect, error);
    if (!_quadProgram) {
        return false;
    }
    const auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    _qu = {u(_quadProgram, "uMatrix"),     u(_quadProgram, "uEye"),  u(_quadProgram, "uFogColor"),
           u(_quadProgram, "uFogDensity"), u(_quadProgram, "uKind"), u(_quadProgram, "uTexture")};

    // The instance buffer must exist before _gpu.Init, which is handed its name.
    glGenBuffers(1, &_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_instanceCapacity * kInstanceFloats * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
    _instanceData.resize(_instanceCapacity * kInstanceFloats);
    _gpu.Init(_instanceVbo);
    _batch.Init();
    // The batch is given the uniform's location in the quad program, so that program must be in
    // use whenever the batch draws.
    _batch.kindUniform = _qu.kind;
    _hud = std::make_unique<HudPainter>(*this, _batch);

    // Room reserved ahead keeps ordinary frames from allocating; a larger scene still works, as
    // the vectors grow.
    _opaque.reserve(4096);
    _bakedDraws.reserve(256);
    _transparent.reserve(1024);
    _lightOrder.reserve(256);
    _spriteOrder.reserve(1024);

    std::string fontError;
    // Without a font the HUD painter is not given one, and everything else draws as usual.
    _fontReady = _font.Load(fontPath, fontError);
    if (_fontReady) {
        _fontTexture = MakeTexture(_font.size(), _font.size(), _font.pixels().data(), true, true);
        _hud->SetFont(&_font, _fontTexture);
    } else {
        error = fontError + "; texts will not be drawn";
    }
    glBindVertexArray(0);
    return true;
}

GLuint GlRenderer::TextureOf(const std::shared_ptr<const Sprite>& sprite) {
    return _gpu.TextureOf(sprite);
}

bool GlRenderer::cheapShading() const {
    return settings.shading == RenderSettings::Shading::Cheap ||
           (settings.shading == RenderSettings::Shading::Auto && _software);
}

// Returns the program for one combination of features, building it on first use and keeping it.
// `lights` is an index into the table and must lie in 0 to kMaxLights. The pointer refers to a
// member array, so it stays the same between calls, and UseMeshProgram relies on that to tell
// whether the program changed. Null means the variant could not be built.
const GlRenderer::MeshProgram* GlRenderer::MeshProgramFor(int lights, bool textured, bool spots, bool cheap,
                                                          bool baked) {
    MeshProgram& p = _meshPrograms[baked ? 1 : 0][cheap ? 1 : 0][spots ? 1 : 0][static_cast<size_t>(lights)]
                                  [textured ? 1 : 0];
    if (p.id) {
        return &p;
    }
    // Without this flag a broken variant would be compiled and logged again for each batch in each
    // frame.
    if (p.failed) {
        return nullptr;
    }
    p.id = BuildProgram(kMeshVertex, kMeshFragment, _dialect, _buildError,
                        MeshDefines(lights, textured, spots, cheap, baked));
    if (!p.id) {
        p.failed = true;  // told once, then that variant's batches are skipped
        log::Error("renderer: mesh program: {}", _buildError);
        return nullptr;
    }
    const auto u = [&p](const char* n) { return glGetUniformLocation(p.id, n); };
    // The values fill the struct by position, so this order has to match the order of its fields.
    // A uniform a variant does not use gets location -1, which the glUniform calls silently
    // ignore.
    p.u = {u("uViewProj"), u("uColor"),      u("uEmission"),  u("uOpacity"),    u("uTexture"),
           u("uEye"),      u("uAmbient"),    u("uFogColor"),  u("uFogDensity"), u("uLightPos"),
           u("uLightDir"), u("uLightColor"), u("uLightSpot"), u("uSpecular"),   u("uShininess"),
           u("uTileSize"), u("uLightmap"),   u("uChannels")};
    return &p;
}

// Fills the opaque and blended lists with what is in view. SetupLights must have run for this
// frame, since the room visibility and the light arrays read here come from it.
void GlRenderer::CollectMeshes(World& world, const Vector3& eye, const Frustum& frustum) {
    _opaque.clear();
    _transparent.clear();
    RenderScene& scene = world.Get<RenderScene>();
    const auto& renderers = scene.meshRenderers();
    auto& slots = scene.meshRoomSlots();
    const bool cullRooms = settings.frustumCulling && settings.roomCulling && _rooms.active();
    const bool roomLights =
        settings.roomLights != RenderSettings::RoomLights::Every && !scene.rooms().empty();
    for (size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i];
        // A box replaced by a bake is skipped while baked lighting is on; with the setting off it
        // is drawn again as an ordinary mesh.
        if (!r->isActiveAndEnabled() || (r->baked && settings.bakedLighting)) {
            continue;
        }
        const GpuMesh* mesh = _gpu.MeshFor(r->mesh, r->primitive);
        if (!mesh) {
            continue;
        }
        const Matrix4& model = r->transform().localToWorldMatrix();
        // The fourth column of the matrix is the object's position, used as the centre of its
        // bounding sphere.
        const Vector3 centre(model[3]);
        // The largest axis scale keeps the sphere big enough under uneven scaling: scale (1, 3, 2)
        // with a mesh radius of 0.5 gives 1.5.
        const float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        const float radius = mesh->radius * scale;
        // The slot at the same index as the renderer is handed to the room lookup. The lookup is
        // skipped when neither culling nor lighting goes by room, and -1 then stands for no known
        // room.
        const int room =
            cullRooms || roomLights ? RoomVisibility::RoomOf(r->transform(), scene, slots[i]) : -1;
        if (cullRooms) {
            if (!_rooms.SphereVisible(room, centre, radius, frustum)) {
                continue;
            }
        } else if (settings.frustumCulling && !frustum.SphereVisible(centre, radius)) {
            continue;
        }
        const Material& m = r->activeMaterial();
        // Opacity is the colour's alpha times the clamped _Transparency, if the material has one:
        // alpha 0.5 with _Transparency 0.5 gives 0.25. Having the property at all puts the mesh in
        // the blended list, even at a value of 1.
        float opacity = m.color.a;
        const bool hasTransparency = m.HasProperty("_Transparency");
        if (hasTransparency) {
            opacity *= std::clamp(m.GetFloat("_Transparency"), 0.0f, 1.0f);
        }
        const bool blended = m.transparent || hasTransparency || opacity < 0.999f;
        // A blended mesh this faint would cost a full draw for nothing visible.
        if (blended && opacity <= 0.001f) {
            continue;
        }
        const GLuint tex = m.texture ? _gpu.TextureOf(m.texture) : 0;
        MeshDraw d{&m,
                   mesh,
                   model,
                   glm::length(centre - eye),
                   opacity,
                   tex,
                   LightsReaching(centre, radius, roomLights ? room : -1)};
        (blended ? _transparent : _opaque).push_back(d);
    }
    // The pointer comparisons have no meaning as an order; they serve to bring equal materials and
    // meshes next to each other, so that DrawMeshes finds long runs.
    std::sort(_opaque.begin(), _opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        // Batches that share their lights share the uploaded light list too.
        if (a.lights != b.lights) {
            return a.lights < b.lights;
        }
        if (a.material != b.material) {
            return a.material < b.material;
        }
        return a.mesh < b.mesh;
    });
    // Blending needs what lies behind to be drawn first, so the farthest centre comes first.
    std::sort(_transparent.begin(), _transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
}

// Picks the lights for one bounding sphere and returns them as a mask over this frame's light
// slots. At most maxLights bits are set, and no more than kMaxLights, so the bit count can be used
// as an index into the program table. Slot numbers are shifted into 32 bits, so kMaxFrameLights
// must not exceed 32. A room of -1 turns the room test off.
std::uint32_t GlRenderer::LightsReaching(const Vector3& centre, float radius, int room) const {
    // How deep inside each light's reach the sphere is; directional lights reach everything.
    std::pair<float, int> reaching[kMaxFrameLights];
    int found = 0;
    for (int i = 0; i < _lightCount; ++i) {
        // A light is refused when both rooms are known and differ, unless the setting is NextDoor
        // and the two rooms are neighbours. A light without a room passes on its reach alone.
        if (room >= 0 && _lightRoom[i] >= 0 && _lightRoom[i] != room &&
            !(settings.roomLights == RenderSettings::RoomLights::NextDoor &&
              _rooms.Neighbours(_lightRoom[i], room))) {
            continue;
        }
        // A negative reach marks a directional light. Its huge negative gap sorts it ahead of
        // every lamp, so the cap below drops lamps first.
        if (_lightReach[i] < 0) {
            reaching[found++] = {-1e30f, i};
            continue;
        }
        const Vector3 lp(_lightPos[4 * i], _lightPos[4 * i + 1], _lightPos[4 * i + 2]);
        // Negative when the sphere and the light's reach overlap. A lamp 5 away from a sphere of
        // radius 1 gives -2 with reach 6, and 1 with reach 3, which is too far.
        const float gap = glm::length(lp - centre) - radius - _lightReach[i];
        if (gap < 0) {
            reaching[found++] = {gap, i};
        }
    }
    const int keep = std::min(found, std::clamp(settings.maxLights, 0, kMaxLights));
    // With too many lights, those overlapping the sphere most deeply are kept. Sorting can be
    // skipped otherwise, since the mask does not record an order.
    if (found > keep) {
        std::partial_sort(reaching, reaching + keep, reaching + found,
                          [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::uint32_t lights = 0;
    for (int k = 0; k < keep; ++k) {
        lights |= 1u << reaching[k].second;
    }
    return lights;
}

// Chooses this frame's lights and writes them to the packed arrays the shaders are fed from. It
// also refreshes the room visibility that the collecting methods use, so it has to run before
// them, and after _viewProj is set.
void GlRenderer::SetupLights(World& world, const Vector3& eye, const Frustum& frustum) {
    _lightOrder.clear();
    RenderScene& scene = world.Get<RenderScene>();
    // Clearing drops the last frame's visibility, so that switching the setting off does not leave
    // old results in use.
    if (settings.frustumCulling && settings.roomCulling) {
        _rooms.Update(scene, _viewProj, eye);
    } else {
        _rooms.Clear();
    }
    _stats.rooms = _rooms.visibleRooms();
    const bool cullRooms = settings.frustumCulling && settings.roomCulling && _rooms.active();
    const bool roomLights =
        settings.roomLights != RenderSettings::RoomLights::Every && !scene.rooms().empty();
    if (roomLights) {
        _rooms.UpdateNeighbours(scene);
    }
    const bool nextDoor = settings.roomLights == RenderSettings::RoomLights::NextDoor;
    const auto& lights = scene.lights();
    auto& slots = scene.lightRoomSlots();
    for (size_t i = 0; i < lights.size(); ++i) {
        Light* l = lights[i];
        if (!l->isActiveAndEnabled() || l->intensity <= 0) {
            continue;
        }
        const int room =
            cullRooms || roomLights ? RoomVisibility::RoomOf(l->transform(), scene, slots[i]) : -1;
        // A lamp whose reach is wholly out of view lights nothing drawn; nor does one whose room,
        // and every room it lights next door, is out of sight. A lamp that may light any room
        // is kept while its reach is in view, so no shut door changes how a room is lit.
        if (settings.frustumCulling && l->type != LightType::Directional) {
            // The test takes one of two forms. If a lamp may light any room, or rooms are not
            // culled, its reach against the frustum decides. Otherwise its own room must show part
            // of that reach or, in NextDoor mode, a neighbouring room must be visible with the
            // reach in the frustum.
            const Vector3 p = l->transform().position();
            const float reach = std::max(l->range, 0.0f);
            const bool seen = !cullRooms || !roomLights
                                  ? frustum.SphereVisible(p, reach)
                                  : _rooms.SphereVisible(room, p, reach, frustum) ||
                                        (nextDoor && room >= 0 && _rooms.NeighbourVisible(room) &&
                                         frustum.SphereVisible(p, reach));
            if (!seen) {
                continue;
            }
        }
        // Directional lights reach everything; the others count from the edge of their reach.
        const float score = l->type == LightType::Directional
                                ? -1e9f
                                : glm::length(l->transform().position() - eye) - std::max(l->range, 0.0f);
        // Lower scores win. A lamp 10 away with range 8 scores 2 and beats one 9 away with range
        // 2, which scores 7. The room is stored as -1 when lights are not bound to rooms, and
        // LightsReaching then ignores it.
        _lightOrder.push_back({score, l, roomLights ? room : -1});
    }
    // Each object then takes the few of these that reach it.
    const size_t n = std::min<size_t>(_lightOrder.size(), settings.maxLights > 0 ? kMaxFrameLights : 0);
    // Only the first n need to be in order, as the rest are dropped. With maxLights at 0 or below,
    // n is 0 and the frame has no lights.
    std::partial_sort(_lightOrder.begin(), _lightOrder.begin() + static_cast<std::ptrdiff_t>(n),
                      _lightOrder.end(), [](const auto& a, const auto& b) { return a.score < b.score; });
    float* pos = _lightPos;
    float* dir = _lightDir;
    float* col = _lightColor;
    float* spot = _lightSpot;
    _spotLights = 0;
    _bakedLights = 0;
    for (size_t i = 0; i < n; ++i) {
        const Light& l = *_lightOrder[i].light;
        // Remembers which slots hold lamps whose light is already in a lightmap; CollectBaked
        // takes these bits out for baked meshes, while other meshes still receive the lamps per
        // pixel.
        if (settings.bakedLighting && _baked.IsBaked(&l)) {
            _bakedLights |= 1u << i;
        }
        _lightRoom[i] = _lightOrder[i].room;
        const Vector3 f = l.transform().forward();
        const bool directional = l.type == LightType::Directional;
        // The shader knows one kind: a sun is a lamp far beyond the world, a point a spot with a
        // cone that takes in everything.
        const Vector3 p = directional ? eye - f * kSunDistance : l.transform().position();
        // The false sun sits 1e5 from the eye with a range of 1e7, so squared distance over
        // squared range is 1e-4 and hardly varies across the scene. The floor of 1e-3 for lamps
        // keeps the division below finite.
        const float range = directional ? kSunDistance * 100.0f : std::max(l.range, 1e-3f);
        // Four floats per light for position and direction, three for colour, two for the cone.
        // The fourth direction value carries one over the range squared. UseMeshProgram copies
        // with the same strides.
        pos[4 * i] = p.x, pos[4 * i + 1] = p.y, pos[4 * i + 2] = p.z, pos[4 * i + 3] = 1.0f;
        dir[4 * i] = f.x, dir[4 * i + 1] = f.y, dir[4 * i + 2] = f.z, dir[4 * i + 3] = 1.0f / (range * range);
        col[3 * i] = l.color.r * l.intensity, col[3 * i + 1] = l.color.g * l.intensity;
        col[3 * i + 2] = l.color.b * l.intensity;
        if (l.type == LightType::Spot) {
            // The cosines of the outer and inner edge. A spotAngle of 60 gives a half angle of 30
            // degrees, about 0.866, and an inner edge at 24 degrees, about 0.914. The clamp keeps
            // the half angle between 0.5 and 89.5 degrees.
            const float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::Deg2Rad;
            spot[2 * i] = std::cos(half);
            spot[2 * i + 1] = std::cos(half * 0.8f);  // a soft rim over the outer fifth of the cone
            _spotLights |= 1u << i;
        } else {
            // A cosine is never below -1, so both limits are passed in any direction, and they
            // differ so the span between them is not zero.
            spot[2 * i] = -3.0f;  // every direction is inside
            spot[2 * i + 1] = -2.0f;
        }
        // The sign carries meaning for LightsReaching: negative for directional lights, so a
        // lamp's reach is held above zero.
        _lightReach[i] = directional ? -1.0f : std::max(l.range, 1e-3f);
    }
    _lightCount = static_cast<int>(n);
    _stats.lights = _lightCount;
    // The slots now hold other lights, so a mask equal to last frame's may mean something else.
    // Forgetting the active program forces a fresh upload.
    _activeMesh = nullptr;
}

// Makes the variant for this batch current and uploads only what changed since the last call. Code
// that calls glUseProgram on its own must set _activeMesh to null afterwards, or the next batch
// may draw with the wrong program.
const GlRenderer::MeshProgram* GlRenderer::UseMeshProgram(bool textured, std::uint32_t lights, bool baked) {
    // The number of set bits selects the variant, so the shader is built for exactly as many
    // lights as are uploaded.
    const int count = __builtin_popcount(lights);
    const MeshProgram* found =
        MeshProgramFor(count, textured, (lights & _spotLights) != 0, _frameCheap, baked);
    if (!found) {
        return nullptr;
    }
    const MeshProgram& p = *found;
    // Uniform values belong to a program, so the frame's camera, fog and shading values are sent
    // again on each switch. The texture is read from unit 0 and the lightmap from unit 1.
    if (_activeMesh != &p) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(_viewProj));
        glUniform3f(p.u.eye, _eye.x, _eye.y, _eye.z);
        glUniform3f(p.u.ambient, settings.ambient.r, settings.ambient.g, settings.ambient.b);
        glUniform3f(p.u.fogColor, _fog.r, _fog.g, _fog.b);
        glUniform1f(p.u.fogDensity, std::max(settings.fogDensity, 0.0f));
        glUniform1f(p.u.specular, settings.specular);
        glUniform1f(p.u.shininess, std::max(settings.shininess, 1.0f));
        glUniform1i(p.u.texture, 0);
        glUniform1i(p.u.lightmap, 1);
    } else if (_activeLights == lights) {
        // Same program and same lights: everything is in place already. With the same program but
        // another mask, only the light arrays below are sent.
        return &p;
    }
    _activeMesh = &p;
    _activeLights = lights;
    if (count == 0) {
        return &p;
    }
    // Only the lights that reach this batch, packed in order.
    int k = 0;
    // Closes the gaps in the mask: for lights 1, 2 and 4 (binary 10110), slots 0, 1 and 2 are
    // filled and count is 3.
    for (int i = 0; i < _lightCount; ++i) {
        if (!(lights & (1u << i))) {
            continue;
        }
        std::copy_n(_lightPos + 4 * i, 4, _packPos + 4 * k);
        std::copy_n(_lightDir + 4 * i, 4, _packDir + 4 * k);
        std::copy_n(_lightColor + 3 * i, 3, _packColor + 3 * k);
        std::copy_n(_lightSpot + 2 * i, 2, _packSpot + 2 * k);
        ++k;
    }
    glUniform4fv(p.u.lightPos, count, _packPos);
    glUniform4fv(p.u.lightDir, count, _packDir);
    glUniform3fv(p.u.lightColor, count, _packColor);
    glUniform2fv(p.u.lightSpot, count, _packSpot);
    return &p;
}

// Draws `count` neighbouring entries that share mesh, material, opacity and lights; all of these
// are read from the first entry. For a depth-only call the depth program must already be in use,
// since no program is set here.
void GlRenderer::DrawInstances(const MeshDraw* first, size_t count, bool depthOnly) {
    const MeshDraw& head = *first;
    const Material& m = *head.material;
    if (!depthOnly) {
        // Null means the variant failed to build; the batch is left out and not counted.
        const MeshProgram* program = UseMeshProgram(head.texture != 0, head.lights);
        if (!program) {
            return;
        }
        const MeshUniforms& u = program->u;
        glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(u.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
        // The colour already carries its alpha, and head.opacity includes it too, so it is divided
        // out here. Alpha 0.5 with _Transparency 0.4 gives an opacity of 0.2, and 0.4 is sent. The
        // small floor avoids dividing by zero.
        glUniform1f(u.opacity, head.opacity / std::max(m.color.a, 1e-4f));
        glUniform1f(u.tileSize, head.texture ? m.GetFloat("_TileSize") : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        // An untextured mesh binds the white texture, so unit 0 does not keep one from an earlier
        // batch.
        glBindTexture(GL_TEXTURE_2D, head.texture ? head.texture : _gpu.white());
    }
    if (head.mesh->cull) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(head.mesh->vao);
    // A vertex array does not remember the GL_ARRAY_BUFFER binding, and the glBufferData below
    // writes to whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Runs longer than the staging array are split: with room for N instances, 2N + 1 of them take
    // three draws.
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(count - done, _instanceCapacity);
        for (size_t i = 0; i < n; ++i) {
            const Matrix4& model = first[done + i].model;
            // The inverse transpose keeps normals perpendicular to their surface when the scale is
            // uneven. It is worked out once per instance here instead of once per vertex.
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            float* out = &_instanceData[i * kInstanceFloats];
            // Sixteen floats of model matrix, then nine of normal matrix, column by column. The
            // vertex layout must agree with this, and kInstanceFloats must be at least 25.
            std::copy_n(glm::value_ptr(model), 16, out);
            std::copy_n(glm::value_ptr(normal), 9, out + 16);
        }
        // A new store of just this draw's instances: the driver need not wait for the previous
        // draw, and a software one clears and maps only what is used.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * kInstanceFloats * sizeof(float)),
                     _instanceData.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, head.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(n));
        if (!depthOnly) {
            ++_stats.drawCalls;
        }
        done += n;
    }
    if (!depthOnly) {
        _stats.meshInstances += static_cast<int>(count);
    }
}

// Walks a sorted list and hands each run of matching neighbours to DrawInstances. Runs are split
// on opacity and lights too, because those are sent once per run.
void GlRenderer::DrawMeshes(bool transparent, bool depthOnly) {
    const auto& list = transparent ? _transparent : _opaque;
    for (size_t i = 0; i < list.size();) {
        size_t j = i + 1;
        // Opaque draws are sorted by material and mesh, so each run is one instanced call. A
        // transparent run keeps the far-to-near order and joins only direct neighbours.
        while (j < list.size() && list[j].material == list[i].material && list[j].mesh == list[i].mesh &&
               list[j].opacity == list[i].opacity && list[j].lights == list[i].lights) {
            ++j;
        }
        DrawInstances(&list[i], j - i, depthOnly);
        i = j;
    }
}

// Collects the visible baked meshes, using the rooms and lights SetupLights prepared. The draws
// keep pointers into _baked, so they are good only until its scenes are next synchronised or
// released.
void GlRenderer::CollectBaked(World& world, const Frustum& frustum) {
    _bakedDraws.clear();
    if (!settings.bakedLighting) {
        return;
    }
    const RenderScene& scene = world.Get<RenderScene>();
    const auto& rooms = scene.rooms();
    const bool cullRooms = settings.frustumCulling && settings.roomCulling && _rooms.active();
    const bool roomLights = settings.roomLights != RenderSettings::RoomLights::Every && !rooms.empty();
    for (const BakedRooms::Bound& b : _baked.bound()) {
        for (const BakedRooms::Mesh& m : b.meshes) {
            const RenderRoom* room = b.rooms[m.room].room.get();
            const auto it = std::find(rooms.begin(), rooms.end(), room);
            if (!room || it == rooms.end()) {
                continue;  // the room is gone or switched off, and its walls with it
            }
            // The position in the scene's room list is the room's number, compared with the rooms
            // stored for the lights.
            const int index = static_cast<int>(it - rooms.begin());
            if (cullRooms) {
                if (!_rooms.SphereVisible(index, m.centre, m.radius, frustum)) {
                    continue;
                }
            } else if (settings.frustumCulling && !frustum.SphereVisible(m.centre, m.radius)) {
                continue;
            }
            const Material& mat = *m.material;
            const GLuint tex = mat.texture ? _gpu.TextureOf(mat.texture) : 0;
            const std::uint32_t lights =
                LightsReaching(m.centre, m.radius, roomLights ? index : -1) & ~_bakedLights;
            // Lamps held in the lightmap have been masked out, as adding them per pixel would
            // light these meshes twice. What remains is the sun or lamps outside the bake.
            _bakedDraws.push_back({&b, &m, tex, lights});
        }
    }
}

// Draws the collected baked meshes, one call each. A depth-only call expects the depth program to
// be in use, as DrawInstances does.
void GlRenderer::DrawBaked(bool depthOnly) {
    if (_bakedDraws.empty()) {
        return;
    }
    // Baked meshes are in world space: the instance attributes they lack read as the identity.
    glVertexAttrib4f(3, 1, 0, 0, 0);
    // Attributes 3 to 6 are the model matrix's columns and 7 to 9 the normal matrix's. These
    // constant values apply where a vertex array has no array enabled for the attribute.
    glVertexAttrib4f(4, 0, 1, 0, 0);
    glVertexAttrib4f(5, 0, 0, 1, 0);
    glVertexAttrib4f(6, 0, 0, 0, 1);
    glVertexAttrib3f(7, 1, 0, 0);
    glVertexAttrib3f(8, 0, 1, 0);
    glVertexAttrib3f(9, 0, 0, 1);
    glEnable(GL_CULL_FACE);
    for (const BakedDraw& d : _bakedDraws) {
        if (!depthOnly) {
            const MeshProgram* program = UseMeshProgram(d.texture != 0, d.lights, true);
            if (!program) {
                continue;
            }
            const MeshUniforms& u = program->u;
            const Material& m = *d.mesh->material;
            glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform3f(u.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
            glUniform1f(u.opacity, 1.0f);
            glUniform1f(u.tileSize, 0.0f);  // the bake laid the texture out already
            // Three channels of three floats; channel 1 fills entries 3 to 5. Channels the room
            // lacks stay black, and any beyond the third are not sent.
            float channels[9] = {};
            const auto& room = d.bound->rooms[d.mesh->room];
            for (size_t c = 0; c < room.channels.size() && c < 3; ++c) {
                // Worked out from the lights at each draw, so switching a lamp off or changing its
                // intensity shows without a new bake.
                const Vector3 colour = BakedRooms::ChannelColour(room.channels[c]);
                channels[3 * c] = colour.x, channels[3 * c + 1] = colour.y, channels[3 * c + 2] = colour.z;
            }
            glUniform3fv(u.channels, 3, channels);
            // The lightmap goes on unit 1, then unit 0 is made active again for the surface
            // texture.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, d.bound->lightmap);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, d.texture ? d.texture : _gpu.white());
            ++_stats.drawCalls;
            ++_stats.bakedMeshes;
        }
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GlRenderer::WarmUp() {
    // A software rasteriser compiles a program anew for each set of pass states it is drawn
    // with, the first time, in the middle of a frame: tens of milliseconds each. A scene that
    // has just come draws an empty triangle with each program and state a level is likely to
    // use (up to 4 lights an object, 2 on a baked or blended one), in this frame's target, so
    // the compiling happens while it loads.
    _warmPending = false;
    GLuint texture = 0, lightmap = 0;
    // The textured variants are warmed with a texture the level really draws, the first one found,
    // or with white if there is none.
    for (const MeshDraw& d : _opaque) {
        texture = texture ? texture : d.texture;
    }
    for (const BakedDraw& d : _bakedDraws) {
        texture = texture ? texture : d.texture;
        lightmap = d.bound->lightmap;
    }
    // The box is here for its vertex array, which supplies the same attributes as a real instanced
    // mesh.
    const GpuMesh* box = _gpu.MeshFor(nullptr, PrimitiveType::Box);
    if (!box) {
        return;
    }
    // One instance of zeros: every corner at the origin, nothing covered.
    std::fill_n(_instanceData.begin(), kInstanceFloats, 0.0f);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kInstanceFloats * sizeof(float)),
                 _instanceData.data(), GL_STREAM_DRAW);
    glBindVertexArray(box->vao);
    glBindSampler(0, _meshSampler);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightmap ? lightmap : _gpu.white());
    glActiveTexture(GL_TEXTURE0);
    const auto draw = [&](const MeshProgram* p, bool textured) {
        if (!p) {
            return;
        }
        glUseProgram(p->id);
        glBindTexture(GL_TEXTURE_2D, textured && texture ? texture : _gpu.white());
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    };
    glEnable(GL_DEPTH_TEST);
    // The states below mirror the passes in DrawWorld. A change to the depth, blend or cull
    // settings there has to be repeated here, or the compiling moves back into play.
    for (const bool cull : {true, false}) {
        if (cull) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        // The depth pre-pass, the lit pass over it, and blended meshes.
        glDisable(GL_BLEND);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUseProgram(_depthProgram);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        for (const bool blended : {false, true}) {
            if (blended) {
                glEnable(GL_BLEND);
                glDepthFunc(GL_LESS);
            } else {
                glDepthFunc(settings.depthPrePass ? GL_LEQUAL : GL_LESS);
            }
            glDepthMask(blended || settings.depthPrePass ? GL_FALSE : GL_TRUE);
            for (int textured = 0; textured < 2; ++textured) {
                // Baked variants are warmed only with culling on and blending off, since DrawBaked
                // draws them no other way.
                for (int lights = 0; lights <= (blended ? 2 : std::min(4, kMaxLights)); ++lights) {
                    draw(MeshProgramFor(lights, textured != 0, false, _frameCheap), textured != 0);
                    if (cull && !blended && lights <= 2) {
                        draw(MeshProgramFor(lights, textured != 0, false, _frameCheap, true), textured != 0);
                    }
                }
            }
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Programs were switched without UseMeshProgram, so its memory of the current one is no longer
    // true.
    _activeMesh = nullptr;
}

// Shared by world sprites and the HUD. The HUD passes a fog density of zero, so its quads do not
// fade.
void GlRenderer::UseQuadProgram(const Matrix4& matrix, const Vector3& eye, float fogDensity,
                                const Color& fogColor) {
    glUseProgram(_quadProgram);
    glUniformMatrix4fv(_qu.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform3f(_qu.eye, eye.x, eye.y, eye.z);
    glUniform3f(_qu.fogColor, fogColor.r, fogColor.g, fogColor.b);
    glUniform1f(_qu.fogDensity, fogDensity);
    glUniform1i(_qu.texture, 0);
}

// Draws sprites and particle systems in one far-to-near order over the meshes. Blending must
// already be on, as DrawWorld leaves it.
void GlRenderer::DrawSpritesAndParticles(World& world, const Camera& camera) {
    const RenderScene& scene = world.Get<RenderScene>();
    const Transform& ct = camera.transform();
    const Vector3 eye = ct.position();
    const Vector3 camRight = ct.right(), camUp = ct.up();
    _spriteOrder.clear();
    for (SpriteRenderer* s : scene.spriteRenderers()) {
        if (s->isActiveAndEnabled() && s->color.a > 0.001f) {
            _spriteOrder.push_back({glm::length(s->transform().position() - eye), s, false});
        }
    }
    // A system is sorted as a whole by its own position; its particles are drawn in stored order.
    // Screen-space systems are left out of the world pass.
    for (ParticleSystem* p : scene.particleSystems()) {
        if (p->isActiveAndEnabled() && !p->screenSpace && p->particleCount() > 0) {
            _spriteOrder.push_back({glm::length(p->transform().position() - eye), p, true});
        }
    }
    if (_spriteOrder.empty()) {
        return;
    }
    std::sort(_spriteOrder.begin(), _spriteOrder.end(),
              [](const SpriteDraw& a, const SpriteDraw& b) { return a.distance > b.distance; });
    UseQuadProgram(_viewProj, eye, settings.fogDensity, _fog);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    for (const SpriteDraw& d : _spriteOrder) {
        // The object's type is known only from this flag, so it must agree with what was pushed
        // above.
        if (!d.particle) {
            const auto& s = *static_cast<const SpriteRenderer*>(d.object);
            const Transform& t = s.transform();
            const Vector3 scale = t.lossyScale();
            // Half extents along each axis: a size of 2 at scale 3 reaches 3 to either side.
            // Billboards take the camera's axes but keep their own scale.
            const Vector3 right = (s.billboard ? camRight : t.right()) * (0.5f * s.size.x * scale.x);
            const Vector3 up = (s.billboard ? camUp : t.up()) * (0.5f * s.size.y * scale.y);
            const Vector3 c = t.position();
            _batch.SetTexture(TextureOf(s.sprite), QuadBatch::TextureKind::Rgba);
            _batch.Quad(
                MakeVertex(c - right - up, {0, 1}, s.color), MakeVertex(c + right - up, {1, 1}, s.color),
                MakeVertex(c + right + up, {1, 0}, s.color), MakeVertex(c - right + up, {0, 0}, s.color));
        } else {
            const auto& ps = *static_cast<const ParticleSystem*>(d.object);
            const Matrix4& local = ps.transform().localToWorldMatrix();
            _batch.SetTexture(_gpu.particle(), QuadBatch::TextureKind::Rgba);
            const Particle* parts = ps.particles();
            for (int i = 0; i < ps.particleCount(); ++i) {
                const Particle& p = parts[i];
                // Particles simulated in local space are moved into the world here; their size is
                // not affected by the system's scale.
                const Vector3 c = ps.worldSpace ? p.position : Vector3(local * Vector4(p.position, 1));
                const Vector3 r = camRight * (0.5f * p.size), u = camUp * (0.5f * p.size);
                _batch.Quad(MakeVertex(c - r - u, {0, 1}, p.color), MakeVertex(c + r - u, {1, 1}, p.color),
                            MakeVertex(c + r + u, {1, 0}, p.color), MakeVertex(c - r + u, {0, 0}, p.color));
            }
        }
    }
    // The batch may still hold quads, so it is flushed before depth writes return; otherwise they
    // would write depth.
    _batch.Flush();
    glDepthMask(GL_TRUE);
}

// Draws into whatever framebuffer is bound on entry and leaves that one bound.
void GlRenderer::Render(World& world, int width, int height) {
    const World::DrawScope drawn(world);  // bodies between their physics steps
    _stats = {};
    // Read once, so all batches of the frame use the same shading tier even though the setting can
    // change between frames.
    _frameCheap = cheapShading();
    _batch.drawCalls = 0;
    // A minimised window may report zero, which would break the aspect ratio and the render
    // targets.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The world may draw at a fraction of the resolution and be scaled up under a sharp HUD:
    // on a software rasteriser (or a weak phone GPU) the lit pixels are the cost of a frame.
    GLint output = 0;
    // The offscreen passes bind framebuffers of their own, so the caller's target is noted now. It
    // need not be 0.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    Camera* camera = Camera::Main(world);
    if (settings.reuseStillFrames && (!camera || world.clock().timeScale <= 0)) {
        RenderStill(world, camera, width, height, static_cast<GLuint>(output));
        return;
    }
    // In play the kept picture is let go: the window's peak memory is a budget too.
    _stillValid = false;
    _stillTarget.reset();
    DrawWorld(world, camera, width, height, static_cast<GLuint>(output));
    BeginHud(world);
    _hud->Paint(world, _gpu.particle());
    EndHud();
}

// Draws the world without the HUD into `output`, by way of a smaller target when renderScale is
// below 1. With no camera it only clears to black.
void GlRenderer::DrawWorld(World& world, Camera* camera, int width, int height, GLuint output) {
    const float scale = std::clamp(settings.renderScale, 0.1f, 1.0f);
    // A 1280 by 720 output at scale 0.5 is drawn at 640 by 360. The result is never less than one
    // pixel.
    const int sceneW = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    const int sceneH = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
    const bool scaled = sceneW < width || sceneH < height;
    if (scaled) {
        if (!_sceneTarget || _sceneTarget->width() != sceneW || _sceneTarget->height() != sceneH) {
            _sceneTarget = std::make_unique<RenderTarget>();  // only when the size changes
            std::string error;
            if (!_sceneTarget->Create(sceneW, sceneH, error)) {
                // If the small target cannot be made, this frame is drawn at full size straight
                // into the output, and creation is tried again next frame.
                _sceneTarget.reset();
            }
        }
    }
    const bool offscreen = scaled && _sceneTarget;
    if (offscreen) {
        _sceneTarget->Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, output);
    }
    glViewport(0, 0, offscreen ? sceneW : width, offscreen ? sceneH : height);
    // Fog takes the background colour, so distant things fade into what the screen is cleared to.
    _fog = camera ? camera->backgroundColor : Color::Black();
    glDepthMask(GL_TRUE);
    glClearColor(_fog.r, _fog.g, _fog.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const Transform& ct = camera->transform();
        const Vector3 eye = ct.position();
        // Taken from the output size, as rounding the scaled size down could stretch the picture
        // slightly.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        // The near plane is kept above zero and the far plane beyond it, since the projection
        // divides by both the near-far distance and the view's extent.
        const float nearPlane = std::max(camera->nearClipPlane, 1e-3f);
        const float farPlane = std::max(camera->farClipPlane, nearPlane + 1e-3f);
        const Matrix4 proj = glm::perspectiveLH_NO(
            std::clamp(camera->fieldOfView, 1.0f, 179.0f) * math::Deg2Rad, aspect, nearPlane, farPlane);
        _viewProj = proj * camera->worldToCameraMatrix();
        _eye = eye;
        const Frustum frustum = Frustum::FromViewProjection(_viewProj);
        // Sync stands on the left so that it runs every time; the other way round, a pending
        // warm-up would skip it.
        _warmPending = _baked.Sync(world) || _warmPending;
        // This order is required: the lights and rooms first, then the lists that refer to them.
        SetupLights(world, eye, frustum);
        CollectMeshes(world, eye, frustum);
        CollectBaked(world, frustum);

        // It needs the lists for their textures and changes much of the GL state, so it comes
        // after collecting and before the state is set below.
        if (_warmPending) {
            WarmUp();
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        // Depth first, then light only what is seen: on a software rasteriser the lit shader is
        // the whole cost of a frame, and rooms overlap on screen.
        if (settings.depthPrePass) {
            glUseProgram(_depthProgram);
            glUniformMatrix4fv(_depthViewProj, 1, GL_FALSE, glm::value_ptr(_viewProj));
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            DrawMeshes(false, true);
            DrawBaked(true);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The surfaces nearest the eye now meet exactly the depth they wrote, which GL_LESS
            // would reject. Depth is final for opaque meshes, so writing it again is turned off.
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
        }
        // The depth program may be current, so the first lit batch must set its own.
        _activeMesh = nullptr;
        glBindSampler(0, _meshSampler);
        DrawMeshes(false);
        DrawBaked(false);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);

        glEnable(GL_BLEND);
        // Colour is mixed by source alpha, while alpha itself accumulates with a factor of one, so
        // a drawn-over target does not lose coverage.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended meshes are hidden by opaque ones but do not hide each other; their order comes
        // from the sort.
        glDepthMask(GL_FALSE);
        DrawMeshes(true);
        // Unit 0 goes back to each texture's own filtering and wrapping for the sprites and the
        // HUD.
        glBindSampler(0, 0);
        glDepthMask(GL_TRUE);
        DrawSpritesAndParticles(world, *camera);
    }

    if (offscreen) {
        // Bind sets both the read and the draw side; the next line then redirects drawing alone.
        _sceneTarget->Bind();                                                 // read from it...
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(output));  // ...into the output
        // The cheap tier takes the nearest pixel: a filtered upscale is a full-resolution pass of
        // its own on a software rasteriser, and the HUD over it stays sharp either way.
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          _frameCheap ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
        glViewport(0, 0, width, height);
    }
}

// Sets the state for painting canvases and must be paired with EndHud. The projection has its
// origin at the bottom left and spans the Screen's size, so the layout fills the viewport even if
// the two sizes differ.
void GlRenderer::BeginHud(World& world) {
    // The HUD: canvases in screen pixels of the Screen the UI was laid out for.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Screen& screen = world.Get<Screen>();
    const Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(screen.width()), 0.0f,
                                     static_cast<float>(screen.height()), -1.0f, 1.0f);
    UseQuadProgram(ortho, Vector3(0), 0.0f, _fog);
}

// Sends the remaining quads and puts depth testing back. The batch's own call count, which also
// covers the sprites, joins the frame's total here.
void GlRenderer::EndHud() {
    _batch.Flush();
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    _stats.drawCalls += _batch.drawCalls;
}

// Two cases: with a camera the world alone is kept and the HUD is painted anew each frame; without
// one the finished picture is kept, HUD included.
void GlRenderer::RenderStill(World& world, Camera* camera, int width, int height, GLuint output) {
    // Nothing moves (the menu's canvases; a paused level's world): what is still is kept and
    // copied, so idle menus and pause screens cost a copy, not a world and layers of full-screen
    // blending on a software rasteriser.
    if (!_stillTarget || _stillTarget->width() != width || _stillTarget->height() != height) {
        _stillTarget = std::make_unique<RenderTarget>();  // only when the size changes
        std::string error;
        if (!_stillTarget->Create(width, height, error)) {
            _stillTarget.reset();
        }
        // A new target holds no picture yet, whatever the key says.
        _stillValid = false;
    }
    // With no target to keep a picture in, the frame is drawn the ordinary way.
    if (!_stillTarget) {
        DrawWorld(world, camera, width, height, output);
        BeginHud(world);
        _hud->Paint(world, _gpu.particle());
        EndHud();
        return;
    }
    // Game time stopped, the world is taken as it stands until the view or its scale changes
    // (objects touched while paused, as a layout may do every frame, show once time runs on).
    const StillKey key{camera, camera ? camera->transform().localToWorldMatrix() : Matrix4(1),
                       camera ? settings.renderScale : 0.0f};
    // The picture is reused only if it was completed and the camera, its pose and the render scale
    // are all unchanged.
    const bool kept = _stillValid && key == _stillKey;
    if (camera) {
        // A pause: the world is drawn once and copied under the HUD, which may still move.
        if (kept) {
            _stats.reusedFrame = true;
        } else {
            // The kept target takes the place of the output, so DrawWorld's own scaling ends in
            // it.
            DrawWorld(world, camera, width, height, _stillTarget->framebuffer());
            _stillValid = true;
            _stillKey = key;
        }
        CopyStill(width, height, output);
        // When the picture is reused nothing else has set the viewport this frame, and the copy
        // does not do it.
        glViewport(0, 0, width, height);
        BeginHud(world);
        _hud->Paint(world, _gpu.particle());
        EndHud();
        return;
    }
    // Canvases alone (the menu): the whole picture is kept while the HUD's quads stay the same.
    _stillTarget->Bind();
    glViewport(0, 0, width, height);
    if (kept) {
        // The canvases are painted into a recording that is compared with the last one replayed,
        // then dropped. Equal quads mean the kept picture is still right and needs just the copy.
        BeginHud(world);
        _batch.BeginRecording();
        _hud->Paint(world, _gpu.particle());
        const bool same = _batch.recording() && _batch.SameAsLastReplay();
        _batch.DropRecording();
        EndHud();
        if (same) {
            _stats.reusedFrame = true;
            CopyStill(width, height, output);
            return;
        }
    }
    _fog = Color::Black();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    BeginHud(world);
    _batch.BeginRecording();
    _hud->Paint(world, _gpu.particle());
    // Recording ends by itself when there are too many quads. The picture is then not marked as
    // valid, so the next frame is drawn again in full.
    _stillValid = _batch.recording();
    if (_stillValid) {
        _batch.Replay();
    } else {
        _batch.DropRecording();  // too many quads to keep: drawn as they come
        _hud->Paint(world, _gpu.particle());
    }
    EndHud();
    _stillKey = key;
    CopyStill(width, height, output);
}

// Copies the kept picture to the output at equal size, so nearest filtering takes each pixel as it
// is. Leaves the output bound for reading and drawing, ready for the HUD.
void GlRenderer::CopyStill(int width, int height, GLuint output) {
    _stillTarget->Bind();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
}

}  // namespace engine::gl
