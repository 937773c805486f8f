/*
 * Drives the savegame editor through its widgets inside an MDI area, as a user would. Each test
 * writes a patterned savegame into a temporary folder, opens it with showIn, types into line edits
 * or clicks check boxes found by object name, presses Save, and then compares the file's bytes
 * with the ones it expects. The fixture owns the area, the editor and a BoxAnswerer whose messages
 * and questions lists collect what the editor shows, and whose answer is the button given to
 * questions, so a test sets boxes.answer before any step that may ask. The counts are two-byte
 * little-endian values at 404, 406 and 408, and the level number sits at 492.
 */
#include "SavEdit.h"
#include "AsOrdinaryUser.h"
#include "ModalPoller.h"
#include "SSTab.h"
#include "Savegame.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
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
    // Builds the file in memory; a size other than kSavegameSize makes the short, long and huge
    // files that the size tests need.
    Bytes bytes(size);
    // The filler i * 13 % 251 + 1 lies between 1 and 251, so it is never 0 and never 255. A
    // cleared count or an unlimited marker therefore stands out; byte 404, for example, would hold
    // 5252 % 251 + 1 = 233.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 % 251 + 1);
    // The three count fields start at zero, so a 255 255 marker appears only where a test sets
    // one; the i < size guard keeps a short file from being written past its end.
    for (std::size_t i = 404; i < 410 && i < size; ++i)
        bytes[i] = 0;
    // The default level number is written only when the file reaches that offset.
    if (size > 492) bytes[492] = 5;
    // Overrides come last, so they win over both the pattern and the zeroed counts; offsets past
    // the end are dropped without notice.
    for (auto [offset, value] : set)
        if (offset < size) bytes[offset] = value;
    return bytes;
}

// Each test gets a fresh temporary folder, a shown 900 by 700 MDI area, a new editor and its own
// answerer.
class SavEditTest : public ::testing::Test {
  protected:
    SavEditTest() {
        // The area is shown so that the editor's widgets report real visibility, geometry and
        // focus, which several tests check.
        area.resize(900, 700);
        area.show();
    }
    ~SavEditTest() override {
        // The editor is deleted here only when subWindow() returns null; otherwise it is left to
        // the area that holds its subwindow.
        if (!edit->subWindow()) delete edit;
    }

