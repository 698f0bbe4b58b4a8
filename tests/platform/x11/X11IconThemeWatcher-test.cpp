/*
 * Checks the parsing of XSETTINGS data on bytes built by hand, then the watcher that follows the
 * icon theme name through a live X server. One builder feeds both: the parser gets the bytes
 * directly, while the fixture publishes them as a property of a window that owns the settings
 * selection. Fixture and watcher sit on separate X connections, so what one learns of the other
 * passes through the server and the test has to poll for it.
 */
#include "platform/x11/X11IconThemeWatcher.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/XSettings.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QColor>
#include <QtEndian>

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

// Little-endian XSETTINGS data: a string setting, an integer and a colour.
QByteArray xsettings(const QByteArray& themeName, quint32 serial = 1) {
    QByteArray data;
    const auto card16 = [&](quint16 v) { data.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto card32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((v >> (8 * i)) & 0xff));
    };
    // Fills up to the next multiple of four: 17 bytes get 3 zeros, while 8 get none, thanks to the
    // outer modulo. The length fields hold the unpadded size.
    const auto padded = [&](const QByteArray& bytes) {
        data.append(bytes);
        data.append(QByteArray((4 - bytes.size() % 4) % 4, '\0'));
    };
    // The header takes 12 bytes: the byte order with its padding, the serial, and the number of
    // settings, which must match the three written below.
    data.append(char(0)).append(QByteArray(3, '\0'));
    card32(serial);
    card32(3);
    data.append(char(1)).append('\0');
    card16(quint16(QByteArray("Net/IconThemeName").size()));
    padded("Net/IconThemeName");
    card32(0);
    card32(quint32(themeName.size()));
    padded(themeName);
    data.append(char(0)).append('\0');
    card16(quint16(QByteArray("Xft/DPI").size()));
    padded("Xft/DPI");
    card32(0);
    card32(98304);
    data.append(char(2)).append('\0');
    card16(quint16(QByteArray("Gtk/Colour").size()));
    padded("Gtk/Colour");
    card32(0);
    card16(0xffff), card16(0), card16(0), card16(0xffff);
    return data;
}

TEST(XSettingsTest, reads_strings_integers_and_colours_and_refuses_data_cut_short) {
    const QByteArray data = xsettings("Papirus");
    const auto settings = parseXSettings(data);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->value("Net/IconThemeName").toString(), QStringLiteral("Papirus"));
    EXPECT_EQ(settings->value("Xft/DPI").toInt(), 98304);
    EXPECT_EQ(settings->value("Gtk/Colour").value<QColor>(), QColor(Qt::red));
    // The whole is 100 bytes, so the cuts leave nothing, end inside the serial, end inside the
    // first name (bytes 16 to 32) and drop just the last byte of the colour.
    for (qsizetype cut : {qsizetype(0), qsizetype(5), qsizetype(20), data.size() - 1})
        EXPECT_FALSE(parseXSettings(data.left(cut)).has_value()) << cut;
    QByteArray unknownType = data;
    // Byte 12 is the first after the header: the type of the first setting.
    unknownType[12] = char(7);
    EXPECT_FALSE(parseXSettings(unknownType).has_value());
    QByteArray hugeCount = data;
    // Bytes 8 to 11 hold the count, now 4294967295 over data for three settings.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = char(0xff);
    EXPECT_FALSE(parseXSettings(hugeCount).has_value());
}

// The test plays the desktop's settings manager on a window of its own connection.
class X11IconThemeWatcherTest : public quayline::test::X11Test {
protected:
    // The property is written before the selection is taken and announced, so whoever reacts to
    // the announcement finds the data in place. A later call reuses the window and replaces the
    // data.
    void own(const QByteArray& data) {
        xcb_connection_t* c = manager.connection();
        if (managerWindow == XCB_WINDOW_NONE) {
            managerWindow = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, managerWindow, manager.rootWindow(), 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        const xcb_atom_t settings = manager.atom("_XSETTINGS_SETTINGS");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, managerWindow, settings, settings, 8, uint32_t(data.size()),
                            data.constData());
        const xcb_atom_t selection =
            manager.atom(("_XSETTINGS_S" + QByteArray::number(manager.screenNumber())).constData());
        xcb_set_selection_owner(c, managerWindow, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t announce{};
        announce.response_type = XCB_CLIENT_MESSAGE;
        announce.format = 32;
        announce.window = manager.rootWindow();
        announce.type = manager.atom("MANAGER");
        announce.data.data32[0] = XCB_CURRENT_TIME;
        announce.data.data32[1] = selection;
        announce.data.data32[2] = managerWindow;
        xcb_send_event(c, false, manager.rootWindow(), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&announce));
        manager.flush();
    }
    // Destroying the window also ends its ownership of the selection on the server. Clearing the
    // id makes a later own() create a new window. Needs an own() before it.
    void leave() {
        xcb_destroy_window(manager.connection(), managerWindow);
        managerWindow = XCB_WINDOW_NONE;
        manager.flush();
    }

    X11Connection manager;
    xcb_window_t managerWindow = XCB_WINDOW_NONE;
};

TEST_F(X11IconThemeWatcherTest, follows_the_managers_icon_theme_from_its_arrival_through_changes_to_its_end) {
    auto connection = std::make_shared<X11Connection>();
    X11IconThemeWatcher watcher(connection);
    int changes = 0;
    QObject::connect(&watcher, &X11IconThemeWatcher::iconThemeNameChanged, [&] { ++changes; });
    EXPECT_FALSE(watcher.iconThemeName().has_value()) << "no manager yet";

    own(xsettings("Papirus"));
    ASSERT_TRUE(waitUntil([&] { return watcher.iconThemeName() == QStringLiteral("Papirus"); }, 3000ms));
    own(xsettings("Adwaita", 2));
    ASSERT_TRUE(waitUntil([&] { return watcher.iconThemeName() == QStringLiteral("Adwaita"); }, 3000ms));
    own(xsettings("Adwaita", 3));
    leave();
    ASSERT_TRUE(waitUntil([&] { return !watcher.iconThemeName().has_value(); }, 3000ms));
    // No name to Papirus, Papirus to Adwaita and Adwaita to no name make three; serial 3 only
    // repeated the name.
    EXPECT_EQ(changes, 3) << "an unchanged name tells nobody";
}

} // namespace
} // namespace platform::x11
