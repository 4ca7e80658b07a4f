#include "ui/controls/look.h"

#include <QApplication>
#include <QPalette>

namespace clutchcast::ui::look {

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

QColor GradientActiveCaption()
{
    const QPalette palette = QApplication::palette();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const auto mix = [](int a, int b) { return (a * 35 + b * 65) / 100; };
    return {mix(highlight.red(), base.red()), mix(highlight.green(), base.green()), mix(highlight.blue(), base.blue())};
}

QColor Navy()
{
    return {0x00, 0x00, 0x80};
}

QColor Blue()
{
    return {0x00, 0x00, 0xFF};
}

QIcon AppIcon()
{
    // Built into the library, so that a window shows it wherever it runs;
    // drawing it needs Qt's SVG icon plugin.
    return QIcon(QStringLiteral(":/icons/clutchcast.svg"));
}

}  // namespace clutchcast::ui::look
