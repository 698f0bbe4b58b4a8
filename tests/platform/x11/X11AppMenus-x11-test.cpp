// Menus read from exporters that answer by hand with what no toolkit would send: a menu that contains itself, more
// entries than one read holds, menus shared through sections along many paths, a later reply naming a menu being
// read, a dbusmenu item that holds its own id.
#include "platform/x11/X11AppMenus.h"

#include "support/EndProcess.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::AppMenuEntry;
using platform::x11::X11AppMenus;
using test::waitUntil;

std::size_t entryCount(const std::vector<AppMenuEntry>& entries) {
    std::size_t count = entries.size();
    for (const AppMenuEntry& entry : entries)
        count += entryCount(entry.children);
    return count;
}

class X11AppMenusX11Test : public test::X11PlatformTest {
public:
    static void SetUpTestSuite() {
        if (!s_bus) s_bus = std::make_unique<test::PrivateSessionBus>();
        X11Test::SetUpTestSuite();
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(s_bus->isRunning()) << s_bus->errorMessage().toStdString();
        X11PlatformTest::SetUp();
    }
    void TearDown() override {
        if (m_app) test::endProcess(*m_app);
        X11PlatformTest::TearDown();
    }

    // The process of the exporter in `mode` once it has exported its menus, or 0.
    pid_t startExporter(const char* mode) {
        const QString ready = m_files.filePath(QStringLiteral("ready"));
        const auto started = session().startClientWindow(QStringLiteral("/usr/bin/python3"),
                                                         {QStringLiteral(MENU_EXPORTER_APP), QString::fromLatin1(mode),
                                                          m_files.filePath(QStringLiteral("record")), ready});
        EXPECT_TRUE(started.process) << session().errorMessage().toStdString();
        if (!started.process) return 0;
        m_app = started.process;
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(ready); }, 20s)) << "the exporter did not get ready";
        return started.pid;
    }

    // The menus of the exporter in `mode`, once it has exported them.
    std::vector<AppMenuEntry> menusOf(const char* mode) {
        const pid_t pid = startExporter(mode);
        if (!pid) return {};
        std::optional<std::vector<AppMenuEntry>> menus;
        EXPECT_TRUE(waitUntil(
            [&] {
                menus = m_platform->appMenus().menuBar(pid);
                return menus.has_value();
            },
            20s));
        return menus.value_or(std::vector<AppMenuEntry>{});
    }

    static std::unique_ptr<test::PrivateSessionBus> s_bus;
    QTemporaryDir m_files;
    QProcess* m_app = nullptr;
};

std::unique_ptr<test::PrivateSessionBus> X11AppMenusX11Test::s_bus;

TEST_F(X11AppMenusX11Test, a_gtk_menu_that_contains_itself_is_read_once) {
    const std::vector<AppMenuEntry> menus = menusOf("gtk-loop");
    ASSERT_EQ(menus.size(), 4u);
    for (const AppMenuEntry& menu : menus) {
        EXPECT_TRUE(menu.hasSubmenu);
        EXPECT_TRUE(menu.children.empty()) << menu.title.toStdString();
    }
}

TEST_F(X11AppMenusX11Test, one_gtk_read_holds_at_most_the_entry_limit) {
    const std::vector<AppMenuEntry> menus = menusOf("gtk-wide");
    EXPECT_EQ(entryCount(menus), std::size_t(X11AppMenus::entryLimit));
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.front().title, QStringLiteral("Menu 0"));
    EXPECT_EQ(menus.front().children.size(), 110u);
}

TEST_F(X11AppMenusX11Test, gtk_sections_that_share_menus_count_against_the_entry_limit) {
    const std::vector<AppMenuEntry> menus = menusOf("gtk-sections");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_LE(entryCount(menus), std::size_t(X11AppMenus::entryLimit));
    ASSERT_FALSE(menus.front().children.empty());
    EXPECT_EQ(menus.front().children.front().title, QStringLiteral("Leaf 0"));
}

TEST_F(X11AppMenusX11Test, a_later_gtk_reply_that_names_a_menu_being_read_leaves_it_as_first_read) {
    const std::vector<AppMenuEntry> menus = menusOf("gtk-rewrite");
    ASSERT_EQ(menus.size(), 1u);
    const std::vector<AppMenuEntry>& file = menus.front().children;
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].title, QStringLiteral("Open"));
    ASSERT_EQ(file[0].children.size(), 1u);
    EXPECT_EQ(file[0].children[0].title, QStringLiteral("Inner"));
    EXPECT_EQ(file[1].title, QStringLiteral("After"));
}

TEST_F(X11AppMenusX11Test, a_dbusmenu_layout_is_bounded_and_an_item_of_its_own_id_is_not_expanded) {
    const std::vector<AppMenuEntry> menus = menusOf("dbusmenu-flood");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_LE(entryCount(menus), std::size_t(X11AppMenus::entryLimit));
    ASSERT_FALSE(menus.front().children.empty());
    const AppMenuEntry& again = menus.front().children.front();
    EXPECT_EQ(again.title, QStringLiteral("File again"));
    EXPECT_TRUE(again.children.empty());
}

// Each call answered late, but within its own time-out: the reading as a whole ends at its deadline, so that a
// slow application holds a reading thread no longer than that.
TEST_F(X11AppMenusX11Test, a_reading_whose_calls_each_answer_late_ends_at_its_deadline) {
    const pid_t pid = startExporter("gtk-slow");
    ASSERT_NE(pid, 0);
    // Until the window manager lists the exporter's window a reading finds no window and ends at once.
    qint64 took = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            QElapsedTimer timer;
            timer.start();
            EXPECT_FALSE(m_platform->appMenus().menuBar(pid)) << "read in " << timer.elapsed() << " ms";
            took = timer.elapsed();
            return took >= 1000;
        },
        30s));
    EXPECT_GE(took, platform::AppMenus::readingTimeout.count() - 100);
    EXPECT_LT(took, platform::AppMenus::readingTimeout.count() + 1500);
}

} // namespace
} // namespace quayline
