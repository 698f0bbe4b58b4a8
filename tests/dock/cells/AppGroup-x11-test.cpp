// An app group of two terminal entries on a real dock under Xvfb with openbox: a click fans it out, a member's
// click launches that member, "Remove from Group" outlives a restart of the dock, and launcher-entry counts on a
// private session bus show on the group as their sum.

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockView.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/AppGroupFanOutView.h"
#include "dock/cells/AppGroupIcon.h"
#include "dock/cells/AppGroupMemberDockIconCell.h"
#include "dock/cells/AppIconActionsPanelModifier.h"
#include "dock/cells/DockItemCellBuilder.h"
#include "dock/windows/DockContainerView.h"
#include "kit/DrawerActionRow.h"
#include "model/DockProfileManager.h"
#include "paneforge/Paneforge.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppActionsPanel.h"
#include "platform/Platform.h"
#include "platform/PreferencesDomain.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockWindowFixture.h"
#include "support/PrivateSessionBus.h"
#include "support/ProcessHandle.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// These ids serve three purposes: the base name of the desktop entry written in SetUp, the
// identity of the dock item, and the name inside the launcher-entry URI. All three have to agree,
// so change an id here rather than at one of its uses.
const QString xtermID = QStringLiteral("org.example.XTerm");
const QString uxtermID = QStringLiteral("org.example.UXTerm");

// Builds a fresh value on each call, so a test can pin one copy and compare against another. The
// order and titles of the two members matter, because the tests compare whole items and not just
// their ids.
DockItem terminalsGroup() {
    return DockItem::appGroup(
        QStringLiteral("terms"), QStringLiteral("Terminals"),
        {DockItem::app(xtermID, QStringLiteral("XTerm")), DockItem::app(uxtermID, QStringLiteral("UXTerm"))});
}

// Runs a real dock against real X clients. SetUp writes the desktop entries, starts the platform,
// builds the services and starts a clock. A test then pins the group, calls startDock and drives
// the bar through xdotool. The click helpers look nodes up again on each poll, since cells and
// panels can come and go while the event loop runs. stopServices takes down everything
// startServices and startDock made, so a test can start again on another platform.
class AppGroupX11Test : public test::X11PlatformTest {
public:
    // One bus for the whole process: the session connection is made once, by whoever asks first.
    static void SetUpTestSuite() {
        // Has to come before the base set-up, so that the private bus is already there when the
        // first session connection is made.
        s_bus = std::make_unique<test::PrivateSessionBus>();
        X11Test::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        X11Test::TearDownTestSuite();
        s_bus.reset();
    }

protected:
    void SetUp() override {
        // A fatal assertion returns from the function it stands in, and gtest still calls TearDown
        // afterwards. The tear-down therefore has to cope with services that were not built.
        ASSERT_TRUE(m_data.isValid());
        QDir().mkpath(m_data.filePath(QStringLiteral("applications")));
        writeEntry(xtermID, QStringLiteral("Name=XTerm\nExec=xterm\nStartupWMClass=XTerm\n"));
        writeEntry(uxtermID, QStringLiteral("Name=UXTerm\nExec=uxterm\nStartupWMClass=UXTerm\n"));
        // The XDG lookup reads entries from the "applications" folder below each data directory,
        // which is why the files lie one level down. The variable is set before the platform
        // starts, so the platform sees it from its first lookup.
        m_dataDirs = std::make_unique<test::ScopedEnvironmentVariable>(
            "XDG_DATA_DIRS", std::optional<QByteArray>(QFile::encodeName(m_data.path())));
        X11PlatformTest::SetUp();
        // Besides a failed base set-up, this catches a failed assertion inside writeEntry, which
        // by itself ends that helper and lets SetUp run on.
        if (HasFatalFailure()) return;
        startServices(*m_platform);
        // The clock is not in the group, so it gives the bar an unpinned running app.
        // waitForSettledDock waits for exactly that icon.
        m_keeper = session().startClientWindow(QStringLiteral("xclock"), {});
        ASSERT_NE(m_keeper.window, 0u) << session().errorMessage().toStdString();
    }
    void TearDown() override {
        // The services hold references to a platform, either the base's or m_second, so they go
        // before both. Launched terminals get their signal while the base environment is still up.
        stopServices();
        for (const test::ProcessHandle& launched : m_launched)
            launched.signal(SIGTERM);
        X11PlatformTest::TearDown();
        m_second.reset();
    }

