#pragma once
// GLSL bodies of the renderer's programs, without the version line (BuildProgram adds the
// dialect's). The mesh programs take the defines MeshDefines makes.

#include <string>

namespace engine::gl {

/// Instanced mesh vertex stage; also the depth-only pass's.
extern const char* const kMeshVertex;
/// Lit mesh fragment stage.
extern const char* const kMeshFragment;
/// The defines of one mesh program: `lights` (0 to 8) in a loop of constant length, a texture or
/// none, a spot cone or none, the cheap tier (no highlight, fog per vertex) or the full one, and
/// a baked room mesh (lit from its lightmap) or an instanced one.
std::string MeshDefines(int lights, bool textured, bool spots, bool cheap, bool baked = false);
/// Sprites, particles and canvas quads.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace engine::gl
