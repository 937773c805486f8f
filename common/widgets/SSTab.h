#pragma once
// A tab control whose pages cover the whole control, tab row included, so that controls on a
// page are placed in the control's own coordinates. Only the current page is visible.

#include <QWidget>

class QTabBar;

namespace rozo {

class SSTab : public QWidget {
    Q_OBJECT
  public:
    explicit SSTab(QWidget* parent = nullptr);

    // Adds a page with a caption and returns it; place controls on it in control coordinates.
    QWidget* addPage(const QString& caption);
    QWidget* page(int index) const;
    int pageCount() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QTabBar* tabBar() const { return tabBar_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void showCurrentPage();

    QTabBar* tabBar_;
    QList<QWidget*> pages_;
};

} // namespace rozo
