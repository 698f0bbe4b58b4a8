/*
 * Translates between preset cards and the individual settings behind them, using one constant
 * table per preset family. Getters read the store and look for a matching row, while setters find
 * the row by its preset and write its values. Nothing is cached, so a value changed elsewhere
 * counts at the next read. Magnification has no table, as its mode follows directly from a switch
 * and a style.
 */
#include "settingswindow/pages/AppearancePresets.h"

#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"

#include <cmath>

namespace quayline::AppearancePresets {
namespace {

namespace Keys = SettingsKeys;

// The tolerance absorbs small deviations: with 0.6, a stored 14.5 still matches 14, but 15 does
// not.
bool near(double value, double target, double tolerance) {
    return std::abs(value - target) <= tolerance;
}

struct SpacingValues {
    SpacingPreset preset;
    double iconSpacing, edgePadding, widgetGap, panelSpacing, previewSpacing;
};
// Rows should differ by more than twice the tolerance in at least one compared value, or a setting
// could match two of them and the earlier would win. Here the icon spacings 2, 4 and 8 are far
// enough apart for 0.6 on either side. The last column is for the card's sample and is never
// stored.
constexpr SpacingValues spacings[] = {{SpacingPreset::compact, 2, 2, 2, 5, 2},
                                      {SpacingPreset::cozy, 4, 4, 4, 8, 5},
                                      {SpacingPreset::roomy, 8, 10, 8, 11, 9}};

struct RadiusValues {
    RadiusPreset preset;
    double dockRadius, cardExtra;
};
constexpr RadiusValues radii[] = {
    {RadiusPreset::sharp, 8, 0}, {RadiusPreset::rounded, 14, 0}, {RadiusPreset::round, 28, 6}};

struct BorderValues {
    BorderPreset preset;
    double opacity, width;
};
// The none row serves writing only, since borderPreset() recognises none by a limit of its own and
// skips this row.
constexpr BorderValues borders[] = {
    {BorderPreset::none, 0, 0}, {BorderPreset::thin, 0.5, 1.0}, {BorderPreset::heavy, 0.85, 2.5}};

} // namespace

// All three values must match the same row: 4.5, 4 and 3.6 give cozy, but 4, 4 and 8 give custom.
// Changing the panel spacing alone does not alter the result.
SpacingPreset spacingPreset() {
    const double icon = SettingsStore::read(Keys::iconSpacing());
    const double edge = SettingsStore::read(Keys::dockEdgePadding());
    const double gap = SettingsStore::read(Keys::widgetGap());
    for (const SpacingValues& values : spacings)
        if (near(icon, values.iconSpacing, lengthTolerance) && near(edge, values.edgePadding, lengthTolerance) &&
            near(gap, values.widgetGap, lengthTolerance))
            return values.preset;
    return SpacingPreset::custom;
}

void setSpacingPreset(SpacingPreset preset) {
    for (const SpacingValues& values : spacings)
        if (values.preset == preset) {
            // The writes are separate, so a read between them can see a mixture: going from
            // compact to cozy, icon spacing 4 with edge padding 2 reads as custom until the next
            // writes follow.
            SettingsStore::write(Keys::iconSpacing(), values.iconSpacing);
            SettingsStore::write(Keys::dockEdgePadding(), values.edgePadding);
            SettingsStore::write(Keys::widgetGap(), values.widgetGap);
            SettingsStore::write(Keys::panelSpacing(), values.panelSpacing);
        }
}

double spacingPreviewSpacing(SpacingPreset preset) {
    for (const SpacingValues& values : spacings)
        if (values.preset == preset) return values.previewSpacing;
    // Reached for custom, which has no row.
    return 0;
}

// The radii are judged together: a dock radius of 28 with no extra card rounding is custom,
// because round expects an extra of 6.
RadiusPreset radiusPreset() {
    const double dock = SettingsStore::read(Keys::dockBackgroundRadius());
    const double card = SettingsStore::read(Keys::cardCornerRadiusExtra());
    for (const RadiusValues& values : radii)
        if (near(dock, values.dockRadius, lengthTolerance) && near(card, values.cardExtra, lengthTolerance))
            return values.preset;
    return RadiusPreset::custom;
}

void setRadiusPreset(RadiusPreset preset) {
    for (const RadiusValues& values : radii)
        if (values.preset == preset) {
            SettingsStore::write(Keys::dockBackgroundRadius(), values.dockRadius);
            SettingsStore::write(Keys::cardCornerRadiusExtra(), values.cardExtra);
        }
}

double radiusPreviewRadius(RadiusPreset preset) {
    for (const RadiusValues& values : radii)
        if (values.preset == preset) return values.dockRadius;
    return 0;
}

BorderPreset borderPreset() {
    const double opacity = SettingsStore::read(Keys::dockBackgroundBorderOpacity());
    const double width = SettingsStore::read(Keys::dockBackgroundBorderWidth());
    // Tested before the table, and either value suffices: an opacity of 0.85 with a width of 0
    // draws no visible border and reads as none.
    if (opacity <= noBorderLimit || width <= noBorderLimit) return BorderPreset::none;
    // Opacity and width use different tolerances because their scales differ. An opacity of 0.55
    // with a width of 1.4 is 0.05 and 0.4 away from thin and matches it.
    for (const BorderValues& values : borders)
        if (values.preset != BorderPreset::none && near(opacity, values.opacity, opacityTolerance) &&
            near(width, values.width, lengthTolerance))
            return values.preset;
    return BorderPreset::custom;
}

void setBorderPreset(BorderPreset preset) {
    for (const BorderValues& values : borders)
        if (values.preset == preset) {
            // Choosing none stores zero for both values, so the previous opacity and width are not
            // kept, unlike the magnification style.
            SettingsStore::write(Keys::dockBackgroundBorderOpacity(), values.opacity);
            SettingsStore::write(Keys::dockBackgroundBorderWidth(), values.width);
        }
}

MagnificationMode magnificationMode() {
    // The switch takes precedence, so the stored style does not matter while magnification is off.
    if (!SettingsStore::read(Keys::enableMagnification())) return MagnificationMode::none;
    switch (SettingsStore::read(Keys::magnificationStyle())) {
    case MagnificationStyle::scale:
        return MagnificationMode::normal;
    case MagnificationStyle::wave:
        return MagnificationMode::wavy;
    case MagnificationStyle::bounce:
        return MagnificationMode::bouncy;
    }
    // Reached only if the stored style is none of the three cases above; it is then treated as
    // normal.
    return MagnificationMode::normal;
}

void setMagnificationMode(MagnificationMode mode) {
    if (mode == MagnificationMode::none) {
        SettingsStore::write(Keys::enableMagnification(), false);
        // Returns before the style is written, so the earlier style survives.
        return;
    }
    // The switch is written before the style, so a read between the two writes reports the
    // previously stored style's mode.
    SettingsStore::write(Keys::enableMagnification(), true);
    // The inverse of the switch in magnificationMode(): wavy and bouncy are named, and normal
    // takes the remaining branch. A new mode needs a case in both functions, or it would be stored
    // as scale and read back as normal.
    SettingsStore::write(Keys::magnificationStyle(), mode == MagnificationMode::wavy     ? MagnificationStyle::wave
                                                     : mode == MagnificationMode::bouncy ? MagnificationStyle::bounce
                                                                                         : MagnificationStyle::scale);
}

} // namespace quayline::AppearancePresets
