/*
 * Runs the rozo program as a child process in a temporary folder and checks its exit status,
 * standard output and standard error exactly. The helpers build savegames and a small level with
 * known fields, so each expected line of info, of its --json form and of set's report can be
 * worked out by hand. ReaderFailure runs the level reader in this process, so rozo's messages can
 * be compared with it. Exit status 2 marks a refused command line, 1 a file that failed while the
 * others still ran, and 0 success. A last test uses ldd to check which Qt libraries the program
 * links.
 */
#include "AsOrdinaryUser.h"
#include "FailureMessage.h"
#include "LevelFixture.h"
#include "RunError.h"
#include "RunRozo.h"
#include "Ruruzevuv.h"
#include "TempDir.h"
#include "Version.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rozo;
using namespace rozo::test;

namespace {

// A savegame of `size` bytes: a pattern, with the three counts and the level number placed.
std::vector<std::uint8_t> Savegame(std::uint16_t small, std::uint16_t large, std::uint16_t flares,
                                   std::uint8_t level, std::size_t size = 7743) {
    // Byte i holds i * 13 % 251 + 1, which runs from 1 to 251 and is never 0, so a byte the
    // program clears or a count it writes stands out; byte 20, for example, holds 260 % 251 + 1 =
    // 10.
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 % 251 + 1);
    // Writes a count low byte first, and only when both of its bytes fall inside the file, so a
    // short file simply lacks it.
    const auto put = [&](std::size_t at, std::uint16_t count) {
        if (at + 1 < size) {
            bytes[at] = count & 0xff;
            bytes[at + 1] = count >> 8;
        }
    };
    // Small sits at 404, large at 406 and flares at 408; the expected bytes in the set tests use
    // these offsets.
    put(404, small);
    put(406, large);
    put(408, flares);
    if (size > 492) bytes[492] = level;
    return bytes;
}

// A 4 x 3 room whose record in row 1, column 2 has the marker 0x80.
LevelFields Room() {
    LevelFields fields;
    fields.roomCount = 3;
    fields.x = 52736;
    fields.z = 40960;
    fields.sizeA = 4;
    fields.sizeB = 3;
    fields.colour = {10, 20, 30};
    fields.meshes = 12;
    fields.vertices = 100;
    fields.rectangles = 50;
    // Of the 12 records, the 0x80 one lies on the border, leaving 9 border records and 2 inside
    // records with 0x81, the counts that info prints.
    fields.grid =
        Grid(4, 3, [](int i, int j) { return std::uint8_t(i == 1 && j == 2 ? 0x80 : 0x81); });
    return fields;
}

// The message the reader's failure gives in the windows, as rozo words it on one line.
std::string ReaderFailure(const std::string& path) {
    // Reads the file with LevelModule directly and renders the RunError through FailureLine, so
    // the tests can demand the same wording from rozo without writing it out.
    try {
        LevelModule module;
        RecordingView view;
        module.ReadLevelFile(path, view);
    } catch (const RunError& error) {
        return FailureLine(error);
    }
    // A file that reads cleanly yields a text rozo never prints, so any comparison with it fails.
    return "(the reader did not fail)";
}

class RozoTest : public ::testing::Test {
  protected:
    std::string put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        WriteBytes(dir.file(name), bytes);
        return dir.file(name);
    }
    // Running in the temporary folder lets every case name its files bare, and the messages echo
    // those names.
    RozoRun rozo(const std::vector<std::string>& args) { return RunRozo(args, dir.path()); }

    TempDir dir;
};

