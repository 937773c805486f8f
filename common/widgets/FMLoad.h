#pragma once
// The open dialog of the main window. It keeps the last chosen file, from which the child
// windows read the path while they load.

#include <QString>
#include <functional>

class QWidget;

namespace rozo {

class FMLoad {
  public:
    // The filter in the dialog's "label|pattern" form.
    QString Filter = QStringLiteral("Levels (*.vlx)|*.vlx");
    QString FileName;  // full path of the chosen file
    QString FileTitle; // the chosen file's name without its folder

    // Shows the dialog, modal; false when the user cancelled. Only existing files can be
    // chosen.
    bool ShowOpen(QWidget* parent);

    // Replaces the picking step (tests): returns the chosen path, or an empty string to cancel.
    using Picker = std::function<QString(QWidget* parent, const QString& nameFilter)>;
    void setPicker(Picker picker) { picker_ = std::move(picker); }

    // Filter as the dialog takes it: "Levels (*.vlx)".
    QString nameFilter() const;

  private:
    Picker picker_;
};

} // namespace rozo
