#include "WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "DynamicResolution.h"
#include "FramePacer.h"
#include "FreeCamera.h"
#include "SdlHapticDevice.h"
#include "app/AutoplayRun.h"
#include "app/RunStats.h"
#include "engine/audio/AudioSystem.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/Screenshot.h"
#include "engine/input/InputState.h"
#include "engine/input/PauseRequest.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Haptics.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/ContentScenes.h"
#include "engine/store/Preferences.h"
#include "game/GameSetup.h"
#include "game/input/InputSystem.h"
#include "game/settings/GameSettings.h"

namespace app {

namespace {

// The switch has no default, so compilers that check enum switches can point out a new reason; a
// value outside the enum ends at "?".
const char* ReasonName(engine::PauseReason r) {
    switch (r) {
        case engine::PauseReason::Escape:
            return "escape";
        case engine::PauseReason::FocusLost:
            return "focus lost";
        case engine::PauseReason::Background:
            return "background";
    }
    return "?";
}

// Owns SDL, the window and the context, so every way out of RunWindow releases them in order.
struct Platform {
    // Each member is filled in only once its step has succeeded, so the destructor undoes exactly
    // what was reached, last made first.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdl = false;
    ~Platform() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdl) SDL_Quit();
    }
};

// Reads back the current frame, so call it after Render and before the swap, when the back buffer
// still holds the picture. The caller passes the pixel buffer in so that later shots can reuse its
// memory.
bool SaveScreenshot(const std::string& path, int w, int h, std::vector<std::uint8_t>& pixels) {
    engine::gl::ReadPixels(w, h, pixels);
    std::string error;
    if (!engine::gl::WritePng(path, w, h, pixels, error)) {
        engine::log::Warn("screenshot: {}", error);
        return false;
    }
    engine::log::Info("screenshot saved: {}", path);
    return true;
}

std::string ScreenshotPathIn(const engine::World& world, int& counter) {
    const std::filesystem::path dir = engine::DataDirectory::For(world) / "screenshots";
    std::string error;
    if (!engine::DataDirectory::Ensure(dir.parent_path(), error) ||
        !engine::DataDirectory::Ensure(dir, error)) {
        engine::log::Warn("screenshot: {}", error);
        return {};
    }
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return (dir / (std::string("stillhouse-") + stamp + "-" + std::to_string(++counter) + ".png")).string();
}

#ifdef __EMSCRIPTEN__
// The renderer's real name, where the browser tells it (1), else nothing (0).
EM_JS(int, PageGlRenderer, (char* out, int size), {
    const info = GLctx && GLctx.getExtension('WEBGL_debug_renderer_info');
    const name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : '';
    if (!name) return 0;
    stringToUTF8(String(name), out, size);
    return 1;
});

// Tells the page whether a level is being played (it keeps the screen awake meanwhile).
EM_JS(void, PageLevelRunning, (int running), {
    if (Module['onLevelRunning']) Module['onLevelRunning'](running != 0);
});
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The page calls this when the tab is hidden: no frame runs until it is shown again, so the
// pause is asked for and what changed is saved at once.
extern "C" EMSCRIPTEN_KEEPALIVE void stillhouse_page_hidden() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    engine::log::Info("pause requested (background)");
    world->Get<engine::PauseRequest>().Request(engine::PauseReason::Background);
    world->Get<engine::Preferences>().Save();
}
#endif

std::string ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch trailing text: "1280x720" converts three items,
    // "1280x720p" four and "1280" one, and only three passes.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
        return "expected WIDTHxHEIGHT, e.g. 1280x720, not '" + text + "'";
    if (w < 160 || h < 120 || w > 16384 || h > 16384)
        return "window size " + text + " is out of range (160x120 to 16384x16384)";
    // Written only after the checks, so a rejected text leaves the caller's size as it was.
    width = w;
    height = h;
    return {};
}

// One run of the game in the window. Start brings everything up, Frame runs one frame (the
// desktop calls it in a loop, the browser once per animation frame), Finish saves and closes.
class WindowSession {
  public:
    /// -1 when the game is up and frames may run, else the exit code.
    int Start(const RunOptions& runOptions, const WindowOptions& window);
    /// False once the run is over (the window closed, the frames done, the bot finished).
    bool Frame();
    int Finish();

  private:
    void SyncSizes();
    /// --render-scale, else the quality setting's fixed scale, else the automatic one.
    void ChooseScale(QualityChoice quality);
    InputMode ModeNow() const;

