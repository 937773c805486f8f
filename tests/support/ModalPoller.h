#pragma once
// Drives the real modal dialogs while a test runs code that opens them: every 10 ms it looks at
// QApplication::activeModalWidget() from whatever event loop runs, the dialog's own included.
//
// ModalPoller acts once on the next modal dialog that is not a message box (an open dialog, a
// progress dialog). It lives on the stack: if a dialog is still open at the deadline it is
// rejected and the test fails, and a dialog that never appeared fails the test too.
//
// BoxAnswerer answers every message box that opens while it lives, as a user would: it records
// the box's text and presses `answer` where the box offers it, else the box's only or escape
// button (OK, Cancel). Boxes with one button are messages, the others questions.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace rozo::test {

class ModalPoller {
  public:
    explicit ModalPoller(std::function<void(QWidget*)> act, int deadlineMs = 10000)
        : act_(std::move(act)), deadlineMs_(deadlineMs) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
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
        if (modal && !acted_ && !qobject_cast<QMessageBox*>(modal)) {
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

// Types `path` into the open dialog's name box and presses Return, or cancels the dialog when
// `path` is empty: a user's choice in the real dialog.
inline std::function<void(QWidget*)> ChoosePath(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog) << "expected the open dialog, found "
                            << modal->metaObject()->className();
        if (path.isEmpty()) return dialog->reject();
        // The dialog's own name box; its name is Qt's, found by type should it change.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) name = dialog->findChild<QLineEdit*>();
        ASSERT_TRUE(name);
        // With the focus elsewhere, the dialog rewrites the box from its list's selection.
        name->setFocus();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

class BoxAnswerer {
  public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::No) : answer(answer) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
        timer_.start(10);
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    QMessageBox::StandardButton answer;
    QStringList messages;  // boxes with one button, in order
    QStringList questions; // boxes with a choice, in order
    // Called with each box before it is answered, to look at it as the user sees it.
    std::function<void(QMessageBox*)> onBox;

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered_) return;
        answered_ = box;
        const QList<QAbstractButton*> buttons = box->buttons();
        (buttons.size() > 1 ? questions : messages) << box->text();
        if (onBox) onBox(box);
        QAbstractButton* press = box->button(answer);
        if (!press) press = buttons.size() == 1 ? buttons.first() : box->escapeButton();
        if (press)
            press->click();
        else
            box->reject();
    }

    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

} // namespace rozo::test
