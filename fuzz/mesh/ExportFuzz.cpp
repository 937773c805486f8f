// Any mesh through the text export and back through the reader: the file must have the layout
// of the format, the mesh's counts, every corner as floor(c x 1024) (to seven significant digits
// once that reaches 10,000,000) and every texture number; the mesh read back must hold the same
// primitives with every corner at that value / 1024. The files go to memory-backed storage.
#include "MeshBytes.h"
#include "MeshText.h"
#include "Qor3D_Mesh.h"
#include "RunError.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using namespace rozo::mesh;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Prefers /dev/shm when it exists. One directory is made per process on the first call and reused
// by every later run.
const std::string& exportPath() {
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string dir = (base / "rozo-export-fuzz-XXXXXX").string();
        Check(::mkdtemp(dir.data()) != nullptr);
        // atexit takes a plain function, so the captureless lambda reaches the directory through
        // this static.
        static const std::string keep = dir;
        std::atexit([] { std::filesystem::remove_all(keep); });
        return dir + "/mesh.txt";
    }();
    return path;
}

// Splits the export into CRLF-terminated lines; a last line without CRLF traps.
class Lines {
  public:
    explicit Lines(std::string text) : text_(std::move(text)) {}
    std::string_view next() {
        const auto end = text_.find("\r\n", at_);
        Check(end != std::string::npos);
        const std::string_view line = std::string_view(text_).substr(at_, end - at_);
        at_ = end + 2;
        return line;
    }
    bool done() const { return at_ == text_.size(); }

    // A number line: sign or space, magnitude, space.
    std::string_view number(bool& negative) {
        const std::string_view line = next();
        Check(line.size() >= 3 && (line[0] == ' ' || line[0] == '-') && line.back() == ' ');
        negative = line[0] == '-';
        return line.substr(1, line.size() - 2);
    }
    std::int64_t integer() {
        bool negative;
        const std::string_view digits = number(negative);
        std::uint64_t magnitude = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        Check(r.ec == std::errc() && r.ptr == digits.data() + digits.size());
        // A negative zero, "-0 ", is rejected.
        Check(!(negative && magnitude == 0));
        return negative ? -static_cast<std::int64_t>(magnitude)
                        : static_cast<std::int64_t>(magnitude);
    }
    // Below 10,000,000 the line must hold exactly floor(c x 1024); c = 1.5 gives " 1536 ". Beyond
    // that it must be one digit, optionally a point and up to six more digits with no trailing
    // zero, then E+ and an exponent. It must also lie within half a unit in the seventh digit, so
    // c = 20000 gives 20480000 written as 2.048E+ and its exponent.
    void coordinate(float c) {
        const double expected = std::floor(static_cast<double>(c) * 1024.0);
        if (std::fabs(expected) < 1e7) {
            Check(integer() == static_cast<std::int64_t>(expected));
            return;
        }
        bool negative;
        const std::string_view text = number(negative);
        Check(negative == (expected < 0));
        const auto e = text.find('E');
        Check(e != std::string_view::npos && e + 3 <= text.size() && text[e + 1] == '+');
        const std::string_view mantissa = text.substr(0, e);
        Check(mantissa.size() == 1 ||
              (mantissa.size() <= 8 && mantissa[1] == '.' && mantissa.back() != '0'));
        double value = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        Check(r.ec == std::errc() && r.ptr == text.data() + text.size());
        Check(std::fabs(value - std::fabs(expected)) <= std::fabs(expected) * 5.0001e-7);
    }

  private:
    std::string text_;
    std::size_t at_ = 0;
};

// A corner read back: the written floor(c x 1024) over 1024, in single precision.
void checkReadBack(float written, float read) {
    // A float 0.3 times 1024 is just over 307.2, which is written as 307 and read back as
    // 0.2998046875, exactly.
    const double expected = std::floor(static_cast<double>(written) * 1024.0) / 1024.0;
    if (std::fabs(expected) * 1024 < 1e7)
        Check(read == static_cast<float>(expected));
    else
        Check(std::fabs(read - expected) <= std::fabs(expected) * 1e-6);
}

// Compares primitive i of both meshes by texture number and by each corner, through a member
// pointer, so that triangles and rectangles share the code.
template <class Primitive>
void checkReadBack(std::int32_t count, int corners,
                   Primitive (Qor3D_Mesh::*get)(std::int32_t) const, const Qor3D_Mesh& mesh,
                   const Qor3D_Mesh& read) {
    for (std::int32_t i = 1; i <= count; ++i) {
        const auto p = (mesh.*get)(i);
        const auto q = (read.*get)(i);
        Check(q->TextureID == p->TextureID);
        for (int k = 1; k <= corners; ++k) {
            float x, y, z, rx, ry, rz;
            p->GetVertex(k, x, y, z);
            q->GetVertex(k, rx, ry, rz);
            checkReadBack(x, rx);
            checkReadBack(y, ry);
            checkReadBack(z, rz);
        }
    }
}

