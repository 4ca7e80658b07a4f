/*
 * Shows the claims about one animal as check boxes in a filtered tree, and turns ticks back into
 * claims. The value lives in loci_, one claim per catalogue locus; the boxes, the words and the
 * problem line are views worked out from it. A user's tick arrives in ItemChanged, Apply edits
 * loci_, and then ShowTicks and ShowWords bring the views into line before claimsChanged goes out.
 * entries_ ties each box to the claim it stands for, through an index stored in the item. The tree
 * sees the rows only through the filtering proxy, so its indexes must be mapped before model_ can
 * use them.
 */
#include "ui/collection/catalogue_picker.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/genetics/locus_model.h"
#include "engine/words/het_certainty.h"
#include "engine/words/trait_words.h"

namespace clutchcast::ui {

namespace {

// Only rows made by AddEntry carry this role, so an invalid value is how ItemChanged recognises a
// group.
constexpr int kEntryRole = Qt::UserRole + 1;        // the entry's index; a group row has none
constexpr int kSearchRole = Qt::UserRole + 2;       // the words that find the row (a QStringList)
constexpr int kPossibleHetRole = Qt::UserRole + 3;  // true for a "66% het" or "50% het" entry

// Callers must rule out negative values: -1 would become the largest size_t, which .at() rejects
// by throwing but operator[] does not check.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// True when the reader takes "het X" on a normal-looking animal: X can be
// carried unseen (a recessive allele, not a dominant one).
bool CarriedUnseen(const TGeneticsCatalogue& catalogue, const TLocusModel& model, int allele)
{
    // A trial claim with no look, one sure het of the allele and no homozygous claim. The prior
    // itself is thrown away; only whether the call refuses the claim counts, and any other
    // exception passes through.
    try {
        static_cast<void>(FounderPrior(catalogue, model, {kNoLook, {{allele, THetCertainty::Certain}}, {}}));
        return true;
    } catch (const TLocusClaimError&) {
        return false;
    }
}

// What the reader's messages call the ticks.
std::string_view Where(TCataloguePicker::TMode mode)
{
    // Without a default case a compiler can warn when a mode is added and not named here.
    switch (mode) {
    case TCataloguePicker::TMode::Looks:
        return "these looks";
    case TCataloguePicker::TMode::Animal:
        return "this animal";
    case TCataloguePicker::TMode::Target:
        return "the target";
    }
    return "the ticks";
}

}  // namespace

// The rows whose words hold the filter's text, in any case, with the
// entries of a group whose own name holds it; a group stays while any of its
// entries does. Possible hets may be hidden unless ticked.
class TCatalogueFilterModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetFilter(const QString& text)
    {
        // Outer spaces do not count, so a filter of spaces alone shows everything; spaces inside
        // the text must match.
        text_ = text.trimmed();
        invalidateFilter();
    }
    void SetPossibleHetsShown(bool shown)
    {
        possibleHets_ = shown;
        invalidateFilter();
    }

protected:
    // Judges one source row by itself. Being a possible het is tested before the words, so a
    // hidden one stays hidden even when the text matches it, while a ticked one still has to match
    // the text. The last test lets an entry in through its group: typing "combinations" shows
    // every combination.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        if (!possibleHets_ && index.data(kPossibleHetRole).toBool() &&
            index.data(Qt::CheckStateRole).toInt() != Qt::Checked) {
            return false;
        }
        return Matches(index) || (parent.isValid() && Matches(parent));
    }

private:
    // The whole text must lie inside a single search word; parts spread over two spellings do not
    // add up to a match.
    [[nodiscard]] bool Matches(const QModelIndex& index) const
    {
        const QStringList words = index.data(kSearchRole).toStringList();
        return text_.isEmpty() || std::any_of(words.begin(), words.end(), [this](const QString& word) {
                   return word.contains(text_, Qt::CaseInsensitive);
               });
    }

    QString text_;
    bool possibleHets_ = true;
};

