/*
 * Builds the colours of settings rows by handing the caller's palette and one fixed opacity of
 * SettingsRowPalette to tunewell::primaryColor. Nothing is stored here, so a colour that a caller
 * has put into a label's palette or an icon stays as it was when the desktop's appearance changes;
 * such a caller has to ask again on PaletteChange.
 */
#include "kit/SettingsRowPalette.h"

#include "tunewell/SettingsAppearance.h"

namespace quayline {

QColor settingsPrimaryText(const QPalette& palette) {
    return tunewell::primaryColor(palette, SettingsRowPalette::primaryTextOpacity);
}

QColor settingsSecondaryText(const QPalette& palette) {
    return tunewell::primaryColor(palette, SettingsRowPalette::secondaryTextOpacity);
}

QColor settingsSecondaryGlyph(const QPalette& palette) {
    return tunewell::primaryColor(palette, SettingsRowPalette::secondaryGlyphOpacity);
}

QColor settingsTertiary(const QPalette& palette) {
    return tunewell::primaryColor(palette, SettingsRowPalette::tertiaryOpacity);
}

QColor settingsSubtleFill(const QPalette& palette) {
    return tunewell::primaryColor(palette, SettingsRowPalette::subtleFillOpacity);
}

QColor settingsCardFill(const QPalette& palette) {
    return tunewell::primaryColor(palette, SettingsRowPalette::cardFillOpacity);
}

QColor settingsCardStroke(const QPalette& palette) {
    return tunewell::primaryColor(palette, SettingsRowPalette::cardStrokeOpacity);
}

} // namespace quayline
