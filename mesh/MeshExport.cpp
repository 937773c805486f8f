// The TOVmst text export of Qor3D_Mesh.
//
// File layout, every line ended by CR LF:
//   "TOVmst", "1.2",
//   ";Trianles", ";-NumTriangles", ";-Vertices[3]", ";--X", ";--Y", ";--Z", ";-TextureID",
//   the triangle count, then per triangle i: ";Triangle " and i (" 1"), corners 1 to 3 as X, Y,
//   Z, and the TextureID;
//   ";Rectangles", ";-NumRectangles", ";-Vertices[4]", ";--X", ";--Y", ";--Z", ";-TextureID",
//   the rectangle count, then per rectangle i: ";Rectangle " and i, corners 1 to 4, TextureID.
// Counts and IDs are number lines; coordinates are number lines of floor(c x 1024) (see
// TOVtxtFormat.h). Corners are those GetVertex reports: a rectangle's without its own placement.
#include "Qor3D_Mesh.h"

#include "AtomicFile.h"
#include "TOVtxtFormat.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace rozo::mesh {
namespace {

constexpr std::string_view kTriangleHeader = "TOVmst\r\n1.2\r\n;Trianles\r\n;-NumTriangles\r\n"
                                             ";-Vertices[3]\r\n;--X\r\n;--Y\r\n;--Z\r\n"
                                             ";-TextureID\r\n";
constexpr std::string_view kRectangleHeader = ";Rectangles\r\n;-NumRectangles\r\n"
                                              ";-Vertices[4]\r\n;--X\r\n;--Y\r\n;--Z\r\n"
                                              ";-TextureID\r\n";

// Collects lines in a fixed buffer and hands it to the file whenever it fills up.
class LineBuffer {
  public:
    explicit LineBuffer(AtomicFile& file) : file_(file), data_(new char[kSize]) {}

    // Room for at least `bytes` more bytes, returned as the place to write them.
    char* Room(std::size_t bytes) {
        if (used_ + bytes > kSize) Flush();
        return data_.get() + used_;
    }
    void Done(char* end) { used_ = static_cast<std::size_t>(end - data_.get()); }

    void Put(std::string_view text) { Done(copy(Room(text.size()), text)); }

    void Flush() {
        file_.Write(std::string_view(data_.get(), used_));
        used_ = 0;
    }

    static char* copy(char* out, std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }

  private:
    static constexpr std::size_t kSize = 1 << 20;
    AtomicFile& file_;
    std::unique_ptr<char[]> data_;
    std::size_t used_ = 0;
};

constexpr std::size_t kPrefetchAhead = 16;

template <class Primitive>
void putRecords(LineBuffer& out, std::string_view title,
                const std::vector<std::shared_ptr<Primitive>>& list) {
    const std::int32_t count = static_cast<std::int32_t>(list.size());
    out.Done(tovtxt::PutNumber(out.Room(tovtxt::kMaxLine), count));
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) - 1;
        // Each primitive is an object of its own: fetch the corners a few records ahead, so that
        // formatting does not wait on memory at every record.
        if (at + kPrefetchAhead < list.size()) {
            const Primitive& ahead = *list[at + kPrefetchAhead];
            __builtin_prefetch(&ahead.TextureID);
            __builtin_prefetch(&ahead.Corners().back());
        }
        const Primitive& p = *list[at];
        const std::size_t corners = p.Corners().size();
        char* o = out.Room(title.size() + 16 + (3 * corners + 1) * tovtxt::kMaxLine);
        o = LineBuffer::copy(o, title);
        *o++ = ' ';
        o = std::to_chars(o, o + 11, i).ptr;
        *o++ = '\r';
        *o++ = '\n';
        for (const D3DVECTOR& corner : p.Corners()) {
            o = tovtxt::PutCoordinate(o, corner.x);
            o = tovtxt::PutCoordinate(o, corner.y);
            o = tovtxt::PutCoordinate(o, corner.z);
        }
        out.Done(tovtxt::PutNumber(o, p.TextureID));
    }
}

} // namespace

void Qor3D_Mesh::SaveTOVtxt(const std::string& FileName) const {
    AtomicFile file(FileName);
    LineBuffer out(file);
    out.Put(kTriangleHeader);
    putRecords(out, ";Triangle ", Triangles);
    out.Put(kRectangleHeader);
    putRecords(out, ";Rectangle ", Rectangles);
    out.Flush();
    file.Commit();
}

} // namespace rozo::mesh
