/*
 * Drives the settings window from its opening to its close: which page it shows, when the visible
 * setting is written, how Setup steps land on lit controls, and how search arrives from a
 * background build. The base fixture installs the kit and the window's services over a simulated
 * desktop; a test that opens the window sets an actions delegate first, since none comes up
 * without one. Window, navigation state and search catalog outlast a single test, so the fixture
 * resets them. Its helpers look up the window and view afresh at each call, because the view can
 * go away during a test.
 */
#include "settingswindow/window/SettingsWindow.h"

#include "core/SymbolCatalog.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemDock.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/pages/DockPinnedItemInspector.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/SetupDirectoryStepRow.h"
#include "settingswindow/pages/SetupSettingsPage.h"
#include "settingswindow/pages/WidgetsSettingsSection.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "settingswindow/window/SettingsNavigationState.h"
#include "settingswindow/window/SettingsView.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsSearchField.h"
#include "tunewell/SettingsSearchHighlight.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsSidebar.h"
#include "tunewell/SettingsViewMarks.h"
#include "tunewell/SettingsWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::waitUntil;

// Serves as the application delegate: the window needs one to open, and with empty bodies no test
// can quit or relaunch the process through it.
class NoActions : public AppActionsProtocol {
public:
    void initializeApp() override {}
    void installStatusItem() override {}
    void removeStatusItem() override {}
    void setWindowPreviewsEnabled(bool) override {}
    void relaunchApplication() override {}
    void quitApplication() override {}
};

// The window as the application opens it, over the simulated desktop's one display and a store of its own.
class SettingsWindowOpening : public ::testing::Test {
protected:
    // The members are built before this body runs, so the temporary store is in place for the
    // settings written below and the kit gets the scheduler of a desktop that already exists.
    SettingsWindowOpening() {
        desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 1440, 900}});
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .displays = &desktop.platform().displays(),
                                        .frontProcess = &desktop.platform().frontProcess()});
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        // The simulated desktop has a system Dock, which the application offers to clone.
        setSettingsWindowServices({.platform = &desktop.platform(), .cloneNativeDock = [] {}});
        // The navigation state is one shared object that outlives a test; a page requested earlier
        // could otherwise decide this test's first page.
        SettingsNavigationState::shared().setRequestedPage(std::nullopt);
    }
    ~SettingsWindowOpening() override {
        // Drops the window with the delegate.
        setAppActions(nullptr);
        // The deletions posted by dropping the window run now, while the kit and the simulated
        // desktop it was built over still exist; the members go only after this body.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setSettingsWindowServices({});
        // The next test's window builds its catalog over its own desktop, as a run's first window does.
        SettingsView::restartSearchCatalogLoadForTesting();
        tunewell::SettingsKit::uninstall();
    }

    static bool visibleSetting() { return SettingsStore::read(SettingsKeys::settingsWindowVisible()); }
    static tunewell::SettingsWindow* window() {
        return settingsWindowManager() ? settingsWindowManager()->window() : nullptr;
    }
    // Null before the first opening, and again after a close by the user, which takes the content
    // out of a window that itself lives on.
    static SettingsView* view() { return window() ? qobject_cast<SettingsView*>(window()->content()) : nullptr; }
    // Callers first make sure that view() is not null, since it is dereferenced here without a
    // test.
    static int shownPage() { return int(view()->kitView().currentPage()); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    NoActions actions;
};

TEST_F(SettingsWindowOpening, without_the_application_delegate_nothing_is_shown_or_written) {
    openSettingsWindow(std::nullopt, false);
    EXPECT_EQ(settingsWindowManager(), nullptr);
    EXPECT_FALSE(visibleSetting());
}

