#include "Rozodivova.h"

#include "LevEdit.h"
#include "SavEdit.h"
#include "Twips.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>

namespace rozo {

Rozodivova::Rozodivova(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Rozodivova"));
    setWindowTitle(QStringLiteral("RozodiVovaor"));
    createArea();
    createFileMenu();
    resize(Px(4680), Px(3195) + menuBar()->sizeHint().height());
}

void Rozodivova::createArea() {
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIArea"));
    area_->setBackground(QColor(128, 128, 128));
    // A child larger than the frame can still be reached.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
}

QAction* Rozodivova::addMenuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void Rozodivova::createFileMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("Mnu_File"));
    QAction* open = addMenuItem(file, "Mnu_File_Open", QStringLiteral("Open"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &Rozodivova::Mnu_File_Open_Click);
    // Saving is done with the editor's own button; these items have no action yet.
    addMenuItem(file, "Mnu_File_Save", QStringLiteral("Save"));
    addMenuItem(file, "Mnu_File_SaveAs", QStringLiteral("Save As..."));
    addMenuItem(file, "Mnu_File_Close", QStringLiteral("Close"));
    file->addSeparator()->setObjectName(QStringLiteral("Mnu_File_L1"));
    addMenuItem(file, "Mnu_File_Quit", QStringLiteral("Quit"));
}

void Rozodivova::Mnu_File_Open_Click() {
    FMLoad_.FileName.clear();
    if (!FMLoad_.ShowOpen(this)) return;
    const QString title = FMLoad_.FileTitle;
    // Only the file's own name decides, never its folder or contents; savegames win a tie.
    if (title.left(8).toLower() == QLatin1String("savegame"))
        showSavEdit();
    else if (title.right(3).toLower() == QLatin1String("vlx"))
        showLevEdit();
}

void Rozodivova::showSavEdit() {
    if (!savEdit_) savEdit_ = new SavEdit(FMLoad_);
    savEdit_->showIn(area_);
}

void Rozodivova::showLevEdit() {
    if (!levEdit_) levEdit_ = new LevEdit(FMLoad_, [this] { return endProgram(); });
    levEdit_->showIn(area_);
}

bool Rozodivova::endProgram() {
    if (!close()) return false;
    QCoreApplication::quit();
    return true;
}

} // namespace rozo
