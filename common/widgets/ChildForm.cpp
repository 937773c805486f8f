/*
 * Runs the load, show and close cycle of a child window in the multi-document area. showIn builds
 * the frame once and calls the subclass's Form_Load only while the form is not loaded; a RunError
 * or abandonLoad leaves it hidden and unloaded. closeEvent asks offerToSave first and, when the
 * close may go on, clears the held file and calls Form_Unload, so the next showIn loads again.
 */
#include "ChildForm.h"

#include "Messages.h"
#include "RunError.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace rozo {

ChildForm::ChildForm(QWidget* parent) : QWidget(parent) {}

bool ChildForm::showIn(QMdiArea* area, const QString& file) {
    // A show arriving while Form_Load lets events run would start a second load over the first; it
    // is refused.
    if (loading_) return false;
    if (!subWindow_) {
        // Our own frame, without delete-on-close: the form outlives being closed.
        subWindow_ = new QMdiSubWindow;
        subWindow_->setWidget(this);
        area->addSubWindow(subWindow_);
        subWindow_->adjustSize();
        subWindow_->hide();
    }
    if (!loaded_) {
        // Every load starts in a normal frame at the design size, not the last one's.
        if (subWindow_->windowState() != Qt::WindowNoState)
            subWindow_->setWindowState(Qt::WindowNoState);
        resize(designSize_);
        subWindow_->adjustSize();
        loadingFile_ = file;
        loading_ = true;
        abandoned_ = false;
        try {
            Form_Load();
        } catch (const RunError& error) {
            // Cleared before the message box runs its own event loop, so a show during that box is
            // not refused.
            loading_ = false;
            subWindow_->hide();
            ShowMessage(area, FailureText(error, loadingFile()));
            return false;
        }
        loading_ = false;
        if (abandoned_) {
            subWindow_->hide(); // a form that did not load is never shown
            return false;
        }
        loaded_ = true;
        held_ = loadingFile();
        emit heldFileChanged();
    }
    subWindow_->show();
    show();
    area->setActiveSubWindow(subWindow_);
    subWindow_->raise();
    return true;
}

bool ChildForm::offerToSave() {
    // An unloaded form, or one without edits, closes without a question.
    if (!loaded_ || !hasUnsavedChanges()) return true;
    const QString text =
        QStringLiteral("The changes to the file %1 have not been saved.").arg(heldFile());
    switch (AskSaveDiscardCancel(this, text)) {
    case SaveChoice::Save:
        // A failed save returns false, which keeps the form open.
        return saveChanges();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void ChildForm::closeEvent(QCloseEvent* event) {
    if (!offerToSave()) {
        // Ignoring the event keeps the window open and still loaded.
        event->ignore();
        return;
    }
    // Only a loaded form unloads; closing a form that never loaded just accepts.
    if (loaded_) {
        loaded_ = false;
        held_.clear();
        Form_Unload();
        emit heldFileChanged();
    }
    event->accept();
}

} // namespace rozo
