/*
 * Shows the sector grid in a scroll area whose content is the map at zoom_ pixels per sector.
 * paintEvent hands each dirty rectangle, shifted by the scroll bars' values, to PaintSectorMap.
 * Every zoom change goes through setZoom, which clamps it between minZoom and kMaxZoom, resizes
 * the scroll range and moves the bars so the anchored point stays put. Pointer movement is turned
 * into a sector text sent through note, with repeats suppressed by lastNote_. The five actions are
 * made once as named children and found again by name for the context menu, which offers zooming,
 * copying and saving built on SectorMapPicture.
 */
#include "MapView.h"

#include "AtomicFile.h"
#include "Messages.h"
#include "RunError.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace rozo {
namespace {

// The zoom steps between the smallest and the largest; the smallest (the room fitting the
// view) comes in addition.
constexpr double kSteps[] = {1.0 / 64, 1.0 / 32, 1.0 / 16, 0.125, 0.25, 0.5, 1,  2,  3,  4,  5, 6,
                             7,        8,        10,       12,    14,   16,  20, 24, 28, 32, 40};

// Encodes into memory first, so a failed encoding throws before any file is opened and is reported
// like any other save failure.
QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw RunError(ErrOutOfMemory, "The map could not be encoded as PNG");
    return bytes;
}

} // namespace

MapView::MapView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("MapArea"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette dark = viewport()->palette();
    dark.setColor(QPalette::Window, Qt::black);
    viewport()->setPalette(dark);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);

    // Each action gets an object name so contextMenuEvent can find it again; the text after the
    // tab is only shown in the menu, while keyPressEvent handles the keys themselves.
    addAction("ZoomIn", QStringLiteral("Zoom in\tCtrl++"), &MapView::zoomIn);
    addAction("ZoomOut", QStringLiteral("Zoom out\tCtrl+-"), &MapView::zoomOut);
    addAction("ZoomReset", QStringLiteral("10 pixels per sector\tCtrl+0"), &MapView::resetZoom);
    addAction("CopyMap", QStringLiteral("Copy map"), &MapView::copyPicture);
    addAction("SaveMapAsPng", QStringLiteral("Save map as PNG..."), &MapView::savePicture);
}

