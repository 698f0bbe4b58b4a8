// The widget stack tile's input on sim time: which panel a widget's type goes to, the long press, the click and
// the right click that open and close it, the press shrink, and the hover with hover-to-activate and its delays.

#include "dock/cells/WidgetStackInput.h"

#include "WidgetStackTestModule.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackPanels.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "panelhost/ControlPanelDrawerSource.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PanelPinContextMenuModifier.h"
#include "panels/action/TrashActionsPanel.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimLocation.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/TestWidgetProvider.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/weather/WeatherClient.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Presenter = WidgetStackPanels::Presenter;

// A test module that opens a panel (a label); its tap asks for the panel.
class PanelTestModule : public StackTestModule {
public:
    using StackTestModule::StackTestModule;
    // The count goes up before hasPanel is looked at, so a request that gets a null panel is
    // counted as well.
    QWidget* panelView(const BuiltInWidgetContext&, std::function<void()>) const override {
        ++built;
        return hasPanel ? new QLabel(QStringLiteral("panel")) : nullptr;
    }
    // Read on each call, so a test can turn the panel off and on again under a tile that is
    // already placed.
    bool hasPanel = true;
    // Mutable because panelView() is const. Nothing resets it, so a test compares running totals:
    // 1 after the first opening, 2 after the second.
    mutable int built = 0; // times asked for its panel
};

// One row of the table below: a widget as the rules see it, and the two answers expected for it.
// The name identifies the row in a failure message.
struct PresenterCase {
    const char* name;
    WidgetStackPanels::Widget widget;
    Presenter presenter;
    bool hasPanel;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failing row would show up as a dump of the struct's bytes.
void PrintTo(const PresenterCase& c, std::ostream* os) {
    *os << c.name;
}

// Marks the widget as having an active instance, since a default-made Widget has none and goes to
// Presenter::none whatever else is tested, as the last row of the table shows.
WidgetStackPanels::Widget typed(const char* typeId) {
    WidgetStackPanels::Widget widget;
    widget.typeId = QString::fromLatin1(typeId);
    widget.hasActiveInstance = true;
    return widget;
}

// The change runs after the type and the active flag are set, so it adds to them and could also
// override them.
template <class Change> WidgetStackPanels::Widget typed(const char* typeId, Change change) {
    WidgetStackPanels::Widget widget = typed(typeId);
    change(widget);
    return widget;
}

class WidgetStackPresenterTest : public ::testing::TestWithParam<PresenterCase> {};

// Both rules take a plain Widget value, so the table needs no tile, desktop or registry. Checking
// them together catches a type that finds its presenter but gives the wrong answer about having a
// panel.
TEST_P(WidgetStackPresenterTest, a_type_goes_to_its_presenter_and_has_a_panel_by_the_first_matching_rule) {
    EXPECT_EQ(WidgetStackPanels::presenter(GetParam().widget), GetParam().presenter);
    EXPECT_EQ(WidgetStackPanels::hasPanel(GetParam().widget), GetParam().hasPanel);
}

// The rows pin the order of the rules as well as the types. A clock goes to the calendar, but with
// variantHasPanel set the same clock goes to the module, so the variant is asked before the type.
// Now playing keeps its presenter without a media service and loses just the panel, and a type
// that no rule knows ends at the marketplace without one.
INSTANTIATE_TEST_SUITE_P(
    Types, WidgetStackPresenterTest,
    ::testing::Values(
        PresenterCase{"variantWithPanel", typed("clock", [](auto& w) { w.variantHasPanel = true; }), Presenter::module,
                      true},
        PresenterCase{"clockShowsTheCalendar", typed("clock"), Presenter::calendar, true},
        PresenterCase{"calendar", typed("calendar"), Presenter::calendar, true},
        PresenterCase{"dailyAgenda", typed("dailyAgenda"), Presenter::dailyAgenda, true},
        PresenterCase{"nowPlayingWithService", typed("nowPlaying", [](auto& w) { w.hasMediaService = true; }),
                      Presenter::nowPlaying, true},
        PresenterCase{"nowPlayingWithoutService", typed("nowPlaying"), Presenter::nowPlaying, false},
        PresenterCase{"trash", typed("trash"), Presenter::trash, true},
        PresenterCase{"fileTray", typed("fileTray"), Presenter::fileTray, true},
        PresenterCase{"quickActions", typed("controlPanelActions"), Presenter::controlPanel, true},
        PresenterCase{"audioDevice", typed("audioDevice"), Presenter::audioDevice, true},
        PresenterCase{"weather", typed("weather"), Presenter::weather, true},
        PresenterCase{"moduleWithPanel",
                      typed("testModule",
                            [](auto& w) {
                                // The two flags answer different questions: being registered picks
                                // the module presenter, and moduleHasPanel decides whether there
                                // is a panel. The next row leaves out the second flag and still
                                // expects the module presenter.
                                w.isRegisteredModule = true;
                                w.moduleHasPanel = true;
                            }),
                      Presenter::module, true},
        PresenterCase{"moduleWithoutPanel", typed("testModule", [](auto& w) { w.isRegisteredModule = true; }),
                      Presenter::module, false},
        PresenterCase{"marketplaceWithPanel", typed("com.example.w", [](auto& w) { w.marketplaceHasPanel = true; }),
                      Presenter::marketplace, true},
        PresenterCase{"airDropHasNone", typed("airDrop"), Presenter::marketplace, false},
        PresenterCase{"showDesktopHasNone", typed("showDesktop"), Presenter::marketplace, false},
        PresenterCase{"noActiveInstance", WidgetStackPanels::Widget{}, Presenter::none, false}));

// Places one widget stack tile in a bare node tree and drives it through the pointer router, with
// time moved by hand on the simulated desktop. Tests change settings or intent first and call
// place() afterwards, because place() is where a tile is given them.
class WidgetStackInputTest : public ::testing::Test {
protected:
    WidgetStackInputTest() {
        registry.registerModule(module);
        window.setGeometry(0, 0, 400, 100);
        frames.setWindow(&window);
        screen.frame = {0, 0, 1440, 900};
        screen.visibleFrame = {0, 0, 1440, 875};
        screen.isMain = true;
        // Delays are in seconds here while the tests advance in milliseconds. A press of 400 ms
        // falls short of this one and 550 ms passes it; for the hover delay of 0.4 the tests use
        // 390 ms and 410 ms.
        settings.longPressDelay = 0.5;
        settings.hoverToActivate = true;
        settings.controlPanelHoverToActivate = true;
        settings.hoverActivateDelay = 0.4;
    }

