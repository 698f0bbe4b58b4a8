/*
 * Checks which panel a widget stack tile opens for an audio device widget and a now-playing
 * widget, on a simulated desktop. place() stores a one-widget stack in the profile library and
 * builds a tile that reads its stack back from there. showPanel() hands a panel to the
 * coordinator, and shownPanel() unwraps it to its concrete content. The second test also goes the
 * other way: removing a source in the fan-out's menu must show up in the library.
 */
#include "../../widgets/media/FakeMediaService.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/cells/NowPlayingMediaSourceFanOutView.h"
#include "dock/cells/WidgetStackView.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PanelPinContextMenuModifier.h"
#include "platform/FileViewer.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/AudioDevicePanel.h"
#include "widgets/media/NowPlayingPanelContent.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

using namespace quayline;
namespace audio = platform::audio;

// A stack tile on sim time whose stack lives in the profile manager's library, with the media and audio services.
class WidgetStackMediaPanelsTest : public ::testing::Test {
protected:
    // The shared profile manager and the application lookup outlive a single test, so what is set
    // here is undone in the destructor.
    WidgetStackMediaPanelsTest() {
        DockProfileManager::setShared(&profiles);
        window.setGeometry(0, 0, 400, 100);
        frames.setWindow(&window);
        screen.frame = {0, 0, 1440, 900};
        screen.visibleFrame = {0, 0, 1440, 875};
        screen.isMain = true;
        auto& hardware = static_cast<platform::sim::SimAudioHardware&>(desktop.platform().audioHardware());
        hardware.addDevice(10, "speakers", "Speakers");
        hardware.setDeviceKind(10, platform::fourCharCode("bltn"), true, false);
        // Device 10 becomes the default output because its id is stored under the system object's
        // default-output property; the device panel test expects that id back.
        hardware.setProperty(audio::systemObject, {audio::defaultOutputDevice, audio::globalScope, 0}, 10u);
        // Each id resolves to an installed application, so the usable sources don't depend on what
        // the machine running the test has installed.
        MediaSourceApplication::setApplicationLookup(
            [](const QString& id) -> std::optional<platform::InstalledApplication> {
                return platform::InstalledApplication{id, "/usr/share/applications/" + id + ".desktop", id};
            });
    }
    // The tile goes first, while the shared manager and the lookup are still set. The members it
    // points to are destroyed after this body.
    ~WidgetStackMediaPanelsTest() override {
        root.clearChildren();
        MediaSourceApplication::setApplicationLookup({});
        DockProfileManager::setShared(nullptr);
    }

    // root owns the tile, so the returned reference is valid until the next place() or
    // clearChildren().
    WidgetStackView& place(const QString& typeId) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("s1");
        WidgetInstance widget = WidgetInstance::make(typeId);
        widget.id = QStringLiteral("w1");
        stack.widgetInstances = {widget};
        profiles.setWidgetStackLibrary({stack});
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        // Reads the library on each call, so an edit stored through the profile manager reaches
        // the tile. front() needs a library that isn't empty, hence the stack is stored first.
        in.stack = [this] { return profiles.widgetStackLibrary().front(); };
        in.environment.frameRegistry = &frames;
        in.environment.panels = &panels;
        in.expansionController = &expansion;
        in.panelScreen = screen;
        in.mediaService = &media;
        in.audioService = &devices;
        root.clearChildren();
        root.setFrame({0, 0, 200, 80});
        WidgetStackView& view = root.emplaceChild<WidgetStackView>(std::move(in));
        // Moves the tile and keeps the size it gave itself; the frame is captured after that, in
        // its final place.
        view.setFrame({QPointF(20, 10), view.frame().size()});
        view.captureFrame();
        return view;
    }
    // Null when no panel is up, when it has no pin wrapper or when its content is of another type,
    // so a wrong panel fails the test's check instead of being used.
    template <class View> View* shownPanel() const {
        auto* pinnable = qobject_cast<PanelPinContextMenuModifier*>(panels.currentPanel());
        return pinnable ? qobject_cast<View*>(pinnable->content()) : nullptr;
    }

    test::TemporarySettingsStore store;
    // Declared before the members built from its platform; root stands last, so its nodes would be
    // destroyed before the services they point to.
    platform::sim::SimDesktop desktop;
    DockProfileManager profiles{desktop.platform()};
    FakeMediaService media;
    AudioDeviceManager devices{desktop.platform()};
    QWidget window;
    DockFrameRegistry frames{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    platform::DisplayInfo screen;
    DockNode root;
};

TEST_F(WidgetStackMediaPanelsTest, the_audio_device_tile_opens_the_device_panel) {
    WidgetStackView& tile = place(QStringLiteral("audioDevice"));
    EXPECT_TRUE(tile.faceNode()) << "the tile draws the device face";
    EXPECT_TRUE(tile.hasPanel());
    tile.showPanel();
    auto* panel = shownPanel<AudioDevicePanel>();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->outputDevices().size(), 1u);
    ASSERT_TRUE(panel->currentOutputDevice());
    EXPECT_EQ(panel->currentOutputDevice()->id, 10u);
}

TEST_F(WidgetStackMediaPanelsTest, now_playing_opens_the_popover_while_media_plays_and_the_fan_out_otherwise) {
    MediaInfo playing;
    playing.title = QStringLiteral("Song");
    playing.playbackRate = 1;
    media.setMedia(playing);
    WidgetStackView& tile = place(QStringLiteral("nowPlaying"));
    tile.showPanel();
    EXPECT_TRUE(shownPanel<NowPlayingPanelContent>());
    // Closes the popover, so what shownPanel() finds next comes from the second showPanel(). The
    // tile itself isn't rebuilt: the choice follows the media state at the time of the call.
    panels.hide(false, false);

    media.setMedia(MediaInfo{});
    tile.showPanel();
    auto* fan = shownPanel<NowPlayingMediaSourceFanOutView>();
    ASSERT_TRUE(fan);
    ASSERT_FALSE(fan->fanOut().usableSources().empty()) << "the default sources of an instance";
    // A copy, because the removal below changes the sources it is taken from.
    const MediaSourceApplication first = fan->fanOut().usableSources().front();
    std::unique_ptr<QMenu> menu(fan->contextMenu(first));
    // Picks the action by position, so a new entry ahead of it in the menu would break this step.
    menu->actions()[1]->trigger(); // Remove

    const WidgetInstance stored = profiles.widgetStackLibrary().front().widgetInstances.front();
    ASSERT_TRUE(stored.builtInSettings && stored.builtInSettings->as<NowPlayingSettings>());
    const auto& sources = stored.builtInSettings->as<NowPlayingSettings>()->mediaSourceApplications;
    // The size shows that one source went, the loop that it was the right one.
    EXPECT_EQ(sources.size(), NowPlayingSettings::defaults().mediaSourceApplications.size() - 1);
    for (const MediaSourceApplication& source : sources) EXPECT_NE(source.bundleIdentifier, first.bundleIdentifier);
}

} // namespace
