#include "platform/x11/X11Displays.h"

#include "platform/EdidParser.h"

#include "support/EndProcess.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>
#include <QWindow>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

using platform::DisplayInfo;
using platform::x11::X11Displays;
using quayline::test::waitUntil;

namespace {

// An unusual size, so that a test that ended up on another display would notice.
class X11DisplaysTest : public quayline::test::X11Test {
public:
    static void SetUpTestSuite() { startSession({.width = 1024, .height = 640}); }
};

TEST_F(X11DisplaysTest, application_runs_on_the_private_display) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 640));

    QWidget window;
    const QString title = QStringLiteral("x11-fixture-%1").arg(QCoreApplication::applicationPid());
    window.setWindowTitle(title);
    window.resize(200, 100);
    window.show();
    EXPECT_TRUE(waitUntil([&] {
        return session()
            .run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')})
            .has_value();
    })) << "the window is not mapped on "
        << session().display().toStdString();
}

// openbox answers _NET_REQUEST_FRAME_EXTENTS: the frame is known while the window is still unmapped, and stays once
// it is mapped in it.
TEST_F(X11DisplaysTest, tells_the_frame_the_manager_will_put_around_a_window_before_it_maps_it) {
    X11Displays displays;
    QWidget window;
    window.resize(200, 100);
    const auto id = quint32(window.winId());
    EXPECT_EQ(displays.frameExtents(id), std::nullopt);
    QSignalSpy told(&displays, &platform::Displays::frameExtentsChanged);
    const auto toldOfIt = [&] {
        return std::any_of(told.cbegin(), told.cend(),
                           [&](const QList<QVariant>& arguments) { return arguments.at(0).value<quint32>() == id; });
    };
    ASSERT_TRUE(displays.requestFrameExtents(id));
    ASSERT_TRUE(waitUntil(toldOfIt)) << "no frame told";
    const std::optional<QMargins> frame = displays.frameExtents(id);
    ASSERT_TRUE(frame.has_value());
    EXPECT_GT(frame->top(), frame->bottom()) << "no title bar";
    EXPECT_FALSE(window.isVisible());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    EXPECT_EQ(displays.frameExtents(id), frame);
}

TEST_F(X11DisplaysTest, reports_the_screen_bottom_left_origin_and_follows_the_work_area) {
    X11Displays displays;
    const auto all = displays.displays();
    ASSERT_EQ(all.size(), 1);
    const DisplayInfo screen = all.first();
    EXPECT_EQ(screen.frame, QRectF(0, 0, 1024, 640));
    EXPECT_EQ(screen.visibleFrame, QRectF(0, 0, 1024, 640));
    EXPECT_TRUE(screen.isMain);
    EXPECT_EQ(screen.vendorNumber, 0u) << "Xvfb has no EDID";
    EXPECT_TRUE(screen.uuid.isEmpty());
    EXPECT_EQ(displays.mainDisplay(), screen);
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("300")}));
    EXPECT_EQ(displays.displayUnderPointer(), screen);

    // A panel along the top edge takes 30 pixels: Qt's top-left available area starts at y = 30,
    // the bottom-left-origin visible frame still starts at y = 0 and ends 30 pixels short of the top.
    QSignalSpy changed(&displays, &platform::Displays::displaysChanged);
    ASSERT_TRUE(session().startClient(
        QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"),
                                   QStringLiteral("30"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")}))
        << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return displays.displays().value(0).visibleFrame.height() == 610; }));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 30, 1024, 610));
    EXPECT_EQ(displays.displays().value(0).visibleFrame, QRectF(0, 0, 1024, 610));
    EXPECT_EQ(displays.displays().value(0).frame, QRectF(0, 0, 1024, 640));
}