    void writeEntry(const QString& id, const QString& body) {
        QFile file(m_data.filePath(QStringLiteral("applications/") + id + QStringLiteral(".desktop")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The group header must precede the keys, so the body passed in consists of key lines
        // alone. The file is flushed and closed when the QFile leaves scope.
        file.write(("[Desktop Entry]\nType=Application\n" + body).toUtf8());
    }

    // The services a dock of the application runs on, over the product's real preferences file.
    void startServices(platform::Platform& platform) {
        // The store is installed first, so the services built below can already read settings
        // through it. The shared pointers set along the way are borrowed; the unique_ptr members
        // own the objects.
        SettingsStore::install(&platform.applicationPreferences());
        m_profiles = std::make_unique<DockProfileManager>(platform);
        DockProfileManager::setShared(m_profiles.get());
        m_panels = std::make_unique<PanelCoordinator>(platform);
        AppActionsPanel::registerWith(*m_panels, platform);
        PanelCoordinator::setShared(m_panels.get());
        m_router = std::make_unique<KeyboardInputRouter>(platform);
        // The navigation controller is given the router by reference, hence the router is built
        // before it and destroyed after it.
        m_nav = std::make_unique<DockNavController>(platform, *m_router);
        m_expansion = std::make_unique<DockExpansionController>(platform.scheduler());
        m_facade = std::make_unique<paneforge::Paneforge>(platform);
        paneforge::Paneforge::setShared(m_facade.get());
        m_facade->startTracking();
    }
    // Works on a fixture that is half built or already stopped: the two dereferenced pointers are
    // checked, and the rest are resets and null assignments. The second test depends on this,
    // since it calls this itself and TearDown calls it again.
    void stopServices() {
        // A panel still playing its exit goes at once, its content with the deferred deletes.
        if (m_panels) {
            m_panels->hide(false, true);
            m_panels->finishHide();
        }
        // Deferred deletes normally wait for the event loop, which does not run here. Sending them
        // now destroys that content while the window and the services still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window was given raw pointers to the expansion, navigation and panel objects, so it
        // must go before them. Clearing m_container with it makes groupCell return null instead of
        // following a dangling pointer.
        m_window.reset();
        m_container = nullptr;
        if (m_facade) m_facade->stopTracking();
        // The shared pointers are cleared before their objects are destroyed, so a destructor that
        // asks for one finds null and not a dead object.
        paneforge::Paneforge::setShared(nullptr);
        PanelCoordinator::setShared(nullptr);
        DockProfileManager::setShared(nullptr);
        m_facade.reset();
        m_nav.reset();
        m_router.reset();
        m_expansion.reset();
        m_panels.reset();
        m_profiles.reset();
        SettingsStore::install(nullptr);
    }

    // Needs startServices first, as the inputs are raw pointers to its objects. The fixture takes
    // over the window, while m_container stays a borrowed pointer.
    DockView& startDock(platform::Platform& platform) {
        DockContainerView::Inputs inputs;
        inputs.expansionController = m_expansion.get();
        inputs.dockNavController = m_nav.get();
        inputs.panelCoordinator = m_panels.get();
        test::DockWindowFixture dock = test::DockWindowFixture::open(platform, std::move(inputs));
        m_window = std::move(dock.window);
        m_container = dock.container;
        return m_container->dockView();
    }

    // Searches the node tree on each call and returns the first group depth first, or null without
    // a dock. The tests pin a single group, so the first one is the right one. Don't keep the
    // result across a wait.
    AppGroupIcon* groupCell() const { return m_container ? findGroup(m_container->dockView().contentNode()) : nullptr; }
    static AppGroupIcon* findGroup(DockNode& node) {
        if (auto* group = dynamic_cast<AppGroupIcon*>(&node)) return group;
        for (const auto& child : node.children())
            if (AppGroupIcon* found = findGroup(*child)) return found;
        return nullptr;
    }
    // Where a node of the bar lies on the screen, by its registered frame.
    QPoint screenCentre(const QString& frameKey) const {
        // An unregistered frame gives a null point, which click takes as "not there yet". QPoint
        // also counts (0, 0) as null, so a node centred there could not be clicked.
        const auto frame = m_container->dockView().services().frameRegistry->frame(frameKey);
        if (!frame) return {};
        return m_window->mapToGlobal(frame->center().toPoint());
    }
    // Moves the pointer to where the node is now, waits until the node has seen it arrive (the bar may still
    // be settling: then again at its new place), and clicks.
    bool click(const std::function<QPoint()>& where, const std::function<bool()>& arrived, int button = 1) const {
        // Each attempt asks for the position again. A null point or a failed move uses up an
        // attempt without any pause, so callers first wait until the target is laid out. Once the
        // node has reported the pointer, the button is pressed once and that result returned, so a
        // retry cannot click twice.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QPoint at = where();
            if (at.isNull() ||
                !session().run(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}))
                continue;
            if (!waitUntil(arrived, std::chrono::seconds(1))) continue;
            return session()
                .run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)})
                .has_value();
        }
        return false;
    }
    bool clickGroup(int button = 1) const {
        return click([this] { return groupCell() ? screenCentre(groupCell()->cellIdentifier()) : QPoint(); },
                     [this] { return groupCell() && groupCell()->isHovered(); }, button);
    }
    // Needs an open fan-out. Without one, or without that member, the position is null and the
    // arrival test false, so the click fails instead of crashing.
    bool clickMember(const QString& itemID, int button = 1) const {
        return click([this, itemID] { return fanOut() ? memberCentre(*fanOut(), itemID) : QPoint(); },
                     [this, itemID] {
                         AppGroupMemberDockIconCell* cell = fanOut() ? fanOut()->memberCell(itemID) : nullptr;
                         return cell && cell->icon()->hoverState().isHovered();
                     },
                     button);
    }
    // The dock with the group, once the running clock has joined the bar and its window is on screen.
    void waitForSettledDock() {
        // The order of the conditions matters: a found cell implies a container, which the later
        // terms dereference. Waiting for the unpinned icon keeps the clock's arrival from moving
        // the group just as a test aims at it.
        ASSERT_TRUE(waitUntil([&] {
            return groupCell() && m_window->isVisible() && !m_container->dockView().resolvedUnpinnedIcons().empty() &&
                   !screenCentre(groupCell()->cellIdentifier()).isNull();
        }));
    }
    // Null when no panel is open and also when the current panel is of another type, so one check
    // covers both.
    AppGroupFanOutView* fanOut() const { return qobject_cast<AppGroupFanOutView*>(m_panels->currentPanel()); }
    // Whether the window that shows the widget is mapped; asking the widget itself for an X window would make it
    // a native child, which no longer takes the pointer as its window passes it on.
    bool isViewable(QWidget* widget) const {
        const auto out = session().run(QStringLiteral("xwininfo"),
                                       {QStringLiteral("-id"), QString::number(widget->window()->winId())});
        // X reports IsViewable when the window and all its ancestors are mapped, which is stricter
        // than Qt's own visible flag.
        return out && out->contains("IsViewable");
    }
    QPoint memberCentre(AppGroupFanOutView& view, const QString& itemID) const {
        const QRectF rect = view.memberRect(itemID);
        // A member that isn't shown has an empty rectangle; it becomes a null point, so click
        // tries again.
        return rect.isEmpty() ? QPoint() : view.mapToGlobal(rect.center().toPoint());
    }
    // The WM_CLASS class of every window whose client runs as a child of this test.
    std::optional<pid_t> windowWithClass(const QString& wmClass) const {
        // xdotool takes the name as a case-insensitive pattern that may match anywhere, so a
        // search for XTerm also finds a UXTerm window. The results are candidates that still need
        // the exact check below.
        const auto out =
            session().run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--classname"),
                                                      QStringLiteral("--class"), wmClass});
        if (!out) return std::nullopt;
        for (const QByteArray& line : out->split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const auto cls =
                session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(line.trimmed()),
                                                        QStringLiteral("WM_CLASS"), QStringLiteral("_NET_WM_PID")});
            // The quotes make the match exact: "XTerm" with both quotes does not occur in
            // "UXTerm". The check in the first test that XTerm did not start rests on this.
            if (!cls || !cls->contains(("\"" + wmClass + "\"").toUtf8())) continue;
            const int at = cls->indexOf("_NET_WM_PID(CARDINAL) = ");
            if (at < 0) continue;
            // The searched text is 24 characters long, so the number begins right after it:
            // "_NET_WM_PID(CARDINAL) = 4321" yields 4321. Taking the rest of the output works
            // because the process id is the last property requested from xprop.
            return pid_t(cls->mid(at + 24).trimmed().toLongLong());
        }
        return std::nullopt;
    }

    static std::unique_ptr<test::PrivateSessionBus> s_bus;
    QTemporaryDir m_data;
    // Declared after the directory it names, and so destroyed before it.
    std::unique_ptr<test::ScopedEnvironmentVariable> m_dataDirs;
    test::XvfbSession::StartedClient m_keeper;
    std::unique_ptr<DockProfileManager> m_profiles;
    std::unique_ptr<PanelCoordinator> m_panels;
    std::unique_ptr<KeyboardInputRouter> m_router;
    std::unique_ptr<DockNavController> m_nav;
    std::unique_ptr<DockExpansionController> m_expansion;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
    // Used by the second test alone. It has to outlive the services built on it, so TearDown
    // resets it after stopServices.
    std::unique_ptr<platform::Platform> m_second;
    // Processes the dock started on a test's behalf. A test must add them itself for TearDown to
    // end them.
    std::vector<test::ProcessHandle> m_launched;
};

