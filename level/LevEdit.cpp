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
#include <QPainter>
#include <algorithm>

namespace rozo {
LevEdit::LevEdit(std::function<bool()> endProgram, QWidget* parent)
    : ChildForm(parent), endProgram_(std::move(endProgram)) {
    setObjectName(QStringLiteral("LevEdit"));
    setWindowTitle(QStringLiteral("RozodiVova"));
    PaintBackground(this, Qt::black);
    // The layout was drawn for a small dialog font.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);

    mapView_ = new MapView(this);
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

LevEdit::~LevEdit() = default;

void LevEdit::resizeEvent(QResizeEvent* event) {
    ChildForm::resizeEvent(event);
    // The legend under the map, the map between it and the labels.
    const int legendHeight = legend_->arrange(width());
    const int legendTop = std::max(mapTop_, height() - legendHeight);
    legend_->setGeometry(0, legendTop, width(), legendHeight);
    mapView_->setGeometry(0, mapTop_, width(), legendTop - mapTop_);
}

void LevEdit::resetView() {
    for (const ValueLabel& value : values_)
        value.label->setText(QString::fromLatin1(value.initial));
    LoadedLevel = LevelRecord();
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

    // However the load ends short of its end (given up, failed), the window lets go of all it
    // got and shows what it showed before.
    struct EndLoading {
        LevEdit* form;
        bool finished = false;
        ~EndLoading() {
            form->progress_.finish();
            if (!finished) form->resetView();
        }
    } endLoading{this};
    LevelRecord record =
        Ruruzevuv().ReadLevelFile(QFile::encodeName(loadingPath_).toStdString(), *this);
    // Given up, by the user or by the program's end: quietly, nothing kept.
    if (record.GivenUp || ending_ || progress_.cancelled()) return abandonLoad();
    endLoading.finished = true;
    LoadedLevel = std::move(record);
    grid_ = LoadedLevel.Grid;
    mapView_->setGrid(grid_);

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

void LevEdit::Line(int, int, int, int, Colour) {
    // The squares are painted from the grid as its rows come in (Yield).
}

void LevEdit::gridFound(const SectorGrid& grid) {
    grid_ = grid;
    mapView_->setGrid(grid_);
}

QImage LevEdit::mapImage() const {
    if (grid_.columns == 0 || grid_.rows == 0) return {};
    const MapScale scale{MapView::kDesignZoom};
    const qint64 width = scale.extent(grid_.columns), height = scale.extent(grid_.rows);
    if (width * height > kMaxMapPicturePixels) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return {};
    QPainter painter(&image);
    PaintSectorMap(painter, grid_, scale, image.rect(), QPoint(0, 0));
    return image;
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

} // namespace rozo
