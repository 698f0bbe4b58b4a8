/*
 * Follows pointer events from a dock icon down to the actions and panels they open. The first
 * tests click through DockNodePointerRouter on an icon that writes its actions to a journal, and
 * the next ones feed hand-made events straight to single input pieces. The rest use a
 * PanelCoordinator on a simulated desktop: a right press finds the icon's frame in the registry,
 * builds the content through a callback and hands it to the coordinator, whose displayed id shows
 * the outcome. One DockPointerEvent is often reused, so fields set earlier stay in force until
 * they are overwritten.
 */
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/cells/AppIconActionsPanelModifier.h"
#include "dock/icon/DockLongPressModifier.h"
#include "dock/icon/MiddleClickView.h"
#include "dock/icon/RightClickNSView.h"
#include "dock/icon/RightClickPanelModifier.h"
#include "kit/PressableButtonStyle.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppActionsPanel.h"
#include "panels/action/DockBulkActionsPanel.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace quayline {
namespace {

using Kind = DockPointerEvent::Kind;

// A dock icon as the cells build it: tap and long press, a middle-click action and a right-click action, all
// fed from the node's own input.
class ClickableIcon final : public DockNode {
public:
    // The long press piece is built with m_bindings, the hold time of 0.3 seconds, and one
    // callback each for tap and long press. The journal is held by pointer and has to outlive the
    // icon.
    ClickableIcon(platform::Platform& platform, std::vector<QString>* journal)
        : DockNode(QStringLiteral("icon"))
        , m_longPress(dockLongPress(
              platform, m_bindings, 0.3, [journal] { journal->push_back("tap"); },
              [journal] { journal->push_back("longPress"); }, false))
        , m_middle([journal] { journal->push_back("middle"); })
        , m_right([journal] { journal->push_back("right"); }) {}

    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override {
        bool taken = false;
        for (DockPointerModifier* piece :
             {static_cast<DockPointerModifier*>(m_longPress.get()), static_cast<DockPointerModifier*>(&m_middle),
              static_cast<DockPointerModifier*>(&m_right)}) {
            // The bounds are handed over before the event, so a piece that tests the position
            // works with the icon's present size.
            piece->setBounds(bounds());
            // The call stands to the left of the || on purpose. With taken first, short-circuiting
            // would keep the event from the remaining pieces once one had accepted it.
            taken = piece->pointerEvent(event) || taken;
        }
        return taken;
    }

private:
    // Declared before m_longPress because members are initialized in declaration order and the
    // initializer of m_longPress uses the bindings.
    DockPressBindings m_bindings;
    std::unique_ptr<DockPointerModifier> m_longPress;
    MiddleClickView m_middle;
    RightClickNSView m_right;
};

class IconClickRoutingTest : public ::testing::Test {
protected:
    IconClickRoutingTest() {
        m_root.setFrame({0, 0, 200, 60});
        // The icon covers x 10 to 58 and y 6 to 54 of the root, so the default click point (30,
        // 30) lies inside it, at (20, 24) in the icon's own coordinates.
        m_root.emplaceChild<ClickableIcon>(m_desktop.platform(), &m_journal).setFrame({10, 6, 48, 48});
    }

    void click(Qt::MouseButton button, QPointF at = {30, 30}) {
        m_router.press(at, button);
        m_router.release(at, button);
    }

