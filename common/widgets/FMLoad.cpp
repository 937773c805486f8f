#include "FMLoad.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>

namespace rozo {
namespace {

// Qt's own file dialog, where a name typed with a wildcard lists the files it matches (as the
// dialogs of other desktops do) instead of failing with "File not found".
class OpenDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        if (listMatchingFiles()) return;
        QFileDialog::accept();
    }

  private:
    bool listMatchingFiles() {
        auto* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* model = findChild<QFileSystemModel*>();
        if (!nameEdit || !model) return false;
        const QFileInfo typed(QDir(directory()).absoluteFilePath(nameEdit->text().trimmed()));
        const QString pattern = typed.fileName();
        // A file that really carries a * or ? in its name is simply chosen.
        if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
            return false;
        if (typed.exists()) return false;
        // "saves/savegame*" lists the matches in saves/.
        if (typed.dir().exists()) setDirectory(typed.dir());
        // Choosing an entry of the file-type list replaces the typed pattern again.
        model->setNameFilters({pattern});
        nameEdit->setText(pattern);
        nameEdit->selectAll();
        return true;
    }
};

QString pickWithDialog(QWidget* parent, FMLoad& load) {
    OpenDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = load.nameFilter().split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(load.FilterIndex - 1, filters.first()));
    if (!load.InitDir.isEmpty()) dialog.setDirectory(load.InitDir);
    dialog.setHistory(load.History);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // The file type stays as the user left it, chosen or cancelled.
    if (const int index = int(filters.indexOf(dialog.selectedNameFilter())); index >= 0)
        load.FilterIndex = index + 1;
    return chosen ? dialog.selectedFiles().first() : QString();
}

} // namespace

QString FMLoad::nameFilter() const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    if (parts.size() < 2) return Filter;
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The dialog lists a label with the patterns it uses; ours separates them by ';'.
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(parts[i].section(QLatin1Char('('), 0, 0).trimmed(),
                                                 patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

bool FMLoad::ShowOpen(QWidget* parent) {
    const QString path = pickWithDialog(parent, *this);
    if (path.isEmpty()) return false;
    FileName = path;
    FileTitle = QFileInfo(path).fileName();
    return true;
}

} // namespace rozo
