// The quayline program with a daily agenda tile on its bar: a press held on the tile opens the agenda panel, and
// a click on a reminders tile opens the reminders panel. Without a calendar service on the private bus the day
// reads as empty and reminders access as off.

#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramDock.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include <optional>

namespace quayline {
namespace {

class DailyAgendaProgramX11Test : public test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
    }
    void TearDown() override {
        if (m_program.state() == QProcess::NotRunning) return;
        m_program.terminate();
        if (!m_program.waitForFinished(10000)) m_program.kill();
        m_program.waitForFinished(5000);
    }
    QSet<QString> visibleWindows() const { return test::visibleWindows(session(), m_program.processId()); }

    test::PrivatePreferencesFolder m_folder;
    test::PrivateSessionBus m_bus;
    QProcess m_program;
};

TEST_F(DailyAgendaProgramX11Test, a_long_press_on_the_agenda_tile_opens_its_panel) {
    ASSERT_TRUE(test::writeProgramPreferences(
        m_folder, "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                  "\"widgetIds\": [\"dailyAgenda\"]}']"));
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
    ASSERT_TRUE(m_program.waitForStarted());
    const QString window = test::waitForDockWindow(session(), m_program.processId());
    ASSERT_FALSE(window.isEmpty());
    // The bar comes to rest before its first item is found: half a thickness in is the edge between the profile
    // tile and the agenda tile, where a press may reach neither.
    const std::optional<QRect> bar = test::settledBar(session(), window);
    ASSERT_TRUE(bar);
    const QSet<QString> before = visibleWindows();
    const QPoint firstTile = test::firstItemCentre(*bar);
    // The pointer first, and the bar's magnification at rest, so the held press does not move over the tile.
    ASSERT_TRUE(
        session().run("xdotool", {"mousemove", QString::number(firstTile.x()), QString::number(firstTile.y())}));
    ASSERT_TRUE(test::settledBar(session(), window));
    ASSERT_TRUE(session().run("xdotool", {"mousedown", "1"}));
    const QString panel = test::waitForNewWindow(session(), m_program.processId(), before);
    EXPECT_FALSE(panel.isEmpty()) << "the held press opens the panel";
    ASSERT_TRUE(session().run("xdotool", {"mouseup", "1"}));
    // The release that ends the long press is no click: the panel stays.
    ASSERT_TRUE(
        session().run("xdotool", {"mousemove", QString::number(firstTile.x() + 1), QString::number(firstTile.y())}));
    EXPECT_FALSE(test::waitUntil([&] { return !visibleWindows().contains(panel); }, std::chrono::seconds(2)))
        << "the release closed the panel";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(DailyAgendaProgramX11Test, a_click_on_the_reminders_tile_opens_its_panel) {
    ASSERT_TRUE(test::writeProgramPreferences(
        m_folder, "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                  "\"widgetIds\": [\"reminders\"]}']"));
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
    ASSERT_TRUE(m_program.waitForStarted());
    const QString window = test::waitForDockWindow(session(), m_program.processId());
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> bar = test::settledBar(session(), window);
    ASSERT_TRUE(bar);
    const QSet<QString> before = visibleWindows();
    const QPoint firstTile = test::firstItemCentre(*bar);
    ASSERT_TRUE(session().run(
        "xdotool", {"mousemove", QString::number(firstTile.x()), QString::number(firstTile.y()), "click", "1"}));
    EXPECT_FALSE(test::waitForNewWindow(session(), m_program.processId(), before).isEmpty());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
