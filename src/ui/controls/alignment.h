#pragma once
// Alignment: a control aligned to an edge spans its parent's free area along
// that edge and keeps its stored depth; one aligned to the client fills what
// is left. Controls are placed in creation order: top, bottom, left, right,
// then client.

#include <QFrame>
#include <QRect>

class QWidget;

namespace clutchcast::ui {

enum class TAlign { None, Top, Bottom, Left, Right, Client };

void SetAlign(QWidget* control, TAlign align);
[[nodiscard]] TAlign AlignOf(const QWidget* control);
void AlignControls(QWidget* parent, QRect clientArea);

// A panel with a one-pixel raised bevel and no caption; it aligns its children.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace clutchcast::ui
