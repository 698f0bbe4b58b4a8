// The quayline program with a background sounds tile on its bar. The desktop has no background sounds to drive,
// so the tile shows its unavailable state and a click on it opens the panel that says so, instead of toggling.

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

class BackgroundSoundsProgramX11Test : public test::X11Test {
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
    QSet<QString> visibleWindows() const {
        const auto out =
            session().run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(m_program.processId())});
        if (!out) return {};
        const QStringList lines = QString::fromUtf8(*out).split(u'\n', Qt::SkipEmptyParts);
        return QSet<QString>(lines.begin(), lines.end());
    }

    test::PrivatePreferencesFolder m_folder;
    test::PrivateSessionBus m_bus;
    QProcess m_program;
};

TEST_F(BackgroundSoundsProgramX11Test, a_click_on_the_unavailable_tile_opens_its_panel) {
    ASSERT_TRUE(test::writeProgramPreferences(
        m_folder, "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                  "\"widgetIds\": [\"backgroundSounds\"]}']"));
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
    ASSERT_TRUE(m_program.waitForStarted());
    const QString window = test::waitForDockWindow(session(), m_program.processId());
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil([&] {
        bar = test::drawnPart(session(), window);
        return bar && bar->width() > bar->height();
    }));
    const QSet<QString> before = visibleWindows();
    const QPoint firstTile = test::firstItemCentre(*bar);
    ASSERT_TRUE(session().run(
        "xdotool", {"mousemove", QString::number(firstTile.x()), QString::number(firstTile.y()), "click", "1"}));
    QString panel;
    EXPECT_TRUE(test::waitUntil(
        [&] {
            for (const QString& id : visibleWindows())
                if (!before.contains(id)) panel = id;
            return !panel.isEmpty();
        },
        test::helperStartTimeout));
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
