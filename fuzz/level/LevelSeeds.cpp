// Writes the level fuzzer's seeds into DIR/seeds and empties DIR/corpus, the folder the fuzzer
// adds its finds to.
#include "LevelFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace rozo::test;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Removing and recreating both folders leaves no seeds or finds from an earlier run.
    std::filesystem::remove_all(dir / "corpus");
    std::filesystem::remove_all(dir / "seeds");
    std::filesystem::create_directories(dir / "corpus");
    std::filesystem::create_directories(dir / "seeds");

    // The first entry is a default LevelFields, so the defaults of the fixture make a seed of
    // their own.
    std::vector<LevelFields> levels(1);
    {
        LevelFields s;
        s.sizeA = 3;
        s.sizeB = 3;
        // A 3x3 grid with 0x80 on the diagonal and 0x81 everywhere else.
        s.grid = Grid(3, 3, [](int i, int j) { return std::uint8_t(i == j ? 0x80 : 0x81); });
        s.x = 52736;
        s.colour = {10, 20, 30};
        levels.push_back(s);
    }
    {
        LevelFields s;
        s.chunk1 = TextureLike(3000, 1);
        s.chunk3 = TextureLike(2000, 2);
        s.chunk2 = std::vector<std::uint8_t>(100, 0xAB);
        s.sizeA = 8;
        s.sizeB = 5;
        levels.push_back(s);
    }
    {
        LevelFields s; // declared sizes far beyond the data
        s.u1 = 2147483647u;
        s.u2 = 1536;
        s.u3 = 2560;
        s.sizeA = 0;
        s.sizeB = 4;
        levels.push_back(s);
    }
    {
        LevelFields s; // a broken stream and a marker right at the search start
        s.chunk1Raw = std::vector<std::uint8_t>{0x78, 0x9c, 1, 2, 3};
        s.grid = std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0, 0, 0, 0x81, 0, 0};
        s.sizeA = 2;
        levels.push_back(s);
    }
    int n = 0;
    for (const LevelFields& fields : levels) {
        const Level level = BuildLevel(fields);
        // Seeds are named level0.vlx, level1.vlx and so on, in the order they were pushed.
        std::ofstream out(dir / "seeds" / ("level" + std::to_string(n++) + ".vlx"),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(level.bytes.data()), level.bytes.size());
        // A failed write ends the program with status 1, so no partial seed set passes unnoticed.
        if (!out) return 1;
    }
    return 0;
}
