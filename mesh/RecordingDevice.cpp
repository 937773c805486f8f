#include "RecordingDevice.h"

#include <cassert>

namespace rozo::mesh {

HRESULT RecordingDevice::next(Call call) {
    // Counting starts at 1 for the first call. Example: FailCall(SetTexture, 2, E) makes only the
    // second SetTexture return E. When several failures match the same call, the first one
    // registered wins.
    const std::size_t n = ++counts_[static_cast<std::size_t>(call)];
    for (const Failure& f : failures_)
        if (f.call == call && f.occurrence == n) return f.status;
    return D3D_OK;
}

RecordingDevice::Record& RecordingDevice::keep(Call call, HRESULT status) {
    Record& r = calls_.emplace_back();
    r.call = call;
    r.status = status;
    return r;
}

HRESULT RecordingDevice::BeginScene() {
    const HRESULT status = next(Call::BeginScene);
    // A call that only counts still returns the scripted status.
    if (!countOnly_) keep(Call::BeginScene, status);
    return status;
}

HRESULT RecordingDevice::EndScene() {
    const HRESULT status = next(Call::EndScene);
    if (!countOnly_) keep(Call::EndScene, status);
    return status;
}

HRESULT RecordingDevice::SetTransform(std::int32_t type, const D3DMATRIX& matrix) {
    const HRESULT status = next(Call::SetTransform);
    if (!countOnly_) {
        Record& r = keep(Call::SetTransform, status);
        r.transformType = type;
        r.matrix = matrix;
    }
    return status;
}

HRESULT RecordingDevice::SetTexture(std::int32_t stage, DirectDrawSurface7* surface) {
    const HRESULT status = next(Call::SetTexture);
    if (!countOnly_) {
        Record& r = keep(Call::SetTexture, status);
        r.stage = stage;
        r.surface = surface;
    }
    return status;
}

HRESULT RecordingDevice::DrawPrimitive(std::int32_t primitiveType, std::int32_t vertexFormat,
                                       const D3DLVERTEX* vertices, std::int32_t count,
                                       std::int32_t flags) {
    assert(count >= 0 && (count == 0 || vertices));
    const HRESULT status = next(Call::DrawPrimitive);
    if (!countOnly_) {
        Record& r = keep(Call::DrawPrimitive, status);
        r.primitiveType = primitiveType;
        r.vertexFormat = vertexFormat;
        r.flags = flags;
        // The vertices are copied, so the record stays valid after the caller's array changes.
        r.vertices.assign(vertices, vertices + count);
    }
    return status;
}

void RecordingDevice::FailCall(Call call, int occurrence, HRESULT status) {
    assert(occurrence >= 1);
    failures_.push_back({call, static_cast<std::size_t>(occurrence), status});
}

void RecordingDevice::Reset() {
    calls_.clear();
    // Zeroing the counts restarts occurrence numbering; countOnly_ is left as it is.
    counts_ = {};
    failures_.clear();
}

} // namespace rozo::mesh
