#include "ui/controls/memo_and_label.h"

#include <QMouseEvent>
#include <QTextLayout>

#include <algorithm>
#include <utility>

#include "engine/cross/string_list.h"

namespace clutchcast::ui {

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{ }

void TLabel::SetCaption(const QString& caption)
{
    if (fitWidth_ > 0) {
        // Just small enough to show the whole caption, never larger than laid out.
        QFont font = fitFont_;
        while (font.pixelSize() > kMinimumFitPixelSize && QFontMetrics(font).horizontalAdvance(caption) > fitWidth_) {
            font.setPixelSize(font.pixelSize() - 1);
        }
        setFont(font);
    }
    setText(caption);
    adjustSize();
}

void TLabel::SetFitWidth(int width)
{
    fitWidth_ = width;
    fitFont_ = font();
    SetCaption(text());
}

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
    RunEvent([&] { OnMouseMove(this, event->modifiers(), event->buttons(), at.x(), at.y()); });
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !OnClick) {
        return;
    }
    RunEvent([this] { OnClick(this); });
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab and Shift+Tab move the focus on, as in any form; the report holds
    // no tabs of its own.
    setTabChangesFocus(true);
}

void TMemo::SetLines(const QStringList& lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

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

void TMemo::ShowFixedText(const QStringList& lines, int minimumPixelSize)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetLines(lines);
    document()->setDocumentMargin(1);
    ShrinkFontToFit(minimumPixelSize);
    // Disabled so that it can be neither edited, selected nor scrolled, yet
    // drawn in the normal text colour to stay readable.
    QPalette readable = palette();
    readable.setColor(QPalette::Disabled, QPalette::Text, readable.color(QPalette::Active, QPalette::Text));
    setPalette(readable);
    setEnabled(false);
}

QStringList TMemo::Lines() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TMemo::BindLines(const clutchcast::TStringList* lines)
{
    boundLines_ = lines;
    shownRevision_ = 0;
    shownText_.clear();
    if (lines != nullptr) {
        shownText_ = FromStore(lines->Text());
        shownRevision_ = lines->Revision();
        ReplaceText(shownText_);
    }
}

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
    ReplaceText(shownText_);
}

void TMemo::ReplaceText(const QString& text)
{
    // Straight into the document: QPlainTextEdit::setPlainText would walk the
    // whole new text once more to give it the caret's character format, which
    // is always the default one here; on a report of twenty thousand lines
    // that walk costs a tenth of the replacement.
    document()->setPlainText(text);
    document()->setModified(false);
    // The rest of what setPlainText does: the caret back at the start, which
    // also scrolls the memo back to its first line.
    moveCursor(QTextCursor::Start);
}

}  // namespace clutchcast::ui
