#pragma once
// Shader programs from GLSL bodies written once for both dialects: desktop GL 3.3 core gets
// "#version 330 core", a phone's GLES 3.0 gets "#version 300 es" with default precisions.

#include "engine/gl/GlApi.h"

#include <string>

namespace engine::gl {

enum class GlslDialect { Core330, Es300 };

/// The version header (and precisions) that precede every shader body.
const char* GlslHeader(GlslDialect dialect);

/// Compiles and links; 0 with the compiler's log in `error` on failure. `defines` ("#define X 1\n"
/// lines) go between the version header and both bodies.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, GlslDialect dialect, std::string& error,
                    const std::string& defines = {});

}  // namespace engine::gl
