#include "tunewell/SettingsWindow.h"

#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/X11ServerProbe.h"
#include "tunewell/SettingsKit.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <functional>

namespace tunewell {
namespace {

using quayline::test::waitUntil;

// Counts the W presses that reach the window, to know a chord arrived even when it does nothing.
class KeyWitness : public QObject {
public:
    int presses = 0;      // of W
    int laterPresses = 0; // of F12, a key the window does nothing with
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_W) ++presses;
        if (key == Qt::Key_F12 && presses > 0) ++laterPresses;
        return false;
    }
};

// Runs its work once, on the first real expose of the window it watches and before the window's own handling of it:
// a program slow to get there (the first paint of its content) while the user goes on.
class SlowFirstExpose : public QObject {
public:
    std::function<void()> meanwhile;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && meanwhile)
            std::exchange(meanwhile, nullptr)();
        return false;
    }
};

// Runs its work once, as the program is about to hear that the server mapped the window: before Qt handles the map,
// and so before any event that came after it.
class BeforeTheMapIsHeard : public QAbstractNativeEventFilter {
public:
    quint32 window = 0;
    std::function<void()> meanwhile;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !meanwhile) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
            reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window)
            std::exchange(meanwhile, nullptr)();
        return false;
    }
};

// One screen split into two monitors side by side, the settings window manager of the kit on the real desktop,
// and a focused xterm in front.
class SettingsWindowX11Test : public quayline::test::X11PlatformTest {
public:
    static void SetUpTestSuite() {
        startSession({.width = 1600, .height = 1000, .monitors = {QRect(0, 0, 800, 1000), QRect(800, 0, 800, 1000)}});
    }

protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsKit::install({.scheduler = &m_platform->scheduler(),
                              .displays = &m_platform->displays(),
                              .frontProcess = &m_platform->frontProcess()});
        ASSERT_EQ(m_platform->displays().displays().size(), 2);
        m_manager = std::make_unique<SettingsWindowManager>(
            QStringLiteral("Kit Settings"), true,
            [this] {
                auto* content = new QWidget;
                m_field = new QLineEdit(content);
                (new QVBoxLayout(content))->addWidget(m_field);
                m_contents.append(content);
                return content;
            },
            QSize(800, 600), QSize(760, 520));
        const auto term = session().startClientWindow(QStringLiteral("xterm"), {});
        ASSERT_NE(term.window, 0u) << session().errorMessage().toStdString();
        m_xterm = term.window;
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_xterm; }));
    }
    void TearDown() override {
        m_manager.reset();
        SettingsKit::uninstall();
        X11PlatformTest::TearDown();
    }

    bool tool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    QString property(quint32 window, const char* name) const {
        const auto out = session().run(QStringLiteral("xprop"),
                                       {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name)});
        return out ? QString::fromUtf8(*out) : QString();
    }
    quint32 activeWindow() const {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        const auto match =
            QRegularExpression(QStringLiteral("# (0x[0-9a-f]+)")).match(out ? QString::fromUtf8(*out) : QString());
        return match.hasMatch() ? match.captured(1).toUInt(nullptr, 16) : 0;
    }
    static int number(const QString& text, const QString& pattern) {
        const auto match = QRegularExpression(pattern).match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    QRect clientArea(quint32 window) const {
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        const QString info = out ? QString::fromUtf8(*out) : QString();
        return {number(info, QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")),
                number(info, QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")),
                number(info, QStringLiteral("Width:\\s+(\\d+)")), number(info, QStringLiteral("Height:\\s+(\\d+)"))};
    }
    // The client's area grown by _NET_FRAME_EXTENTS (left, right, top, bottom); none before the manager set them.
    std::optional<QRect> outerFrame(quint32 window) const {
        const auto m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                           .match(property(window, "_NET_FRAME_EXTENTS"));
        if (!m.hasMatch()) return std::nullopt;
        return clientArea(window).adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(),
                                           m.captured(4).toInt());
    }
    // Centred within a pixel (odd decorations halve unevenly).
    bool centredIn(quint32 window, const QRectF& area) const {
        const std::optional<QRect> frame = outerFrame(window);
        if (!frame) return false;
        const QPointF offset = QRectF(*frame).center() - area.center();
        return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
    }
    quint32 shownWindow() {
        m_manager->show();
        SettingsWindow* window = m_manager->window();
        if (!window) return 0;
        const auto id = quint32(window->winId());
        return waitUntil([&] { return activeWindow() == id; }) ? id : 0;
    }
    // Polls without running the event loop: the program hears nothing the server sends it meanwhile.
    static bool blockedUntil(const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(std::chrono::seconds(20));
        while (!condition())
            if (deadline.hasExpired()) return false;
        return true;
    }
    // Shows the window and runs `meanwhile` inside its first expose, before the window's own handling of it (the
    // filter installed last runs first); false when the window never showed.
    bool showSlowToSeeItsMap(const std::function<void()>& meanwhile) {
        m_manager->show();
        QWindow* handle = m_manager->window()->windowHandle();
        SlowFirstExpose slow;
        slow.meanwhile = meanwhile;
        handle->installEventFilter(&slow);
        const bool exposed = waitUntil([&] { return handle->isExposed(); });
        handle->removeEventFilter(&slow);
        return exposed && !slow.meanwhile;
    }
    // Once the program's answer to its map, asked for at its first expose, has come: the front process answers in
    // the order asked.
    bool programDecided(quint32 window) {
        bool answered = false;
        m_platform->frontProcess().whenFocusKnown(window, [&](bool) { answered = true; });
        return waitUntil([&] { return answered; });
    }
    bool isViewable(quint32 window) const {
        return session()
            .run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
            .value_or(QByteArray())
            .contains("IsViewable");
    }
    int liveContents() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(std::count_if(m_contents.cbegin(), m_contents.cend(), [](const auto& c) { return !c.isNull(); }));
    }

    std::unique_ptr<SettingsWindowManager> m_manager;
    QList<QPointer<QWidget>> m_contents;
    QPointer<QLineEdit> m_field;
    quint32 m_xterm = 0;
};