TEST_F(SettingsWindowOpening, two_openings_show_one_window_and_only_its_own_close_clears_the_setting) {
    setAppActions(&actions);
    openSettingsWindow(std::nullopt, false);
    tunewell::SettingsWindow* first = window();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitUntil([&] { return first->isVisible(); }));
    openSettingsWindow(std::nullopt, false);
    EXPECT_EQ(window(), first);
    EXPECT_TRUE(visibleSetting());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Quayline Pro"));

    // An alert carries the application's name as its title too; its closing leaves the gear.
    QMessageBox alert;
    alert.setWindowTitle(QStringLiteral("Quayline Pro"));
    alert.show();
    ASSERT_TRUE(waitUntil([&] { return alert.isVisible(); }));
    alert.close();
    EXPECT_TRUE(visibleSetting());

    // Quitting closes every window from inside: no user's close.
    QApplication::closeAllWindows();
    // This way of closing hides the window without clearing the setting; closeByUser() below
    // clears it and drops the content, yet keeps the window object for the next opening.
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(visibleSetting());
    openSettingsWindow(std::nullopt, false);
    ASSERT_TRUE(waitUntil([&] { return first->isVisible(); }));

    first->closeByUser();
    EXPECT_FALSE(visibleSetting());
    EXPECT_EQ(first->content(), nullptr);
    openSettingsWindow(std::nullopt, false);
    EXPECT_EQ(window(), first);
    EXPECT_TRUE(visibleSetting());
}

TEST_F(SettingsWindowOpening, the_first_callers_page_comes_back_after_a_close) {
    setAppActions(&actions);
    // Page and intro flag of this first call are remembered: the later call passes nullopt and
    // false, yet Setup and its intro come back.
    openSettingsWindow(setupSettingsPage, true);
    ASSERT_NE(view(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return window()->isVisible(); }));
    EXPECT_EQ(shownPage(), setupSettingsPage);
    EXPECT_TRUE(view()->presentsSetupIntro());
    window()->closeByUser();
    openSettingsWindow(std::nullopt, false);
    ASSERT_TRUE(waitUntil([&] { return view() && view()->isVisible(); }));
    EXPECT_EQ(shownPage(), setupSettingsPage);
    EXPECT_TRUE(view()->presentsSetupIntro());
}

// A step of the Setup page's directory switches the window to its page and names its control as the target there.
TEST_F(SettingsWindowOpening, a_setup_step_opens_its_page_aimed_at_its_control) {
    setAppActions(&actions);
    openSettingsWindow(setupSettingsPage, false);
    SetupSettingsPage* setup = nullptr;
    // The page may come up some turns after the window, so the lambda looks for it each time and
    // keeps what it found in setup.
    ASSERT_TRUE(waitUntil([&] { return view() && (setup = view()->findChild<SetupSettingsPage*>()); }));
    EXPECT_FALSE(setup->isPermissionPreflightPresented()) << "onboarding is done and no intro was asked for";
    // Row 3 leads to page 0. Page and target are checked with no wait, so both have to be set by
    // the time click() returns.
    setup->directoryRows().at(3)->button()->click();
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(tunewell::settingsScrollTarget(&view()->kitView()), QStringLiteral("dock.pinnedItems"));
}

