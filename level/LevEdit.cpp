#include "LevEdit.h"

#include "Colours.h"
#include "RoomLabels.h"
#include "Ruruzevuv.h"
#include "Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <algorithm>

namespace rozo {
namespace {

QColor ToQColor(Colour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

LevEdit::LevEdit(std::function<bool()> endProgram, QWidget* parent)
    : ChildForm(parent), endProgram_(std::move(endProgram)) {
    setObjectName(QStringLiteral("LevEdit"));
    setWindowTitle(QStringLiteral("RozodiVova"));
    PaintBackground(this, Qt::black);
    // The layout was drawn for a small dialog font.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);

    mapView_ = new MapView(map_, this);
    connect(mapView_, &MapView::note, this, &ChildForm::statusMessage);
    setFocusProxy(mapView_);
    legend_ = new MapLegend(this);

    const std::vector<RoomLabel> labels = CreateRoomLabels(this);
    for (const RoomLabel& l : labels)
        if (l.value) values_.push_back({l.name, l.before, l.label});
    // The map starts right under the labels, at its designed place when they fit above it.
    const QRect bounds = LabelsBounds(labels);
    mapTop_ = std::max(kMapTop, bounds.bottom() + 1);
    setDesignSize(QSize(std::max(Px(5235), bounds.right() + 1), Px(5595)));
}

LevEdit::~LevEdit() {
    endPainting();
}

void LevEdit::resizeEvent(QResizeEvent* event) {
    ChildForm::resizeEvent(event);
    // The legend under the map, the map between it and the labels.
    const int legendHeight = legend_->arrange(width());
    const int legendTop = std::max(mapTop_, height() - legendHeight);
    legend_->setGeometry(0, legendTop, width(), legendHeight);
    mapView_->setGeometry(0, mapTop_, width(), legendTop - mapTop_);
}

void LevEdit::resetView() {
    endPainting();
    for (const ValueLabel& value : values_)
        value.label->setText(QString::fromLatin1(value.initial));
    map_ = QImage();
    grid_ = SectorGrid();
    mapView_->setGrid(grid_);
    setWindowTitle(QStringLiteral("RozodiVova"));
    if (subWindow()) subWindow()->setWindowTitle(windowTitle());
}

void LevEdit::Form_Load() {
    loadingPath_ = loadingFile();
    const QString title = QFileInfo(loadingPath_).fileName();
    ending_ = false;
    frameShown_ = window() != this && window()->isVisible();
    resetView();
    readingNote_ = QStringLiteral("Reading %1...").arg(title);
    drawingNote_ = QStringLiteral("Drawing the map of %1...").arg(title);
    progress_.start(this, QStringLiteral("LoadProgress"));

    struct EndLoading {
        LevEdit* form;
        ~EndLoading() {
            form->endPainting();
            form->progress_.finish();
            // The reader's bytes are gone now, however the load ended; the module keeps them.
            if (form->grid_.bytes) {
                form->grid_.bytes = &Ruruzevuv().LevelBytes;
                form->mapView_->setGrid(form->grid_);
            }
        }
    } endLoading{this};
    LevelRecord record =
        Ruruzevuv().ReadLevelFile(QFile::encodeName(loadingPath_).toStdString(), *this);
    if (ending_) return abandonLoad(); // the program is ending; nothing more to show
    if (progress_.cancelled()) {
        // Given up by the user: nothing is kept, nothing is said.
        record = LevelRecord();
        std::vector<std::uint8_t>().swap(Ruruzevuv().LevelBytes);
        resetView();
        return abandonLoad();
    }
    LoadedLevel = std::move(record);

    const QString caption = title + QStringLiteral(" - Room 0");
    const QFileInfo file(loadingPath_);
    mapView_->setSuggestedPicture(
        file.dir().filePath(file.completeBaseName() + QStringLiteral(" - Room 0.png")));
    setWindowTitle(caption);
    if (subWindow()) subWindow()->setWindowTitle(caption);
}

void LevEdit::closeEvent(QCloseEvent* event) {
    // Closing the viewer ends the program, unless the user keeps it running to save edits made
    // elsewhere; the viewer then stays as it is.
    if (ending_) {
        event->accept();
        return;
    }
    ending_ = true; // closing the main window closes us again on the way
    if (!endProgram_()) {
        ending_ = false;
        event->ignore();
        return;
    }
    // Closed while the map is being drawn: the map stops before its next row.
    event->accept();
    if (!isLoading()) ChildForm::closeEvent(event);
}

void LevEdit::setLabel(const std::string& name, const std::string& text) {
    for (const ValueLabel& value : values_)
        if (name == value.name) value.label->setText(QString::fromStdString(text));
}

void LevEdit::growMap(int width, int height) {
    // Each side grows only as far as asked, so a long thin grid keeps a long thin image.
    const int oldWidth = map_.width(), oldHeight = map_.height();
    width = std::clamp(width, oldWidth, kMaxMapSide);
    height = std::clamp(height, oldHeight, kMaxMapSide);
    if (qint64(width) * height > kMaxMapPixels) {
        if (width > oldWidth)
            width = int(std::max<qint64>(oldWidth, kMaxMapPixels / std::max(height, 1)));
        if (qint64(width) * height > kMaxMapPixels && height > oldHeight)
            height = int(std::max<qint64>(oldHeight, kMaxMapPixels / std::max(width, 1)));
    }
    if (width == oldWidth && height == oldHeight) return;
    if (qint64(width) * height > kMaxMapPixels) return; // already as large as it may be

    endPainting();
    QImage grown(width, height, QImage::Format_RGB32);
    if (grown.isNull()) return; // no memory for a larger map: keep what is drawn
    grown.fill(Qt::black);
    if (!map_.isNull()) {
        QPainter copy(&grown);
        copy.drawImage(0, 0, map_);
    }
    map_ = std::move(grown);
    mapView_->mapChanged();
}

void LevEdit::beginMap(int width, int height) {
    growMap(width, height - kMapTop);
}

void LevEdit::Line(int x1, int y1, int x2, int y2, Colour colour) {
    // The image starts at the map's top: nothing is drawn above it.
    y1 -= kMapTop;
    y2 -= kMapTop;
    const int right = std::max(x1, x2), bottom = std::max(y1, y2);
    if (right >= map_.width() || bottom >= map_.height())
        growMap(right >= map_.width() ? std::max(right + 1, 2 * map_.width()) : map_.width(),
                bottom >= map_.height() ? std::max(bottom + 1, 2 * map_.height()) : map_.height());
    if (map_.isNull()) return;
    if (!painter_.isActive()) {
        painter_.begin(&map_);
        painter_.setPen(ToQColor(colour));
        penColour_ = colour;
    } else if (colour != penColour_) {
        painter_.setPen(ToQColor(colour));
        penColour_ = colour;
    }
    painter_.drawLine(x1, y1, x2, y2);
}

void LevEdit::gridFound(const std::vector<std::uint8_t>& bytes, std::uint64_t gridStart,
                        std::uint32_t sizeA, std::uint32_t sizeB) {
    // The reader's own bytes while the map is drawn; the module's once the load has ended.
    grid_ = SectorGrid{&bytes, gridStart, sizeA, sizeB, 0};
    mapView_->setGrid(grid_);
}

bool LevEdit::Yield() {
    ++grid_.rowsDrawn;
    mapView_->setGrid(grid_);
    progress_.report(drawingNote_, grid_.rowsDrawn, grid_.rows);
    return letEventsRun();
}

bool LevEdit::Progress(std::uint64_t done, std::uint64_t total) {
    progress_.report(readingNote_, done, total);
    return letEventsRun();
}

bool LevEdit::letEventsRun() {
    QCoreApplication::processEvents();
    // The main window was closed meanwhile: the program is ending.
    if (frameShown_ && !window()->isVisible()) ending_ = true;
    return !ending_ && !progress_.cancelled();
}

void LevEdit::endPainting() {
    if (painter_.isActive()) painter_.end();
}

} // namespace rozo