    RunOptions run;
    WindowOptions opts;
    Platform platform;
    std::optional<FramePacer> pacer;
    int heldRate = -1;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::string glName;
    bool software = false, fixedFrames = false, dynamicScale = false;
    DynamicResolution resolution;
    std::unique_ptr<engine::World> world;
    GameSettings* settings = nullptr;
    InputSpace::InputSystem* inputSystem = nullptr;
    QualityChoice qualitySeen{};
    int settingsSeen = 0;
    std::optional<RunStats> stats;
    SdlHapticDevice* haptics = nullptr;
    std::optional<SdlInputMapper> mapper;
    std::unique_ptr<autoplay::AutoplayLog> botLog;
    std::unique_ptr<autoplay::AutoplayDriver> bot;
    std::unique_ptr<FreeCamera> freeCamera;
    std::vector<std::uint8_t> pixels;
    int shotCounter = 0;
    bool captured = false;
    double freq = 1;
    Uint64 last = 0;
    int exitCode = 0;
    int frame = 0;
    bool finished = false;
    bool levelRunning = false;
};

void WindowSession::SyncSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(platform.window, &ww, &wh);
    SDL_GL_GetDrawableSize(platform.window, &dw, &dh);
    float dpi = 0;
    SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(platform.window), &dpi, nullptr, nullptr);
    mapper->SetSizes(ww, wh, dw, dh);
    world->Get<engine::Screen>().SetResolution(dw, dh, dpi);
}

void WindowSession::ChooseScale(QualityChoice quality) {
    const float fixed = opts.renderScale > 0 ? opts.renderScale : GameSettings::RenderScaleFor(quality);
    dynamicScale = software && fixed <= 0 && !fixedFrames;
    renderer->settings.renderScale =
        fixed > 0 ? fixed : (dynamicScale ? resolution.scale() : (software ? 0.5f : 1.0f));
}

InputMode WindowSession::ModeNow() const {
    const auto forced = inputSystem->forcedInputType();
    return forced && *forced == InputSpace::InputType::Standalone ? InputMode::Keyboard : InputMode::Touch;
}

int WindowSession::Start(const RunOptions& runOptions, const WindowOptions& window) {
    run = runOptions;
    opts = window;
    // On a phone the OS owns these; on a desktop keep the screen awake and the taskbar sane.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "stillhouse: cannot open a window (%s); run with --headless where there is no display\n",
                     SDL_GetError());
        return 1;
    }
    platform.sdl = true;
    // With a DISPLAY whose server does not answer SDL quietly picks a driver that shows
    // nothing; a player would see no window and no word. Only an explicit choice of it stands.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // Name what was set: with only WAYLAND_DISPLAY, "DISPLAY=" would point at nothing.
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const std::string where = display && *display ? std::string("DISPLAY=") + display
                                  : wayland
                                      ? std::string("WAYLAND_DISPLAY=") + wayland +
                                            " (this build's SDL may lack Wayland; an X server with DISPLAY "
                                            "set works)"
                                      : std::string("no DISPLAY");
        std::fprintf(stderr,
                     "stillhouse: no display server answers at %s; run with --headless where there is no "
                     "display\n",
                     where.c_str());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    const auto dialect = engine::gl::GlslDialect::Es300;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const auto dialect = engine::gl::GlslDialect::Core330;
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    platform.window = SDL_CreateWindow("Still House", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       opts.width, opts.height, flags);
    if (!platform.window) {
        std::fprintf(stderr, "stillhouse: cannot create the window: %s\n", SDL_GetError());
        return 1;
    }
    platform.context = SDL_GL_CreateContext(platform.window);
    if (!platform.context) {
        std::fprintf(stderr, "stillhouse: cannot create an OpenGL 3.3 core context: %s\n", SDL_GetError());
        return 1;
    }
    // Adaptive vsync where the driver has it, else plain vsync.
    const bool vsyncAsked = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode{};
    const int refresh =
        SDL_GetWindowDisplayMode(platform.window, &mode) == 0 ? std::max(mode.refresh_rate, 0) : 0;
    pacer.emplace(vsyncAsked, refresh);

    renderer = std::make_unique<engine::gl::GlRenderer>();
    std::string error;
    if (!renderer->Init(dialect, error)) {
        std::fprintf(stderr, "stillhouse: cannot set up the renderer: %s\n", error.c_str());
        return 1;
    }
    if (!error.empty()) engine::log::Warn("renderer: {}", error);  // no font: the game still runs
    glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#ifdef __EMSCRIPTEN__
    // WebGL names itself "WebKit WebGL"; the driver underneath tells a software rasteriser.
    char unmasked[256] = {};
    if (PageGlRenderer(unmasked, sizeof unmasked)) glName = unmasked;
    software =
        glName.find("SwiftShader") != std::string::npos || glName.find("llvmpipe") != std::string::npos;
#else
    software = glName.find("llvmpipe") != std::string::npos || glName.find("softpipe") != std::string::npos ||
               glName.find("swrast") != std::string::npos;
