/*
 * Puts mode cards over two stored settings, the on/off switch and the style, followed by rows
 * whose visibility depends on them. Small predicates read the store when called and are combined
 * into the conditions for the crest toggle, the advanced block and two rows inside it. A refresh
 * callback also rewrites one description and one title, which visibility alone cannot handle.
 */
#include "settingswindow/pages/AppearanceMagnificationSection.h"

#include "kit/LiquidGlass.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settingswindow/controls/OptionGlyphs.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/AppearancePresets.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"

namespace quayline {

namespace Keys = SettingsKeys;
using AppearancePresets::MagnificationMode;

AppearanceMagnificationSection::AppearanceMagnificationSection(AppearanceBindings& bindings, QWidget* parent)
    : tunewell::SettingsSection(tr("Magnification", "Settings section title"), parent) {
    // The first two settings are what magnificationMode() reads for the cards. The background
    // style has no control in this section, but the crest condition below depends on it, so it is
    // watched as well.
    bindings.watch({&Keys::enableMagnification(), &Keys::magnificationStyle(), &Keys::dockBackgroundStyle()});
    addRow(AppearanceBindings::mark(
        bindings.cards<MagnificationMode>(
            tr("Magnification", "Settings control title"),
            tr("How icons respond as the pointer moves across the dock.", "Magnification description"),
            {AppearancePresets::magnificationMode, AppearancePresets::setMagnificationMode},
            {{MagnificationMode::none, tr("None", "Magnification mode"),
              new MagnificationModeGlyph(QStringLiteral("nosign"), false)},
             {MagnificationMode::normal, tr("Normal", "Magnification mode"),
              new MagnificationModeGlyph(QStringLiteral("plus.magnifyingglass"), true)},
             {MagnificationMode::wavy, tr("Wavy", "Magnification mode"),
              new MagnificationModeGlyph(QStringLiteral("water.waves"), true)},
             {MagnificationMode::bouncy, tr("Bounce", "Magnification mode"),
              new MagnificationModeGlyph(QStringLiteral("basketball"), true)}},
            52),
        "appearance.magnification"));

    // These predicates are independent: choosing the none card keeps the stored style, so
    // bouncing() can be true while magnification is off. A condition that needs both must test
    // both.
    const auto magnifying = [] { return SettingsStore::read(Keys::enableMagnification()); };
    const auto bouncing = [] { return SettingsStore::read(Keys::magnificationStyle()) == MagnificationStyle::bounce; };

    QWidget* crest = AppearanceBindings::indented(bindings.toggle(
        Keys::dockLiquidCrestEnabled(), "appearance.liquidCrest", tr("Liquid Crest", "Settings control title"),
        tr("Swell the glass edge under the cursor while magnifying, with the hovered icon's color glowing along the "
           "crest",
           "Settings control description")));
    addRow(crest);
    // All four tests must hold. With private glass available, a liquid glass background and the
    // wavy mode, the toggle is shown; switching to bounce, or to another background, hides it. The
    // capture copies the predicates, so the condition does not depend on this constructor's
    // locals.
    bindings.showWhen(crest, [=] {
        return LiquidGlass::isPrivateGlassAvailable() && magnifying() && !bouncing() &&
               SettingsStore::read(Keys::dockBackgroundStyle()) == DockBackgroundStyle::liquidGlass;
    });

    // The description starts from the stored motion so that it is right from the beginning; the
    // refresh callback replaces it when the motion changes.
    tunewell::SettingsPicker* motion = bindings.picker(Keys::magnificationBounceMotion(), "appearance.bounceMotion",
                                                       tr("Bounce Motion", "Settings control title"),
                                                       detail(SettingsStore::read(Keys::magnificationBounceMotion())));
    tunewell::SettingsCGFloatSlider* scale =
        bindings.slider(Keys::magnificationScale(), "appearance.magnificationScale",
                        tr("Max Size", "Settings control title"), QString(), {1.2, 3.0, 0.1}, "%.1fx");
    tunewell::SettingsCGFloatSlider* range =
        bindings.slider(Keys::magnificationDistance(), "appearance.magnificationRange",
                        tr("Hover Range", "Settings control title"), QString(), {50, 200, 10}, "%.0fpt");
    // The first three rows were created beforehand because later conditions or the refresh
    // callback refer to them; the others are not touched again and are made in place.
    auto* block = AppearanceBindings::advanced(
        tr("Adjust magnification", "Settings section title"),
        tr("Size, range, and what participates.", "Settings control description"),
        {motion, scale, range,
         bindings.picker(Keys::widgetMagnificationScope(), "appearance.dockWidgets",
                         tr("Dock Widgets", "Settings control title"),
                         tr("Choose when widget stacks participate in magnification", "Settings control description")),
         bindings.toggle(
             Keys::magnifyDockControls(), "appearance.magnifyDockControls",
             tr("Magnify Profile & Settings", "Settings control title"),
             tr("Allow profile and settings controls to participate in magnification", "Settings control description")),
         bindings.toggle(Keys::keepMagnificationWithPanels(), "appearance.keepMagnificationWithPanels",
                         tr("Keep Panels Magnified", "Settings control title"),
                         tr("Keep dock magnification active while panels are open", "Settings control description"))});
    addRow(block);
    // The block as a whole follows the switch, while the next two conditions choose between rows
    // inside it. In bounce mode the motion picker is shown and the hover range hidden; in the
    // other modes it is the reverse.
    bindings.showWhen(block, magnifying);
    bindings.showWhen(motion, bouncing);
    bindings.showWhen(range, [=] { return !bouncing(); });
    // The picker's description follows the motion, and the scale slider's title the hop.
    bindings.onRefresh([motion, scale, bouncing] {
        // Read once per refresh, so the description and the title are based on the same motion.
        // The callback holds plain pointers to the two rows, which must therefore exist whenever
        // it runs.
        const BounceMotion current = SettingsStore::read(Keys::magnificationBounceMotion());
        motion->setDescription(detail(current));
        // Both tests are needed because the motion stays stored under other styles: hop saved with
        // the wave style still gives "Max Size", and only hop with bounce gives "Bounce Height".
        scale->setTitle(bouncing() && current == BounceMotion::hop ? tr("Bounce Height", "Settings control title")
                                                                   : tr("Max Size", "Settings control title"));
    });
}

} // namespace quayline
