#include "FMLoad.h"

#include <QFileDialog>
#include <QFileInfo>

namespace rozo {
namespace {

QString pickWithDialog(QWidget* parent, const QString& nameFilter) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString FMLoad::nameFilter() const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    return parts.size() >= 2 ? QStringLiteral("%1 (%2)").arg(
                                   parts[0].section(QLatin1Char('('), 0, 0).trimmed(), parts[1])
                             : Filter;
}

bool FMLoad::ShowOpen(QWidget* parent) {
    const QString path =
        picker_ ? picker_(parent, nameFilter()) : pickWithDialog(parent, nameFilter());
    if (path.isEmpty()) return false;
    FileName = path;
    FileTitle = QFileInfo(path).fileName();
    return true;
}

} // namespace rozo
