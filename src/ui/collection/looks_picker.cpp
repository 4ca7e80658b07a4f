#include "ui/collection/looks_picker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSignalBlocker>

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
        grid->addWidget(box, place / kColumns, place % kColumns);
        connect(box, &QCheckBox::toggled, this, [this, trait](bool checked) { BoxToggled(trait, checked); });
    }
}

void TLooksPicker::BoxToggled(int trait, bool checked)
{
    if (const auto parts = ComboParts(trait); parts && checked) {
        Box(parts->First)->setChecked(true);
        Box(parts->Second)->setChecked(true);
    }
    if (!IsComboTrait(trait) && !checked) {
        for (int combo = kGeneCount; combo < kTraitCount; ++combo) {
            const auto parts = ComboParts(combo);
            if (parts && (parts->First == trait || parts->Second == trait)) {
                Box(combo)->setChecked(false);
            }
        }
    }
    emit looksChanged();
}

TLooks TLooksPicker::Looks() const
{
    TLooks looks;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        if (Box(gene)->isChecked()) {
            looks.Include(static_cast<unsigned>(gene));
        }
    }
    return looks;
}

void TLooksPicker::SetLooks(TLooks looks)
{
    {
        const QSignalBlocker blocker(this);
        for (int trait = 0; trait < kTraitCount; ++trait) {
            bool shows = looks.Contains(static_cast<unsigned>(trait));
            if (const auto parts = ComboParts(trait)) {
                shows = looks.Contains(static_cast<unsigned>(parts->First)) &&
                        looks.Contains(static_cast<unsigned>(parts->Second));
            }
            Box(trait)->setChecked(shows);
        }
    }
    emit looksChanged();
}

}  // namespace clutchcast::ui
