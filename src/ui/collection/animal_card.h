#pragma once
// One animal's card beside the table: its record, its family (parents, mates,
// offspring, clutches; every animal and clutch a link) and, per gene in play,
// its chance with the why: what its claims or parents alone say, what it is
// now, and the records that moved it, as the companion's `show` tells it.

#include <QTextBrowser>

#include <string>
#include <string_view>

#include "engine/family/collection.h"

class QUrl;

namespace clutchcast {
class TFamilyChances;
}

namespace clutchcast::ui {

class TAnimalCard : public QTextBrowser {
    Q_OBJECT
public:
    explicit TAnimalCard(QWidget* parent = nullptr);

    // chances may be null when they cannot be reckoned, or while they are
    // (reckoning); id 0 (or an id the collection lacks) empties the card.
    void ShowAnimal(const TCollection& collection, const TFamilyChances* chances, TAnimalId id,
                    std::string_view decimalSeparator, bool reckoning = false);

signals:
    void animalLinkActivated(qint64 id);
    void clutchLinkActivated(qint64 id);
    // "Record Blaze as het Amel" under a clash that proves it.
    void mustCarryLinkActivated(qint64 id, int gene);

private:
    void LinkClicked(const QUrl& link);
};

}  // namespace clutchcast::ui
