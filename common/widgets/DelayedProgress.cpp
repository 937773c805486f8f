/*
 * Shows a task's progress dialog only once the task has run for the delay. start resets the clock
 * and drops any earlier dialog; report creates the dialog on its first call after the delay and
 * maps done of total onto a fixed bar scale; finish invalidates the clock and deletes the dialog,
 * after which report does nothing until the next start.
 */
#include "DelayedProgress.h"

#include <QProgressDialog>
#include <algorithm>

namespace rozo {
namespace {

// A fixed bar range, so 64-bit counts map onto the dialog's int values.
constexpr int kSteps = 1000;

} // namespace

void DelayedProgress::start(QWidget* parent, const QString& name) {
    finish();
    parent_ = parent;
    name_ = name;
    cancelled_ = false;
    clock_.start();
}

void DelayedProgress::report(const QString& what, std::uint64_t done, std::uint64_t total) {
    if (!clock_.isValid()) return;
    if (!dialog_) {
        if (clock_.elapsed() < delayMs_) return;
        dialog_ = new QProgressDialog(what, QStringLiteral("Cancel"), 0, kSteps,
                                      parent_ ? parent_->window() : nullptr);
        dialog_->setObjectName(name_);
        dialog_->setWindowTitle(QStringLiteral("RozodiVova"));
        dialog_->setWindowModality(Qt::WindowModal);
        // Reaching the maximum neither resets nor closes the dialog; only finish() removes it.
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumDuration(0);
        // Cancel pressed, the dialog closed, Escape: each gives the task up.
        // The dialog is the context: the connections go with it, and it goes before we do.
        QObject::connect(dialog_, &QProgressDialog::canceled, dialog_,
                         [this] { cancelled_ = true; });
        QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] { cancelled_ = true; });
        dialog_->show();
    }
    if (dialog_->labelText() != what) dialog_->setLabelText(what);
    // done is clamped to total and scaled: 3 of 8 gives 3 * 1000 / 8 = 375; a total of 0 shows 0.
    const int value = total == 0 ? 0 : int(std::min<std::uint64_t>(done, total) * kSteps / total);
    // Only a changed value is set, since setting one lets pending events run.
    if (value != dialog_->value()) dialog_->setValue(value);
}

bool DelayedProgress::cancelled() const {
    return cancelled_ || (dialog_ && dialog_->wasCanceled());
}

void DelayedProgress::finish() {
    clock_.invalidate();
    delete dialog_.data();
    dialog_ = nullptr;
}

} // namespace rozo