// Order matters here: the model is filled before the proxy and the signals are attached, and the
// first ShowWords and ExpandForFilter come last because they use the labels, the tree and the
// proxy.
TCataloguePicker::TCataloguePicker(const TGeneticsCatalogue& catalogue, TMode mode, const QString& prefix,
                                   QWidget* parent)
    : QWidget(parent), catalogue_(catalogue), mode_(mode), loci_(catalogue.Loci.size())
{
    setObjectName(prefix);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(prefix + QStringLiteral("Filter"));
    filter_->setPlaceholderText(QStringLiteral("Type to filter"));
    filter_->setClearButtonEnabled(true);

    model_ = new QStandardItemModel(this);
    // Runs before itemChanged is connected, so filling the rows cannot be mistaken for ticks by
    // the user.
    Build();
    proxy_ = new TCatalogueFilterModel(this);
    // Without this, a group whose own name does not match would be dropped together with its
    // matching entries.
    proxy_->setRecursiveFilteringEnabled(true);
    proxy_->setSourceModel(model_);

    tree_ = new QTreeView(this);
    tree_->setObjectName(prefix + QStringLiteral("Tree"));
    tree_->setAccessibleName(QStringLiteral("Catalogue"));
    tree_->setModel(proxy_);
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for a locus and a few of its entries, however small the dialog.
    constexpr int kRowsShown = 4;
    SetLeastRows(kRowsShown);

    const auto line = [this, &prefix](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(prefix + name);
        // Plain text keeps a "<" in a name or a message from being read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    summary_ = line(QStringLiteral("Summary"));
    problemLine_ = line(QStringLiteral("Problem"));
    problemLine_->hide();  // takes its room only when it has a reason to give

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filter_);
    layout->addWidget(tree_, 1);
    layout->addWidget(summary_);
    layout->addWidget(problemLine_);
    // Giving the picker the focus puts the cursor in the filter.
    setFocusProxy(filter_);

    filter_->installEventFilter(this);
    tree_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, &TCataloguePicker::FilterChanged);
    connect(model_, &QStandardItemModel::itemChanged, this, &TCataloguePicker::ItemChanged);
    ShowWords();
    ExpandForFilter();
}

// The widgets and models made in the constructor have this picker as their QObject parent, which
// deletes them.
TCataloguePicker::~TCataloguePicker() = default;

// Fills model_ and entries_ together, once; afterwards only check states change. The mode decides
// which kinds of entry exist, and SetClaims relies on that to drop claims the mode cannot show.
void TCataloguePicker::Build()
{
    // A group row gets search words but no check box and no entry index.
    const auto group = [this](const std::string& name) {
        auto* item = new QStandardItem(Text(name));
        item->setEditable(false);
        item->setData(QStringList{Text(name)}, kSearchRole);
        model_->appendRow(item);
        return item;
    };
    // Lists the name first and then its other spellings, each with the same words in front:
    // "homozygous " gives "homozygous A", "homozygous B". The name's place at the front matters to
    // the tooltip below.
    const auto names = [](const std::string& first, const std::vector<std::string>& others,
                          const std::string& before = {}) {
        QStringList list{Text(before + first)};
        for (const std::string& other : others) {
            list.append(Text(before + other));
        }
        return list;
    };

    QStandardItem* combinations = group("Combinations");
    for (std::size_t c = 0; c < catalogue_.Combinations.size(); ++c) {
        const TCombination& combination = catalogue_.Combinations[c];
        QStringList looks;
        for (const int look : combination.Looks) {
            looks.append(Text(catalogue_.Looks.at(At(look)).Name));
        }
        // The locus is -1 because a combination may span several loci; its value is the index in
        // Combinations.
        AddEntry(combinations, {TKind::Combination, -1, static_cast<int>(c)}, combination.Name,
                 QStringList{Text(combination.Name)}, looks.join(QStringLiteral(" + ")));
    }

    for (int l = 0; l < catalogue_.LocusCount(); ++l) {
        const TCatalogueLocus& locus = catalogue_.Loci[At(l)];
        QStandardItem* row = group(locus.Name);
        for (int look = 0; look < static_cast<int>(catalogue_.Looks.size()); ++look) {
            const TCatalogueLook& shown = catalogue_.Looks[At(look)];
            // Looks of all loci share one list, so each locus picks out its own, and the entry's
            // value stays an index into the whole list.
            if (shown.Locus == l) {
                const QStringList searched = names(shown.Name, shown.Spellings);
                // The first search word is the name already on the row, so the tooltip starts from
                // the second.
                AddEntry(row, {TKind::Look, l, look}, shown.Name, searched,
                         searched.size() > 1
                             ? QStringLiteral("Also written %1").arg(searched.mid(1).join(QStringLiteral(", ")))
                             : QString());
            }
        }
        if (mode_ == TMode::Looks) {
            continue;
        }
        const TLocusModel model = BuildLocusModel(catalogue_, l);
        // Alleles are numbered from 1 while the vector starts at 0: allele 3 is Alleles[2].
        // AlleleOfLook returns the same numbering, with 0 left free to mean none.
        for (int a = 1; a <= model.MutantAlleleCount(); ++a) {
            const TCatalogueAllele& allele = locus.Alleles[At(a - 1)];
            if (CarriedUnseen(catalogue_, model, a)) {
                for (const TCertaintyLabel& label : kCertaintyLabels) {
                    // A target offers one het entry for each such allele, the sure one.
                    if (mode_ == TMode::Target && label.Certainty != THetCertainty::Certain) {
                        continue;
                    }
                    QStringList searched = names(allele.Name, allele.Spellings, HetPrefix(label.Certainty));
                    // The sure het can also be found by typing its certainty's label before "het".
                    if (label.Certainty == THetCertainty::Certain) {
                        searched += names(allele.Name, allele.Spellings, std::string(label.Label) + " het ");
                    }
                    AddEntry(row, {TKind::Het, l, a, label.Certainty},
                             HetClaimWords(catalogue_, l, {a, label.Certainty}), searched, QString());
                }
            }
            if (mode_ != TMode::Looks && model.HomozygoteAlike(a)) {
                AddEntry(row, {TKind::Homozygous, l, a}, HomozygousClaimWords(catalogue_, l, a),
                         names(allele.Name, allele.Spellings, "homozygous "),
                         QStringLiteral("Two copies, proven by breeding: they look like one"));
            }
        }
    }
}

