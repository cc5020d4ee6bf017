#pragma once
// Coloured, textured triangles collected on the CPU and drawn in as few calls as the texture
// changes allow: world sprites, particles, HUD images and text. The vertex buffer is reserved
// once; a full buffer is flushed, never grown.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine::gl {

struct QuadVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

class QuadBatch {
  public:
    /// Texture sampling: RGBA image, or coverage in the red channel (the font atlas).
    enum class TextureKind { Rgba, Coverage };

    void Init(size_t maxVertices = 6 * 8192);
    void Release();

    /// Draws what is queued when the texture changes; the caller has set the program and state.
    void SetTexture(GLuint texture, TextureKind kind);
    void Triangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c);
    /// Corners in order around the quad (a b c d); uv per corner.
    void Quad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d);
    void Flush();

    /// From here to Replay nothing is drawn: the quads and their texture runs are kept, so a
    /// caller can tell an unchanged picture (the idle menu) before paying for it. A recording
    /// that would overfill the buffer is dropped with what follows it (recording() turns false),
    /// for the caller to draw again as usual.
    void BeginRecording();
    bool recording() const { return _recording; }
    /// Ends a recording without drawing it.
    void DropRecording();
    /// Whether the recording so far holds exactly what the last Replay drew.
    bool SameAsLastReplay() const;
    /// Draws the recording: one upload, one call per texture run; it becomes the last replay.
    void Replay();

    GLint kindUniform = -1;  ///< set by the renderer: the program's texture-kind uniform
    int drawCalls = 0;

  private:
    struct Run {
        GLuint texture;
        TextureKind kind;
        size_t first, count;
        bool operator==(const Run&) const = default;
    };
    void Reserve(size_t n);
    void CloseRun();
    void Bind(GLuint texture, TextureKind kind);
    bool _recording = false, _replayed = false;
    bool _discarding = false;  // a recording overflowed: the rest of it is let go
    size_t _runStart = 0;
    std::vector<Run> _runs, _lastRuns;
    std::vector<QuadVertex> _lastVertices;
    GLuint _vao = 0, _vbo = 0;
    std::vector<QuadVertex> _vertices;
    size_t _capacity = 0;
    GLuint _texture = 0;
    TextureKind _kind = TextureKind::Rgba;
};

/// A vertex with a colour; components outside 0..1 are clamped.
QuadVertex MakeVertex(Vector3 p, Vector2 uv, const Color& c);

}  // namespace engine::gl