// A band of ours moves the work area, and with it Qt's available geometry, but no visible frame: were it announced,
// the docks would be rebuilt, give their band up and reserve it again, and the manager would fit every maximized
// window twice over.
TEST_F(X11DisplaysTest, our_own_band_moves_the_work_area_but_is_no_change_of_the_displays) {
    X11Displays displays;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A panel another test left along the top may stand.
    const QRect available = screen->availableGeometry();
    ASSERT_EQ(available.bottom(), 639);
    const QRectF visible = displays.displays().value(0).visibleFrame;
    QSignalSpy changed(&displays, &platform::Displays::displaysChanged);
    // Whatever was posted for what Qt has seen so far has run once a call queued after it has.
    const auto settle = [] {
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; }, Qt::QueuedConnection);
        return waitUntil([&] { return ran; });
    };
    // Bottom-left origin: the bottom 60 rows.
    displays.reserveBand(QStringLiteral("dock"),
                         platform::ReservedBand{platform::ReservedBand::Edge::bottom, QRectF(0, 0, 1024, 60)});
    ASSERT_TRUE(waitUntil([&] { return screen->availableGeometry() == available.adjusted(0, 0, 0, -60); }))
        << "the manager kept no band: the available area ends at y = " << screen->availableGeometry().bottom() + 1;
    ASSERT_TRUE(settle());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(displays.displays().value(0).visibleFrame, visible);

    displays.reserveBand(QStringLiteral("dock"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return screen->availableGeometry() == available; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(changed.count(), 0);
}

// The manager's list of what it answers is read once and followed when the manager writes it again.
TEST_F(X11DisplaysTest, asks_for_the_frame_only_while_the_manager_lists_that_it_answers) {
    X11Displays displays;
    QWidget window;
    const auto id = quint32(window.winId());
    ASSERT_TRUE(displays.requestFrameExtents(id));
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 14, "_NET_SUPPORTED"), nullptr);
    ASSERT_TRUE(atom);
    const xcb_atom_t supported = atom->atom;
    std::free(atom);
    auto* listed = xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    ASSERT_TRUE(listed);
    const QByteArray all(static_cast<const char*>(xcb_get_property_value(listed)),
                         xcb_get_property_value_length(listed));
    std::free(listed);
    const auto write = [&](const QByteArray& atoms) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, supported, XCB_ATOM_ATOM, 32, uint32_t(atoms.size() / 4),
                            atoms.constData());
        xcb_flush(c);
    };
    write(all.left(4));
    EXPECT_TRUE(waitUntil([&] { return !displays.requestFrameExtents(id); }));
    write(all);
    EXPECT_TRUE(waitUntil([&] { return displays.requestFrameExtents(id); }));
}

// kwin writes no work area until a client asks for a strut: the first one it writes already holds the band kept
// for us, which leaves the visible frame as the panels leave it, as if it had been written before the band came.
// Were the band counted, the dock would rest above it and ask for a band as much higher, again and again.
class X11DisplaysUnderKwinTest : public quayline::test::X11Test {
public:
    static void SetUpTestSuite() {
        startSession({.width = 1024, .height = 640, .manager = quayline::test::XvfbSession::Options::Manager::kwin});
    }

protected:
    int workAreaBottom() const {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        const auto match = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                               .match(out ? QString::fromLatin1(*out) : QString());
        return match.hasMatch() ? match.captured(2).toInt() + match.captured(4).toInt() : -1;
    }
};