std::unique_ptr<test::PrivateSessionBus> AppGroupX11Test::s_bus;

TEST_F(AppGroupX11Test, a_click_fans_the_group_out_and_a_member_click_launches_that_member) {
    // Replaces the whole pinned list, so the group is the sole pinned item and sits at index 0.
    // This happens before the dock starts, so the bar is built with it.
    m_profiles->replacePinnedItems(m_profiles->activeProfileId(), {terminalsGroup()});
    startDock(*m_platform);
    waitForSettledDock();
    // Copied before the click, because the coordinator names the open panel by the identifier of
    // the cell it belongs to.
    const QString id = groupCell()->cellIdentifier();

    ASSERT_TRUE(clickGroup());
    ASSERT_TRUE(waitUntil([&] { return fanOut() && isViewable(fanOut()); })) << "the fan-out maps on the click";
    EXPECT_EQ(m_panels->currentlyDisplayedID(), id);
    AppGroupFanOutView& view = *fanOut();
    EXPECT_EQ(view.shownItems(), terminalsGroup().items);
    // The panel opens above a bottom dock, beside the group.
    EXPECT_LT(view.window()->geometry().bottom(), m_window->mapToGlobal(QPoint(0, 0)).y() + 204);

    // The item is rebuilt without a title just to get its id, which works as long as the id does
    // not depend on the title.
    ASSERT_TRUE(clickMember(DockItem::app(uxtermID, QString()).id()));
    std::optional<pid_t> launched;
    // The predicate stores what it finds, so the process id comes from the very poll that
    // succeeded. The longer limit leaves time for a real terminal to start.
    ASSERT_TRUE(waitUntil([&] { return (launched = windowWithClass(QStringLiteral("UXTerm"))).has_value(); },
                          std::chrono::seconds(20)))
        << "the member's window appears with its class";
    m_launched.emplace_back(*launched);
    EXPECT_FALSE(windowWithClass(QStringLiteral("XTerm"))) << "only the clicked member starts";
    EXPECT_TRUE(waitUntil([&] { return !m_panels->currentlyDisplayedID(); })) << "opening a member closes the panel";
}