    platform::sim::SimDesktop m_desktop;
    // Stands before m_root because the icon in that tree keeps a pointer to the journal, which
    // must still exist while the tree is destroyed.
    std::vector<QString> m_journal;
    DockNode m_root;
    DockNodePointerRouter m_router{m_root};
};

TEST_F(IconClickRoutingTest, each_button_reaches_only_its_own_action) {
    click(Qt::MiddleButton);
    click(Qt::RightButton);
    click(Qt::LeftButton);
    // The order of the entries matches the order of the clicks, and the exact comparison also
    // fails if one button sets off a second action.
    EXPECT_EQ(m_journal, (std::vector<QString>{"middle", "right", "tap"}));
}

TEST_F(IconClickRoutingTest, a_middle_click_during_a_left_press_does_not_end_it) {
    m_router.press({30, 30}, Qt::LeftButton);
    m_router.press({30, 30}, Qt::MiddleButton);
    // This is exactly the 0.3 second hold time. The left button is never released, so the long
    // press can come only from the timer, and it shows that the middle press left the running hold
    // intact.
    m_desktop.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(m_journal, (std::vector<QString>{"middle", "longPress"}));
}

TEST(MiddleClickViewTest, other_buttons_and_points_outside_pass_through) {
    int runs = 0;
    MiddleClickView view([&] { ++runs; });
    view.setBounds({0, 0, 48, 48});
    DockPointerEvent event;
    event.kind = Kind::press;
    event.position = {10, 10};
    // The position lies inside the bounds, so the button alone is the reason for each refusal.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::BackButton, Qt::ForwardButton}) {
        event.button = button;
        EXPECT_FALSE(view.pointerEvent(event)) << int(button);
    }
    event.button = Qt::MiddleButton;
    // Now the button is right and the position is wrong: x 60 lies beyond the 48-point width.
    // Moving back to x 10 makes the same event count.
    event.position = {60, 10};
    EXPECT_FALSE(view.pointerEvent(event));
    event.position = {10, 10};
    EXPECT_TRUE(view.pointerEvent(event));
    EXPECT_EQ(runs, 1);
    // Without an action the click is still the view's, and nothing runs.
    MiddleClickView empty;
    EXPECT_TRUE(empty.pointerEvent(event));
}

TEST(RightClickNSViewTest, hovers_scrolls_and_left_clicks_pass_through) {
    int runs = 0;
    RightClickNSView view([&] { ++runs; });
    // No bounds are set on this view, unlike the middle-click one above, so the results follow
    // from the event's kind and button.
    DockPointerEvent event;
    for (Kind kind : {Kind::enter, Kind::move, Kind::wheel, Kind::leave}) {
        event.kind = kind;
        EXPECT_FALSE(view.pointerEvent(event));
    }
    event.kind = Kind::press;
    event.button = Qt::LeftButton;
    EXPECT_FALSE(view.pointerEvent(event));
    event.button = Qt::RightButton;
    EXPECT_TRUE(view.pointerEvent(event));
    EXPECT_EQ(runs, 1);
}

TEST(PressableButtonStyleTest, scales_while_pressed_reports_hover_and_triggers_only_inside) {
    std::vector<QString> journal;
    PressableButtonStyle style({.isHovered = [&](bool on) { journal.push_back(on ? "hover" : "unhover"); },
                                .isPressed = [&](bool on) { journal.push_back(on ? "down" : "up"); },
                                .pressScale = 0.9,
                                .onTrigger = [&] { journal.push_back("trigger"); }});
    style.setBounds({0, 0, 40, 20});
    DockPointerEvent event;
    event.kind = Kind::enter;
    // Entering is reported through isHovered but not consumed, so the return value is false even
    // though the journal gets its first entry.
    EXPECT_FALSE(style.pointerEvent(event));
    event.kind = Kind::press;
    event.button = Qt::LeftButton;
    event.position = {10, 10};
    EXPECT_TRUE(style.pointerEvent(event));
    EXPECT_DOUBLE_EQ(style.scale(), 0.9);
    // Button and position still hold the values of the press, so this is a left release inside the
    // bounds, at (10, 10).
    event.kind = Kind::release;
    EXPECT_TRUE(style.pointerEvent(event));
    EXPECT_DOUBLE_EQ(style.scale(), 1.0);
    // Let go outside: no trigger.
    event.kind = Kind::press;
    style.pointerEvent(event);
    event.kind = Kind::release;
    // x 80 lies outside the 40-point width. The release still ends the press and writes "up", but
    // no "trigger" follows.
    event.position = {80, 10};
    style.pointerEvent(event);
    // On a release inside, "up" comes before "trigger", so the pressed look has ended by the time
    // the action runs.
    EXPECT_EQ(journal, (std::vector<QString>{"hover", "down", "up", "trigger", "down", "up"}));
}

// A dock window with one app frame registered, its shelf controller and the shared panel host.
class RightClickPanelTest : public ::testing::Test {
protected:
    RightClickPanelTest() {
        m_window.setGeometry(0, 0, 400, 100);
        m_registry.setWindow(&m_window);
        // This stored frame is what the modifier finds under anchorId. Its middle is at x 100 + 24
        // = 124, which the live probe test relies on to tell the two sources apart.
        m_registry.setFrame(anchorId, {100, 20, 48, 48});
        m_screen.frame = {0, 0, 1440, 900};
        m_screen.visibleFrame = {0, 0, 1440, 875};
        m_screen.isMain = true;
    }

