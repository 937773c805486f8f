// The GL device on Mesa's software rasteriser through EGL, 512 x 512 target, no display.
//
// GLDeviceRender: Render of a 100,000-triangle mesh on the GL device, from Clear to the last
// pixel (glFinish). BareGLLoop: the same triangles drawn by a bare GL loop with one glDrawArrays
// from a buffer filled each frame, likewise from glClear to glFinish. The ratio of the two is
// printed at the end; the target is 1.5 or less.
//
// DrawPrimitiveCall: the device's CPU time per DrawPrimitive call of a three-vertex fan inside a
// scene (gathering only; the GL draw at EndScene is not timed), under an identity world matrix
// and under a turned one.

#include "../level/RatioReporter.h"

#include "CameraMatrices.h"
#include "EglOffscreen.h"
#include "GLDevice.h"
#include "Qor3D_Mesh.h"

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace rozo::mesh;

namespace {

constexpr int kSide = 512;
constexpr int kColumns = 250, kRows = 200; // 2 triangles a cell: 100,000 triangles

EglOffscreen& Target() {
    static const std::unique_ptr<EglOffscreen> target = [] {
        std::string error;
        auto t = EglOffscreen::Create(kSide, kSide, false, error);
        if (!t) {
            std::fprintf(stderr, "No GL context: %s\n", error.c_str());
            std::exit(1);
        }
        return t;
    }();
    return *target;
}

// The corners of cell (i, j) in clip coordinates, clockwise on the screen from the top-left.
std::array<D3DVECTOR, 4> Cell(int i, int j) {
    const float x0 = -1 + 2.0f * i / kColumns, x1 = -1 + 2.0f * (i + 1) / kColumns;
    const float y1 = 1 - 2.0f * j / kRows, y0 = 1 - 2.0f * (j + 1) / kRows;
    return {{{x0, y1, 0.5f}, {x1, y1, 0.5f}, {x1, y0, 0.5f}, {x0, y0, 0.5f}}};
}

// Two clockwise triangles a cell: (top-left, top-right, bottom-right), (top-left,
// bottom-right, bottom-left).
constexpr int kTriangleCorners[2][3] = {{0, 1, 2}, {0, 2, 3}};

void GLDeviceRender(benchmark::State& state) {
    Target();
    Qor3D_Mesh mesh;
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            const auto c = Cell(i, j);
            for (const auto& t : kTriangleCorners) {
                const std::int32_t first = mesh.AddVertex(c[t[0]].x, c[t[0]].y, c[t[0]].z);
                mesh.AddVertex(c[t[1]].x, c[t[1]].y, c[t[1]].z);
                mesh.AddVertex(c[t[2]].x, c[t[2]].y, c[t[2]].z);
                mesh.AddTriangle({first, first + 1, first + 2}, 0);
            }
        }
    GLDevice device;
    device.SetClearColor(0x000000);
    mesh.Render(device); // builds the triangles' vertices once, as any first frame does
    glFinish();
    for (auto _ : state) {
        device.Clear();
        mesh.Render(device);
        glFinish();
    }
    state.counters["triangles"] = mesh.GetTriangleCount();
}
BENCHMARK(GLDeviceRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BareGLLoop(benchmark::State& state) {
    Target();
    struct Vertex {
        float x, y, z;
        std::uint32_t color;
    };
    std::vector<Vertex> vertices;
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            const auto c = Cell(i, j);
            for (const auto& t : kTriangleCorners)
                for (int k : t)
                    vertices.push_back({c[k].x, c[k].y, c[k].z, 0xFFFFFFFF});
        }

    const char* vertexSource =
        "#version 330 core\n"
        "layout(location = 0) in vec3 position;\n"
        "layout(location = 1) in vec4 color;\n"
        "out vec4 diffuse;\n"
        "void main() { gl_Position = vec4(position, 1); diffuse = color; }\n";
    const char* fragmentSource = "#version 330 core\n"
                                 "in vec4 diffuse;\n"
                                 "out vec4 fragColor;\n"
                                 "void main() { fragColor = diffuse; }\n";
    const GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertexSource},
                                std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glUseProgram(program);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glFinish();
    }
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
}
BENCHMARK(BareGLLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void DrawPrimitiveCall(benchmark::State& state) {
    Target();
    constexpr int kCalls = 100'000;
    GLDevice device;
    if (state.range(0)) // a turned world: every vertex goes through the matrix
        device.SetTransform(
            D3DTRANSFORMSTATE_WORLD,
            Multiply(TranslationMatrix(0.1f, 0, 0), LookAtLH({0, 0, 0}, {1, 0, 1}, {0, 1, 0})));
    const D3DLVERTEX fan[3] = {{-0.01f, -0.01f, 0.5f, 0, 0xFFFFFFFF, 0, 0, 0},
                               {0, 0.01f, 0.5f, 0, 0xFFFFFFFF, 0, 1, 0},
                               {0.01f, -0.01f, 0.5f, 0, 0xFFFFFFFF, 0, 1, 1}};
    device.BeginScene();
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(
                device.DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, fan, 3, 0));
        state.PauseTiming();
        device.EndScene();
        glFinish();
        device.BeginScene();
        state.ResumeTiming();
    }
    device.EndScene();
    state.SetItemsProcessed(state.iterations() * kCalls);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCalls,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(DrawPrimitiveCall)->Arg(0)->Arg(1)->ArgName("turnedWorld")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("GL renderer: %s\n", Target().Renderer().c_str());
    rozo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("GLDeviceRender", "BareGLLoop", 1.5);
    benchmark::Shutdown();
}