TEST_F(RozoTest, EachCommandLineGivesItsOutputMessagesAndStatus) {
    put("room.vlx", BuildLevel(Room()).bytes);
    put("savegame.1", Savegame(3, 65535, 5, 5));
    put("notes.txt", {'h', 'i'});
    // Snapshots both files so the end of the test can show that no case wrote to them.
    const auto before = [&] {
        return std::vector{ReadBytes(dir.file("room.vlx")), ReadBytes(dir.file("savegame.1"))};
    };
    const auto unchanged = before();
    const std::string tryMain = "Try 'rozo --help' for more information.\n";
    const auto trySet = [](const std::string& what) {
        return "rozo: " + what + "\nTry 'rozo set --help' for more information.\n";
    };
    const auto tryMap = [](const std::string& what) {
        return "rozo: " + what + "\nTry 'rozo map --help' for more information.\n";
    };
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out; // exact, or its start when it ends in "..."
        std::string err;
    };
    // Usage faults exit with 2 and a hint to the command's help, while a file rozo cannot handle
    // exits with 1. Counts run to 65534, and info shows 65535 as unlimited. savegame.1 already
    // holds large 65535 and flares 5, so the set with unlimited and 5 reports no change. In the
    // info case the position is X and Z over 1024: 52736 / 1024 = 51.5 and 40960 / 1024 = 40.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: rozo COMMAND [OPTION]... FILE...\n...", ""},
        {{"--version"}, 0, std::string("rozo ") + kVersion + "\n", ""},
        {{"info", "--help"}, 0, "Usage: rozo info [--json] FILE...\n...", ""},
        {{"map", "room.vlx", "-h"},
         0,
         "Usage: rozo map LEVEL OUT.png [--scale N] [--legend]\n...",
         ""},
        {{"set", "--help"}, 0, "Usage: rozo set SAVEGAME... [--small N]...", ""},
        {{}, 2, "", "rozo: no command given\n" + tryMain},
        {{"frob"}, 2, "", "rozo: unknown command 'frob'\n" + tryMain},
        {{"--frob"}, 2, "", "rozo: unknown option '--frob'\n" + tryMain},
        {{"info"},
         2,
         "",
         "rozo: info needs at least one file\nTry 'rozo info --help' for more information.\n"},
        {{"info", "--legend", "room.vlx"},
         2,
         "",
         "rozo: unknown option '--legend' for info\nTry 'rozo info --help' for more "
         "information.\n"},
        {{"map", "room.vlx"},
         2,
         "",
         tryMap("map needs a level file and the picture to write (or - for standard output)")},
        {{"map", "room.vlx", "a.png", "--scale", "0"},
         2,
         "",
         tryMap("--scale must be a whole number of pixels per sector from 1 to 40, not '0'")},
        {{"map", "room.vlx", "a.png", "--scale=41"},
         2,
         "",
         tryMap("--scale must be a whole number of pixels per sector from 1 to 40, not '41'")},
        {{"map", "room.vlx", "a.png", "--scale", "2.5"},
         2,
         "",
         tryMap("--scale must be a whole number of pixels per sector from 1 to 40, not '2.5'")},
        {{"map", "room.vlx", "a.png", "--scale"}, 2, "", tryMap("option --scale needs a value")},
        {{"set", "savegame.1"},
         2,
         "",
         trySet("set needs at least one of --small, --large and --flares")},
        {{"set", "savegame.1", "--small", "10", "--flares", "abc"},
         2,
         "",
         trySet("--flares must be a whole number from 0 to 65534 or 'unlimited', not 'abc'")},
        {{"set", "savegame.1", "--small", "12ab"},
         2,
         "",
         trySet("--small must be a whole number from 0 to 65534 or 'unlimited', not '12ab'")},
        {{"set", "savegame.1", "--large", "-1"},
         2,
         "",
         trySet("--large must be a whole number from 0 to 65534 or 'unlimited', not '-1'")},
        {{"set", "savegame.1", "--large=70000"},
         2,
         "",
         trySet("--large must be a whole number from 0 to 65534 or 'unlimited', not '70000'")},
        {{"set", "savegame.1", "--small", "65535"},
         2,
         "",
         trySet("--small must be a whole number from 0 to 65534 or 'unlimited', not '65535'")},
        {{"set", "savegame.1", "--small", " 5"},
         2,
         "",
         trySet("--small must be a whole number from 0 to 65534 or 'unlimited', not ' 5'")},
        {{"set", "savegame.1", "--small", ""},
         2,
         "",
         trySet("--small must be a whole number from 0 to 65534 or 'unlimited', not ''")},
        {{"set", "savegame.1", "--small", "10", "--dry-run"},
         0,
         "savegame.1: small 3 \u2192 10 (dry run, not written)\n",
         ""},
        {{"set", "savegame.1", "--large", "unlimited", "--flares", "5"},
         0,
         "savegame.1: no change\n",
         ""},
        {{"info", "notes.txt"},
         1,
         "",
         "rozo: notes.txt: Not a savegame or a level file: names beginning with \"savegame\" are "
         "savegames, names ending in \"vlx\" level files\n"},
        {{"set", "room.vlx", "--small", "1"},
         1,
         "",
         "rozo: room.vlx: Not a savegame: the names of savegames begin with \"savegame\"\n"},
        {{"map", "savegame.1", "a.png"},
         1,
         "",
         "rozo: savegame.1: Not a level file: the names of level files end in \"vlx\"\n"},
        {{"info", "room.vlx", "savegame.1"},
         0,
         "file: room.vlx\nkind: level\nrooms: 3\nposition: 51.5, 40 (X 52736, Z 40960)\n"
         "size: 4 x 3\ncolour: 10, 20, 30\nstatic meshes: 12\nvertices: 100\nrectangles: 50\n"
         "grid: at byte " +
             std::to_string(BuildLevel(Room()).e + 198) +
             ", 9 marker 0x81 on the border, 2 marker 0x81 inside, 1 any other marker\n\n"
             "file: savegame.1\nkind: savegame\nsize: 7743 bytes\nlevel: 5 (Red Quarry, "
             "quarry.vlx)\nsmall medipacks: 3\nlarge medipacks: unlimited\nflares: 5\n",
         ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE("rozo " + line);
        const RozoRun run = rozo(c.args);
        EXPECT_EQ(run.status, c.status);
        if (c.out.ends_with("..."))
            EXPECT_TRUE(run.out.starts_with(c.out.substr(0, c.out.size() - 3))) << run.out;
        else
            EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    // Neither a refused command line nor a dry run touched a file.
    EXPECT_EQ(before(), unchanged);
    // Every map case that named a.png was refused, so the picture must not exist.
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
}

