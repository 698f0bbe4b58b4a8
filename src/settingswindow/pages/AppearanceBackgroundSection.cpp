/*
 * Fills the section with rows for the dock's background style, the panels' style and their
 * fine-tuning. Rows are built once, and closures registered with the bindings decide on each
 * refresh which of them show or are enabled. These conditions read the settings store afresh
 * through the small helpers at the top, so no state is kept here. Panels either follow the dock or
 * have a style of their own, and the helpers settle which one counts. A condition is run again
 * only after a change to a watched key, so the keys it reads have to be registered.
 */
#include "settingswindow/pages/AppearanceBackgroundSection.h"

#include "dock/windows/GlassOpacitySliderRow.h"
#include "kit/LiquidGlass.h"
#include "model/ProfileKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/AppearanceColorRow.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"

#include <QLayout>

namespace quayline {

namespace Keys = SettingsKeys;
using Style = DockBackgroundStyle;

namespace {

// Liquid Glass only where the desktop's glass is there; a stored one elsewhere selects no card.
std::vector<Style> offeredStyles() {
    // Glass goes first when it is there, and the other three keep a fixed order. Both the dock's
    // cards and the panels' picker are built from this list, so they offer the same styles.
    std::vector<Style> styles;
    if (LiquidGlass::isPrivateGlassAvailable()) styles.push_back(Style::liquidGlass);
    styles.insert(styles.end(), {Style::frostedMaterial, Style::solidColor, Style::clear});
    return styles;
}

Style dockStyle() {
    return SettingsStore::read(Keys::dockBackgroundStyle());
}

bool panelsOwnStyle() {
    return SettingsStore::read(Keys::dockBackgroundStyleDockOnly());
}

// The stored panel style counts only while the panels have their own. With the dock on clear and a
// stored panel style of solidColor, this gives clear until the flag is on, then solidColor.
Style effectivePanelStyle() {
    return panelsOwnStyle() ? SettingsStore::read(Keys::panelBackgroundStyle()) : dockStyle();
}

// True when the dock or the panels draw with the style. A panel style left in the store while the
// panels follow the dock doesn't count: with a clear dock and the flag off, a stored solidColor
// gives false.
bool inUse(Style style) {
    return dockStyle() == style || (panelsOwnStyle() && SettingsStore::read(Keys::panelBackgroundStyle()) == style);
}

// The picker's tag for "Same as Dock", beside the styles' own.
constexpr int sameAsDock = -1;

} // namespace

AppearanceBackgroundSection::AppearanceBackgroundSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Background", "Settings section title"), parent) {
    // The glass rows are made everywhere and shown only where the desktop's glass is there.
    const auto glass = [] { return LiquidGlass::isPrivateGlassAvailable(); };
    // Asks for glass as well as refraction, so the refraction rows can't show where the glass rows
    // are hidden.
    const auto refraction = [glass] { return glass() && LiquidGlass::supportsRefraction(); };
    // The keys read by the conditions below and by the panels' picker. Several have no bound
    // control in this section; left out here, a change to magnification, for one, might not update
    // whether Dock Refraction is enabled.
    bindings.watch({&Keys::dockBackgroundStyle(), &Keys::dockBackgroundStyleDockOnly(), &Keys::panelBackgroundStyle(),
                    &Keys::dockLiquidCrestEnabled(), &Keys::enableMagnification(), &Keys::magnificationStyle()});

    std::vector<ChoiceCardOption<Style>> cards;
    for (const Style style : offeredStyles())
        cards.push_back({style, OptionEnumeration<Style>::label(style), new BackgroundStyleGlyph(style)});
    addRow(AppearanceBindings::mark(
        bindings.cards(Keys::dockBackgroundStyle(), tr("Style", "Settings control title"),
                       tr("How the dock background is drawn. Liquid Glass needs macOS 26; Clear removes the background "
                          "entirely.",
                          "Settings control description"),
                       std::move(cards), 40),
        "appearance.backgroundStyle"));

    {
        auto* flavor =
            new GlassOpacitySliderRow(Keys::dockLiquidGlassFlavor(), tr("Glass Opacity", "Settings control title"),
                                      tr("Adjusts how much of the screen shows through the Liquid Glass background",
                                         "Settings control description"),
                                      LiquidGlass::availableFlavors());
        // This row isn't made by the bindings, so its key and its refresh are registered by hand;
        // otherwise it would not follow a change made elsewhere.
        bindings.watch({&Keys::dockLiquidGlassFlavor()});
        bindings.onRefresh([flavor] { flavor->refresh(); });
        QWidget* row = AppearanceBindings::indented(AppearanceBindings::mark(flavor, "appearance.glassFlavor"));
        addRow(row);
        // Follows the dock's style alone: panels with glass of their own don't bring this row up.
        // The condition is set on the widget returned by indented(), the one that was added to the
        // section.
        bindings.showWhen(row, [glass] { return glass() && dockStyle() == Style::liquidGlass; });
    }