    std::string write(const Bytes& bytes, const std::string& name = "savegame.3") {
        const std::string path = dir.file(name);
        test::WriteBytes(path, bytes);
        return path;
    }
    // Returns what showIn returns, which is false when the file cannot be loaded, as the
    // missing-file test shows.
    bool open(const std::string& path) { return edit->showIn(&area, QString::fromStdString(path)); }
    // Finds a child by object name anywhere below the editor, tab pages included. EXPECT_TRUE
    // records a missing name as a failure without returning, so the null pointer reaches the
    // caller.
    template <typename W = QWidget> W* control(const char* name) {
        W* widget = edit->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    QCheckBox* tick(const char* name) { return control<QCheckBox>(name); }
    // Select-all and Delete empty the box through key events, and keyClicks then types each
    // character, so the editor gets the same edit signals a user's typing gives.
    void type(const char* name, const QString& text) {
        QLineEdit* edit = box(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Clicks near the left edge, where the indicator is drawn, so the click lands on the box
    // whatever the length of its text.
    void click(const char* name) {
        QTest::mouseClick(tick(name), Qt::LeftButton, {}, QPoint(8, 8));
    }
    void save() { QTest::mouseClick(control<QPushButton>("Save"), Qt::LeftButton); }
    // Closes the editor as the user does, answering a question about unsaved edits with Discard.
    void close() {
        // The answer must be set before closing, since a close with unsaved counts asks; a close
        // without edits asks nothing.
        boxes.answer = QMessageBox::Discard;
        edit->subWindow()->close();
    }

    test::TempDir dir;
    QMdiArea area;
    // Created with new and owned by nothing until showIn places it in a subwindow; see the
    // destructor.
    SavEdit* edit = new SavEdit;
    test::BoxAnswerer boxes;
};

TEST_F(SavEditTest, LoadShowsTheLevelAndTheCounts) {
    // 404 and 405 = 0x2C, 0x01 make 0x012C = 300, and 406 = 7. 408 and 409 = 255, 255 make 65535,
    // which loads as unlimited: the box shows 0 and is disabled while FlaresCount keeps 65535.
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
    // Level number 0 has no entry, so only the caption prefixes remain, and still no message box
    // is shown.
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
    // 300 splits into 0x2C and 1, and text that is not a number saves 0. 2.5 saves 2 and 3.5 saves
    // 4, so halves round to even. "1 2" saves 12, "&H1F" is read as hexadecimal 31, and an empty
    // box saves 0.
    const Case cases[] = {{"12", 12, 0},  {"300", 0x2C, 1}, {"abc", 0, 0},
                          {"2.5", 2, 0},  {"3.5", 4, 0},    {"65535", 255, 255},
                          {"1 2", 12, 0}, {"&H1F", 31, 0},  {"", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Byte 406 starts at 99, so every case, including those that save 0, must change it.
        const Bytes original = savegame({{406, 99}});
        const std::string path = write(original);
        ASSERT_TRUE(open(path));
        ASSERT_EQ(edit->SaveFilePath.toStdString(), path);
        type("NumLMid", QString::fromLatin1(c.typed));
        save();
        Bytes expected = original;
        // Only the two bytes of the large midipack count may differ from the file as written.
        expected[406] = c.low, expected[407] = c.high;
        EXPECT_EQ(test::ReadBytes(path), expected);
        EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join("|").toStdString();
        EXPECT_TRUE(boxes.questions.isEmpty()) << boxes.questions.join("|").toStdString();
        // Closing returns the editor to unloaded, so the next pass opens afresh; after a
        // successful save nothing is unsaved, so no question is asked.
        close();
    }
}

TEST_F(SavEditTest, SaveWithoutEditsWritesTheFileBackUnchanged) {
    // Counts equal to what was loaded, including the 255 255 marker at 408, are written back as
    // the same bytes, so a plain save changes nothing.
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
    // Ticking Unlimited leaves the box enabled and keeps its 40, so clearing the tick again writes
    // 40 back as 0x28, 0x00.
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
    // An unlimited count was shown as 0 in a disabled box. Clearing the tick enables the box and
    // takes that 0 as the count, not 65535, so Save writes 0 0 and a later typed 7 writes 7.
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
    // The file has no separate unlimited flag: a typed 65535 is stored as 255 255 and reads back
    // as unlimited, with its box disabled.
    const std::string path = write(savegame());
    ASSERT_TRUE(open(path));
    type("NumSMid", "65535");
    save();
    close();
    ASSERT_TRUE(open(path));
    EXPECT_TRUE(tick("UnSMid")->isChecked());
    EXPECT_FALSE(box("NumSMid")->isEnabled());
}

TEST_F(SavEditTest, ReopeningAfterCloseStartsFromFreshControls) {
    // The same editor object is reused across close and open. Every tick, typed box and tab page
    // left from this first file must be reset by the second load, and the saved counts must come
    // from the second file alone.
    ASSERT_TRUE(open(write(savegame(), "savegame.1")));
    click("UnLMid");
    click("UnFlares");
    auto* tab = control<SSTab>("Tab1");
    // Page 1 is the Weapons page, which holds the Check and Text controls changed next.
    tab->setCurrentIndex(1);
    click("Check2");
    click("Check9");
    type("Text2", "77");
    type("Text8", "5");
    close();
    EXPECT_FALSE(edit->isLoaded());

    const std::string second = write(savegame({{404, 3}, {406, 4}, {408, 5}}), "savegame.2");
    ASSERT_TRUE(open(second));
    // The tab pointer taken before the close is read again, which holds only if the reopened
    // editor keeps the same tab control.
    EXPECT_EQ(tab->currentIndex(), 0);
    for (const char* name : {"UnSMid", "UnLMid", "UnFlares", "Check2", "Check9"})
        EXPECT_FALSE(tick(name)->isChecked()) << name;
    for (const char* name : {"Text2", "Text8"})
        EXPECT_EQ(box(name)->text(), "0") << name;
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
    // Counts too large or negative for two bytes are refused with one message naming the item and
    // the range, and the file keeps its loaded bytes.
    const Case cases[] = {{"NumFlares", "70000", "Flares"},
                          {"NumSMid", "-5", "Small Midipack"},
                          {"NumLMid", "99999", "Large Midipack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Bytes original = savegame({{404, 1}, {406, 2}, {408, 3}});
        const std::string path = write(original, std::string("savegame.") + c.box);
        ASSERT_TRUE(open(path));
        type(c.box, QString::fromLatin1(c.typed));
        // Clearing the list first makes the expected single message the refusal alone.
        boxes.messages.clear();
        save();
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_TRUE(boxes.messages[0].contains(QString::fromLatin1(c.item)));
        EXPECT_TRUE(boxes.messages[0].contains("0 and 65,535"));
        EXPECT_EQ(test::ReadBytes(path), original);
        close();
    }
}

TEST_F(SavEditTest, UnlimitedFlaresWithAHugeTypedCountStillSave) {
    const std::string path = write(savegame());
    ASSERT_TRUE(open(path));
    // Once Unlimited is ticked the typed count is ignored, so 1234567 brings no refusal and the
    // 255 marker is written.
    type("NumFlares", "1234567");
    click("UnFlares");
    save();
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(test::ReadBytes(path)[408], 255);
}

TEST_F(SavEditTest, AShortFileLoadsWithZeroCountsAfterTheWarning) {
    // A 100-byte file still opens after the warning; its count fields at 404 and its level at 492
    // lie past the end and read as 0.
    const std::string path = write(savegame({}, 100));
    ASSERT_TRUE(open(path));
    ASSERT_EQ(boxes.messages, QStringList{"No Vantor Savegame"});
    EXPECT_EQ(box("NumSMid")->text(), "0");
    EXPECT_EQ(box("NumFlares")->text(), "0");
    EXPECT_EQ(edit->LevelNumber, 0);
}

TEST_F(SavEditTest, SavingAWrongSizedFileAsksWhileItHasTheWrongSize) {
    struct Case {
        std::size_t size;
        bool answer;
    };
    // 7000 bytes is shorter than kSavegameSize and 8000 is longer; each save of them asks once. No
    // leaves the file as it was, while Yes writes the counts and keeps every other byte.
    for (const Case c : {Case{7000, false}, Case{7000, true}, Case{8000, true}}) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.answer);
        const Bytes original = savegame({{406, 2}}, c.size);
        const std::string path =
            write(original, "savegame." + std::to_string(c.size) + (c.answer ? "y" : "n"));
        ASSERT_TRUE(open(path));
        boxes.answer = c.answer ? QMessageBox::Yes : QMessageBox::No;
        boxes.questions.clear();
        type("NumLMid", "9");
        save();
        EXPECT_EQ(boxes.questions.size(), 1);
        const Bytes written = test::ReadBytes(path);
        if (!c.answer) {
            EXPECT_EQ(written, original);
        } else {
            // A short file grows to kSavegameSize; a longer one keeps its length.
            ASSERT_EQ(written.size(), std::max(c.size, kSavegameSize));
            EXPECT_EQ(written[406], 9);
            // The count bytes are left out of this comparison; of them only 406 is checked, above.
            for (std::size_t i = 0; i < std::min(c.size, kSavegameSize); ++i) {
                if (i < 404 || i > 409) {
                    ASSERT_EQ(written[i], original[i]) << i;
                }
            }
            // Only a longer file has bytes past kSavegameSize, and its tail must be kept as it
            // was.
            for (std::size_t i = kSavegameSize; i < c.size; ++i)
                ASSERT_EQ(written[i], original[i]) << i;
            // A shorter file has grown to 7,743 bytes and is asked about no more.
            save();
            // The 8000-byte file still has the wrong size, so it is asked about again, for two
            // questions in all.
            EXPECT_EQ(boxes.questions.size(), c.size < kSavegameSize ? 1 : 2);
        }
        close();
    }
}

TEST_F(SavEditTest, AFileChangedOnDiskIsOverwrittenOnlyAfterYes) {
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        const Bytes loaded = savegame({{406, 2}});
        const std::string path = write(loaded);
        ASSERT_TRUE(open(path));
        type("NumLMid", "9");
        // Another program writes its own version, and a later time, in place.
        const Bytes theirs = savegame({{100, 42}, {406, 3}});
        test::WriteBytes(path, theirs);
        // Moving the time two seconds on keeps the change visible even where file times have a
        // coarse resolution.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                   std::chrono::seconds(2));
        boxes.answer = answer ? QMessageBox::Yes : QMessageBox::No;
        boxes.questions.clear();
        save();
        ASSERT_EQ(boxes.questions.size(), 1);
        EXPECT_TRUE(boxes.questions[0].contains("changed on disk"));
        Bytes expected = loaded;
        expected[406] = 9;
        // No keeps the other program's bytes; Yes writes the loaded bytes with the edit, so their
        // byte 100 is lost.
        EXPECT_EQ(test::ReadBytes(path), answer ? expected : theirs);
        close();
    }
}

TEST_F(SavEditTest, AHugeFileLoadsAtOnceAndItsSaveShowsProgressAndCanBeCancelled) {
    const std::string path = dir.file("savegame.huge");
    // 3 shifted left by 30 is 3 GiB.
    const std::uint64_t size = std::uint64_t{3} << 30;
    test::WriteBytes(path, savegame({{404, 21}}));
    // truncate extends the savegame to 3 GiB, and the new tail reads as zeros.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size in kilobytes on Linux; its growth from here is checked
    // after the save.
    const long before = usage.ru_maxrss;

    ASSERT_TRUE(open(path));
    EXPECT_EQ(box("NumSMid")->text(), "21");
    type("NumSMid", "22");
    // Spies on statusMessage, so the test can show that a cancelled save announces nothing.
    QSignalSpy notes(edit, &ChildForm::statusMessage);
    boxes.answer = QMessageBox::Yes; // write into a file that is not 7,743 bytes long
    bool cancelled = false;
    {
        // The poller's timer runs only while the Save lets the event loop run.
        test::ModalPoller poller([&](QWidget* modal) {
            // The only modal expected during this save is the progress dialog; its push button is
            // taken as Cancel.
            auto* progress = qobject_cast<QProgressDialog*>(modal);
            ASSERT_TRUE(progress);
            EXPECT_EQ(progress->objectName(), "SaveProgress");
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            cancelled = true;
        });
        save();
    }
    EXPECT_TRUE(cancelled);
    getrusage(RUSAGE_SELF, &usage);
    // The peak may grow by less than 64 MiB, so neither the load nor the save may hold the whole
    // file in memory.
    EXPECT_LT(usage.ru_maxrss - before, 64 * 1024) << "KiB more at the peak";
    EXPECT_EQ(boxes.messages, QStringList{"No Vantor Savegame"}) << "a cancel says nothing";
    EXPECT_EQ(notes.count(), 0);
    // After the cancel the file keeps its size and its old count of 21, and the folder holds only
    // that file, so no side copy is left.
    EXPECT_EQ(std::filesystem::file_size(path), size);
    std::ifstream file(path, std::ios::binary);
    file.seekg(404);
    EXPECT_EQ(file.get(), 21);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    // The editor stays loaded and still holds the typed 22 as an unsaved change.
    EXPECT_TRUE(edit->isLoaded());
    EXPECT_TRUE(edit->hasUnsavedChanges());
}

TEST_F(SavEditTest, MessagesShowThePathAsItIs) {
    // The folder name holds %1 and %2, which QString::arg would replace in a format string, so
    // every message must show the path unchanged.
    std::filesystem::create_directory(dir.path() / "50%1 %2 off");
    const std::string path = dir.file("50%1 %2 off/savegame.1");
    const QString shown = QString::fromStdString(path);
    // 8000 bytes makes the load warn about the size and the save ask about it, so both a message
    // and a question carry the path.
    test::WriteBytes(path, savegame({}, 8000));
    ASSERT_TRUE(open(path));
    QSignalSpy notes(edit, &ChildForm::statusMessage);

    type("NumFlares", "70000");
    save();
    ASSERT_EQ(boxes.messages.size(), 2); // the load's size warning, then the refusal
    EXPECT_TRUE(boxes.messages[1].startsWith("Cannot save the Flares count 70000 in the file " +
                                             shown + ":"))
        << boxes.messages[1].toStdString();
    EXPECT_EQ(notes.count(), 0);

    type("NumFlares", "4");
    boxes.answer = QMessageBox::Yes;
    save();
    ASSERT_EQ(boxes.questions.size(), 1);
    EXPECT_TRUE(boxes.questions[0].startsWith("The file " + shown + " is not 7,743 bytes long"))
        << boxes.questions[0].toStdString();
    // Exactly one statusMessage is sent, by the save that succeeded, carrying the path and 5000.
    ASSERT_EQ(notes.count(), 1);
    EXPECT_EQ(notes[0][0].toString(), "Saved " + shown);
    EXPECT_EQ(notes[0][1].toInt(), 5000);
    EXPECT_FALSE(edit->hasUnsavedChanges()) << "the file now holds what the editor shows";
}

TEST_F(SavEditTest, UnsavedChangesAreCountsThatWouldChangeTheFile) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool unsaved;
    };
    // A change is unsaved only if the shown counts would write other bytes. Typing 40.0 over 40,
    // or ticking and clearing a tick, is none, while a count too large for two bytes is one, and
    // the Weapons page never counts.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a count", [this] { type("NumSMid", "41"); }, true},
        {"a count typed as it was", [this] { type("NumSMid", "40.0"); }, false},
        {"an unlimited tick", [this] { click("UnLMid"); }, true},
        {"a tick and back", [this] { click("UnLMid"), click("UnLMid"); }, false},
        {"an unlimited item cleared", [this] { click("UnFlares"); }, true},
        {"a count beyond two bytes", [this] { type("NumLMid", "99999"); }, true},
        {"the Weapons page",
         [this] {
             control<SSTab>("Tab1")->setCurrentIndex(1);
             click("Check3");
             type("Text3", "12");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 40 at 404 gives a limited count to retype, and 255 255 at 408 an unlimited one to clear.
        const std::string path = write(savegame({{404, 40}, {408, 255}, {409, 255}}));
        ASSERT_TRUE(open(path));
        EXPECT_EQ(edit->heldFile().toStdString(), path);
        c.act();
        EXPECT_EQ(edit->hasUnsavedChanges(), c.unsaved);
        close();
        // close answers Discard, so exactly the unsaved cases ask one question.
        EXPECT_EQ(boxes.questions.size(), c.unsaved ? 1 : 0);
        boxes.questions.clear();
        EXPECT_TRUE(edit->heldFile().isEmpty());
    }
}

TEST_F(SavEditTest, ClosingWithUnsavedCountsAsksSaveDiscardOrCancel) {
    const Bytes original = savegame({{404, 40}});
    for (QMessageBox::StandardButton choice :
         {QMessageBox::Cancel, QMessageBox::Save, QMessageBox::Discard}) {
        // int(choice) gives each button its own file.
        const std::string path = write(original, "savegame." + std::to_string(int(choice)));
        ASSERT_TRUE(open(path));
        type("NumSMid", "7");
        boxes.answer = choice;
        boxes.questions.clear();
        edit->subWindow()->close();
        ASSERT_EQ(boxes.questions.size(), 1);
        EXPECT_EQ(boxes.questions[0], "The changes to the file " + QString::fromStdString(path) +
                                          " have not been saved.");
        // Cancel keeps the editor loaded; Save writes 7 and closes; Discard closes and leaves the
        // file alone. The box shows 7 afterwards in every case, since closing does not reset the
        // controls.
        EXPECT_EQ(edit->isLoaded(), choice == QMessageBox::Cancel);
        EXPECT_EQ(box("NumSMid")->text(), "7");
        EXPECT_EQ(test::ReadBytes(path)[404], choice == QMessageBox::Save ? 7 : 40);
        // Only after Cancel is the editor still open, and close then ends the pass with Discard.
        if (edit->isLoaded()) close();
    }

    // A Save that fails keeps the editor open with its edits.
    const std::string path = write(original);
    ASSERT_TRUE(open(path));
    // 70000 does not fit two bytes, so answering Save leads to a refused save and the close is
    // abandoned.
    type("NumSMid", "70000");
    boxes.answer = QMessageBox::Save;
    edit->subWindow()->close();
    EXPECT_TRUE(edit->isLoaded());
    EXPECT_EQ(box("NumSMid")->text(), "70000");
    EXPECT_EQ(test::ReadBytes(path), original);
}

TEST_F(SavEditTest, AMissingOrUnreadableFileIsReportedAndNothingOpens) {
    // A missing path is reported once with its name and is not created, and the editor stays
    // hidden and unloaded; a folder in place of a file gives a second message.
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
    // Closing without edits asks nothing; the failed open must not bring back the hidden editor
    // showing the first file.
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
    // With SIGXFSZ ignored just above, writing past the size limit becomes a failed write instead
    // of a killed process.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // A 4096-byte soft limit is below kSavegameSize, so the save fails part way, as on a full
    // disk; the hard limit is kept so the old one can be restored.
    rlimit small = {4096, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    save();
    // The limit is restored at once, so the reads that follow are not limited.
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(path)));
    // The failed write must leave the original bytes, so the save cannot have shortened the file
    // in place.
    EXPECT_EQ(test::ReadBytes(path), original);