TEST_F(AppGroupX11Test, remove_from_group_is_stored_and_read_back_by_a_second_dock_on_the_same_files) {
    m_profiles->replacePinnedItems(m_profiles->activeProfileId(), {terminalsGroup()});
    startDock(*m_platform);
    waitForSettledDock();
    ASSERT_TRUE(clickGroup());
    ASSERT_TRUE(waitUntil([&] { return fanOut() && isViewable(fanOut()); }));

    // A right click on a member opens its actions as a child of the fan-out.
    const QString xterm = DockItem::app(xtermID, QString()).id();
    ASSERT_TRUE(clickMember(xterm, 3));
    ASSERT_TRUE(waitUntil([&] { return m_panels->isChildPanelVisible(0); }));
    AppActionsPanel* actions = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* window : m_panels->visibleChildPanelWindows().value_or(QList<QWidget*>()))
            if (auto* panel = window->findChild<AppActionsPanel*>(); panel && panel->isVisible()) actions = panel;
        return actions && isViewable(actions);
    })) << "the member's actions panel maps";
    ASSERT_EQ(actions->rows().size(), 1u);
    DrawerActionRow* row = actions->rows()[0];
    EXPECT_EQ(row->title(), "Remove from Group");
    // The row may be destroyed with its panel while click is still polling. The QPointer then
    // turns null, and both lambdas answer "not there" instead of touching a deleted widget.
    const QPointer<DrawerActionRow> rowAlive = row;
    ASSERT_TRUE(click([&] { return rowAlive ? rowAlive->mapToGlobal(rowAlive->rect().center()) : QPoint(); },
                      [&] { return rowAlive && rowAlive->underMouse(); }));
    ASSERT_TRUE(waitUntil([&] { return !m_panels->currentlyDisplayedID(); })) << "the removal closes the panel";
    // Also false when the profile or its pins are missing, so it shows merely that the pair is
    // gone. The exact remaining content is checked after the read-back below.
    const auto stillGrouped = [&] {
        const auto* profile = m_profiles->profile(m_profiles->activeProfileId());
        return profile && !profile->configuration.pinnedItems.empty() &&
               profile->configuration.pinnedItems[0].items.size() == 2;
    };
    ASSERT_TRUE(waitUntil([&] { return !stillGrouped(); })) << "the row removed the member";
    // Writes the change out before the second platform opens the same files; otherwise the
    // read-back could see the old group.
    ASSERT_TRUE(m_platform->applicationPreferences().flush());
    // Copied now, since stopServices destroys the profile manager and the second one is asked for
    // this same profile.
    const QString profile = m_profiles->activeProfileId();
    stopServices();

    // A second dock on the same files.
    m_second = platform::Platform::create(platform::Backend::x11, m_folder.fileLocations());
    ASSERT_TRUE(m_second);
    startServices(*m_second);
    const auto* stored = m_profiles->profile(profile);
    ASSERT_TRUE(stored);
    // The group stays a group with a single member; it is neither dropped nor replaced by a plain
    // app item.
    ASSERT_EQ(stored->configuration.pinnedItems.size(), 1u);
    EXPECT_EQ(stored->configuration.pinnedItems[0].items, std::vector<DockItem>{DockItem::app(uxtermID, "UXTerm")});
    startDock(*m_second);
    ASSERT_TRUE(waitUntil([&] { return groupCell() != nullptr; }));
    EXPECT_EQ(groupCell()->inputs().items, std::vector<DockItem>{DockItem::app(uxtermID, "UXTerm")});
}

