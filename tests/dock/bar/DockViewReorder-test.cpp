// Reordering the pinned items of a dock bar by dragging one of its cells with the pointer: the new order lands
// in the active profile and is there again after a restart, read back from the stored preferences file.

#include "dock/bar/DockView.h"

#include "dock/bar/DockKeyboardNavCoordinator.h"

#include "model/DockProfileManager.h"
#include "paneforge/Paneforge.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The store and the profile manager can be closed and opened again in the middle of a test, while
// the simulated desktop and the facade live from construction to destruction.
class DockViewReorderTest : public ::testing::Test {
protected:
    DockViewReorderTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        openStore();
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
    }
    // The view goes first because it was handed plain pointers to the profile manager and the
    // facade. The store closes last, after tracking has stopped and the desktop has settled.
    ~DockViewReorderTest() override {
        view.reset();
        facade->stopTracking();
        desktop.settle();
        closeStore();
    }

    // The preferences file and the profile manager over it, as a start of the program builds them.
    void openStore() {
        // The path is the same at each call, since the temporary directory lives as long as the
        // fixture, so a second open reads what the first one saved.
        domain = std::make_unique<platform::PropertyListPreferencesDomain>(
            QStringLiteral("com.vovudidazov.quayline.test"), files.filePath("preferences.plist"),
            desktop.platform().scheduler());
        // The manager is given only the platform, not the domain, so the domain has to be
        // installed before the manager is built.
        SettingsStore::install(domain.get());
        profiles = std::make_unique<DockProfileManager>(desktop.platform());
    }
    // Undoes openStore in reverse: the manager goes while its store is still installed, and the
    // domain is uninstalled before it is destroyed, so no pointer to a dead domain stays behind.
    void closeStore() {
        profiles.reset();
        SettingsStore::install(nullptr);
        domain.reset(); // saves what is pending
    }

    // Gives the item a desktop entry of the same identifier under the simulated data home: "Mail"
    // becomes org.example.Mail.desktop. The file is written out and closed when the QFile goes at
    // the return.
    DockItem app(const QString& name) {
        const QString identifier = QStringLiteral("org.example.") + name;
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        QFile file(folder + u'/' + identifier + QStringLiteral(".desktop"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
        return DockItem::app(identifier, name);
    }

    void mouse(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    QStringList pinnedNames() const {
        QStringList names;
        for (const DockItem& item : profiles->activeProfile().configuration.pinnedItems)
            names << item.name;
        return names;
    }
    // Counts from zero among the cells of one kind. The counter moves only when the kind matches,
    // so cells of other kinds in between do not shift the index; with too few cells the result is
    // empty.
    std::optional<QRectF> cellFrame(const QString& kind, int nth) const {
        int seen = 0;
        for (const DockView::CellSnapshot& cell : view->cellSnapshots())
            if (cell.kind == kind && seen++ == nth) return cell.frame;
        return std::nullopt;
    }

    QTemporaryDir files;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<platform::PropertyListPreferencesDomain> domain;
    std::unique_ptr<DockProfileManager> profiles;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<DockView> view;
};

TEST_F(DockViewReorderTest, dragging_a_pinned_cell_stores_the_new_order_in_the_active_profile_across_a_restart) {
    const QString work =
        profiles
            ->createProfile(QStringLiteral("Work"),
                            DockConfiguration{{app("Mail"), app("Music"), app("Notes"), app("Terminal")}})
            .id;
    profiles->selectProfile(work);
    DockSettings settings = DockSettings::load();
    // Puts the cells in a row along x, which the horizontal drag below relies on.
    settings.dockPosition = DockPosition::bottom;
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    view = std::make_unique<DockView>(settings, QStringLiteral("screen-1"), 1400, DockView::Callbacks{});
    DockFrameRegistry registry(desktop.platform());
    view->setServices({.platform = &desktop.platform(),
                       .profileManager = profiles.get(),
                       .paneforge = facade.get(),
                       .frameRegistry = &registry});
    ASSERT_TRUE(desktop.advance(1s));
    const auto mail = cellFrame(QStringLiteral("app"), 0);
    const auto notes = cellFrame(QStringLiteral("app"), 2);
    const auto terminal = cellFrame(QStringLiteral("app"), 3);
    ASSERT_TRUE(mail && notes && terminal);

    // Hold "Mail" past the long-press delay, then carry it between "Notes" and "Terminal" and let go.
    const QPointF start = mail->center();
    const double target = (notes->center().x() + terminal->center().x()) / 2;
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The delay is in seconds: 0.5 would give 500 ms, plus 100 ms to be clearly past it.
    ASSERT_TRUE(desktop.advance(std::chrono::milliseconds(qRound(settings.longPressDelay * 1000) + 100)));
    for (double x = start.x() + 10; x < target; x += 20)
        mouse(QEvent::MouseMove, {x, start.y() + 2}, Qt::LeftButton);
    // The loop stops short of the target, so this move puts the pointer exactly on it.
    mouse(QEvent::MouseMove, {target, start.y() + 2}, Qt::LeftButton);
    const DockKeyboardNavCoordinator& coordinator = view->pinnedReorderCoordinator();
    ASSERT_TRUE(coordinator.draggingID());
    EXPECT_TRUE(coordinator.draggingID()->endsWith(QStringLiteral("org.example.Mail")));
    // The index counts slots with "Mail" still in the list: Mail 0, Music 1, Notes 2, Terminal 3.
    // Dropping before slot 3 and taking "Mail" out of slot 0 leaves it third.
    EXPECT_EQ(coordinator.proposedDropIndex(), 3);
    mouse(QEvent::MouseButtonRelease, {target, start.y() + 2}, Qt::NoButton);
    ASSERT_TRUE(desktop.advance(1s));

    const QStringList expected{"Music", "Notes", "Mail", "Terminal"};
    EXPECT_EQ(pinnedNames().join(u',').toStdString(), expected.join(u',').toStdString());

    // A restart: everything goes, the store is read back from its file.
    view.reset();
    closeStore();
    // New objects over the same file, so the order and the selected profile can only come from
    // what was saved.
    openStore();
    EXPECT_EQ(profiles->activeProfileId(), work);
    EXPECT_EQ(pinnedNames().join(u',').toStdString(), expected.join(u',').toStdString());
}

} // namespace
} // namespace quayline