    // Gives a complete set of inputs with which a right click opens a panel. Tests change single
    // fields of the returned value before they build a modifier from it. The content callback
    // captures the fixture, so a modifier must not be used after the fixture is gone.
    RightClickPanelModifier::Inputs inputs() {
        RightClickPanelModifier::Inputs values;
        values.anchorId = anchorId;
        values.expansionController = &m_expansion;
        values.panelContent = [this](std::function<void()> dismiss) {
            // Kept so that a test can close the panel from within, as a button in the content
            // would.
            m_dismiss = std::move(dismiss);
            auto* panel = new QWidget;
            panel->setMinimumSize(200, 100); // content with a size maps the panel
            // The size of m_panels counts how often content was built. The entries are QPointers,
            // so one whose widget has been deleted turns null instead of dangling, and the count
            // stays.
            m_panels.push_back(panel);
            return panel;
        };
        values.frameRegistry = &m_registry;
        values.panelScreen = m_screen;
        return values;
    }

    void rightClick(RightClickPanelModifier& modifier) {
        DockPointerEvent event;
        event.kind = Kind::press;
        event.button = Qt::RightButton;
        // Every caller expects the press to be consumed, including the tests in which no panel
        // appears.
        EXPECT_TRUE(modifier.pointerEvent(event));
    }

    const QString anchorId = QStringLiteral("app.mail-0");
    platform::sim::SimDesktop m_desktop;
    // Stands before the registration flag, whose initializer already calls into the coordinator.
    // The comma expression there registers both panel types and then yields true, so it is done
    // before a test body starts.
    PanelCoordinator m_coordinator{m_desktop.platform()};
    // The action panels register with the host from above, as the application does.
    const bool m_actionPanelsRegistered =
        (AppActionsPanel::registerWith(m_coordinator, m_desktop.platform()), DockBulkActionsPanel::registerWith(m_coordinator, m_desktop.platform()), true);
    DockFrameRegistry m_registry{m_desktop.platform()};
    DockExpansionController m_expansion{m_desktop.platform().scheduler()};
    QWidget m_window;
    platform::DisplayInfo m_screen;
    std::vector<QPointer<QWidget>> m_panels;
    std::function<void()> m_dismiss;
};

TEST_F(RightClickPanelTest, a_right_click_opens_the_actions_panel_and_a_second_one_closes_it) {
    RightClickPanelModifier modifier(inputs(), &m_coordinator);
    rightClick(modifier);
    EXPECT_EQ(m_coordinator.currentlyDisplayedID(), anchorId + "-actions");
    ASSERT_EQ(m_panels.size(), 1u);
    EXPECT_EQ(m_coordinator.currentPanel(), m_panels[0]);
    rightClick(modifier);
    EXPECT_FALSE(m_coordinator.currentlyDisplayedID());
    // The count is still one: the second click closed the open panel and did not build new content
    // for the same id.
    EXPECT_EQ(m_panels.size(), 1u);
}

TEST_F(RightClickPanelTest, the_panel_closes_itself_through_its_dismiss_action) {
    RightClickPanelModifier modifier(inputs(), &m_coordinator);
    rightClick(modifier);
    ASSERT_TRUE(m_dismiss);
    m_dismiss();
    EXPECT_FALSE(m_coordinator.currentlyDisplayedID());
}

TEST_F(RightClickPanelTest, clicks_while_preparing_are_ignored_and_the_panel_opens_once_prepared) {
    RightClickPanelModifier::Inputs values = inputs();
    std::vector<std::function<void()>> pending;
    // Preparation only stores its completion callback, which leaves the modifier waiting until the
    // test calls it.
    values.prepare = [&](std::function<void()> done) { pending.push_back(std::move(done)); };
    RightClickPanelModifier modifier(values, &m_coordinator);
    rightClick(modifier);
    rightClick(modifier);
    // Two clicks led to one preparation, so a click during the wait neither queues a second show
    // nor cancels the first.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(modifier.hasPendingShow());
    EXPECT_FALSE(m_coordinator.currentlyDisplayedID());
    pending[0]();
    EXPECT_FALSE(modifier.hasPendingShow());
    EXPECT_EQ(m_coordinator.currentlyDisplayedID(), anchorId + "-actions");
}

