/*
 * Gives Qt widgets settable handlers, edge alignment and views bound to engine data. A signal or
 * mouse event goes to the owner's Dispatch, which runs the handler, refreshes the bound views and
 * reports an error last. Handlers set off by other handlers are told apart by a depth count, and
 * their errors wait in a shared slot until a setter or the outermost Dispatch raises them. Both
 * are plain globals without locks, so all this belongs on the GUI thread. Bound memos and grids
 * remember the revision they last showed and do nothing on Refresh until it moves.
 */
#include "ui/controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/grid_store.h"
#include "engine/string_list.h"

namespace clutchcast::ui {

namespace {

// How deep the handlers of the current message loop are nested.
int handlerDepth = 0;

// An error of a nested handler on its way to the outermost one. Qt is built
// without exception support, so an error must never unwind through a Qt
// frame (the setter that emitted the signal): the nested entry parks it here
// and our setter raises it again once Qt's setter has returned.
std::exception_ptr pendingError;

// The slot is emptied before the throw, so one error is raised once and cannot surface again in a
// later, unrelated handler.
void RaisePendingError()
{
    if (pendingError) {
        std::rethrow_exception(std::exchange(pendingError, nullptr));
    }
}

// Counts down in the destructor so that the depth is right again even when a handler throws. A
// copy would count down twice for one step up, hence no copying.
class TDepthGuard {
public:
    TDepthGuard() { ++handlerDepth; }
    ~TDepthGuard() { --handlerDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

// A static inside the function is built on first use, so a reporter can be set at any point of
// start-up.
TErrorReporter& ErrorReporter()
{
    static TErrorReporter reporter;
    return reporter;
}

// The reporter set by SetErrorReporter takes the message; without one a modal message box shows
// it, and that runs an event loop of its own.
void ReportError(const QString& message)
{
    if (ErrorReporter()) {
        ErrorReporter()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
}

// Kept as a dynamic property, so any QWidget can be aligned without deriving from a class of ours.
const char* const kAlignProperty = "clutchcastAlign";

// The size is passed along because a string_view need not end in a null character.
QString FromStore(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// An empty reporter brings the message box back.
void SetErrorReporter(TErrorReporter reporter)
{
    ErrorReporter() = std::move(reporter);
}

// ---------------------------------------------------------------------------

namespace look {

// The height is in pixels, not points, so the text does not grow with the screen's DPI setting
// while the boxes around it keep their sizes.
QFont SansSerif(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void InstallFontSubstitutes()
{
    // Metric-compatible or narrow faces first, so that the captions fit the
    // boxes' stored widths as they did with the bitmap font.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Sans")});
}

// Mixes 35 parts of the highlight with 65 of the base, channel by channel in whole numbers: a
// highlight red of 0 over a base red of 255 gives 16575 / 100 = 165. The palette is read at each
// call, so a theme change shows the next time the colour is asked for.
QColor GradientActiveCaption()
{
    const QPalette palette = QApplication::palette();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const auto mix = [](int a, int b) { return (a * 35 + b * 65) / 100; };
    return {mix(highlight.red(), base.red()), mix(highlight.green(), base.green()),
            mix(highlight.blue(), base.blue())};
}

QColor Navy()
{
    return {0x00, 0x00, 0x80};
}

QColor Blue()
{
    return {0x00, 0x00, 0xFF};
}

}  // namespace look

// ---------------------------------------------------------------------------

void SetAlign(QWidget* control, TAlign align)
{
    control->setProperty(kAlignProperty, static_cast<int>(align));
}

// A widget that was never given an alignment reads as None, and AlignControls leaves it where it
// is.
TAlign AlignOf(const QWidget* control)
{
    const QVariant value = control->property(kAlignProperty);
    return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::None;
}

// Hands out the area in passes, each taking its strip from what the earlier ones left: top and
// bottom get the full width, left and right the height between them, client the rest. In a 200 x
// 100 area, a top child 20 high gets 200 x 20, a left one 30 wide gets 30 x 80 below it, and the
// client 170 x 80. Children of the same alignment stack in child order, and every client child
// gets the same rectangle. Visibility is not looked at, so a hidden child takes its strip too.
void AlignControls(QWidget* parent, QRect clientArea)
{
    QRect free = clientArea;
    const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const TAlign pass : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        for (QWidget* child : children) {
            if (AlignOf(child) != pass) {
                continue;
            }
            const QRect stored = child->geometry();
            switch (pass) {
            case TAlign::Top:
                child->setGeometry(free.left(), free.top(), free.width(), stored.height());
                free.setTop(free.top() + stored.height());
                break;
            case TAlign::Bottom:
                // QRect's bottom is the last row inside, hence the + 1: with rows 0 to 99 free, a
                // child 20 high starts at 80 and leaves 79 as the new bottom. The right edge below
                // works the same way.
                child->setGeometry(free.left(), free.bottom() + 1 - stored.height(), free.width(), stored.height());
                free.setBottom(free.bottom() - stored.height());
                break;
            case TAlign::Left:
                child->setGeometry(free.left(), free.top(), stored.width(), free.height());
                free.setLeft(free.left() + stored.width());
                break;
            case TAlign::Right:
                child->setGeometry(free.right() + 1 - stored.width(), free.top(), stored.width(), free.height());
                free.setRight(free.right() - stored.width());
                break;
            case TAlign::Client:
                child->setGeometry(free);
                break;
            case TAlign::None:
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------

QObject* TComponentOwner::FindComponent(QStringView name) const
{
    // The first component with the name wins; the comparison is case-sensitive.
    for (QObject* component : components_) {
        if (component->objectName() == name) {
            return component;
        }
    }
    return nullptr;
}

// Runs a handler at one of two levels. A nested one, set off while another handler runs, only
// parks its error. The outermost one also raises what was parked, refreshes the views once for the
// whole chain and reports at most one error, after the refresh. No exception of the handler leaves
// this function at either level.
void TComponentOwner::Dispatch(const std::function<void()>& handler)
{
    if (handlerDepth > 0) {
        const TDepthGuard nested;
        try {
            handler();
        } catch (...) {
            // The first error is kept, and later ones of the same chain are dropped, since they
            // are often its consequences.
            if (!pendingError) {
                pendingError = std::current_exception();
            }
        }
        return;
    }
    QString error;
    {
        // This scope closes before the refresh and the report, so the depth is back at zero by
        // then and a handler run from the message box's event loop counts as outermost.
        const TDepthGuard outermost;
        try {
            handler();
            RaisePendingError();  // parked by a nested handler behind a plain Qt setter
        } catch (const std::exception& failure) {
            error = QString::fromLocal8Bit(failure.what());
            if (error.isEmpty()) {
                error = QStringLiteral("An unexpected error occurred.");
            }
        } catch (...) {
            error = QStringLiteral("An unexpected error occurred.");
        }
    }
    // The window keeps and shows whatever the handler wrote before it failed.
    try {
        RefreshViews();
    } catch (const std::exception& failure) {
        // The handler's own error takes precedence; a failed refresh is told only when the handler
        // went through.
        if (error.isNull()) {
            error = QString::fromLocal8Bit(failure.what());
        }
    }
    if (!error.isNull()) {
        ReportError(error);
    }
}

// Components that show no bound data are passed over. It runs after each outermost handler, mouse
// moves included, which stays cheap because a bound view first checks whether anything changed.
void TComponentOwner::RefreshViews()
{
    for (QObject* component : components_) {
        if (auto* view = dynamic_cast<TDataControl*>(component)) {
            view->Refresh();
        }
    }
}

// The owner's children come first, because that pass sets the panels' sizes and the second loop
// divides those sizes up. Qt holds back a hidden widget's resize event until it is shown, so the
// panels cannot be left to their own resizeEvent here.
void TComponentOwner::RealignAll()
{
    QWidget* self = OwnerWidget();
    AlignControls(self, self->rect());
    for (QObject* component : components_) {
        if (auto* panel = qobject_cast<TPanel*>(component)) {
            AlignControls(panel, panel->contentsRect());
        }
    }
}

// A handler that opens a dialog is still running while the dialog is up. With the depth left as it
// was, each handler in the dialog would count as nested: its error would stay parked and its views
// would not be refreshed until the dialog closed.
int ShowModal(QDialog& dialog)
{
    // The dialog's loop is a new outermost level for its own handlers.
    const int saved = std::exchange(handlerDepth, 0);
    const int result = dialog.exec();
    handlerDepth = saved;
    return result;
}

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    setFont(look::SansSerif(11));
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignControls(this, rect());
}

TDialogForm::TDialogForm(QWidget* owner) : QDialog(owner)
{
    setFont(look::SansSerif(11));
    // A sizeable frame whose only border icon is the system menu's close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

void TDialogForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    AlignControls(this, rect());
}

// ---------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

// contentsRect leaves out the frame, so the aligned children do not cover the raised border.
void TPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    AlignControls(this, contentsRect());
}

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent)
{
    // toggled is emitted inside setChecked, and only when the state changes;
    // clicked would miss the programmatic changes the box rules depend on.
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (!OnClick) {
            return;
        }
        // Without an owner the handler runs bare: no depth is counted, no view is refreshed and an
        // error is not caught here. The other controls treat a missing owner the same way.
        if (owner_ != nullptr) {
            owner_->Dispatch([this] { OnClick(this); });
        } else {
            OnClick(this);
        }
    });
}

// Inside a handler, use this and not Qt's setChecked: it passes on a failure of this box's OnClick
// at once, so the calling handler stops there. After a plain setChecked the caller would run on,
// and the error would come up only at a later setter or at the end.
void TCheckBox::SetChecked(bool checked)
{
    setChecked(checked);
    RaisePendingError();
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    // Only the button that becomes checked reports; a click on the checked
    // button changes nothing and reports nothing.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (!checked || !OnClick) {
            return;
        }
        if (owner_ != nullptr) {
            owner_->Dispatch([this] { OnClick(this); });
        } else {
            OnClick(this);
        }
    });
}

// Replaces all the buttons and numbers the new ones from 0, so a button's id is its position in
// items; ItemIndex, Button and ArrangeButtons rely on that. The new buttons start unchecked, so
// the earlier choice is lost and ItemIndex gives -1 until one is set.
void TRadioGroup::SetItems(const QStringList& items)
{
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        delete button;
    }
    int id = 0;
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        group_->addButton(button, id++);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        button->show();
    }
    ArrangeButtons();
}

