#pragma once

#include <QColor>
#include <QPalette>

namespace quayline {

// The colours of settings rows: the primary foreground colour (the palette's text, so they follow the light
// or dark appearance) at fixed opacities. The two at 0.68 are separate: a view takes the one of its purpose.
namespace SettingsRowPalette {
inline constexpr double primaryTextOpacity = 0.76;    // main text of rows and fields
inline constexpr double secondaryTextOpacity = 0.68;  // secondary row text
inline constexpr double secondaryGlyphOpacity = 0.68; // symbols in rows and fields
inline constexpr double tertiaryOpacity = 0.56;       // placeholders and de-emphasised symbols
inline constexpr double subtleFillOpacity = 0.12;     // small filled shapes
inline constexpr double cardFillOpacity = 0.06;       // card and tile backgrounds
inline constexpr double cardStrokeOpacity = 0.18;     // card borders
} // namespace SettingsRowPalette

QColor settingsPrimaryText(const QPalette& palette);
QColor settingsSecondaryText(const QPalette& palette);
QColor settingsSecondaryGlyph(const QPalette& palette);
QColor settingsTertiary(const QPalette& palette);
QColor settingsSubtleFill(const QPalette& palette);
QColor settingsCardFill(const QPalette& palette);
QColor settingsCardStroke(const QPalette& palette);

} // namespace quayline
