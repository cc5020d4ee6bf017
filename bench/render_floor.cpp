// What the renderer could reach at best on this GL: no scene, no culling, no small triangles,
// only the samples a frame of the house costs. A depth pre-pass lays down the house's samples
// per pixel less one in screen-sized layers (back to front, so every sample passes), then one
// lit, textured sample per pixel is shaded over the front layer: the house's own shader (its
// shipped tier and the full one) or a trivial lambert one, with 0, 1 and 2 lights reaching
// every pixel. The house bench divides by these (docs/PERFORMANCE.md). For the 2-core figure:
//   LP_NUM_THREADS=2 taskset -c 0,1 bench_render_floor
// STILLHOUSE_FLOOR_SAMPLES sets the samples per pixel (the house bench's "overdraw").
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/gl/GlProgram.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/gl/ShaderSources.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// The shipped house's samples per pixel on its room-to-room walk (bench_render_house, overdraw).
constexpr double kHouseSamples = 2.75;

enum class Shader { Trivial, House, HouseFull };

// Lambert only: the least a lit, textured, attenuated pixel can cost.
const char* const kTrivialFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 albedo = texture(uTexture, vUv).rgb;
    vec3 lit = uAmbient * albedo;
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float k = clamp(1.0 - dot(d, d) * uLightPos[i].w, 0.0, 1.0);
        lit += albedo * max(dot(vNormal, normalize(d)), 0.0) * k * uLightColor[i];
    }
#endif
    fragColor = vec4(lit, 1.0);
}
)";

double Samples() {
    const char* s = std::getenv("STILLHOUSE_FLOOR_SAMPLES");
    const double v = s ? std::atof(s) : kHouseSamples;
    return std::clamp(v, 1.0, 16.0);
}

