/*
 * Tests the values from which dock cells are drawn, and what a click on an app cell does, against
 * a simulated desktop. App cells are built from a running app, a pinned item or one window of
 * either, and the other items go through a general factory. Ids and equality get the closest look,
 * since they decide whether two models count as the same cell. Tints and pictures come from caches
 * shared by the whole process, which the fixture empties before a test runs. Time, colour scheme
 * and launch requests are driven or read through the simulated desktop.
 */
#include "model/DockIconModel.h"

#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using platform::RunningApp;

RunningApp runningApp(pid_t pid, const char* bundleIdentifier, const char* name) {
    RunningApp app;
    app.pid = pid;
    app.bundleIdentifier = QLatin1String(bundleIdentifier);
    app.name = QLatin1String(name);
    return app;
}

// Creates a new shared object on each call. One flat colour is enough to make the tints of two
// icons differ.
SharedIconImage solidIcon(QColor color) {
    QImage pixels(16, 16, QImage::Format_ARGB32);
    pixels.fill(color);
    return std::make_shared<const IconImage>(IconImage{pixels, QSizeF(16, 16)});
}

// Holds the settings store and the simulated desktop that the cells are built from.
class DockIconModelTest : public testing::Test {
protected:
    DockIconModelTest() {
        // Both caches are static and would otherwise carry entries from one test into the next; a
        // tint left under the same key could then be returned for a different icon.
        DockAppState::clearTintCache();
        DockItemIconPresentation::clearImageCache();
    }

    // The last two arguments, 4 and 64, come back as inset padding and base size in the icon
    // presentation.
    DockAppState running(const RunningApp& app) {
        return DockAppState::fromRunningApp(desktop.platform(), app, {}, false, 4, 64);
    }

    // Declared before the desktop, so it is constructed first and destroyed last, and is there for
    // the desktop's whole lifetime.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_F(DockIconModelTest, running_app_cells_are_named_by_key_pid_and_window) {
    const RunningApp app = runningApp(4242, "org.example.B", "B");
    const DockAppState state = running(app);
    EXPECT_EQ(state.id, QStringLiteral("org.example.B_4242"));
    EXPECT_EQ(state.key, QStringLiteral("org.example.B"));
    EXPECT_EQ(state.pid, 4242);
    EXPECT_EQ(state.pinnedItem, std::nullopt);
    EXPECT_EQ(state.iconPresentation.customIconInsetPadding, 4);
    EXPECT_EQ(state.iconPresentation.customIconBaseSize, 64);

    // A window cell extends the app cell's id with the window number, so several windows of one
    // process stay distinct. Its name is the title with surrounding white space removed.
    const DockAppState window = DockAppState::fromRunningAppWindow(desktop.platform(), app, 77,
                                                                   QStringLiteral("  Report.txt \n"), {}, false, 0, 0);
    EXPECT_EQ(window.id, QStringLiteral("org.example.B_4242_win77"));
    EXPECT_EQ(window.name, QStringLiteral("Report.txt"));
    EXPECT_EQ(window.windowID, 77u);
    // A title of nothing but white space would leave the cell without a label, so the app's name
    // is used.
    const DockAppState blank =
        DockAppState::fromRunningAppWindow(desktop.platform(), app, 78, QStringLiteral(" \n "), {}, false, 0, 0);
    EXPECT_EQ(blank.name, state.name);
}

