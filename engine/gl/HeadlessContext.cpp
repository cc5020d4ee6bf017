/*
 * Opens an EGL display without a window system, creates an OpenGL or OpenGL ES context on it and
 * makes that current with no surface. Create stores each handle as soon as it is valid, so after a
 * failure halfway the destructor still cleans up what was opened.
 */
#include "engine/gl/HeadlessContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine::gl {

HeadlessContext::~HeadlessContext() {
    if (!_display) return;
    auto d = static_cast<EGLDisplay>(_display);
    // EGL puts off destroying a context that is still current, so it is unbound first.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(d, static_cast<EGLContext>(_context));
    eglTerminate(d);
}

bool HeadlessContext::Create(std::string& error, bool gles) {
    // Asked without a display, because this is a client extension that must exist before such a
    // display can be requested.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (Mesa's libegl-mesa0 is needed)";
        return false;
    }
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        error = "cannot open a surfaceless EGL display";
        return false;
    }
    _display = d;
    // eglCreateContext makes a context for the API bound here, so this has to come first.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = gles ? "EGL cannot bind OpenGL ES" : "EGL cannot bind desktop OpenGL";
        return false;
    }
    // EGL looks for window-capable configs unless told otherwise, hence the explicit pbuffer bit.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(d, configAttribs, &config, 1, &count);
    const EGLint coreAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                  3,
                                  EGL_CONTEXT_MINOR_VERSION,
                                  3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                  EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // If no config matched, count is 0 and a context without a config is requested.
    EGLContext c = eglCreateContext(d, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                    gles ? esAttribs : coreAttribs);
    if (c == EGL_NO_CONTEXT) {
        // eglGetError also resets the error, so it is read once. The code is printed in decimal:
        // EGL_BAD_MATCH, 0x3009, shows as 12297.
        error = std::string("cannot create a ") + (gles ? "GLES 3.0" : "GL 3.3 core") +
                " context (EGL error " + std::to_string(eglGetError()) + ")";
        return false;
    }
    _context = c;
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
        error = "cannot make the surfaceless context current";
        return false;
    }
    return true;
}

std::string HeadlessContext::rendererName() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Building a std::string from null is undefined, so a null name becomes an empty string.
    return s ? s : "";
}

}  // namespace engine::gl
