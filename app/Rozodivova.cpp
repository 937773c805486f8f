#include "Rozodivova.h"

#include "DesktopIdentity.h"
#include "FileKind.h"
#include "FitWindow.h"
#include "LevEdit.h"
#include "NoteLabel.h"
#include "PathLabel.h"
#include "SavEdit.h"
#include "StatusNotes.h"
#include "Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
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
#include <QWindow>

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
    setWindowIcon(AppIcon());
    resize(Px(4680), Px(3195) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    // Where the last run left off: its window, its folder and its recent folders.
    if (!remembered_.windowGeometry().isEmpty()) restoreGeometry(remembered_.windowGeometry());
    FMLoad_.InitDir = remembered_.lastFolder();
    FMLoad_.History = remembered_.recentFolders();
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
    // The '&' marks each caption's access key (Alt+F, then O, S, A, C, Q); it is not shown.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("Mnu_File"));

    QAction* open = addMenuItem(file, "Mnu_File_Open", QStringLiteral("&Open"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &Rozodivova::Mnu_File_Open_Click);
    // Saving is done with the editor's own button; these items have no action yet.
    addMenuItem(file, "Mnu_File_Save", QStringLiteral("&Save"));
    addMenuItem(file, "Mnu_File_SaveAs", QStringLiteral("Save &As..."));
    addMenuItem(file, "Mnu_File_Close", QStringLiteral("&Close"));
    file->addSeparator()->setObjectName(QStringLiteral("Mnu_File_L1"));
    addMenuItem(file, "Mnu_File_Quit", QStringLiteral("&Quit"));
}

void Rozodivova::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // The bar's notes show in a label of their own that takes a second line rather than cut
    // them; the bar's own drawing of the note is left no room.
    auto* note = new NoteLabel(bar);
    note->setObjectName(QStringLiteral("Note"));
    note->hide();
    bar->addPermanentWidget(note, 1);
    heldFile_ = new PathLabel(bar);
    heldFile_->setObjectName(QStringLiteral("HeldFile"));
    bar->addPermanentWidget(heldFile_, 1);
    // A note names the files it is about; it gets the whole bar while it shows, and the held
    // file's path comes back as soon as no note shows.
    connect(bar, &QStatusBar::messageChanged, this, [this, note](const QString& text) {
        note->setNote(text);
        note->setVisible(!text.isEmpty());
        heldFile_->setVisible(text.isEmpty());
    });
}

void Rozodivova::Mnu_File_Open_Click() {
    FMLoad_.FileName.clear();
    if (!FMLoad_.ShowOpen(this)) return;
    open(FMLoad_.FileName);
}

void Rozodivova::rememberFolder(const QString& path) {
    remembered_.fileOpened(path);
    FMLoad_.InitDir = remembered_.lastFolder();
    FMLoad_.History = remembered_.recentFolders();
}

void Rozodivova::openFilesWhenShown(const QStringList& paths, int triesLeft) {
    // A message box about a file stands over this window only once the window system has
    // placed it; until then the window's place is not yet known.
    const QWindow* handle = windowHandle();
    if (triesLeft > 0 && (!handle || !handle->isExposed())) {
        QTimer::singleShot(20, this,
                           [this, paths, triesLeft] { openFilesWhenShown(paths, triesLeft - 1); });
        return;
    }
    openFiles(paths);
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
    rememberFolder(path);
    // Only the file's own name decides, never its folder or contents; savegames win a tie.
    switch (KindByName(QFile::encodeName(path).toStdString())) {
    case FileKind::Savegame:
        if (!savEdit_) adopt(savEdit_ = new SavEdit);
        showChild(savEdit_, path, &EditorHoldsNote);
        break;
    case FileKind::Level:
        if (!levEdit_) adopt(levEdit_ = new LevEdit([this] { return endProgram(); }));
        showChild(levEdit_, path, &OneLevelPerRunNote);
        break;
    case FileKind::Unknown:
        statusBar()->showMessage(OpensNothingNote(QFileInfo(path).fileName()), kNoteTimeoutMs);
        break;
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
    const bool opening = !form->isLoaded();
    if (!form->showIn(area_, path)) return;
    form->subWindow()->installEventFilter(this);
    form->subWindow()->setWindowIcon(windowIcon());
    if (opening) cascade(form->subWindow());
    fitChild(form->subWindow());
    if (!held.isEmpty() && held != path) statusBar()->showMessage(note(held, path), kNoteTimeoutMs);
}

void Rozodivova::cascade(QMdiSubWindow* child) {
    // A window that opens where another already stands moves down and right by a title bar,
    // so that both can be seen and reached.
    const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
    for (bool moved = true; moved;) {
        moved = false;
        for (QMdiSubWindow* other : area_->subWindowList())
            if (other != child && other->isVisible() && other->pos() == child->pos()) {
                child->move(child->pos() + QPoint(step, step));
                moved = true;
            }
    }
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
    remembered_.setWindowGeometry(saveGeometry());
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
