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

    // As tall as the note needs at the width it has, not at the narrow width a wrapping
    // label would choose for itself.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The bar's layouts would otherwise ask for the height at a width of their own choosing.
    bool hasHeightForWidth() const override { return false; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int neededHeight() const;
    QString note_;
};

} // namespace rozo
