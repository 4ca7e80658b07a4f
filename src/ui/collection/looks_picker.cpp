/*
 * Keeps gene boxes and combination boxes in step. A box's toggled signal leads to BoxToggled(),
 * whose own setChecked() calls fire that signal again, so one click can run through nested calls;
 * tickedBy_ and following_ tell these calls what the others did. SetLooks() translates looks to
 * genes and leaves the boxes to SetGenes(). Genes() and Looks() read the gene boxes alone.
 */
#include "ui/collection/looks_picker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>

#include "engine/genetics/window_genes.h"

namespace clutchcast::ui {

TLooksPicker::TLooksPicker(const QString& prefix, QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    constexpr int kColumns = 4;
    for (int trait = 0; trait < kTraitCount; ++trait) {
        const auto index = static_cast<std::size_t>(trait);
        auto* box = new QCheckBox(QString::fromLatin1(TraitName.at(index)), this);
        box->setObjectName(prefix + QString::number(trait + 1));
        box->setToolTip(QString::fromLatin1(VisualCaption.at(index)));
        boxes_.at(index) = box;
        // The genes fill the first rows, the combinations the rows below.
        const int place = IsComboTrait(trait) ? trait + (kColumns - kGeneCount % kColumns) % kColumns : trait;
        // With nine genes in four columns the shift for combinations is (4 - 9 % 4) % 4 = 3, so
        // trait 9 lands on place 12: row 3, column 0. The outer remainder makes the shift 0 when
        // the genes end on a full row.
        grid->addWidget(box, place / kColumns, place % kColumns);
        connect(box, &QCheckBox::toggled, this, [this, trait](bool checked) { BoxToggled(trait, checked); });
    }
}

void TLooksPicker::BoxToggled(int trait, bool checked)
{
    TTraitSet& ticked = tickedBy_.at(static_cast<std::size_t>(trait));
    if (const auto parts = ComboParts(trait); parts && checked) {
        // Notes only the genes that were still unticked. If the first was ticked already and the
        // second was not, only the second is noted, and unticking the combination later leaves the
        // first alone.
        ticked = {};
        for (const int part : {parts->First, parts->Second}) {
            if (!Box(part)->isChecked()) {
                ticked.Include(static_cast<unsigned>(part));
                Box(part)->setChecked(true);
            }
        }
    } else if (parts && !checked) {
        // Copied before the entry is cleared. While following, nothing is taken: otherwise
        // unticking one gene would untick the combination, and that would drag its other gene
        // along.
        const TTraitSet taken = following_ ? TTraitSet() : ticked;
        ticked = {};
        for (const int part : {parts->First, parts->Second}) {
            // This combination's own box is already off when its signal arrives, so only other
            // ticked combinations can hold the gene.
            bool held = false;
            for (int combo = kGeneCount; combo < kTraitCount; ++combo) {
                const auto other = ComboParts(combo);
                held = held || (Box(combo)->isChecked() && (other->First == part || other->Second == part));
            }
            if (taken.Contains(static_cast<unsigned>(part)) && !held) {
                Box(part)->setChecked(false);
            }
        }
    }
    if (!IsComboTrait(trait) && !checked) {
        // Saved and put back, not simply set to false, because this can run inside SetGenes(),
        // which needs the flag to stay set until its loop ends.
        const bool was = following_;
        following_ = true;
        for (int combo = kGeneCount; combo < kTraitCount; ++combo) {
            const auto parts = ComboParts(combo);
            if (parts && (parts->First == trait || parts->Second == trait)) {
                Box(combo)->setChecked(false);
            }
        }
        following_ = was;
    }
    // Nested calls emit as well, so one click may send this several times with the boxes half
    // changed; the outermost call emits last, when they have settled.
    emit looksChanged();
}

TTraitSet TLooksPicker::Genes() const
{
    TTraitSet looks;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        if (Box(gene)->isChecked()) {
            looks.Include(static_cast<unsigned>(gene));
        }
    }
    return looks;
}

TLooks TLooksPicker::Looks() const
{
    TLooks looks;
    const TTraitSet genes = Genes();
    for (int gene = 0; gene < kGeneCount; ++gene) {
        if (genes.Contains(static_cast<unsigned>(gene))) {
            looks.Include(BuiltInWindowAlleles().at(static_cast<std::size_t>(gene)).Look);
        }
    }
    return looks;
}

void TLooksPicker::SetLooks(const TLooks& looks)
{
    TTraitSet genes;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        // A look that belongs to none of the window's genes has no box and is dropped, so Looks()
        // may return less than was set.
        if (looks.Contains(BuiltInWindowAlleles().at(static_cast<std::size_t>(gene)).Look)) {
            genes.Include(static_cast<unsigned>(gene));
        }
    }
    SetGenes(genes);
}

void TLooksPicker::SetGenes(TTraitSet genes)
{
    {
        // Silences only this widget's looksChanged(); the boxes still signal, and BoxToggled()
        // still runs. The inner scope ends the block before the single emit below, which would
        // otherwise be swallowed.
        const QSignalBlocker blocker(this);
        following_ = true;
        tickedBy_ = {};
        for (int trait = 0; trait < kTraitCount; ++trait) {
            bool shows = genes.Contains(static_cast<unsigned>(trait));
            if (const auto parts = ComboParts(trait)) {
                shows = genes.Contains(static_cast<unsigned>(parts->First)) &&
                        genes.Contains(static_cast<unsigned>(parts->Second));
            }
            // Genes come before combinations in this loop, so a combination ticked here finds both
            // its genes ticked and notes neither: unticking it later leaves them on.
            Box(trait)->setChecked(shows);
        }
        following_ = false;
    }
    emit looksChanged();
}

}  // namespace clutchcast::ui
