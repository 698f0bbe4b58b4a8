/*
 * Builds the indicator style cards, one advanced block for cards and one for dots, and the dimming
 * toggle with its opacity slider. All rows are created and added up front, and conditions
 * registered at the end decide which of them are shown. Those conditions read the settings store,
 * so the rows need not know about each other.
 */
#include "settingswindow/pages/AppearanceIndicatorsSection.h"

#include "settings/store/DockStyleKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"

namespace quayline {

namespace Keys = SettingsKeys;

AppearanceIndicatorsSection::AppearanceIndicatorsSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Indicators", "Settings section title"), parent) {
    using Style = RunningAppIndicatorStyle;
    // The styles are listed by hand, and each entry names its style twice, once as the value to
    // store and once for the glyph. Both must agree, or a card would picture another style than
    // the one it selects.
    addRow(AppearanceBindings::mark(
        bindings.cards(Keys::runningAppIndicatorStyle(), tr("Open App Indicator", "Settings control title"),
                       tr("How the dock marks open apps: a dot, a card, or nothing. With Enhanced Running Indicators "
                          "on, apps with no open windows show a hollow dot or a card without dots.",
                          "Settings control description"),
                       {{Style::none, tr("None", "Open app indicator option"), new IndicatorGlyph(Style::none)},
                        {Style::dot, tr("Dot", "Open app indicator option"), new IndicatorGlyph(Style::dot)},
                        {Style::card, tr("Card", "Open app indicator option"), new IndicatorGlyph(Style::card)}},
                       64),
        "appearance.runningIndicator"));
    // Held in a variable because the whole block is shown or hidden as one, depending on the
    // indicator style. The inset range starts below zero, at -4, so the inset can be negative. The
    // opacity is a factor and not a fraction: it runs from 0.5 to 3.0 and is printed with a
    // multiplication sign, so 1.5 reads as 1.5×.
    auto* cards = AppearanceBindings::advanced(
        tr("Adjust app cards", "Settings section title"),
        tr("Card size, opacity, outline, glimmer, and app-color tint behind running app icons.",
           "Settings control description"),
        {bindings.slider(Keys::iconInsetPadding(), "appearance.iconInset", tr("Icon Inset", "Settings control title"),
                         QString(), {-4, 20, 1}, "%.0fpt"),
         bindings.slider(Keys::cardBackgroundOpacity(), "appearance.cardOpacity",
                         tr("Icon Card Opacity", "Settings control title"),
                         tr("Adjusts how visible the card background is behind each running app icon",
                            "Settings control description"),
                         {0.5, 3.0, 0.1}, "%.1f\u00d7"),
         bindings.toggle(
             Keys::tintIconCardsWithAppColors(), "appearance.appColorTint",
             tr("App Color Tint", "Settings control title"),
             tr("Add a subtle tint from each app icon to its card background.", "Settings control description")),
         bindings.toggle(Keys::cardStrokeEnabled(), "appearance.cardStroke",
                         tr("Card Outline", "Settings control title"),
                         tr("Draws a thin outline around app cards. Turn this off for a borderless look.",
                            "Settings control description")),
         bindings.toggle(Keys::cardGlimmerEnabled(), "appearance.cardGlimmer",
                         tr("Card Glimmer", "Settings control title"),
                         tr("Adds a subtle angled shine along the card edges. Turn this off for the original flat card "
                            "look.",
                            "Settings control description"))});
    addRow(cards);
    // A separate block with a single toggle, so that it can be shown for the dot style while the
    // card options are hidden.
    auto* dots = AppearanceBindings::advanced(
        tr("Adjust app dots", "Settings section title"),
        tr("How the dots mark the frontmost app.", "Settings control description"),
        {bindings.toggle(Keys::focusedAppHandleBar(), "appearance.focusedAppHandleBar",
                         tr("Active App Handle", "Settings control title"),
                         tr("Mark the frontmost app with a longer accent bar instead of dots, so it's easy to see "
                            "where you are on the dock.",
                            "Settings control description"))});
    addRow(dots);
    // Needs no variable, as this toggle has no condition of its own; the slider below it depends
    // on the setting it changes.
    addRow(bindings.toggle(
        Keys::dimMinimizedIcons(), "appearance.dimMinimizedIcons", tr("Dim Minimized Icons", "Settings control title"),
        tr("Reduce the opacity of icons whose windows are all minimized or hidden.", "Settings control description")));
    // The range stops at 0.2, so the slider cannot make a dimmed icon fully transparent. Steps of
    // 0.05 need the two decimals of the format: with one decimal, neighbouring values such as 0.25
    // and 0.30 could not be told apart reliably.
    QWidget* dimOpacity = AppearanceBindings::indented(
        bindings.slider(Keys::minimizedIconDimOpacity(), "appearance.minimizedIconDimOpacity",
                        tr("Dimmed Icon Opacity", "Settings control title"),
                        tr("Adjust how visible hidden or fully minimized app icons remain when dimming is enabled.",
                           "Settings control description"),
                        {0.2, 1.0, 0.05}, "%.2f"));
    addRow(dimOpacity);

    // Reads the style anew on each call. The conditions below capture this helper by value,
    // because a reference to a local would dangle once the constructor has returned.
    const auto style = [] { return SettingsStore::read(Keys::runningAppIndicatorStyle()); };
    // The two blocks exclude each other: card shows the first, dot the second, and none hides
    // both.
    bindings.showWhen(cards, [style] { return style() == Style::card; });
    bindings.showWhen(dots, [style] { return style() == Style::dot; });
    // Follows only the dimming toggle, so the slider can appear under any indicator style, none
    // included.
    bindings.showWhen(dimOpacity, [] { return SettingsStore::read(Keys::dimMinimizedIcons()); });
}

} // namespace quayline
