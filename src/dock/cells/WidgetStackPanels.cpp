/*
 * Decides which panel a stack tile's active widget gets and opens it through the panel host,
 * anchored at the tile's registered frame. hasPanel and presenter are plain decisions over a
 * Widget value, while the show functions take a Tile, check what their panel needs and wrap its
 * construction in lambdas. Except for the control panel, which goes to the host directly, they all
 * meet in present, which runs the common checks, builds the view and shows it. No state is kept
 * here, so whatever a panel or its pinned copy needs later is captured by those lambdas, and
 * objects captured by raw pointer must outlive them.
 */
#include "dock/cells/WidgetStackPanels.h"

#include "dock/cells/NowPlayingMediaSourceFanOutView.h"
#include "dock/icon/DockItemPanelRequest.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/ControlPanelDrawerSource.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PanelPinContextMenuModifier.h"
#include "platform/Clock.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "widgets/calendar/CalendarPanel.h"
#include "widgets/calendar/DailyAgendaPanel.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/sdk/QuaylineWidgetProvider.h"
#include "widgets/media/AudioDevicePanel.h"
#include "widgets/media/MediaServiceProtocol.h"
#include "widgets/media/NowPlayingPanelContent.h"
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherPanel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quayline {

namespace {

bool isOneOf(const QString& id, std::initializer_list<const char*> ids) {
    for (const char* candidate : ids)
        if (id == QLatin1String(candidate)) return true;
    return false;
}

// A panel view that reported itself but came back empty still opens, as an empty view.
QWidget* orEmpty(QWidget* view) {
    // Only builders of pinned copies use this. For the panel opened from the tile, a null view has
    // to stay null, because present turns it into Outcome::noPanel.
    return view ? view : new QWidget;
}

// The tile's panelScreen is dereferenced without a check, so a caller must have tested it first,
// as present and showControlPanel do.
PanelCoordinator::DismissalContainerRequest request(const WidgetStackPanels::Tile& tile, const QRectF& anchor) {
    PanelCoordinator::DismissalContainerRequest made =
        dockItemPanelRequest({.id = tile.panelId,
                              .dockPosition = tile.dockPosition,
                              .screen = *tile.panelScreen,
                              .anchorRect = anchor,
                              .expansionController = tile.expansionController,
                              .magnificationCoordinator = tile.magnificationCoordinator,
                              .keepsMagnificationLive = tile.keepMagnificationWithPanels,
                              .isAnchorHovered = tile.isHovered});
    // This is the same key that anchorFrame looks up in the frame registry, so the host can tie
    // the panel to the frame it was anchored at.
    made.anchorFrameKey = tile.panelId;
    return made;
}

// Gives none without a registry, which callers treat like a missing screen: the panel doesn't
// open.
std::optional<QRectF> anchorFrame(const WidgetStackPanels::Tile& tile) {
    if (!tile.frameRegistry) return std::nullopt;
    return tile.frameRegistry->screenFrame(tile.panelId);
}

} // namespace

// Asks only about the kind of widget and ignores hasActiveInstance. A "weather" widget without an
// active instance gives true here, while presenter gives none for it.
bool WidgetStackPanels::hasPanel(const Widget& widget) {
    if (widget.variantHasPanel) return true;
    if (!widget.typeId) return false;
    const QString& id = *widget.typeId;
    // Answered before the module and marketplace flags, so for this id the media service alone
    // decides, unless the style variant already gave a panel.
    if (id == QLatin1String("nowPlaying")) return widget.hasMediaService;
    if (isOneOf(id, {"trash", "fileTray", "controlPanelActions", "audioDevice", "dailyAgenda"})) return true;
    if (isOneOf(id, {"calendar", "clock", "weather"})) return true;
    // For a registered module its own flag is final: with moduleHasPanel false the answer is false
    // even if marketplaceHasPanel is set.
    if (widget.isRegisteredModule) return widget.moduleHasPanel;
    return widget.marketplaceHasPanel;
}

// The order of the tests is the priority. A "clock" widget whose variant has a panel goes to
// module, not to calendar, and a built-in id wins over isRegisteredModule. Keep the ids in step
// with hasPanel, which lists them separately.
WidgetStackPanels::Presenter WidgetStackPanels::presenter(const Widget& widget) {
    if (!widget.hasActiveInstance) return Presenter::none;
    if (widget.variantHasPanel) return Presenter::module;
    if (!widget.typeId) return Presenter::none;
    const QString& id = *widget.typeId;
    if (id == QLatin1String("nowPlaying")) return Presenter::nowPlaying;
    if (id == QLatin1String("trash")) return Presenter::trash;
    if (id == QLatin1String("fileTray")) return Presenter::fileTray;
    if (id == QLatin1String("controlPanelActions")) return Presenter::controlPanel;
    if (id == QLatin1String("audioDevice")) return Presenter::audioDevice;
    if (id == QLatin1String("weather")) return Presenter::weather;
    if (isOneOf(id, {"calendar", "clock"})) return Presenter::calendar;
    if (id == QLatin1String("dailyAgenda")) return Presenter::dailyAgenda;
    if (widget.isRegisteredModule) return Presenter::module;
    // An id that nothing above claims ends here, known or not; showMarketplacePanel then answers
    // noPanel when no provider is loaded for it.
    return Presenter::marketplace;
}

// The result can still be null when there is no shared coordinator either, so callers test it
// before use.
PanelCoordinator* WidgetStackPanels::host(const Tile& tile) {
    return tile.panels ? tile.panels : PanelCoordinator::shared();
}

bool WidgetStackPanels::isOpen(const Tile& tile) {
    PanelCoordinator* panels = host(tile);
    return panels && panels->currentlyDisplayedID() == tile.panelId;
}

// All conditions on the tile are tested before content is called. Callers rely on this:
// unavailable means that no view was built and no work started, while noPanel means that the
// builder ran and gave nothing.
WidgetStackPanels::Outcome WidgetStackPanels::present(const Tile& tile, const Content& content,
                                                      std::function<QWidget*()> makeContent) {
    if (!tile.panelScreen || !tile.expansionController) return Outcome::unavailable;
    const std::optional<QRectF> anchor = anchorFrame(tile);
    if (!anchor) return Outcome::unavailable;
    PanelCoordinator* panels = host(tile);
    if (!panels) return Outcome::unavailable;
    // The dismiss callback lives in the panel's view and may be called late. The weak pointer
    // makes it do nothing once the coordinator is destroyed.
    const QPointer<PanelCoordinator> weak = panels;
    QWidget* view = content([weak] {
        if (weak) weak->hide(true, false);
    });
    // Returning before the host is called leaves whatever panel it currently shows untouched.
    if (!view) return Outcome::noPanel;
    PanelCoordinator::DismissalContainerRequest shown = request(tile, *anchor);
    shown.showsBackground = true;
    shown.allowsScrolling = true;
    // Stays empty when makeContent is unset. The view is still wrapped in the modifier below, but
    // with nothing to pin.
    std::optional<PinnablePanel> pinnable;
    if (makeContent) pinnable = PinnablePanel{tile.pinId, std::move(makeContent)};
    shown.content = new PanelPinContextMenuModifier(std::move(pinnable), panels->pins(), view);
    panels->showInDismissalContainer(std::move(shown));
    return Outcome::shown;
}

WidgetStackPanels::Outcome WidgetStackPanels::showModulePanel(const Tile& tile, const BuiltInWidgetModule& module,
                                                              const BuiltInWidgetContext& context) {
    // The view shown is the one asked for: a panel that starts work when made starts it once per showing.
    const BuiltInWidgetModule* kept = &module;
    // The first lambda builds the view shown now, the second the pinned copy, which gets a dismiss
    // that does nothing because it isn't in the dismissal container. The context is copied into
    // both, but the module is held by pointer and must outlive the pin builder.
    return present(
        tile, [kept, context](std::function<void()> dismiss) { return kept->panelView(context, std::move(dismiss)); },
        [kept, context] { return orEmpty(kept->panelView(context, [] {})); });
}

void WidgetStackPanels::showTrashPanel(const Tile& tile, const Content& content) {
    if (!content) return;
    // The pin builder keeps its own copy of content, since the caller's reference may be gone by
    // the time a copy is pinned.
    present(tile, content, [content] { return content([] {}); });
}

void WidgetStackPanels::showFileTrayPanel(const Tile& tile, const Content& content) {
    // The tray state is only tested for presence here; using it is left to the content function.
    if (!content || !tile.fileTrayState) return;
    present(tile, content, [content] { return content([] {}); });
}

// Repeats the checks of present instead of calling it, because the host takes a drawer description
// here rather than a finished view, and there is no pin builder to pass.
void WidgetStackPanels::showControlPanel(const Tile& tile) {
    if (!tile.panelScreen || !tile.expansionController) return;
    const std::optional<QRectF> anchor = anchorFrame(tile);
    PanelCoordinator* panels = host(tile);
    if (!anchor || !panels) return;
    PanelCoordinator::DismissalContainerRequest shown = request(tile, *anchor);
    shown.retainOriginalFrame = true;
    ControlPanelDrawerSource drawer;
    drawer.screen = tile.panelScreen;
    drawer.expansionController = tile.expansionController;
    drawer.fileTrayState = tile.fileTrayState;
    drawer.quaylineService = tile.quaylineService;
    panels->showControlPanelDrawer(std::move(shown), std::move(drawer));
}

WidgetStackPanels::Outcome WidgetStackPanels::showMarketplacePanel(const Tile& tile, const QString& typeId,
                                                                   WidgetMarketplace* marketplace) {
    // Tested ahead of present, so a missing provider gives noPanel even when the tile has no
    // screen or frame and would otherwise be unavailable.
    if (!marketplace || !marketplace->provider(typeId)) return Outcome::noPanel;
    // The provider is looked up again at every build: an unloaded widget's pinned copy shows an empty view.
    const QPointer<WidgetMarketplace> weak = marketplace;
    auto provide = [weak, typeId](std::function<void()> dismiss) -> QWidget* {
        sdk::QuaylineWidgetProvider* provider = weak ? weak->provider(typeId) : nullptr;
        // The call object is named so that it lives until the return statement is done, spanning
        // the provider's panelView. If it tests false, the provider isn't called and the result is
        // null.
        const WidgetMarketplace::BundleCall call(weak, typeId);
        return provider && call ? provider->panelView(std::move(dismiss)) : nullptr;
    };
    return present(tile, provide, [provide] { return orEmpty(provide([] {})); });
}

// The choice between popover and fan-out is made once, at the time of the call. A panel already
// open isn't switched by this function when media starts or stops.
void WidgetStackPanels::showNowPlayingPanel(const Tile& tile) {
    if (!tile.platform || !tile.mediaService) return;
    platform::Platform* platform = tile.platform;
    MediaServiceProtocol* media = tile.mediaService;
    if (media->hasMedia()) {
        const NowPlayingPanelMode mode =
            tile.nowPlayingSettings ? tile.nowPlayingSettings->panelMode : NowPlayingPanelMode::compact;
        // An app with windows gets them forward as its dock icon would; one without is unhidden and activated.
        const QPointer<QuaylineService> windows = tile.quaylineService;
        // Copied into both builders below, so the shown popover and a pinned one activate the
        // source app in the same way.
        NowPlayingPopover::Inputs extra;
        extra.activateSource = [platform, windows](const platform::RunningApp& app) {
            paneforge::Paneforge* paneforge = paneforge::Paneforge::shared();
            paneforge::AppWindowState* state = paneforge ? paneforge->appStateForApplication(app) : nullptr;
            // All three must hold: a known window state, at least one window, and a service that
            // still exists. Otherwise control falls through to the workspace calls below.
            if (state && state->hasWindows() && windows) {
                windows->activateApplicationWindows(*state, app);
                return;
            }
            // Unhiding comes before activation and is skipped for an app that isn't hidden.
            if (app.isHidden) platform->workspace().unhide(app.pid);
            platform->workspace().activate(app.pid);
        };
        present(
            tile,
            [platform, media, mode, extra](std::function<void()> dismiss) {
                return new NowPlayingPanelContent(*platform, *media, std::move(dismiss), mode, extra);
            },
            [platform, media, mode, extra] { return new NowPlayingPanelContent(*platform, *media, [] {}, mode, extra); });
        return;
    }
    // The sources live in the instance: read through the tile's settings, written back through its binding.
    auto sources = std::make_shared<std::vector<MediaSourceApplication>>(
        tile.nowPlayingSettings ? tile.nowPlayingSettings->mediaSourceApplications
                                : NowPlayingSettings::defaults().mediaSourceApplications);
    // The callback is copied out of the tile, because the fan-out can call it long after this
    // function and its tile reference are gone.
    const auto write = tile.setMediaSources;
    const DockPosition edge = tile.dockPosition;
    present(
        tile,
        [platform, sources, write, edge](std::function<void()> dismiss) {
            NowPlayingMediaSourceFanOutView::Inputs inputs;
            // The getter and the setter share one list. The tile's settings were copied when the
            // panel opened, so without the shared list the view would read the old sources again
            // after its own edit.
            inputs.sources.applications = [sources] { return *sources; };
            inputs.sources.setApplications = [sources, write](std::vector<MediaSourceApplication> list) {
                *sources = list;
                // The shared list is updated before this line because the argument is moved from
                // here. Without a callback an edit lasts only as long as the shared list.
                if (write) write(std::move(list));
            };
            inputs.sources.onDismiss = std::move(dismiss);
            inputs.sources.open = [platform](const DockItem& item) {
                platform::LaunchRequest launch;
                launch.bundleIdentifier = item.bundleIdentifier;
                platform->workspace().launchApplication(launch, {});
            };
            inputs.dockPosition = edge;
            inputs.iconSize = SettingsStore::read(SettingsKeys::fanOutIconSize());
            inputs.longPressDelay = SettingsStore::read(SettingsKeys::longPressDelay());
            // The settings are read inside the builder, when the view is made. The empty function
            // passed after this lambda makes the fan-out not pinnable.
            return new NowPlayingMediaSourceFanOutView(*platform, std::move(inputs));
        },
        {});
}

void WidgetStackPanels::showAudioDevicePanel(const Tile& tile) {
    // Both pointers are captured raw below and dereferenced when a pinned copy is built, so the
    // platform and the audio service must outlive the pin builder.
    if (!tile.platform || !tile.audioService) return;
    platform::Platform* platform = tile.platform;
    AudioDeviceServiceProtocol* audio = tile.audioService;
    present(
        tile,
        [platform, audio](std::function<void()> dismiss) {
            return new AudioDevicePanel(*audio, platform->audioHardware(), std::move(dismiss));
        },
        [platform, audio] { return new AudioDevicePanel(*audio, platform->audioHardware(), [] {}); });
}

void WidgetStackPanels::showWeatherPanel(const Tile& tile) {
    if (!tile.platform) return;
    platform::Platform* platform = tile.platform;
    // Without stored settings, a default WeatherSettings supplies every field copied below.
    const WeatherSettings stored = tile.weatherSettings.value_or(WeatherSettings{});
    WeatherPanel::Settings settings;
    settings.temperatureUnit = stored.temperatureUnit;
    settings.useCurrentLocation = stored.useCurrentLocation;
    settings.locationLat = stored.locationLat;
    settings.locationLon = stored.locationLon;
    settings.locationName = stored.locationName;
    // One builder serves both the shown panel and the pinned copy. The settings are fixed when the
    // panel opens, but the cache is read at each build, so a copy pinned later starts from newer
    // data if there is some. The dismiss argument is unnamed because this panel takes none.
    const auto make = [platform, settings](std::function<void()>) -> QWidget* {
        // Seeded with what the cache holds now, so the panel opens on data where there is some.
        std::optional<WeatherForecastData> forecast;
        std::optional<QString> name;
        WeatherPanel::Load load;
        // Without a client the panel is still made, with no forecast, no name and an empty load
        // function.
        if (WeatherClient* client = WeatherClient::shared()) {
            if (const auto cached = client->immediateForecast(settings.useCurrentLocation, settings.locationName,
                                                              settings.locationLat, settings.locationLon)) {
                forecast = cached->first;
                name = cached->second;
            }
            load = WeatherPanel::clientLoad(*client, settings);
        }
        return new WeatherPanel(*platform, settings, std::move(forecast), std::move(name), QStringLiteral("--°"),
                                std::move(load));
    };
    present(tile, make, [make] { return make([] {}); });
}

void WidgetStackPanels::showDailyAgendaPanel(const Tile& tile) {
    if (!tile.platform) return;
    // The clock belongs to the platform and is held by pointer, so the platform must outlive the
    // panel.
    const platform::Clock* clock = &tile.platform->clock();
    // The panel gets a function rather than a fixed time, so that it reads the current time
    // whenever it asks, also after midnight in a copy that stays pinned.
    const auto make = [clock](std::function<void()> dismiss) -> QWidget* {
        return new DailyAgendaPanel([clock] { return clock->wallNow(); }, std::move(dismiss));
    };
    present(tile, make, [make] { return make([] {}); });
}

void WidgetStackPanels::showCalendarPanel(const Tile& tile) {
    if (!tile.platform) return;
    const platform::Clock* clock = &tile.platform->clock();
    // The same builder makes the pinned copy, which only differs in having a dismiss that does
    // nothing.
    const auto make = [clock](std::function<void()> dismiss) -> QWidget* {
        return new CalendarPanel([clock] { return clock->wallNow(); }, std::move(dismiss));
    };
    present(tile, make, [make] { return make([] {}); });
}

// The result tells the caller whether the tap is dealt with. The kinds that open or run something
// return true at once and never look at the tile; only showPanel goes on past the switch.
bool WidgetStackPanels::performModuleTap(platform::Platform& platform, const Tile& tile,
                                         const BuiltInWidgetModule& module, const BuiltInWidgetContext& context) {
    const BuiltInWidgetTap tap = module.tap(context);
    switch (tap.kind) {
    case BuiltInWidgetTap::Kind::openURL:
        platform.fileViewer().openWithDefaultApplication(tap.url, {});
        return true;
    case BuiltInWidgetTap::Kind::openApp: {
        platform::LaunchRequest launch;
        launch.bundleIdentifier = tap.bundleIdentifier;
        platform.workspace().launchApplication(launch, {});
        return true;
    }
    case BuiltInWidgetTap::Kind::perform:
        if (tap.action) tap.action();
        return true;
    // A module that wants no action has still answered the tap, so the caller must not go on to a
    // panel by type id.
    case BuiltInWidgetTap::Kind::none:
        return true;
    case BuiltInWidgetTap::Kind::showPanel:
        break;
    }
    // Has to come before showModulePanel, which would build a new view instead of closing the open
    // one. isOpen is true only when there is a host, so the pointer needs no test here.
    if (isOpen(tile)) {
        // A second tap closes the panel.
        host(tile)->hide(true, false);
        return true;
    }
    // For example, a tile whose frame isn't registered gives unavailable: a module that has a
    // panel then returns true and nothing opens, while one without returns false and the caller
    // goes on by type id.
    switch (showModulePanel(tile, module, context)) {
    case Outcome::shown:
        return true;
    case Outcome::noPanel:
        return false;
    case Outcome::unavailable:
        // Nothing can open now; only then is the module asked whether it has a panel at all.
        return module.hasPanel(context);
    }
    return false;
}

} // namespace quayline