// Adds one check box row and its record in entries_. The item stores an index, not a pointer,
// because the vector may move its records as it grows; the record's pointer to the item holds, as
// the item stays where it is in the model.
void TCataloguePicker::AddEntry(QStandardItem* parent, const TEntry& entry, const std::string& text,
                                const QStringList& searched, const QString& toolTip)
{
    auto* item = new QStandardItem(Text(text));
    item->setEditable(false);
    item->setCheckable(true);
    // Taken before the push_back below, so the size is the position the record is about to get.
    item->setData(static_cast<int>(entries_.size()), kEntryRole);
    item->setData(searched, kSearchRole);
    item->setData(entry.Kind == TKind::Het && entry.Certainty != THetCertainty::Certain, kPossibleHetRole);
    if (!toolTip.isEmpty()) {
        item->setToolTip(toolTip);
    }
    entries_.push_back(entry);
    entries_.back().Item = item;
    parent->appendRow(item);
}

// Finds the entry for a claim, or -1 when this mode offers none. Certainty is compared only for
// hets, so callers may pass {} for the other kinds.
int TCataloguePicker::EntryOf(TKind kind, int locus, int value, THetCertainty certainty) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const TEntry& entry) {
        return entry.Kind == kind && entry.Locus == locus && entry.Value == value &&
               (kind != TKind::Het || entry.Certainty == certainty);
    });
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

// Gives the allele, numbered from 1, that names this look as its own, or 0 when no allele of the
// locus does. The look must be a real index: .at() throws on anything else.
int TCataloguePicker::AlleleOfLook(int look) const
{
    const TCatalogueLocus& locus = catalogue_.Loci.at(At(catalogue_.Looks.at(At(look)).Locus));
    for (std::size_t a = 0; a < locus.Alleles.size(); ++a) {
        if (locus.Alleles[a].Look == look) {
            return static_cast<int>(a) + 1;
        }
    }
    return 0;
}

// Works out from loci_ whether a box should be ticked, without looking at the box. That lets
// ItemChanged tell a real change from an echo, and lets a combination follow its looks without any
// state of its own.
bool TCataloguePicker::Ticked(const TEntry& entry) const
{
    const auto shows = [this](int look) { return loci_[At(catalogue_.Looks[At(look)].Locus)].Look == look; };
    switch (entry.Kind) {
    case TKind::Combination: {
        const std::vector<int>& looks = catalogue_.Combinations[At(entry.Value)].Looks;
        return std::all_of(looks.begin(), looks.end(), shows);
    }
    case TKind::Look:
        return shows(entry.Value);
    case TKind::Het: {
        const std::vector<TAlleleClaim>& hets = loci_[At(entry.Locus)].Hets;
        // Both allele and certainty must agree, so an allele held at 66% ticks its 66% box and not
        // the 50% or the sure one.
        return std::any_of(hets.begin(), hets.end(), [&entry](const TAlleleClaim& het) {
            return het.Allele == entry.Value && het.Certainty == entry.Certainty;
        });
    }
    case TKind::Homozygous: {
        const std::vector<int>& homozygous = loci_[At(entry.Locus)].Homozygous;
        return std::find(homozygous.begin(), homozygous.end(), entry.Value) != homozygous.end();
    }
    }
    return false;
}

