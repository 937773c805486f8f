#pragma once
// A label for a file's full path in a narrow place: it shortens the path in the middle to fit,
// keeping the file's name in view, and holds the whole path in its text and tooltip.

#include <QLabel>

namespace rozo {

class PathLabel : public QLabel {
    Q_OBJECT
  public:
    explicit PathLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);

    // It asks for room for the whole path but makes do with very little.
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rozo