#endif
    // On a software rasteriser the scale follows the frame time unless --render-scale fixes it;
    // a screenshot run keeps it fixed so its picture depends only on the seed.
    fixedFrames = !opts.screenshot.empty();

    // The bot's fingers are touches.
    if (run.autoplay) run.input = "touch";
    const bool touchScreen = SDL_GetNumTouchDevices() > 0;

    RegisterGameComponents(engine::ComponentRegistry::Instance());
    world = std::make_unique<engine::World>(engine::WorldOptions{run.seed, run.contentDir, run.dataDir});
    world->MakeCurrent();
    // Without --input the player's setting decides; "automatic" is touch where a touch screen exists.
    settings = &world->Get<GameSettings>();
    settings->SetAutoInput(touchScreen ? InputSpace::InputType::Mobile : InputSpace::InputType::Standalone);
    settings->SetPhone(touchScreen);
    ApplyRunSettings(*world, run);
    inputSystem = &world->Get<InputSpace::InputSystem>();
    opts.input = ModeNow();
    qualitySeen = settings->values().quality;
    ChooseScale(qualitySeen);
    settingsSeen = settings->revision();
    if (run.stats) stats.emplace(*world, opts.frames);
    world->Get<engine::AudioSystem>().UseOpenAL();  // silence with one warning when no device opens
    auto ownHaptics = std::make_unique<SdlHapticDevice>();
    haptics = ownHaptics.get();
    world->Get<engine::Haptics>().SetDevice(std::move(ownHaptics));
    mapper.emplace(opts.input);
    mapper->SetTouchScreen(SDL_GetNumTouchDevices() > 0);
    auto& input = world->Get<engine::InputState>();
    input.SetTouchSupported(opts.input == InputMode::Touch);
    SyncSizes();  // before the scene loads, so canvases lay out for this window

    // Until the menu exists, a window opens on the walkable sandbox rather than the bare fixture.
    std::string scene = FirstScene(run);
    if (run.scene.empty() && scene != "Menu" && engine::ContentSceneExists(*world, "Sandbox"))
        scene = "Sandbox";
    if (run.level >= 0 && !run.autoplay) scene = "Development_scene";
    if (run.autoplay) scene = "Menu";  // the bot starts where a player does
    const bool loaded = run.level >= 0 && !run.autoplay ? LoadFirstScene(*world, run, error)
                                                        : engine::PrepareWorldAndLoad(*world, scene, error);
    if (!loaded) {
        std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
        return 1;
    }
    if (run.autoplay) {
        botLog = std::make_unique<autoplay::AutoplayLog>(stdout);
        bot = std::make_unique<autoplay::AutoplayDriver>(*world, AutoplayOptionsFor(run), *botLog);
    }
    if (FreeCamera::Wanted(*world)) freeCamera = std::make_unique<FreeCamera>(*world, opts.input);
    engine::log::Info("window {}x{}, scene {}, input {}, GL {}, render scale {:.2f}",
                      world->Get<engine::Screen>().width(), world->Get<engine::Screen>().height(), scene,
                      opts.input == InputMode::Touch ? "touch" : "keyboard", glName,
                      renderer->settings.renderScale);

    freq = static_cast<double>(SDL_GetPerformanceFrequency());
    last = SDL_GetPerformanceCounter();
    return -1;
}

