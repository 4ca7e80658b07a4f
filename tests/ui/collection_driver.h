#pragma once
// Drives the collection window's dialogs as a keeper would: finds controls by
// name, types into pickers, presses OK and runs a modal dialog's steps.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace collection_driver {

// The named child of parent; a test that asks for one that is not there stops.
template <class T>
T* In(const QWidget* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (child == nullptr) {
        qFatal("no %s", qPrintable(name));
    }
    return child;
}

// Waits for the work in the background (the chances, planning, import) to
// end, then lets what it sent reach the window: an answer that must not show
// has then had every chance to.
inline void FinishBackgroundWork()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The refusal a dialog shows beside its fields, or nothing.
inline QString ErrorText(const QDialog* dialog)
{
    const auto* label = In<QLabel>(dialog, QStringLiteral("lbError"));
    return label->isVisible() ? label->text() : QString();
}

inline void PressOk(QDialog* dialog)
{
    QTest::mouseClick(In<QDialogButtonBox>(dialog, {})->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

inline void Type(QComboBox* picker, const QString& text)
{
    picker->lineEdit()->clear();
    QTest::keyClicks(picker->lineEdit(), text);
}

// Runs drive on the next modal dialog once its loop runs, after open (a key
// press, an action) opened it.
inline void WithDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& drive)
{
    bool ran = false;
    // A timer owned here, not a single-shot lambda: the analyser took the
    // latter for a leak inside Qt.
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        ran = true;
        drive(dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    driver.start(0);
    open();
    QVERIFY(ran);
}

inline void WithDialog(QAction* action, const std::function<void(QDialog*)>& drive)
{
    WithDialog([action] { action->trigger(); }, drive);
}

}  // namespace collection_driver
