/*
 * Checks that the media source fan lists installed sources first and places to add after them, and
 * that its buttons and menus change the stored list. The view reads and writes the fixture's
 * vector through callbacks, which also record dismissals and opened sources. Which sources count
 * as installed is decided by a lookup shared by the whole MediaSourceApplication class, so the
 * fixture sets it before a view is made and clears it afterwards.
 */
#include "dock/cells/NowPlayingMediaSourceFanOutView.h"

#include "dock/cells/FanOutArcStack.h"
#include "dock/cells/FanOutIconButton.h"
#include "platform/FileViewer.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

using namespace quayline;

// The fan over one installed source and two it no longer finds, with a picker that answers "d".
class MediaSourceFanOutViewTest : public ::testing::Test {
protected:
    MediaSourceFanOutViewTest() {
        MediaSourceApplication::setApplicationLookup(
            [](const QString& id) -> std::optional<platform::InstalledApplication> {
                // Only "a" and "d" are found, so the stored "gone" counts as uninstalled.
                if (id != "a" && id != "d") return std::nullopt;
                return platform::InstalledApplication{id, "/usr/share/applications/" + id + ".desktop", id.toUpper()};
            });
        stored = {{"a", "A"}, {"gone", "Gone"}};
    }
    // The lookup is static and captures nothing from the fixture, but it would carry over into
    // later tests of the same process.
    ~MediaSourceFanOutViewTest() override { MediaSourceApplication::setApplicationLookup({}); }

    std::unique_ptr<NowPlayingMediaSourceFanOutView> make() {
        NowPlayingMediaSourceFanOutView::Inputs inputs;
        inputs.sources.applications = [this] { return stored; };
        inputs.sources.setApplications = [this](std::vector<MediaSourceApplication> list) { stored = list; };
        inputs.sources.onDismiss = [this] { ++dismissals; };
        inputs.sources.open = [this](const DockItem& item) { opened << item.bundleIdentifier; };
        // The picker answers before it returns, so no dialog or wait is involved.
        inputs.sources.pickApplication = [](const QString&, std::function<void(std::optional<DockItem>)> done) {
            done(DockItem::app("d", "D"));
        };
        return std::make_unique<NowPlayingMediaSourceFanOutView>(desktop.platform(), std::move(inputs));
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    std::vector<MediaSourceApplication> stored;
    int dismissals = 0;
    QStringList opened;
};

TEST_F(MediaSourceFanOutViewTest, fans_out_the_installed_sources_then_places_to_add) {
    auto view = make();
    // One of the two stored sources is found, which gives one source slot followed by two empty
    // ones.
    EXPECT_EQ(view->stack()->inputs().slotIDs, std::vector<QString>({"source-a", "empty-0", "empty-1"}));
    EXPECT_EQ(view->stack()->inputs().label(0), QStringLiteral("A"));
    EXPECT_EQ(view->stack()->inputs().label(1), QStringLiteral("Add Media Source"));
    ASSERT_TRUE(view->button("source-a"));
    EXPECT_EQ(view->button("empty-1")->inputs().accessibilityName, QStringLiteral("Add Media Source"));

    view->button("source-a")->inputs().action();
    EXPECT_EQ(opened, QStringList({"a"}));
    EXPECT_EQ(dismissals, 1);

    view->button("empty-0")->inputs().action();
    // Lets queued work run before the list is read; it goes from "a", "gone" to "a", "d".
    QCoreApplication::processEvents();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].bundleIdentifier, "d") << "added, and the uninstalled source dropped";
}

TEST_F(MediaSourceFanOutViewTest, a_sources_menu_changes_or_removes_it) {
    auto view = make();
    std::unique_ptr<QMenu> menu(view->contextMenu({"a", "A"}));
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Change Source"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Remove"));
    actions[1]->trigger();
    // "gone" was stored too, so an empty list means that removing "a" also dropped the uninstalled
    // source.
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(dismissals, 1);

    stored = {{"a", "A"}};
    auto again = make();
    std::unique_ptr<QMenu> change(again->contextMenu({"a", "A"}));
    change->actions()[0]->trigger();
    QCoreApplication::processEvents();
    // Changing replaces the entry instead of adding one, so the size stays 1.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].bundleIdentifier, "d");
}

} // namespace