TEST_F(RozoTest, JsonLinesGiveTheFixturesValuesAndAnErrorObjectForAFailedFile) {
    LevelFields far = Room();
    // The largest 32-bit X, past the int range, which the JSON must carry as the exact number
    // 4294967295.
    far.x = 0xffffffff;
    far.z = 512;
    put("room.vlx", BuildLevel(Room()).bytes);
    // The upper-case extension here and SaveGame below check that the kind is recognised whatever
    // the case of the names.
    put("far.VLX", BuildLevel(far).bytes);
    put("savegame.13", Savegame(300, 0, 65535, 13));
    // 8000 bytes is not the savegame size, yet info still reports the file.
    put("SaveGame.0", Savegame(0, 65535, 65535, 0, 8000));
    const RozoRun run =
        rozo({"info", "--json", "room.vlx", "missing.vlx", "far.VLX", "savegame.13", "SaveGame.0"});
    // Status 1 comes from missing.vlx alone; the other four files are still reported, in argument
    // order.
    EXPECT_EQ(run.status, 1);

    std::vector<QJsonObject> lines;
    std::size_t start = 0;
    // Splits standard output at each newline and parses each line as one JSON object.
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(
            QByteArray::fromStdString(run.out.substr(start, end - start)), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.substr(start, end - start);
        ASSERT_TRUE(doc.isObject());
        lines.push_back(doc.object());
    }
    // start reaching the end means the last line was closed and nothing trails it.
    EXPECT_EQ(start, run.out.size()) << "the output ends in a newline";
    ASSERT_EQ(lines.size(), 5u);

    const std::uint64_t e = BuildLevel(Room()).e;
    const QJsonObject& room = lines[0];
    EXPECT_EQ(room["file"], "room.vlx");
    EXPECT_EQ(room["kind"], "level");
    EXPECT_EQ(room["rooms"], 3);
    EXPECT_EQ(room["x"], 52736);
    EXPECT_EQ(room["z"], 40960);
    EXPECT_EQ(room["position"], QJsonArray({51.5, 40}));
    EXPECT_EQ(room["size"], QJsonArray({4, 3}));
    EXPECT_EQ(room["colour"], QJsonArray({10, 20, 30}));
    EXPECT_EQ(room["staticMeshes"], 12);
    EXPECT_EQ(room["vertices"], 100);
    EXPECT_EQ(room["rectangles"], 50);
    // The grid offset is e + 198 bytes into the built level, the same figure the text form prints.
    EXPECT_EQ(
        room["grid"],
        QJsonObject({{"offset", double(e + 198)}, {"border", 9}, {"inside", 2}, {"other", 1}}));

    // The failed file keeps its place as an object with just file and error, and the same text
    // goes to standard error.
    const std::string missing = ReaderFailure(dir.file("missing.vlx"));
    EXPECT_EQ(lines[1],
              QJsonObject({{"file", "missing.vlx"}, {"error", QString::fromStdString(missing)}}));
    EXPECT_EQ(run.err, "rozo: missing.vlx: " + missing + "\n");

    EXPECT_EQ(lines[2]["x"], 4294967295.0);
    EXPECT_EQ(lines[2]["z"], 512);
    // Position divides by 1024: 4294967295 / 1024 is just under 4194304, and 512 / 1024 = 0.5.
    EXPECT_EQ(lines[2]["position"], QJsonArray({4294967295.0 / 1024, 0.5}));

    // Level 13 has a file name but an empty level name; its 65535 flares are listed under
    // unlimited.
    EXPECT_EQ(lines[3], QJsonObject({{"file", "savegame.13"},
                                     {"kind", "savegame"},
                                     {"size", 7743},
                                     {"level", 13},
                                     {"levelName", ""},
                                     {"levelFile", "interlud.vlx"},
                                     {"small", 300},
                                     {"large", 0},
                                     {"flares", 65535},
                                     {"unlimited", QJsonArray({"flares"})}}));
    // Level 0 has neither name, so both are null; large and flares are both 65535, so both are
    // listed.
    EXPECT_EQ(lines[4], QJsonObject({{"file", "SaveGame.0"},
                                     {"kind", "savegame"},
                                     {"size", 8000},
                                     {"level", 0},
                                     {"levelName", QJsonValue::Null},
                                     {"levelFile", QJsonValue::Null},
                                     {"small", 0},
                                     {"large", 65535},
                                     {"flares", 65535},
                                     {"unlimited", QJsonArray({"large", "flares"})}}));
}