// Each step of the Setup page's directory whose page is built lands on that page with its control in view and lit.
class SetupStepLanding : public SettingsWindowOpening, public ::testing::WithParamInterface<int> {
protected:
    // What the page shows of the control, for a failure's message.
    static std::string describe(const QString& id) {
        // Runs only when the assertion fails, as GoogleTest evaluates streamed operands just then.
        // Controls that are hidden or unlit are listed too, because the message has to tell which
        // condition of litInView() was missed.
        std::string out;
        for (QWidget* control : view()->findChildren<QWidget*>()) {
            if (tunewell::settingsSearchTargetOf(control) != id) continue;
            const auto* highlight = tunewell::SettingsSearchHighlight::of(control);
            out += std::string(control->metaObject()->className()) + " visible " + std::to_string(control->isVisible()) +
                   " highlight " + std::to_string(highlight != nullptr) + " lit " +
                   std::to_string(highlight && highlight->isHighlighted()) + " at " +
                   std::to_string(control->mapTo(control->window(), QPoint(0, 0)).y());
            // Stops at the innermost scroll area, the same one litInView() measures against. A
            // value of 0 out of a maximum of 300, say, would show that the page still stands at
            // its top.
            for (const QWidget* around = control->parentWidget(); around; around = around->parentWidget())
                if (const auto* area = qobject_cast<const QAbstractScrollArea*>(around)) {
                    out += " scroll " + std::to_string(area->verticalScrollBar()->value()) + "/" +
                           std::to_string(area->verticalScrollBar()->maximum()) + " viewport " +
                           std::to_string(area->viewport()->height()) + " in " + area->metaObject()->className();
                    break;
                }
            out += "; ";
        }
        // Tells a target that no widget carries apart from one that is there but not lit or not in
        // view.
        return out.empty() ? "no control names it" : out;
    }
    // The control that names `id` as its search target on the shown page, once it stands lit inside its viewport.
    static bool litInView(const QString& id) {
        for (QWidget* control : view()->findChildren<QWidget*>()) {
            if (tunewell::settingsSearchTargetOf(control) != id || !control->isVisible()) continue;
            const auto* highlight = tunewell::SettingsSearchHighlight::of(control);
            const QWidget* viewport = control->window();
            // The search starts at the parent, so a control that is a scroll area itself is
            // measured against the one around it. With none around it, the window's own rectangle
            // is used.
            for (const QWidget* around = control->parentWidget(); around; around = around->parentWidget())
                if (const auto* area = qobject_cast<const QAbstractScrollArea*>(around)) {
                    viewport = area->viewport();
                    break;
                }
            // The control's rectangle in viewport coordinates, which reflect the scroll position.
            // In a viewport 500 high, a control 40 high placed at y 470 would end at 510, and
            // contains() rejects it: partly visible does not count.
            const QRect placed(control->mapTo(viewport, QPoint(0, 0)), control->size());
            if (viewport->rect().contains(placed) && highlight && highlight->isHighlighted()) return true;
        }
        return false;
    }
};

TEST_P(SetupStepLanding, opens_its_page_with_its_control_lit_in_view) {
    // The display row needs a second screen, the pinned items a profile to edit.
    desktop.addDisplay({.name = QStringLiteral("External"), .frame = {1440, 0, 1920, 1080}});
    DockProfileManager profiles(desktop.platform());
    DockProfileManager::setShared(&profiles);
    // Declared after profiles and therefore run before it is destroyed, also when an ASSERT leaves
    // the test early, so the shared pointer does not outlast its manager.
    const auto unshare = qScopeGuard([] { DockProfileManager::setShared(nullptr); });
    setAppActions(&actions);
    openSettingsWindow(setupSettingsPage, false);
    ASSERT_TRUE(waitUntil([&] { return window()->isVisible(); }));
    // The window has settled as a user finds it: its search is in once the catalog is built, and the view built
    // again with it.
    ASSERT_TRUE(waitUntil([&] { return view() && view()->kitView().searchEngine(); }, std::chrono::seconds(20)));
    // Looked up only now: a Setup page found before the search came in could belong to the view
    // that was replaced.
    SetupSettingsPage* setup = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (setup = view()->findChild<SetupSettingsPage*>()); }));
    SetupDirectoryStepRow& row = *setup->directoryRows().at(std::size_t(GetParam()));
    // A copy, so the page and target checked below do not depend on the row, whose page the click
    // switches away from.
    const SetupDirectoryStep step = row.step();
    SCOPED_TRACE(step.target.toStdString());
    row.button()->click();
    EXPECT_EQ(shownPage(), step.page);
    // The page's scroll and light run on the simulated desktop's scheduler, after layouts that event-loop turns run.
    EXPECT_TRUE(waitUntil([&] {
        // Each poll moves the simulated time on by 16 ms, roughly one frame at 60 Hz; a 100 ms
        // scroll, say, would be over at the seventh poll, 7 × 16 = 112.
        desktop.advance(std::chrono::milliseconds(16));
        return litInView(step.target);
    }, std::chrono::seconds(10))) << describe(step.target);
}