QAction* MapView::addAction(const char* name, const QString& text, void (MapView::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void MapView::setGrid(const SectorGrid& grid) {
    // The same bytes, start and dimensions mean the same grid, so only rowsDrawn can have changed.
    const bool sameGrid = grid.bytes == grid_.bytes && grid.start == grid_.start &&
                          grid.columns == grid_.columns && grid.rows == grid_.rows;
    const std::uint32_t shownBefore = grid_.rowsDrawn;
    grid_ = grid;
    if (sameGrid && grid.rowsDrawn >= shownBefore) {
        // More rows drawn: only their band changes on screen.
        const MapScale scale{zoom_};
        // The band runs from the first pixel of the first newly drawn row to the first pixel after
        // the last drawn row, moved by the vertical scroll; capping at INT_MAX / 2 keeps the int
        // conversion and the height within range.
        const int top = int(std::min<qint64>(scale.first(shownBefore + 1), INT_MAX / 2));
        const int bottom = int(std::min<qint64>(scale.first(grid.rowsDrawn + 1), INT_MAX / 2));
        const QRect band(0, top - scrollOffset().y(), viewport()->width(), bottom - top);
        if (!band.isEmpty()) viewport()->update(band & viewport()->rect());
        return;
    }
    // An empty grid puts the zoom back to the designed size; any other change, or fewer rows
    // drawn, recomputes the scroll range and repaints everything.
    if (grid_.rows == 0 || grid_.columns == 0) zoom_ = kDesignZoom;
    mapChanged();
}

void MapView::mapChanged() {
    updateScrollBars();
    viewport()->update();
}

QSize MapView::contentSize() const {
    const MapScale scale{zoom_};
    const qint64 width = grid_.columns ? scale.extent(grid_.columns) : 0;
    const qint64 height = grid_.rows ? scale.extent(grid_.rows) : 0;
    // Each side is capped at half of int's range, so a map larger than that scrolls only as far as
    // the cap.
    const qint64 most = std::numeric_limits<int>::max() / 2;
    return QSize(int(std::min(width, most)), int(std::min(height, most)));
}

QPoint MapView::scrollOffset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void MapView::updateScrollBars() {
    const QSize content = contentSize(), view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    // The maximum is content minus view and never below 0, so a map smaller than the view does not
    // scroll.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
}

double MapView::minZoom() const {
    if (grid_.columns == 0 || grid_.rows == 0) return kDesignZoom;
    const QSize view = viewport()->size();
    // For example, a 300 x 200 view over 29 columns and 19 rows gives min(300 / 30, 200 / 20) =
    // 10.
    const double fit = std::min(double(view.width()) / (grid_.columns + 1.0),
                                double(view.height()) / (grid_.rows + 1.0));
    // The upper bound keeps a small room from fitting above the designed size; the lower bound
    // keeps the zoom positive even when the view has no size.
    return std::clamp(fit, 1e-6, kDesignZoom);
}

void MapView::setZoom(double pxPerSector, QPoint anchor) {
    pxPerSector = std::clamp(pxPerSector, minZoom(), kMaxZoom);
    if (grid_.columns == 0 || grid_.rows == 0 || pxPerSector == zoom_) return;
    // The map's point under the anchor, in sectors, stays under it.
    const QPointF point = QPointF(scrollOffset() + anchor) / zoom_;
    zoom_ = pxPerSector;
    updateScrollBars();
    // At zoom 10 with offset 100 and anchor 50 the point is 15 sectors; at zoom 20 the bar goes to
    // 15 * 20 - 50 = 250, keeping that point under the anchor.
    horizontalScrollBar()->setValue(int(std::lround(point.x() * zoom_ - anchor.x())));
    verticalScrollBar()->setValue(int(std::lround(point.y() * zoom_ - anchor.y())));
    viewport()->update();
    // The pointer may now be over another sector, so its note is refreshed.
    if (const auto pointer = pointerInView()) showNote(sectorAt(*pointer));
}

std::optional<QPoint> MapView::pointerInView() const {
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    // The pointer counts only when the viewport has the mouse and the cursor also lies inside its
    // rectangle.
    if (!viewport()->underMouse() || !viewport()->rect().contains(pointer)) return std::nullopt;
    return pointer;
}

QPoint MapView::keyAnchor() const {
    return pointerInView().value_or(viewport()->rect().center());
}

double MapView::nextZoom(bool in) const {
    if (in) {
        // upper_bound gives the first step strictly above the current zoom, so a zoom between
        // steps goes to the next one up, for example 2.7 to 3; past the last step it stays at
        // kMaxZoom.
        const double* next = std::upper_bound(std::begin(kSteps), std::end(kSteps), zoom_);
        return next == std::end(kSteps) ? kMaxZoom : *next;
    }
    // lower_bound finds the first step not below zoom_, so the one before it is strictly smaller.
    // When no such step exists, or it is under minZoom, the fitted zoom is used instead: zoom 0.5
    // with minZoom 0.3 gives 0.3, not 0.25.
    const double* below = std::lower_bound(std::begin(kSteps), std::end(kSteps), zoom_);
    const double lowest = minZoom();
    return below == std::begin(kSteps) || *(below - 1) < lowest ? lowest : *(below - 1);
}

void MapView::zoomIn() {
    setZoom(nextZoom(true), keyAnchor());
}

void MapView::zoomOut() {
    setZoom(nextZoom(false), keyAnchor());
}

void MapView::resetZoom() {
    setZoom(kDesignZoom, keyAnchor());
}

void MapView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    // The dirty rectangle is in viewport coordinates; shifting it by the scroll offset gives the
    // map pixels to draw, and they are placed back at the rectangle's own corner.
    PaintSectorMap(painter, grid_, MapScale{zoom_}, area.translated(scrollOffset()),
                   area.topLeft());
}

void MapView::scrollContentsBy(int dx, int dy) {
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    // The pointer now stands over another sector.
    if (const auto pointer = pointerInView()) showNote(sectorAt(*pointer));
}

void MapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A larger view can raise the fitted zoom above the current one, so the zoom follows it before
    // the scroll range is recomputed.
    if (zoom_ < minZoom()) zoom_ = minZoom();
    updateScrollBars();
}