TEST_F(AppGroupX11Test, launcher_entry_counts_on_the_session_bus_show_on_the_group_as_their_sum) {
    ASSERT_TRUE(s_bus && s_bus->isRunning()) << (s_bus ? s_bus->errorMessage().toStdString() : "no bus");
    SettingsStore::write(SettingsKeys::enableNotificationBadges(), true);
    m_profiles->replacePinnedItems(m_profiles->activeProfileId(), {terminalsGroup()});
    startDock(*m_platform);
    // The bus does not keep signals for later listeners, so the dock is up before the first count
    // is sent.
    ASSERT_TRUE(waitUntil([&] { return groupCell() != nullptr; }));

    // A separately named connection, so the counts really travel over the bus as they would from
    // another program.
    QDBusConnection sender = QDBusConnection::connectToBus(s_bus->address(), QStringLiteral("launcher-entries"));
    ASSERT_TRUE(sender.isConnected());
    // The count is a qint64 because the map carries D-Bus types and launcher entries use a 64-bit
    // integer. A signal has no reply: true means it was queued, not that the dock has handled it,
    // so the checks below poll.
    const auto update = [&](const QString& id, qint64 count) {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/com/example/term"),
                                       QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        signal << QStringLiteral("application://") + id + QStringLiteral(".desktop")
               << QVariantMap{{QStringLiteral("count"), count}, {QStringLiteral("count-visible"), true}};
        return sender.send(signal);
    };
    ASSERT_TRUE(update(xtermID, 2));
    ASSERT_TRUE(update(uxtermID, 5));
    // 2 from XTerm and 5 from UXTerm make 7.
    EXPECT_TRUE(waitUntil([&] { return groupCell() && groupCell()->icon()->inputs().notificationCount == 7; }))
        << "the group's badge";
    EXPECT_TRUE(groupCell()->icon()->derived().hasBadge);
    // A new count replaces the sender's previous one for that app: 2 + 1 gives 3, whereas adding
    // it on top would give 8.
    ASSERT_TRUE(update(uxtermID, 1));
    EXPECT_TRUE(waitUntil([&] { return groupCell() && groupCell()->icon()->inputs().notificationCount == 3; }));
    // Named connections are registered for the whole process, so the name is released here instead
    // of lasting beyond the test.
    QDBusConnection::disconnectFromBus(QStringLiteral("launcher-entries"));
}

} // namespace
} // namespace quayline