int TRadioGroup::ItemCount() const
{
    return static_cast<int>(group_->buttons().size());
}

// Null when no button has this index.
QRadioButton* TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

// An index without a button is ignored, so -1 does not clear the choice. Choosing the button
// already checked runs no handler.
void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
        RaisePendingError();
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    const auto buttons = group_->buttons();
    if (buttons.isEmpty()) {
        return;
    }
    const QRect area = contentsRect().adjusted(8, 2, -4, -2);
    const int count = static_cast<int>(buttons.size());
    // Whole pixels each, with the remainder left at the bottom: three buttons in 100 pixels get 33
    // each and one pixel stays free.
    const int itemHeight = area.height() / count;
    for (int i = 0; i < count; ++i) {
        group_->button(i)->setGeometry(area.left(), area.top() + i * itemHeight, area.width(), itemHeight);
    }
}

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // Inside a dialog Qt makes push buttons auto-default, and Enter would then press whichever of
    // them has the focus.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        const auto run = [this] {
            if (OnClick) {
                OnClick(this);
            }
            // Read after OnClick, so the handler can still change ModalResult and with it the
            // dialog's fate. A handler that throws skips this step, and the dialog stays open.
            // Zero means the button closes nothing.
            if (ModalResult != 0) {
                if (auto* dialog = qobject_cast<QDialog*>(window())) {
                    dialog->done(ModalResult);
                }
            }
        };
        if (owner_ != nullptr) {
            owner_->Dispatch(run);
        } else {
            run();
        }
    });
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    adjustSize();
}

