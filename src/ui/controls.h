#pragma once
// Our small control layer over Qt Widgets: forms that own their components in
// creation order and find them by name, edge-aligned panels, check boxes and
// two-item radio groups with the click semantics the handlers rely on, a
// memo, labels, buttons and a string grid that show the engine's stores.
//
// Event handlers run through TComponentOwner::Dispatch. Handlers nest (a
// check box's handler ticks another box, whose handler runs at once, inside
// the setter), so only the outermost entry from the toolkit catches errors
// and redraws: every data-bound view compares its store's revision once per
// user event instead of following each line, cell or nested calculation.

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace clutchcast {
class TStringList;
class TStringGridStore;
}  // namespace clutchcast

namespace clutchcast::ui {

class TComponentOwner;

// An event handler takes the control that raised the event; a handler that
// calls another directly passes nullptr.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseMoveEvent =
    std::function<void(QObject* sender, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int x, int y)>;

// Where an error that escapes an outermost handler is shown. The default is a
// critical message box over the active window; tests install their own.
using TErrorReporter = std::function<void(const QString& message)>;
void SetErrorReporter(TErrorReporter reporter);

// ---------------------------------------------------------------------------
// Stand-ins for the Windows fonts and colours.

namespace look {
// "MS Sans Serif" at the given character height in pixels; the family is
// substituted by the nearest installed sans serif.
[[nodiscard]] QFont SansSerif(int pixelHeight, bool bold = false);
// Registers the substitutes for "MS Sans Serif"; call once after the
// application object exists.
void InstallFontSubstitutes();
// The fixed cells' colour: a light tint of the platform's highlight, as the
// Windows "gradient active caption" colour is of the title bar's.
[[nodiscard]] QColor GradientActiveCaption();
[[nodiscard]] QColor Navy();
[[nodiscard]] QColor Blue();
}  // namespace look

// ---------------------------------------------------------------------------
// Alignment: a control aligned to an edge spans its parent's free area along
// that edge and keeps its stored depth; one aligned to the client fills what
// is left. Controls are placed in creation order: top, bottom, left, right,
// then client.

enum class TAlign { None, Top, Bottom, Left, Right, Client };

void SetAlign(QWidget* control, TAlign align);
[[nodiscard]] TAlign AlignOf(const QWidget* control);
void AlignControls(QWidget* parent, QRect clientArea);

// ---------------------------------------------------------------------------
// A view that shows a store of the engine and redraws when it changed.

class TDataControl {
public:
    virtual void Refresh() = 0;

protected:
    TDataControl() = default;
    ~TDataControl() = default;
    TDataControl(const TDataControl&) = default;
    TDataControl& operator=(const TDataControl&) = default;
    TDataControl(TDataControl&&) = default;
    TDataControl& operator=(TDataControl&&) = default;
};

// ---------------------------------------------------------------------------
// What a form has beyond its widget: the components it created, in creation
// order, the lookup by name, and the entry point for its event handlers.

class TComponentOwner {
public:
    [[nodiscard]] int ComponentCount() const { return static_cast<int>(components_.size()); }
    [[nodiscard]] QObject* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
    // The owned component with this name, or nullptr.
    [[nodiscard]] QObject* FindComponent(QStringView name) const;

    // Runs one event handler. The outermost handler of an event catches what
    // escapes it, redraws the data-bound views once and then reports the
    // error; a nested handler's error goes on to its caller through the
    // setter that raised it (TCheckBox::SetChecked, TRadioGroup::SetItemIndex).
    void Dispatch(const std::function<void()>& handler);

    // Asks every data-bound component to redraw what changed.
    void RefreshViews();

    // Edge-aligns the children of every container, parents first.
    void RealignAll();

    // Creates a control as a child of parent, names it and appends it to the
    // component list.
    template <class T>
    T* Create(QWidget* parent, const char* name)
    {
        auto* control = new T(parent);
        control->setObjectName(QLatin1String(name));
        if constexpr (requires { control->SetOwner(this); }) {
            control->SetOwner(this);
        }
        components_.push_back(control);
        return control;
    }

    TComponentOwner(const TComponentOwner&) = delete;
    TComponentOwner& operator=(const TComponentOwner&) = delete;
    TComponentOwner(TComponentOwner&&) = delete;
    TComponentOwner& operator=(TComponentOwner&&) = delete;

protected:
    TComponentOwner() = default;
    ~TComponentOwner() = default;