    // The file was replaced by a folder.
    std::filesystem::remove(path);
    // A folder now stands at the path; the save must report it and keep it.
    std::filesystem::create_directory(path);
    save();
    EXPECT_EQ(boxes.messages.size(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(path));

    // The file was removed: nothing is created in its place.
    std::filesystem::remove(path);
    save();
    EXPECT_EQ(boxes.messages.size(), 3);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The folder ends empty, so saving to a removed file left no temporary file behind either.
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path()) ==
                  std::filesystem::directory_iterator(),
              true);
}

TEST_F(SavEditTest, ReadOnlyFileIsReportedAndLeftAlone) {
    // When this returns true the test ends here; the checks run only where it returns false, as an
    // ordinary user, since root ignores these permissions.
    if (test::RerunAsOrdinaryUser()) return;
    const Bytes original = savegame();
    const std::string path = write(original);
    ASSERT_TRUE(open(path));
    type("NumSMid", "5");
    // The file is made read-only only after the open, so the load succeeds and only the save is
    // refused.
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
    // Read and execute without write on the folder: the file itself stays writable, but nothing
    // can be created beside it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    save();
    // Write permission is restored before any assertion can end the test, so the folder can still
    // be removed afterwards.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromStdString(path)));
    EXPECT_EQ(test::ReadBytes(path), original);
    // The folder still holds only the savegame, so no side file was made.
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
    // The tab spans the editor's width from a top of 56 and takes the rest of the height: 400 - 56
    // = 344.
    EXPECT_EQ(tab->geometry(), QRect(0, 56, 600, 344));
    edit->resize(300, 30);
    // At 30 pixels high the rest would be 30 - 56 = -26, so the height stops at 0.
    EXPECT_EQ(tab->geometry(), QRect(0, 56, 300, 0));
}