TAnimalClaims TCataloguePicker::Claims() const
{
    TAnimalClaims claims;
    for (std::size_t l = 0; l < loci_.size(); ++l) {
        const TLocusClaim& claim = loci_[l];
        // A locus with no look, het or homozygous claim is left out, so an untouched picker gives
        // an empty list.
        if (claim.Look != kNoLook || !claim.Hets.empty() || !claim.Homozygous.empty()) {
            claims.push_back({static_cast<int>(l), claim});
        }
    }
    return claims;
}

// Replaces the whole value. Claims are stored as given, without the replacing that Apply does, so
// claims that clash stay together and are left for the reader to refuse in ShowWords. The signal
// goes out even when the new claims equal the old.
void TCataloguePicker::SetClaims(const TAnimalClaims& claims)
{
    std::fill(loci_.begin(), loci_.end(), TLocusClaim{});
    for (const TLocusWords& words : claims) {
        if (words.Locus < 0 || words.Locus >= catalogue_.LocusCount()) {
            continue;
        }
        TLocusClaim& claim = loci_[At(words.Locus)];
        // The entry must match both locus and look, so a look that belongs to another locus is
        // dropped too.
        if (EntryOf(TKind::Look, words.Locus, words.Claim.Look, {}) >= 0) {
            claim.Look = words.Claim.Look;
        }
        for (const TAlleleClaim& het : words.Claim.Hets) {
            if (EntryOf(TKind::Het, words.Locus, het.Allele, het.Certainty) >= 0) {
                claim.Hets.push_back(het);
            }
        }
        for (const int allele : words.Claim.Homozygous) {
            if (EntryOf(TKind::Homozygous, words.Locus, allele, {}) >= 0) {
                claim.Homozygous.push_back(allele);
            }
        }
    }
    // The boxes come first: the filter and ExpandForFilter below both read the check states.
    ShowTicks();
    ShowWords();
    // A ticked possible het stays in view where possible hets are hidden.
    proxy_->SetPossibleHetsShown(certaintiesAllowed_);
    ExpandForFilter();
    emit claimsChanged();
}

// Leaves the ticks alone and does not emit claimsChanged, though Problem() may change; a caller
// that shows the problem elsewhere must ask again.
void TCataloguePicker::SetCertaintiesAllowed(bool allowed)
{
    certaintiesAllowed_ = allowed;
    proxy_->SetPossibleHetsShown(allowed);
    ShowWords();
}

// The model signals any change to an item, not only ticks. Changes made by ShowTicks are skipped
// through showing_, groups through their missing index, and the rest count only if the box now
// disagrees with loci_.
void TCataloguePicker::ItemChanged(QStandardItem* item)
{
    const QVariant index = item->data(kEntryRole);
    if (showing_ || !index.isValid()) {
        return;
    }
    const TEntry& entry = entries_.at(At(index.toInt()));
    const bool on = item->checkState() == Qt::Checked;
    if (on != Ticked(entry)) {
        Apply(entry, on);
    }
}

// The one way a user's tick, by mouse or key, reaches loci_. A single tick may alter other claims
// of the locus, which is why every box is refreshed at the end.
void TCataloguePicker::Apply(const TEntry& entry, bool on)
{
    switch (entry.Kind) {
    case TKind::Combination:
        // Should two looks share a locus, the later one replaces the earlier.
        for (const int look : catalogue_.Combinations[At(entry.Value)].Looks) {
            TickLook(look, on);
        }
        break;
    case TKind::Look:
        TickLook(entry.Value, on);
        break;
    case TKind::Het: {
        TLocusClaim& claim = loci_[At(entry.Locus)];
        const auto held = std::find_if(claim.Hets.begin(), claim.Hets.end(),
                                       [&entry](const TAlleleClaim& het) { return het.Allele == entry.Value; });
        if (!on) {
            if (held != claim.Hets.end() && held->Certainty == entry.Certainty) {
                claim.Hets.erase(held);
            }
            break;
        }
        // Ticked this way, an allele keeps one certainty: with 66% held, ticking 50% rewrites that
        // claim where it stands, so the order of the hets is kept and ShowTicks clears the 66%
        // box.
        if (held != claim.Hets.end()) {
            held->Certainty = entry.Certainty;  // another certainty, in its place
        } else {
            claim.Hets.push_back({entry.Value, entry.Certainty});
        }
        // kNoLook must be ruled out first, since AlleleOfLook looks its argument up in the
        // catalogue.
        if (claim.Look != kNoLook && AlleleOfLook(claim.Look) == entry.Value) {
            claim.Look = kNoLook;
        }
        std::erase(claim.Homozygous, entry.Value);
        break;
    }
    case TKind::Homozygous: {
        // The look is ticked before the claim is added, because TickLook erases the homozygous
        // claims of other alleles. Unticking removes only the claim and leaves the look.
        if (on) {
            TickLook(catalogue_.Loci[At(entry.Locus)].Alleles[At(entry.Value - 1)].Look, true);
        }
        std::vector<int>& homozygous = loci_[At(entry.Locus)].Homozygous;
        // Erasing before adding keeps the allele from being listed twice.
        std::erase(homozygous, entry.Value);
        if (on) {
            homozygous.push_back(entry.Value);
        }
        break;
    }
    }
    ShowTicks();
    ShowWords();
    // Emitted last, so a listener finds Claims(), Words() and Problem() already up to date.
    emit claimsChanged();
}