// The steps whose pages are built: Native Dock, Displays, Pinned Items, Widget Stacks, Dock Style, Dropping Files.
INSTANTIATE_TEST_SUITE_P(BuiltPages, SetupStepLanding, ::testing::Values(1, 2, 3, 5, 6, 9));

// A step clicked while the catalog is still being built: the rows' arrival brings the search and the dots and
// leaves the page, its scroll and the lit control as they were.
class SetupStepBeforeSearch : public SetupStepLanding {};

TEST_P(SetupStepBeforeSearch, keeps_its_page_and_lit_control_when_the_search_arrives) {
    DockProfileManager profiles(desktop.platform());
    DockProfileManager::setShared(&profiles);
    const auto unshare = qScopeGuard([] { DockProfileManager::setShared(nullptr); });
    // The catalog's one thread is held until the step has landed.
    QSemaphore held;
    // The semaphore starts with no permits, so this job blocks its thread. It is queued before the
    // window opens, so that a catalog build started by the opening has to wait behind it.
    SettingsView::searchCatalogPool().start([&held] { held.acquire(); });
    // Frees the pool's thread on every way out, an early ASSERT included, and waits for the job to
    // end, because the job refers to held on this stack frame. After the release further down, one
    // more permit does no harm.
    const auto release = qScopeGuard([&] {
        held.release();
        SettingsView::searchCatalogPool().waitForDone();
    });
    setAppActions(&actions);
    openSettingsWindow(setupSettingsPage, false);
    SetupSettingsPage* setup = nullptr;
    ASSERT_TRUE(waitUntil([&] { return window()->isVisible() && (setup = view()->findChild<SetupSettingsPage*>()); }));
    SetupDirectoryStepRow& row = *setup->directoryRows().at(std::size_t(GetParam()));
    const SetupDirectoryStep step = row.step();
    SCOPED_TRACE(step.target.toStdString());
    row.button()->click();
    ASSERT_EQ(view()->kitView().searchEngine(), nullptr) << "the search came before the click";
    // Kept for its address alone, to tell below whether the arriving search replaced the page.
    const QWidget* page = view()->kitView().page();
    ASSERT_TRUE(waitUntil([&] {
        desktop.advance(std::chrono::milliseconds(16));
        return litInView(step.target);
    }, std::chrono::seconds(10))) << describe(step.target);

    held.release();
    ASSERT_TRUE(waitUntil([&] { return view()->kitView().searchEngine(); }, std::chrono::seconds(20)));
    EXPECT_EQ(view()->kitView().page(), page) << "the page was built again";
    EXPECT_EQ(shownPage(), step.page);
    EXPECT_EQ(view()->kitView().newBadgeRegistry(), view()->badgeRegistry());
    EXPECT_NE(view()->kitView().searchField(), nullptr);
    // Asked once, with neither a wait nor an advance of the simulated time, so a light that went
    // out and came back later would fail.
    EXPECT_TRUE(litInView(step.target)) << describe(step.target);
}

// Pinned Items sits in the profile editor, Dock Style further down a long page.
INSTANTIATE_TEST_SUITE_P(EarlySteps, SetupStepBeforeSearch, ::testing::Values(3, 6));

TEST_F(SettingsWindowOpening, a_page_asked_for_while_open_is_shown_and_the_same_page_again_does_not_switch_back) {
    setAppActions(&actions);
    openSettingsWindow(std::nullopt, false);
    ASSERT_TRUE(waitUntil([&] { return view() && view()->isVisible(); }));
    EXPECT_EQ(shownPage(), 0);
    openSettingsWindow(15, false);
    EXPECT_EQ(shownPage(), 15);
    // The user moves on; asking for 15 again stores no change.
    view()->kitView().navigate(2, std::nullopt);
    openSettingsWindow(15, false);
    EXPECT_EQ(shownPage(), 2);
}

