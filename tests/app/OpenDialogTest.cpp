// The real open dialog: a typed wildcard lists the matching files and keeps the dialog open.
#include "ModalPoller.h"
#include "Rozodivova.h"
#include "SavEdit.h"
#include "Savegame.h"
#include "TempDir.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

using namespace rozo;
using namespace rozo::test;

namespace {

// The names the dialog's list shows, sorted.
QStringList Listed(QFileDialog* dialog) {
    // Only the dialog's own widget tree has a list named listView. Without it the result stays
    // empty and the waits below do not succeed.
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (!list) return names;
    // Counts rows under rootIndex, the folder being shown, because the model also holds other
    // folders.
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        names << list->model()->index(row, 0, list->rootIndex()).data().toString();
    // Sorting makes the comparison independent of the order in which rows load.
    names.sort();
    return names;
}

TEST(OpenDialogTest, ATypedWildcardListsTheMatchingFiles) {
    TempDir dir;
    // Every file gets the same bytes, since only the names matter to the listing.
    const std::vector<std::uint8_t> save(kSavegameSize, 0);
    std::filesystem::create_directory(dir.path() / "sub");
    for (const char* name :
         {"savegame.5", "savegame.7", "level.vlx", "notes.txt", "sub/savegame.9", "sub/notes.txt"})
        WriteBytes(dir.file(name), save);

    BoxAnswerer boxes;
    Rozodivova window;
    window.show();
    // The poller works the dialog that Mnu_File_Open_Click shows, while that call waits for it.
    ModalPoller poller([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"Levels (*.vlx)", "Savegames (savegame*)", "All files (*)"}));
        EXPECT_EQ(dialog->selectedNameFilter(), "Levels (*.vlx)");
        dialog->setDirectory(QString::fromStdString(dir.path().string()));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        const auto type = [&](const char* text) {
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QString::fromLatin1(text));
            QTest::keyClick(name, Qt::Key_Return);
        };
        // A pattern followed by Return filters the list instead of accepting it, so the dialog
        // stays open. The folder sub stays listed alongside the matches.
        type("savegame*");
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return Listed(dialog) == QStringList{"savegame.5", "savegame.7", "sub"};
        })) << Listed(dialog).join(' ').toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // A folder and a pattern in any case: the matches in that folder.
        type("sub/SAVE?AME*");
        EXPECT_TRUE(QTest::qWaitFor([&] { return Listed(dialog) == QStringList{"savegame.9"}; }))
            << Listed(dialog).join(' ').toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // A plain name typed while sub is shown accepts the dialog with sub/savegame.9.
        type("savegame.9");
    });
    window.Mnu_File_Open_Click();
    ASSERT_TRUE(window.savEdit());
    EXPECT_EQ(window.savEdit()->SaveFilePath.toStdString(), dir.file("sub/savegame.9"));
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join('\n').toStdString();
}

} // namespace