TEST_F(DockIconModelTest, pinned_app_without_bundle_identifier_is_keyed_by_its_stored_name) {
    const DockItem item =
        DockItem::app(QString(), QStringLiteral(" Tool "), std::nullopt, QStringLiteral("/opt/tool.desktop"));
    // With an empty bundle identifier the key is the stored name, spaces included, while the
    // displayed name is trimmed. Code that compares keys must not use the displayed name instead.
    const DockAppState state = DockAppState::fromPinnedItem(desktop.platform(), item, std::nullopt, {}, {}, 0, 0);
    EXPECT_EQ(state.key, QStringLiteral(" Tool "));
    EXPECT_EQ(state.id, item.id());
    EXPECT_EQ(state.name, QStringLiteral("Tool"));
    EXPECT_EQ(state.pid, std::nullopt);

    const RunningApp app = runningApp(7, "", "Tool");
    const DockAppState window =
        DockAppState::fromPinnedItemWindow(desktop.platform(), item, app, 9, std::nullopt, {}, {}, 0, 0);
    // Pinned cells build on the item's id rather than on key and pid, so the id stays the same
    // across restarts of the app. The pid is taken from the running app passed in.
    EXPECT_EQ(window.id, item.id() + QStringLiteral("_win9"));
    EXPECT_EQ(window.pid, 7);
}

TEST_F(DockIconModelTest, app_cell_equality_ignores_names_handles_and_windows_but_not_the_picture_object) {
    DockAppState a = running(runningApp(1, "org.example.A", "A"));
    DockAppState b = a;
    b.name = QStringLiteral("Other");
    b.runningApp.reset();
    b.windowID = 5;
    b.key = QStringLiteral("x");
    EXPECT_EQ(a, b);
    EXPECT_EQ(running(runningApp(1, "org.example.A", "A")), a); // rebuilt: the same shared picture

    b = a;
    // Pictures are compared by pointer, so an equal copy counts as a change. This works because
    // rebuilding a cell gets the same shared object back.
    b.icon = std::make_shared<const IconImage>(*a.icon); // same pixels, another object
    EXPECT_NE(a, b);
    b = a;
    b.pid = 2;
    EXPECT_NE(a, b);
    b = a;
    // NaN is unequal to itself, so two states with the same NaN scale differ. An accidental NaN
    // here would make a cell look changed at each comparison.
    b.iconPresentation.customIconScale = std::nan("");
    a.iconPresentation.customIconScale = std::nan("");
    EXPECT_NE(a, b);
}

TEST_F(DockIconModelTest, item_cells_take_their_ids_from_the_item) {
    const auto model = [&](const DockItem& item) {
        return DockIconModel::fromItem(desktop.platform(), item, {}, 0, false, {}, {}, 0, 0);
    };
    EXPECT_EQ(model(DockItem::separator(QStringLiteral("X"))).id(), QStringLiteral("X"));
    EXPECT_EQ(model(DockItem::spacer(QStringLiteral("Y"))).kind, DockIconModel::Kind::spacer);
    EXPECT_EQ(model(DockItem::zoneBoundary(DockZoneEdge::trailing)).id(), QStringLiteral("zoneBoundary:trailing"));
    EXPECT_EQ(model(DockItem::runningAppsAnchor()).id(), QStringLiteral("runningAppsAnchor"));
    const DockItem folder = DockItem::folder(QStringLiteral("/home/u/Work"), QStringLiteral("Work"));
    EXPECT_EQ(model(folder).id(), folder.id());
    EXPECT_EQ(model(folder), model(folder));

    // No configuration is stored for this id. The cell still gets a usable state with the
    // reference's id, no name, a single slot and no widgets.
    const DockIconModel stack = model(DockItem::widgetStackReference(QStringLiteral("gone-stack")));
    EXPECT_EQ(stack.kind, DockIconModel::Kind::widgetStack);
    EXPECT_EQ(stack.id(), QStringLiteral("gone-stack"));
    EXPECT_EQ(stack.widgetStack.name, std::nullopt);
    EXPECT_EQ(stack.widgetStack.slotSize, WidgetStackConfig::SlotSize::single);
    EXPECT_TRUE(stack.widgetStack.widgetInstances.empty());
}

