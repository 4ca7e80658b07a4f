#include "ui/collection/animal_card.h"

#include <QUrl>

#include <algorithm>
#include <vector>

#include "engine/family/family_chances.h"
#include "engine/family/id_index.h"
#include "engine/words/family_texts.h"
#include "store/record_words.h"
#include "store/trait_text.h"

namespace clutchcast::ui {

namespace {

QString Html(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

const TAnimal* ById(const TCollection& collection, TAnimalId id)
{
    return FindAnimal(collection.Animals, id);
}

QString AnimalLink(const TCollection& collection, TAnimalId id)
{
    const TAnimal* animal = ById(collection, id);
    if (animal == nullptr) {
        return {};
    }
    return QStringLiteral("<a href=\"animal:%1\">%2</a>").arg(id).arg(Html(animal->Name));
}

QString Joined(const QStringList& items)
{
    return items.isEmpty() ? QStringLiteral("none") : items.join(QStringLiteral(", "));
}

}  // namespace

TAnimalCard::TAnimalCard(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TAnimalCard::LinkClicked);
}

void TAnimalCard::LinkClicked(const QUrl& link)
{
    if (link.scheme() == QStringLiteral("carries")) {
        // "carries:ID-GENE": record what a clash proves.
        const QStringList parts = link.path().split(QLatin1Char('-'));
        bool idOk = false;
        bool geneOk = false;
        const qint64 id = parts.value(0).toLongLong(&idOk);
        const int gene = parts.value(1).toInt(&geneOk);
        if (parts.size() == 2 && idOk && geneOk) {
            emit mustCarryLinkActivated(id, gene);
        }
        return;
    }
    bool ok = false;
    const qint64 id = link.path().toLongLong(&ok);
    if (!ok) {
        return;
    }
    if (link.scheme() == QStringLiteral("animal")) {
        emit animalLinkActivated(id);
    } else if (link.scheme() == QStringLiteral("clutch")) {
        emit clutchLinkActivated(id);
    }
}

void TAnimalCard::ShowAnimal(const TCollection& collection, const TFamilyChances* chances, TAnimalId id,
                             std::string_view decimalSeparator, bool reckoning)
{
    const TAnimal* animal = ById(collection, id);
    if (animal == nullptr) {
        clear();
        return;
    }
    QString html = QStringLiteral("<h3>%1</h3><p>%2, %3")
                       .arg(Html(animal->Name), Html(SexWord(animal->Sex)), Html(LooksText(animal->Looks)));
    if (!animal->Hets.empty()) {
        html += QStringLiteral(", ") + Html(ClaimsText(*animal));
    }
    html += QStringLiteral(", ") + Html(StatusWord(animal->Status));
    if (animal->Hatched) {
        html += QStringLiteral(", hatched %1").arg(*animal->Hatched);
    }
    html += QStringLiteral("</p>");

    QStringList mates;
    QStringList offspring;
    const auto addMate = [&](TAnimalId dam, TAnimalId sire) {
        const QString mate = AnimalLink(collection, dam == animal->Id ? sire : dam);
        if (!mate.isEmpty() && !mates.contains(mate)) {
            mates << mate;
        }
    };
    for (const TAnimal& other : collection.Animals) {
        if (other.Dam == animal->Id || other.Sire == animal->Id) {
            offspring << AnimalLink(collection, other.Id);
            addMate(other.Dam.value_or(0), other.Sire.value_or(0));
        }
    }
    QStringList clutches;
    for (const TClutch& clutch : collection.Clutches) {
        if (clutch.Dam != animal->Id && clutch.Sire != animal->Id) {
            continue;
        }
        addMate(clutch.Dam, clutch.Sire);
        QString title = AnimalLink(collection, clutch.Dam) + QStringLiteral(" \u00d7 ") +
                        AnimalLink(collection, clutch.Sire) +
                        QStringLiteral(", <a href=\"clutch:%1\">%2</a>")
                            .arg(clutch.Id)
                            .arg(clutch.Laid ? Html(*clutch.Laid) : QStringLiteral("laid: unknown"));
        if (clutch.Eggs) {
            title += QStringLiteral(", %1 eggs").arg(*clutch.Eggs);
        }
        if (!clutch.Babies.empty()) {
            title += QStringLiteral(", counted ") + Html(BabiesText(clutch.Babies));
        }
        clutches << title;
    }

    html += QStringLiteral("<p>");
    if (animal->Dam && animal->Sire) {
        html += QStringLiteral("Parents: %1 \u00d7 %2<br>")
                    .arg(AnimalLink(collection, *animal->Dam), AnimalLink(collection, *animal->Sire));
    } else {
        html += QStringLiteral("Parents: none recorded (a founder)<br>");
    }
    html += QStringLiteral("Mates: %1<br>Offspring: %2</p>").arg(Joined(mates), Joined(offspring));
    if (!clutches.isEmpty()) {
        html += QStringLiteral("<p>Clutches:</p><ul><li>") + clutches.join(QStringLiteral("</li><li>")) +
                QStringLiteral("</li></ul>");
    }
    if (!animal->Notes.empty()) {
        // The keeper's line breaks stay.
        html += QStringLiteral("<p>Notes: %1</p>")
                    .arg(Html(animal->Notes).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }

    if (chances != nullptr) {
        QString genes;
        for (int gene = 0; gene < kGeneCount; ++gene) {
            if (animal->Looks.Contains(static_cast<unsigned>(gene))) {
                continue;
            }
            const TWhy why = chances->Why(animal->Id, gene);
            if (!GeneInPlay(why)) {
                continue;
            }
            genes += QStringLiteral("<li>het %1: %2 from its claims or parents alone, now <b>%3</b>")
                         .arg(Html(TraitName.at(static_cast<std::size_t>(gene))),
                              Html(WhyChanceText(why.Before, decimalSeparator)),
                              Html(WhyChanceText(why.Now, decimalSeparator)));
            if (!why.Moves.empty()) {
                genes += QStringLiteral("<ul>");
                for (const TWhyRecord& move : why.Moves) {
                    genes += QStringLiteral("<li>%1 (without it %2)</li>")
                                 .arg(Html(move.Record.Phrase), Html(ChanceText(move.Without, decimalSeparator)));
                }
                genes += QStringLiteral("</ul>");
            }
            // What the clash proves of a silent founder, recorded in one click.
            for (const TRecordNote& note : why.Now.ClashRecords) {
                const TAnimal* founder = note.MustCarry ? ById(collection, note.Animal) : nullptr;
                if (founder != nullptr) {
                    genes += QStringLiteral("<p><a href=\"carries:%1-%2\">Record %3 as het %4</a></p>")
                                 .arg(founder->Id)
                                 .arg(gene)
                                 .arg(Html(founder->Name), Html(TraitName.at(static_cast<std::size_t>(gene))));
                }
            }
            genes += QStringLiteral("</li>");
        }
        if (!genes.isEmpty()) {
            html += QStringLiteral("<p>Genes in play:</p><ul>") + genes + QStringLiteral("</ul>");
        }
    } else if (reckoning) {
        html += QStringLiteral("<p>The chances are being reckoned\u2026</p>");
    } else {
        html += QStringLiteral("<p>The chances cannot be reckoned for this collection.</p>");
    }
    setHtml(html);
}

}  // namespace clutchcast::ui