    // The widget whose children are aligned first by RealignAll.
    [[nodiscard]] virtual QWidget* OwnerWidget() = 0;

private:
    std::vector<QObject*> components_;
};

// Runs a dialog's own message loop. Handlers raised inside it are outermost
// for that loop, so they catch and redraw on their own.
int ShowModal(QDialog& dialog);

// The main kind of form: a top-level window.
class TForm : public QWidget, public TComponentOwner {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QWidget* OwnerWidget() override { return this; }
};

// A form shown modally; a button with a modal result closes it with that result.
class TDialogForm : public QDialog, public TComponentOwner {
    Q_OBJECT
public:
    explicit TDialogForm(QWidget* owner);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QWidget* OwnerWidget() override { return this; }
};

// ---------------------------------------------------------------------------
// Controls.

// A panel with a one-pixel raised bevel and no caption; it aligns its children.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// A check box whose click event runs whenever its state changes, whether by
// the user or by SetChecked, synchronously inside the setter, and only on a
// change. The handler sees the new state.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent);
    void SetOwner(TComponentOwner* owner) { owner_ = owner; }

    [[nodiscard]] bool Checked() const { return isChecked(); }
    // A nested handler's error comes out of here, as from a direct call.
    void SetChecked(bool checked);

    TNotifyEvent OnClick;

private:
    TComponentOwner* owner_ = nullptr;
};

// A frame of radio buttons without a caption. Its click event runs only when
// the selection moves to another item, by mouse or keyboard or by
// SetItemIndex; selecting the current item again raises nothing. Loading the
// items and the stored index happens before a handler is assigned.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent);
    void SetOwner(TComponentOwner* owner) { owner_ = owner; }

    void SetItems(const QStringList& items);
    [[nodiscard]] int ItemCount() const;
    [[nodiscard]] QRadioButton* Button(int index) const;
    // -1 when no item is selected.
    [[nodiscard]] int ItemIndex() const;
    void SetItemIndex(int index);

    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeButtons();

    QButtonGroup* group_;
    TComponentOwner* owner_ = nullptr;
};

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent);
    void SetOwner(TComponentOwner* owner) { owner_ = owner; }

    // Non-zero: after the click handler, the dialog holding the button closes
    // with this result.
    int ModalResult = 0;
    TNotifyEvent OnClick;

private:
    TComponentOwner* owner_ = nullptr;
};

// A label that sizes itself to its text. It can follow a caption kept by the
// engine, and raises click and mouse-move events.
class TLabel : public QLabel, public TDataControl {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent);
    void SetOwner(TComponentOwner* owner) { owner_ = owner; }

    void SetCaption(const QString& caption);
    // Shows *caption from now on, redrawn by Refresh; nullptr unbinds.
    void BindCaption(const std::string* caption);
    void Refresh() override;

    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseMove;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TComponentOwner* owner_ = nullptr;
    const std::string* boundCaption_ = nullptr;
};

// A plain-text memo with a vertical scroll bar that can show the lines of an
// engine string list, replacing its whole text once per refresh.
class TMemo : public QPlainTextEdit, public TDataControl {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent);

    void SetLines(const QStringList& lines);
    [[nodiscard]] QStringList Lines() const;
    // For a memo that cannot scroll: makes the font smaller, down to
    // minimumPixelSize, until every wrapped line fits the memo's height. The
    // stored sizes were made for a narrower bitmap font.
    void ShrinkFontToFit(int minimumPixelSize);
    // Shows *lines from now on, redrawn by Refresh; nullptr unbinds.
    void BindLines(const clutchcast::TStringList* lines);
    void Refresh() override;

private:
    const clutchcast::TStringList* boundLines_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    QString shownText_;
};

// The item model over a grid store. The store's fixed row 0 and column 0 are
// the view's headers; model cell (row, column) is store cell (column + 1,
// row + 1) while the store has a fixed column and row. The model is reset as
// a whole when the store changed: the store writes a cell at a time and
// nothing in between is ever shown.
class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TStringGridModel(QObject* parent = nullptr);

    void Bind(const clutchcast::TStringGridStore* store);
    // Announces that the bound store changed in any way.
    void Reset();

    [[nodiscard]] int FixedRowShown() const;
    [[nodiscard]] int FixedColShown() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const clutchcast::TStringGridStore* store_ = nullptr;
};

// A string grid over the engine's store: fixed row and column as headers in
// the fixed colour, fixed 64 x 24 cells, no editing. After a change of the
// store's fixed counts the view goes back to its top-left corner with the
// first non-fixed cell current.
class TStringGrid : public QTableView, public TDataControl {
    Q_OBJECT
public:
    static constexpr int kDefaultColWidth = 64;
    static constexpr int kDefaultRowHeight = 24;

    explicit TStringGrid(QWidget* parent);

    void BindStore(const clutchcast::TStringGridStore* store);
    void SetFixedColor(const QColor& color);
    [[nodiscard]] TStringGridModel* GridModel() const { return model_; }
    void Refresh() override;

private:
    TStringGridModel* model_;
    const clutchcast::TStringGridStore* store_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    std::uint64_t shownHomeRevision_ = 0;
};

}  // namespace clutchcast::ui