// Only the pointer is kept, so the string must outlive the label or the binding. Null ends the
// binding and leaves the last text standing.
void TLabel::BindCaption(const std::string* caption)
{
    boundCaption_ = caption;
    Refresh();
}

void TLabel::Refresh()
{
    if (boundCaption_ == nullptr) {
        return;
    }
    const QString caption = FromStore(*boundCaption_);
    // A plain string has no revision to check, so the text itself is compared; an unchanged
    // caption is spared the new size.
    if (caption != text()) {
        SetCaption(caption);
    }
}

void TLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (!OnMouseMove) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // Capturing by reference is fine here because Dispatch runs the handler before it returns,
    // while the event and the point still exist.
    const auto run = [&] { OnMouseMove(this, event->modifiers(), event->buttons(), at.x(), at.y()); };
    if (owner_ != nullptr) {
        owner_->Dispatch(run);
    } else {
        run();
    }
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A click counts on release of the left button, and only with the pointer still over the
    // label, so dragging off it takes the click back.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !OnClick) {
        return;
    }
    if (owner_ != nullptr) {
        owner_->Dispatch([this] { OnClick(this); });
    } else {
        OnClick(this);
    }
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMemo::SetLines(const QStringList& lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

// Lays the text out at the current font size and goes down a pixel at a time until it fits or the
// minimum is reached; from 13 with a minimum of 9 it may end at 9 with the text still too tall. It
// never enlarges, so shorter text set later does not bring the old size back. A font set in points
// has a pixel size of -1 and is left as it is.
void TMemo::ShrinkFontToFit(int minimumPixelSize)
{
    const QStringList lines = Lines();
    const qreal margin = document()->documentMargin();
    // The viewport gets its size only when shown; the frame is known now.
    const qreal width = contentsRect().width() - 2 * margin;
    const qreal height = contentsRect().height() - 2 * margin;
    const auto textHeight = [&](const QFont& font) {
        const QFontMetricsF metrics(font);
        qreal total = 0;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& line : lines) {
            QTextLayout layout(line, font);
            layout.setTextOption(option);
            layout.beginLayout();
            int rows = 0;
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
                row.setLineWidth(width);
                ++rows;
            }
            layout.endLayout();
            // An empty line still takes up one row on screen.
            total += std::max(rows, 1) * metrics.lineSpacing();
        }
        return total;
    };
    QFont font = this->font();
    // Two pixels to spare for the last row's descenders.
    while (font.pixelSize() > minimumPixelSize && textHeight(font) > height - 2) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    setFont(font);
}