TEST_F(SavEditTest, ControlsSitWhereTheLayoutPutsThem) {
    ASSERT_TRUE(open(write(savegame())));
    // A text wider than its design width widens its control and moves what stands to its
    // right, so only the tops and heights are fixed whatever the font.
    struct Case {
        const char* name;
        QRect design;
    };
    const Case cases[] = {
        {"Save", QRect(8, 344, 89, 25)},    {"QuitAll", QRect(384, 344, 153, 25)},
        {"NumSMid", QRect(88, 60, 49, 19)}, {"UnFlares", QRect(152, 112, 65, 17)},
        {"Text8", QRect(168, 108, 65, 19)}, {"Check15", QRect(8, 252, 89, 17)},
    };
    // Controls take at least the height their style needs, and the buttons' row moves below
    // the Weapons page's last row ("Silencer") rather than cover it.
    for (const Case& c : cases) {
        const QRect at = control(c.name)->geometry();
        // The buttons are Save and the names starting with Q; their row may sit lower than
        // designed, while every other control keeps its design top.
        const bool button =
            QString::fromLatin1(c.name).startsWith('Q') || c.name == std::string("Save");
        EXPECT_GE(at.x(), c.design.x()) << c.name;
        if (button) {
            EXPECT_GE(at.y(), c.design.y()) << c.name;
        } else {
            EXPECT_EQ(at.y(), c.design.y()) << c.name;
        }
        EXPECT_GE(at.width(), c.design.width()) << c.name;
        EXPECT_GE(at.height(), c.design.height()) << c.name;
        EXPECT_LE(at.height(), c.design.height() + 2) << c.name;
    }
    const QWidget* silencer = control("Check8");
    // mapTo turns the bottom of Check8, which lies on a tab page, into editor coordinates so that
    // it can be compared with the Save button's top.
    EXPECT_GT(control("Save")->y(), silencer->mapTo(edit, QPoint(0, silencer->height())).y());
    EXPECT_EQ(control("Save")->x(), 8);
    EXPECT_EQ(control("Check15")->x(), 8);
    // The boxes on both pages take at most five characters, while NumFlares allows more, so the
    // tests can type counts such as 70000 or 1234567 into it.
    EXPECT_EQ(box("NumLMid")->maxLength(), 5);
    EXPECT_EQ(box("Text2")->maxLength(), 5);
    EXPECT_GT(box("NumFlares")->maxLength(), 5);
    EXPECT_EQ(control<QCheckBox>("Check2")->text(), "Shutgun");
}