// Changes only loci_; the caller refreshes the views, once for a whole combination.
void TCataloguePicker::TickLook(int look, bool on)
{
    TLocusClaim& claim = loci_[At(catalogue_.Looks[At(look)].Locus)];
    if (!on) {
        // A look that is not the one shown is left alone, so unticking cannot clear a different
        // look of the same locus.
        if (claim.Look == look) {
            claim.Look = kNoLook;
            claim.Homozygous.clear();
        }
        return;
    }
    claim.Look = look;
    // Its allele shows now, so it is carried unseen no more; and a homozygous
    // claim holds only beside its own allele's look.
    const int allele = AlleleOfLook(look);
    // For allele 2, a het claim of 2 goes and one of 1 stays; below, a homozygous claim of 2 stays
    // and one of 1 goes. With 0, a look no allele owns, the hets all stay and the homozygous
    // claims all go.
    std::erase_if(claim.Hets, [allele](const TAlleleClaim& het) { return allele != 0 && het.Allele == allele; });
    std::erase_if(claim.Homozygous, [allele](int homozygous) { return homozygous != allele; });
}

// Brings the boxes into line with loci_. setCheckState signals at once, so without showing_ each
// correction would come back through ItemChanged while the other boxes are still out of date.
void TCataloguePicker::ShowTicks()
{
    showing_ = true;
    for (const TEntry& entry : entries_) {
        const Qt::CheckState state = Ticked(entry) ? Qt::Checked : Qt::Unchecked;
        if (entry.Item->checkState() != state) {
            entry.Item->setCheckState(state);
        }
    }
    showing_ = false;
}

void TCataloguePicker::SetLeastRows(int rows)
{
    // Counts rows by the height of the font alone: 4 rows at 16 pixels give a minimum of 64.
    tree_->setMinimumHeight(tree_->fontMetrics().height() * rows);
}

// Must follow every change to loci_ or certaintiesAllowed_, since Words() and Problem() return
// what was stored here.
void TCataloguePicker::ShowWords()
{
    const std::string words = CatalogueWordsText(catalogue_, Claims());
    words_ = Text(words);
    problem_ = FindProblem(words);
    summary_->setText(words_);
    problemLine_->setText(problem_);
    problemLine_->setVisible(!problem_.isEmpty());
}

// Reads the words back and returns the first objection, or an empty string. The reader's refusal
// comes before the rule on certainties, which names only the first offending het in catalogue
// order.
QString TCataloguePicker::FindProblem(const std::string& words) const
{
    try {
        static_cast<void>(ReadCatalogueWords(catalogue_, words, Where(mode_)));
    } catch (const TTraitWordError& error) {
        return QString::fromUtf8(error.what());
    }
    if (!certaintiesAllowed_) {
        for (const TLocusWords& words : Claims()) {
            for (const TAlleleClaim& het : words.Claim.Hets) {
                if (het.Certainty != THetCertainty::Certain) {
                    return QStringLiteral("\"%1\" is kept only on a founder: on an animal with parents the chances "
                                          "come from its parents")
                        .arg(Text(HetClaimWords(catalogue_, words.Locus, het)));
                }
            }
        }
    }
    return {};
}

void TCataloguePicker::FilterChanged(const QString& text)
{
    // The filter is set first because the expanding works on the rows that remain.
    proxy_->SetFilter(text);
    ExpandForFilter();
}

