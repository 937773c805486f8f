#include "SavEdit.h"
#include "AsOrdinaryUser.h"
#include "FMLoad.h"
#include "MessageRecorder.h"
#include "SSTab.h"
#include "Savegame.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

using namespace rozo;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A savegame whose uninterpreted bytes follow a pattern, with zero counts and level 5 unless
// `set` says otherwise.
Bytes savegame(std::map<std::size_t, std::uint8_t> set = {}, std::size_t size = kSavegameSize) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 % 251 + 1);
    for (std::size_t i = 404; i < 410 && i < size; ++i)
        bytes[i] = 0;
    if (size > 492) bytes[492] = 5;
    for (auto [offset, value] : set)
        if (offset < size) bytes[offset] = value;
    return bytes;
}

class SavEditTest : public ::testing::Test {
  protected:
    SavEditTest() {
        area.resize(900, 700);
        area.show();
    }
    ~SavEditTest() override {
        if (!edit->subWindow()) delete edit;
    }

    std::string write(const Bytes& bytes, const std::string& name = "savegame.3") {
        const std::string path = dir.file(name);
        test::WriteBytes(path, bytes);
        return path;
    }
    bool open(const std::string& path) {
        fmLoad.FileName = QString::fromStdString(path);
        return edit->showIn(&area);
    }
    template <typename W = QWidget> W* control(const char* name) {
        W* widget = edit->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    QCheckBox* tick(const char* name) { return control<QCheckBox>(name); }
    void type(const char* name, const QString& text) {
        QLineEdit* edit = box(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void click(const char* name) {
        QTest::mouseClick(tick(name), Qt::LeftButton, {}, QPoint(8, 8));
    }
    void save() { QTest::mouseClick(control<QPushButton>("Save"), Qt::LeftButton); }

    test::TempDir dir;
    FMLoad fmLoad;
    QMdiArea area;
    SavEdit* edit = new SavEdit(fmLoad);
    test::MessageRecorder boxes;
};

TEST_F(SavEditTest, LoadShowsTheLevelAndTheCounts) {
    ASSERT_TRUE(
        open(write(savegame({{404, 0x2C}, {405, 0x01}, {406, 7}, {408, 255}, {409, 255}}))));
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(control<QLabel>("LevelName")->text(), "Level name:Red Quarry");
    EXPECT_EQ(control<QLabel>("FileName")->text(), "Filename:quarry.vlx");
    EXPECT_EQ(box("NumSMid")->text(), "300");
    EXPECT_TRUE(box("NumSMid")->isEnabled());
    EXPECT_FALSE(tick("UnSMid")->isChecked());
    EXPECT_EQ(box("NumLMid")->text(), "7");
    EXPECT_EQ(box("NumFlares")->text(), "0");
    EXPECT_FALSE(box("NumFlares")->isEnabled());
    EXPECT_TRUE(tick("UnFlares")->isChecked());
    EXPECT_EQ(edit->FlaresCount, 65535);
    EXPECT_TRUE(edit->FlaresUnlimited);
    EXPECT_EQ(edit->LevelNumber, 5);
    EXPECT_EQ(edit->windowTitle(), "RozodiVova - Savegame editor");
}

TEST_F(SavEditTest, AnUnknownLevelLeavesBareCaptions) {
    ASSERT_TRUE(open(write(savegame({{492, 0}}))));
    EXPECT_EQ(control<QLabel>("LevelName")->text(), "Level name:");
    EXPECT_EQ(control<QLabel>("FileName")->text(), "Filename:");
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(SavEditTest, SaveWritesTypedCountsAndNothingElse) {
    struct Case {
        const char* typed;
        std::uint8_t low, high;
    };
    const Case cases[] = {{"12", 12, 0},  {"300", 0x2C, 1}, {"abc", 0, 0},
                          {"2.5", 2, 0},  {"3.5", 4, 0},    {"65535", 255, 255},
                          {"1 2", 12, 0}, {"&H1F", 31, 0},  {"", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Bytes original = savegame({{406, 99}});
        const std::string path = write(original);
        ASSERT_TRUE(edit->isLoaded() || open(path));
        ASSERT_EQ(edit->SaveFilePath.toStdString(), path);
        type("NumLMid", QString::fromLatin1(c.typed));
        save();
        Bytes expected = original;
        expected[406] = c.low, expected[407] = c.high;
        EXPECT_EQ(test::ReadBytes(path), expected);
        EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join("|").toStdString();
    }
}

TEST_F(SavEditTest, SaveWithoutEditsWritesTheFileBackUnchanged) {
    const Bytes original = savegame({{404, 0x2C}, {405, 0x01}, {408, 255}, {409, 255}});
    const std::string path = write(original);
    ASSERT_TRUE(open(path));
    save();
    EXPECT_EQ(test::ReadBytes(path), original);
}

TEST_F(SavEditTest, TickingUnlimitedSavesTheMarkerAndClearingItSavesTheCount) {
    const std::string path = write(savegame({{404, 40}}));
    ASSERT_TRUE(open(path));
    click("UnSMid");
    EXPECT_TRUE(edit->SMidUnlimited);
    EXPECT_TRUE(box("NumSMid")->isEnabled());
    EXPECT_EQ(box("NumSMid")->text(), "40");
    save();
    EXPECT_EQ(test::ReadBytes(path)[404], 255);
    EXPECT_EQ(test::ReadBytes(path)[405], 255);

    click("UnSMid");
    save();
    EXPECT_EQ(test::ReadBytes(path)[404], 40);
    EXPECT_EQ(test::ReadBytes(path)[405], 0);
}

TEST_F(SavEditTest, ClearingAnItemLoadedAsUnlimitedHandsTheCountToItsBox) {
    const std::string path = write(savegame({{408, 255}, {409, 255}}));
    ASSERT_TRUE(open(path));
    click("UnFlares");
    EXPECT_TRUE(box("NumFlares")->isEnabled());
    EXPECT_EQ(edit->FlaresCount, 0) << "the box shows 0, so 0 is what Save writes";
    save();
    EXPECT_EQ(test::ReadBytes(path)[408], 0);
    EXPECT_EQ(test::ReadBytes(path)[409], 0);

    type("NumFlares", "7");
    save();
    EXPECT_EQ(test::ReadBytes(path)[408], 7);
}

TEST_F(SavEditTest, A65535CountReloadsAsUnlimited) {
    const std::string path = write(savegame());
    ASSERT_TRUE(open(path));
    type("NumSMid", "65535");
    save();
    edit->subWindow()->close();
    ASSERT_TRUE(open(path));
    EXPECT_TRUE(tick("UnSMid")->isChecked());
    EXPECT_FALSE(box("NumSMid")->isEnabled());
}

TEST_F(SavEditTest, ReopeningAfterCloseStartsFromFreshFlags) {
    ASSERT_TRUE(open(write(savegame(), "savegame.1")));
    click("UnLMid");
    click("UnFlares");
    edit->subWindow()->close();
    EXPECT_FALSE(edit->isLoaded());

    const std::string second = write(savegame({{404, 3}, {406, 4}, {408, 5}}), "savegame.2");
    ASSERT_TRUE(open(second));
    for (const char* name : {"UnSMid", "UnLMid", "UnFlares"})
        EXPECT_FALSE(tick(name)->isChecked()) << name;
    EXPECT_FALSE(edit->LMidUnlimited || edit->SMidUnlimited || edit->FlaresUnlimited);
    save();
    const Bytes written = test::ReadBytes(second);
    EXPECT_EQ(written[404], 3);
    EXPECT_EQ(written[406], 4);
    EXPECT_EQ(written[408], 5);
}

TEST_F(SavEditTest, SaveRefusesCountsThatDoNotFitTwoBytes) {
    struct Case {
        const char* box;
        const char* typed;
        const char* item;
    };
    const Case cases[] = {{"NumFlares", "70000", "Flares"},
                          {"NumSMid", "-5", "Small Midipack"},
                          {"NumLMid", "99999", "Large Midipack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Bytes original = savegame({{404, 1}, {406, 2}, {408, 3}});
        const std::string path = write(original, std::string("savegame.") + c.box);
        ASSERT_TRUE(open(path));
        type(c.box, QString::fromLatin1(c.typed));
        boxes.messages.clear();
        save();
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_TRUE(boxes.messages[0].contains(QString::fromLatin1(c.item)));
        EXPECT_TRUE(boxes.messages[0].contains("0 and 65,535"));
        EXPECT_EQ(test::ReadBytes(path), original);
        edit->subWindow()->close();
    }
}

TEST_F(SavEditTest, UnlimitedFlaresWithAHugeTypedCountStillSave) {
    const std::string path = write(savegame());
    ASSERT_TRUE(open(path));
    type("NumFlares", "1234567");
    click("UnFlares");
    save();
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(test::ReadBytes(path)[408], 255);
}

TEST_F(SavEditTest, AShortFileLoadsWithZeroCountsAfterTheWarning) {
    const std::string path = write(savegame({}, 100));
    ASSERT_TRUE(open(path));
    ASSERT_EQ(boxes.messages, QStringList{"No Vantor Savegame"});
    EXPECT_EQ(box("NumSMid")->text(), "0");
    EXPECT_EQ(box("NumFlares")->text(), "0");
    EXPECT_EQ(edit->LevelNumber, 0);
}

TEST_F(SavEditTest, SavingAWrongSizedFileAsksFirst) {
    struct Case {
        std::size_t size;
        bool answer;
    };
    for (const Case c : {Case{7000, false}, Case{7000, true}, Case{8000, true}}) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.answer);
        const Bytes original = savegame({{406, 2}}, c.size);
        const std::string path =
            write(original, "savegame." + std::to_string(c.size) + (c.answer ? "y" : "n"));
        ASSERT_TRUE(open(path));
        boxes.answer = c.answer;
        boxes.questions.clear();
        type("NumLMid", "9");
        save();
        EXPECT_EQ(boxes.questions.size(), 1);
        const Bytes written = test::ReadBytes(path);
        if (!c.answer) {
            EXPECT_EQ(written, original);
        } else {
            ASSERT_EQ(written.size(), std::max(c.size, kSavegameSize));
            EXPECT_EQ(written[406], 9);
            for (std::size_t i = 0; i < std::min(c.size, kSavegameSize); ++i) {
                if (i < 404 || i > 409) {
                    ASSERT_EQ(written[i], original[i]) << i;
                }
            }
            for (std::size_t i = kSavegameSize; i < c.size; ++i)
                ASSERT_EQ(written[i], original[i]) << i;
        }
        edit->subWindow()->close();
    }
}

TEST_F(SavEditTest, AMissingOrUnreadableFileIsReportedAndNothingOpens) {
    const std::string missing = dir.file("savegame.7");
    EXPECT_FALSE(open(missing));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(missing)));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(edit->isLoaded());
    EXPECT_FALSE(edit->isVisible());

    std::filesystem::create_directory(dir.file("savegame.8"));
    EXPECT_FALSE(open(dir.file("savegame.8")));
    EXPECT_EQ(boxes.messages.size(), 2);
    EXPECT_FALSE(edit->isLoaded());
}

TEST_F(SavEditTest, AFailedLoadDoesNotShowTheEarlierFile) {
    ASSERT_TRUE(open(write(savegame({{404, 33}}))));
    edit->subWindow()->close();
    EXPECT_FALSE(open(dir.file("savegame.gone")));
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(SavEditTest, FailedSavesLeaveTheFileAsItWas) {
    const Bytes original = savegame({{406, 2}});
    const std::string path = write(original);
    ASSERT_TRUE(open(path));
    type("NumLMid", "9");

    // Disk full.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = {4096, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    save();
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(path)));
    EXPECT_EQ(test::ReadBytes(path), original);

    // The file was replaced by a folder.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    save();
    EXPECT_EQ(boxes.messages.size(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(path));

    // The file was removed: nothing is created in its place.
    std::filesystem::remove(path);
    save();
    EXPECT_EQ(boxes.messages.size(), 3);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path()) ==
                  std::filesystem::directory_iterator(),
              true);
}