// The width a control's text needs on this platform: the text plus what the style draws
// around it.
int neededWidth(QWidget* control) {
    QStyle* style = control->style();
    const QFontMetrics metrics = control->fontMetrics();
    // A label needs its text plus its margin and frame on both sides.
    if (auto* label = qobject_cast<QLabel*>(control))
        return metrics.horizontalAdvance(label->text()) + 2 * label->margin() +
               2 * label->frameWidth();
    if (auto* tick = qobject_cast<QCheckBox*>(control))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, tick) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, tick) +
               metrics.horizontalAdvance(tick->text());
    if (auto* button = qobject_cast<QPushButton*>(control))
        return metrics.horizontalAdvance(button->text()) +
               2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // Two pixels on each side stand for the line edit's inner text margins, on top of its frame.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return metrics.horizontalAdvance(line->text()) + 2 * 2 /* the line edit's margins */ +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
    // Any other widget gives 0, which the caller reads as having no text to fit, and leaves it
    // out.
    return 0;
}

TEST_F(SavEditTest, EveryTextFitsItsControlAndNoControlsOverlap) {
    // The longest texts: the longest level title and file name, and five-digit counts.
    std::int32_t longest = 1;
    for (std::int32_t level = 1; level <= 14; ++level) {
        const LevelEntry entry = GetLevelInfo(level);
        const LevelEntry best = GetLevelInfo(longest);
        if (entry.Title.size() + entry.FileName.size() > best.Title.size() + best.FileName.size())
            longest = level;
    }
    // 0xFFFE = 65534 and 0x869F = 34463 give five-digit counts that stay below the unlimited
    // 65535.
    ASSERT_TRUE(open(write(savegame({{404, 0xFE},
                                     {405, 0xFF},
                                     {406, 0x9F},
                                     {407, 0x86},
                                     {492, static_cast<std::uint8_t>(longest)}}))));
    type("NumFlares", "65534");
    EXPECT_EQ(box("NumSMid")->text(), "65534");

    auto* tab = control<SSTab>("Tab1");
    for (int page : {0, 1}) {
        tab->setCurrentIndex(page);
        // The editor's own children and the current page's children are each checked against their
        // own parent; controls are compared only with siblings, whose geometries share one
        // coordinate system.
        for (QWidget* parent : {static_cast<QWidget*>(edit), tab->page(page)}) {
            QList<QWidget*> shown;
            for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisible() && neededWidth(child) > 0) shown.append(child);
            for (QWidget* control : shown) {
                const std::string name = control->objectName().toStdString();
                EXPECT_LE(neededWidth(control), control->width()) << name;
                EXPECT_LE(control->fontMetrics().height(), control->height()) << name;
                EXPECT_LE(control->geometry().right(), parent->width()) << name;
                for (QWidget* other : shown) {
                    if (other == control) continue;
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << name << " and " << other->objectName().toStdString();
                }
            }
        }
    }
}

