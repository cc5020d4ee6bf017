/*
 * Compiles vertex and fragment bodies under one shared header and links them into a program.
 * BuildProgram runs Compile once per stage and frees what it made when a step fails, so a caller
 * gets either a linked program or 0 with the log.
 */
#include "engine/gl/GlProgram.h"

#include <vector>

namespace engine::gl {

const char* GlslHeader(GlslDialect dialect) {
    // GLSL wants #version ahead of everything but blanks and comments, so this string must stay
    // first in the source.
    return dialect == GlslDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                         : "#version 330 core\n";
}

namespace {
GLuint Compile(GLenum kind, const char* body, GlslDialect dialect, const std::string& defines,
               std::string& error) {
    const GLuint s = glCreateShader(kind);
    const char* parts[] = {GlslHeader(dialect), defines.c_str(), body};
    // Null lengths make GL read each part up to its terminator; an empty `defines` simply adds
    // nothing.
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zero byte, so a driver reporting length 0 still leaves a terminated string.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, GlslDialect dialect, std::string& error,
                    const std::string& defines) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, dialect, defines, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, dialect, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked here and is freed along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::gl