    // Replaces the tile in the root with a new one built from the present settings. A reference
    // returned by an earlier call must not be used after the next one, as its tile has been taken
    // out of the tree.
    WidgetStackView& place(const QString& typeId = QStringLiteral("testPanel"), int count = 1,
                           DockPosition position = DockPosition::bottom) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("s1");
        for (int i = 0; i < count; ++i) {
            WidgetInstance widget = WidgetInstance::make(typeId);
            // Fixed ids, w1 and up, take the place of whatever make() gave, so a test can name the
            // instance a panel is pinned under.
            widget.id = QStringLiteral("w%1").arg(i + 1);
            stack.widgetInstances.push_back(widget);
        }
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        in.resolvedStack = stack;
        in.registry = &registry;
        in.environment.frameRegistry = &frames;
        in.environment.panels = &panels;
        in.expansionController = &expansion;
        in.panelScreen = screen;
        in.settings = settings;
        // Null unless the test set a coordinator before this call; without one a hover starts at
        // once instead of after the sweep delay.
        in.hoverIntentCoordinator = intent;
        in.openTrash = [this] { ++trashOpened; };
        in.scrollRouter = &scrolls;
        in.dockPosition = position;
        // The old tile goes first, since both would carry the stack id s1 and so the same panel
        // id.
        root.clearChildren();
        root.setFrame({0, 0, 200, 80});
        WidgetStackView& view = root.emplaceChild<WidgetStackView>(std::move(in));
        // The view keeps the size it chose and is just moved. At x 40 a left dock's tile has its
        // 20-point band between 20 and 40, inside the root. With the tile at (20, 10), the point
        // (5, 5) that tests use as away lies outside both tile and band.
        view.setFrame({QPointF(position == DockPosition::left ? 40 : 20, 10), view.frame().size()});
        return view;
    }
    QPointF centre(const WidgetStackView& view) const { return view.frame().center(); }
    // No time is advanced between press and release, so the press stays short of the long-press
    // delay. Settling afterwards lets the work queued by the release finish before the test looks
    // at the result.
    void click(const WidgetStackView& view, Qt::MouseButton button = Qt::LeftButton) {
        router.press(centre(view), button);
        router.release(centre(view), button);
        desktop.settle();
    }
    // Empty when no panel is up, so a false result rules out other panels too, not just the tile's
    // own.
    std::optional<QString> shown() const { return panels.currentlyDisplayedID(); }

