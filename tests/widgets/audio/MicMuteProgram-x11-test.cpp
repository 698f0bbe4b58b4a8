// The quayline program with a microphone tile on its bar, over a private sound server: a click on the tile mutes
// the default source, and a tile that shows no level opens no record stream.

#include "support/PrivateSoundServer.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <optional>

namespace quayline {
namespace {

class MicMuteProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        m_server.pactl({"set-default-source", "test_microphone"});
        m_server.pactl({"set-source-mute", "test_microphone", "0"});
    }
    test::PrivateSoundServer m_server;
    std::optional<test::ScopedEnvironmentVariable> m_address;
};

TEST_F(MicMuteProgramX11Test, a_click_on_the_microphone_tile_mutes_the_default_source) {
    // The default bar's first two stacks hold the microphone widget.
    m_address.emplace("PULSE_SERVER", m_server.address());
    const QString window =
        launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
               "\"widgetIds\": [\"micMute\"]}', '{\"id\": \"default-weather\", \"slotSize\": \"single\", "
               "\"widgetIds\": [\"micMute\"]}']");
    ASSERT_FALSE(window.isEmpty());
    // The tile's first read asks the server; once the program is its client, the tile shows the device it reports.
    ASSERT_TRUE(test::waitUntil([&] { return m_server.pactl({"list", "clients"}).contains("Quayline Pro"); },
                                test::helperStartTimeout));
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen));
    // Its face attaches as it shows; it shows no level, so nothing records.
    const QPoint firstTile = test::firstItemCentre(*bar);
    ASSERT_TRUE(session().run(
        "xdotool", {"mousemove", QString::number(firstTile.x()), QString::number(firstTile.y()), "click", "1"}));
    EXPECT_TRUE(test::waitUntil(
        [&] {
            return m_server.pactl({"get-source-mute", "test_microphone"}) == "Mute: yes";
        },
        test::helperStartTimeout));
    // The tile shows it: the muted glyph is red.
    const QRect tile(firstTile - QPoint(bar->height() / 2, bar->height() / 2), QSize(bar->height(), bar->height()));
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::colourCount(test::grabFramebuffer(session()), tile, QColor(255, 59, 48)) > 20; }));
    EXPECT_TRUE(m_server.pactl({"list", "short", "source-outputs"}).isEmpty());
}

} // namespace
} // namespace quayline