// Two widget stacks pinned in a profile: the second one's "Configure in Widgets…" in its inspector brings up the
// Stacks page with that stack chosen and open in its editor, not the first one listed.
TEST_F(SettingsWindowOpening, configure_in_widgets_opens_the_stacks_page_on_the_pinned_stack) {
    DockProfileManager profiles(desktop.platform());
    DockProfileManager::setShared(&profiles);
    const auto unshare = qScopeGuard([] { DockProfileManager::setShared(nullptr); });
    for (const char* id : {"first", "pinned"}) {
        WidgetStackConfig stack;
        stack.id = QLatin1String(id);
        stack.name = QLatin1String(id);
        stack.widgetInstances = {WidgetInstance::make(QStringLiteral("clock"))};
        profiles.saveWidgetStack(stack);
    }
    const QString profile = profiles.activeProfileId();
    // Stacks are pinned only after they are saved, since the lookup by id is dereferenced without
    // a test and must find them.
    for (const char* id : {"first", "pinned"})
        profiles.addWidgetStack(profile, *profiles.widgetStack(QLatin1String(id)), std::nullopt);
    setAppActions(&actions);
    openSettingsWindow(0, false);
    DockSettingsPage* page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return view() && (page = view()->findChild<DockSettingsPage*>()); }));
    // Profile, then edit button, then item: the inspector's button is waited for only after all
    // three, since it acts on the item selected in the editor.
    page->setProfileListSelection(profile);
    page->profilesPanel().editDoneButton().click();
    page->setSelectedItemId(DockItem::widgetStackReference(QStringLiteral("pinned")).id());
    QAbstractButton& configure = page->profilesPanel().inspector().configureStackButton();
    ASSERT_TRUE(waitUntil([&] { return configure.isVisible(); })) << "no Configure in Widgets… for the stack";
    EXPECT_EQ(configure.text(), QStringLiteral("Configure in Widgets…"));
    configure.click();
    EXPECT_EQ(shownPage(), WidgetsSettingsSection::page);
    // Declared outside the lambda so the failure message can read the last one found; it is looked
    // up again on each poll, as the page may be built only after the click.
    WidgetsSettingsSection* stacks = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        desktop.advance(std::chrono::milliseconds(16));
        stacks = view()->findChild<WidgetsSettingsSection*>();
        return stacks && stacks->selection() == QStringLiteral("pinned") && stacks->editor() &&
               stacks->editor()->isVisible() && stacks->editor()->config().id == QStringLiteral("pinned");
    })) << (stacks && stacks->selection() ? stacks->selection()->toStdString() : std::string("no stack chosen"));

}

TEST_F(SettingsWindowOpening, the_windows_highlight_follows_the_dock_accent) {
    setAppActions(&actions);
    openSettingsWindow(std::nullopt, false);
    ASSERT_NE(window(), nullptr);
    // Written while the window is open, so the window has to pick up the change itself. Green 0.5
    // gives 0.5 × 255 = 127.5, which rounds to 128 in the expected colour.
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{.red = 1, .green = 0.5, .blue = 0});
    EXPECT_TRUE(waitUntil([&] {
        return window()->palette().color(QPalette::Active, QPalette::Highlight).rgb() == qRgb(255, 128, 0);
    })) << window()->palette().color(QPalette::Highlight).name().toStdString();

    // The desktop's palette changes under it: the window takes the new one and keeps the accent.
    const QPalette before = QApplication::palette();
    QPalette desktop = before;
    desktop.setColor(QPalette::Window, QColor(10, 20, 30));
    QApplication::setPalette(desktop);
    EXPECT_TRUE(waitUntil([&] { return window()->palette().color(QPalette::Window).rgb() == qRgb(10, 20, 30); }));
    EXPECT_EQ(window()->palette().color(QPalette::Active, QPalette::Highlight).rgb(), qRgb(255, 128, 0));
    QApplication::setPalette(before);
}

