#pragma once
// What the program asks of the user beyond its forms: a file name to save to
// or to open, and a short message. Each goes through a hook, so that tests answer in place
// of the user and no platform dialog ever blocks them.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace clutchcast::ui {

// Asks where to save: the chosen path, or an empty string when the user
// cancelled. suggestedName is the file name offered; filter as QFileDialog's.
using TSaveFileNameAsker = std::function<QString(QWidget* parent, const QString& caption, const QString& suggestedName,
                                                 const QString& filter)>;
// Asks which existing file to open: its path, or an empty string when the
// user cancelled.
using TOpenFileNameAsker = std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;
// A message's icon: a notice, or a failure of what the user asked for.
enum class TMessageKind { Information, Warning };
// Shows a message with an OK button; its text can be selected and copied.
using TMessageShower = std::function<void(QWidget* parent, TMessageKind kind, const QString& text)>;

// Asks a yes-or-no question (the action named in the text): true for yes.
using TQuestionAsker = std::function<bool(QWidget* parent, const QString& text)>;

// Asks for one of several actions (the texts of their buttons) or none: the
// index of the action chosen, or -1 for Cancel.
using TChoiceAsker = std::function<int(QWidget* parent, const QString& text, const QStringList& choices)>;

// An empty function restores the platform's file dialog or message box.
void SetSaveFileNameAsker(TSaveFileNameAsker asker);
void SetMessageShower(TMessageShower shower);
void SetOpenFileNameAsker(TOpenFileNameAsker asker);
void SetQuestionAsker(TQuestionAsker asker);
void SetChoiceAsker(TChoiceAsker asker);

[[nodiscard]] QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                                      const QString& filter);
[[nodiscard]] QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filter);
void ShowMessage(QWidget* parent, TMessageKind kind, const QString& text);
// The default answer is no, so that Enter on a question destroys nothing.
[[nodiscard]] bool AskQuestion(QWidget* parent, const QString& text);
// Cancel is the default, so that Enter changes nothing.
[[nodiscard]] int AskChoice(QWidget* parent, const QString& text, const QStringList& choices);

}  // namespace clutchcast::ui
