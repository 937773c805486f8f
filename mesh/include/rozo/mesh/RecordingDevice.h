#pragma once
/// @file
/// A Direct3DDevice7 that draws nothing and remembers every call, with copies of its matrix and
/// vertices, for tests and for hosts that want to inspect what a mesh draws. It can be told to
/// fail chosen calls, and switched to count calls only (no copies), which costs next to nothing.

#include "Direct3DDevice7.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rozo::mesh {

class RecordingDevice : public Direct3DDevice7 {
  public:
    enum class Call { BeginScene, EndScene, SetTransform, SetTexture, DrawPrimitive };

    /// One call as it was made. Only the fields of its kind are filled.
    struct Record {
        Call call = Call::BeginScene;
        HRESULT status = D3D_OK;               // what the call returned
        std::int32_t transformType = 0;        // SetTransform
        D3DMATRIX matrix{};                    // SetTransform
        std::int32_t stage = 0;                // SetTexture
        DirectDrawSurface7* surface = nullptr; // SetTexture; identity only, never dereferenced
        std::int32_t primitiveType = 0;        // DrawPrimitive
        std::int32_t vertexFormat = 0;         // DrawPrimitive
        std::int32_t flags = 0;                // DrawPrimitive
        std::vector<D3DLVERTEX> vertices;      // DrawPrimitive: copies of the `count` vertices
    };

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetTransform(std::int32_t type, const D3DMATRIX& matrix) override;
    HRESULT SetTexture(std::int32_t stage, DirectDrawSurface7* surface) override;
    HRESULT DrawPrimitive(std::int32_t primitiveType, std::int32_t vertexFormat,
                          const D3DLVERTEX* vertices, std::int32_t count,
                          std::int32_t flags) override;

    /// The `occurrence`-th call of kind `call` (1 for the first, counted since construction or the
    /// last Reset, failed calls included) returns `status`, which should be negative. Several
    /// failures may be armed at once.
    void FailCall(Call call, int occurrence, HRESULT status = D3DERR_GENERIC);

    /// With `countOnly` set, calls are counted but not kept.
    void SetCountOnly(bool countOnly) { countOnly_ = countOnly; }

    /// The calls kept so far, in order (empty in count-only mode).
    const std::vector<Record>& Calls() const { return calls_; }
    /// The number of calls of one kind made so far, kept or not.
    std::size_t CallCount(Call call) const { return counts_[static_cast<std::size_t>(call)]; }

    /// Forgets the calls, the counts and the armed failures.
    void Reset();

  private:
    struct Failure {
        Call call;
        std::size_t occurrence;
        HRESULT status;
    };

    /// Counts the call and gives the status it returns.
    HRESULT next(Call call);
    Record& keep(Call call, HRESULT status);

    std::vector<Record> calls_;
    std::array<std::size_t, 5> counts_{};
    std::vector<Failure> failures_;
    bool countOnly_ = false;
};

} // namespace rozo::mesh
