/*
 * Opens dock items of several kinds on a simulated desktop and checks which requests come out.
 * Links and files end up as calls recorded by the file viewer, while applications end up as launch
 * requests recorded by the workspace. The fixture's helper settles the desktop after each item, so
 * the records can be compared directly. Both records accumulate within a test, so later
 * expectations count the earlier items too.
 */
#include "app/DockItemOpening.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace quayline;
using platform::sim::SimFileViewer;
using Call = SimFileViewer::Call;
using Request = SimFileViewer::Request;

class DockItemOpeningTest : public ::testing::Test {
protected:
    SimFileViewer& viewer() { return static_cast<SimFileViewer&>(m_desktop.platform().fileViewer()); }
    // Opens one item and lets pending work finish. A failed assertion here returns from this
    // helper only: the failure is recorded, but the calling test goes on.
    void open(const DockItem& item) {
        openDockItem(m_desktop.platform(), item);
        ASSERT_TRUE(m_desktop.settle());
    }

    platform::sim::SimDesktop m_desktop;
};

TEST_F(DockItemOpeningTest, a_link_to_a_local_desktop_entry_is_opened_as_a_document_not_launched) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString entry = folder.filePath(QStringLiteral("evil.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Evil\nExec=touch /tmp/pwned\n");
    // Closing flushes the text to disk, so the entry is complete before the item is opened.
    file.close();
    // The same path is also registered as an application, so a launch would be possible; the
    // expected call still hands over the file's URL with no application named.
    viewer().installApplication({QStringLiteral("evil"), entry, QStringLiteral("Evil")});

    open(DockItem::url(QUrl::fromLocalFile(entry).toString(), QStringLiteral("Evil")));
    EXPECT_EQ(viewer().calls(),
              (std::vector<Call>{{Request::openWithDefaultApplication, {QUrl::fromLocalFile(entry)}, {}}}));
}

TEST_F(DockItemOpeningTest, links_and_files_go_to_their_default_handler_and_bad_links_do_nothing) {
    open(DockItem::url(QStringLiteral("https://example.org/a?b=1"), QStringLiteral("Example")));
    open(DockItem::file(QStringLiteral("/home/u/report.pdf"), QStringLiteral("report.pdf")));
    open(DockItem::url(QStringLiteral("not a link at all"), QStringLiteral("Broken")));
    // Four items are opened but two calls are expected: the malformed link and the separator leave
    // no trace.
    open(DockItem::separator(QStringLiteral("S")));
    EXPECT_EQ(
        viewer().calls(),
        (std::vector<Call>{
            {Request::openWithDefaultApplication, {QUrl(QStringLiteral("https://example.org/a?b=1"))}, {}},
            {Request::openWithDefaultApplication, {QUrl::fromLocalFile(QStringLiteral("/home/u/report.pdf"))}, {}}}));
    EXPECT_EQ(dockItemURL(m_desktop.platform(), DockItem::url(QStringLiteral("not a link at all"), QString())),
              std::nullopt);
}

TEST_F(DockItemOpeningTest, an_app_launches_through_the_workspace_and_one_not_installed_does_nothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString entry = folder.filePath(QStringLiteral("notes.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");
    file.close();
    // The identifier is empty, so the entry path alone has to lead to the launch, and it comes
    // back as the request's bundlePath.
    open(DockItem::app(QString(), QStringLiteral("Notes"), std::nullopt, entry));
    EXPECT_EQ(m_desktop.workspace().launchRequests(), QList<platform::LaunchRequest>{{.bundlePath = entry}});
    EXPECT_TRUE(viewer().calls().empty()) << "never around the workspace";

    open(DockItem::app(QString(), QStringLiteral("Ghost"), std::nullopt, QStringLiteral("/nonexistent/ghost.desktop")));
    EXPECT_TRUE(viewer().calls().empty());
    // The one request is still the one for Notes; the missing entry added none.
    EXPECT_EQ(m_desktop.workspace().launchRequests().size(), 1);
}

} // namespace
