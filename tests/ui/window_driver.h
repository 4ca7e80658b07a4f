#pragma once
// Drives the real main window as a keeper would and reads back what it shows.

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <initializer_list>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "ui/main_form.h"

namespace window_driver {

// What every window test sets up first: the stand-in fonts, the C locale (so
// percentages read with a full stop, whatever the tester's own setting) and a
// reporter that fails the test on any error escaping a handler.
inline void PrepareWindowTests()
{
    clutchcast::ui::look::InstallFontSubstitutes();
    qputenv("LC_ALL", "C");
    QLocale::setDefault(QLocale::c());
    clutchcast::ui::SetErrorReporter([](const QString& message) { QFAIL(qPrintable(message)); });
}

// Sets environment variables ("" unsets one) for its lifetime, then puts
// back what was there.
class TEnvironmentOverride {
public:
    explicit TEnvironmentOverride(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            Set(name, value);
        }
    }
    ~TEnvironmentOverride()
    {
        for (const TSaved& saved : saved_) {
            Set(saved.name, saved.wasSet ? saved.value.constData() : "");
        }
    }
    TEnvironmentOverride(const TEnvironmentOverride&) = delete;
    TEnvironmentOverride& operator=(const TEnvironmentOverride&) = delete;

private:
    struct TSaved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    static void Set(const char* name, const char* value)
    {
        if (*value == '\0') {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    std::vector<TSaved> saved_;
};

using clutchcast::ui::TfrmMain;
using clutchcast::ui::TRadioGroup;
using clutchcast::ui::TStringGrid;

template <class T>
T* Control(const TfrmMain& window, const QString& name)
{
    T* control = window.findChild<T*>(name);
    if (control == nullptr) {
        qFatal("no control named %s", qPrintable(name));
    }
    return control;
}

inline QCheckBox* Box(const TfrmMain& window, const QString& name)
{
    return Control<QCheckBox>(window, name);
}

// A mouse click on the box's indicator.
inline void Click(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

inline void ClickBox(const TfrmMain& window, const QString& name)
{
    Click(Box(window, name));
}

// Ticks (or unticks) the boxes in turn; returns how many calculations ran.
inline int ClickBoxes(TfrmMain& window, const QStringList& names)
{
    const int before = window.CalculationCount();
    for (const QString& name : names) {
        ClickBox(window, name);
    }
    return window.CalculationCount() - before;
}

inline void ClickItem(const TfrmMain& window, const QString& group, int item)
{
    QRadioButton* button = Control<TRadioGroup>(window, group)->Button(item);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

inline void ClickButton(const TfrmMain& window, const QString& name)
{
    QTest::mouseClick(Control<QPushButton>(window, name), Qt::LeftButton);
}

// The memo's lines as the user sees them.
inline QStringList MemoLines(const TfrmMain& window)
{
    const QString text = Control<QPlainTextEdit>(window, QStringLiteral("mmResult"))->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

inline QString LabelText(const TfrmMain& window, const QString& name)
{
    return Control<QLabel>(window, name)->text();
}

inline QStringList TickedBoxes(const TfrmMain& window)
{
    QStringList names;
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        if (box->isChecked()) {
            names << box->objectName();
        }
    }
    names.sort();
    return names;
}

inline QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

}  // namespace window_driver
