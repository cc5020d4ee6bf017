/*
 * Creates OpenGL vertex arrays and textures and hands them out by asset, building each one the
 * first time its mesh or sprite is asked for. Init stores the shared instance buffer and uploads
 * the built-ins, so it has to run before the lookups. A lookup scans its list for a live entry;
 * failing that, it builds the object and puts it in an expired slot or at the end. The death of an
 * asset frees nothing by itself: its GL objects go when the slot is taken over, or in Release.
 */
#include "engine/gl/GpuResourceCache.h"

#include <algorithm>
#include <cstddef>

#include "engine/gl/MeshData.h"
#include "engine/gl/ProceduralIcon.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine::gl {

// Leaves the new texture bound to the active unit, and TextureOf relies on that when it generates
// mipmaps right after. Pixel rows are tightly packed: w * h bytes for coverage, four times that
// otherwise.
GLuint MakeTexture(int w, int h, const std::uint8_t* rgba, bool coverage, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // GL assumes rows padded to 4 bytes by default: a coverage image 5 pixels wide would be read
    // with 8 bytes per row and come out sheared.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (coverage) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, rgba);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void GpuResourceCache::Init(GLuint instanceVbo) {
    // Stored before the loop because Upload wires this buffer into the vertex arrays it builds.
    _instanceVbo = instanceVbo;
    // Slot 0 stays empty, and its indexCount of 0 makes MeshFor return null for it.
    for (int t = 1; t < 7; ++t) {
        _primitives[static_cast<size_t>(t)] = Upload(MakePrimitive(static_cast<PrimitiveType>(t)), true);
    }
    // A quad is a flat card: seen from both sides.
    _primitives[static_cast<size_t>(PrimitiveType::Quad)].cull = false;

    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = MakeTexture(1, 1, white, false, false);
    RasterizeIcon("circle", 32, 32, _scratchPixels);
    _particle = MakeTexture(32, 32, _scratchPixels.data(), false, true);
}

void GpuResourceCache::Drop(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

void GpuResourceCache::Release() {
    for (auto& m : _primitives) Drop(m);
    for (auto& m : _meshes) Drop(m.gpu);
    // _white is never in this list, since TextureOf returns it without caching it, so it is not
    // deleted twice.
    for (auto& t : _textures) glDeleteTextures(1, &t.texture);
    _meshes.clear();
    _textures.clear();
    for (GLuint* t : {&_white, &_particle}) {
        if (*t) glDeleteTextures(1, t);
        *t = 0;
    }
}

GpuMesh GpuResourceCache::Upload(const MeshData& data, bool cull) {
    GpuMesh g;
    g.cull = cull;
    g.indexCount = static_cast<GLsizei>(data.indices.size());
    // Distance of the farthest vertex from the origin: a cube with its corners at 0.5 on each axis
    // gets about 0.866.
    for (const auto& v : data.vertices) g.radius = std::max(g.radius, glm::length(v.position));
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array records the attribute setup and the index buffer binding, so both must be
    // made while it is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // Per-instance matrices come from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // glVertexAttribPointer captures the buffer bound at the time of the call, so attributes 0 to
    // 2 stay on the mesh's own vertices. One instance is 25 floats, or 100 bytes.
    const auto istride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (int c = 0; c < 4; ++c) {
        const GLuint loc = static_cast<GLuint>(3 + c);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(sizeof(float) * 4 * c));
        glVertexAttribDivisor(loc, 1);
    }
    // The normal matrix columns start at bytes 64, 76 and 88, behind the 64 bytes of the model
    // matrix.
    for (int c = 0; c < 3; ++c) {
        const GLuint loc = static_cast<GLuint>(7 + c);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(sizeof(float) * (16 + 3 * c)));
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return g;
}

const GpuMesh* GpuResourceCache::MeshFor(const std::shared_ptr<const Mesh>& mesh, PrimitiveType primitive) {
    if (!mesh) {
        const GpuMesh& p = _primitives[static_cast<size_t>(primitive)];
        return p.indexCount > 0 ? &p : nullptr;
    }
    for (auto& c : _meshes) {
        if (c.key == mesh.get() && !c.owner.expired()) return &c.gpu;
    }
    // A freed mesh's slot (its address may come back for another mesh) is replaced.
    for (auto& c : _meshes) {
        if (c.owner.expired()) {
            // GpuMesh has no destructor, so overwriting the slot without this would leak the old
            // GL objects.
            Drop(c.gpu);
            c = {mesh, mesh.get(), Upload(FromMesh(*mesh), false)};
            return &c.gpu;
        }
    }
    _meshes.push_back({mesh, mesh.get(), Upload(FromMesh(*mesh), false)});
    return &_meshes.back().gpu;
}

GLuint GpuResourceCache::TextureOf(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite) return _white;
    for (auto& c : _textures) {
        if (c.key == sprite.get() && !c.owner.expired()) return c.texture;
    }
    const int w = std::max(1, static_cast<int>(sprite->size.x));
    const int h = std::max(1, static_cast<int>(sprite->size.y));
    GLuint tex = 0;
    if (sprite->isProcedural()) {
        // Each side is capped on its own: a 512 x 128 icon is rasterised at 256 x 128.
        RasterizeIcon(sprite->icon, std::min(w, 256), std::min(h, 256), _scratchPixels);
        tex = MakeTexture(std::min(w, 256), std::min(h, 256), _scratchPixels.data(), false, true);
    } else if (sprite->pixels.size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        tex = MakeTexture(w, h, sprite->pixels.data(), false, true);
    } else {
        // Nothing is cached here, so a sprite that gets its pixels later is uploaded on a later
        // call.
        return _white;
    }
    glGenerateMipmap(GL_TEXTURE_2D);  // for materials that repeat it over a far wall
    for (auto& c : _textures) {
        if (c.owner.expired()) {
            glDeleteTextures(1, &c.texture);
            c = {sprite, sprite.get(), tex};
            return tex;
        }
    }
    _textures.push_back({sprite, sprite.get(), tex});
    return tex;
}

}  // namespace engine::gl
