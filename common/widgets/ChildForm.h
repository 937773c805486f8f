#pragma once
// A child window of the main window's multi-document area. It is created once and kept for the
// run; showing it loads the file it is handed when it is not loaded, and otherwise only brings it
// to the front. Closing it unloads it. A form whose load fails shows one message and stays hidden
// and unloaded, so the next show tries again.

#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace rozo {

class ChildForm : public QWidget {
    Q_OBJECT
  public:
    explicit ChildForm(QWidget* parent = nullptr);

    bool isLoaded() const { return loaded_; }
    bool isLoading() const { return loading_; }
    // The full path handed to the show that loads the form. It is fixed for the whole load, so
    // that nothing the user does while the load lets events run changes which file it reads.
    const QString& loadingFile() const { return loadingFile_; }

    // Shows the form inside `area` and makes it the active window, loading `file` (a full path)
    // first when it is not loaded; an open form keeps the file it holds. A load opens the frame
    // at the design size, whatever it was before. A show while the form is still loading does
    // nothing. Returns whether the form is showing afterwards.
    bool showIn(QMdiArea* area, const QString& file);

    // The frame the form lives in once shown, or null.
    QMdiSubWindow* subWindow() const { return subWindow_; }

    // The client size the form is designed for; its frame opens at this size.
    QSize sizeHint() const override { return designSize_; }

    // The full path of the file the form holds, empty when it holds none: by default the file
    // its last load read, until it is closed.
    virtual QString heldFile() const { return held_; }
    // Whether closing the form now would discard edits that differ from its file.
    virtual bool hasUnsavedChanges() const { return false; }
    // Saves the edits as the form's own Save does; false when the save failed or was refused
    // (the form has told the user why).
    virtual bool saveChanges() { return true; }
    // When closing would discard edits, asks Save, Discard or Cancel. True when the close may go
    // on (nothing unsaved, saved, or discarded), false when the user cancelled or the save failed.
    bool offerToSave();

  signals:
    // A short note for the main window's status bar; a timeout of 0 keeps it until replaced.
    void statusMessage(const QString& text, int timeoutMs);
    // The form loaded a file or was closed, so heldFile() may have changed.
    void heldFileChanged();

  protected:
    void setDesignSize(QSize size) {
        designSize_ = size;
        resize(size);
    }

    // Reads loadingFile() and fills the form; throws RunError on failure. The form is not
    // visible yet while it runs.
    virtual void Form_Load() = 0;
    // Runs when the user closes the form.
    virtual void Form_Unload() {}
    // Called from Form_Load when the load is given up without a failure (the program is
    // ending): the form stays hidden and unloaded, and nothing is reported.
    void abandonLoad() { abandoned_ = true; }

    void closeEvent(QCloseEvent* event) override;

  private:
    QMdiSubWindow* subWindow_ = nullptr;
    QSize designSize_;
    QString held_;
    QString loadingFile_;
    bool loaded_ = false;
    bool loading_ = false;
    bool abandoned_ = false;
};

} // namespace rozo
