/*
 * Queues triangles in a CPU array and sends them to GL in one draw for as long as the texture and
 * its kind stay the same. SetTexture and a full queue trigger Flush by themselves; the last
 * triangles are drawn only when the caller flushes, which is also needed before it changes the
 * program or other GL state. Init must run first, with a current context.
 */
#include "engine/gl/QuadBatch.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {

QuadVertex MakeVertex(Vector3 p, Vector2 uv, const Color& c) {
    const auto b = [](float x) {
        // Adding 0.5 rounds to the nearest byte instead of down: 0.5 becomes 128.
        return static_cast<std::uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {p.x, p.y, p.z, uv.x, uv.y, b(c.r), b(c.g), b(c.b), b(c.a)};
}

void QuadBatch::Init(size_t maxVertices) {
    // Rounded down to a multiple of six, so a run of quads fills the buffer exactly; 100 would
    // become 96.
    _capacity = maxVertices - maxVertices % 6;
    _vertices.reserve(_capacity);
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
    // The four bytes are normalised, so the shader reads 0..255 as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    glBindVertexArray(0);
}

void QuadBatch::Release() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    // Zeroed names turn a second Release into a no-op.
    _vbo = _vao = 0;
}

void QuadBatch::SetTexture(GLuint texture, TextureKind kind) {
    if (texture == _texture && kind == _kind) return;
    // What is queued belongs to the old texture, so it has to be drawn before the fields change.
    Flush();
    _texture = texture;
    _kind = kind;
}

void QuadBatch::Reserve(size_t n) {
    // Making room for the whole primitive beforehand keeps its vertices in one draw call.
    if (_vertices.size() + n > _capacity) Flush();
}

void QuadBatch::Triangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
    Reserve(3);
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
}

void QuadBatch::Quad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
    Reserve(6);
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _vertices.push_back(a);
    _vertices.push_back(c);
    _vertices.push_back(d);
}

void QuadBatch::Flush() {
    if (_vertices.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    if (kindUniform >= 0) glUniform1i(kindUniform, _kind == TextureKind::Coverage ? 1 : 0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Orphan the old store so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(QuadVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(QuadVertex)),
                    _vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++drawCalls;
    _vertices.clear();  // keeps the reserved capacity
}

}  // namespace engine::gl
