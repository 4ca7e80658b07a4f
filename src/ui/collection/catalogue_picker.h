#pragma once
// One animal's claims picked from the whole catalogue: a filter above a tree
// whose top rows are the combinations (as a group) and the loci in catalogue
// order, each with its entries as check boxes. The value is the claims the
// ticks make; its words are CatalogueWordsText's and are checked by reading
// them back (ReadCatalogueWords), so ticks the reader would refuse (a
// normal-looking "het Motley, het Stripe") are named under the tree in the
// reader's own words.
//
// Ticking follows the reader's rule that a later word for an allele replaces
// an earlier one: a look unticks the other look of its locus and the claims
// of its own allele; a het claim unticks its allele's look and its other
// certainties; a homozygous claim ticks its allele's look, and unticking the
// look unticks it. A combination ticks its looks (leaving the others alone),
// unticking it unticks them, and it shows ticked when all its looks are.
//
// Keyboard: the filter has the focus first; Down goes into the tree, Up from
// its first row back to the filter; Space ticks or unticks the current entry;
// Enter in the filter ticks or unticks the only entry that matches (with
// several, it goes to the first); Escape clears the filter (with none, it is
// the dialog's); typing in the tree types into the filter.

#include <QWidget>

#include <string>
#include <vector>

#include "engine/genetics/catalogue_words.h"

class QLabel;
class QLineEdit;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace clutchcast::ui {

class TCatalogueFilterModel;

class TCataloguePicker : public QWidget {
    Q_OBJECT
public:
    enum class TMode {
        Looks,   // what a baby or an animal shows
        Animal,  // the looks, each hidden allele at a certainty, a dominant allele's homozygote
        Target,  // the looks, the alleles held and a dominant one twice: what a planner target asks for
    };

    // The filter, the tree, the summary line and the refusal line are named
    // prefix + "Filter", "Tree", "Summary" and "Problem", the picker itself
    // prefix. The catalogue must outlive the picker. The collection window's prefixes: "cpLooks" (the
    // animal dialog's looks and claims), "cpBabyLooks" (the clutch dialog's
    // counted babies), "cpKeptLooks" (a named baby's looks) and "cpTarget"
    // (the Planner's target).
    TCataloguePicker(const TGeneticsCatalogue& catalogue, TMode mode, const QString& prefix, QWidget* parent = nullptr);
    ~TCataloguePicker() override;

    // The loci ticked, in catalogue order; each locus's hets in the order
    // they were given or ticked.
    [[nodiscard]] TAnimalClaims Claims() const;
    // Ticks the claims. A claim this mode has no entry for (a het in Looks
    // mode, a certainty in Target mode) is left out.
    void SetClaims(const TAnimalClaims& claims);
    // CatalogueWordsText of Claims(): "Avalanche, het Hypo".
    [[nodiscard]] QString Words() const { return words_; }
    // Why the reader refuses the ticks, in one line; empty when it takes them.
    [[nodiscard]] QString Problem() const { return problem_; }

    // Whether a het may be "66% het" or "50% het" (Animal mode): only a
    // founder's may; the chances of an animal with parents come from its
    // family. Without, those entries are hidden unless ticked, and a ticked
    // one is named as the problem.
    void SetCertaintiesAllowed(bool allowed);
    // The rows the tree keeps however little room it is given (four unless told).
    void SetLeastRows(int rows);
    [[nodiscard]] bool CertaintiesAllowed() const { return certaintiesAllowed_; }

signals:
    void claimsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TKind { Combination, Look, Het, Homozygous };
    struct TEntry {
        TKind Kind = TKind::Look;
        int Locus = -1;
        int Value = 0;  // the combination, the look or the allele
        THetCertainty Certainty = THetCertainty::Certain;
        QStandardItem* Item = nullptr;
    };

    void Build();
    void AddEntry(QStandardItem* parent, const TEntry& entry, const std::string& text, const QStringList& searched,
                  const QString& toolTip);
    [[nodiscard]] int EntryOf(TKind kind, int locus, int value, THetCertainty certainty) const;
    [[nodiscard]] bool Ticked(const TEntry& entry) const;
    [[nodiscard]] int AlleleOfLook(int look) const;

    void ItemChanged(QStandardItem* item);
    void Apply(const TEntry& entry, bool on);
    void TickLook(int look, bool on);
    void ShowTicks();
    void ShowWords();
    [[nodiscard]] QString FindProblem(const std::string& words) const;

    void FilterChanged(const QString& text);
    void ExpandForFilter();
    [[nodiscard]] std::vector<QModelIndex> VisibleEntries() const;
    bool FilterKey(int key);
    void GoIntoTree(const QModelIndex& first);
    bool TreeKey(int key, const QString& text);

    const TGeneticsCatalogue& catalogue_;
    TMode mode_;
    bool certaintiesAllowed_ = true;
    std::vector<TLocusClaim> loci_;  // per catalogue locus
    std::vector<TEntry> entries_;
    bool showing_ = false;  // set while the ticks follow loci_
    QString words_;
    QString problem_;

    QLineEdit* filter_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* problemLine_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    TCatalogueFilterModel* proxy_ = nullptr;
};

}  // namespace clutchcast::ui
