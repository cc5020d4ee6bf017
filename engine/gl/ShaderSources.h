#pragma once
// GLSL bodies of the renderer's programs, without the version line (BuildProgram adds the
// dialect's). The mesh programs take LIGHTS and TEXTURED defines.

namespace engine::gl {

/// Instanced mesh vertex stage; also the depth-only pass's.
extern const char* const kMeshVertex;
/// Lit mesh fragment stage.
extern const char* const kMeshFragment;
/// Sprites, particles and canvas quads.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace engine::gl