TEST_F(DockIconModelTest, an_app_item_given_as_a_plain_item_yields_a_placeholder_instead_of_stopping) {
    const DockItem app = DockItem::app(QStringLiteral("org.example.A"), QStringLiteral("A"));
    const DockIconModel model = DockIconModel::fromItem(desktop.platform(), app, {}, 0, false, {}, {}, 0, 0);
    EXPECT_EQ(model.kind, DockIconModel::Kind::spacer);
    // App items have a factory of their own. Passing one here gives a spacer whose id is
    // "placeholder:" followed by the item's id, so it can't collide with the real app cell.
    EXPECT_EQ(model.id(), QStringLiteral("placeholder:app:org.example.A"));
}

TEST_F(DockIconModelTest, app_groups_compare_members_and_live_state) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"),
                                              {DockItem::app(QStringLiteral("a"), QStringLiteral("A")),
                                               DockItem::app(QStringLiteral("b"), QStringLiteral("B"))});
    const auto model = [&](int running, QStringList open) {
        return DockIconModel::fromItem(desktop.platform(), group, {}, running, false, {11}, open, 0, 0);
    };
    EXPECT_EQ(model(1, {QStringLiteral("app:a")}), model(1, {QStringLiteral("app:a")}));
    EXPECT_NE(model(1, {QStringLiteral("app:a")}), model(2, {QStringLiteral("app:a")}));
    // The same open members in another order make a different model, because that order determines
    // how the members are arranged.
    EXPECT_NE(model(1, {QStringLiteral("app:a"), QStringLiteral("app:b")}),
              model(1, {QStringLiteral("app:b"), QStringLiteral("app:a")}));
    // Members that aren't open are still part of the group's items.
    EXPECT_EQ(model(0, {}).items.size(), 2u);
}

TEST_F(DockIconModelTest, minimized_windows_compare_by_id_title_and_having_a_preview) {
    OrphanedWindowState window{QStringLiteral("w1"), QStringLiteral("Notes"), 5, std::nullopt, std::nullopt};
    OrphanedWindowState other = window;
    // The window number alone makes no difference. For previews it counts whether there is one.
    other.windowID = 6;
    EXPECT_EQ(DockIconModel::fromMinimizedWindow(window), DockIconModel::fromMinimizedWindow(other));
    other.previewImage = QImage(2, 2, QImage::Format_ARGB32);
    EXPECT_NE(DockIconModel::fromMinimizedWindow(window), DockIconModel::fromMinimizedWindow(other));
}

TEST(OrderedAppGroupMembers, open_members_first_then_the_rest_in_stored_order) {
    const DockItem a = DockItem::app(QStringLiteral("a"), QStringLiteral("A"));
    const DockItem b = DockItem::app(QStringLiteral("b"), QStringLiteral("B"));
    const DockItem c = DockItem::app(QStringLiteral("c"), QStringLiteral("C"));
    // Open members follow the order of the id list, not the stored order: c and a come first, then
    // b as the rest.
    EXPECT_EQ(orderedAppGroupMembers({a, b, c}, {c.id(), a.id()}), (std::vector<DockItem>{c, a, b}));
    EXPECT_EQ(orderedAppGroupMembers({a, b, c}, {}), (std::vector<DockItem>{a, b, c}));
    // An open id that matches no member is skipped and leaves no gap.
    EXPECT_EQ(orderedAppGroupMembers({a, b}, {QStringLiteral("app:zzz"), b.id()}), (std::vector<DockItem>{b, a}));
}

