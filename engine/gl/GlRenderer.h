#pragma once
// Draws a World with OpenGL 3.3 core / GLES 3.0 into the bound framebuffer: the world from the
// main camera (looked up every frame, so switching the tag switches the view), then the HUD.
//
//   opaque meshes, instanced per (material, mesh)  →  transparent meshes, far to near
//   →  world sprites and particles (alpha blended)  →  canvases in draw-list order
//
// Needs a current GL context for its whole life. Buffers are reserved in Init; a frame in a
// running level allocates nothing (caches grow only when a new mesh, sprite or material shows up).

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/BakedRooms.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GpuResourceCache.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/RenderSettings.h"
#include "engine/gl/RenderTarget.h"
#include "engine/gl/RoomVisibility.h"
#include "engine/math/Math.h"
#include "engine/render/PrimitiveType.h"

namespace engine {
class World;
class Mesh;
class Material;
class Sprite;
class Camera;
class Light;
struct Frustum;
}  // namespace engine

namespace engine::gl {

class HudPainter;

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds programs and buffers in the current context; false with `error` set. A missing
    /// font is reported in `error` but is not fatal (texts are then skipped).
    bool Init(GlslDialect dialect, std::string& error,
              const std::string& fontPath = FontAtlas::DefaultPath());

    /// One frame of `world` into the bound framebuffer of `width` × `height` pixels.
    void Render(World& world, int width, int height);

    RenderSettings settings;

    struct Stats {
        int drawCalls = 0;
        int meshInstances = 0;
        int lights = 0;            ///< lights in view this frame (each object takes at most 8 of them)
        int rooms = 0;             ///< rooms seen (0 when the camera stands in no room)
        int bakedMeshes = 0;       ///< baked room meshes drawn
        bool reusedFrame = false;  ///< a still frame (menu, pause) copied from the last one
    };
    const Stats& lastFrame() const { return _stats; }

    /// The GL texture of a sprite (uploaded or rasterised on first use).
    GLuint TextureOf(const std::shared_ptr<const Sprite>& sprite);

    /// True when settings.shading draws the cheap tier here (Auto: on a software rasteriser).
    bool cheapShading() const;
    /// True when GL is a software rasteriser (llvmpipe, softpipe), known after Init.
    bool softwareGl() const { return _software; }

  private:
    struct MeshDraw {
        const Material* material;
        const GpuMesh* mesh;
        Matrix4 model;
        float distance;  // to the camera, for sorting transparent ones
        float opacity;
        GLuint texture;
        std::uint32_t lights;  // bit i: this frame's light i lights the object
    };
    void CollectMeshes(World& world, const Vector3& eye, const Frustum& frustum);
    void SetupLights(World& world, const Vector3& eye, const Frustum& frustum);
    /// The frame's lights that reach a sphere, at most settings.maxLights of them (the deepest inside their
    /// reach).
    /// Lights of other rooms are left out for an object in `room` (-1: in none, takes all).
    std::uint32_t LightsReaching(const Vector3& centre, float radius, int room) const;
    void DrawMeshes(bool transparent, bool depthOnly = false);
    void CollectBaked(World& world, const Frustum& frustum);
    void DrawBaked(bool depthOnly);
    void WarmUp();
    void DrawInstances(const MeshDraw* first, size_t count, bool depthOnly);
    void DrawSpritesAndParticles(World& world, const Camera& camera);
    void BeginHud(World& world);
    void EndHud();
    void DrawWorld(World& world, Camera* camera, int width, int height, GLuint output);
    void RenderStill(World& world, Camera* camera, int width, int height, GLuint output);
    void CopyStill(int width, int height, GLuint output);
    void UseQuadProgram(const Matrix4& matrix, const Vector3& eye, float fogDensity, const Color& fogColor);

