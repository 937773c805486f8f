#include "SavEdit.h"

#include "ByteHelpers.h"
#include "Colours.h"
#include "DelayedProgress.h"
#include "Messages.h"
#include "NumericText.h"
#include "RunError.h"
#include "SSTab.h"
#include "TextFit.h"
#include "Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTabBar>

namespace rozo {
namespace {

constexpr int kTabTop = 840;
constexpr int kSavedNoteMs = 5000;

template <typename W> W* place(W* widget, const char* name, QRect twips) {
    widget->setObjectName(QString::fromLatin1(name));
    // The rows are drawn for a smaller tick box than this platform's; a control takes at least
    // the height its style needs, downwards, which the rows' spacing leaves room for.
    twips.setHeight(std::max(twips.height(), widget->minimumSizeHint().height()));
    widget->setGeometry(twips);
    return widget;
}

QLineEdit* countBox(QWidget* page, const char* name, QRect geometry, int maxLength) {
    auto* box = place(new QLineEdit(QStringLiteral("0"), page), name, geometry);
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

QCheckBox* tickBox(QWidget* page, const char* name, const char* caption, QRect geometry) {
    return place(new QCheckBox(QString::fromLatin1(caption), page), name, geometry);
}

QLabel* label(QWidget* page, const char* name, const char* caption, QRect geometry) {
    return place(new QLabel(QString::fromLatin1(caption), page), name, geometry);
}

} // namespace

SavEdit::SavEdit(QWidget* parent) : ChildForm(parent) {
    setObjectName(QStringLiteral("SavEdit"));
    setWindowTitle(QStringLiteral("RozodiVova - Savegame editor"));
    buildWindow();
}

void SavEdit::buildWindow() {
    PaintBackground(this, Qt::black);
    // The layout was drawn for a small dialog font.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
    setDesignSize(QSize(Px(8175), Px(5595)));

    levelName_ = label(this, "LevelName", "LevelName", TwipsRect(120, 120, 810, 195));
    fileName_ = label(this, "FileName", "FileName", TwipsRect(120, 495, 660, 195));
    for (QLabel* caption : {levelName_, fileName_}) {
        SetTextColour(caption, Qt::red);
        caption->adjustSize();
    }

    tab_ = place(new SSTab(this), "Tab1", TwipsRect(0, kTabTop, 8205, 4215));
    // The pages have the usual light face and dark text, not the editor's black.
    const QPalette usual = QApplication::palette();
    QPalette face = tab_->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                     QPalette::ButtonText, QPalette::Base, QPalette::Text})
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            face.setBrush(group, role, usual.brush(group, role));
    tab_->setPalette(face);
    tab_->setAutoFillBackground(true);
    buildInventoryPage(tab_->addPage(QStringLiteral("Invectory")));
    weaponsPage_ = tab_->addPage(QStringLiteral("Weapons"));
    buildWeaponsPage(weaponsPage_);
    tab_->addPage(QStringLiteral("Keys"));
    tab_->addPage(QStringLiteral("Position"));
    tab_->setCurrentIndex(0);

    auto* save = place(new QPushButton(QStringLiteral("Save"), this), "Save",
                       TwipsRect(120, 5160, 1335, 375));
    auto* load = place(new QPushButton(QStringLiteral("Load"), this), "Load",
                       TwipsRect(1560, 5160, 1575, 375));
    auto* quitSav = place(new QPushButton(QStringLiteral("Quit savegame editor"), this), "QuitSav",
                          TwipsRect(3240, 5160, 2415, 375));
    auto* quitAll = place(new QPushButton(QStringLiteral("Quit Vantor editor"), this), "QuitAll",
                          TwipsRect(5760, 5160, 2295, 375));
    buttons_ = {save, load, quitSav, quitAll};
    // The tab control reaches the window's bottom; the buttons stay on top of it.
    for (QPushButton* button : buttons_)
        button->raise();
    connect(save, &QPushButton::clicked, this, &SavEdit::Save_Click);

