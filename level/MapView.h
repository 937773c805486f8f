#pragma once
// The sector map on screen: scrolls and zooms about the pointer (Ctrl + wheel, Ctrl + '+',
// Ctrl + '-', Ctrl + 0 back to 10 pixels per sector), tells which sector the pointer is over,
// and offers the map as a picture (copied or saved as PNG) from its context menu.
//
// At 10 pixels per sector it shows the map image as drawn while loading; at any other size it
// draws the squares again from the grid, so they stay crisp.

#include "SectorGrid.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <optional>

class QAction;

namespace rozo {

class MapView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr double kDesignZoom = 10; // pixels per sector, as designed
    static constexpr double kMaxZoom = 40;
    // A picture of the map larger than this many pixels is refused.
    static constexpr qint64 kMaxPicturePixels = qint64(1) << 26;

    // `drawn` is the map as drawn at the designed size, kept by the owner.
    explicit MapView(const QImage& drawn, QWidget* parent = nullptr);

    // The grid changed (found, more rows drawn, or gone) or the drawn image grew.
    void setGrid(const SectorGrid& grid);
    void mapChanged();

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

    // Picks the file to save the picture in; empty when the user cancels. By default the save
    // dialog, starting at `suggested`.
    using SavePicker = std::function<QString(QWidget* parent, const QString& suggested)>;
    void setSavePicker(SavePicker picker) { savePicker_ = std::move(picker); }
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
    // Where the pointer is over the map, if it is.
    std::optional<QPoint> pointerInView() const;
    // Keys zoom about the pointer when it is over the map, else about the view's centre.
    QPoint keyAnchor() const;
    // The zoom one step in or out from the current one, within the limits.
    double nextZoom(bool in) const;
    void showNote(const QString& text);
    QAction* addAction(const char* name, const QString& text, void (MapView::*slot)());

    const QImage& drawn_;
    SectorGrid grid_;
    double zoom_ = kDesignZoom;
    int wheelRest_ = 0;
    QString lastNote_;
    QString suggestedPicture_;
    SavePicker savePicker_;
};

} // namespace rozo