void MapView::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the wheel scrolls as usual.
    if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
    // One step per notch; smooth wheels add up their smaller deltas.
    wheelRest_ += event->angleDelta().y();
    const QPoint anchor = event->position().toPoint();
    // Smooth deltas of 40, 40 and 50 add up to 130 on the third event, giving one step in and
    // keeping 10 for the next.
    for (; wheelRest_ >= 120; wheelRest_ -= 120)
        setZoom(nextZoom(true), anchor);
    for (; wheelRest_ <= -120; wheelRest_ += 120)
        setZoom(nextZoom(false), anchor);
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the context menu as the Menu key does, at the view's centre.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint centre = viewport()->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre,
                               viewport()->mapToGlobal(centre));
        // The event is handled at once rather than posted, so the menu opens straight away.
        return contextMenuEvent(&menu);
    }
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        // '=' counts as '+' here.
        case Qt::Key_Equal:
            return zoomIn();
        case Qt::Key_Minus:
            return zoomOut();
        case Qt::Key_0:
            return resetZoom();
        default:
            break;
        }
    }
    // Every other key goes to the scroll area.
    QAbstractScrollArea::keyPressEvent(event);
}

QString MapView::sectorAt(QPoint viewPoint) const {
    const QPoint p = viewPoint + scrollOffset();
    const MapScale scale{zoom_};
    // Pixels in the margin or outside the grid give no sector and so an empty text.
    const std::int64_t row = scale.squareAt(p.y()), column = scale.squareAt(p.x());
    if (!grid_.contains(row, column)) return {};
    return QString::fromStdString(grid_.describe(std::uint32_t(row), std::uint32_t(column)));
}

void MapView::showNote(const QString& text) {
    // Moving within one sector sends nothing new; only a change of text is emitted.
    if (text == lastNote_) return;
    lastNote_ = text;
    emit note(text, 0);
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    showNote(sectorAt(event->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void MapView::leaveEvent(QEvent* event) {
    // Leaving the view clears the note.
    showNote({});
    QAbstractScrollArea::leaveEvent(event);
}

void MapView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MapMenu"));
    // The actions are disabled until at least one row is drawn, which also covers an empty grid.
    const bool hasMap = grid_.columns > 0 && grid_.rowsDrawn > 0;
    for (const char* name : {"ZoomIn", "ZoomOut", "ZoomReset", "", "CopyMap", "SaveMapAsPng"}) {
        if (!*name) {
            menu.addSeparator();
            continue;
        }
        // An empty name stands for the separator; every other name is one given to an action in
        // the constructor.
        QAction* action = findChild<QAction*>(QString::fromLatin1(name));
        action->setEnabled(hasMap);
        menu.addAction(action);
    }
    menu.exec(event->globalPos());
}

QImage MapView::picture() const {
    return SectorMapPicture(grid_, zoom_);
}

namespace {

// Why the picture cannot be made at this zoom.
QString NoPictureText(const SectorGrid& grid, double zoom) {
    const QSize size = SectorMapPictureSize(grid, zoom);
    return QStringLiteral("The map at this zoom would be %1 x %2 pixels, too large for a "
                          "picture. Zoom out and try again.")
        .arg(size.width())
        .arg(size.height());
}

} // namespace

void MapView::copyPicture() {
    const QImage image = picture();
    // The message gives the size the picture would have had at this zoom.
    if (image.isNull()) return ShowMessage(this, NoPictureText(grid_, zoom_));
    QApplication::clipboard()->setImage(image);
    emit note(
        QStringLiteral("Copied the map (%1 x %2 pixels)").arg(image.width()).arg(image.height()),
        5000);
}

void MapView::savePicture() {
    const QImage image = picture();
    if (image.isNull()) return ShowMessage(this, NoPictureText(grid_, zoom_));
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save map as PNG"), suggestedPicture_,
                                     QStringLiteral("PNG images (*.png)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // A name typed without a suffix still makes a PNG file that other programs recognise; the
    // dialog asked about the name as typed, so replacing the .png file is asked here.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".png");
        if (QFileInfo::exists(path) &&
            !AskYesNo(
                this,
                QStringLiteral("The file %1 already exists. Replace it with the map?").arg(path)))
            return;
    }
    // A RunError from encoding, writing or committing is shown with the path, and the note of
    // success is sent only when none was thrown.
    try {
        const QByteArray png = PngBytes(image);
        AtomicFile file(QFile::encodeName(path).toStdString());
        file.Write(std::string_view(png.constData(), std::size_t(png.size())));
        file.Commit();
    } catch (const RunError& error) {
        return ShowMessage(this,
                           FailureText(error, path, QStringLiteral("The map was not saved.")));
    }
    emit note(QStringLiteral("Saved %1").arg(path), 5000);
}

} // namespace rozo