bool WindowSession::Frame() {
    if (opts.frames >= 0 && frame >= opts.frames) return false;
    auto& input = world->Get<engine::InputState>();
    if (stats) stats->BeginFrame();
    bool quit = false, shot = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) haptics->Refresh();
        const PlatformAction a = mapper->Handle(e, input);
        if (a.quit) quit = true;
        if (a.resized) SyncSizes();
        if (a.screenshot) shot = true;
        if (a.toggleFullscreen) {
            const bool full = SDL_GetWindowFlags(platform.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(platform.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            SyncSizes();
        }
        if (a.pause) {
            engine::log::Info("pause requested ({})", ReasonName(a.pauseReason));
            world->Get<engine::PauseRequest>().Request(a.pauseReason);
        }
    }
    if (quit) {
        engine::log::Info("window closed");
        return false;
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    // A screenshot run steps a fixed delta so its picture depends only on the seed.
    if (fixedFrames) dt = run.frameDelta;
    dt = std::clamp(dt, 1e-4f, opts.maxDelta);
    if (bot) {
        bot->BeforeStep(dt);
        if (bot->result() != autoplay::AutoplayResult::Running) {
            bot->WriteSummary();
            exitCode = bot->ExitCode();
            return false;
        }
    }
    world->Step(dt);
    if (freeCamera) freeCamera->Update(dt);
    if (settings->revision() != settingsSeen) {
        // The settings panel changed something the window holds: apply it at once.
        settingsSeen = settings->revision();
        if (const InputMode mode = ModeNow(); mode != opts.input) {
            opts.input = mode;
            mapper->SetMode(mode, input);
            input.SetTouchSupported(mode == InputMode::Touch);
            engine::log::Info("input {}", mode == InputMode::Touch ? "touch" : "keyboard");
        }
        // Said whenever the choice changes: the automatic scale may already stand where the
        // fixed one goes (a cheap menu frame lets it climb to 1).
        if (settings->values().quality != qualitySeen) {
            qualitySeen = settings->values().quality;
            ChooseScale(qualitySeen);
            engine::log::Info("render scale {:.2f}", renderer->settings.renderScale);
        }
    }

    // The cursor as the game wants it: captured for looking in keyboard mode while hidden.
    const bool wantCapture = opts.input == InputMode::Keyboard && !input.cursorVisible() &&
                             (SDL_GetWindowFlags(platform.window) & SDL_WINDOW_INPUT_FOCUS);
    if (wantCapture != captured) {
        captured = wantCapture;
        SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
        mapper->SetCaptured(captured);
    }
    SDL_ShowCursor(input.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);

    const engine::Screen& screen = world->Get<engine::Screen>();
    bool lastFrame = false;
    {
        const engine::FrameProfile::Scope rendering(world->profile(), engine::FrameSection::Rendering);
        renderer->Render(*world, screen.width(), screen.height());
        if (shot) {
            const std::string path = ScreenshotPathIn(*world, shotCounter);
            if (!path.empty()) SaveScreenshot(path, screen.width(), screen.height(), pixels);
        }
        if (fixedFrames && frame + 1 >= opts.frames) {
            exitCode = SaveScreenshot(opts.screenshot, screen.width(), screen.height(), pixels) ? 0 : 1;
            lastFrame = true;
        }
        SDL_GL_SwapWindow(platform.window);
    }
    if (stats) stats->EndFrame();
    ++frame;
    if (lastFrame) return false;

    const Uint32 flags = SDL_GetWindowFlags(platform.window);
    const bool idle = world->clock().timeScale <= 0 || !(flags & SDL_WINDOW_INPUT_FOCUS) ||
                      (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    const double end = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
    const int target = world->clock().targetFrameRate;
    if (dynamicScale && !idle) {
        const double work = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        const float scale =
            resolution.AfterFrame(work, 1.0 / (target > 0 ? target : FramePacer::kDefaultRate));
        if (scale != renderer->settings.renderScale) {
            // Formatted on the stack: a frame that changes the scale allocates nothing for it.
            char line[48];
            std::snprintf(line, sizeof line, "render scale %.2f", scale);
            engine::log::Debug(line);
            renderer->settings.renderScale = scale;
        }
    }
#ifdef __EMSCRIPTEN__
    // The browser paces the frames; a tab can close at any moment, so what changed is saved now.
    (void)end;
    world->Get<engine::Preferences>().Save();
    const bool playing = world->sceneManager().GetSceneByName("Development_scene") != nullptr;
    if (playing != levelRunning) {
        levelRunning = playing;
        PageLevelRunning(playing);
    }
#else
    // Sleep out the rest of the frame unless vsync paces it; slowly while nobody plays.
    if (!fixedFrames) {
        const bool trusted = pacer->vsyncInForce();
        const double sleep = pacer->AfterFrame(end, target, idle);
        if (pacer->heldRate() != heldRate) {
            heldRate = pacer->heldRate();
            char line[48];
            std::snprintf(line, sizeof line, "frame rate held at %d fps", heldRate);
            engine::log::Debug(line);
        }
        if (trusted && !pacer->vsyncInForce())
            engine::log::Info("vsync does not pace the frames; capped at the target frame rate");
        if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
#endif
    return true;
}

int WindowSession::Finish() {
    if (finished) return exitCode;
    finished = true;
    if (stats) stats->Print(stdout);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    const bool saved = world->Get<engine::Preferences>().Save();
    engine::log::Info(saved ? "preferences saved" : "preferences could not be saved");
    freeCamera.reset();
    world->Get<engine::Haptics>().SetDevice(nullptr);  // before SDL goes
    renderer.reset();                                  // GL objects go while the context still lives
    return exitCode;
}

int RunWindow(const RunOptions& run, const WindowOptions& window) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: the session lives on after main returns, one frame per
    // animation frame.
    auto* session = new WindowSession;
    if (const int code = session->Start(run, window); code >= 0) {
        delete session;
        return code;
    }
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* s = static_cast<WindowSession*>(arg);
            if (!s->Frame()) {
                emscripten_cancel_main_loop();
                s->Finish();
            }
        },
        session, 0, 0);
    return 0;
#else
    WindowSession session;
    if (const int code = session.Start(run, window); code >= 0) return code;
    while (session.Frame()) {
    }
    return session.Finish();
#endif
}

}  // namespace app