TEST_F(SavEditTest, TheKeyboardReachesEveryControlRowByRow) {
    const std::string path = write(savegame());
    ASSERT_TRUE(open(path));
    // The area must be the active window for focus and Tab to move between the widgets.
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    auto* tab = control<SSTab>("Tab1");
    // Focuses the first control and presses Tab until as many names are seen as expected, so a
    // shorter cycle or another order shows up in the comparison.
    const auto walk = [&](const char* first, const QStringList& order) {
        control(first)->setFocus(Qt::TabFocusReason);
        QStringList seen = {QApplication::focusWidget()->objectName()};
        while (seen.size() < order.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.append(QApplication::focusWidget()->objectName());
        }
        EXPECT_EQ(seen, order);
    };
    const QStringList buttons = {"Save", "Load", "QuitSav", "QuitAll"};
    walk("NumSMid",
         QStringList{"NumSMid", "UnSMid", "NumLMid", "UnLMid", "NumFlares", "UnFlares"} + buttons);

    // Ctrl+PageDown from the focused last button turns to the next page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tab->currentIndex(), 1);
    walk("Check1", QStringList{"Check1", "Check2",  "Text2",   "Text8", "Check9",  "Check3",
                               "Text3",  "Check10", "Check4",  "Text4", "Check11", "Check5",
                               "Text5",  "Check12", "Check6",  "Text6", "Check13", "Check7",
                               "Text7",  "Check14", "Check15", "Check8"} +
                       buttons);

    // Ctrl+PageDown / Ctrl+PageUp turn the pages round, from a page control or a button.
    QTest::keyClick(control("Check8"), Qt::Key_PageDown, Qt::ControlModifier);
    // From page 2, PageUp goes back to 1 and then 0, and from 0 it wraps round to page 3.
    EXPECT_EQ(tab->currentIndex(), 2);
    for (int expected : {1, 0, 3}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(tab->currentIndex(), expected);
    }
    control("QuitAll")->setFocus();
    // From page 3, PageDown wraps round to page 0.
    QTest::keyClick(control("QuitAll"), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tab->currentIndex(), 0);
    box("NumSMid")->setFocus();
    QTest::keyClick(box("NumSMid"), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tab->currentIndex(), 1);

    // Space presses the focused button.
    tab->setCurrentIndex(0);
    type("NumSMid", "6");
    control("Save")->setFocus();
    QTest::keyClick(control("Save"), Qt::Key_Space);
    // Space on the focused Save button saves, writing the typed 6.
    EXPECT_EQ(test::ReadBytes(path)[404], 6);
    // Each of the four buttons must emit clicked exactly once for one Space.
    for (const QString& name : buttons) {
        auto* button = control<QPushButton>(name.toLatin1().constData());
        QSignalSpy pressed(button, &QPushButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(pressed.count(), 1) << name.toStdString();
    }
}

} // namespace