int Frames() {
    const char* frames = std::getenv("STILLHOUSE_HOUSE_FRAMES");
    return std::max(1, frames ? std::atoi(frames) : 80);
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Floor {
    engine::gl::HeadlessContext context;
    engine::gl::RenderTarget target;
    GLuint program = 0, depth = 0, vao = 0, vbo = 0, texture = 0, sampler = 0;
    std::string error;

    ~Floor() {
        if (!vao) return;
        glDeleteProgram(program);
        glDeleteProgram(depth);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteTextures(1, &texture);
        glDeleteSamplers(1, &sampler);
    }

    bool Open(Shader shader, int lights) {
        using namespace engine::gl;
        if (!context.Create(error) || !target.Create(kWidth, kHeight, error)) return false;
        const std::string defines = MeshDefines(lights, true, false, shader != Shader::HouseFull);
        program = BuildProgram(kMeshVertex, shader == Shader::Trivial ? kTrivialFragment : kMeshFragment,
                               GlslDialect::Core330, error, defines);
        depth = BuildProgram(kMeshVertex, "void main() {}\n", GlslDialect::Core330, error, defines);
        if (!program || !depth) return false;
        // One screen-sized quad in clip space (the view-projection is the identity), facing the
        // eye; a layer is drawn at its own depth through the model matrix's translation.
        const float quad[] = {-1, -1, 0, 0, 0, -1, 0, 0,    1,  -1, 0, 0, 0, -1, 8, 0,
                              1,  1,  0, 0, 0, -1, 8, 4.5f, -1, 1,  0, 0, 0, -1, 0, 4.5f};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(6 * sizeof(float)));
        // A noisy texture with mipmaps, sampled as the renderer samples materials.
        std::vector<std::uint8_t> pixels(256 * 256 * 4);
        unsigned seed = 12345;
        for (auto& p : pixels)
            p = static_cast<std::uint8_t>(128 + ((seed = seed * 1103515245u + 12345u) >> 26));
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glBindSampler(0, sampler);

        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (GLuint p : {program, depth}) {
            glUseProgram(p);
            glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, identity);
        }
        glUseProgram(program);
        const auto u = [this](const char* n) { return glGetUniformLocation(program, n); };
        glUniform4f(u("uColor"), 1, 1, 1, 1);
        glUniform3f(u("uEmission"), 0, 0, 0);
        glUniform1f(u("uOpacity"), 1);
        glUniform1i(u("uTexture"), 0);
        glUniform3f(u("uEye"), 0, 0, -2);
        glUniform3f(u("uAmbient"), 0.05f, 0.05f, 0.06f);
        glUniform3f(u("uFogColor"), 0.02f, 0.02f, 0.03f);
        glUniform1f(u("uFogDensity"), 0.06f);
        glUniform1f(u("uSpecular"), 0.15f);
        glUniform1f(u("uShininess"), 32.0f);
        glUniform1f(u("uTileSize"), 0.0f);
        // Lights in front of the layers, reaching every pixel.
        const float pos[] = {-0.5f, 0.3f, -1.0f, 1.0f / 25.0f, 0.6f, -0.2f, -1.2f, 1.0f / 25.0f};
        const float dir[] = {0, 0, 1, 1.0f / 25.0f, 0, 0, 1, 1.0f / 25.0f};
        const float colour[] = {0.8f, 0.7f, 0.5f, 0.6f, 0.5f, 0.4f};
        const float spot[] = {-3, -2, -3, -2};
        if (lights > 0) {
            glUniform4fv(u("uLightPos"), lights, pos);
            glUniform4fv(u("uLightDir"), lights, dir);
            glUniform3fv(u("uLightColor"), lights, colour);
            glUniform2fv(u("uLightSpot"), lights, spot);
        }
        return true;
    }

    // A layer at depth z (clip space, −1 near, 1 far) over the left `cover` of the screen.
    static void Layer(float z, double cover) {
        const float w = static_cast<float>(cover) * 2.0f;
        // The instance's model matrix: x scaled to the cover, shifted to start at the left edge.
        glVertexAttrib4f(3, w * 0.5f, 0, 0, 0);
        glVertexAttrib4f(4, 0, 1, 0, 0);
        glVertexAttrib4f(5, 0, 0, 1, 0);
        glVertexAttrib4f(6, -1 + w * 0.5f, 0, z, 1);
        glVertexAttrib3f(7, 1, 0, 0);
        glVertexAttrib3f(8, 0, 1, 0);
        glVertexAttrib3f(9, 0, 0, 1);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }

    void Frame(double samples) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.02f, 0.02f, 0.03f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glBindVertexArray(vao);
        // Depth: the samples beyond the one that is shaded, the partial layer furthest back.
        glUseProgram(depth);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthFunc(GL_LESS);
        const double before = samples - 1.0;
        const int whole = static_cast<int>(before);
        const double part = before - whole;
        if (part > 1e-3) Layer(0.9f, part);
        for (int i = 0; i < whole; ++i) Layer(0.8f - 0.1f * static_cast<float>(i), 1.0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The lit pass: one sample per pixel, on the front layer (or the first, without one).
        glUseProgram(program);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(whole > 0 ? GL_FALSE : GL_TRUE);
        Layer(whole > 0 ? 0.8f - 0.1f * static_cast<float>(whole - 1) : 0.5f, 1.0);
        glDepthMask(GL_TRUE);
    }
};

void Run(benchmark::State& state, Shader shader, int lights) {
    Floor floor;
    if (!floor.Open(shader, lights)) {
        state.SkipWithError(floor.error.c_str());
        return;
    }
    floor.target.Bind();
    const double samples = Samples();
    GLuint query = 0;
    glGenQueries(1, &query);
    for (int i = 0; i < 10; ++i) {  // the driver compiles its variants on first use
        glBeginQuery(GL_SAMPLES_PASSED, query);
        floor.Frame(samples);
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
    }
    std::vector<double> ms;
    ms.reserve(100000);
    double passed = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        glBeginQuery(GL_SAMPLES_PASSED, query);
        floor.Frame(samples);
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        GLuint64 n = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
        passed += static_cast<double>(n);
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    glDeleteQueries(1, &query);
    if (ms.empty()) return;
    const double n = static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(n * 0.99))];
    state.counters["cpu_ms"] = cpu * 1000.0 / n;
    state.counters["overdraw"] = passed / n / (kWidth * kHeight);  // should read the samples asked for
}

const int kRegistered = [] {
    const struct {
        const char* name;
        Shader shader;
    } shaders[] = {{"trivial", Shader::Trivial}, {"house", Shader::House}, {"houseFull", Shader::HouseFull}};
    for (const auto& s : shaders) {
        for (int lights = 0; lights <= 2; ++lights) {
            const std::string name =
                std::string("BM_RenderFloor/") + s.name + "/lights" + std::to_string(lights);
            benchmark::RegisterBenchmark(
                name.c_str(), [shader = s.shader, lights](benchmark::State& st) { Run(st, shader, lights); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(Frames());
        }
    }
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
