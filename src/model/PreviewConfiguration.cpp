/*
 * Builds the preview settings of one surface and lists the keys they come from. Both answers run
 * through the one template resolve: current gives it a reader that fetches stored values,
 * observedKeys one that only notes the keys asked for. A setting added to resolve is therefore
 * read and followed without a second list to keep in step. A value comes from a key common to all
 * surfaces, from one of three keys chosen by surface, or from a key read for some surfaces only,
 * with a fixed value for the others.
 */
#include "model/PreviewConfiguration.h"

#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

namespace quayline {

namespace {

// Reads each key from the store.
struct StoreReader {
    template <class T> T operator()(const SettingsKey<T>& key) const { return SettingsStore::read(key); }
};

// Notes each key the resolution reads and answers its default: which keys are read depends on the context alone.
struct KeyRecorder {
    // Addresses in the order of reading. The keys must outlive this list, as observedKeys keeps it
    // for the rest of the process.
    std::vector<const AnySettingsKey*> keys;
    template <class T> T operator()(const SettingsKey<T>& key) {
        // Stored through the common base type, so that keys of different value types fit in one
        // list.
        keys.push_back(&key);
        return key.defaultValue();
    }
};

// The per-surface key of a family of three.
template <class Read, class T>
T readFor(Read& read, PreviewContext context, const SettingsKey<T>& dock, const SettingsKey<T>& switcher,
          const SettingsKey<T>& reride) {
    // Only the chosen key reaches the reader, so a recorded list holds one key of the three, and a
    // view of one surface does not follow the settings of another.
    switch (context) {
    case PreviewContext::dockPreview:
        return read(dock);
    case PreviewContext::altTabWindowSwitcher:
        return read(switcher);
    case PreviewContext::reride:
        return read(reride);
    }
    // Reached only if the context is none of the enumerators. Leaving out a default label lets the
    // compiler warn when an enumerator is added and not handled above.
    return read(dock);
}

template <class Read> PreviewConfiguration resolve(PreviewContext context, Read& read) {
    namespace K = SettingsKeys;
    // What is read below may depend on the context but never on a value just read. The recorder
    // answers with defaults, so a read placed under "if (c.showTitle)" would be missing from the
    // observed keys whenever that default is false, and views would not notice the setting change.
    const bool dock = context == PreviewContext::dockPreview;
    const bool switcher = context == PreviewContext::altTabWindowSwitcher;

    PreviewConfiguration c;
    c.context = context;
    c.cardWidth = read(K::previewCardWidth());
    c.selectionOpacity = read(K::previewSelectionOpacity());
    // On the other surfaces the action is fixed to none and the key is not even read, which keeps
    // it out of their observed keys. The two scroll actions below work the same way.
    c.hoverAction = dock ? read(K::previewHoverAction()) : PreviewHoverAction::none;
    c.hoverActionDelay = read(K::previewHoverActionDelay());
    c.scrollUpAction = dock ? read(K::previewScrollUpAction()) : PreviewScrollAction::none;
    c.scrollDownAction = dock ? read(K::previewScrollDownAction()) : PreviewScrollAction::none;
    c.fullSizeDimsPanel = read(K::previewFullSizeDimPanel());
    // The three keys go in the order dock, switcher, Reride. They share one value type, so swapped
    // arguments would still compile and give a surface the settings of another.
    c.buttonVisibility = readFor(read, context, K::previewButtonVisibility(),
                                 K::windowSwitcherPreviewButtonVisibility(), K::reridePreviewButtonVisibility());
    c.enabledActionOrder = readFor(read, context, K::previewEnabledActionOrder(),
                                   K::windowSwitcherPreviewEnabledActionOrder(), K::reridePreviewEnabledActionOrder());
    c.monochromeButtons = readFor(read, context, K::previewMonochromeButtons(),
                                  K::windowSwitcherPreviewMonochromeButtons(), K::reridePreviewMonochromeButtons());
    c.buttonPillStyle = readFor(read, context, K::previewButtonPillStyle(), K::windowSwitcherPreviewButtonPillStyle(),
                                K::reridePreviewButtonPillStyle());
    c.buttonSize = readFor(read, context, K::previewButtonSize(), K::windowSwitcherPreviewButtonSize(),
                           K::reridePreviewButtonSize());
    c.showTitle =
        readFor(read, context, K::previewShowTitle(), K::windowSwitcherPreviewShowTitle(), K::reridePreviewShowTitle());
    c.titlePillStyle = readFor(read, context, K::previewTitlePillStyle(), K::windowSwitcherPreviewTitlePillStyle(),
                               K::reridePreviewTitlePillStyle());
    c.titleVisibility = readFor(read, context, K::previewTitleVisibility(), K::windowSwitcherPreviewTitleVisibility(),
                                K::reridePreviewTitleVisibility());
    c.buttonPosition = readFor(read, context, K::previewButtonPosition(), K::windowSwitcherPreviewButtonPosition(),
                               K::reridePreviewButtonPosition());
    c.titlePosition = readFor(read, context, K::previewTitlePosition(), K::windowSwitcherPreviewTitlePosition(),
                              K::reridePreviewTitlePosition());
    c.embedControls = readFor(read, context, K::previewEmbedControls(), K::windowSwitcherPreviewEmbedControls(),
                              K::reridePreviewEmbedControls());
    c.dynamicImageSizing = readFor(read, context, K::previewDynamicImageSizing(),
                                   K::windowSwitcherPreviewDynamicImageSizing(), K::reridePreviewDynamicImageSizing());
    c.animationsEnabled = read(K::previewAnimationsEnabled());
    c.compactThreshold = readFor(read, context, K::previewCompactThreshold(),
                                 K::windowSwitcherPreviewCompactThreshold(), K::reridePreviewCompactThreshold());
    c.compactShowsAppIcon = readFor(read, context, K::previewCompactShowAppIcon(),
                                    K::windowSwitcherPreviewCompactShowAppIcon(), K::reridePreviewCompactShowAppIcon());
    c.compactTitleFormat = readFor(read, context, K::previewCompactTitleFormat(),
                                   K::windowSwitcherPreviewCompactTitleFormat(), K::reridePreviewCompactTitleFormat());
    c.compactItemSize = readFor(read, context, K::previewCompactItemSize(), K::windowSwitcherPreviewCompactItemSize(),
                                K::reridePreviewCompactItemSize());
    c.compactIconSize = readFor(read, context, K::previewCompactIconSize(), K::windowSwitcherPreviewCompactIconSize(),
                                K::reridePreviewCompactIconSize());
    c.compactTitleTextSize =
        readFor(read, context, K::previewCompactTitleTextSize(), K::windowSwitcherPreviewCompactTitleTextSize(),
                K::reridePreviewCompactTitleTextSize());
    c.compactHidesControls =
        readFor(read, context, K::previewCompactHideControls(), K::windowSwitcherPreviewCompactHideControls(),
                K::reridePreviewCompactHideControls());
    c.showsAppHeader =
        readFor(read, context, K::previewShowAppName(), K::windowSwitcherShowAppHeader(), K::rerideShowAppHeader());
    // The surface test has to come first: && then skips the read elsewhere. Turned round, the
    // value would be the same, but the key would be recorded for every surface.
    c.showsProcessStats = dock && read(K::previewShowProcessStats());
    c.showsLastFocusedTime = switcher && read(K::windowSwitcherShowLastFocused());
    switch (context) {
    case PreviewContext::dockPreview:
        // A constant, so the dock's observed keys hold no entry for the header icon size.
        c.appHeaderIconSize = PreviewConfiguration::dockPreviewAppHeaderIconSize;
        break;
    case PreviewContext::altTabWindowSwitcher:
        c.appHeaderIconSize = read(K::windowSwitcherAppIconSize());
        break;
    case PreviewContext::reride:
        c.appHeaderIconSize = read(K::rerideAppIconSize());
        break;
    }
    // The other two surfaces scroll horizontally whatever the switcher's setting says.
    c.gridScrollDirection =
        switcher ? read(K::windowSwitcherScrollDirection()) : PreviewPanelScrollDirection::horizontal;
    switch (context) {
    case PreviewContext::dockPreview:
        // The dock and the switcher each have their own limit; neither value is adjusted here.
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
        readFor(read, context, K::dockPreviewShowMinimizedHiddenLabels(), K::windowSwitcherShowMinimizedHiddenLabels(),
                K::rerideShowMinimizedHiddenLabels());
    return c;
}

} // namespace

PreviewConfiguration PreviewConfiguration::current(PreviewContext context) {
    // A named object, because resolve takes its reader by non-const reference, which the recorder
    // needs in order to collect keys. A temporary would not bind to it.
    StoreReader read;
    return resolve(context, read);
}

const std::vector<const AnySettingsKey*>& PreviewConfiguration::observedKeys(PreviewContext context) {
    static const auto keysOf = [](PreviewContext of) {
        KeyRecorder recorder;
        // Run only for its reads; the configuration made of defaults is thrown away.
        resolve(of, recorder);
        return recorder.keys;
    };
    // All three lists are built on the first call, whichever context it asks for, and just once
    // even if threads race. They depend on no stored value, so a settings change cannot make them
    // stale, and the returned reference stays valid for later calls.
    static const std::vector<const AnySettingsKey*> dock = keysOf(PreviewContext::dockPreview);
    static const std::vector<const AnySettingsKey*> switcher = keysOf(PreviewContext::altTabWindowSwitcher);
    static const std::vector<const AnySettingsKey*> reride = keysOf(PreviewContext::reride);
    switch (context) {
    case PreviewContext::dockPreview:
        return dock;
    case PreviewContext::altTabWindowSwitcher:
        return switcher;
    case PreviewContext::reride:
        return reride;
    }
    return dock;
}

} // namespace quayline