    // Members are destroyed from the bottom up, so the order matters: the root and its tile go
    // before the scroll router, expansion controller, panels, frames and registry that the tile
    // was given pointers to. Anything handed to place() as a pointer belongs above root.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    PanelTestModule module{QStringLiteral("testPanel"), Qt::red};
    BuiltInWidgetRegistry registry;
    QWidget window;
    DockFrameRegistry frames{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    platform::DisplayInfo screen;
    WidgetStackSettings settings;
    // Set by a test to a coordinator of its own; it must be set before place() to have an effect.
    MagnificationCoordinator* intent = nullptr;
    int trashOpened = 0;
    DockScrollRouter scrolls{desktop.platform().clock()};
    // Declared before the router, which is built on it.
    DockNode root;
    DockNodePointerRouter router{root};
};

ScrollInput wheelStep(double delta) {
    ScrollInput input;
    input.device = ScrollInput::Device::wheel;
    input.delta = delta;
    return input;
}

// The prefix joined to the stack id from place(). The same text is also the key of the tile's
// frame, so a change of the id there has to be made here too.
const QString panelId = QStringLiteral("widgetStack-s1");

TEST_F(WidgetStackInputTest, a_long_press_opens_the_panel_at_the_tile_and_the_click_ending_it_does_nothing) {
    // With hover-to-activate off, the press timer is left as the one thing that can open the panel
    // here.
    settings.hoverToActivate = false;
    WidgetStackView& view = place();
    router.press(centre(view), Qt::LeftButton);
    desktop.advance(400ms);
    EXPECT_FALSE(shown());
    // 400 ms plus 150 ms makes 550 ms, past the 0.5 s delay, with the button still down.
    desktop.advance(150ms);
    EXPECT_EQ(shown(), panelId);
    EXPECT_EQ(panels.currentAnchorFrameKey(), panelId) << "anchored under the tile's frame";
    router.release(centre(view), Qt::LeftButton);
    desktop.settle();
    EXPECT_EQ(shown(), panelId) << "the release is no click that would toggle it shut";
    EXPECT_FALSE(view.input()->didLongPress()) << "cleared on the next turn";

    // The module's tap asks for its panel: a second click closes it, a third opens it again.
    click(view);
    EXPECT_FALSE(shown());
    click(view);
    EXPECT_EQ(shown(), panelId);
}

// A face whose control takes every press and release, keeping where they landed.
class ControlFace : public SolidWidgetFace {
public:
    ControlFace()
        : SolidWidgetFace(Qt::blue) {}
    // Returning true claims the event for the control; other event types return false and are left
    // to the tile.
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override {
        if (event.type != BuiltInWidgetFaceEvent::Type::press && event.type != BuiltInWidgetFaceEvent::Type::release)
            return false;
        taken.push_back(event.position);
        return true;
    }
    std::vector<QPointF> taken;
};

class ControlTestModule : public PanelTestModule {
public:
    using PanelTestModule::PanelTestModule;
    // Ownership of the face goes to the caller and the module keeps a plain pointer to it. That
    // pointer is good while the tile holds the face, and a later call replaces it.
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext&) const override {
        auto face = std::make_unique<ControlFace>();
        lastControl = face.get();
        return face;
    }
    // Null until a tile has asked for its face, which is why the test asserts it before reading
    // from it.
    mutable ControlFace* lastControl = nullptr;
};

TEST_F(WidgetStackInputTest, a_click_a_face_control_takes_runs_no_tap_but_a_long_press_over_it_opens_the_panel) {
    settings.hoverToActivate = false;
    ControlTestModule control{QStringLiteral("testControl"), Qt::blue};
    registry.registerModule(control);
    WidgetStackView& view = place(QStringLiteral("testControl"));
    ASSERT_TRUE(control.lastControl);
    click(view);
    EXPECT_FALSE(shown()) << "the control took the click: the module's tap does not open the panel";
    // One press and one release, so the control saw the whole click and not just its start.
    ASSERT_EQ(control.lastControl->taken.size(), 2u);
    // In the face's own coordinates: the tile's centre is the middle of the face.
    ASSERT_TRUE(view.faceNode());
    const QSizeF face = view.faceNode()->frame().size();
    EXPECT_NEAR(control.lastControl->taken.front().x(), face.width() / 2, 1.5);
    EXPECT_NEAR(control.lastControl->taken.front().y(), face.height() / 2, 1.5);

    // The control takes this press as well, yet 600 ms of holding passes the long-press delay and
    // the tile opens the panel.
    router.press(centre(view), Qt::LeftButton);
    desktop.advance(600ms);
    EXPECT_EQ(shown(), panelId);
    router.release(centre(view), Qt::LeftButton);
    desktop.settle();
    EXPECT_EQ(shown(), panelId);
    // The tile tells the module it leaves before the module goes.
    root.clearChildren();
}

TEST_F(WidgetStackInputTest, a_right_click_toggles_the_panel_and_a_tile_without_one_or_without_a_frame_opens_none) {
    WidgetStackView& view = place();
    click(view, Qt::RightButton);
    EXPECT_EQ(shown(), panelId);
    click(view, Qt::RightButton);
    EXPECT_FALSE(shown());

    // Changed under the placed tile: from here the right click and the long press both find no
    // panel to open.
    module.hasPanel = false;
    click(view, Qt::RightButton);
    router.press(centre(view), Qt::LeftButton);
    desktop.advance(600ms);
    router.release(centre(view), Qt::LeftButton);
    desktop.settle();
    EXPECT_FALSE(shown());

    // Before its first layout the tile has no frame to anchor at.
    module.hasPanel = true;
    frames.setWindow(nullptr);
    view.showPanel();
    EXPECT_FALSE(shown());
}