TEST_F(X11DisplaysUnderKwinTest, the_band_kept_for_us_leaves_the_visible_frame_whole_in_the_first_work_area) {
    X11Displays displays;
    ASSERT_EQ(displays.displays().value(0).visibleFrame, QRectF(0, 0, 1024, 640));
    // Bottom-left origin: the bottom 60 rows.
    displays.reserveBand(QStringLiteral("dock"),
                         platform::ReservedBand{platform::ReservedBand::Edge::bottom, QRectF(0, 0, 1024, 60)});
    ASSERT_TRUE(waitUntil([&] { return workAreaBottom() == 580; })) << "the work area ends at " << workAreaBottom();
    // A panel's strut along the top still counts: once the visible frame ends below it, it has read that work area.
    QProcess* tray = session().startClient(
        QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"),
                                   QStringLiteral("30"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")});
    ASSERT_TRUE(tray) << session().errorMessage().toStdString();
    QRectF visible;
    EXPECT_TRUE(waitUntil([&] {
        visible = displays.displays().value(0).visibleFrame;
        return visible.y() + visible.height() == 610;
    })) << "the visible frame ends at y = "
        << visible.y() + visible.height();
    EXPECT_EQ(visible, QRectF(0, 0, 1024, 610)) << "from y = " << visible.y() << ", " << visible.height() << " high";
    quayline::test::endProcess(*tray);
    displays.reserveBand(QStringLiteral("dock"), std::nullopt);
}

// Xvfb lets a client put an EDID on its one RandR output, as a monitor's driver would.
class OutputEdid {
public:
    explicit OutputEdid(const QString& outputName) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_connection = x11 ? x11->connection() : nullptr;
        if (!m_connection) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        auto* resources = xcb_randr_get_screen_resources_current_reply(
            m_connection, xcb_randr_get_screen_resources_current(m_connection, root), nullptr);
        if (!resources) return;
        const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources);
        for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources); ++i) {
            auto* info = xcb_randr_get_output_info_reply(
                m_connection, xcb_randr_get_output_info(m_connection, outputs[i], resources->config_timestamp),
                nullptr);
            if (info && QByteArray(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info)),
                                   xcb_randr_get_output_info_name_length(info)) == outputName.toUtf8())
                m_output = outputs[i];
            std::free(info);
        }
        std::free(resources);
        auto* atom = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, 4, "EDID"), nullptr);
        m_atom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
    }
    ~OutputEdid() {
        if (m_output && m_atom) xcb_randr_delete_output_property(m_connection, m_output, m_atom);
        if (m_connection) xcb_flush(m_connection);
    }

    quint32 output() const { return m_output; }

    bool set(const QByteArray& edid) {
        if (!m_output || !m_atom) return false;
        const auto cookie =
            xcb_randr_change_output_property_checked(m_connection, m_output, m_atom, XCB_ATOM_INTEGER, 8,
                                                     XCB_PROP_MODE_REPLACE, uint32_t(edid.size()), edid.constData());
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_randr_output_t m_output = 0;
    xcb_atom_t m_atom = XCB_ATOM_NONE;
};

TEST_F(X11DisplaysTest, reads_the_identity_from_the_edid_of_the_screens_output) {
    QFile file(QStringLiteral(EDID_FIXTURES "/twin-22-serial-12345678.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray edid = file.readAll();
    const QString outputName = QGuiApplication::primaryScreen()->name();
    OutputEdid property(outputName);
    ASSERT_NE(property.output(), 0u) << "no RandR output named " << outputName.toStdString();
    ASSERT_TRUE(property.set(edid));

    X11Displays displays;
    const DisplayInfo screen = displays.displays().value(0);
    EXPECT_EQ(screen.name, outputName);
    EXPECT_EQ(screen.displayID, property.output());
    EXPECT_EQ(screen.vendorNumber, 11860u);
    EXPECT_EQ(screen.modelNumber, 0x0B1Cu);
    EXPECT_EQ(screen.serialNumber, 12345678u);
    EXPECT_EQ(screen.uuid, platform::EdidParser::displayUuid(edid, outputName));
}

// One screen split into two RandR monitors, as `xrandr --setmonitor` makes (or a split ultrawide screen):
// Qt makes a screen of each, the first holds the screen's output, the second none.
class X11DisplaysSplitTest : public quayline::test::X11Test {
public:
    static void SetUpTestSuite() { startSession({.monitors = {QRect(0, 0, 640, 800), QRect(640, 0, 640, 800)}}); }
};

TEST_F(X11DisplaysSplitTest, each_monitor_is_a_display_with_a_number_of_its_own_that_it_keeps) {
    QFile file(QStringLiteral(EDID_FIXTURES "/twin-22-serial-12345678.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    OutputEdid property(QStringLiteral("screen"));
    ASSERT_NE(property.output(), 0u);
    ASSERT_TRUE(property.set(file.readAll()));
    ASSERT_EQ(QGuiApplication::screens().size(), 2);

    X11Displays displays;
    const auto byName = [&](const QString& name) {
        for (const DisplayInfo& display : displays.displays())
            if (display.name == name) return display;
        return DisplayInfo();
    };
    const DisplayInfo first = byName(QStringLiteral("MONITOR-1"));
    const DisplayInfo second = byName(QStringLiteral("MONITOR-2"));
    EXPECT_EQ(first.frame, QRectF(0, 0, 640, 800));
    EXPECT_EQ(second.frame, QRectF(640, 0, 640, 800));
    // The monitor with an output is that output, EDID and all; the other gets a number no output can have.
    EXPECT_EQ(first.displayID, property.output());
    EXPECT_EQ(first.serialNumber, 12345678u);
    EXPECT_NE(second.displayID, 0u);
    EXPECT_NE(second.displayID, first.displayID);
    EXPECT_EQ(second.serialNumber, 0u);

    // A panel's strut changes the displays; read afresh, each keeps its number.
    QSignalSpy changed(&displays, &platform::Displays::displaysChanged);
    ASSERT_TRUE(session().startClient(
        QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"),
                                   QStringLiteral("30"), QStringLiteral("--SetPartialStrut"), QStringLiteral("true")}))
        << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return changed.count() > 0; }));
    EXPECT_EQ(byName(QStringLiteral("MONITOR-2")).displayID, second.displayID);
    EXPECT_EQ(byName(QStringLiteral("MONITOR-1")).displayID, first.displayID);
}

