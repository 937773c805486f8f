/*
 * A tabbed container laid out by hand: a tab bar across the top and one page widget per tab, each
 * covering the whole widget, with only the current tab's page visible. The bar's currentChanged
 * signal drives which page shows, and the bar is raised after every change so it stays above the
 * pages.
 */
#include "SSTab.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace rozo {

SSTab::SSTab(QWidget* parent) : QWidget(parent), tabBar_(new QTabBar(this)) {
    tabBar_->setObjectName(QStringLiteral("TabStrip"));
    tabBar_->setExpanding(true);
    tabBar_->setDrawBase(false);
    connect(tabBar_, &QTabBar::currentChanged, this, [this] { showCurrentPage(); });
}

QWidget* SSTab::addPage(const QString& caption) {
    auto* page = new QWidget(this);
    // Pages cover the tab strip too; the raised bar sits over their top.
    page->setGeometry(rect());
    pages_.append(page);
    tabBar_->addTab(caption);
    tabBar_->raise();
    showCurrentPage();
    return page;
}

QWidget* SSTab::page(int index) const {
    // An index out of range gives null.
    return pages_.value(index);
}
int SSTab::pageCount() const {
    return int(pages_.size());
}
int SSTab::currentIndex() const {
    return tabBar_->currentIndex();
}
void SSTab::setCurrentIndex(int index) {
    tabBar_->setCurrentIndex(index);
}

void SSTab::showCurrentPage() {
    for (int i = 0; i < pages_.size(); ++i)
        pages_[i]->setVisible(i == tabBar_->currentIndex());
    tabBar_->raise();
}

void SSTab::resizeEvent(QResizeEvent*) {
    tabBar_->setGeometry(0, 0, width(), tabBar_->sizeHint().height());
    for (QWidget* page : pages_)
        page->setGeometry(rect());
}

void SSTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame begins on the bar's last row of pixels, so it meets the tabs without a gap.
    frame.rect = rect().adjusted(0, tabBar_->height() - 1, 0, 0);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

} // namespace rozo