TEST_F(SettingsWindowOpening, search_and_badges_arrive_after_the_first_opening_and_are_there_at_once_later) {
    setAppActions(&actions);
    openSettingsWindow(std::nullopt, false);
    ASSERT_TRUE(waitUntil([&] { return view() && view()->kitView().searchEngine(); }, std::chrono::seconds(20)))
        << "no search after the catalog's build";
    EXPECT_NE(view()->badgeRegistry(), nullptr);
    EXPECT_EQ(view()->kitView().newBadgeRegistry(), view()->badgeRegistry());
    EXPECT_EQ(view()->searchItems().size(), SettingsSearchCatalog::items().size());
    EXPECT_TRUE(view()->kitView().isVisible());
    window()->close();
    openSettingsWindow(std::nullopt, false);
    ASSERT_NE(view(), nullptr);
    // Read straight after the opening, without a wait: the catalog built for the first opening has
    // to serve this one.
    EXPECT_NE(view()->kitView().searchEngine(), nullptr);
}

// Ctrl+F and the desktop's find key put the focus in the search field, wherever it was: the letters typed then are a
// query, not the sidebar's type-ahead.
class SettingsWindowFindKey : public SettingsWindowOpening, public ::testing::WithParamInterface<QKeyCombination> {};

TEST_P(SettingsWindowFindKey, puts_the_focus_in_the_search_field) {
    setAppActions(&actions);
    openSettingsWindow(std::nullopt, false);
    ASSERT_TRUE(waitUntil([&] { return view() && view()->kitView().searchEngine(); }, std::chrono::seconds(20)));
    // Keyboard focus exists only in the active window, so this comes before any setFocus() is
    // relied on.
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window(); }));
    tunewell::SettingsSidebar* sidebar = view()->kitView().sidebar();
    sidebar->setFocus();
    // The sidebar may hand the focus to a widget inside it, so a focused descendant counts too.
    ASSERT_TRUE(waitUntil([&] { return sidebar->hasFocus() || sidebar->isAncestorOf(QApplication::focusWidget()); }));
    const qint64 page = view()->kitView().currentPage();
    // Sent to the widget that has the focus, not to the window, so the key must work from inside
    // the sidebar.
    QTest::keyClick(QApplication::focusWidget(), GetParam().key(), GetParam().keyboardModifiers());
    auto* field = qobject_cast<tunewell::SettingsSearchField*>(view()->kitView().searchField());
    ASSERT_TRUE(field);
    EXPECT_TRUE(waitUntil([&] { return field->lineEdit()->hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("size"));
    EXPECT_EQ(view()->kitView().searchEngine()->query(), QStringLiteral("size"));
    EXPECT_EQ(view()->kitView().currentPage(), page) << "the letters went to the sidebar";
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsWindowFindKey,
                         ::testing::Values(QKeyCombination(Qt::ControlModifier, Qt::Key_F),
                                           QKeyCombination(Qt::NoModifier, Qt::Key_Search)));

// One case of the rule for the first page. The initial page outranks the requested one, and
// onboarding counts only when neither is given.
struct FirstPageCase {
    const char* name;
    std::optional<int> initialPage;
    std::optional<int> requestedPage;
    bool onboarded;
    int shown;
};

class SettingsViewFirstPage : public SettingsWindowOpening, public ::testing::WithParamInterface<FirstPageCase> {};

TEST_P(SettingsViewFirstPage, follows_the_initial_then_the_requested_page_then_onboarding) {
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), GetParam().onboarded);
    SettingsNavigationState::shared().setRequestedPage(GetParam().requestedPage);
    // Built directly, without the window or setAppActions(), so both the onboarding setting and
    // the requested page must be written beforehand.
    SettingsView view(&actions, {.platform = &desktop.platform()}, SettingsNavigationState::shared(),
                      GetParam().initialPage, false);
    view.show();
    EXPECT_EQ(view.currentPage(), GetParam().shown);
    EXPECT_EQ(view.kitView().currentPage(), GetParam().shown);
}