TEST_F(SettingsWindowX11Test, maps_centred_on_the_monitor_under_the_pointer_close_only_and_active_over_the_xterm) {
    // The xterm reserves a 40-pixel band along the top of the right monitor, as a panel does: the window centres in
    // the visible frame that leaves, not in the monitor.
    ASSERT_TRUE(
        session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(m_xterm), QStringLiteral("-f"),
                                                QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("32c"),
                                                QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
                                                QStringLiteral("0, 0, 40, 0, 0, 0, 0, 0, 800, 1599, 0, 0")}));
    QRectF visible;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& display : m_platform->displays().displays())
            if (display.frame == QRectF(800, 0, 800, 1000)) visible = display.visibleFrame;
        return visible.height() < 1000;
    })) << "the band is cut from the right monitor";
    EXPECT_EQ(visible, QRectF(800, 0, 800, 960)) << "origin at the bottom left";
    ASSERT_TRUE(tool({QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("300")}));
    const quint32 window = shownWindow();
    ASSERT_NE(window, 0u) << "the kit window became _NET_ACTIVE_WINDOW over the focused xterm";
    EXPECT_TRUE(waitUntil([&] { return centredIn(window, QRectF(800, 40, 800, 960)); }))
        << "frame " << outerFrame(window).value_or(QRect()).x() << "," << outerFrame(window).value_or(QRect()).y();
    // Sized so that the manager's frame too fits the monitor's visible frame.
    EXPECT_TRUE(QRect(800, 40, 800, 960).contains(outerFrame(window).value_or(QRect())));
    EXPECT_EQ(clientArea(window).height(), 600);

    // Motif hints: flags, functions, decorations. Close and move, no minimize or maximize, not "all but".
    const auto hints = QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"))
                           .match(property(window, "_MOTIF_WM_HINTS"));
    ASSERT_TRUE(hints.hasMatch()) << property(window, "_MOTIF_WM_HINTS").toStdString();
    const uint functions = hints.captured(2).toUInt(nullptr, 16);
    const uint decorations = hints.captured(3).toUInt(nullptr, 16);
    EXPECT_TRUE(functions & 0x20) << "close";
    EXPECT_FALSE(functions & (0x1 | 0x8 | 0x10)) << "no minimize or maximize";
    EXPECT_TRUE(decorations & 0x8) << "a title bar";
    EXPECT_FALSE(decorations & (0x1 | 0x20 | 0x40)) << "no minimize or maximize button";
    // A document window: it stays in the taskbar.
    EXPECT_FALSE(property(window, "_NET_WM_STATE").contains(QLatin1String("SKIP_TASKBAR")));
    EXPECT_TRUE(property(window, "WM_NAME").contains(QLatin1String("Kit Settings")));
}

TEST_F(SettingsWindowX11Test, a_resize_below_the_minimum_is_held_at_it) {
    const quint32 window = shownWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(
        tool({QStringLiteral("windowsize"), QString::number(window), QStringLiteral("500"), QStringLiteral("900")}));
    EXPECT_TRUE(waitUntil([&] { return clientArea(window).size() == QSize(760, 900); }))
        << clientArea(window).width() << "x" << clientArea(window).height();
}

// The window manager can hand the window to the user, mapped and framed, before the program has seen it mapped;
// a resize in that gap is the user's, not undone once the program sees its decorations.
TEST_F(SettingsWindowX11Test, a_resize_before_the_program_sees_its_map_is_kept) {
    m_manager->show();
    const auto window = quint32(m_manager->window()->winId());
    BeforeTheMapIsHeard early;
    early.window = window;
    bool resized = false;
    early.meanwhile = [&] {
        resized = blockedUntil([&] { return isViewable(window); }) &&
                  tool({QStringLiteral("windowsize"), QString::number(window), QStringLiteral("500"),
                        QStringLiteral("900")}) &&
                  blockedUntil([&] { return clientArea(window).size() == QSize(760, 900); });
    };
    qApp->installNativeEventFilter(&early);
    QWindow* handle = m_manager->window()->windowHandle();
    const bool exposed = waitUntil([&] { return handle->isExposed(); });
    qApp->removeNativeEventFilter(&early);
    ASSERT_TRUE(exposed && resized) << "the user resized the window before the program heard of its map";
    // Settled: the program has seen its map and asks for no other size than the server has.
    ASSERT_TRUE(waitUntil([&] { return m_manager->window()->size() == clientArea(window).size(); }));
    EXPECT_EQ(clientArea(window).size(), QSize(760, 900))
        << clientArea(window).width() << "x" << clientArea(window).height();
}