TEST_F(DockIconModelTest, tints_are_cached_for_five_minutes_per_key_and_colour_scheme) {
    const SharedIconImage red = solidIcon(Qt::red);
    const SharedIconImage blue = solidIcon(Qt::blue);
    const QList<QColor> first = DockAppState::iconTintColors(desktop.platform(), QStringLiteral("k"), red);
    ASSERT_FALSE(first.isEmpty());
    // Within the lifetime the cached colours come back, whatever the icon now is.
    desktop.advance(299s);
    // The blue icon is passed on purpose: getting red's colours back shows that the key, not the
    // picture, selects the entry. At 299 seconds the lifetime of 300 isn't over yet.
    EXPECT_EQ(DockAppState::iconTintColors(desktop.platform(), QStringLiteral("k"), blue), first);

    auto& appearance = static_cast<platform::sim::SimAppearance&>(desktop.platform().appearance());
    // Switches to the opposite of the current scheme, so the test doesn't depend on which one the
    // simulation starts with.
    appearance.setApplicationColorScheme(appearance.colorScheme() == platform::ColorScheme::dark
                                             ? platform::ColorScheme::light
                                             : platform::ColorScheme::dark);
    // The new scheme has no entry for this key, so the colours are calculated from the blue icon.
    const QList<QColor> switched = DockAppState::iconTintColors(desktop.platform(), QStringLiteral("k"), blue);
    EXPECT_NE(switched, first);

    desktop.advance(301s);
    // The entry made from blue has expired after 301 seconds, and red is calculated afresh. The
    // result equals the one from the other scheme: the scheme separates the cache entries but
    // doesn't alter red's colours.
    EXPECT_EQ(DockAppState::iconTintColors(desktop.platform(), QStringLiteral("k"), red), first);
}

TEST_F(DockIconModelTest, clicking_an_excluded_app_only_activates_it) {
    RunningApp app = runningApp(0, "org.example.Excluded", "Excluded");
    app.bundlePath = QStringLiteral("/usr/share/applications/org.example.Excluded.desktop");
    desktop.addApp(app);
    // Takes the app as the workspace reports it, since the local one was made with pid 0.
    app = desktop.workspace().runningApplications().constLast();
    static_cast<platform::sim::SimFileViewer&>(desktop.platform().fileViewer())
        .installApplication({app.bundleIdentifier, app.bundlePath, app.name});
    const DockItem item = DockItem::app(app.bundleIdentifier, app.name);
    const DockAppState state = DockAppState::fromPinnedItem(desktop.platform(), item, app, {}, {}, 0, 0);

    state.activateOrLaunch(desktop.platform(), {});
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 1); // opened through its entry

    // Written after the cell was built. The same state object then behaves differently, so the
    // exclusion list is read at the time of the click and not stored in the cell.
    SettingsStore::write(SettingsKeys::accessibilityExcludedApps(), {app.bundleIdentifier});
    state.activateOrLaunch(desktop.platform(), {});
    // The launch count stays at 1 from the first click; the second one shows up as an activate
    // request instead.
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_EQ(desktop.workspace().requests().constLast().request, platform::sim::SimWorkspace::Request::activate);
}

TEST_F(DockIconModelTest, clicking_a_pinned_app_that_is_not_running_opens_the_item) {
    const DockItem item = DockItem::app(QStringLiteral("org.example.Idle"), QStringLiteral("Idle"));
    const DockAppState state = DockAppState::fromPinnedItem(desktop.platform(), item, std::nullopt, {}, {}, 0, 0);
    std::vector<DockItem> opened;
    // Without a running app the click hands the pinned item to the callback, so opening it is left
    // to the caller.
    state.activateOrLaunch(desktop.platform(), [&](const DockItem& item) { opened.push_back(item); });
    EXPECT_EQ(opened, std::vector<DockItem>{item});
}

TEST_F(DockIconModelTest, running_instance_pids_match_the_cell_key_in_tracked_order) {
    const DockAppState state = running(runningApp(1, "org.example.A", "A"));
    const QList<RunningApp> tracked{runningApp(3, "org.example.A", "A"), runningApp(4, "org.example.B", "B"),
                                    runningApp(1, "org.example.A", "A")};
    // The result keeps the tracked order, 3 before 1, and isn't sorted by pid. It includes the
    // cell's own process and leaves out pid 4, which has another key.
    EXPECT_EQ(state.runningInstancePIDs(desktop.platform(), tracked), (QList<pid_t>{3, 1}));
}

} // namespace
} // namespace quayline