TEST_F(WidgetStackInputTest, the_trash_click_opens_the_trash_or_with_the_setting_toggles_its_panel) {
    TrashActionsPanel::registerWith(panels);
    WidgetStackView& trash = place(QStringLiteral("trash"));
    click(trash);
    EXPECT_EQ(trashOpened, 1);
    EXPECT_FALSE(shown());

    // The tile already placed was given the old setting, so a second one is placed to see the new
    // value.
    settings.trashClickShowsMenu = true;
    WidgetStackView& menu = place(QStringLiteral("trash"));
    click(menu);
    EXPECT_EQ(shown(), panelId);
    ASSERT_TRUE(panels.currentPanel());
    EXPECT_TRUE(panels.currentPanel()->findChild<TrashActionsPanel*>());
    click(menu);
    EXPECT_FALSE(shown());
    // Still 1 from the first tile: with the setting on, neither the click that opened the panel
    // nor the one that closed it opened the trash.
    EXPECT_EQ(trashOpened, 1);
}

// Nothing here shows a battery or sound settings pane: a click starts the desktop's own settings program when one
// is installed and otherwise opens nothing (no URL goes to the default application).
TEST_F(WidgetStackInputTest, the_battery_and_audio_clicks_start_the_desktops_settings_program_or_do_nothing) {
    platform::sim::SimFileViewer& viewer = desktop.fileViewer();
    // The lookup is shared by the whole process and holds a reference to this test's file viewer.
    // It is reset at the end of the test, or later tests would call into a viewer that is gone.
    WidgetDefinition::setApplicationLookup(
        [&viewer](const QString& id) { return viewer.applicationWithIdentifier(id); });
    for (const char* typeId : {"battery", "audioDevice"}) {
        SCOPED_TRACE(typeId);
        click(place(QString::fromLatin1(typeId)));
        EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty());
        EXPECT_TRUE(viewer.calls().empty());
    }
    const QString entry = QStringLiteral("/usr/share/applications/org.kde.systemsettings.desktop");
    viewer.installApplication({QStringLiteral("org.kde.systemsettings"), entry, QStringLiteral("System Settings")});
    for (const char* typeId : {"battery", "audioDevice"}) {
        SCOPED_TRACE(typeId);
        click(place(QString::fromLatin1(typeId)));
        // Asserted rather than expected, because back() on an empty list in the next check is
        // undefined.
        ASSERT_FALSE(desktop.workspace().launchRequests().isEmpty());
        EXPECT_EQ(desktop.workspace().launchRequests().back().bundlePath, entry);
    }
    // The list covers both loops, so exactly 2 means one launch per type once the program is
    // installed, and none from the first round without it.
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 2);
    EXPECT_TRUE(viewer.calls().empty());
    WidgetDefinition::setApplicationLookup({});
}