TEST_F(RightClickPanelTest, a_preparation_that_finishes_after_the_icon_went_does_nothing) {
    RightClickPanelModifier::Inputs values = inputs();
    std::function<void()> pending;
    values.prepare = [&](std::function<void()> done) { pending = std::move(done); };
    auto modifier = std::make_unique<RightClickPanelModifier>(values, &m_coordinator);
    rightClick(*modifier);
    modifier.reset();
    // The completion callback outlives the modifier that handed it out. Calling it now must not
    // reach into the destroyed object, and it must not open a panel for an icon that has gone.
    pending();
    EXPECT_FALSE(m_coordinator.currentlyDisplayedID());
}

TEST_F(RightClickPanelTest, hovering_is_reported_to_the_panel_host) {
    RightClickPanelModifier modifier(inputs(), &m_coordinator);
    DockPointerEvent event;
    event.kind = Kind::enter;
    // Hover events return false so that other pieces of the icon can see them too; the modifier
    // just records the state.
    EXPECT_FALSE(modifier.pointerEvent(event));
    EXPECT_TRUE(modifier.isHovered());
    event.kind = Kind::leave;
    modifier.pointerEvent(event);
    EXPECT_FALSE(modifier.isHovered());
}

// One required input and the way to take it away. The name becomes part of the generated test
// name, so it may hold only characters that googletest accepts there, without spaces or dashes.
struct MissingPiece {
    const char* name;
    // A plain function pointer, so the lambdas in the list below must not capture anything. Their
    // auto& parameter is fixed to Inputs& by the conversion to this type.
    void (*strip)(RightClickPanelModifier::Inputs&);
};

class RightClickPanelMissingTest : public RightClickPanelTest, public ::testing::WithParamInterface<MissingPiece> {};

