/*
 * Reads the recent folders and window geometry once, on construction, and writes each back as soon
 * as it changes. Every access opens a fresh QSettings on fixed names.
 */
#include "Remembered.h"

#include <QFileInfo>
#include <QSettings>

namespace rozo {
namespace {

const QString kFoldersKey = QStringLiteral("Open/RecentFolders");
const QString kGeometryKey = QStringLiteral("MainWindow/Geometry");

// The program's own file, whatever the running application calls itself.
template <typename Use> void withSettings(Use use) {
    // Fixed organization and application names keep the file the same even if QApplication's
    // application name changes.
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("rozodivova"),
                     QStringLiteral("rozodivova"));
    use(stored);
}

} // namespace

Remembered::Remembered() {
    withSettings([this](QSettings& stored) {
        // Stored order is kept, but empty entries, repeats and any beyond kRecentFolders are
        // dropped, so a hand-edited file cannot break the list's rules.
        for (const QString& folder : stored.value(kFoldersKey).toStringList())
            if (!folder.isEmpty() && !recentFolders_.contains(folder) &&
                recentFolders_.size() < kRecentFolders)
                recentFolders_ << folder;
        geometry_ = stored.value(kGeometryKey).toByteArray();
    });
}

void Remembered::fileOpened(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // Moves the folder to the front without repeats: [a, b, c] and a file opened in b give [b, a,
    // c].
    recentFolders_.removeAll(folder);
    recentFolders_.prepend(folder);
    while (recentFolders_.size() > kRecentFolders)
        recentFolders_.removeLast();
    withSettings([this](QSettings& stored) { stored.setValue(kFoldersKey, recentFolders_); });
}

void Remembered::setWindowGeometry(const QByteArray& geometry) {
    geometry_ = geometry;
    withSettings([this](QSettings& stored) { stored.setValue(kGeometryKey, geometry_); });
}

} // namespace rozo