    GlslDialect _dialect = GlslDialect::Core330;
    static constexpr int kMaxLights = 8;        // per object: the shader's arrays
    static constexpr int kMaxFrameLights = 32;  // in view at once: the bits of MeshDraw::lights
    struct MeshUniforms {
        GLint viewProj, color, emission, opacity, texture, eye, ambient, fogColor, fogDensity;
        GLint lightPos, lightDir, lightColor, lightSpot, specular, shininess, tileSize;
        GLint lightmap, channels;
    };
    struct MeshProgram {
        GLuint id = 0;
        bool failed = false;
        MeshUniforms u{};
    };
    std::string _buildError;
    /// Makes the mesh program for the batch's lights and `textured` current, with the frame's
    /// uniforms; null when it does not build.
    const MeshProgram* UseMeshProgram(bool textured, std::uint32_t lights, bool baked = false);
    /// The program of one variant, built on first use.
    const MeshProgram* MeshProgramFor(int lights, bool textured, bool spots, bool cheap, bool baked = false);

    GLuint _meshProgram = 0, _quadProgram = 0, _depthProgram = 0;
    GLint _depthViewProj = -1;
    // [baked][cheap][spots][lights][textured]; a variant nobody draws is never built.
    using ByTexture = std::array<MeshProgram, 2>;
    std::array<std::array<std::array<std::array<ByTexture, kMaxLights + 1>, 2>, 2>, 2> _meshPrograms{};
    bool _software = false;
    bool _frameCheap = false;
    std::uint32_t _spotLights = 0;   // bit i: this frame's light i is a spot
    std::uint32_t _bakedLights = 0;  // bit i: this frame's light i is in a bake's lightmap
    BakedRooms _baked;
    struct BakedDraw {
        const BakedRooms::Bound* bound;
        const BakedRooms::Mesh* mesh;
        GLuint texture;
        std::uint32_t lights;  // the ones not baked
    };
    std::vector<BakedDraw> _bakedDraws;
    const MeshProgram* _activeMesh = nullptr;
    std::uint32_t _activeLights = 0;
    float _lightReach[kMaxFrameLights] = {};  // range, or -1 for a directional light
    int _lightRoom[kMaxFrameLights] = {};     // the light's room, -1 for none
    float _packPos[kMaxLights * 4] = {}, _packDir[kMaxLights * 4] = {};
    float _packColor[kMaxLights * 3] = {}, _packSpot[kMaxLights * 2] = {};
    int _lightCount = 0;
    float _lightPos[kMaxFrameLights * 4] = {}, _lightDir[kMaxFrameLights * 4] = {};
    float _lightColor[kMaxFrameLights * 3] = {}, _lightSpot[kMaxFrameLights * 2] = {};
    Vector3 _eye{0};
    struct QuadUniforms {
        GLint matrix, eye, fogColor, fogDensity, kind, texture;
    } _qu{};
    GLuint _instanceVbo = 0;
    size_t _instanceCapacity = 1024;
    std::vector<float> _instanceData;
    GpuResourceCache _gpu;
    GLuint _fontTexture = 0;
    GLuint _meshSampler = 0;  // repeats and mipmaps material textures; UI keeps clamped edges
    FontAtlas _font;
    bool _fontReady = false;
    QuadBatch _batch;
    std::unique_ptr<HudPainter> _hud;
    std::unique_ptr<RenderTarget> _sceneTarget;  // the world at renderScale, when below 1
    std::unique_ptr<RenderTarget> _stillTarget;  // the last frame while nothing moves
    bool _stillValid = false;
    bool _warmPending = false;  // a scene came: compile the likely programs before drawing
    struct StillKey {
        const Camera* camera;
        Matrix4 view;
        float scale;
        bool operator==(const StillKey&) const = default;
    } _stillKey{};

    std::vector<MeshDraw> _opaque, _transparent;
    struct LightPick {
        float score;
        const Light* light;
        int room;
    };
    std::vector<LightPick> _lightOrder;
    struct SpriteDraw {
        float distance;
        const void* object;
        bool particle;
    };
    std::vector<SpriteDraw> _spriteOrder;
    Matrix4 _viewProj{1};
    Color _fog{0, 0, 0, 1};
    Stats _stats;
    RoomVisibility _rooms;
};

}  // namespace engine::gl
