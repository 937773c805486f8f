#pragma once
// The status bar's note: shown whole, on a second line (or more) where one is too short.

#include <QLabel>

namespace rozo {

class NoteLabel : public QLabel {
    Q_OBJECT
  public:
    explicit NoteLabel(QWidget* parent = nullptr);

    // Paths may break after each '/', so that a long one wraps as well.
    void setNote(const QString& text);
    QString note() const { return note_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitHeight();
    QString note_;
};

} // namespace rozo