// Two monitors side by side on one screen: the window manager's work area is one rectangle for both, so Qt's
// available geometry cuts both where a panel reserves space over one.
class X11DisplaysStrutTest : public quayline::test::X11Test {
public:
    static void SetUpTestSuite() { startSession({.monitors = {QRect(0, 0, 640, 800), QRect(640, 0, 640, 800)}}); }

protected:
    QRectF visibleFrame(const X11Displays& displays, const QString& name) const {
        for (const DisplayInfo& display : displays.displays())
            if (display.name == name) return display.visibleFrame;
        return {};
    }
};

// A tray 200 pixels wide and 30 high at the top of a monitor, at one end of its edge: a partial strut.
QStringList topTray(const char* align, const char* monitor) {
    return {QStringLiteral("--edge"),
            QStringLiteral("top"),
            QStringLiteral("--height"),
            QStringLiteral("30"),
            QStringLiteral("--SetPartialStrut"),
            QStringLiteral("true"),
            QStringLiteral("--widthtype"),
            QStringLiteral("pixel"),
            QStringLiteral("--width"),
            QStringLiteral("200"),
            QStringLiteral("--align"),
            QString::fromLatin1(align),
            QStringLiteral("--monitor"),
            QString::fromLatin1(monitor)};
}

TEST_F(X11DisplaysStrutTest, a_panels_strut_shrinks_only_the_monitor_it_stands_on) {
    X11Displays displays;
    ASSERT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-1")), QRectF(0, 0, 640, 800));
    ASSERT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-2")), QRectF(640, 0, 640, 800));
    const auto screenNamed = [](const QString& name) {
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->name() == name) return QRect(screen->availableGeometry());
        return QRect();
    };

    QSignalSpy changed(&displays, &platform::Displays::displaysChanged);
    QProcess* first = session().startClient(QStringLiteral("trayer"), topTray("right", "0"));
    ASSERT_TRUE(first) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return visibleFrame(displays, QStringLiteral("MONITOR-1")).height() == 770; }));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-1")), QRectF(0, 0, 640, 770));
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-2")), QRectF(640, 0, 640, 800));
    EXPECT_EQ(screenNamed(QStringLiteral("MONITOR-2")).height(), 770) << "the work area alone cuts this one too";

    // A second tray at the top of the other monitor leaves the work area as it was: only the struts tell.
    changed.clear();
    QProcess* second = session().startClient(QStringLiteral("trayer"), topTray("left", "1"));
    ASSERT_TRUE(second) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return visibleFrame(displays, QStringLiteral("MONITOR-2")).height() == 770; }));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-2")), QRectF(640, 0, 640, 770));

    // The first tray goes: its monitor is whole again, announced; the other keeps its own tray's band.
    changed.clear();
    quayline::test::endProcess(*first);
    ASSERT_TRUE(waitUntil([&] { return visibleFrame(displays, QStringLiteral("MONITOR-1")).height() == 800; }));
    EXPECT_TRUE(waitUntil([&] { return changed.count() > 0; }));
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-2")), QRectF(640, 0, 640, 770));
    quayline::test::endProcess(*second);
    ASSERT_TRUE(waitUntil([&] { return visibleFrame(displays, QStringLiteral("MONITOR-2")).height() == 800; }));
}

