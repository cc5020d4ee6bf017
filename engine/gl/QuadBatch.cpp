/*
 * Collects coloured triangles in a CPU vector and turns them into GL draws in one of two modes. In
 * immediate mode a texture change, a full buffer or an explicit flush uploads the queue and draws
 * it with one call. Between BeginRecording and Replay the same calls only append vertices and
 * close runs, each run being a stretch of vertices with one texture and kind. Replay then uploads
 * once, draws run by run and keeps a copy, against which the next recording can be compared. Init
 * must come first, with a GL context current.
 */
#include "engine/gl/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine::gl {

QuadVertex MakeVertex(Vector3 p, Vector2 uv, const Color& c) {
    const auto b = [](float x) {
        // Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, where
        // truncation alone would give 127.
        return static_cast<std::uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {p.x, p.y, p.z, uv.x, uv.y, b(c.r), b(c.g), b(c.b), b(c.a)};
}

void QuadBatch::Init(size_t maxVertices) {
    // Rounds down to whole quads: 1000 becomes 996.
    _capacity = maxVertices - maxVertices % 6;
    _vertices.reserve(_capacity);
    _lastVertices.reserve(_capacity);
    _runs.reserve(256);
    _lastRuns.reserve(256);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(QuadVertex)), nullptr,
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    glBindVertexArray(0);
}

void QuadBatch::Release() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    // Zeroed names make a second Release harmless.
    _vbo = _vao = 0;
}

void QuadBatch::SetTexture(GLuint texture, TextureKind kind) {
    if (texture == _texture && kind == _kind) return;
    // Must precede the assignments below: the queued vertices belong to the old texture and kind,
    // which Flush reads from the members.
    Flush();
    _texture = texture;
    _kind = kind;
}

void QuadBatch::Reserve(size_t n) {
    if (_vertices.size() + n <= _capacity) return;
    if (_recording) {
        // Too much to keep: the rest of the recording is let go, and the caller draws it all
        // again as usual.
        DropRecording();
        // Set after DropRecording, which clears it. Triangle and Quad then ignore their input
        // until DropRecording or BeginRecording is called; Replay returns early and leaves the
        // flag set.
        _discarding = true;
        return;
    }
    Flush();
}

// Empty runs are not stored. Twelve vertices with texture A, then six with B, give the runs (A, 0,
// 12) and (B, 12, 6).
void QuadBatch::CloseRun() {
    if (_vertices.size() > _runStart) {
        _runs.push_back({_texture, _kind, _runStart, _vertices.size() - _runStart});
    }
    _runStart = _vertices.size();
}

void QuadBatch::BeginRecording() {
    Flush();
    _recording = true;
    _discarding = false;
    _runs.clear();
    _runStart = 0;
}

// Cheap checks come first, the byte comparison last. Textures are compared by GL name, so new
// pixels uploaded under the same name go unnoticed here.
bool QuadBatch::SameAsLastReplay() const {
    if (!_recording || !_replayed || _vertices.size() != _lastVertices.size()) return false;
    // The open run counts too.
    const size_t open = _vertices.size() - _runStart;
    const size_t runs = _runs.size() + (open > 0 ? 1 : 0);
    if (runs != _lastRuns.size() || !std::equal(_runs.begin(), _runs.end(), _lastRuns.begin())) return false;
    // back() is valid: an open run makes the count at least 1, and the sizes were just found
    // equal.
    if (open > 0 && !(_lastRuns.back() == Run{_texture, _kind, _runStart, open})) return false;
    return std::memcmp(_vertices.data(), _lastVertices.data(), _vertices.size() * sizeof(QuadVertex)) == 0;
}

// Leaves the last replay's copy alone, so a later recording can still be compared with it.
void QuadBatch::DropRecording() {
    _recording = false;
    _discarding = false;
    _vertices.clear();
    _runs.clear();
    _runStart = 0;
}

void QuadBatch::Bind(GLuint texture, TextureKind kind) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (kindUniform >= 0) glUniform1i(kindUniform, kind == TextureKind::Coverage ? 1 : 0);
}

void QuadBatch::Replay() {
    if (!_recording) return;
    CloseRun();
    _recording = false;
    _replayed = true;
    // Copied even when empty, so an empty picture can match too.
    _lastRuns.assign(_runs.begin(), _runs.end());
    _lastVertices.assign(_vertices.begin(), _vertices.end());
    if (!_vertices.empty()) {
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(QuadVertex)),
                     _vertices.data(), GL_STREAM_DRAW);
        for (const Run& r : _runs) {
            Bind(r.texture, r.kind);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
            ++drawCalls;
        }
    }
    _vertices.clear();
    _runStart = 0;
}

void QuadBatch::Triangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
    Reserve(3);
    if (_discarding) return;
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
}

void QuadBatch::Quad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
    // Room for all six vertices is made first, so a flush cannot split the quad; it becomes
    // triangles a b c and a c d.
    Reserve(6);
    if (_discarding) return;
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _vertices.push_back(a);
    _vertices.push_back(c);
    _vertices.push_back(d);
}

void QuadBatch::Flush() {
    if (_recording) {
        CloseRun();
        return;
    }
    if (_vertices.empty()) return;
    Bind(_texture, _kind);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // A new store of just this draw's size, so the driver need not wait for the previous draw;
    // a software driver clears and maps every byte it is asked for, used or not.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(QuadVertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++drawCalls;
    _vertices.clear();  // keeps the reserved capacity
}

}  // namespace engine::gl