void TCataloguePicker::ExpandForFilter()
{
    // Trimmed as in SetFilter, so the tree opens fully only when the filter really narrows it.
    if (!filter_->text().trimmed().isEmpty()) {
        tree_->expandAll();
        return;
    }
    // Without a filter, the groups that hold a tick are open: the value in view.
    tree_->collapseAll();
    for (int row = 0; row < proxy_->rowCount(); ++row) {
        const QModelIndex group = proxy_->index(row, 0);
        // itemFromIndex knows only the source model's indexes, hence the mapping. The children are
        // then read from the source, so a ticked entry counts even if the proxy hides it.
        const QStandardItem* item = model_->itemFromIndex(proxy_->mapToSource(group));
        for (int child = 0; child < item->rowCount(); ++child) {
            if (item->child(child)->checkState() == Qt::Checked) {
                tree_->expand(group);
                break;
            }
        }
    }
}

// Lists the entries that pass the filter, also those inside closed groups. These are proxy
// indexes, to be used at once, before the filter or the ticks change the rows.
std::vector<QModelIndex> TCataloguePicker::VisibleEntries() const
{
    std::vector<QModelIndex> entries;
    for (int row = 0; row < proxy_->rowCount(); ++row) {
        const QModelIndex group = proxy_->index(row, 0);
        for (int child = 0; child < proxy_->rowCount(group); ++child) {
            entries.push_back(proxy_->index(child, 0, group));
        }
    }
    return entries;
}

// Returns true when the key is used up; false lets it go on to the line edit and from there to the
// dialog.
bool TCataloguePicker::FilterKey(int key)
{
    if (key == Qt::Key_Escape) {
        if (filter_->text().isEmpty()) {
            return false;  // the dialog's Cancel
        }
        filter_->clear();
        return true;
    }
    const bool filtered = !filter_->text().trimmed().isEmpty();
    const std::vector<QModelIndex> entries = VisibleEntries();
    // Points to the first match, or to the top row when nothing is filtered; the index is invalid
    // when the tree is empty.
    const QModelIndex first = filtered && !entries.empty() ? entries.front() : proxy_->index(0, 0);
    if (key == Qt::Key_Down) {
        GoIntoTree(first);
        return true;
    }
    if (key != Qt::Key_Enter && key != Qt::Key_Return) {
        return false;
    }
    if (!filtered) {
        return false;  // the dialog's default button
    }
    if (entries.size() == 1) {
        // The reference stays good through Apply, even if the tick changes the rows shown, because
        // entries_ does not change after Build.
        const TEntry& entry = entries_.at(At(entries.front().data(kEntryRole).toInt()));
        Apply(entry, !Ticked(entry));
        filter_->selectAll();  // the next word typed replaces this one
    } else {
        // With an empty tree this does nothing, yet the key is still used up, so Enter on a filter
        // that finds nothing does not press the dialog's default button.
        GoIntoTree(first);  // several matches: to the first of them
    }
    return true;
}

void TCataloguePicker::GoIntoTree(const QModelIndex& first)
{
    if (first.isValid()) {
        tree_->setCurrentIndex(first);
        tree_->setFocus(Qt::OtherFocusReason);
    }
}

// Handles the keys that lead from the tree back to the filter; the rest, such as Space and the
// arrows, keep their usual meaning in the tree.
bool TCataloguePicker::TreeKey(int key, const QString& text)
{
    // No row above also covers a tree without a current row.
    if (key == Qt::Key_Up && !tree_->indexAbove(tree_->currentIndex()).isValid()) {
        filter_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Escape && !filter_->text().isEmpty()) {
        filter_->clear();
        filter_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        filter_->setFocus(Qt::OtherFocusReason);
        filter_->backspace();
        return true;
    }
    if (key != Qt::Key_Space && !text.isEmpty() && text.at(0).isPrint()) {
        // With this focus reason QLineEdit does not select its text as it does on Tab, so the
        // typed letter joins the filter instead of replacing it, unless the text was already
        // selected.
        filter_->setFocus(Qt::OtherFocusReason);
        filter_->insert(text);
        return true;
    }
    return false;
}

// Sees the events of the filter and the tree before they do. Returning true stops a key there, so
// it is not handled a second time by the widget.
bool TCataloguePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((watched == filter_ && FilterKey(key->key())) || (watched == tree_ && TreeKey(key->key(), key->text()))) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace clutchcast::ui