TEST_F(WidgetStackInputTest, a_press_shrinks_the_card_on_its_spring_and_only_composes_the_cached_face) {
    WidgetStackView& view = place();
    ASSERT_TRUE(view.faceNode());
    QImage image(200, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The first paint renders the face into its cache; the count taken after it is the baseline
    // that the press and release must leave unchanged.
    root.paintTree(painter);
    const quint64 renders = view.faceNode()->faceRenderCount();

    router.press(centre(view), Qt::LeftButton);
    // Still full size at the moment of the press, because the spring needs time to move. The 300
    // ms that follow let it settle and stay below the long-press delay.
    EXPECT_DOUBLE_EQ(view.input()->pressScale(), 1.0);
    desktop.advance(300ms);
    EXPECT_NEAR(view.input()->pressScale(), WidgetStackInput::pressedScale, 0.005);
    root.paintTree(painter);
    router.release(centre(view), Qt::LeftButton);
    desktop.advance(400ms);
    EXPECT_NEAR(view.input()->pressScale(), 1.0, 0.005);
    root.paintTree(painter);
    EXPECT_EQ(view.faceNode()->faceRenderCount(), renders);

    // With animations off the press look changes at once.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    router.press(centre(view), Qt::LeftButton);
    // Compared exactly and with no time advanced: a spring would still be at 1.0 here.
    EXPECT_DOUBLE_EQ(view.input()->pressScale(), WidgetStackInput::pressedScale);
    router.release(centre(view), Qt::LeftButton);
}

TEST_F(WidgetStackInputTest, hover_to_activate_opens_the_panel_after_its_delay_once_per_hover) {
    WidgetStackView& view = place();
    router.move(centre(view));
    EXPECT_TRUE(view.input()->isHovered()) << "no coordinator and no sweep: active at once";
    // 390 ms is 10 ms short of the 0.4 s delay, and the next 20 ms carry it to 410 ms.
    desktop.advance(390ms);
    EXPECT_FALSE(shown());
    desktop.advance(20ms);
    EXPECT_EQ(shown(), panelId);

    // Closed while still hovered: it does not come back in the same hover.
    panels.hide(false, false);
    desktop.advance(1s);
    EXPECT_FALSE(shown());

    // A leave shorter than the exit delay keeps the hover; a longer one ends it and re-arms.
    router.move({5, 5});
    // The exit delay lies between the two waits used here: 40 ms away keeps the hover, 70 ms ends
    // it.
    desktop.advance(40ms);
    router.move(centre(view));
    EXPECT_TRUE(view.input()->isHovered());
    // Nothing is pending although the pointer came back, because this is the same hover and it has
    // already had its one opening.
    EXPECT_FALSE(view.input()->isHoverActivationPending());
    router.move({5, 5});
    desktop.advance(70ms);
    EXPECT_FALSE(view.input()->isHovered());
    router.move(centre(view));
    desktop.advance(410ms);
    EXPECT_EQ(shown(), panelId);
}

TEST_F(WidgetStackInputTest, hovering_a_weather_slot_asks_ahead_for_its_place_and_forecast) {
    settings.hoverToActivate = false;
    WeatherClient client(desktop.platform());
    // The shared client is a pointer to a local, so it is cleared before the test returns.
    WeatherClient::setShared(&client);
    auto& location = desktop.location();
    location.setAuthorizationStatus(platform::Location::Authorization::authorizedWhenInUse);

    WidgetStackView& other = place();
    router.move(centre(other));
    desktop.settle();
    // The control half: a tile of another type is hovered in the same way and asks for no
    // location, so the single start counted below comes from the weather tile.
    EXPECT_EQ(location.starts(), 0);
    router.move({5, 5});

    // A weather instance without settings of its own follows the current location.
    WidgetStackView& weather = place(QStringLiteral("weather"));
    router.move(centre(weather));
    desktop.settle();
    EXPECT_EQ(location.starts(), 1);
    WeatherClient::setShared(nullptr);
}

TEST_F(WidgetStackInputTest, a_click_cancels_a_pending_hover_panel_until_the_pointer_leaves_and_returns) {
    TrashActionsPanel::registerWith(panels);
    WidgetStackView& view = place(QStringLiteral("trash"));
    router.move(centre(view));
    EXPECT_TRUE(view.input()->isHoverActivationPending());
    click(view);
    EXPECT_EQ(trashOpened, 1);
    // Well past the 0.4 s delay, so the panel would be up by now if the click had not cancelled
    // it.
    desktop.advance(1s);
    EXPECT_FALSE(shown());
    router.move({5, 5});
    // 100 ms outlasts the exit delay, so the next move begins a new hover with its own timer.
    desktop.advance(100ms);
    router.move(centre(view));
    desktop.advance(410ms);
    EXPECT_EQ(shown(), panelId);
}

// A marketplace widget with a panel of its own.
class PanelWidgetProvider : public TestWidgetProvider {
public:
    using TestWidgetProvider::TestWidgetProvider;
    QWidget* panelView(std::function<void()>) override { return new QLabel(QStringLiteral("provided")); }
};

TEST_F(WidgetStackInputTest, each_presenter_shows_its_panel_and_all_but_the_quick_actions_offer_the_pin_menu) {
    // Gives the id from the pin menu's wrapper around the current panel. It is empty when no panel
    // is up, when the panel is not wrapped, or when the wrapper holds no panel.
    auto pinnedAs = [this]() -> std::optional<QString> {
        auto* pinnable = qobject_cast<PanelPinContextMenuModifier*>(panels.currentPanel());
        if (!pinnable || !pinnable->panel()) return std::nullopt;
        return pinnable->panel()->id;
    };
    // The bar records the tile's frame as it lays it out.
    WidgetStackView& moduleTile = place();
    moduleTile.captureFrame();
    moduleTile.showPanel();
    EXPECT_EQ(shown(), panelId);
    EXPECT_EQ(pinnedAs(), QStringLiteral("w1")) << "pinned under the active instance's id";
    // Every tile here uses the same panel id, so a panel left open would satisfy the next check
    // even if the next tile opened nothing.
    panels.hide(false, false);

    // Registers a plain label as the drawer's content, so this test needs none of the real drawer.
    panels.registerContentFor<ControlPanelDrawerSource>(
        QString::fromLatin1(ControlPanelDrawerSource::panelKind),
        [](const ControlPanelDrawerSource&) -> QWidget* { return new QLabel(QStringLiteral("drawer")); });
    WidgetStackView& actions = place(QStringLiteral("controlPanelActions"));
    actions.captureFrame();
    actions.showPanel();
    EXPECT_EQ(shown(), panelId);
    EXPECT_FALSE(qobject_cast<PanelPinContextMenuModifier*>(panels.currentPanel())) << "the drawer cannot be pinned";
    panels.hide(false, false);

    WidgetMarketplace marketplace(desktop.platform());
    WidgetMarketplace::setShared(&marketplace);
    PanelWidgetProvider provider(QStringLiteral("com.example.panel"));
    ASSERT_TRUE(marketplace.registerProvider(&provider));
    settings.hoverToActivate = false;
    WidgetStackView& provided = place(QStringLiteral("com.example.panel"));
    EXPECT_TRUE(provided.hasPanel());
    click(provided);
    // The whole list is compared, so a second recorded call would fail here too. A click on this
    // tile runs the provider's tap, and the right click below is what brings up its panel.
    EXPECT_EQ(provider.calls, QStringList{QStringLiteral("tapped")}) << "the provider's tap runs";
    click(provided, Qt::RightButton);
    EXPECT_EQ(shown(), panelId);
    EXPECT_EQ(pinnedAs(), QStringLiteral("w1"));
    panels.hide(false, false);
    // The tile goes while the provider and marketplace still exist, and the shared pointer is
    // cleared before the local marketplace is destroyed.
    root.clearChildren();
    WidgetMarketplace::setShared(nullptr);
}

// One row of the hover table: how to change the fixture's settings, which type to place, whether
// another panel is already up, and how long the pointer must rest.
struct HoverCase {
    const char* name;
    std::function<void(WidgetStackSettings&)> settings;
    QString typeId;
    bool otherPanelShown;
    std::optional<std::chrono::milliseconds> opensAfter; // none: never
};

void PrintTo(const HoverCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class WidgetStackHoverTest : public WidgetStackInputTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(WidgetStackHoverTest, hover_to_activate_follows_its_settings) {
    const HoverCase& c = GetParam();
    TrashActionsPanel::registerWith(panels);
    c.settings(settings);
    WidgetStackView& view = place(c.typeId);
    // Opened straight through the coordinator, so the hover meets a panel that belongs to no tile.
    if (c.otherPanelShown) {
        PanelCoordinator::DismissalContainerRequest other;
        other.id = QStringLiteral("other");
        other.screen = screen;
        other.anchorRect = {10, 10, 20, 20};
        other.content = new QLabel(QStringLiteral("other"));
        panels.showInDismissalContainer(std::move(other));
        ASSERT_EQ(shown(), QStringLiteral("other"));
    }
    router.move(centre(view));
    if (!c.opensAfter) {
        desktop.advance(2s);
        // Compared with the tile's id rather than with empty, since in some rows the other panel
        // may be what is showing.
        EXPECT_NE(shown(), panelId);
        return;
    }
    // Skipped for the instant row, where 0 ms less 10 ms would be a negative wait. For 400 ms it
    // checks at 390 ms that the panel is not there yet, and the 20 ms below then pass the delay.
    if (*c.opensAfter > 10ms) {
        desktop.advance(*c.opensAfter - 10ms);
        EXPECT_NE(shown(), panelId);
    }
    // Replacing another panel's takes the host's morph delay.
    const auto morph = std::chrono::milliseconds(c.otherPanelShown ? int(PanelCoordinator::morphDelay * 1000) : 0);
    desktop.advance(20ms + morph);
    EXPECT_EQ(shown(), panelId);
}

// The fixture turns both hover switches on, so each row changes one thing. Excluding widgets stops
// the test widget but leaves the trash working, as the trash is a category of its own, and the
// quick actions have their own switch that stops them while the general one stays on.
INSTANTIATE_TEST_SUITE_P(
    Settings, WidgetStackHoverTest,
    ::testing::Values(
        HoverCase{"delay", [](WidgetStackSettings&) {}, QStringLiteral("testPanel"), false, 400ms},
        HoverCase{"off", [](WidgetStackSettings& s) { s.hoverToActivate = false; }, QStringLiteral("testPanel"), false,
                  std::nullopt},
        HoverCase{"widgetsExcluded",
                  [](WidgetStackSettings& s) { s.hoverActivateExcludedCategories = {QStringLiteral("widgets")}; },
                  QStringLiteral("testPanel"), false, std::nullopt},
        HoverCase{"trashNotExcludedByWidgets",
                  [](WidgetStackSettings& s) { s.hoverActivateExcludedCategories = {QStringLiteral("widgets")}; },
                  QStringLiteral("trash"), false, 400ms},
        HoverCase{"trashExcluded",
                  [](WidgetStackSettings& s) { s.hoverActivateExcludedCategories = {QStringLiteral("trash")}; },
                  QStringLiteral("trash"), false, std::nullopt},
        HoverCase{"instantWhilePanelOpen", [](WidgetStackSettings& s) { s.instantHoverWhenPanelOpen = true; },
                  QStringLiteral("testPanel"), true, 0ms},
        HoverCase{"notInstantWithoutTheSetting", [](WidgetStackSettings&) {}, QStringLiteral("testPanel"), true, 400ms},
        HoverCase{"quickActionsOff", [](WidgetStackSettings& s) { s.controlPanelHoverToActivate = false; },
                  QStringLiteral("controlPanelActions"), false, std::nullopt},
        HoverCase{"noPanel", [](WidgetStackSettings&) {}, QStringLiteral("showDesktop"), false, std::nullopt}));

TEST_F(WidgetStackInputTest, with_a_hover_intent_coordinator_the_hover_begins_after_the_sweep_delay) {
    MagnificationCoordinator coordinator(desktop.platform());
    // Has to come before place(), which passes the pointer to the tile.
    intent = &coordinator;
    WidgetStackView& view = place();
    router.move(centre(view));
    // Not hovered at 150 ms and hovered at 170 ms, so the sweep delay ends between the two.
    desktop.advance(150ms);
    EXPECT_FALSE(view.input()->isHovered());
    desktop.advance(20ms);
    EXPECT_TRUE(view.input()->isHovered());

    // Leaving before the entry ends it: nothing activates.
    router.move({5, 5});
    desktop.advance(100ms);
    router.move(centre(view));
    // Shorter than the sweep delay, so the pointer leaves while the entry is still waiting. The 1
    // s after it would cover the sweep and the 0.4 s opening delay together.
    desktop.advance(100ms);
    router.move({5, 5});
    desktop.advance(1s);
    EXPECT_FALSE(view.input()->isHovered());
    EXPECT_FALSE(shown());
}

// A click on the agenda opens the preferred calendar application at today, one on the calendar tile opens it without
// a date; a long press on either opens its panel.
TEST_F(WidgetStackInputTest, a_click_on_the_agenda_opens_the_calendar_app_at_today_and_a_long_press_its_panel) {
    settings.hoverToActivate = false;
    const QString fantastical = QStringLiteral("com.flexibits.FANTASTICAL3.mac");
    desktop.fileViewer().installApplication({fantastical, QStringLiteral("/apps/fantastical.desktop"), "Fantastical"});
    desktop.fileViewer().setSchemeHandler("x-fantastical3", fantastical);
    SettingsStore::write(SettingsKeys::preferredCalendarAppBundleId(), fantastical);
    // The wall clock is fixed so that the day in the expected address does not depend on when the
    // test runs.
    desktop.scheduler().time().setWallNow(QDateTime(QDate(2026, 3, 7), QTime(15, 0)));
    CalendarFamilyShared::install(&desktop.platform());
    // Collects the addresses from default-application requests alone, so other calls on the file
    // viewer do not disturb the counts.
    const auto opened = [this] {
        QList<QUrl> urls;
        for (const auto& call : desktop.fileViewer().calls())
            if (call.request == platform::sim::SimFileViewer::Request::openWithDefaultApplication) urls += call.urls;
        return urls;
    };
    WidgetStackView& dated = place(QStringLiteral("dailyAgenda"));
    click(dated);
    ASSERT_EQ(opened().size(), 1);
    EXPECT_EQ(opened().last(), QUrl("x-fantastical3://show/calendar/2026-03-07"));
    EXPECT_FALSE(shown());
    WidgetStackView& plain = place(QStringLiteral("calendar"));
    click(plain);
    // The one address is still the agenda's. The calendar tile starts the application through the
    // workspace instead, which the launch request below shows.
    EXPECT_EQ(opened().size(), 1) << "no dated address";
    ASSERT_FALSE(desktop.workspace().launchRequests().isEmpty());
    EXPECT_EQ(desktop.workspace().launchRequests().back().bundleIdentifier, fantastical);
    EXPECT_FALSE(shown());
    for (const char* type : {"dailyAgenda", "calendar"}) {
        SCOPED_TRACE(type);
        WidgetStackView& view = place(QString::fromLatin1(type));
        router.press(centre(view), Qt::LeftButton);
        desktop.advance(600ms);
        router.release(centre(view), Qt::LeftButton);
        desktop.settle();
        EXPECT_EQ(shown(), panelId);
        // Closed before the next type is placed, since its panel would have the same id and the
        // check would pass on the old one.
        panels.hide(false, false);
        desktop.settle();
    }
    // The installed platform pointer belongs to this test's desktop, so it is taken back before
    // the desktop goes.
    CalendarFamilyShared::install(nullptr);
}

TEST_F(WidgetStackInputTest, each_opening_builds_the_modules_panel_once) {
    settings.hoverToActivate = false;
    WidgetStackView& view = place();
    router.press(centre(view), Qt::LeftButton);
    desktop.advance(600ms);
    router.release(centre(view), Qt::LeftButton);
    desktop.settle();
    ASSERT_EQ(shown(), panelId);
    EXPECT_EQ(module.built, 1) << "the long press";
    click(view);
    EXPECT_FALSE(shown());
    EXPECT_EQ(module.built, 1) << "the tap that closes it builds none";
    click(view, Qt::RightButton);
    EXPECT_EQ(shown(), panelId);
    EXPECT_EQ(module.built, 2) << "the right click";
    // The first click closes the panel that the right click opened and the second opens it anew,
    // so the count rises by one and not by two.
    click(view);
    click(view);
    EXPECT_EQ(shown(), panelId);
    EXPECT_EQ(module.built, 3) << "the tap that opens it";
}

TEST_F(WidgetStackInputTest, paging_or_a_widgets_own_scroll_closes_the_open_panel) {
    settings.hoverToActivate = false;
    // Two widgets, so the stack has a page to turn to: the step moves the active index from 0 to
    // 1.
    WidgetStackView& view = place(QStringLiteral("testPanel"), 2);
    router.move(centre(view));
    view.showPanel();
    ASSERT_EQ(shown(), panelId);
    ASSERT_TRUE(scrolls.selectiveOverlayHandler());
    // The overlay handler is called directly with a wheel step; true means the tile took the
    // scroll.
    EXPECT_TRUE(scrolls.selectiveOverlayHandler()(wheelStep(-1)));
    EXPECT_FALSE(shown()) << "closed at the first paging event";
    EXPECT_EQ(view.stack().activeIndex, 1);

    WidgetMarketplace marketplace(desktop.platform());
    WidgetMarketplace::setShared(&marketplace);
    PanelWidgetProvider provider(QStringLiteral("com.example.panel"));
    ASSERT_TRUE(marketplace.registerProvider(&provider));
    router.move({5, 5});
    // Ends the hover on the old tile before place() replaces it, so the handler checked below is
    // there because of the new tile's hover.
    desktop.advance(100ms);
    WidgetStackView& provided = place(QStringLiteral("com.example.panel"));
    router.move(centre(provided));
    provided.showPanel();
    ASSERT_EQ(shown(), panelId);
    ASSERT_TRUE(scrolls.selectiveOverlayHandler());
    EXPECT_TRUE(scrolls.selectiveOverlayHandler()(wheelStep(2)));
    // This stack has a single widget, so the scroll reaches the provider, which records the device
    // and the delta of 2.
    EXPECT_TRUE(provider.calls.contains(QStringLiteral("scroll wheel 2")));
    EXPECT_FALSE(shown()) << "the widget took the scroll";
    root.clearChildren();
    WidgetMarketplace::setShared(nullptr);
}

TEST_F(WidgetStackInputTest, the_tile_takes_the_pointer_20_points_beyond_it_toward_the_screen_edge) {
    settings.hoverToActivate = false;
    WidgetStackView& view = place();
    const QSizeF size = view.frame().size();
    // 15 points below the tile: outside its frame but within the 20 points it takes toward the
    // bottom edge.
    const QPointF band(view.frame().center().x(), view.frame().bottom() + 15);
    router.move(band);
    EXPECT_TRUE(view.input()->isHovered());
    router.press(band, Qt::RightButton);
    router.release(band, Qt::RightButton);
    desktop.settle();
    EXPECT_EQ(shown(), panelId);
    EXPECT_EQ(view.frame().size(), size) << "the tile keeps its size";
    router.press(band, Qt::LeftButton);
    router.release(band, Qt::LeftButton);
    desktop.settle();
    EXPECT_FALSE(shown()) << "a tap in the band closes it again";

    // One point past the 20-point band, which pins its outer limit.
    router.move({band.x(), view.frame().bottom() + 21});
    desktop.advance(100ms);
    EXPECT_FALSE(view.input()->isHovered()) << "past the band";
    // Just 5 points above the tile, where a band on that side would have caught it.
    router.move({band.x(), view.frame().top() - 5});
    desktop.advance(100ms);
    EXPECT_FALSE(view.input()->isHovered()) << "no band away from the edge";

    // A left dock: the band lies on the leading edge.
    WidgetStackView& left = place(QStringLiteral("testPanel"), 1, DockPosition::left);
    // 15 points to the left of the tile; the move to 5 points right of it below shows that the
    // band has changed sides and not been added on both.
    const QPointF leading(left.frame().left() - 15, left.frame().center().y());
    router.move(leading);
    EXPECT_TRUE(left.input()->isHovered());
    router.move({left.frame().right() + 5, left.frame().center().y()});
    desktop.advance(100ms);
    EXPECT_FALSE(left.input()->isHovered());
}

} // namespace
} // namespace quayline
