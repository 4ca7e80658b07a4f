#pragma once
// Stand-ins for the Windows fonts and colours the forms were laid out with.

#include <QColor>
#include <QFont>
#include <QIcon>

namespace clutchcast::ui::look {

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
// The program's own icon, drawn as an SVG, for every window's title bar.
[[nodiscard]] QIcon AppIcon();

}  // namespace clutchcast::ui::look
