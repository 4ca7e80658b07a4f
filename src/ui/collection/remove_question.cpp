/*
 * Builds the wording and the possible answers for taking one animal out of the collection, then
 * puts the question to the user and turns the reply into a single answer. RemoveQuestion only
 * reads the collection, so the wording can be had without opening a dialog. AskRemoveAnimal relies
 * on two things it sets up: Buttons is empty just for the plain yes-or-no case, and otherwise
 * Buttons and Answers are filled in step, so a button's index is also its answer's index.
 */
#include "ui/collection/remove_question.h"

#include "store/record_words.h"
#include "ui/collection/collection_widgets.h"
#include "ui/controls/user_prompts.h"

namespace clutchcast::ui {

namespace {

// Named up to a few; past them, how many more.
constexpr qsizetype kNamed = 4;

// Five items come out as the first four and "1 more", joined by semicolons; four or fewer are all
// named.
QString Listed(const QStringList& items)
{
    QStringList shown = items.mid(0, kNamed);
    if (items.size() > kNamed) {
        shown << QStringLiteral("%1 more").arg(items.size() - kNamed);
    }
    return shown.join(QStringLiteral("; "));
}

QString Quoted(const QString& name)
{
    return QStringLiteral("\u201c%1\u201d").arg(name);
}

}  // namespace

TRemoveQuestion RemoveQuestion(const TCollection& collection, const TAnimal& animal)
{
    const QString name = Quoted(QString::fromStdString(animal.Name));
    QStringList babies;
    for (const TAnimal& other : collection.Animals) {
        if (other.Dam == animal.Id || other.Sire == animal.Id) {
            babies << QString::fromStdString(other.Name);
        }
    }
    QStringList clutches;
    for (const TClutch& clutch : collection.Clutches) {
        if (clutch.Dam == animal.Id || clutch.Sire == animal.Id) {
            clutches << QStringLiteral("%1 \u00d7 %2, %3")
                            .arg(AnimalName(collection, clutch.Dam), AnimalName(collection, clutch.Sire),
                                 clutch.Laid ? QString::fromStdString(*clutch.Laid) : QStringLiteral("laid: unknown"));
        }
    }
    TRemoveQuestion question;
    // Buttons stays empty on this path, which is how AskRemoveAnimal knows to ask yes or no.
    if (babies.isEmpty() && clutches.isEmpty()) {
        question.Text = QStringLiteral("Remove %1 from the collection?").arg(name);
        question.Answers = {TRemoveAnswer::Remove};
        return question;
    }
    QStringList records;
    if (!babies.isEmpty()) {
        records << QStringLiteral("%1 %2 (%3)")
                       .arg(babies.size())
                       .arg(babies.size() == 1 ? QStringLiteral("baby") : QStringLiteral("babies"), Listed(babies));
    }
    if (!clutches.isEmpty()) {
        records << QStringLiteral("%1 %2 (%3)")
                       .arg(clutches.size())
                       .arg(clutches.size() == 1 ? QStringLiteral("clutch") : QStringLiteral("clutches"),
                            Listed(clutches));
    }
    // Both texts go in with one arg call, so a "%2" inside an animal's name is left as it is and
    // not taken for a placeholder.
    question.Text = QStringLiteral("%1 is the parent of %2, whose records name it, so it stays in the collection. "
                                   "Mark it as no longer kept instead?")
                        .arg(name, records.join(QStringLiteral(" and of ")));
    // The status the animal already has is not offered: a sold one gets only the deceased button,
    // one that is neither gets both. At most one is skipped, so a parent's question has at least
    // one button.
    for (const TStatus status : {TStatus::Sold, TStatus::Deceased}) {
        if (animal.Status != status) {
            question.Answers.push_back(status == TStatus::Sold ? TRemoveAnswer::MarkSold : TRemoveAnswer::MarkDeceased);
            question.Buttons << QStringLiteral("Mark %1").arg(QString::fromUtf8(StatusWord(status).data()));
        }
    }
    return question;
}

TRemoveAnswer AskRemoveAnimal(QWidget* parent, const TCollection& collection, const TAnimal& animal)
{
    const TRemoveQuestion question = RemoveQuestion(collection, animal);
    if (question.Buttons.isEmpty()) {
        return AskQuestion(parent, question.Text) ? TRemoveAnswer::Remove : TRemoveAnswer::Cancel;
    }
    const int chosen = AskChoice(parent, question.Text, question.Buttons);
    // A negative choice, or one past the answers, counts as Cancel, so nothing is changed without
    // a definite reply.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= question.Answers.size()) {
        return TRemoveAnswer::Cancel;
    }
    return question.Answers.at(static_cast<std::size_t>(chosen));
}

}  // namespace clutchcast::ui
