#pragma once
// The level viewer: nine red labels on black with the first room's data, and below them the map
// of the room's sector grid. Loading reads the file the main window hands it; closing the viewer
// ends the program.

#include "ChildForm.h"
#include "DelayedProgress.h"
#include "LevelRecord.h"
#include "MapLegend.h"
#include "MapView.h"
#include "RoomView.h"

#include <QImage>
#include <functional>
#include <memory>

class QLabel;

namespace rozo {

class LevEdit : public ChildForm, public RoomView {
    Q_OBJECT
  public:
    // `endProgram` closes every window and ends the program; closing the viewer calls it. It
    // returns false when the user keeps the program running (Cancel on unsaved edits elsewhere),
    // and the viewer then stays open as it was.
    explicit LevEdit(std::function<bool()> endProgram, QWidget* parent = nullptr);
    ~LevEdit() override;

    QString heldFile() const override { return isLoaded() ? loadingPath_ : QString(); }

    // The record of the loaded file, kept for the window's lifetime.
    const LevelRecord& loadedLevel() const { return LoadedLevel; }

    // The map as shown at the designed size, one pixel per drawing unit, from y = kMapTop down:
    // pixel (x, y) holds the point (x, y + kMapTop). Null while there is no grid.
    QImage mapImage() const;

    // RoomView: what the reader tells the window. The map is painted from the grid, so the
    // reader's lines need no drawing of their own: each Yield shows one more row. Giving up
    // (Cancel, or the program ending, at any point of the load) follows RoomView's rule: the
    // window lets go of all the load gave it and shows what it showed before the load.
    void setLabel(const std::string& name, const std::string& text) override;
    void gridFound(const SectorGrid& grid) override;
    void Line(int x1, int y1, int x2, int y2, Colour colour) override;
    bool Yield() override;
    bool Progress(std::uint64_t done, std::uint64_t total) override;

    // How long a load runs before its progress dialog shows.
    void setProgressDelay(int ms) { progress_.setDelay(ms); }
    // The progress dialog while a load shows it, else null.
    QProgressDialog* progressDialog() const { return progress_.dialog(); }
    // The map on screen, with its zoom and context menu.
    MapView* mapView() const { return mapView_; }

    // The map is drawn from this height down; the labels above it stay in place when it
    // scrolls. It shows from mapTop() down, which is lower only when the labels need more room.
    static constexpr int kMapTop = MapGeometry::kTop;
    int mapTop() const { return mapTop_; }

  protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void resetView();
    // Lets pending events run; false when the load is to stop (program ending or cancelled).
    bool letEventsRun();

    std::function<bool()> endProgram_;
    LevelRecord LoadedLevel;
    QString loadingPath_;
    bool ending_ = false;     // the program is ending: the map stops at its next row
    bool frameShown_ = false; // the window we live in was shown when loading began
    DelayedProgress progress_;
    QString readingNote_, drawingNote_; // the progress dialog's texts for this load
    SectorGrid grid_;                   // the grid being drawn or shown, sharing the bytes

    struct ValueLabel {
        const char* name;
        const char* initial;
        QLabel* label;
    };
    std::vector<ValueLabel> values_; // the labels loading sets, with their texts before
    int mapTop_ = kMapTop;           // where the map shows, right under the labels
    MapView* mapView_ = nullptr;
    MapLegend* legend_ = nullptr;
};

} // namespace rozo
