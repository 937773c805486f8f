// The GL device on Mesa's software rasteriser through EGL, 512 x 512 target, no display.
//
// RenderAgainstBareLoop: Render of a 100,000-triangle mesh on the GL device, from Clear to the
// last pixel (glFinish), against the same triangles drawn by a bare GL loop with one
// glDrawArrays from a buffer filled each frame, likewise from glClear to glFinish. Reports the
// best frame of each and "ratio" = device / bare; the target is 1.5 or less.
//
// DrawPrimitiveCall: the device's CPU time per DrawPrimitive call of a three-vertex fan inside a
// scene (gathering only; the GL draw at EndScene is not timed), under an identity world matrix
// and under a turned one.

#include "CameraMatrices.h"
#include "EglOffscreen.h"
#include "GLDevice.h"
#include "Qor3D_Mesh.h"

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// The bare loop's own vertices, program and buffer: the least GL needs to draw the triangles.
class BareLoop {
  public:
    BareLoop() {
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i) {
                const auto c = Cell(i, j);
                for (const auto& t : kTriangleCorners)
                    for (int k : t)
                        vertices_.push_back({c[k].x, c[k].y, c[k].z, 0xFFFFFFFF});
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
        program_ = glCreateProgram();
        for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertexSource},
                                    std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program_);
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(1, &buffer_);
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
    }
    ~BareLoop() {
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteProgram(program_);
    }

    // One frame: clear, fill the buffer, one glDrawArrays, wait for the pixels.
    void Frame() {
        glUseProgram(program_);
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
        glFinish();
    }

  private:
    struct Vertex {
        float x, y, z;
        std::uint32_t color;
    };
    std::vector<Vertex> vertices_;
    GLuint program_ = 0, vertexArray_ = 0, buffer_ = 0;
};

double Seconds(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times one frame of each, back to back, so that both meet the same load on the
// machine; the best frame of each counts.
void RenderAgainstBareLoop(benchmark::State& state) {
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
    BareLoop bare;
    const auto deviceFrame = [&] {
        device.Clear();
        mesh.Render(device);
        glFinish();
    };
    deviceFrame(); // builds the triangles' vertices once, as any first frame does
    bare.Frame();

    double bestDevice = 1e9, bestBare = 1e9;
    for (auto _ : state) {
        const double a = Seconds(deviceFrame);
        const double b = Seconds([&] { bare.Frame(); });
        state.SetIterationTime(a + b);
        bestDevice = std::min(bestDevice, a);
        bestBare = std::min(bestBare, b);
    }
    state.counters["device_ms"] = bestDevice * 1e3;
    state.counters["bare_ms"] = bestBare * 1e3;
    state.counters["ratio"] = bestDevice / bestBare;
    state.counters["triangles"] = mesh.GetTriangleCount();
}
BENCHMARK(RenderAgainstBareLoop)->UseManualTime()->Iterations(25)->Unit(benchmark::kMillisecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
