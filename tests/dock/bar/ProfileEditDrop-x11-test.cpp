/*
 * Runs a real X11 drag and drop against a shown bar window and checks what ends up in the settings
 * store. A profile with two pinned apps is created, and the same two items, with hand-written cell
 * frames, are given to the edit controller. The receiver links the bar window to that controller,
 * so the drag first shows up as a preview in the drop state and, after the drop, as a longer
 * pinned list in the stored profile.
 */
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/ProfileEditController.h"
#include "dock/bar/ProfileEditDropReceiver.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"
#include "support/XdndDrag.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

namespace quayline {
namespace {

// Reads the store anew on each call, so polling it sees what was persisted, not the controller's
// context. An unknown id gives an empty list.
std::vector<DockItem> storedItems(const QString& profileId) {
    for (const DockProfile& profile : SettingsStore::read(SettingsKeys::dockProfiles()))
        if (profile.id == profileId) return profile.configuration.pinnedItems;
    return {};
}

class ProfileEditDropX11Test : public test::X11Test {};

// Another application drags a file and a desktop entry through the window system's drag and drop onto the gap
// between the two pinned cells of a bar; both are pinned there in the stored profile.
TEST_F(ProfileEditDropX11Test, files_dragged_from_another_client_onto_the_bar_are_pinned_between_the_cells) {
    // Declared first, so destroyed last: the objects below are torn down while the temporary store
    // still exists.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager manager(desktop.platform());
    const std::vector<DockItem> items{DockItem::app("org.example.a", "a"), DockItem::app("org.example.b", "b")};
    const QString profileId = manager.createProfile(QStringLiteral("Work"), DockConfiguration{items}).id;

    QWidget bar;
    bar.setWindowTitle(QStringLiteral("bar"));
    bar.setGeometry(400, 500, 600, 58);
    bar.show();
    // Showing a window on X11 is asynchronous. The handle is tested before isExposed() because it
    // can still be null.
    ASSERT_TRUE(
        test::waitUntil([&] { return bar.isVisible() && bar.windowHandle() && bar.windowHandle()->isExposed(); }));

    DockFrameRegistry registry(desktop.platform());
    DockKeyboardNavCoordinator coordinator;
    ProfileEditController controller(desktop.platform(), coordinator, &registry, &manager);
    ProfileEditController::Context context;
    context.settings.externalDropBehavior = DockExternalDropBehavior::injectIntoDock;
    context.settings.iconSpacing = 10;
    context.iconSize = 48;
    context.storedItems = items;
    for (const DockItem& item : items) {
        DockAppState state;
        state.id = item.id();
        state.bundleIdentifier = item.bundleIdentifier;
        state.pinnedItem = item;
        context.pinned.push_back(DockIconModel::fromApp(state));
    }
    context.profileId = profileId;
    controller.setContext(context);
    ProfileEditController::CapturedFrames frames;
    frames.pinnedDropArea = QRectF(0, 0, 600, 58); // the bar is its own window here
    // Icon size 48 plus spacing 10 gives a pitch of 58, hence starts at 5 and 63 and centres at 29
    // and 87. The drop at 58 lies between the centres, so the slot is 1.
    frames.pinnedItems = {{0, QRectF(5, 5, 48, 48)}, {1, QRectF(63, 5, 48, 48)}};
    controller.captureFrames(frames);
    // Declared after the bar and the controller, so it is destroyed before both.
    ProfileEditDropReceiver receiver(controller, desktop.platform().desktopEntries(), &bar);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString entry = dir.filePath(QStringLiteral("notes.desktop"));
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::WriteOnly));
    entryFile.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
    // Closing flushes the buffered text, so the entry is complete on disk before the drag starts.
    entryFile.close();
    test::XdndDrag drag(session(), {path, entry});
    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    // Between a and b: 58 points into the bar.
    ASSERT_TRUE(drag.moveTo(bar.mapToGlobal(QPoint(58, 29)))) << drag.errorMessage().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return controller.dropState().isPreview(); }));
    EXPECT_EQ(controller.dropState().index(), 1);
    EXPECT_EQ(controller.dropState().items().size(), 2u);
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return storedItems(profileId).size() == 4; }));
    const std::vector<DockItem> stored = storedItems(profileId);
    // Stops here on a wrong size, since the indexing below would run out of range.
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].id(), "app:org.example.a");
    // The dropped pair keeps its drag order at 1 and 2, moving b from 1 to 3.
    EXPECT_EQ(stored[1], DockItem::file(path, QStringLiteral("plan.txt")));
    EXPECT_EQ(stored[2].kind, DockItem::Kind::app);
    EXPECT_EQ(stored[2].applicationPath, entry);
    EXPECT_EQ(stored[3].id(), "app:org.example.b");
}

} // namespace
} // namespace quayline
