#pragma once
// A look picked with check boxes: the nine genes and the seven combination
// morphs. Ticking a combination ticks its two genes, as in the main window;
// unticking a gene unticks the combinations made of it, so that no box claims
// more than the look holds; unticking a combination unticks the genes its
// tick ticked, unless another ticked combination holds them. The look is the
// genes ticked.

#include <QWidget>

#include <array>

#include "engine/cross/catalogue.h"
#include "engine/family/collection.h"

class QCheckBox;

namespace clutchcast::ui {

class TLooksPicker : public QWidget {
    Q_OBJECT
public:
    // Boxes are named prefix + box number ("cbLook1".."cbLook16").
    explicit TLooksPicker(const QString& prefix, QWidget* parent = nullptr);

    // The genes ticked, and as the catalogue's looks of them.
    [[nodiscard]] TTraitSet Genes() const;
    [[nodiscard]] TLooks Looks() const;
    // Ticks the genes and every combination both of whose genes it holds.
    void SetGenes(TTraitSet genes);
    void SetLooks(const TLooks& looks);
    [[nodiscard]] QCheckBox* Box(int trait) const { return boxes_.at(static_cast<std::size_t>(trait)); }

signals:
    void looksChanged();

private:
    void BoxToggled(int trait, bool checked);

    std::array<QCheckBox*, kTraitCount> boxes_{};
    // Per combination, the genes its tick ticked.
    std::array<TTraitSet, kTraitCount> tickedBy_{};
    // Set while boxes follow another box (or SetLooks): a combination
    // unticked so takes no gene with it.
    bool following_ = false;
};

}  // namespace clutchcast::ui