    std::vector<QWidget*> fineTuning;
    {
        tunewell::SettingsToggle* dockRefraction = bindings.toggle(
            Keys::dockGlassRefraction(), "appearance.dockRefraction", tr("Dock Refraction", "Settings control title"),
            tr("Bends the background at the dock's edges and adds a bright rim. Off keeps the softer frosted glass. "
               "Liquid Crest always uses frosted glass.",
               "Dock refraction setting description"));
        // Looks at the dock's own style, while the panel toggle below looks at the style the
        // panels end up with.
        bindings.showWhen(dockRefraction, [refraction] { return refraction() && dockStyle() == Style::liquidGlass; });
        // Liquid Crest draws frosted glass whatever this says.
        bindings.enableWhen(dockRefraction, [] {
            // Off only when all three hold: Liquid Crest is on, magnification is on and its style
            // isn't bounce. With Crest on but magnification off, the toggle stays enabled, since
            // Crest then has no say.
            return !(SettingsStore::read(Keys::dockLiquidCrestEnabled()) &&
                     SettingsStore::read(Keys::enableMagnification()) &&
                     SettingsStore::read(Keys::magnificationStyle()) != MagnificationStyle::bounce);
        });
        tunewell::SettingsToggle* panelRefraction = bindings.toggle(
            Keys::panelGlassRefraction(), "appearance.panelRefraction",
            tr("Panel Refraction", "Settings control title"),
            tr("Bends the background at the edges and adds a bright rim, like the dock. Off keeps the softer frosted "
               "glass, which is easier to read over busy backgrounds.",
               "Panel refraction setting description"));
        // Using the effective style means that a glass dock followed by the panels shows this row
        // too, whatever panel style is stored.
        bindings.showWhen(panelRefraction,
                          [refraction] { return refraction() && effectivePanelStyle() == Style::liquidGlass; });
        fineTuning.insert(fineTuning.end(), {dockRefraction, panelRefraction});
    }
    {
        tunewell::SettingsCGFloatSlider* backing = bindings.slider(
            Keys::glassBackingOpacity(), "appearance.glassBacking", tr("Glass Backing", "Settings control title"),
            tr("Adjusts the backing behind Liquid Glass surfaces", "Settings control description"), {0, 0.5, 0.02},
            "%.2f");
        // The backing serves dock and panels alike, so glass on either one is enough to show it.
        bindings.showWhen(backing, [glass] { return glass() && inUse(Style::liquidGlass); });
        fineTuning.push_back(backing);
    }
    // This slider and the two after it have no condition, so the fine-tuning block has rows even
    // where no glass is available.
    fineTuning.push_back(bindings.slider(
        Keys::panelBackgroundBorderOpacity(), "appearance.panelBorderOpacity",
        tr("Panel Border Opacity", "Settings control title"),
        tr("Adjusts the system-gray outline around panels and popovers.", "Settings control description"), {0, 1, 0.05},
        "%.2f"));
    fineTuning.push_back(
        bindings.slider(Keys::panelBackgroundBorderWidth(), "appearance.panelBorderWidth",
                        tr("Panel Border Width", "Settings control title"),
                        tr("Sets the outline thickness for panels and popovers.", "Settings control description"),
                        {0, 4, 0.5}, "%.1fpt"));
    fineTuning.push_back(
        bindings.slider(Keys::dockBackgroundLightOverlay(), "appearance.lightOverlay",
                        tr("Light Mode Overlay Brightness", "Settings control title"),
                        tr("Brightness of the light overlay drawn over the dock background in Light Mode.",
                           "Settings control description"),
                        {0, 1, 0.05}, "%.2f"));
    // The rows were gathered in a vector, which can't be passed as an initializer list, so an
    // empty column is made and filled in order.
    QWidget* fineColumn = AppearanceBindings::column({});
    for (QWidget* row : fineTuning)
        fineColumn->layout()->addWidget(row);
    // The description is chosen once, as the section is built, unlike the rows inside, whose
    // visibility is worked out again at each refresh.
    addRow(new tunewell::SettingsAdvancedSection(
        tr("Fine-tune background & panels", "Settings section title"),
        refraction()
            ? tr("Refraction, glass backing, panel border, and light-mode overlay.", "Settings control description")
            : tr("Glass backing, panel border, and light-mode overlay.", "Settings control description"),
        true, true, AppearanceBindings::indent, fineColumn));

    // "Same as Dock", then the styles offered as the panels' own.
    auto* panels = new tunewell::SettingsPicker(
        tr("Panels & Menus", "Settings control title"),
        tr("Background for menus, popovers, and panels.", "Settings control description"), std::nullopt);
    // Each option's tag is an integer: the style's enumeration value, or -1 here for following the
    // dock. The handler and the refresh below both rely on -1 not being a style's value.
    panels->addOption(tr("Same as Dock", "Panel background option that follows the dock style"), sameAsDock);
    for (const Style style : offeredStyles())
        panels->addOption(OptionEnumeration<Style>::label(style), int(style));
    connect(panels, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        if (tag.toInt() == sameAsDock) {
            // Only the flag is cleared. The stored panel style stays as it was, ignored until the
            // panels get their own again.
            SettingsStore::write(Keys::dockBackgroundStyleDockOnly(), false);
            return;
        }
        // The style is written before the flag that makes it count. The other way round, a reader
        // between the two writes would find the panels on their own with the previously stored
        // style.
        SettingsStore::write(Keys::panelBackgroundStyle(), Style(tag.toInt()));
        SettingsStore::write(Keys::dockBackgroundStyleDockOnly(), true);
    });
    bindings.onRefresh([panels] {
        // One selection stands for two keys: the flag decides first, and the stored style is read
        // only when the flag is on. Both keys are watched at the top of the constructor.
        panels->setSelection(panelsOwnStyle() ? int(SettingsStore::read(Keys::panelBackgroundStyle())) : sameAsDock);
    });
    addRow(AppearanceBindings::mark(panels, "appearance.panelStyle"));

    QWidget* solid = AppearanceBindings::indented(AppearanceBindings::mark(
        new AppearanceColorRow(
            bindings, Keys::solidBackgroundColor(), tr("Solid Color", "Settings control title"),
            tr("Full opacity color used for solid dock and panel backgrounds", "Settings control description")),
        "appearance.solidBackgroundColor"));
    addRow(solid);
    // Dock and panels share this one colour, so the row shows when either is solid, and goes once
    // neither is.
    bindings.showWhen(solid, [] { return inUse(Style::solidColor); });
}

} // namespace quayline
