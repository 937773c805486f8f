/*
 * Reads the TOVmst mesh text into a Qor3D_Mesh. It checks the two header lines, then reads a
 * triangle section and a rectangle section, each a count followed by every primitive's corner
 * coordinates and its texture ID. Lines hands out lines with CR removed, skips ';' comment lines
 * when a number is wanted, and keeps the line number that every format error names as a
 * type-mismatch RunError. The path overload adds the file name to those errors and reports open
 * and read failures.
 */
#include "MeshText.h"

#include "RunError.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

namespace rozo::mesh {
namespace {

class Lines {
  public:
    explicit Lines(std::istream& in) : in_(in) {}

    // The next line without its ending, or false at the end of the text.
    bool next(std::string& line) {
        // getline splits at LF only, so the CR of a CR LF ending is removed by hand, and both
        // endings parse alike.
        if (!std::getline(in_, line)) return false;
        ++number_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    std::size_t number() const { return number_; }

    [[noreturn]] void fail(const std::string& what) const {
        throw RunError(ErrTypeMismatch, "line " + std::to_string(number_) + ": " + what);
    }

    // The next number, skipping comment lines: a space or '-', then the digits (or the exponent
    // form of large values), then a space.
    double number(const char* what) {
        std::string line;
        do {
            if (!next(line)) {
                // Counting the missing line makes the message name the line after the last one.
                ++number_;
                fail(std::string("the file ends where ") + what + " should follow");
            }
        } while (!line.empty() && line.front() == ';');
        // At most one leading space is allowed, but any number of trailing ones. from_chars
        // accepts no '+' and no further leading blanks.
        const std::size_t begin = !line.empty() && line.front() == ' ' ? 1 : 0;
        std::size_t end = line.size();
        while (end > begin && line[end - 1] == ' ')
            --end;
        double value = 0;
        const char* first = line.data() + begin;
        const char* last = line.data() + end;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // The whole field has to be consumed: "12x" stops at 'x' and fails, and an empty field
        // fails through begin == end.
        if (begin == end || ec != std::errc() || ptr != last)
            fail(std::string("expected ") + what + ", found \"" + line + "\"");
        return value;
    }

    std::int32_t whole(const char* what, std::int32_t lowest) {
        const double value = number(what);
        // Fractions fail because the round trip through int64 changes them: 2.5 comes back as 2.
        if (value != static_cast<double>(static_cast<std::int64_t>(value)) || value < lowest ||
            value > std::numeric_limits<std::int32_t>::max())
            fail(std::string(what) + " out of range");
        return static_cast<std::int32_t>(value);
    }

    // A coordinate in 1024ths, as a float.
    float coordinate() {
        // File values are in 1024ths: "2048" becomes 2.0f. The negated test also rejects the NaN
        // and infinity that from_chars can parse.
        const double value = number("a coordinate") / 1024;
        if (!(std::abs(value) <= std::numeric_limits<float>::max()))
            fail("coordinate out of range");
        return static_cast<float>(value);
    }

  private:
    std::istream& in_;
    std::size_t number_ = 0;
};

// All of a record's coordinates and its ID are read before any vertex is added, so a bad value
// adds nothing for that record. Records read earlier stay in the mesh. Every corner becomes a new
// vertex, so corners are never shared between primitives.
void readSection(Lines& lines, Qor3D_Mesh& mesh, int corners) {
    const char* const countName =
        corners == 3 ? "the number of triangles" : "the number of rectangles";
    const std::int32_t count = lines.whole(countName, 0);
    std::vector<std::int32_t> ids(static_cast<std::size_t>(corners));
    for (std::int32_t i = 0; i < count; ++i) {
        float xyz[4][3];
        for (int c = 0; c < corners; ++c)
            for (int axis = 0; axis < 3; ++axis)
                xyz[c][axis] = lines.coordinate();
        const std::int32_t texture =
            lines.whole("a texture ID", std::numeric_limits<std::int32_t>::min());
        for (int c = 0; c < corners; ++c)
            ids[static_cast<std::size_t>(c)] = mesh.AddVertex(xyz[c][0], xyz[c][1], xyz[c][2]);
        if (corners == 3)
            mesh.AddTriangle(ids, texture);
        else
            mesh.AddRectangle(ids, texture);
    }
}

} // namespace

void LoadMeshText(std::istream& in, Qor3D_Mesh& mesh) {
    Lines lines(in);
    std::string line;
    // The comparison runs after the CR has been removed, so "TOVmst" passes with either line
    // ending.
    if (!lines.next(line) || line != "TOVmst") {
        throw RunError(ErrTypeMismatch, "line 1: not a mesh text file (\"TOVmst\" expected)");
    }
    if (!lines.next(line) || line != "1.2")
        throw RunError(ErrTypeMismatch, "line 2: version \"1.2\" expected");
    readSection(lines, mesh, 3);
    readSection(lines, mesh, 4);
}

void LoadMeshText(const std::string& path, Qor3D_Mesh& mesh) {
    // Binary mode keeps the CR bytes on every platform, and next() removes them the same way.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ErrorFromErrno(errno, "Cannot open the mesh file", path);
    try {
        LoadMeshText(in, mesh);
    } catch (const RunError& e) {
        throw e.withFile(path);
    }
    // Only bad() is checked here, since a short or malformed file has already failed during
    // parsing.
    if (in.bad()) throw ErrorFromErrno(errno, "Cannot read the mesh file", path);
}

} // namespace rozo::mesh