// Expects the section name, six field-name lines, the count, and then for each record a title line
// with two spaces and its 1-based number, x, y and z for each corner, and the texture number.
template <class Primitive>
void checkRecords(Lines& lines, const char* section, const char* title, int corners,
                  std::int32_t count, Primitive (Qor3D_Mesh::*get)(std::int32_t) const,
                  const Qor3D_Mesh& mesh) {
    Check(lines.next() == section);
    for (std::string_view header :
         {std::string_view(section) == ";Trianles" ? ";-NumTriangles" : ";-NumRectangles",
          corners == 3 ? ";-Vertices[3]" : ";-Vertices[4]", ";--X", ";--Y", ";--Z", ";-TextureID"})
        Check(lines.next() == header);
    Check(lines.integer() == count);
    for (std::int32_t i = 1; i <= count; ++i) {
        Check(lines.next() == std::string(title) + "  " + std::to_string(i));
        const auto p = (mesh.*get)(i);
        for (int k = 1; k <= corners; ++k) {
            float x, y, z;
            p->GetVertex(k, x, y, z);
            lines.coordinate(x);
            lines.coordinate(y);
            lines.coordinate(z);
        }
        Check(lines.integer() == p->TextureID);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzz bytes become vertices, triangles, rectangles and an optional position.
    const meshbytes::Mesh input = meshbytes::Read(data, size);
    Qor3D_Mesh mesh;
    for (const auto& v : input.vertices) {
        try {
            mesh.AddVertex(v[0], v[1], v[2]);
            // An accepted vertex must be finite; a refused one must fail with ErrOverflow.
            Check(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]));
        } catch (const rozo::RunError& e) {
            Check(e.number() == rozo::ErrOverflow);
        }
    }
    // Corner indices are reduced modulo the vertex count into IDs 1 to n, so each names an
    // existing vertex. With no vertices, no primitives are added.
    const auto n = static_cast<std::uint32_t>(mesh.GetVertexCount());
    if (n > 0) {
        for (const auto& t : input.triangles)
            mesh.AddTriangle({std::int32_t(t.corners[0] % n + 1),
                              std::int32_t(t.corners[1] % n + 1),
                              std::int32_t(t.corners[2] % n + 1)},
                             t.texture);
        for (const auto& r : input.rectangles)
            mesh.AddRectangle(
                {std::int32_t(r.corners[0] % n + 1), std::int32_t(r.corners[1] % n + 1),
                 std::int32_t(r.corners[2] % n + 1), std::int32_t(r.corners[3] % n + 1)},
                r.texture);
    }
    if (input.position) {
        try {
            mesh.SetPosition((*input.position)[0], (*input.position)[1], (*input.position)[2]);
        } catch (const rozo::RunError& e) {
            // Moving may be refused only with ErrFloatingPoint.
            Check(e.number() == rozo::ErrFloatingPoint);
        }
    }
    // Moving never leaves a corner that is not a finite number, which the export relies on.
    for (std::int32_t i = 1; i <= mesh.GetTriangleCount(); ++i)
        for (int k = 1; k <= 3; ++k) {
            float x, y, z;
            mesh.GetTriangle(i)->GetVertex(k, x, y, z);
            Check(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
        }

    // Each run overwrites the same file.
    mesh.SaveTOVtxt(exportPath());
    std::ifstream in(exportPath(), std::ios::binary);
    Lines lines(std::string(std::istreambuf_iterator<char>(in), {}));
    Check(lines.next() == "TOVmst");
    Check(lines.next() == "1.2");
    checkRecords(lines, ";Trianles", ";Triangle", 3, mesh.GetTriangleCount(),
                 &Qor3D_Mesh::GetTriangle, mesh);
    checkRecords(lines, ";Rectangles", ";Rectangle", 4, mesh.GetRectangleCount(),
                 &Qor3D_Mesh::GetRectangle, mesh);
    // Nothing may follow the rectangle section.
    Check(lines.done());

    Qor3D_Mesh read;
    // The reader must accept whatever the export wrote; an exception here escapes the fuzz entry
    // and ends the run.
    LoadMeshText(exportPath(), read);
    Check(read.GetTriangleCount() == mesh.GetTriangleCount());
    Check(read.GetRectangleCount() == mesh.GetRectangleCount());
    checkReadBack(mesh.GetTriangleCount(), 3, &Qor3D_Mesh::GetTriangle, mesh, read);
    checkReadBack(mesh.GetRectangleCount(), 4, &Qor3D_Mesh::GetRectangle, mesh, read);
    return 0;
}