// openbox makes a window it maps active; a program slow to handle its first expose (the first paint of its content)
// may go on only after the user has gone back to another window: the activation due once the window shows does not
// take the focus back.
TEST_F(SettingsWindowX11Test, a_window_the_manager_activated_as_it_mapped_it_leaves_a_later_choice_alone) {
    quint32 window = 0;
    bool wentBack = false;
    ASSERT_TRUE(showSlowToSeeItsMap([&] {
        window = quint32(m_manager->window()->winId());
        wentBack = blockedUntil([&] { return activeWindow() == window; }) &&
                   tool({QStringLiteral("windowactivate"), QString::number(m_xterm)}) &&
                   blockedUntil([&] { return activeWindow() == m_xterm; });
    }));
    ASSERT_TRUE(wentBack) << "the manager activated the window as it mapped it, and the xterm was activated then";
    // What the program posted on hearing the map runs before it is asked whether it has decided.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(programDecided(window));
    // The manager has handled what the program sent it once it answers a later request.
    quayline::test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(waitUntil([&] { return probe.managerAnsweredFrameExtents(); }));
    const auto focused =
        session().run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    EXPECT_EQ(focused.value_or(QByteArray()).trimmed().toUInt(), m_xterm) << "the focus went back to the window";
    EXPECT_EQ(activeWindow(), m_xterm);
}

TEST_F(SettingsWindowX11Test, ctrl_w_closes_and_destroys_the_content_but_ctrl_shift_w_does_not) {
    const quint32 window = shownWindow();
    ASSERT_NE(window, 0u);
    KeyWitness witness;
    m_manager->window()->windowHandle()->installEventFilter(&witness);
    ASSERT_TRUE(tool({QStringLiteral("key"), QStringLiteral("ctrl+shift+w")}));
    ASSERT_TRUE(waitUntil([&] { return witness.presses == 1; })) << "the chord reached the window";
    // A key sent after it arrives in a later turn of the event loop, after any close the chord put off.
    ASSERT_TRUE(tool({QStringLiteral("key"), QStringLiteral("F12")}));
    ASSERT_TRUE(waitUntil([&] { return witness.laterPresses == 1; })) << "the next key reached the window";
    EXPECT_TRUE(m_manager->isVisible());
    EXPECT_EQ(liveContents(), 1);

    ASSERT_TRUE(tool({QStringLiteral("key"), QStringLiteral("ctrl+w")}));
    EXPECT_TRUE(waitUntil([&] { return !m_manager->isVisible() && liveContents() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return !isViewable(window); })) << "unmapped";
}

TEST_F(SettingsWindowX11Test, a_reopen_after_a_resize_restores_the_size_recentres_and_starts_fresh) {
    ASSERT_TRUE(tool({QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("300")}));
    const quint32 window = shownWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(tool({QStringLiteral("type"), QStringLiteral("abc")}));
    ASSERT_TRUE(waitUntil([&] { return m_field && m_field->text() == QLatin1String("abc"); }));
    ASSERT_TRUE(
        tool({QStringLiteral("windowsize"), QString::number(window), QStringLiteral("1000"), QStringLiteral("700")}));
    ASSERT_TRUE(waitUntil([&] { return clientArea(window).size() == QSize(1000, 700); }));
    m_manager->close();
    ASSERT_TRUE(waitUntil([&] { return liveContents() == 0; }));

    // Back in front of the xterm, the pointer now on the other monitor.
    ASSERT_TRUE(tool({QStringLiteral("windowactivate"), QString::number(m_xterm)}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_xterm; }));
    ASSERT_TRUE(tool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("500")}));
    SettingsWindow* kitWindow = m_manager->window();
    // Closing lets go of the X window; the kit window object stays and maps a new one.
    const quint32 reopened = shownWindow();
    ASSERT_NE(reopened, 0u) << "active again";
    EXPECT_EQ(m_manager->window(), kitWindow);
    // The first size again, narrowed only as far as the manager's frame needs to fit the 800-pixel monitor.
    EXPECT_TRUE(waitUntil([&] {
        const QSize size = clientArea(reopened).size();
        return size.height() == 600 && size.width() <= 800 && size.width() >= 780;
    }));
    EXPECT_TRUE(waitUntil([&] { return centredIn(reopened, QRectF(0, 0, 800, 1000)); }));
    ASSERT_TRUE(m_field);
    EXPECT_TRUE(m_field->text().isEmpty()) << "fresh content";
    EXPECT_EQ(m_contents.size(), 2);
}

} // namespace
} // namespace tunewell
