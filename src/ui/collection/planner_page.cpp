/*
 * Turns a ticked target and a clutch size into two tables of breeding plans, worked out off the
 * window's thread. A new tick or clutch size goes through InputsChanged, which raises inputs_,
 * gives up the run going and starts a short timer; the timer calls Plan, which hands copies of the
 * inputs to RunPlan, and ShowOutcome puts the answer in the tables. waiting_ marks a plan held
 * until SetChances brings a snapshot, stale_ one held until the page is next shown. Comparing
 * inputs_ with shownInputs_ tells whether the tables still answer for the present inputs.
 */
#include "ui/collection/planner_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "engine/family/family_chances.h"
#include "engine/odds/odds.h"
#include "store/record_words.h"
#include "ui/collection/catalogue_picker.h"
#include "ui/collection/chance_snapshot.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/table_fit.h"
#include "ui/odds_model.h"

namespace clutchcast::ui {

namespace {

// A run of ticks comes in one event (a combination ticks its looks), so a
// plan waits only for that event to end; a clutch size typed digit by digit
// waits a moment for the next digit.
constexpr int kTickDelayMilliseconds = 0;
constexpr int kClutchDelayMilliseconds = 250;

// The worker's whole job: the plan on the snapshot's chances, and the rows
// in the window's words. The bar counts the planner's steps.
TPlanOutcome RunPlan(const TChanceSnapshot& snapshot, const TTarget& target, int clutch, const TWorkControl& control,
                     const std::string& decimalSeparator)
{
    TPlanOutcome outcome;
    // Without chances there is nothing to plan on, so the snapshot's own reason is passed on for
    // the status line.
    if (!snapshot.Chances) {
        outcome.Problem = snapshot.Problem;
        return outcome;
    }
    try {
        const TPlanResult plan =
            PlanPairings(*snapshot.Collection, *snapshot.Chances, target, clutch, control.StopToken(), 0,
                         [&control](std::size_t done, std::size_t total) { control.Progress(done, total); });
        // Rows is filled only once both the planning and the wording have succeeded, so an outcome
        // with a Problem, or a stopped one, carries no rows and empties the tables.
        outcome.Rows = BuildPlannerRows(*snapshot.Collection, plan, decimalSeparator);
    } catch (const TPlanningStopped&) {
        // A stop gets its own catch ahead of the general one, so it is told as a stop and not as a
        // problem.
        outcome.Stopped = true;
    } catch (const std::exception& error) {
        outcome.Problem = QString::fromUtf8(error.what());
    }
    return outcome;
}

}  // namespace

TPlannerPage::TPlannerPage(std::string decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(std::move(decimalSeparator))
{
    pairings_ = new TPairingTableModel(this);
    plans_ = new THoldbackPlanTableModel(this);
    delay_ = new QTimer(this);
    delay_->setSingleShot(true);
    delay_->setInterval(kTickDelayMilliseconds);
    // As a member, plan_ is destroyed before the QWidget base deletes the child widgets, so the
    // progress bar and tables it reports to still exist while it winds down.
    plan_ = std::make_unique<TBackgroundWork<TPlanOutcome>>(
        this, [this](TPlanOutcome outcome) { ShowOutcome(std::move(outcome)); });

    target_ =
        new TCataloguePicker(RecordCatalogue(), TCataloguePicker::TMode::Target, QStringLiteral("cpTarget"), this);
    // The shortcut letters of the labels and buttons made here (T, H, N, E, D, W) are all
    // different; a repeated one would make its Alt key ambiguous. A label's letter works only
    // through its buddy.
    auto* targetLabel = new QLabel(QStringLiteral("&Target (what the baby must show or carry):"), this);
    targetLabel->setBuddy(target_);

    auto* clutchLabel = new QLabel(QStringLiteral("Clutc&h:"), this);
    seClutch = new QSpinBox(this);
    seClutch->setObjectName(QStringLiteral("seClutch"));
    // The range comes before the value, since a spin box clamps a value to the range it has at
    // that moment.
    seClutch->setRange(kMinClutch, kMaxClutch);
    seClutch->setValue(kDefaultClutch);
    seClutch->setSuffix(QStringLiteral(" eggs"));
    clutchLabel->setBuddy(seClutch);
    btnPlan = new QPushButton(QStringLiteral("Pla&n"), this);
    btnPlan->setObjectName(QStringLiteral("btnPlan"));
    btnCancelPlan = new QPushButton(QStringLiteral("Canc&el"), this);
    btnCancelPlan->setObjectName(QStringLiteral("btnCancelPlan"));
    pbPlanning = new QProgressBar(this);
    pbPlanning->setObjectName(QStringLiteral("pbPlanning"));
    pbPlanning->setTextVisible(false);
    plan_->SetProgressBar(pbPlanning);
    lbPlanStatus = new QLabel(this);
    lbPlanStatus->setObjectName(QStringLiteral("lbPlanStatus"));
    lbPlanStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(clutchLabel);
    commandRow->addWidget(seClutch);
    commandRow->addWidget(btnPlan);
    commandRow->addWidget(btnCancelPlan);
    commandRow->addWidget(pbPlanning);
    commandRow->addWidget(lbPlanStatus, 1);

    // One delegate serves both tables. A view does not own its delegate, so the page is its
    // parent.
    auto* bars = new TChanceBarDelegate(this);
    auto* pairingsLabel = new QLabel(QStringLiteral("&Direct pairings:"), this);
    tvPairings = new QTableView(this);
    tvPairings->setObjectName(QStringLiteral("tvPairings"));
    SetUpRecordTable(tvPairings);
    // The model must be set before ShareColumns, which measures the model's headings and connects
    // to its reset and heading signals once, when it is called.
    tvPairings->setModel(pairings_);
    tvPairings->setItemDelegateForColumn(TPairingTableModel::Percent, bars);
    tvPairings->setItemDelegateForColumn(TPairingTableModel::AtLeastOne, bars);
    // Each column first gets the wider of its heading and its sample, then a share of the spare
    // width by weight. The weights here add up to 8, so 83 spare pixels give 20, 20, 20, 10 and
    // 10, and the last column also takes the 3 left by rounding.
    ShareColumns(tvPairings, {{QStringLiteral("Name of a snake"), 2},
                              {QStringLiteral("Name of a snake"), 2},
                              {QStringLiteral("99.99% (1/4)"), 2},
                              {QStringLiteral("99.99%"), 1},
                              {QStringLiteral("99.99%"), 1}});
    pairingsLabel->setBuddy(tvPairings);
    auto* plansLabel = new QLabel(QStringLiteral("T&wo generations (a holdback from the first pairing):"), this);
    tvPlans = new QTableView(this);
    tvPlans->setObjectName(QStringLiteral("tvPlans"));
    SetUpRecordTable(tvPlans);
    tvPlans->setModel(plans_);
    tvPlans->setItemDelegateForColumn(THoldbackPlanTableModel::Percent, bars);
    tvPlans->setItemDelegateForColumn(THoldbackPlanTableModel::HoldbackChance, bars);
    tvPlans->setItemDelegateForColumn(THoldbackPlanTableModel::PlanChance, bars);
    ShareColumns(tvPlans, {{QStringLiteral("99.99%"), 1},
                           {QStringLiteral("99.99%"), 1},
                           {QStringLiteral("1/4"), 1},
                           {QStringLiteral("99.99%"), 1},
                           {QStringLiteral("Name of a snake \u00d7 Name"), 3},
                           {QStringLiteral("Name of a snake"), 2},
                           {QStringLiteral("Name of a snake"), 2}});
    plansLabel->setBuddy(tvPlans);
    lbNotReckoned = new QLabel(this);
    lbNotReckoned->setObjectName(QStringLiteral("lbNotReckoned"));
    lbNotReckoned->setWordWrap(true);
    lbNotReckoned->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbNotReckoned->hide();

    // The target beside the tables, its tree as tall as they are: on a
    // short screen (a laptop at a large scale) the tree scrolls, and the
    // tables keep room for a heading and three rows each.
    for (QTableView* table : {tvPairings, tvPlans}) {
        constexpr int kRowsAtLeast = 3;
        // The frame counts twice, for the top and bottom edges: a 24 pixel heading, 30 pixel rows
        // and a 1 pixel frame make 24 + 90 + 2 = 116.
        table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                                (kRowsAtLeast * table->verticalHeader()->defaultSectionSize()) +
                                (2 * table->frameWidth()));
        table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    auto* targetColumn = new QVBoxLayout;
    targetColumn->addWidget(targetLabel);
    targetColumn->addWidget(target_, 1);
    auto* results = new QVBoxLayout;
    results->addLayout(commandRow);
    results->addWidget(pairingsLabel);
    results->addWidget(tvPairings, 1);
    results->addWidget(plansLabel);
    results->addWidget(tvPlans, 1);
    results->addWidget(lbNotReckoned);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(targetColumn, 1);
    layout->addLayout(results, 3);

    // Connected only after the widgets have their first values, so setting the default clutch
    // above does not count as a change of input.
    connect(target_, &TCataloguePicker::claimsChanged, this, &TPlannerPage::InputsChanged);
    connect(seClutch, &QSpinBox::valueChanged, this, [this] {
        InputsChanged();
        // InputsChanged has just started the timer with the tick delay; starting it again replaces
        // that with the longer one. On a hidden page it sets stale_ instead of starting the timer,
        // and an idle timer is left alone here.
        if (delay_->isActive()) {
            delay_->start(kClutchDelayMilliseconds);
        }
    });
    connect(delay_, &QTimer::timeout, this, &TPlannerPage::Plan);
    connect(btnPlan, &QPushButton::clicked, this, &TPlannerPage::Plan);
    connect(btnCancelPlan, &QPushButton::clicked, this, &TPlannerPage::Cancel);
    connect(tvPairings, &QAbstractItemView::activated, this, &TPlannerPage::ChooseRow);
    connect(tvPlans, &QAbstractItemView::activated, this, &TPlannerPage::ChooseRow);
    ShowStatus(QStringLiteral("Tick what the baby must show or carry."));
    UpdateButtons();
}

// The run holds what it reads; plan_ stops it and waits, so no thread of
// the pool outlives the window by more than a stop's check.
TPlannerPage::~TPlannerPage() = default;

// Null means the chances are being reckoned anew: the run is given up and a plan is owed. A
// snapshot pays that debt at once if waiting_ is set, and otherwise counts as an ordinary change
// of input.
void TPlannerPage::SetChances(std::shared_ptr<const TChanceSnapshot> chances)
{
    chances_ = std::move(chances);
    if (!chances_) {
        // A run on the last records answers for records since changed.
        // The page plans again when the new chances come (or when it is
        // next shown).
        ++inputs_;
        plan_->Abandon();
        delay_->stop();
        if (isVisible()) {
            waiting_ = true;
        } else {
            stale_ = true;
        }
        // waiting_ may also be left from an earlier Plan on a page hidden since, so it is tested
        // again here. A range of 0 to 0 makes the bar a busy indicator, as there are no steps to
        // count yet.
        if (waiting_) {
            pbPlanning->setRange(0, 0);
            pbPlanning->show();
        }
        UpdateButtons();
        return;
    }
    if (waiting_) {
        // This path goes round InputsChanged, so it counts the new snapshot itself; otherwise
        // Cancel would take the old tables for current ones.
        ++inputs_;
        Plan();
        return;
    }
    InputsChanged();
}

// Plan reads this text back through ReadTarget and ShowOutcome quotes it, so it is input as well
// as display: a change of wording must still be readable there.
QString TPlannerPage::TargetWords() const
{
    // The looks named by the catalogue's rule ("Snow", not "Amel, Anery A"),
    // then the genes carried unseen.
    return target_->Claims().empty() ? QString() : target_->Words();
}

bool TPlannerPage::Planning() const
{
    // A plan waiting for chances counts although no worker runs, so that it can be cancelled too.
    return plan_->Running() || waiting_;
}

void TPlannerPage::InputsChanged()
{
    // Whatever is going was asked for other inputs: its answer is dropped.
    ++inputs_;
    plan_->Abandon();
    if (isVisible()) {
        delay_->start(kTickDelayMilliseconds);
    } else {
        stale_ = true;
    }
}

void TPlannerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // While waiting_ is set, SetChances will plan when the snapshot comes, so showing the page
    // need not.
    if (stale_ && !waiting_) {
        Plan();
    }
}

void TPlannerPage::Plan()
{
    // The Plan button, showEvent and SetChances also lead here, so a timer still pending is
    // stopped lest it plan the same inputs a second time.
    delay_->stop();
    stale_ = false;
    waiting_ = false;
    plan_->Abandon();
    // Noted at the start, so that ShowOutcome can mark the tables with the inputs this run was
    // given.
    runInputs_ = inputs_;
    const QString words = TargetWords();
    TTarget target;
    QString problem;
    if (words.isEmpty()) {
        problem = QStringLiteral("Tick what the baby must show or carry.");
    } else {
        try {
            target = ReadTarget(RecordCatalogue(), words.toStdString());
        } catch (const std::exception& error) {
            problem = QString::fromUtf8(error.what());
        }
    }
    if (!problem.isEmpty()) {
        // No worker is needed to report a problem: the empty rows clear both tables. The return
        // keeps the "Planning" status below from overwriting the message.
        ShowOutcome({{}, problem, false});
        return;
    }
    if (!chances_) {
        // SetChances plans when they come.
        waiting_ = true;
        pbPlanning->setRange(0, 0);
        pbPlanning->show();
    } else {
        // The spin box is read here, on the window's thread, and the worker gets only its own
        // copies. The shared pointer keeps the snapshot alive even if SetChances replaces chances_
        // during the run.
        plan_->Start([chances = chances_, target = std::move(target), clutch = seClutch->value(),
                      separator = decimalSeparator_](const TWorkControl& control) {
            return RunPlan(*chances, target, clutch, control, separator);
        });
    }
    ShowStatus(QStringLiteral("Planning\u2026"));
    UpdateButtons();
}

void TPlannerPage::Cancel()
{
    if (!Planning()) {
        return;
    }
    plan_->Abandon();
    waiting_ = false;
    pbPlanning->hide();
    // An answer for other inputs than the target shows now would mislead.
    if (shownInputs_ != inputs_) {
        pairings_->SetRows({});
        plans_->SetRows({});
        lbNotReckoned->hide();
    }
    ShowStatus(QStringLiteral("Planning stopped."));
    UpdateButtons();
}

void TPlannerPage::ShowOutcome(TPlanOutcome outcome)
{
    // Plan also comes here directly with a problem, when the busy bar of an earlier wait may still
    // be showing.
    pbPlanning->hide();
    shownInputs_ = runInputs_;
    lbNotReckoned->setVisible(!outcome.Rows.NotReckoned.isEmpty());
    QStringList notReckoned;
    for (const QString& line : outcome.Rows.NotReckoned) {
        notReckoned << QStringLiteral("Not reckoned: ") + line;
    }
    lbNotReckoned->setText(notReckoned.join(QLatin1Char('\n')));
    // Read before the rows are moved into the model, after which the vector's contents can't be
    // relied on.
    const bool none = outcome.Rows.Pairings.empty();
    pairings_->SetRows(std::move(outcome.Rows.Pairings));
    plans_->SetRows(std::move(outcome.Rows.Plans));
    if (!outcome.Problem.isEmpty()) {
        ShowStatus(outcome.Problem);
    } else if (outcome.Stopped) {
        ShowStatus(QStringLiteral("Planning stopped."));
    } else if (none) {
        // Only the direct pairings decide this, so the two-generation table may have rows under
        // this message.
        ShowStatus(QStringLiteral("No pairing of the kept animals gives %1 directly.").arg(TargetWords()));
    } else {
        ShowStatus({});
    }
    UpdateButtons();
}

void TPlannerPage::ShowStatus(const QString& text)
{
    lbPlanStatus->setText(text);
}

void TPlannerPage::UpdateButtons()
{
    btnCancelPlan->setEnabled(Planning());
}

void TPlannerPage::ChooseRow(const QModelIndex& index)
{
    if (index.isValid()) {
        // Both tables' rows come here, so the holdback model has to answer the pairing model's two
        // role numbers with the animals of its first pairing.
        emit pairChosen(index.data(TPairingTableModel::FemaleRole).toLongLong(),
                        index.data(TPairingTableModel::MaleRole).toLongLong());
    }
}

}  // namespace clutchcast::ui