QStringList TMemo::Lines() const
{
    const QString text = toPlainText();
    // Splitting an empty text would give one empty line, not none.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Shows the list at once and notes its revision, so the next Refresh has nothing to do until the
// list changes. Only the pointer is kept, so the list must outlive the binding; null stops the
// updates but leaves the text shown.
void TMemo::BindLines(const clutchcast::TStringList* lines)
{
    boundLines_ = lines;
    shownRevision_ = 0;
    shownText_.clear();
    if (lines != nullptr) {
        shownText_ = FromStore(lines->Text());
        shownRevision_ = lines->Revision();
        setPlainText(shownText_);
    }
}

// Checks the cheap revision first and fetches the text only when that has moved. What the user
// typed therefore stays until the list next changes, and is then overwritten even if the list's
// text is the same as before.
void TMemo::Refresh()
{
    if (boundLines_ == nullptr || boundLines_->Revision() == shownRevision_) {
        return;
    }
    shownRevision_ = boundLines_->Revision();
    QString text = FromStore(boundLines_->Text());
    // A recalculation often rewrites the same report (switching the view,
    // pressing Calc again); leave the document alone then, unless the user
    // has typed into it.
    if (text == shownText_ && !document()->isModified()) {
        return;
    }
    shownText_ = std::move(text);
    setPlainText(shownText_);
    // From here on a modified document means that the user has typed since this text was put in.
    document()->setModified(false);
}

// ---------------------------------------------------------------------------

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TStringGridModel::Bind(const clutchcast::TStringGridStore* store)
{
    beginResetModel();
    store_ = store;
    endResetModel();
}

// The model holds no cells of its own, so an empty reset is enough to make the view read the sizes
// and cells again.
void TStringGridModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// At most one fixed row becomes the header. With two fixed rows, the second is shown as the first
// ordinary row. FixedColShown does the same for columns.
int TStringGridModel::FixedRowShown() const
{
    return store_ != nullptr && store_->FixedRows() > 0 ? 1 : 0;
}

int TStringGridModel::FixedColShown() const
{
    return store_ != nullptr && store_->FixedCols() > 0 ? 1 : 0;
}

int TStringGridModel::rowCount(const QModelIndex& parent) const
{
    // A store of 10 rows with a fixed one has 9 here. A valid parent has no rows, since a table's
    // cells have no children.
    return parent.isValid() || store_ == nullptr ? 0 : store_->RowCount() - FixedRowShown();
}

int TStringGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || store_ == nullptr ? 0 : store_->ColCount() - FixedColShown();
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const
{
    if (store_ == nullptr || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // The store counts the fixed cells and takes the column first: with a fixed row and
        // column, the model's cell 0, 0 is the store's cell 1, 1.
        return FromStore(store_->Cell(index.column() + FixedColShown(), index.row() + FixedRowShown()));
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    }
    return {};
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (store_ == nullptr || section < 0) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // The section is checked against the count before the store is read. Section 0 takes the
        // cell after the fixed column, so the corner cell belongs to neither header.
        if (orientation == Qt::Horizontal && section < columnCount() && FixedRowShown() == 1) {
            return FromStore(store_->Cell(section + FixedColShown(), 0));
        }
        if (orientation == Qt::Vertical && section < rowCount() && FixedColShown() == 1) {
            return FromStore(store_->Cell(0, section + FixedRowShown()));
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    }
    return {};
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const
{
    // Selectable for the current cell, never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new TStringGridModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Scrolling by item makes the scroll bars count rows and columns, not pixels.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    // Fixed sizes throughout: a 513 x 513 square must never be measured.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // Qt would otherwise hold the sections to the style's minimum size and refuse narrower
        // columns.
        header->setMinimumSectionSize(1);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setTextElideMode(Qt::ElideNone);
        header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    horizontalHeader()->setFixedHeight(kDefaultRowHeight);
    verticalHeader()->setFixedWidth(kDefaultColWidth);
}

void TStringGrid::SetFixedColor(const QColor& color)
{
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        QPalette palette = header->palette();
        palette.setColor(QPalette::Button, color);
        header->setPalette(palette);
    }
    // The corner between the headers is a fixed cell too.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, color);
    setPalette(palette);
}

// Both revisions are noted, so Refresh waits for the next change. The headers are set after the
// model is bound, because it takes the fixed counts from the store; a null store hides both.
void TStringGrid::BindStore(const clutchcast::TStringGridStore* store)
{
    store_ = store;
    model_->Bind(store);
    shownRevision_ = store != nullptr ? store->Revision() : 0;
    shownHomeRevision_ = store != nullptr ? store->HomeRevision() : 0;
    horizontalHeader()->setVisible(model_->FixedRowShown() == 1);
    verticalHeader()->setVisible(model_->FixedColShown() == 1);
    if (store != nullptr) {
        setCurrentIndex(model_->index(0, 0));
    }
}

void TStringGrid::Refresh()
{
    if (store_ == nullptr || store_->Revision() == shownRevision_) {
        return;
    }
    // Compared before the shown value is overwritten below; a moved home revision sends the view
    // back to the top left cell.
    const bool home = store_->HomeRevision() != shownHomeRevision_;
    shownRevision_ = store_->Revision();
    shownHomeRevision_ = store_->HomeRevision();

    // Taken before the reset, which clears the current cell. Afterwards only its row and column
    // numbers are used, never the index itself.
    const QModelIndex previous = currentIndex();
    model_->Reset();
    horizontalHeader()->setVisible(model_->FixedRowShown() == 1);
    verticalHeader()->setVisible(model_->FixedColShown() == 1);
    if (home || !previous.isValid()) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        setCurrentIndex(model_->index(0, 0));
    } else {
        // Same fixed counts: the view stays where the user left it.
        const int left = horizontalScrollBar()->value();
        const int top = verticalScrollBar()->value();
        // A smaller grid pulls the current cell in: row 12 becomes row 9 when 10 rows are left.
        setCurrentIndex(model_->index(std::min(previous.row(), model_->rowCount() - 1),
                                      std::min(previous.column(), model_->columnCount() - 1)));
        // Setting the current cell may scroll to it, so the positions read before are put back
        // after it.
        horizontalScrollBar()->setValue(left);
        verticalScrollBar()->setValue(top);
    }
}

}  // namespace clutchcast::ui