// Requested has onboarding open and still shows 7, InitialOverRequested takes 12 over 7, and
// NotOnboarded falls to page 14. UnknownPage keeps 17 although no tab has that id, rather than
// being turned to page 0.
INSTANTIATE_TEST_SUITE_P(Rules, SettingsViewFirstPage,
                         ::testing::Values(FirstPageCase{"Nothing", std::nullopt, std::nullopt, true, 0},
                                           FirstPageCase{"NotOnboarded", std::nullopt, std::nullopt, false, 14},
                                           FirstPageCase{"Requested", std::nullopt, 7, false, 7},
                                           FirstPageCase{"InitialOverRequested", 12, 7, true, 12},
                                           FirstPageCase{"UnknownPage", 17, std::nullopt, true, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindowOpening, all_seventeen_tabs_show_and_only_an_unknown_page_is_empty) {
    const QList<tunewell::SettingsTab>& tabs = SettingsView::settingsTabTable();
    ASSERT_EQ(tabs.size(), 17);
    // A set, so two tabs sharing an id would leave fewer than 17 entries.
    QSet<qint64> ids;
    for (const tunewell::SettingsTab& tab : tabs)
        ids.insert(tab.id);
    EXPECT_EQ(ids.size(), 17);
    EXPECT_EQ(tabs.front().title, QStringLiteral("Setup"));
    EXPECT_EQ(tabs.back().title, QStringLiteral("About"));

    const SettingsWindowServices services{.platform = &desktop.platform()};
    std::unique_ptr<QWidget> unknown(SettingsView::makePage(17, &actions, services));
    EXPECT_TRUE(unknown->children().isEmpty());
    for (const qint64 page : {0, 1, 2, 3, 7, 8, 9, 11, 16}) {
        std::unique_ptr<QWidget> built(SettingsView::makePage(page, &actions, services));
        EXPECT_FALSE(built->children().isEmpty()) << page;
    }
}

// Reride rides the system's own app switcher: without a system Dock (X11) its page is neither listed nor opened,
// and a request for it lands on the first page of settings.
TEST_F(SettingsWindowOpening, without_a_system_dock_the_reride_page_is_not_offered) {
    auto ids = [](const QList<tunewell::SettingsTab>& tabs) {
        QList<qint64> listed;
        for (const tunewell::SettingsTab& tab : tabs)
            listed << tab.id;
        return listed;
    };
    // The simulated desktop starts with a system Dock, so the page is offered first; this shows
    // that its absence later comes from the change.
    EXPECT_TRUE(ids(SettingsView::offeredTabs(&desktop.platform())).contains(15));
    desktop.systemDock().setAvailable(false);
    // Asked for again after the change; 17 tabs less this one leave 16.
    const QList<qint64> offered = ids(SettingsView::offeredTabs(&desktop.platform()));
    EXPECT_FALSE(offered.contains(15));
    EXPECT_EQ(offered.size(), 16);

    setAppActions(&actions);
    openSettingsWindow(15, false);
    ASSERT_TRUE(waitUntil([&] { return view() && window()->isVisible(); }));
    EXPECT_EQ(shownPage(), 0);
    EXPECT_FALSE(ids(view()->kitView().sidebar()->tabs()).contains(15));
}

TEST_F(SettingsWindowOpening, every_sidebar_tab_draws_its_symbol) {
    // Goes over the full table, including pages that some desktops are not offered, and asks the
    // catalog for each icon by name.
    for (const tunewell::SettingsTab& tab : SettingsView::settingsTabTable())
        EXPECT_TRUE(SymbolCatalog::has(tab.icon)) << tab.title.toStdString() << ": " << tab.icon.toStdString();
}

} // namespace
} // namespace quayline
