#pragma once
// The sector map on screen: scrolls and zooms about the pointer (Ctrl + wheel, Ctrl + '+',
// Ctrl + '-', Ctrl + 0 back to 10 pixels per sector), tells which sector the pointer is over,
// and offers the map as a picture (copied or saved as PNG) from its context menu.
//
// Every zoom paints the grid's shown rows with MapRenderer, so squares stay crisp at any size.

#include "MapRenderer.h"
#include "SectorGrid.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <optional>

class QAction;

namespace rozo {

class MapView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr double kDesignZoom = MapGeometry::kPitch; // pixels per sector, as designed
    static constexpr double kMaxZoom = 40;
    // A picture of the map larger than this many pixels is refused.
    static constexpr qint64 kMaxPicturePixels = kMaxMapPicturePixels;

    explicit MapView(QWidget* parent = nullptr);

    // The grid changed: found, gone, or more rows drawn (only those are painted again).
    void setGrid(const SectorGrid& grid);
    const SectorGrid& grid() const { return grid_; }

    double zoom() const { return zoom_; }
    // The smallest zoom: the whole room fits the view, or the designed size if that is smaller.
    double minZoom() const;
    // Zooms keeping the map's point under `anchor` (in the view) in place.
    void setZoom(double pxPerSector, QPoint anchor);
    void zoomIn();
    void zoomOut();
    void resetZoom();

    // The whole map at the current zoom, squares only (the margin left out).
    QImage picture() const;
    // The text the pointer's sector gives, or empty.
    QString sectorAt(QPoint viewPoint) const;

    // Where the save dialog of Save map as PNG starts.
    void setSuggestedPicture(const QString& path) { suggestedPicture_ = path; }

    void copyPicture();
    void savePicture();

  signals:
    // A note for the status bar: the hovered sector, a saved picture; empty to clear it.
    void note(const QString& text, int timeoutMs);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QSize contentSize() const;
    QPoint scrollOffset() const;
    void updateScrollBars();
    void mapChanged();
    // Where the pointer is over the map, if it is.
    std::optional<QPoint> pointerInView() const;
    // Keys zoom about the pointer when it is over the map, else about the view's centre.
    QPoint keyAnchor() const;
    // The zoom one step in or out from the current one, within the limits.
    double nextZoom(bool in) const;
    void showNote(const QString& text);
    QAction* addAction(const char* name, const QString& text, void (MapView::*slot)());

    SectorGrid grid_;
    double zoom_ = kDesignZoom;
    int wheelRest_ = 0;
    QString lastNote_;
    QString suggestedPicture_;
};

} // namespace rozo
