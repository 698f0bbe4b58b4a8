/*
 * Checks that the preview settings of three surfaces, the dock preview, the window switcher and
 * reride, are gathered from the right keys. A table pairs each key with its owner and a value
 * other than its default; defaults() and changed() state the resulting configuration before and
 * after those writes. Each surface is tested three ways: untouched, with its own and the shared
 * keys written, and with just the other surfaces' keys written. A last test compares the observed
 * keys with the same table, so a new setting has to be entered in the table, in describe() and in
 * both expected configurations.
 */
#include "model/PreviewConfiguration.h"

#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quayline {
namespace {

namespace K = SettingsKeys;
using Context = PreviewContext;
using Actions = std::vector<PreviewAction>;

// The 37 values by name.
using Fields = std::vector<std::pair<std::string, std::string>>;

// The bool branch must come first, since bool also counts as arithmetic and would print as 1 or 0.
// Floating-point values get six decimals, 0.4 becoming 0.400000, so smaller differences would not
// show. The last branch is compiled only for the option enumerations.
template <class E> std::string text(E value) {
    if constexpr (std::is_same_v<E, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_arithmetic_v<E>)
        return std::to_string(value);
    else
        return OptionEnumeration<E>::rawValue(value).toStdString();
}

// Joins the actions in sequence, so two lists with the same actions in another order count as
// different.
std::string text(const Actions& actions) {
    std::string joined;
    for (PreviewAction action : actions)
        joined += text(action) + " ";
    return joined;
}

// Comparison goes through this list, so a field left out here is not checked by any test. The
// names serve the failure messages.
Fields describe(const PreviewConfiguration& c) {
    return {{"context", text(c.context)},
            {"cardWidth", text(c.cardWidth)},
            {"selectionOpacity", text(c.selectionOpacity)},
            {"hoverAction", text(c.hoverAction)},
            {"hoverActionDelay", text(c.hoverActionDelay)},
            {"scrollUpAction", text(c.scrollUpAction)},
            {"scrollDownAction", text(c.scrollDownAction)},
            {"fullSizeDimsPanel", text(c.fullSizeDimsPanel)},
            {"buttonVisibility", text(c.buttonVisibility)},
            {"enabledActionOrder", text(c.enabledActionOrder)},
            {"monochromeButtons", text(c.monochromeButtons)},
            {"buttonPillStyle", text(c.buttonPillStyle)},
            {"buttonSize", text(c.buttonSize)},
            {"showTitle", text(c.showTitle)},
            {"titlePillStyle", text(c.titlePillStyle)},
            {"titleVisibility", text(c.titleVisibility)},
            {"buttonPosition", text(c.buttonPosition)},
            {"titlePosition", text(c.titlePosition)},
            {"embedControls", text(c.embedControls)},
            {"dynamicImageSizing", text(c.dynamicImageSizing)},
            {"animationsEnabled", text(c.animationsEnabled)},
            {"compactThreshold", text(c.compactThreshold)},
            {"compactShowsAppIcon", text(c.compactShowsAppIcon)},
            {"compactTitleFormat", text(c.compactTitleFormat)},
            {"compactItemSize", text(c.compactItemSize)},
            {"compactIconSize", text(c.compactIconSize)},
            {"compactTitleTextSize", text(c.compactTitleTextSize)},
            {"compactHidesControls", text(c.compactHidesControls)},
            {"showsAppHeader", text(c.showsAppHeader)},
            {"showsProcessStats", text(c.showsProcessStats)},
            {"showsLastFocusedTime", text(c.showsLastFocusedTime)},
            {"appHeaderIconSize", text(c.appHeaderIconSize)},
            {"gridScrollDirection", text(c.gridScrollDirection)},
            {"maxGridTracks", text(c.maxGridTracks)},
            {"ignoresScreenLimit", text(c.ignoresScreenLimit)},
            {"keepsOpenAfterWindowAction", text(c.keepsOpenAfterWindowAction)},
            {"showsMinimizedHiddenLabels", text(c.showsMinimizedHiddenLabels)}};
}

// Which surfaces read a key: all three, or one.
enum class Owner { shared, dock, switcher, reride };

// One row of the table: who reads the key, how to change it, and which key object it is.
struct SourceChange {
    Owner owner;
    std::function<void()> write; // stores a value other than the default
    // Identifies the key by address, which the observed keys are compared against.
    const AnySettingsKey* key;
};

// The key is captured by reference and its address is kept, so it must outlive the returned row;
// the value is copied. T is deduced from both arguments, which therefore have to agree: a key
// holding a double needs 420.0, not 420.
template <class T> SourceChange change(Owner owner, const SettingsKey<T>& key, T value) {
    return {owner, [&key, value] { SettingsStore::write(key, value); }, &key};
}

// One value per family member; every value differs from its key's default.
#define FAMILY(dockKey, switcherKey, rerideKey, value)                                                                 \
    change(Owner::dock, K::dockKey(), value), change(Owner::switcher, K::switcherKey(), value),                        \
        change(Owner::reride, K::rerideKey(), value)

std::vector<SourceChange> everySource() {
    using Vis = PreviewElementVisibility;
    using Pos = PreviewElementPosition;
    // FAMILY expands to three entries separated by commas, one per surface, with the same value. A
    // value that has commas inside braces needs parentheses around it, as the Actions list has, or
    // the preprocessor would split it into several arguments. Family members do not always share a
    // naming pattern, so each name is written out in full.
    return {
        change(Owner::shared, K::previewCardWidth(), 420.0),
        change(Owner::shared, K::previewSelectionOpacity(), 0.7),
        change(Owner::shared, K::previewHoverActionDelay(), 1.8),
        change(Owner::shared, K::previewFullSizeDimPanel(), false),
        change(Owner::shared, K::previewAnimationsEnabled(), false),
        change(Owner::dock, K::previewHoverAction(), PreviewHoverAction::previewFullSize),
        change(Owner::dock, K::previewScrollUpAction(), PreviewScrollAction::minimize),
        change(Owner::dock, K::previewScrollDownAction(), PreviewScrollAction::quit),
        change(Owner::dock, K::previewShowProcessStats(), false),
        change(Owner::dock, K::previewMaxGridRows(), 5),
        change(Owner::switcher, K::windowSwitcherShowLastFocused(), true),
        change(Owner::switcher, K::windowSwitcherScrollDirection(), PreviewPanelScrollDirection::horizontal),
        change(Owner::switcher, K::windowSwitcherMaxGridTracks(), 6),
        change(Owner::switcher, K::windowSwitcherIgnoreScreenLimit(), true),
        change(Owner::switcher, K::windowSwitcherKeepOpenAfterWindowAction(), true),
        change(Owner::switcher, K::windowSwitcherAppIconSize(), 40.0),
        change(Owner::reride, K::rerideAppIconSize(), 40.0),
        FAMILY(previewButtonVisibility, windowSwitcherPreviewButtonVisibility, reridePreviewButtonVisibility,
               Vis::hidden),
        FAMILY(previewEnabledActionOrder, windowSwitcherPreviewEnabledActionOrder, reridePreviewEnabledActionOrder,
               (Actions{PreviewAction::focus, PreviewAction::hide})),
        FAMILY(previewMonochromeButtons, windowSwitcherPreviewMonochromeButtons, reridePreviewMonochromeButtons, true),
        FAMILY(previewButtonPillStyle, windowSwitcherPreviewButtonPillStyle, reridePreviewButtonPillStyle, false),
        FAMILY(previewButtonSize, windowSwitcherPreviewButtonSize, reridePreviewButtonSize, 24.0),
        FAMILY(previewShowTitle, windowSwitcherPreviewShowTitle, reridePreviewShowTitle, false),
        FAMILY(previewTitlePillStyle, windowSwitcherPreviewTitlePillStyle, reridePreviewTitlePillStyle, false),
        FAMILY(previewTitleVisibility, windowSwitcherPreviewTitleVisibility, reridePreviewTitleVisibility,
               Vis::onHover),
        FAMILY(previewButtonPosition, windowSwitcherPreviewButtonPosition, reridePreviewButtonPosition,
               Pos::bottomCenter),
        FAMILY(previewTitlePosition, windowSwitcherPreviewTitlePosition, reridePreviewTitlePosition,
               Pos::bottomLeading),
        FAMILY(previewEmbedControls, windowSwitcherPreviewEmbedControls, reridePreviewEmbedControls, true),
        FAMILY(previewDynamicImageSizing, windowSwitcherPreviewDynamicImageSizing, reridePreviewDynamicImageSizing,
               true),
        FAMILY(previewCompactThreshold, windowSwitcherPreviewCompactThreshold, reridePreviewCompactThreshold, 3),
        FAMILY(previewCompactShowAppIcon, windowSwitcherPreviewCompactShowAppIcon, reridePreviewCompactShowAppIcon,
               false),
        FAMILY(previewCompactTitleFormat, windowSwitcherPreviewCompactTitleFormat, reridePreviewCompactTitleFormat,
               PreviewCompactTitleFormat::titleOnly),
        FAMILY(previewCompactItemSize, windowSwitcherPreviewCompactItemSize, reridePreviewCompactItemSize,
               PreviewCompactItemSize::xLarge),
        FAMILY(previewCompactIconSize, windowSwitcherPreviewCompactIconSize, reridePreviewCompactIconSize, 30.0),
        FAMILY(previewCompactTitleTextSize, windowSwitcherPreviewCompactTitleTextSize,
               reridePreviewCompactTitleTextSize, PreviewCompactTextSize::large),
        FAMILY(previewCompactHideControls, windowSwitcherPreviewCompactHideControls, reridePreviewCompactHideControls,
               true),
        FAMILY(previewShowAppName, windowSwitcherShowAppHeader, rerideShowAppHeader, false),
        FAMILY(dockPreviewShowMinimizedHiddenLabels, windowSwitcherShowMinimizedHiddenLabels,
               rerideShowMinimizedHiddenLabels, false),
    };
}

// Splits the table into two halves for a surface, the keys it reads and the rest. The tests write
// one half or the other.
bool reads(Context context, Owner owner) {
    switch (owner) {
    case Owner::shared:
        return true;
    case Owner::dock:
        return context == Context::dockPreview;
    case Owner::switcher:
        return context == Context::altTabWindowSwitcher;
    case Owner::reride:
        return context == Context::reride;
    }
    // Satisfies the compiler for a value outside the enumeration; the four owners all return
    // above.
    return false;
}

// The values of the three surfaces on a fresh installation.
PreviewConfiguration defaults(Context context) {
    const bool dock = context == Context::dockPreview;
    const bool switcher = context == Context::altTabWindowSwitcher;
    // All 37 fields are assigned below, so the expectation does not lean on the structure's own
    // initial values.
    PreviewConfiguration c;
    c.context = context;
    c.cardWidth = 300;
    c.selectionOpacity = 0.4;
    c.hoverAction = PreviewHoverAction::none;
    c.hoverActionDelay = 1.5;
    c.scrollUpAction = c.scrollDownAction = PreviewScrollAction::none;
    c.fullSizeDimsPanel = true;
    c.buttonVisibility = PreviewElementVisibility::dimmedOnHover;
    // The sequence is part of the expected value, not just the set of actions.
    c.enabledActionOrder = {PreviewAction::quit, PreviewAction::close, PreviewAction::minimize,
                            PreviewAction::fullscreen};
    c.monochromeButtons = false;
    c.buttonPillStyle = true;
    c.buttonSize = 18;
    c.showTitle = true;
    c.titlePillStyle = true;
    c.titleVisibility = PreviewElementVisibility::always;
    c.buttonPosition = PreviewElementPosition::topLeading;
    c.titlePosition = PreviewElementPosition::topTrailing;
    c.embedControls = false;
    c.dynamicImageSizing = false;
    c.animationsEnabled = true;
    c.compactThreshold = 0;
    c.compactShowsAppIcon = true;
    c.compactTitleFormat = PreviewCompactTitleFormat::appNameAndTitle;
    c.compactItemSize = PreviewCompactItemSize::medium;
    c.compactIconSize = 0;
    c.compactTitleTextSize = PreviewCompactTextSize::automatic;
    c.compactHidesControls = false;
    c.showsAppHeader = true;
    c.showsProcessStats = dock; // the key is on, but only the dock's panel shows statistics
    c.showsLastFocusedTime = false;
    // The dock has no key for this size and stays at 22; the other two read their own keys, which
    // start at 0.
    c.appHeaderIconSize = dock ? 22.0 : 0.0;
    // Only the switcher has a key for the direction; the other surfaces are fixed to horizontal.
    c.gridScrollDirection = switcher ? PreviewPanelScrollDirection::vertical : PreviewPanelScrollDirection::horizontal;
    // The dock's 3 and the switcher's 8 are key defaults, whereas 1 for reride is fixed, with no
    // key in the table.
    c.maxGridTracks = dock ? 3 : switcher ? 8 : 1;
    c.ignoresScreenLimit = false;
    c.keepsOpenAfterWindowAction = false;
    c.showsMinimizedHiddenLabels = true;
    return c;
}

// The values once every source of the context holds the value that everySource() writes.
PreviewConfiguration changed(Context context) {
    const bool dock = context == Context::dockPreview;
    const bool switcher = context == Context::altTabWindowSwitcher;
    // Starting from the defaults leaves the fields a surface has no key for at their fixed values.
    // For reride, the hover action stays none and the track count stays 1.
    PreviewConfiguration c = defaults(context);
    c.cardWidth = 420;
    c.selectionOpacity = 0.7;
    c.hoverActionDelay = 1.8;
    c.fullSizeDimsPanel = false;
    c.animationsEnabled = false;
    // These keys belong to the dock alone, so the other surfaces must not pick them up.
    if (dock) {
        c.hoverAction = PreviewHoverAction::previewFullSize;
        c.scrollUpAction = PreviewScrollAction::minimize;
        c.scrollDownAction = PreviewScrollAction::quit;
        c.showsProcessStats = false;
        c.maxGridTracks = 5;
    }
    if (switcher) {
        c.showsLastFocusedTime = true;
        // This equals the fixed direction of the other surfaces, but the switcher starts out
        // vertical, so the change still shows that its key is read.
        c.gridScrollDirection = PreviewPanelScrollDirection::horizontal;
        c.maxGridTracks = 6;
        c.ignoresScreenLimit = true;
        c.keepsOpenAfterWindowAction = true;
    }
    if (!dock) c.appHeaderIconSize = 40; // the dock's panel keeps 22
    // From here on the values apply to all three surfaces, because each of these fields has one
    // key per surface and the table writes the same value to all of them.
    c.buttonVisibility = PreviewElementVisibility::hidden;
    c.enabledActionOrder = {PreviewAction::focus, PreviewAction::hide};
    c.monochromeButtons = true;
    c.buttonPillStyle = false;
    c.buttonSize = 24;
    c.showTitle = false;
    c.titlePillStyle = false;
    c.titleVisibility = PreviewElementVisibility::onHover;
    c.buttonPosition = PreviewElementPosition::bottomCenter;
    c.titlePosition = PreviewElementPosition::bottomLeading;
    c.embedControls = true;
    c.dynamicImageSizing = true;
    c.compactThreshold = 3;
    c.compactShowsAppIcon = false;
    c.compactTitleFormat = PreviewCompactTitleFormat::titleOnly;
    c.compactItemSize = PreviewCompactItemSize::xLarge;
    c.compactIconSize = 30;
    c.compactTitleTextSize = PreviewCompactTextSize::large;
    c.compactHidesControls = true;
    // The three keys behind this field are named differently: previewShowAppName for the dock, and
    // keys ending in ShowAppHeader for the other two.
    c.showsAppHeader = false;
    c.showsMinimizedHiddenLabels = false;
    return c;
}

// Field by field, so that a failure names the field.
void expectSame(const PreviewConfiguration& actual, const PreviewConfiguration& expected) {
    // Both lists come from describe(), so they have equal length and the same field at each index.
    const Fields a = describe(actual), e = describe(expected);
    for (std::size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(a[i].second, e[i].second) << e[i].first;
}

// A new fixture, and with it a new store member, is made for each test and surface.
class PreviewConfigurationTest : public testing::TestWithParam<Context> {
protected:
    test::TemporarySettingsStore m_store;
};

TEST_P(PreviewConfigurationTest, fresh_installation_gives_the_default_values) {
    expectSame(PreviewConfiguration::current(GetParam()), defaults(GetParam()));
}

TEST_P(PreviewConfigurationTest, every_value_comes_from_the_surfaces_own_or_shared_settings) {
    // Keys of other surfaces are left alone, so a field wired to a wrong key would stay at its
    // default and differ from changed().
    for (const SourceChange& source : everySource())
        if (reads(GetParam(), source.owner)) source.write();
    expectSame(PreviewConfiguration::current(GetParam()), changed(GetParam()));
}

TEST_P(PreviewConfigurationTest, settings_of_the_other_surfaces_change_nothing) {
    // The opposite half of the table. Since the written values differ from the defaults, a field
    // that read another surface's key would show up here even if the previous test's values were
    // right.
    for (const SourceChange& source : everySource())
        if (!reads(GetParam(), source.owner)) source.write();
    expectSame(PreviewConfiguration::current(GetParam()), defaults(GetParam()));
}

// A key missing from the observed list and one too many both fail. The dock comes to 5 shared, 5
// own and 21 family keys, 31 in all; the switcher to 32 and reride to 27. Comparing as sets leaves
// order and repeats out of account.
TEST_P(PreviewConfigurationTest, observed_keys_are_exactly_the_settings_the_surface_reads) {
    std::set<const AnySettingsKey*> expected;
    for (const SourceChange& source : everySource())
        if (reads(GetParam(), source.owner)) expected.insert(source.key);
    const std::vector<const AnySettingsKey*>& observed = PreviewConfiguration::observedKeys(GetParam());
    EXPECT_EQ(std::set<const AnySettingsKey*>(observed.begin(), observed.end()), expected);
}

// The context's raw text becomes the test name suffix, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Contexts, PreviewConfigurationTest,
                         testing::Values(Context::dockPreview, Context::altTabWindowSwitcher, Context::reride),
                         [](const testing::TestParamInfo<Context>& info) { return text(info.param); });

} // namespace
} // namespace quayline