TEST_P(RightClickPanelMissingTest, shows_nothing_without_it) {
    RightClickPanelModifier::Inputs values = inputs();
    GetParam().strip(values);
    RightClickPanelModifier modifier(values, &m_coordinator);
    rightClick(modifier);
    EXPECT_FALSE(m_coordinator.currentlyDisplayedID());
    // The content callback must not even have run, so a missing piece is noticed before a widget
    // is built.
    EXPECT_TRUE(m_panels.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, RightClickPanelMissingTest,
    ::testing::Values(MissingPiece{"panelScreen", [](auto& v) { v.panelScreen.reset(); }},
                      MissingPiece{"anchorFrame", [](auto& v) { v.anchorId = QStringLiteral("unknown"); }},
                      MissingPiece{"frameRegistry", [](auto& v) { v.frameRegistry = nullptr; }},
                      MissingPiece{"expansionController", [](auto& v) { v.expansionController = nullptr; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(RightClickPanelTest, the_live_probe_wins_over_the_stored_frame) {
    QWidget probe(&m_window);
    // The probe's middle is at x 300 + 20 = 320 in the window and the stored frame's at 124, far
    // enough apart for the panel's position to show which one was used.
    probe.setGeometry(300, 10, 40, 40);
    m_window.show();
    m_registry.registerProbe(anchorId, &probe);
    RightClickPanelModifier modifier(inputs(), &m_coordinator);
    rightClick(modifier);
    ASSERT_EQ(m_panels.size(), 1u);
    // The panel stands over the probe's centre, not over the stored frame's.
    const QPointF probeCentre = probe.mapToGlobal(QPointF(20, 20));
    // The tolerance absorbs rounding, because QRect::center() works with whole pixels.
    EXPECT_NEAR(m_panels[0]->window()->geometry().center().x(), probeCentre.x(), 1.5);
}

class AppIconActionsTest : public RightClickPanelTest {
protected:
    // Describes the icon app.mail with one extra action and the fixture's selection. The
    // presentation decides whether the actions open in a panel at the dock icon or in a child
    // panel.
    AppIconActionsPanelModifier::Inputs appInputs(AppIconActionsPanelPresentation presentation) {
        AppIconActionsPanelModifier::Inputs values;
        values.state.id = QStringLiteral("app.mail");
        values.state.name = QStringLiteral("Mail");
        values.profileId = QStringLiteral("profile");
        values.selectionState = &m_selection;
        values.extraActions = {
            AppIconContextAction{QStringLiteral("x"), QStringLiteral("star"), QStringLiteral("Extra"), false, {}}};
        values.presentation = std::move(presentation);
        return values;
    }
    AppIconActionsPanelPresentation anchored() {
        return AppIconActionsPanelPresentation::anchored(
            {anchorId, DockPosition::bottom, &m_expansion, nullptr, false});
    }
    DockAppState app(const char* id) {
        DockAppState state;
        state.id = QString::fromLatin1(id);
        return state;
    }

    DockSelectionState m_selection;
};

TEST_F(AppIconActionsTest, a_single_app_gets_its_actions_panel_and_an_unrelated_selection_is_cleared) {
    // Two apps are selected and app.mail is not among them. That makes it a multi-selection
    // unrelated to the clicked icon, which therefore gets its own panel and clears the selection.
    m_selection.toggleApp(QStringLiteral("app.notes"), app("app.notes"));
    m_selection.toggleApp(QStringLiteral("app.music"), app("app.music"));
    AppIconActionsPanelModifier modifier(appInputs(anchored()), &m_registry, m_screen, &m_coordinator);
    DockPointerEvent event;
    event.kind = Kind::press;
    event.button = Qt::RightButton;
    EXPECT_TRUE(modifier.pointerEvent(event));
    auto* panel = qobject_cast<AppActionsPanel*>(m_coordinator.currentPanel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(m_coordinator.currentlyDisplayedID(), anchorId + "-actions");
    EXPECT_EQ(panel->inputs().state.id, "app.mail");
    EXPECT_EQ(panel->inputs().browserChildPanelDepth, 0);
    ASSERT_EQ(panel->inputs().extraActions.size(), 1u);
    EXPECT_TRUE(m_selection.selectedIds().empty());
}

TEST_F(AppIconActionsTest, an_icon_in_a_multi_selection_gets_the_bulk_panel) {
    m_selection.toggleApp(QStringLiteral("app.mail"), app("app.mail"));
    m_selection.toggleApp(QStringLiteral("app.notes"), app("app.notes"));
    AppIconActionsPanelModifier modifier(appInputs(anchored()), &m_registry, m_screen, &m_coordinator);
    // The content is requested directly, with an empty dismiss callback and depth 0, so the
    // coordinator never takes the widget over and the test has to delete it at the end.
    QWidget* content = modifier.panelContent({}, 0);
    auto* bulk = qobject_cast<DockBulkActionsPanel*>(content);
    ASSERT_TRUE(bulk);
    EXPECT_EQ(bulk->inputs().selectedApps.size(), 2u);
    EXPECT_EQ(bulk->inputs().profileId, "profile");
    // The clicked icon belongs to the selection, so the selection is kept; the bulk panel works on
    // both apps.
    EXPECT_EQ(m_selection.selectedIds().size(), 2u);
    delete content;
}

TEST_F(AppIconActionsTest, inside_a_panel_the_actions_open_as_a_child_panel_one_level_deeper) {
    m_desktop.addDisplay(m_screen);
    RightClickPanelModifier main(inputs(), &m_coordinator);
    rightClick(main);
    auto* parent = new QWidget;
    parent->setMinimumSize(200, 100);
    // Child level 0 has to be open first, on top of a main panel, because the modifier below
    // presents its actions at level 1.
    m_coordinator.presentChildPanel(0, parent);
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_TRUE(m_coordinator.isChildPanelVisible(0));

    AppIconActionsPanelModifier modifier(appInputs(AppIconActionsPanelPresentation::child(1)), &m_registry, m_screen,
                                         &m_coordinator);
    DockPointerEvent event;
    event.kind = Kind::press;
    event.button = Qt::RightButton;
    EXPECT_TRUE(modifier.pointerEvent(event));
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_TRUE(m_coordinator.isChildPanelVisible(1));
    EXPECT_EQ(m_coordinator.currentlyDisplayedID(), anchorId + "-actions") << "the main panel stays";
    m_coordinator.hide(false, true);
}

} // namespace
} // namespace quayline
