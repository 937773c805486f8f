#pragma once
// What the program keeps between runs, in the user's settings (under $XDG_CONFIG_HOME): the
// folder of the last opened file, a few recent folders and the main window's place and size.
// Settings that cannot be read are taken as none; settings that cannot be written are let go.

#include <QByteArray>
#include <QStringList>

namespace rozo {

class Remembered {
  public:
    static constexpr int kRecentFolders = 6;

    // Reads what the last runs left.
    Remembered();

    QString lastFolder() const { return recentFolders_.value(0); }
    // The most recent first.
    const QStringList& recentFolders() const { return recentFolders_; }
    const QByteArray& windowGeometry() const { return geometry_; }

    // A file was opened: its folder becomes the last one.
    void fileOpened(const QString& path);
    void setWindowGeometry(const QByteArray& geometry);

  private:
    QStringList recentFolders_;
    QByteArray geometry_;
};

} // namespace rozo
