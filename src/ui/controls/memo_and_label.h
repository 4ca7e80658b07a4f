#pragma once
// The controls that show text: a label that sizes itself to its caption and
// a plain-text memo; both can follow a store of the engine.

#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

#include <cstdint>
#include <string>

#include "ui/controls/dispatch.h"
#include "ui/controls/forms.h"

namespace clutchcast {
class TStringList;
}  // namespace clutchcast

namespace clutchcast::ui {

// A label that sizes itself to its text. It can follow a caption kept by the
// engine, and raises click and mouse-move events.
class TLabel : public QLabel, public TDataControl, public TOwnedControl {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent);

    void SetCaption(const QString& caption);
    // From now on a caption wider than width pixels is shown in a font just
    // small enough to fit, down from the label's present font.
    void SetFitWidth(int width);
    // Shows *caption from now on, redrawn by Refresh; nullptr unbinds.
    void BindCaption(const std::string* caption);
    void Refresh() override;

    TNotifyEvent OnClick;
    TMouseMoveEvent OnMouseMove;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kMinimumFitPixelSize = 8;

    const std::string* boundCaption_ = nullptr;
    int fitWidth_ = 0;
    QFont fitFont_;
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
    // A dialog's fixed text: shows lines without a scroll bar, in a font
    // shrunk to fit (see ShrinkFontToFit), read-only and not selectable yet
    // drawn in the normal text colour. Call after the memo has its size.
    void ShowFixedText(const QStringList& lines, int minimumPixelSize);
    // Shows *lines from now on, redrawn by Refresh; nullptr unbinds.
    void BindLines(const clutchcast::TStringList* lines);
    void Refresh() override;

private:
    // Replaces the whole text as setPlainText does: caret at the start, the
    // first line in view, nothing to undo, not modified.
    void ReplaceText(const QString& text);

    const clutchcast::TStringList* boundLines_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    QString shownText_;
};

}  // namespace clutchcast::ui