TEST_F(SavEditTest, ReadOnlyFileIsReportedAndLeftAlone) {
    if (test::RerunAsOrdinaryUser()) return;
    const Bytes original = savegame();
    const std::string path = write(original);
    ASSERT_TRUE(open(path));
    type("NumSMid", "5");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    save();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(path)));
    EXPECT_EQ(test::ReadBytes(path), original);
}

TEST_F(SavEditTest, FileInAReadOnlyFolderIsReportedAndLeftAlone) {
    if (test::RerunAsOrdinaryUser()) return;
    const Bytes original = savegame();
    const std::string path = write(original);
    ASSERT_TRUE(open(path));
    type("NumSMid", "5");
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    save();
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(path)));
    EXPECT_EQ(test::ReadBytes(path), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SavEditTest, TheTabFollowsTheWindowAndNeverGetsANegativeHeight) {
    ASSERT_TRUE(open(write(savegame())));
    auto* tab = control<SSTab>("Tab1");
    EXPECT_EQ(tab->currentIndex(), 0);
    EXPECT_EQ(tab->tabBar()->tabText(0), "Invectory");
    edit->resize(600, 400);
    EXPECT_EQ(tab->geometry(), QRect(0, 56, 600, 344));
    edit->resize(300, 30);
    EXPECT_EQ(tab->geometry(), QRect(0, 56, 300, 0));
}

TEST_F(SavEditTest, ControlsSitWhereTheLayoutPutsThem) {
    ASSERT_TRUE(open(write(savegame())));
    struct Case {
        const char* name;
        QRect geometry;
    };
    const Case cases[] = {
        {"Save", QRect(8, 344, 89, 25)},    {"QuitAll", QRect(384, 344, 153, 25)},
        {"NumSMid", QRect(88, 60, 49, 19)}, {"UnFlares", QRect(152, 112, 65, 17)},
        {"Text8", QRect(168, 108, 65, 19)}, {"Check15", QRect(8, 252, 89, 17)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(control(c.name)->geometry(), c.geometry) << c.name;
    EXPECT_EQ(box("NumLMid")->maxLength(), 5);
    EXPECT_EQ(box("Text2")->maxLength(), 5);
    EXPECT_GT(box("NumFlares")->maxLength(), 5);
    EXPECT_EQ(control<QCheckBox>("Check2")->text(), "Shutgun");
}

} // namespace
