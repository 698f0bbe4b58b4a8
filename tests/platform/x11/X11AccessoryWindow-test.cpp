/*
 * Runs a real window on a test X display and reads its _NET_WM_STATE back through xprop, to check
 * what X11AppLifecycle::markAccessoryWindow() does to it. One parameterised test covers a window
 * left unmarked, marked before show() and marked after it. The window also carries Qt's
 * stay-on-top state, so the test sees whether marking adds to the states or replaces them. State
 * changes arrive asynchronously, hence the polling with waitUntil().
 */
#include "platform/x11/X11AppLifecycle.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QWindow>

using platform::x11::X11AppLifecycle;
using namespace std::chrono_literals;

namespace {

enum class Marking { none, beforeShow, afterShow };

class X11AccessoryWindow : public quayline::test::X11Test, public ::testing::WithParamInterface<Marking> {
protected:
    // Gives xprop's text output as it is. A failed run yields empty text, so the contains() checks
    // made on it are false.
    static QString netWmState(WId window) {
        return QString::fromUtf8(session()
                                     .run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                                    QStringLiteral("_NET_WM_STATE")})
                                     .value_or(QByteArray()));
    }

    static bool skipsTaskbarAndPager(WId window) {
        const QString state = netWmState(window);
        return state.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")) &&
               state.contains(QLatin1String("_NET_WM_STATE_SKIP_PAGER"));
    }
};

TEST_P(X11AccessoryWindow, only_a_marked_window_skips_the_taskbar_and_the_pager) {
    const Marking marking = GetParam();
    X11AppLifecycle lifecycle(QDBusConnection::sessionBus(), QStringLiteral("com.vovudidazov.quayline"));
    QWindow window;
    window.resize(200, 120);
    window.setFlag(Qt::WindowStaysOnTopHint); // a state of Qt's own, which must survive
    // Qt has not created the native window at this point; show() does that.
    if (marking == Marking::beforeShow) lifecycle.markAccessoryWindow(&window);
    window.show();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return window.isExposed(); }, 15s));
    if (marking == Marking::afterShow) lifecycle.markAccessoryWindow(&window);
    // Besides checking Qt's state, this proves that xprop can read the property, so the negative
    // check for the unmarked window below does not pass merely on empty output.
    ASSERT_TRUE(quayline::test::waitUntil(
        [&] { return netWmState(window.winId()).contains(QLatin1String("_NET_WM_STATE_ABOVE")); }, 15s));
    if (marking == Marking::none) {
        EXPECT_FALSE(netWmState(window.winId()).contains(QLatin1String("SKIP_")));
    } else {
        EXPECT_TRUE(quayline::test::waitUntil([&] { return skipsTaskbarAndPager(window.winId()); }, 15s))
            << netWmState(window.winId()).toStdString();
        // Read again once both skip states are there: a mark that overwrote the whole property
        // would have dropped this state by now.
        EXPECT_TRUE(netWmState(window.winId()).contains(QLatin1String("_NET_WM_STATE_ABOVE")));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, X11AccessoryWindow,
                         ::testing::Values(Marking::none, Marking::beforeShow, Marking::afterShow),
                         [](const ::testing::TestParamInfo<Marking>& info) {
                             switch (info.param) {
                             case Marking::none:
                                 return std::string("Unmarked");
                             case Marking::beforeShow:
                                 return std::string("MarkedBeforeShow");
                             case Marking::afterShow:
                                 return std::string("MarkedAfterShow");
                             }
                             // Needed because control can leave the switch when the value matches
                             // no case.
                             return std::string();
                         });

} // namespace
