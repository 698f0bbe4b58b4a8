// The quick toggles on the simulated desktop: the face's grid in every slot shape, a click shown at once and read
// back after the settle wait, the switches that change at once, the panel's rows and its notice, the options, and the
// file manager relaunched by its own pid.

#include "widgets/appdata/QuickToggleSystem.h"
#include "widgets/appdata/QuickTogglesViews.h"
#include "widgets/appdata/QuickTogglesWidget.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetPanelNotice.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimQuickToggleSwitches.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"
#include "widgets/framework/BuiltInWidgetFaceHost.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/WidgetSwitchView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using ToggleKind = QuickToggleKind;
using platform::QuickToggleChangeOutcome;
using platform::QuickToggleSwitch;

// Checks a set of on/off switches, drawn on a tile and listed in a panel, against simulated
// switches and simulated time. The grid cases need only a size and a count, so they run on a bare
// view. The other desktop tests go through one installed switch system shared by the process: a
// model, face or panel reads its states from there, a click sends a change there, and the result
// is read back after a wait that the test steps through itself. The system is installed before a
// model is made and removed before the desktop is destroyed.
struct GridCase {
    const char* name;
    QSizeF size;
    // How many switches are offered, which may be more than the grid shows. It must not exceed the
    // number of kinds, because the test copies that many from the start of allCases.
    int count;
    // Rows, columns and switches shown, in that order: four switches on a face 80 wide and 40 high
    // expect {1, 4, 4}.
    QuickTogglesGrid grid;
    // Without a label the circle takes 0.84 of the cell's smaller side: Tall4 has cells of 40 ×
    // 30, so 25.2. With a label it is measured from 0.62 of the cell's height: Large7 has cells of
    // 75 × 80, so 0.84 × 49.6 = 41.664.
    double diameter;
    bool showsLabel;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name when
// it fails. Without it the struct would be printed as raw bytes.
void PrintTo(const GridCase& row, std::ostream* out) {
    *out << row.name;
}

class QuickTogglesGridTest : public ::testing::TestWithParam<GridCase> {};

// Wide4 settles a tie: one row of four gives cells of 20 × 40 and two rows of two give 40 × 20,
// both with circles of 16.8, and the single row is expected. Small7 offers seven switches to a 40
// × 40 face, where three rows of three would leave cells about 13 wide, so the grid stops at 2 × 2
// and three switches are left out.
TEST_P(QuickTogglesGridTest, fits_the_most_switches_in_the_largest_cells) {
    const GridCase& c = GetParam();
    EXPECT_EQ(QuickTogglesGrid::forFace(c.count, c.size), c.grid);
    std::vector<ToggleKind> kinds(QuickToggleKinds::allCases.begin(), QuickToggleKinds::allCases.begin() + c.count);
    const QuickTogglesDockView view{kinds, {}, {}, {c.size, false}};
    const auto buttons = view.buttons();
    // This has to stop the test when it fails, as front() below needs at least one button.
    ASSERT_EQ(int(buttons.size()), c.grid.shown) << "switches beyond the grid are not drawn";
    EXPECT_NEAR(buttons.front().first.diameter, c.diameter, 1e-9);
    EXPECT_EQ(buttons.front().first.showsLabel, c.showsLabel);
    EXPECT_EQ(buttons.front().first.isOn, std::nullopt) << "nothing read yet";
}

// The last argument makes each case's name the suffix of its test, so the names must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Faces, QuickTogglesGridTest,
    ::testing::Values(GridCase{"Small4", {40, 40}, 4, {2, 2, 4}, 16.8, false},
                      GridCase{"Small7", {40, 40}, 7, {2, 2, 4}, 16.8, false},
                      GridCase{"Wide4", {80, 40}, 4, {1, 4, 4}, 16.8, false},
                      GridCase{"Tall4", {40, 120}, 4, {4, 1, 4}, 25.2, false},
                      GridCase{"Large7", {300, 160}, 7, {2, 4, 7}, 0.84 * 0.62 * 80, true},
                      GridCase{"Tiny", {12, 10}, 4, {1, 1, 1}, 0.84 * 10, false}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

class QuickTogglesTest : public ::testing::Test {
protected:
    // Control of the scheduler is taken first, so no wait started later runs on its own. The raw
    // pointer is kept before ownership moves into the installed system, as the tests still need it
    // to fail changes and read records.
    void SetUp() override {
        desktop.scheduler().takeControl();
        auto made = std::make_unique<platform::sim::SimQuickToggleSwitches>(desktop.workspace());
        switches = made.get();
        QuickToggleSystem::install(std::move(made), &desktop.platform().scheduler());
    }
    // Both settings outlive a single test. The system would otherwise keep the scheduler of a
    // desktop about to be destroyed, and the opener would keep a reference to a finished test's
    // local counter.
    void TearDown() override {
        QuickToggleSystem::install(nullptr, nullptr);
        QuickTogglesWidget::setAutomationSettingsOpener({});
    }
    // Pairs the stored values with the widget's own option descriptors, which supply the defaults:
    // with nothing stored, four switches are shown.
    BuiltInWidgetContext context(QSizeF size, WidgetOptionMap stored = {}) {
        BuiltInWidgetContext made;
        made.size = size;
        made.options = {std::move(stored), QuickTogglesWidget().optionDescriptors()};
        made.services.clock = &desktop.platform().clock();
        made.services.scheduler = &desktop.platform().scheduler();
        return made;
    }

    platform::sim::SimDesktop desktop;
    // Not owned: the installed system holds the object, so this must not be used once
    // install(nullptr, nullptr) has run.
    platform::sim::SimQuickToggleSwitches* switches = nullptr;
};

// No refresh() is called here, so the states have to come in without one. Until then clicks are
// only remembered, and a pair of clicks on one switch cancels out before anything is sent.
TEST_F(QuickTogglesTest, a_click_before_the_first_read_is_carried_out_once_the_states_are_in) {
    QuickTogglesModel model;
    model.toggle(ToggleKind::wifi);
    model.toggle(ToggleKind::hiddenFiles);
    model.toggle(ToggleKind::keepAwake);
    model.toggle(ToggleKind::hiddenFiles);
    EXPECT_TRUE(switches->changes().isEmpty()) << "nothing is known to flip yet";
    desktop.settle();
    EXPECT_EQ(model.states().at(ToggleKind::wifi), false) << "the early click was lost";
    // Keep awake is missing because it changes without a wait, and hidden files because its two
    // clicks left nothing to send.
    EXPECT_EQ(model.pending(), std::set<ToggleKind>{ToggleKind::wifi});
    EXPECT_EQ(model.states().at(ToggleKind::keepAwake), true);
    EXPECT_EQ(model.states().at(ToggleKind::hiddenFiles), false) << "a second click takes the first back";
    desktop.advance(1s);
    EXPECT_EQ(switches->state(QuickToggleSwitch::wifi), false);
    EXPECT_EQ(switches->state(QuickToggleSwitch::hiddenFiles), false);
    EXPECT_EQ(switches->changes().size(), 2) << "Wi-Fi and keep awake only";
}

// The Wi-Fi wait is bracketed by two steps: still pending after 850 ms, finished after 950 ms.
// Hidden files is finished within 350 ms.
TEST_F(QuickTogglesTest, a_click_shows_at_once_stays_pending_through_the_settle_wait_and_then_reads_back) {
    QuickTogglesModel model;
    model.refresh();
    desktop.settle();
    EXPECT_EQ(model.states().at(ToggleKind::wifi), true);

    // Set before the click, so the change is recorded but the switch itself stays on. What the
    // model shows and what is real then differ until the read back.
    switches->setFailing(QuickToggleSwitch::wifi, QuickToggleChangeOutcome::failed);
    model.toggle(ToggleKind::wifi);
    EXPECT_EQ(model.states().at(ToggleKind::wifi), false) << "flipped at once";
    EXPECT_EQ(model.pending(), std::set<ToggleKind>{ToggleKind::wifi});
    model.toggle(ToggleKind::wifi);
    EXPECT_EQ(switches->changes().size(), 1) << "a second click while pending does nothing";
    // This read finds Wi-Fi still on. Taking it over while the click is pending would make the
    // button jump back before the wait is over.
    model.refresh();
    desktop.settle();
    EXPECT_EQ(model.states().at(ToggleKind::wifi), false) << "a refresh keeps what the screen shows";
    desktop.advance(850ms);
    EXPECT_EQ(model.pending().count(ToggleKind::wifi), 1u);
    desktop.advance(100ms);
    EXPECT_TRUE(model.pending().empty());
    EXPECT_EQ(model.states().at(ToggleKind::wifi), true) << "the failed change shows the real state";

    // Other switches settle sooner, and a change that works stays.
    model.toggle(ToggleKind::hiddenFiles);
    desktop.advance(350ms);
    EXPECT_TRUE(model.pending().empty());
    EXPECT_EQ(model.states().at(ToggleKind::hiddenFiles), true);
    EXPECT_EQ(switches->state(QuickToggleSwitch::hiddenFiles), true);
}

TEST_F(QuickTogglesTest, keep_awake_and_night_shift_change_at_once_and_keep_awake_ends_with_the_application) {
    QuickTogglesModel model;
    model.refresh();
    desktop.settle();
    model.toggle(ToggleKind::keepAwake);
    model.toggle(ToggleKind::nightShift);
    EXPECT_TRUE(model.pending().empty()) << "never pending";
    EXPECT_EQ(model.states().at(ToggleKind::keepAwake), true);
    EXPECT_EQ(model.states().at(ToggleKind::nightShift), true);
    // Another model, as a second face is, sees the same keep awake.
    QuickTogglesModel other;
    other.refresh();
    desktop.settle();
    EXPECT_EQ(other.states().at(ToggleKind::keepAwake), true);
    // The second model finds the hold already there and must not take another, or one release at
    // the end would not be enough.
    EXPECT_EQ(switches->keepAwakeTaken(), 1);

    // A switch that is not available is shown so and ignores clicks.
    switches->setFromOutside(QuickToggleSwitch::bluetooth, std::nullopt);
    model.refresh();
    desktop.settle();
    // An unavailable switch has no entry in the states at all, so at() on it would throw; count()
    // is the way to ask.
    EXPECT_EQ(model.states().count(ToggleKind::bluetooth), 0u);
    model.toggle(ToggleKind::bluetooth);
    EXPECT_TRUE(model.pending().empty());

    // The count is copied from inside the signal, while the switches object still exists. After
    // install(nullptr, nullptr) the test reads only this local.
    int releasedAtQuit = 0;
    QObject::connect(switches, &platform::QuickToggleSwitches::statesChanged,
                     [&, held = switches] { releasedAtQuit = held->keepAwakeReleased(); });
    QuickToggleSystem::install(nullptr, nullptr);
    EXPECT_EQ(releasedAtQuit, 1) << "given back at quit";
}

TEST_F(QuickTogglesTest, the_face_flips_the_switch_under_a_click_and_shows_outside_changes_at_its_next_tick) {
    const QuickTogglesWidget widget;
    auto face = widget.dockView(context({80, 40}));
    auto* live = static_cast<QuickTogglesLiveView*>(face.get());
    // The face is in no window here, so its visibility signal is sent by hand to start the
    // reading.
    Q_EMIT live->visibility().visibilityChanged(true);
    desktop.settle();
    ASSERT_EQ(live->model().states().size(), 7u);

    // With the default options the order is Wi-Fi, Bluetooth, Dark Mode, Keep Awake, so index 1 is
    // Bluetooth and index 3 Keep Awake.
    const auto buttons = live->view({80, 40}).buttons();
    ASSERT_EQ(buttons.size(), 4u);
    const QPointF bluetooth = buttons[1].second.center();
    EXPECT_TRUE(live->handleEvent({BuiltInWidgetFaceEvent::Type::press, bluetooth, Qt::LeftButton, {}, {}}));
    EXPECT_TRUE(live->handleEvent({BuiltInWidgetFaceEvent::Type::release, bluetooth, Qt::NoButton, {}, {}}));
    ASSERT_EQ(switches->changes().size(), 1);
    EXPECT_EQ(switches->changes()[0], (platform::sim::SimQuickToggleSwitches::Change{QuickToggleSwitch::bluetooth, false}));
    // A press that leaves its button does nothing.
    live->handleEvent({BuiltInWidgetFaceEvent::Type::press, buttons[0].second.center(), Qt::LeftButton, {}, {}});
    live->handleEvent({BuiltInWidgetFaceEvent::Type::release, buttons[3].second.center(), Qt::NoButton, {}, {}});
    EXPECT_EQ(switches->changes().size(), 1);
    desktop.advance(1s);
    EXPECT_EQ(live->model().states().at(ToggleKind::bluetooth), false) << "settled";

    // One second has already passed above. The next 5 s bring it to 6 s without a tick, and
    // another 5 s to 11 s, by which time one has come.
    switches->setFromOutside(QuickToggleSwitch::darkMode, true);
    desktop.advance(5s);
    EXPECT_EQ(live->model().states().at(ToggleKind::darkMode), false) << "no read between ticks";
    desktop.advance(5s);
    EXPECT_EQ(live->model().states().at(ToggleKind::darkMode), true);
}

TEST_F(QuickTogglesTest, each_button_of_the_face_names_its_switch_on_hover) {
    WidgetOptionMap chosen;
    chosen[QuickTogglesWidget::optionKey(ToggleKind::keepAwake)] = WidgetOptionValue::fromBool(false);
    auto face = QuickTogglesWidget().dockView(context({40, 40}, chosen));
    // Taken before the face moves into the host below, since the pointer to it is no longer at
    // hand afterwards.
    const auto buttons = static_cast<QuickTogglesLiveView*>(face.get())->view({40, 40}).buttons();
    ASSERT_EQ(buttons.size(), 3u) << "a 2 × 2 grid with its last cell empty";
    BuiltInWidgetFaceHost host(std::move(face), QSize(40, 40));
    host.show();
    // Sends the help event directly, so no hover delay is involved. Events start out accepted, so
    // a false result means the host explicitly ignored it.
    const auto hover = [&](QPointF at) {
        QHelpEvent help(QEvent::ToolTip, at.toPoint(), host.mapToGlobal(at.toPoint()));
        QApplication::sendEvent(&host, &help);
        return help.isAccepted();
    };
    // The cells are 20 × 20, so (30, 30) is the middle of the fourth. It is tried first because
    // the tooltip is shared by the application and could still hold a button's name later.
    EXPECT_FALSE(hover({30, 30})) << "the empty cell names nothing";
    EXPECT_TRUE(QToolTip::text().isEmpty());
    for (const auto& [button, cell] : buttons) {
        EXPECT_TRUE(hover(cell.center()));
        EXPECT_EQ(QToolTip::text(), QuickToggleKinds::title(button.kind));
        // Anywhere in the cell, not only over the circle: the whole cell is the button.
        EXPECT_TRUE(hover(cell.topLeft() + QPointF(1, 1)));
        EXPECT_EQ(QToolTip::text(), QuickToggleKinds::title(button.kind));
    }
    EXPECT_EQ(QuickToggleKinds::title(buttons[2].first.kind), QStringLiteral("Dark Mode"));
}

TEST_F(QuickTogglesTest, the_face_draws_an_accent_circle_for_a_switch_that_is_on) {
    QuickTogglesModel model;
    model.refresh();
    desktop.settle();
    const QuickTogglesDockView view{{ToggleKind::wifi, ToggleKind::darkMode}, model.states(), {}, {{80, 40}, false}};
    // At a pixel ratio of 2 these 160 × 80 pixels are the 80 × 40 face.
    QImage image(160, 80, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new image holds undefined pixels, and the alpha check below needs a clear background.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        view.paint(painter, QApplication::palette());
    }
    const auto buttons = view.buttons();
    // The point is worked out in the face's units and then doubled, because pixelColor counts
    // device pixels.
    const auto sample = [&](int index) {
        const QRectF circle = buttons[std::size_t(index)].first.circleRect(buttons[std::size_t(index)].second);
        // Inside the circle, clear of the symbol in its middle.
        return image.pixelColor(QPointF(circle.left() + 0.12 * circle.width(), circle.center().y()).toPoint() * 2);
    };
    const QColor accent = dockAccentColor(QApplication::palette());
    const QColor on = sample(0);
    // The differences of the three channels are added up, leaving a little room for blending.
    EXPECT_LT(std::abs(on.red() - accent.red()) + std::abs(on.green() - accent.green()) + std::abs(on.blue() - accent.blue()), 30);
    EXPECT_LT(sample(1).alpha(), 60) << "off is a faint circle";
    for (const ToggleKind kind : QuickToggleKinds::allCases)
        for (const bool isOn : {true, false})
            EXPECT_TRUE(SymbolCatalog::has(QuickToggleKinds::symbolName(kind, isOn)))
                << QuickToggleKinds::symbolName(kind, isOn).toStdString();
    EXPECT_TRUE(SymbolCatalog::has(QStringLiteral("switch.2")));
}

TEST_F(QuickTogglesTest, the_options_choose_the_shown_switches_in_their_fixed_order) {
    const QuickTogglesWidget widget;
    EXPECT_EQ(QuickTogglesWidget::shownKinds(context({40, 40}).options),
              (std::vector<ToggleKind>{ToggleKind::wifi, ToggleKind::bluetooth, ToggleKind::darkMode, ToggleKind::keepAwake}));
    WidgetOptionMap chosen;
    for (const ToggleKind kind : QuickToggleKinds::allCases)
        chosen[QuickTogglesWidget::optionKey(kind)] = WidgetOptionValue::fromBool(false);
    // Spelled out instead of using optionKey, so the test also fixes the form of the stored key.
    // It replaces the false written by the loop.
    chosen[QStringLiteral("show.nightShift")] = WidgetOptionValue::fromBool(true);
    // Wi-Fi is shown by default, so its absence below proves that a wrong type does not fall back
    // to the default.
    chosen[QStringLiteral("show.wifi")] = WidgetOptionValue::fromString(QStringLiteral("true"));
    EXPECT_EQ(QuickTogglesWidget::shownKinds(context({40, 40}, chosen).options), std::vector<ToggleKind>{ToggleKind::nightShift})
        << "a value that is no Boolean hides its switch";
    chosen[QStringLiteral("show.nightShift")] = WidgetOptionValue::fromBool(false);
    const QuickTogglesDockView empty{QuickTogglesWidget::shownKinds(context({40, 40}, chosen).options), {}, {}, {{40, 40}, false}};
    EXPECT_TRUE(empty.buttons().empty()) << "the empty face: Choose toggles in settings";
    EXPECT_EQ(widget.optionDescriptors().size(), 7u);
    EXPECT_EQ(QuickToggleKinds::fromRawValue(QStringLiteral("darkMode")), ToggleKind::darkMode);
    // Raw values are matched with their case, so a capital first letter finds nothing.
    EXPECT_EQ(QuickToggleKinds::fromRawValue(QStringLiteral("DarkMode")), std::nullopt);
}

TEST_F(QuickTogglesTest, the_panel_lists_all_seven_and_a_refused_dark_mode_change_shows_its_notice) {
    int opened = 0;
    QuickTogglesWidget::setAutomationSettingsOpener([&] { ++opened; });
    switches->setFromOutside(QuickToggleSwitch::nightShift, std::nullopt);
    std::unique_ptr<QWidget> built(QuickTogglesWidget().panelView(context({40, 40}), {}));
    auto* panel = static_cast<QuickTogglesPanel*>(built.get());
    EXPECT_EQ(panel->stateLabel(ToggleKind::wifi)->text(), QStringLiteral("Not available")) << "nothing read before it shows";
    // Showing the panel starts its first read; until then every label checked says the same as for
    // a missing switch.
    panel->show();
    desktop.settle();
    EXPECT_EQ(panel->stateLabel(ToggleKind::wifi)->text(), QStringLiteral("On"));
    EXPECT_EQ(panel->stateLabel(ToggleKind::darkMode)->text(), QStringLiteral("Off"));
    EXPECT_EQ(panel->stateLabel(ToggleKind::desktopIcons)->text(), QStringLiteral("On"));
    EXPECT_EQ(panel->stateLabel(ToggleKind::nightShift)->text(), QStringLiteral("Not available"));
    EXPECT_FALSE(panel->switchView(ToggleKind::nightShift)->isEnabled());
    EXPECT_EQ(panel->switchView(ToggleKind::wifi)->accessibleName(), QStringLiteral("Wi-Fi"));

    switches->setFailing(QuickToggleSwitch::darkMode, QuickToggleChangeOutcome::notAuthorized);
    QTest::mouseClick(panel->switchView(ToggleKind::darkMode), Qt::LeftButton);
    EXPECT_TRUE(panel->switchView(ToggleKind::darkMode)->isOn()) << "shown at once";
    EXPECT_FALSE(panel->switchView(ToggleKind::darkMode)->isEnabled()) << "pending";
    // Long enough for the Dark Mode wait to end, after which the switch accepts clicks again. The
    // second click below relies on that.
    desktop.advance(400ms);
    EXPECT_FALSE(panel->switchView(ToggleKind::darkMode)->isOn()) << "the refused change reads back off";
    ASSERT_TRUE(panel->notice());
    EXPECT_EQ(panel->notice()->titleLabel()->text(), QStringLiteral("Appearance control is off"));
    ASSERT_TRUE(panel->notice()->actionButton());
    QTest::mouseClick(panel->notice()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);

    switches->setFailing(QuickToggleSwitch::darkMode, QuickToggleChangeOutcome::done);
    QTest::mouseClick(panel->switchView(ToggleKind::darkMode), Qt::LeftButton);
    desktop.advance(400ms);
    EXPECT_TRUE(panel->switchView(ToggleKind::darkMode)->isOn());
    EXPECT_FALSE(panel->notice()) << "a later change that works removes it";
}

// Both applications carry the same name and differ only in bundle identifier and pid, so a search
// by name could stop process 501 too.
TEST_F(QuickTogglesTest, hidden_files_relaunch_only_the_file_managers_own_process) {
    desktop.addApp({.pid = 500, .bundleIdentifier = platform::sim::SimQuickToggleSwitches::fileManagerIdentifier,
                    .name = "Finder"});
    desktop.addApp({.pid = 501, .bundleIdentifier = QStringLiteral("com.example.other"), .name = "Finder"});
    QuickTogglesModel model;
    model.refresh();
    desktop.settle();
    model.toggle(ToggleKind::hiddenFiles);
    desktop.advance(400ms);
    EXPECT_EQ(switches->relaunchedPids(), QList<pid_t>{500});
    const auto& requests = desktop.workspace().requests();
    // Exactly one request means process 501 was never asked to quit. The launch that follows is
    // recorded separately.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0], (platform::sim::SimWorkspace::RecordedRequest{platform::sim::SimWorkspace::Request::terminate, 500}));
    ASSERT_FALSE(desktop.workspace().launchRequests().isEmpty());
    EXPECT_EQ(desktop.workspace().launchRequests().last().bundleIdentifier,
              platform::sim::SimQuickToggleSwitches::fileManagerIdentifier);
}

TEST(QuickTogglesSearchTest, the_widget_name_finds_its_stacks_row_and_each_option_row) {
    // The registry is shared by the process, so modules left by another test would mix into the
    // terms and rows.
    BuiltInWidgetRegistry::clearShared();
    // Static, so the widget outlives every use the registry makes of it.
    static const QuickTogglesWidget toggles;
    ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(toggles));
    const QString typed = QStringLiteral("quick toggles");
    EXPECT_TRUE(BuiltInWidgetRegistry::shared().searchTerms().contains(typed));
    int rows = 0;
    for (const auto& row : BuiltInWidgetRegistry::shared().optionSearchRows()) {
        // The id built without an option key is the common start of this widget's row ids.
        if (!row.id.startsWith(BuiltInWidgetRegistry::optionSearchId(toggles.id(), {}))) continue;
        ++rows;
        EXPECT_TRUE(row.keywords.contains(typed)) << row.id.toStdString();
    }
    // Also catches a prefix that matches no row, where the loop would otherwise check nothing and
    // pass.
    EXPECT_EQ(rows, 7) << "one row for each switch's option";
    BuiltInWidgetRegistry::clearShared();
}

} // namespace
} // namespace quayline