    const int right = std::max(
        {WidenToFitText(tab_->page(0)), WidenToFitText(weaponsPage_), WidenToFitText(this)});
    if (right + Px(120) > sizeHint().width())
        setDesignSize(QSize(right + Px(120), sizeHint().height()));
    keepButtonsBelowPages();
    setKeyboardOrder();
}

void SavEdit::keepButtonsBelowPages() {
    // The Weapons page's last row reaches below the buttons' row as drawn; the buttons move
    // down under the lowest control of any page, and the window grows by as much.
    int lowest = 0;
    for (int i = 0; i < tab_->pageCount(); ++i)
        for (QWidget* control : tab_->page(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            lowest = std::max(lowest, tab_->y() + control->geometry().bottom() + 1);
    const int top = buttons_.first()->y();
    const int push = lowest + Px(60) - top;
    if (push <= 0) return;
    for (QPushButton* button : buttons_)
        button->move(button->x(), button->y() + push);
    setDesignSize(sizeHint() + QSize(0, push));
}

void SavEdit::setKeyboardOrder() {
    // Row by row: each count box, then its tick box; then the buttons.
    QList<QWidget*> chain = {tab_->tabBar()};
    for (const Item& item : items_)
        chain << item.box << item.unlimitedBox;
    for (QWidget* control : weaponsPage_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        chain << control; // built row by row
    for (QPushButton* button : buttons_)
        chain << button;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // The usual keys of a tab control, wherever the focus is in the editor.
    const std::pair<QKeyCombination, int> keys[] = {{Qt::CTRL | Qt::Key_PageDown, 1},
                                                    {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { turnPage(step); });
    }
}

void SavEdit::turnPage(int step) {
    const int count = tab_->pageCount();
    QWidget* page = tab_->page(tab_->currentIndex());
    const QWidget* focus = QApplication::focusWidget();
    const bool focusOnPage = focus && page->isAncestorOf(focus);
    tab_->setCurrentIndex((tab_->currentIndex() + step + count) % count);
    // The page that held the focus is hidden now; the focus waits on the tab strip.
    if (focusOnPage) tab_->tabBar()->setFocus(Qt::TabFocusReason);
}

void SavEdit::buildInventoryPage(QWidget* page) {
    label(page, "Label1", "Small Midipack", TwipsRect(120, 900, 1215, 255));
    auto* numSMid = countBox(page, "NumSMid", TwipsRect(1320, 900, 735, 285), 5);
    auto* unSMid = tickBox(page, "UnSMid", "Unlimited", TwipsRect(2280, 900, 1335, 255));
    label(page, "Label2", "Large Midipack", TwipsRect(120, 1260, 1215, 255));
    auto* numLMid = countBox(page, "NumLMid", TwipsRect(1320, 1260, 735, 285), 5);
    auto* unLMid = tickBox(page, "UnLMid", "Unlimited", TwipsRect(2280, 1260, 1335, 255));
    label(page, "Label3", "Flares", TwipsRect(120, 1680, 855, 255));
    auto* numFlares = countBox(page, "NumFlares", TwipsRect(1320, 1680, 735, 285), 0);
    auto* unFlares = tickBox(page, "UnFlares", "Unlimited", TwipsRect(2280, 1680, 975, 255));
    for (QCheckBox* box : {unSMid, unLMid})
        PaintBackground(box, QColor(192, 192, 192));

    items_[0] = {"Small Midipack", kSmallMedipackOffset, numSMid,
                 unSMid,           &SMidCount,           &SMidUnlimited};
    items_[1] = {"Large Midipack", kLargeMedipackOffset, numLMid,
                 unLMid,           &LMidCount,           &LMidUnlimited};
    items_[2] = {"Flares", kFlaresOffset, numFlares, unFlares, &FlaresCount, &FlaresUnlimited};
    for (int i = 0; i < 3; ++i) {
        // Change and click handlers run for the user's edits and the code's alike.
        connect(items_[i].box, &QLineEdit::textChanged, this,
                [this, i] { countChanged(items_[i]); });
        connect(items_[i].unlimitedBox, &QCheckBox::toggled, this,
                [this, i] { unlimitedClicked(items_[i]); });
    }
}

void SavEdit::buildWeaponsPage(QWidget* page) {
    // Shown for completeness; nothing reads or writes these.
    struct Row {
        int top;
        const char* check;
        const char* caption;
        const char* ammo;
        const char* second;
        const char* unlimited;
    };
    const Row rows[] = {
        {1260, "Check1", "Pistols", nullptr, nullptr, nullptr},
        {1620, "Check2", "Shutgun", "Text2", "Text8", "Check9"},
        {1980, "Check3", "Desert Eagle", "Text3", nullptr, "Check10"},
        {2340, "Check4", "Uzi's", "Text4", nullptr, "Check11"},
        {2700, "Check5", "Revolver", "Text5", nullptr, "Check12"},
        {3060, "Check6", "HK Gun", "Text6", nullptr, "Check13"},
        {3420, "Check7", "Grappling gun", "Text7", nullptr, "Check14"},
        {3780, "Check15", "Laser sight", nullptr, nullptr, nullptr},
        {4140, "Check8", "Silencer", nullptr, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        tickBox(page, row.check, row.caption, TwipsRect(120, row.top, 1335, 255));
        if (row.ammo) countBox(page, row.ammo, TwipsRect(1560, row.top, 855, 285), 5);
        if (row.second) countBox(page, row.second, TwipsRect(2520, row.top, 975, 285), 5);
        if (row.unlimited)
            tickBox(page, row.unlimited, "Unlimited", TwipsRect(3720, row.top, 1095, 255));
    }
}

QString SavEdit::heldFile() const {
    return isLoaded() ? SaveFilePath : QString();
}

bool SavEdit::hasUnsavedChanges() const {
    const SavegameModule& module = Savegame();
    for (const Item& item : items_) {
        const std::int32_t written = *item.unlimited ? kUnlimitedCount : *item.count;
        const auto held = static_cast<std::int32_t>(
            JoinBytes16(module.LoadedByte(item.offset), module.LoadedByte(item.offset + 1)));
        if (written != held) return true;
    }
    return false;
}

bool SavEdit::saveChanges() {
    return save();
}

void SavEdit::Form_Unload() {
    Savegame().ReleaseFile();
}

void SavEdit::resetControls() {
    // A load relies on which settings raise change events, so it starts from what a freshly
    // created window shows: "0" in every count box and no box ticked.
    for (const Item& item : items_) {
        const QSignalBlocker quietBox(item.box);
        const QSignalBlocker quietTick(item.unlimitedBox);
        item.box->setText(QStringLiteral("0"));
        item.box->setEnabled(true);
        item.unlimitedBox->setChecked(false);
    }
    for (QCheckBox* box : weaponsPage_->findChildren<QCheckBox*>())
        box->setChecked(false);
    for (QLineEdit* box : weaponsPage_->findChildren<QLineEdit*>())
        box->setText(QStringLiteral("0"));
    tab_->setCurrentIndex(0);
}

void SavEdit::Form_Load() {
    LMidUnlimited = SMidUnlimited = FlaresUnlimited = false;
    resetControls();

    const QString path = loadingFile();
    LevelNumber = Savegame().LoadSavegame(path.toStdString(), [this] {
        ShowMessage(window(), QStringLiteral("No Vantor Savegame"));
    });
    SaveFilePath = path;
    LevelInfo = GetLevelInfo(LevelNumber);
    levelName_->setText(QStringLiteral("Level name:") + QString::fromStdString(LevelInfo.Title));
    fileName_->setText(QStringLiteral("Filename:") + QString::fromStdString(LevelInfo.FileName));
    levelName_->adjustSize();
    fileName_->adjustSize();

    // The image already holds the file's bytes, with 0 for any a short file lacks.
    for (const Item& item : items_) {
        *item.count = CountAt(Savegame().SaveData, item.offset);
        showItem(item);
    }
}

void SavEdit::showItem(const Item& item) {
    if (*item.count == kUnlimitedCount) {
        item.box->setEnabled(false);
        item.box->setText(QStringLiteral("0"));
        item.unlimitedBox->setChecked(true);
    } else {
        item.box->setEnabled(true);
        item.box->setText(QString::number(*item.count));
        item.unlimitedBox->setChecked(false);
    }
}

void SavEdit::countChanged(const Item& item) {
    // Text that is no number counts as the number it begins with; a value beyond 32 bits
    // leaves the count as it was.
    if (auto value = RoundToInt32(LeadingNumber(item.box->text().toStdString())))
        *item.count = *value;
}

void SavEdit::unlimitedClicked(const Item& item) {
    *item.unlimited = item.unlimitedBox->isChecked();
    // An item loaded as unlimited has its box disabled; clearing the tick hands the count back
    // to the box, so that what the window shows is what Save writes.
    if (!*item.unlimited && !item.box->isEnabled()) {
        item.box->setEnabled(true);
        countChanged(item);
    }
}

void SavEdit::Save_Click() {
    save();
}

bool SavEdit::save() {
    if (saving_) return false;
    for (const Item& item : items_) {
        if (*item.unlimited || (*item.count >= 0 && *item.count <= kUnlimitedCount)) continue;
        ShowMessage(
            window(),
            QStringLiteral("Cannot save the %1 count %2 in the file %3: a count must lie "
                           "between 0 and 65,535 (65,535 means unlimited).\n"
                           "The file was not changed.")
                .arg(QString::fromLatin1(item.name), QString::number(*item.count), SaveFilePath));
        return false;
    }
    try {
        const FileStamp onDisk = StampOf(SaveFilePath.toStdString(), kSavegameSize);
        if (!confirmOverwrite(onDisk)) return false;
        std::vector<std::uint8_t>& image = Savegame().SaveData;
        for (const Item& item : items_)
            PutCount(image, item.offset, *item.unlimited, *item.count);
        if (!writeWithProgress(onDisk)) return false;
    } catch (const RunError& error) {
        ShowMessage(window(), FailureText(error, SaveFilePath,
                                          QStringLiteral("The savegame was not saved.")));
        return false;
    }
    emit statusMessage(QStringLiteral("Saved %1").arg(SaveFilePath), kSavedNoteMs);
    return true;
}

bool SavEdit::confirmOverwrite(const FileStamp& onDisk) {
    if (onDisk != Savegame().Loaded() &&
        !AskYesNo(window(), QStringLiteral("The file %1 has been changed on disk since it "
                                           "was loaded.\nOverwrite it with the savegame shown "
                                           "in the editor?")
                                .arg(SaveFilePath)))
        return false;
    // Asked about the file as it is now: a Save that made it 7,743 bytes long settles it.
    return onDisk.size == kSavegameSize ||
           AskYesNo(window(), QStringLiteral("The file %1 is not 7,743 bytes long, so it "
                                             "may not be a savegame.\nWrite the 7,743-byte "
                                             "savegame into it anyway?")
                                  .arg(SaveFilePath));
}

bool SavEdit::writeWithProgress(const FileStamp& onDisk) {
    // Only a file longer than a savegame takes time to copy; the dialog shows once a Save has
    // run for half a second, and the window keeps painting while it runs.
    DelayedProgress progress;
    progress.start(this, QStringLiteral("SaveProgress"));
    const QString what = QStringLiteral("Saving %1").arg(SaveFilePath);
    saving_ = true;
    const auto finished = qScopeGuard([this] { saving_ = false; });
    return Savegame().WriteSavegame(
        SaveFilePath.toStdString(),
        [&](std::uint64_t done, std::uint64_t total) {
            progress.report(what, done, total);
            // Until the dialog shows and blocks the input, only painting and the like run.
            QCoreApplication::processEvents(progress.dialog() ? QEventLoop::AllEvents
                                                              : QEventLoop::ExcludeUserInputEvents);
            return !progress.cancelled();
        },
        &onDisk);
}

void SavEdit::closeEvent(QCloseEvent* event) {
    // Closing in the middle of a Save would unload the file being copied.
    if (saving_) {
        event->ignore();
        return;
    }
    ChildForm::closeEvent(event);
}

void SavEdit::resizeEvent(QResizeEvent*) {
    Form_Resize();
}

void SavEdit::Form_Resize() {
    const int top = Px(kTabTop);
    tab_->setGeometry(0, top, width(), std::max(0, height() - top));
}

} // namespace rozo