TEST_F(X11DisplaysStrutTest, a_panel_at_the_bottom_of_the_second_monitor_lifts_its_visible_frame) {
    X11Displays displays;
    QProcess* tray = session().startClient(
        QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--height"), QStringLiteral("30"),
         QStringLiteral("--SetPartialStrut"), QStringLiteral("true"), QStringLiteral("--widthtype"),
         QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200"), QStringLiteral("--align"),
         QStringLiteral("left"), QStringLiteral("--monitor"), QStringLiteral("1")});
    ASSERT_TRUE(tray) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return visibleFrame(displays, QStringLiteral("MONITOR-2")).height() == 770; }));
    // Bottom-left origin: the frame now starts 30 up.
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-2")), QRectF(640, 30, 640, 770));
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-1")), QRectF(0, 0, 640, 800));
    quayline::test::endProcess(*tray);
}

// A plain client whose struts change while it is mapped, as a panel that resizes itself does.
TEST_F(X11DisplaysStrutTest, a_strut_set_later_counts_and_its_partial_values_win_over_whole_edges) {
    X11Displays displays;
    const auto clock = session().startClientWindow(QStringLiteral("xclock"), {});
    ASSERT_NE(clock.window, 0u) << session().errorMessage().toStdString();
    const auto set = [&](const char* property, const char* values) {
        return session()
            .run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(clock.window), QStringLiteral("-f"),
                                           QString::fromLatin1(property), QStringLiteral("32c"), QStringLiteral("-set"),
                                           QString::fromLatin1(property), QString::fromLatin1(values)})
            .has_value();
    };

    // Without partial values a strut spans the whole edge: the bottom 40 of the desktop, under both monitors.
    ASSERT_TRUE(set("_NET_WM_STRUT", "0,0,0,40"));
    ASSERT_TRUE(waitUntil([&] { return visibleFrame(displays, QStringLiteral("MONITOR-2")).height() == 760; }));
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-1")), QRectF(0, 40, 640, 760));
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-2")), QRectF(640, 40, 640, 760));

    // Partial values take over: the band lies under the second monitor only.
    ASSERT_TRUE(set("_NET_WM_STRUT_PARTIAL", "0,0,0,40,0,0,0,0,0,0,640,1279"));
    ASSERT_TRUE(waitUntil([&] { return visibleFrame(displays, QStringLiteral("MONITOR-1")).height() == 800; }));
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-1")), QRectF(0, 0, 640, 800));
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-2")), QRectF(640, 40, 640, 760));
    quayline::test::endProcess(*clock.process);
}

// The partial struts of the windows in the tree, a window manager's frames and all: those of the bands kept for us.
QList<QList<uint32_t>> ownStruts() {
    QList<QList<uint32_t>> found;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return found;
    auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 21, "_NET_WM_STRUT_PARTIAL"), nullptr);
    const xcb_atom_t strut = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    QList<xcb_window_t> windows{xcb_setup_roots_iterator(xcb_get_setup(c)).data->root};
    while (!windows.isEmpty()) {
        const xcb_window_t window = windows.takeLast();
        auto* property =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, strut, XCB_ATOM_CARDINAL, 0, 12), nullptr);
        if (property && property->format == 32 && xcb_get_property_value_length(property) == 48) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(property));
            found.append(QList<uint32_t>(values, values + 12));
        }
        std::free(property);
        if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            windows.append(QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree)));
            std::free(tree);
        }
    }
    return found;
}

