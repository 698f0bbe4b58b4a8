#pragma once

namespace quayline {

// The Appearance page's preset cards, which stand for several settings at once and are never stored: a preset
// is read from the settings it sums up (the first in declared order whose values all lie within the tolerance,
// at most inclusive), and choosing one writes its values one after another in a fixed order. `custom` is what
// no preset matches; it has no card and writing it stores nothing.
namespace AppearancePresets {

inline constexpr double lengthTolerance = 0.6;
inline constexpr double opacityTolerance = 0.08;
// A border this faint or this thin reads as none, whatever the other value.
inline constexpr double noBorderLimit = 0.02;

// iconSpacing, dockEdgePadding, widgetGap (panelSpacing is written, not read).
enum class SpacingPreset { compact, cozy, roomy, custom };
// dockBackgroundRadius, cardCornerRadiusExtra.
enum class RadiusPreset { sharp, rounded, round, custom };
// dockBackgroundBorderOpacity, dockBackgroundBorderWidth.
enum class BorderPreset { none, thin, heavy, custom };
// enableMagnification with magnificationStyle.
enum class MagnificationMode { none, normal, wavy, bouncy };

SpacingPreset spacingPreset();
void setSpacingPreset(SpacingPreset preset);
// The spacing the card's sample draws with.
double spacingPreviewSpacing(SpacingPreset preset);

RadiusPreset radiusPreset();
void setRadiusPreset(RadiusPreset preset);
double radiusPreviewRadius(RadiusPreset preset);

BorderPreset borderPreset();
void setBorderPreset(BorderPreset preset);

MagnificationMode magnificationMode();
// `none` only switches magnification off and keeps the style for when a mode card comes back.
void setMagnificationMode(MagnificationMode mode);

} // namespace AppearancePresets

} // namespace quayline
