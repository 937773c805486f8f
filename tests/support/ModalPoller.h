#pragma once
// Acts once on the next modal dialog while a test runs code that opens one. Lives on the
// stack: if the dialog is still open at the deadline it is rejected and the test fails, and a
// dialog that never appeared fails the test too.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace rozo::test {

class ModalPoller {
  public:
    explicit ModalPoller(std::function<void(QWidget*)> act, int deadlineMs = 10000)
        : act_(std::move(act)), deadlineMs_(deadlineMs) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    ~ModalPoller() {
        timer_.stop();
        EXPECT_TRUE(acted_) << "no modal dialog appeared";
    }
    ModalPoller(const ModalPoller&) = delete;
    ModalPoller& operator=(const ModalPoller&) = delete;

  private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !acted_) {
            acted_ = true;
            act_(modal);
            return;
        }
        if (clock_.elapsed() > deadlineMs_) {
            timer_.stop();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                ADD_FAILURE() << "the dialog was still open at the deadline";
                dialog->reject();
            }
        }
    }

    std::function<void(QWidget*)> act_;
    int deadlineMs_;
    QElapsedTimer clock_;
    QTimer timer_;
    bool acted_ = false;
};

} // namespace rozo::test
