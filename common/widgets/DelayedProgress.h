#pragma once
// The progress of a long task (a load, a save): nothing for the first moments, then a dialog
// with a bar and Cancel, so that a quick task never flashes a dialog and a slow one can be given
// up.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <cstdint>

class QWidget;

namespace rozo {

class DelayedProgress {
  public:
    // A task shows its progress once it has run this long.
    static constexpr int kDefaultDelayMs = 500;

    DelayedProgress() = default;
    ~DelayedProgress() { finish(); }
    DelayedProgress(const DelayedProgress&) = delete;
    DelayedProgress& operator=(const DelayedProgress&) = delete;

    void setDelay(int ms) { delayMs_ = ms; }

    // A task begins; its dialog, once due, is modal to `parent`'s window and is named `name`.
    void start(QWidget* parent, const QString& name);
    // `done` of `total` of the step `what` is done. Shows the dialog when it is due. Once the
    // dialog shows, a new value lets pending events run (Qt does so for a modal progress
    // dialog): the window's own input is blocked, but timers, paints, queued calls and the
    // other windows' events run, so the caller must be ready for them as when it lets events
    // run itself.
    void report(const QString& what, std::uint64_t done, std::uint64_t total);
    // True once the user pressed Cancel.
    bool cancelled() const;
    // The task is over: the dialog goes.
    void finish();

    // The dialog while it shows, else null.
    QProgressDialog* dialog() const { return dialog_; }

  private:
    QPointer<QWidget> parent_;
    QString name_;
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    int delayMs_ = kDefaultDelayMs;
    bool cancelled_ = false;
};

} // namespace rozo
