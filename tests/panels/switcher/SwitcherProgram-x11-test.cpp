// The switcher of the built program on its first Alt+Tabs after the dock starts, as a user meets it: two xterms ("one",
// then "two", so "two" is in front) open before the dock, the window manager's own Alt+Tab taken out. Whether Alt is
// let go before the panel shows or long after it, and wherever the pointer rests, the window used before comes
// forward: the pointer selects a card only once it moves.

#include "support/EndProcess.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quayline::test {
namespace {

using namespace std::chrono_literals;
using Manager = XvfbSession::Options::Manager;

// Where the pointer rests while Alt+Tab is held: the panel's cards stand side by side, the current window's first.
enum class Rest { overTheFirstCard, overTheSecondCard, outsideThePanel };

struct HoldCase {
    std::string name;
    std::chrono::milliseconds hold; // from the press of Tab to the release of Alt
    Rest rest;
};

void PrintTo(const HoldCase& holdCase, std::ostream* out) {
    *out << holdCase.name;
}

class SwitcherProgram : public ProgramDockTest, public ::testing::WithParamInterface<HoldCase> {
protected:
    static void startUnder(Manager manager) {
        XvfbSession::Options options;
        options.manager = manager;
        options.managerAltTab = false;
        startSession(options);
    }

    void TearDown() override {
        xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
        ProgramDockTest::TearDown();
        for (QProcess* xterm : m_xterms)
            endProcess(*xterm);
    }

    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    std::optional<quint32> activeWindow() const {
        const auto out = session().run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
        bool ok = false;
        const quint32 window = out ? out->trimmed().toUInt(&ok) : 0;
        return ok ? std::optional<quint32>(window) : std::nullopt;
    }
    quint32 startXterm(const QString& title, const QString& geometry) {
        const XvfbSession::StartedClient client = session().startClientWindow(
            QStringLiteral("xterm"), {QStringLiteral("-T"), title, QStringLiteral("-geometry"), geometry});
        if (client.process) m_xterms.push_back(client.process);
        return client.window;
    }
    // The switcher's panel: a window of the program's, of a panel's size, other than the dock.
    std::optional<QRect> switcherPanel() const {
        for (const QString& window : visibleWindows()) {
            const QRect frame = windowFrame(session(), window);
            if (window != m_dock && frame.width() >= 200 && frame.height() >= 100) return frame;
        }
        return std::nullopt;
    }
    // The program's debug log, read as it stands.
    QByteArray debugLog() const { return m_folder.debugLog(); }
    // The key-down tap's states the log holds, oldest first: with it on, the program holds its Alt+Tab grab.
    QList<bool> keyDownTapStates() const {
        QList<bool> states;
        for (const QByteArray& line : debugLog().split('\n'))
            if (line.contains("[KeyboardInputRouter] key-down tap - ")) states.append(line.endsWith(" - on"));
        return states;
    }
    // Holds Alt down once the program watches the keyboard, and waits until it has said that the key-down tap is on,
    // which it says each time it sees a modifier of its shortcuts go down, and which grabs Alt+Tab. Nothing here touches the grabs: a trial
    // grab of Alt+Tab from outside takes the key from the program while it grabs it again.
    void pressAltUntilAltTabIsGrabbed() {
        ASSERT_TRUE(waitUntil([&] { return debugLog().contains("[Switcher] watching the keyboard"); },
                              helperStartTimeout))
            << "the switcher does not watch the keyboard" << switcherLog();
        const QList<bool> before = keyDownTapStates();
        // A tap still on holds the grab already (the program keeps it on after a session that a key ended while Alt
        // went up with it).
        const bool onAlready = !before.isEmpty() && before.back();
        ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("alt")}));
        ASSERT_TRUE(waitUntil([&] {
            const QList<bool> states = keyDownTapStates();
            return (onAlready || states.size() > before.size()) && !states.isEmpty() && states.back();
        })) << "the program did not see Alt go down" << switcherLog();
    }
    // The panel's frame, from a session that Escape ends, which changes nothing.
    void readThePanelOfASessionEndedByEscape(std::optional<QRect>& panel) {
        ASSERT_NO_FATAL_FAILURE(pressAltUntilAltTabIsGrabbed());
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        ASSERT_TRUE(waitUntil([&] { return (panel = switcherPanel()).has_value(); })) << "no switcher panel";
        ASSERT_TRUE(
            xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("keyup"), QStringLiteral("alt")}));
        ASSERT_TRUE(waitUntil([&] { return !switcherPanel(); })) << "Escape left the panel";
    }
    // What the program's debug log says of its switcher sessions.
    std::string switcherLog() const {
        std::string lines = "\n";
        for (const QByteArray& line : debugLog().split('\n'))
            if (line.contains("[Switcher]") || line.contains("[Panel]") || line.contains("key-down tap")) lines += line.toStdString() + '\n';
        return lines;
    }
    static QPoint restingPoint(const QRect& panel, Rest rest) {
        switch (rest) {
        case Rest::overTheFirstCard:
            return {panel.left() + panel.width() / 4, panel.center().y()};
        case Rest::overTheSecondCard:
            return {panel.left() + panel.width() * 3 / 4, panel.center().y()};
        case Rest::outsideThePanel:
            break;
        }
        return {std::max(panel.left() - 60, 5), std::max(panel.top() - 60, 5)};
    }

    // Two xterms, "one" and then "two" in front, and the program started after them.
    void startWithTwoXterms(quint32& one, quint32& two) {
        one = startXterm(QStringLiteral("one"), QStringLiteral("80x24+0+40"));
        two = startXterm(QStringLiteral("two"), QStringLiteral("80x24+560+320"));
        ASSERT_TRUE(one && two) << session().errorMessage().toStdString();
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(two)}));
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == two; }));
        m_dock = launch(QStringLiteral("'enableAltTabWindowSwitcher': True, 'debugModeEnabled': True"));
        ASSERT_FALSE(m_dock.isEmpty());
    }

    // The very first session after start, a quick tap let go before the panel shows.
    void theFirstQuickAltTabBringsThePreviousWindowForward() {
        quint32 one = 0;
        quint32 two = 0;
        ASSERT_NO_FATAL_FAILURE(startWithTwoXterms(one, two));
        ASSERT_NO_FATAL_FAILURE(pressAltUntilAltTabIsGrabbed());
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        // The user's own hold, not a wait for an effect.
        QThread::msleep(200);
        ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("alt")}));
        EXPECT_TRUE(waitUntil([&] { return activeWindow() == one; }))
            << "active " << activeWindow().value_or(0) << ", one " << one << ", two " << two << switcherLog();
    }

    // A session after one that Escape ended (which tells where the panel stands), held as long as the case says
    // with the pointer resting where it says.
    void anAltTabAfterAnEscapedOneBringsThePreviousWindowForward() {
        quint32 one = 0;
        quint32 two = 0;
        ASSERT_NO_FATAL_FAILURE(startWithTwoXterms(one, two));

        std::optional<QRect> panel;
        ASSERT_NO_FATAL_FAILURE(readThePanelOfASessionEndedByEscape(panel));
        ASSERT_EQ(activeWindow(), two) << "Escape changed the active window" << switcherLog();
        const QPoint rest = restingPoint(*panel, GetParam().rest);
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(rest.x()), QString::number(rest.y())}));

        ASSERT_NO_FATAL_FAILURE(pressAltUntilAltTabIsGrabbed());
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QElapsedTimer held;
        held.start();
        // Held this long, the panel is up before Alt goes.
        if (GetParam().hold >= 2s) {
            EXPECT_TRUE(waitUntil([&] { return switcherPanel().has_value(); }, GetParam().hold - 500ms))
                << "no panel while Alt was held";
        }
        // The user's own hold, not a wait for an effect.
        if (const qint64 left = GetParam().hold.count() - held.elapsed(); left > 0) QThread::msleep(left);
        ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("alt")}));

        EXPECT_TRUE(waitUntil([&] { return activeWindow() == one; }))
            << "active " << activeWindow().value_or(0) << ", one " << one << ", two " << two << switcherLog();
        EXPECT_TRUE(waitUntil([&] { return !switcherPanel(); })) << "the panel stayed";
    }

    QString m_dock;
    std::vector<QProcess*> m_xterms;
};

