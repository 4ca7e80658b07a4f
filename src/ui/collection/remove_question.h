#pragma once
// What removing an animal asks: a parent of babies or clutches stays, since
// their records name it (the store refuses to remove it), so the question
// names them and offers to mark it sold or deceased instead.

#include <QString>
#include <QStringList>

#include <vector>

#include "engine/family/collection.h"

class QWidget;

namespace clutchcast::ui {

enum class TRemoveAnswer { Cancel, Remove, MarkSold, MarkDeceased };

// A parent's question has a button per answer (Cancel aside); any other
// animal's is a yes-or-no question whose yes removes it.
struct TRemoveQuestion {
    QString Text;
    std::vector<TRemoveAnswer> Answers;
    QStringList Buttons;
};

[[nodiscard]] TRemoveQuestion RemoveQuestion(const TCollection& collection, const TAnimal& animal);
// Asks it: AskChoice for a parent, AskQuestion for any other animal.
[[nodiscard]] TRemoveAnswer AskRemoveAnimal(QWidget* parent, const TCollection& collection, const TAnimal& animal);

}  // namespace clutchcast::ui
