/*
 * Renders one animal as an HTML page in a text browser and turns clicks on its links into signals.
 * ShowAnimal takes the wording from AnimalCardWords, escapes it and writes links whose scheme
 * names what they lead to. LinkClicked parses those same links, so the formats written and read
 * must change together. The browser's own navigation is off; acting on a link is left to whoever
 * is connected to the signals.
 */
#include "ui/collection/animal_card.h"

#include <QUrl>

#include <optional>
#include <vector>

#include "engine/family/family_chances.h"
#include "store/animal_words.h"

namespace clutchcast::ui {

namespace {

// Text of the records is escaped here before it enters the page, so a '<' in a name shows as
// typed. The length is passed along because a string_view need not end in a null character.
QString Html(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

// Empty for none.
QString AnimalLink(const TAnimal* animal)
{
    if (animal == nullptr) {
        return {};
    }
    // Chained arg() calls fill the lowest place left, so the id, which is only digits, goes in
    // first; a "%1" inside the name is then left alone.
    return QStringLiteral("<a href=\"animal:%1\">%2</a>").arg(animal->Id).arg(Html(animal->Name));
}

QString Joined(const QStringList& items)
{
    return items.isEmpty() ? QStringLiteral("none") : items.join(QStringLiteral(", "));
}

}  // namespace

TAnimalCard::TAnimalCard(QWidget* parent) : QTextBrowser(parent)
{
    // With this off, a click only emits anchorClicked; otherwise the browser would try to load a
    // link such as "animal:7" as a document in place of the card.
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
        // value() gives an empty string for a missing part, which fails to parse, so "carries:12"
        // emits nothing while "carries:12-3" emits id 12 and gene 3.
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
    const std::optional<TAnimalWords> card = AnimalCardWords(collection, chances, id, decimalSeparator);
    if (!card) {
        clear();
        return;
    }
    const TAnimal& animal = *card->Animal;
    const auto links = [](const std::vector<const TAnimal*>& animals) {
        QStringList items;
        for (const TAnimal* each : animals) {
            items << AnimalLink(each);
        }
        return Joined(items);
    };
    QString html = QStringLiteral("<h3>%1</h3><p>%2</p>").arg(Html(animal.Name), Html(card->Summary));
    html += QStringLiteral("<p>");
    if (card->Dam != nullptr) {
        html += QStringLiteral("Parents: %1 \u00d7 %2<br>").arg(AnimalLink(card->Dam), AnimalLink(card->Sire));
    } else {
        html += QStringLiteral("Parents: %1<br>").arg(Html(kFounderParents));
    }
    html += QStringLiteral("Mates: %1<br>Offspring: %2</p>").arg(links(card->Mates), links(card->Offspring));
    if (!card->Clutches.empty()) {
        QStringList clutches;
        for (const TClutchWords& words : card->Clutches) {
            const TClutch& clutch = *words.Clutch;
            // A clutch without a laying date still gets link text, as there would be nothing to
            // click otherwise.
            clutches << AnimalLink(words.Dam) + QStringLiteral(" \u00d7 ") + AnimalLink(words.Sire) +
                            QStringLiteral(", <a href=\"clutch:%1\">%2</a>")
                                .arg(clutch.Id)
                                .arg(clutch.Laid ? Html(*clutch.Laid) : QStringLiteral("laid: unknown")) +
                            Html(words.Details);
        }
        html += QStringLiteral("<p>Clutches:</p><ul><li>") + clutches.join(QStringLiteral("</li><li>")) +
                QStringLiteral("</li></ul>");
    }
    if (!animal.Notes.empty()) {
        // The keeper's line breaks stay.
        html += QStringLiteral("<p>Notes: %1</p>")
                    .arg(Html(animal.Notes).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }

    // Three endings: chances given lists the genes, none yet while reckoning says to wait, and
    // none without reckoning says they cannot be had.
    if (chances != nullptr) {
        QString genes;
        for (const TGeneWords& gene : card->Genes) {
            genes += QStringLiteral("<li>%1<b>%2</b>").arg(Html(gene.Head), Html(gene.Now));
            if (!gene.Moves.empty()) {
                genes += QStringLiteral("<ul>");
                for (const TWhyMoveWords& move : gene.Moves) {
                    genes += QStringLiteral("<li>%1</li>").arg(Html(move.Line));
                }
                genes += QStringLiteral("</ul>");
            }
            // What the clash proves of a silent founder, recorded in one click.
            for (const TAnimal* founder : gene.MustCarry) {
                // LinkClicked splits this link at the '-'. Name and trait go in together in the
                // last arg(), so neither is searched for places to fill.
                genes += QStringLiteral("<p><a href=\"carries:%1-%2\">Record %3 as het %4</a></p>")
                             .arg(founder->Id)
                             .arg(gene.Why.Now.Gene)
                             .arg(Html(founder->Name), Html(gene.Trait));
            }
            genes += QStringLiteral("</li>");
        }
        // With no gene in play the heading is left out too.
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