std::vector<HoldCase> holdCases() {
    std::vector<HoldCase> cases;
    const std::pair<const char*, std::chrono::milliseconds> holds[] = {
        {"Hold200ms", 200ms}, {"Hold700ms", 700ms}, {"Hold2s", 2s}};
    const std::pair<const char*, Rest> rests[] = {{"OverTheFirstCard", Rest::overTheFirstCard},
                                                  {"OverTheSecondCard", Rest::overTheSecondCard},
                                                  {"OutsideThePanel", Rest::outsideThePanel}};
    for (const auto& [holdName, hold] : holds)
        for (const auto& [restName, rest] : rests)
            cases.push_back({std::string(holdName) + restName, hold, rest});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<HoldCase>& info) {
    return info.param.name;
}

class SwitcherProgramUnderOpenbox : public SwitcherProgram {
public:
    static void SetUpTestSuite() { startUnder(Manager::openbox); }
};

TEST_P(SwitcherProgramUnderOpenbox, an_alt_tab_after_an_escaped_one_brings_the_previous_window_forward) {
    anAltTabAfterAnEscapedOneBringsThePreviousWindowForward();
}

TEST_F(SwitcherProgramUnderOpenbox, the_first_quick_alt_tab_after_start_brings_the_previous_window_forward) {
    theFirstQuickAltTabBringsThePreviousWindowForward();
}

INSTANTIATE_TEST_SUITE_P(Holds, SwitcherProgramUnderOpenbox, ::testing::ValuesIn(holdCases()), caseName);

class SwitcherProgramUnderXfwm4 : public SwitcherProgram {
public:
    static void SetUpTestSuite() { startUnder(Manager::xfwm4); }
};

TEST_P(SwitcherProgramUnderXfwm4, an_alt_tab_after_an_escaped_one_brings_the_previous_window_forward) {
    anAltTabAfterAnEscapedOneBringsThePreviousWindowForward();
}

TEST_F(SwitcherProgramUnderXfwm4, the_first_quick_alt_tab_after_start_brings_the_previous_window_forward) {
    theFirstQuickAltTabBringsThePreviousWindowForward();
}

INSTANTIATE_TEST_SUITE_P(Holds, SwitcherProgramUnderXfwm4, ::testing::ValuesIn(holdCases()), caseName);

class SwitcherProgramUnderFluxbox : public SwitcherProgram {
public:
    static void SetUpTestSuite() { startUnder(Manager::fluxbox); }
};

TEST_P(SwitcherProgramUnderFluxbox, an_alt_tab_after_an_escaped_one_brings_the_previous_window_forward) {
    anAltTabAfterAnEscapedOneBringsThePreviousWindowForward();
}

TEST_F(SwitcherProgramUnderFluxbox, the_first_quick_alt_tab_after_start_brings_the_previous_window_forward) {
    theFirstQuickAltTabBringsThePreviousWindowForward();
}

INSTANTIATE_TEST_SUITE_P(Holds, SwitcherProgramUnderFluxbox, ::testing::ValuesIn(holdCases()), caseName);

} // namespace
} // namespace quayline::test
