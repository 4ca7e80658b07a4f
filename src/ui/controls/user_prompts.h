#pragma once
// What the program asks of the user beyond its forms: a file name to save to
// and a short message. Each goes through a hook, so that tests answer in place
// of the user and no platform dialog ever blocks them.

#include <QString>

#include <functional>

class QWidget;

namespace clutchcast::ui {

// Asks where to save: the chosen path, or an empty string when the user
// cancelled. suggestedName is the file name offered; filter as QFileDialog's.
using TSaveFileNameAsker = std::function<QString(QWidget* parent, const QString& caption, const QString& suggestedName,
                                                 const QString& filter)>;
// A message's icon: a notice, or a failure of what the user asked for.
enum class TMessageKind { Information, Warning };
// Shows a message with an OK button; its text can be selected and copied.
using TMessageShower = std::function<void(QWidget* parent, TMessageKind kind, const QString& text)>;

// An empty function restores the platform's file dialog or message box.
void SetSaveFileNameAsker(TSaveFileNameAsker asker);
void SetMessageShower(TMessageShower shower);

[[nodiscard]] QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName,
                                      const QString& filter);
void ShowMessage(QWidget* parent, TMessageKind kind, const QString& text);

}  // namespace clutchcast::ui