// A strut reaches from the root's edge: a band at the edge two monitors share would keep the other monitor too, so
// none is kept there; at an outer edge the band is kept, and it goes when the dock gives it back.
TEST_F(X11DisplaysStrutTest, a_band_is_kept_at_an_outer_edge_of_the_desktop_and_never_between_two_monitors) {
    using Edge = platform::ReservedBand::Edge;
    X11Displays displays;
    ASSERT_TRUE(ownStruts().isEmpty());
    struct Case {
        const char* where;
        platform::ReservedBand band; // bottom-left origin
        std::optional<QList<uint32_t>> strut;
    };
    // Each in place of the one before: a band moved between the monitors goes.
    const Case cases[] = {
        {"right of the second monitor",
         {Edge::right, QRectF(1220, 0, 60, 800)},
         QList<uint32_t>{0, 60, 0, 0, 0, 0, 0, 799, 0, 0, 0, 0}},
        {"right of the first monitor", {Edge::right, QRectF(580, 0, 60, 800)}, std::nullopt},
        {"bottom of the first monitor",
         {Edge::bottom, QRectF(0, 0, 640, 60)},
         QList<uint32_t>{0, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 639}},
        {"left of the second monitor", {Edge::left, QRectF(640, 0, 60, 800)}, std::nullopt},
    };
    // The windows are made on a connection of their own: the server shows them a moment later.
    for (const Case& c : cases) {
        displays.reserveBand(QStringLiteral("dock"), c.band);
        const QList<QList<uint32_t>> expected = c.strut ? QList<QList<uint32_t>>{*c.strut} : QList<QList<uint32_t>>{};
        QList<QList<uint32_t>> struts;
        EXPECT_TRUE(waitUntil([&] { return (struts = ownStruts()) == expected; }))
            << c.where << ": " << struts.size() << " struts of ours";
    }
    displays.reserveBand(QStringLiteral("dock"), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return ownStruts().isEmpty(); }));
}

// The work area as a manager writes it, on the root, for a test's while: the manager writes it again only when its
// struts change.
class WrittenWorkArea {
public:
    explicit WrittenWorkArea(const quayline::test::XvfbSession& session)
        : m_session(session) {}
    ~WrittenWorkArea() { write(QStringLiteral("0,0,1280,800")); }
    bool write(const QString& values) const {
        return m_session
            .run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
                                           QStringLiteral("32c"), QStringLiteral("-set"),
                                           QStringLiteral("_NET_WORKAREA"), values})
            .has_value();
    }
    QString read() const {
        const auto out = m_session.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        return out ? QString::fromUtf8(*out).trimmed() : QString();
    }

private:
    const quayline::test::XvfbSession& m_session;
};

// A manager that adds its own panel to its clients' struts puts the work area's edge our band's width further in
// than the band: the rest is the panel's. Were the band counted, the dock would rest above both, ask for a band as
// much wider, and rise again with each new work area.
TEST_F(X11DisplaysStrutTest, a_panel_added_to_our_band_lifts_the_visible_frame_by_the_panel_alone) {
    X11Displays displays;
    WrittenWorkArea work(session());
    displays.reserveBand(QStringLiteral("dock"),
                         platform::ReservedBand{platform::ReservedBand::Edge::bottom, QRectF(0, 0, 640, 60)});
    ASSERT_TRUE(waitUntil([&] { return work.read().endsWith(QStringLiteral("0, 0, 1280, 740")); })) << work.read().toStdString();
    // A toolbar of 20 under the band of 60.
    ASSERT_TRUE(work.write(QStringLiteral("0,0,1280,720")));
    QRectF frame;
    EXPECT_TRUE(waitUntil([&] { return (frame = visibleFrame(displays, QStringLiteral("MONITOR-1"))) == QRectF(0, 20, 640, 780); }))
        << "the visible frame starts " << frame.y() << " up and is " << frame.height() << " high";
    displays.reserveBand(QStringLiteral("dock"), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return work.read().endsWith(QStringLiteral("0, 0, 1280, 800")); }));
}

// A panel of the manager's own (no strut, not a client) under the first monitor: the second, as high, stays whole.
TEST_F(X11DisplaysStrutTest, the_managers_panel_under_one_monitor_leaves_its_neighbour_whole) {
    X11Displays displays;
    WrittenWorkArea work(session());
    xcb_connection_t* c = xcb_connect(session().display().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t panel = xcb_generate_id(c);
    const uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, panel, screen->root, 0, 780, 640, 20, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_map_window(c, panel);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    ASSERT_TRUE(work.write(QStringLiteral("0,0,1280,780")));
    EXPECT_TRUE(waitUntil([&] { return visibleFrame(displays, QStringLiteral("MONITOR-1")) == QRectF(0, 20, 640, 780); }));
    EXPECT_EQ(visibleFrame(displays, QStringLiteral("MONITOR-2")), QRectF(640, 0, 640, 800));
    xcb_disconnect(c);
}

} // namespace
