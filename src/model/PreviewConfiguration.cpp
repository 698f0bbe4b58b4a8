#include "model/PreviewConfiguration.h"

#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

namespace quayline {

namespace {

template <class T> T read(const SettingsKey<T>& key) {
    return SettingsStore::read(key);
}

// The per-surface key of a family of three.
template <class T>
T readFor(PreviewContext context, const SettingsKey<T>& dock, const SettingsKey<T>& switcher,
          const SettingsKey<T>& reride) {
    switch (context) {
    case PreviewContext::dockPreview:
        return read(dock);
    case PreviewContext::altTabWindowSwitcher:
        return read(switcher);
    case PreviewContext::reride:
        return read(reride);
    }
    return read(dock);
}

} // namespace

PreviewConfiguration PreviewConfiguration::current(PreviewContext context) {
    namespace K = SettingsKeys;
    const bool dock = context == PreviewContext::dockPreview;
    const bool switcher = context == PreviewContext::altTabWindowSwitcher;

    PreviewConfiguration c;
    c.context = context;
    c.cardWidth = read(K::previewCardWidth());
    c.selectionOpacity = read(K::previewSelectionOpacity());
    c.hoverAction = dock ? read(K::previewHoverAction()) : PreviewHoverAction::none;
    c.hoverActionDelay = read(K::previewHoverActionDelay());
    c.scrollUpAction = dock ? read(K::previewScrollUpAction()) : PreviewScrollAction::none;
    c.scrollDownAction = dock ? read(K::previewScrollDownAction()) : PreviewScrollAction::none;
    c.fullSizeDimsPanel = read(K::previewFullSizeDimPanel());
    c.buttonVisibility = readFor(context, K::previewButtonVisibility(), K::windowSwitcherPreviewButtonVisibility(),
                                 K::reridePreviewButtonVisibility());
    c.enabledActionOrder = readFor(context, K::previewEnabledActionOrder(),
                                   K::windowSwitcherPreviewEnabledActionOrder(), K::reridePreviewEnabledActionOrder());
    c.monochromeButtons = readFor(context, K::previewMonochromeButtons(), K::windowSwitcherPreviewMonochromeButtons(),
                                  K::reridePreviewMonochromeButtons());
    c.buttonPillStyle = readFor(context, K::previewButtonPillStyle(), K::windowSwitcherPreviewButtonPillStyle(),
                                K::reridePreviewButtonPillStyle());
    c.buttonSize =
        readFor(context, K::previewButtonSize(), K::windowSwitcherPreviewButtonSize(), K::reridePreviewButtonSize());
    c.showTitle =
        readFor(context, K::previewShowTitle(), K::windowSwitcherPreviewShowTitle(), K::reridePreviewShowTitle());
    c.titlePillStyle = readFor(context, K::previewTitlePillStyle(), K::windowSwitcherPreviewTitlePillStyle(),
                               K::reridePreviewTitlePillStyle());
    c.titleVisibility = readFor(context, K::previewTitleVisibility(), K::windowSwitcherPreviewTitleVisibility(),
                                K::reridePreviewTitleVisibility());
    c.buttonPosition = readFor(context, K::previewButtonPosition(), K::windowSwitcherPreviewButtonPosition(),
                               K::reridePreviewButtonPosition());
    c.titlePosition = readFor(context, K::previewTitlePosition(), K::windowSwitcherPreviewTitlePosition(),
                              K::reridePreviewTitlePosition());
    c.embedControls = readFor(context, K::previewEmbedControls(), K::windowSwitcherPreviewEmbedControls(),
                              K::reridePreviewEmbedControls());
    c.dynamicImageSizing = readFor(context, K::previewDynamicImageSizing(),
                                   K::windowSwitcherPreviewDynamicImageSizing(), K::reridePreviewDynamicImageSizing());
    c.animationsEnabled = read(K::previewAnimationsEnabled());
    c.compactThreshold = readFor(context, K::previewCompactThreshold(), K::windowSwitcherPreviewCompactThreshold(),
                                 K::reridePreviewCompactThreshold());
    c.compactShowsAppIcon = readFor(context, K::previewCompactShowAppIcon(),
                                    K::windowSwitcherPreviewCompactShowAppIcon(), K::reridePreviewCompactShowAppIcon());
    c.compactTitleFormat = readFor(context, K::previewCompactTitleFormat(),
                                   K::windowSwitcherPreviewCompactTitleFormat(), K::reridePreviewCompactTitleFormat());
    c.compactItemSize = readFor(context, K::previewCompactItemSize(), K::windowSwitcherPreviewCompactItemSize(),
                                K::reridePreviewCompactItemSize());
    c.compactIconSize = readFor(context, K::previewCompactIconSize(), K::windowSwitcherPreviewCompactIconSize(),
                                K::reridePreviewCompactIconSize());
    c.compactTitleTextSize =
        readFor(context, K::previewCompactTitleTextSize(), K::windowSwitcherPreviewCompactTitleTextSize(),
                K::reridePreviewCompactTitleTextSize());
    c.compactHidesControls =
        readFor(context, K::previewCompactHideControls(), K::windowSwitcherPreviewCompactHideControls(),
                K::reridePreviewCompactHideControls());
    c.showsAppHeader =
        readFor(context, K::previewShowAppName(), K::windowSwitcherShowAppHeader(), K::rerideShowAppHeader());
    c.showsProcessStats = dock && read(K::previewShowProcessStats());
    c.showsLastFocusedTime = switcher && read(K::windowSwitcherShowLastFocused());
    switch (context) {
    case PreviewContext::dockPreview:
        c.appHeaderIconSize = dockPreviewAppHeaderIconSize;
        break;
    case PreviewContext::altTabWindowSwitcher:
        c.appHeaderIconSize = read(K::windowSwitcherAppIconSize());
        break;
    case PreviewContext::reride:
        c.appHeaderIconSize = read(K::rerideAppIconSize());
        break;
    }
    c.gridScrollDirection =
        switcher ? read(K::windowSwitcherScrollDirection()) : PreviewPanelScrollDirection::horizontal;
    switch (context) {
    case PreviewContext::dockPreview:
        c.maxGridTracks = read(K::previewMaxGridRows());
        break;
    case PreviewContext::altTabWindowSwitcher:
        c.maxGridTracks = read(K::windowSwitcherMaxGridTracks());
        break;
    case PreviewContext::reride:
        c.maxGridTracks = 1; // a single horizontal track of cards
        break;
    }
    c.ignoresScreenLimit = switcher && read(K::windowSwitcherIgnoreScreenLimit());
    c.keepsOpenAfterWindowAction = switcher && read(K::windowSwitcherKeepOpenAfterWindowAction());
    c.showsMinimizedHiddenLabels =
        readFor(context, K::dockPreviewShowMinimizedHiddenLabels(), K::windowSwitcherShowMinimizedHiddenLabels(),
                K::rerideShowMinimizedHiddenLabels());
    return c;
}

} // namespace quayline
