#pragma once
// Forms and what ties their controls to them: a form owns its components in
// creation order, finds them by name, runs their event handlers through one
// dispatch (see dispatch.h) and, once per user event, asks every data-bound
// view to redraw what changed.

#include <QDialog>
#include <QLatin1String>
#include <QStringView>
#include <QWidget>

#include <functional>
#include <string_view>
#include <vector>

namespace clutchcast::ui {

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

// The engine's stores hold UTF-8 text.
[[nodiscard]] inline QString FromStore(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class TComponentOwner;

// What a control that raises events keeps of its form: the owner whose
// dispatch runs its handlers.
class TOwnedControl {
public:
    void SetOwner(TComponentOwner* owner) { owner_ = owner; }

protected:
    TOwnedControl() = default;
    ~TOwnedControl() = default;
    TOwnedControl(const TOwnedControl&) = default;
    TOwnedControl& operator=(const TOwnedControl&) = default;
    TOwnedControl(TOwnedControl&&) = default;
    TOwnedControl& operator=(TOwnedControl&&) = default;

    // Runs an event's handler through the owner's dispatch; a control that no
    // form owns calls it directly.
    void RunEvent(const std::function<void()>& handler) const;

private:
    TComponentOwner* owner_ = nullptr;
};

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

    // Asks every data-bound component to redraw what changed. A form that
    // others follow (an open window showing its state) tells them here too.
    virtual void RefreshViews();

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

}  // namespace clutchcast::ui
