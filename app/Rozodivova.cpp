#include "Rozodivova.h"

#include "FitWindow.h"
#include "LevEdit.h"
#include "PathLabel.h"
#include "SavEdit.h"
#include "StatusNotes.h"
#include "Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

namespace rozo {
namespace {

// The local files among what is dragged; anything else is not ours to open.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    return paths;
}

} // namespace

Rozodivova::Rozodivova(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Rozodivova"));
    setWindowTitle(QStringLiteral("RozodiVovaor"));
    setAcceptDrops(true);
    createArea();
    createFileMenu();
    createStatusBar();
    resize(Px(4680), Px(3195) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

Rozodivova::~Rozodivova() {
    // The child windows go after this part of the window has gone; they must not call back.
    disconnect(area_, nullptr, this, nullptr);
    for (QMdiSubWindow* child : area_->subWindowList()) {
        child->removeEventFilter(this);
        disconnect(child->widget(), nullptr, this, nullptr);
    }
}

void Rozodivova::createArea() {
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIArea"));
    area_->setBackground(QColor(128, 128, 128));
    // A child larger than the frame can still be reached.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(area_, &QMdiArea::subWindowActivated, this, &Rozodivova::showHeldFile);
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
    // Alt+F opens the menu although its caption carries no mnemonic mark.
    auto* altF = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    altF->setObjectName(QStringLiteral("Mnu_File_Key"));
    connect(altF, &QShortcut::activated, this,
            [this, file] { menuBar()->setActiveAction(file->menuAction()); });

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

void Rozodivova::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    heldFile_ = new PathLabel(bar);
    heldFile_->setObjectName(QStringLiteral("HeldFile"));
    bar->addPermanentWidget(heldFile_);
    // A note names the files it is about; it gets the whole bar while it shows.
    connect(bar, &QStatusBar::messageChanged, heldFile_,
            [this](const QString& note) { heldFile_->setVisible(note.isEmpty()); });
}

void Rozodivova::Mnu_File_Open_Click() {
    FMLoad_.FileName.clear();
    if (!FMLoad_.ShowOpen(this)) return;
    open(FMLoad_.FileName);
}

void Rozodivova::openFiles(const QStringList& paths) {
    for (const QString& path : paths)
        open(QFileInfo(path).absoluteFilePath());
}

ChildForm* Rozodivova::loadingChild() const {
    if (savEdit_ && savEdit_->isLoading()) return savEdit_;
    if (levEdit_ && levEdit_->isLoading()) return levEdit_;
    return nullptr;
}

void Rozodivova::open(const QString& path) {
    // A load lets events run, and the user may end the program meanwhile.
    if (closed_) return;
    // Chosen while a load lets events run (the menu, a drop, a box's own event loop): it waits
    // for the load, which owns the window until it ends.
    if (const ChildForm* busy = loadingChild()) {
        chosenMeanwhile_ << path;
        statusBar()->showMessage(OpensAfterLoadNote(path, busy->loadingFile()), kNoteTimeoutMs);
        return;
    }
    dispatch(path);
    while (!closed_ && !chosenMeanwhile_.isEmpty())
        dispatch(chosenMeanwhile_.takeFirst());
    if (closed_) chosenMeanwhile_.clear();
}

void Rozodivova::dispatch(const QString& path) {
    const QString title = QFileInfo(path).fileName();
    // Only the file's own name decides, never its folder or contents; savegames win a tie.
    if (title.left(8).toLower() == QLatin1String("savegame")) {
        if (!savEdit_) adopt(savEdit_ = new SavEdit);
        showChild(savEdit_, path, &EditorHoldsNote);
    } else if (title.right(3).toLower() == QLatin1String("vlx")) {
        if (!levEdit_) adopt(levEdit_ = new LevEdit([this] { return endProgram(); }));
        showChild(levEdit_, path, &OneLevelPerRunNote);
    } else {
        statusBar()->showMessage(OpensNothingNote(title), kNoteTimeoutMs);
    }
}

void Rozodivova::adopt(ChildForm* form) {
    connect(form, &ChildForm::statusMessage, statusBar(), &QStatusBar::showMessage);
    connect(form, &ChildForm::heldFileChanged, this, &Rozodivova::showHeldFile);
}

void Rozodivova::showChild(ChildForm* form, const QString& path,
                           QString (*note)(const QString& held, const QString& chosen)) {
    // An open window keeps its file; the user is told so rather than left to believe that the
    // new choice is what the window now shows.
    const QString held = form->isLoaded() ? form->heldFile() : QString();
    if (!form->showIn(area_, path)) return;
    form->subWindow()->installEventFilter(this);
    fitChild(form->subWindow());
    if (!held.isEmpty() && held != path) statusBar()->showMessage(note(held, path), kNoteTimeoutMs);
}

void Rozodivova::fitChild(QMdiSubWindow* child) {
    if (!child || !isVisible() || isMaximized() || isFullScreen()) return;
    // Room the child takes from the area's top left corner; scroll bars go once it fits.
    const QRect taken = child->geometry();
    const QSize room = area_->contentsRect().size();
    QSize extra(taken.right() + 1 - room.width(), taken.bottom() + 1 - room.height());
    if (extra.width() <= 0 && extra.height() <= 0) return;
    const QScreen* where = screen();
    if (!where) return;
    const QRect frame = frameGeometry();
    const QRect available = where->availableGeometry();
    // Where the screen is too small, a scroll bar takes room from the other direction.
    const int bar = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    const bool tooTall = frame.height() + extra.height() > available.height();
    if (frame.width() + extra.width() > available.width()) extra.rheight() += bar;
    if (tooTall) extra.rwidth() += bar;
    const QRect grown = GrowWithin(frame, extra, available);
    if (grown == frame) return;
    resize(size() + grown.size() - frame.size());
    move(grown.topLeft());
}

void Rozodivova::showHeldFile() {
    QMdiSubWindow* current = area_->currentSubWindow();
    auto* form = current ? qobject_cast<ChildForm*>(current->widget()) : nullptr;
    heldFile_->setPath(form && !current->isHidden() ? form->heldFile() : QString());
}

bool Rozodivova::eventFilter(QObject* watched, QEvent* event) {
    // A child window was closed: the one left in front takes over, file and keyboard.
    if (event->type() == QEvent::Hide && static_cast<QWidget*>(watched)->isHidden()) {
        QMdiSubWindow* current = area_->currentSubWindow();
        if (!current || current->isHidden()) {
            const QList<QMdiSubWindow*> order = area_->subWindowList(QMdiArea::StackingOrder);
            for (auto it = order.crbegin(); it != order.crend(); ++it)
                if (!(*it)->isHidden()) {
                    area_->setActiveSubWindow(*it);
                    break;
                }
        }
        showHeldFile();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Rozodivova::closeEvent(QCloseEvent* event) {
    for (QMdiSubWindow* child : area_->subWindowList()) {
        auto* form = qobject_cast<ChildForm*>(child->widget());
        if (form && !form->offerToSave()) {
            event->ignore();
            return;
        }
    }
    closed_ = true;
    event->accept();
}

void Rozodivova::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Rozodivova::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // Opened once the drop is over: a load may ask or report in a modal box.
    QTimer::singleShot(0, this, [this, paths] { openFiles(paths); });
}

bool Rozodivova::endProgram() {
    if (!close()) return false;
    QCoreApplication::quit();
    return true;
}

} // namespace rozo