TEST_F(RozoTest, ABrokenLevelGivesTheWindowsMessageAndTheOtherFilesAreStillRead) {
    LevelFields noGrid = Room();
    noGrid.grid = std::vector<std::uint8_t>(40, 0); // no marker byte behind the room
    const std::vector<std::uint8_t> whole = BuildLevel(Room()).bytes;
    // The first 12 bytes of a good level, too short for its first chunk.
    put("short.vlx", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 12));
    put("nogrid.vlx", BuildLevel(noGrid).bytes);
    put("room.vlx", whole);
    const RozoRun run = rozo({"info", "short.vlx", "nogrid.vlx", "room.vlx"});
    EXPECT_EQ(run.status, 1);
    const std::string shortText = ReaderFailure(dir.file("short.vlx"));
    EXPECT_EQ(shortText, "The file (12 bytes) is too short for the uncompressed size of chunk 1 "
                         "(at byte 10). (Error 9)");
    // Both broken files are reported in argument order, one line each, and room.vlx after them is
    // still read.
    EXPECT_EQ(run.err, "rozo: short.vlx: " + shortText +
                           "\nrozo: nogrid.vlx: " + ReaderFailure(dir.file("nogrid.vlx")) + "\n");
    EXPECT_TRUE(run.out.starts_with("file: room.vlx\nkind: level\n")) << run.out;
}

