#pragma once
// The savegame editor: shows the level of the loaded savegame and its three counts with their
// "Unlimited" boxes, and writes the counts back into the same file on Save.

#include "ChildForm.h"
#include "Savegame.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rozo {

class SSTab;

class SavEdit : public ChildForm {
    Q_OBJECT
  public:
    explicit SavEdit(QWidget* parent = nullptr);

    // The window's state, in the order the editor keeps it.
    std::int32_t LevelNumber = 0;
    LevelEntry LevelInfo;
    std::int32_t LMidCount = 0;
    std::int32_t SMidCount = 0;
    std::int32_t FlaresCount = 0;
    bool LMidUnlimited = false;
    bool SMidUnlimited = false;
    bool FlaresUnlimited = false;
    QString SaveFilePath;

    void Save_Click();

    QString heldFile() const override;
    bool hasUnsavedChanges() const override;
    bool saveChanges() override;

  protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // One editable item: its count box, its tick box and the fields they feed.
    struct Item {
        const char* name;
        std::size_t offset;
        QLineEdit* box;
        QCheckBox* unlimitedBox;
        std::int32_t* count;
        bool* unlimited;
    };

    void buildWindow();
    void buildInventoryPage(QWidget* page);
    void buildWeaponsPage(QWidget* page);
    void keepButtonsBelowPages();
    void setKeyboardOrder();
    void turnPage(int step);
    void resetControls();
    // Saves as the Save button does; false when the save failed, was refused or given up.
    bool save();
    bool confirmOverwrite(const FileStamp& onDisk);
    bool writeWithProgress(const FileStamp& onDisk);
    void showItem(const Item& item);
    void countChanged(const Item& item);
    void unlimitedClicked(const Item& item);
    void Form_Resize();

    QLabel* levelName_ = nullptr;
    QLabel* fileName_ = nullptr;
    SSTab* tab_ = nullptr;
    QWidget* weaponsPage_ = nullptr;
    bool saving_ = false; // a Save is copying and lets the window paint meanwhile
    QList<QPushButton*> buttons_;
    Item items_[3] = {};
};

} // namespace rozo