TEST_F(RozoTest, ANamedPipeOrAFolderIsRefusedAtOnce) {
    // Opening a named pipe for reading waits for a writer, so the five-second limit shows that
    // rozo refuses the pipes without blocking on them.
    ASSERT_EQ(::mkfifo(dir.file("pipe.vlx").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.vlx"));
    // The savegame rule names this one; the test checks only that some message names it.
    ASSERT_EQ(::mkfifo(dir.file("savegame.pipe").c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    const RozoRun run = rozo({"info", "pipe.vlx", "folder.vlx", "savegame.pipe"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("rozo: pipe.vlx: This is a named pipe, not a file. (Error 75)\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("rozo: folder.vlx: This is a folder"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("rozo: savegame.pipe: "), std::string::npos) << run.err;
}

TEST_F(RozoTest, SetChangesOnlyTheCountsOfEachSavegame) {
    const auto one = Savegame(3, 7, 5, 2), two = Savegame(65535, 1, 0, 9);
    put("savegame.1", one);
    put("savegame.2", two);
    // The options stand among and after the files, yet they apply to both files, as the report
    // shows.
    const RozoRun run = rozo({"set", "savegame.1", "--small", "10", "savegame.2", "--flares",
                              "unlimited", "--large", "0"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The small count of 65535 in savegame.2 is reported as unlimited.
    EXPECT_EQ(run.out,
              "savegame.1: small 3 \u2192 10, large 7 \u2192 0, flares 5 \u2192 unlimited\n"
              "savegame.2: small unlimited \u2192 10, large 1 \u2192 0, flares 0 \u2192 "
              "unlimited\n");
    // The binding copies each pair, so expected can be edited: 10 and 0 for small, 0 and 0 for
    // large, and 255 and 255, that is 65535, for unlimited flares; no other byte may change.
    for (auto [name, expected] : {std::pair{"savegame.1", one}, std::pair{"savegame.2", two}}) {
        for (auto [at, value] :
             {std::pair{404, 10}, {405, 0}, {406, 0}, {407, 0}, {408, 255}, {409, 255}})
            expected[at] = std::uint8_t(value);
        EXPECT_EQ(ReadBytes(dir.file(name)), expected) << name;
    }
}

TEST_F(RozoTest, AFileOfAnotherSizeIsChangedOnlyWhenForcedAndKeepsItsTail) {
    const auto longer = Savegame(1, 2, 3, 4, 9000), shorter = Savegame(1, 2, 3, 4, 7000);
    put("savegame.long", longer);
    put("savegame.short", shorter);
    // A size other than 7743 is refused for each file; both files are reported and neither is
    // written.
    RozoRun run = rozo({"set", "savegame.long", "savegame.short", "--small", "20"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "rozo: savegame.long: The file is 9000 bytes long, not 7,743, so it may not be a "
              "savegame; it was not changed (--force writes the counts all the same)\n"
              "rozo: savegame.short: The file is 7000 bytes long, not 7,743, so it may not be a "
              "savegame; it was not changed (--force writes the counts all the same)\n");
    EXPECT_EQ(ReadBytes(dir.file("savegame.long")), longer);
    EXPECT_EQ(ReadBytes(dir.file("savegame.short")), shorter);

    run = rozo({"set", "--force", "savegame.long", "savegame.short", "--small", "20"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "savegame.long: small 1 \u2192 20\nsavegame.short: small 1 \u2192 20\n");
    auto expected = longer;
    // Small goes from 1 to 20, so only its low byte changes and the high byte stays 0.
    expected[404] = 20;
    EXPECT_EQ(ReadBytes(dir.file("savegame.long")), expected);
    // As the editor saves it: the savegame's 7,743 bytes, the missing ones 0.
    expected = shorter;
    expected[404] = 20;
    // The 7000-byte file grows to 7743 with zeros, while the 9000-byte file above kept its last
    // 1257 bytes.
    expected.resize(7743, 0);
    EXPECT_EQ(ReadBytes(dir.file("savegame.short")), expected);
}

TEST_F(RozoTest, AReadOnlySavegameStaysAsItWasAndTheOthersAreStillChanged) {
    // File mode 0444 does not stop root from writing; when RerunAsOrdinaryUser returns true, this
    // run goes no further.
    if (RerunAsOrdinaryUser({ROZO_PROGRAM})) return;
    const auto bytes = Savegame(3, 4, 5, 1);
    put("savegame.ro", bytes);
    put("savegame.rw", bytes);
    ASSERT_EQ(::chmod(dir.file("savegame.ro").c_str(), 0444), 0);
    const RozoRun run = rozo({"set", "savegame.ro", "savegame.rw", "--flares", "9"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("rozo: savegame.ro: The savegame was not saved: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with(". (Error 70)\n")) << run.err;
    // The read-only file fails with error number 70, yet savegame.rw is still changed.
    EXPECT_EQ(run.out, "savegame.rw: flares 5 \u2192 9\n");
    EXPECT_EQ(ReadBytes(dir.file("savegame.ro")), bytes);
    // Flares 9 shows in the low byte at 408.
    EXPECT_EQ(ReadBytes(dir.file("savegame.rw"))[408], 9);
    // Counting the folder's entries catches a temporary file left behind by either write.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2) << "no temporary file is left behind";
}

TEST(RozoProgram, LinksNoQtWidgetsLibrary) {
    // ldd lists the shared libraries the built program loads; its standard error is merged so that
    // a failure shows in the message.
    std::FILE* ldd = ::popen(("ldd " + std::string(ROZO_PROGRAM) + " 2>&1").c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, ldd)) > 0;)
        text.append(buffer, n);
    // pclose returns 0 only when ldd exited successfully.
    EXPECT_EQ(::pclose(ldd), 0) << text;
    EXPECT_NE(text.find("libQt6Gui"), std::string::npos) << text;
    // Qt Gui must be linked, and no library with Widgets in its name may appear anywhere in the
    // listing.
    EXPECT_EQ(text.find("Widgets"), std::string::npos) << text;
}

} // namespace
