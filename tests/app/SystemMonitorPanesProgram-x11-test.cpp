// The Stacks page's options of the system monitor tiles in the built `quayline` program: the memory tile's Style
// set to Chart, and the battery tile's style set to the connected devices, each picked where a user sees it, and
// the dock's tile checked from outside to follow.

#include "SettingsWindowRun.h"
#include "support/FakeQuickToggleServices.h"
#include "support/FakeUPower.h"
#include "support/ProgramDock.h"

#include <QDBusConnection>
#include <QScopeGuard>

namespace quayline::test {
namespace {

// The dock's first stack, "default-now-playing", holding one widget of `typeId`; no profile tile before it.
QString monitorStack(const char* typeId) {
    return QStringLiteral("{'hasCompletedOnboarding': True, 'showProfileButton': False, 'widgetStackLibrary': "
                          "['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": "
                          "[{\"id\": \"w1\", \"typeId\": \"%1\", \"contentScale\": 1.0}]}']}")
        .arg(QLatin1String(typeId));
}

// The faces of the kit's pickers in `shot` below `row`: light rows at the card's trailing end between the darker
// lines of the face's border (the page between two cards is as light, but has none); their centres, top to bottom.
QList<QPoint> monitorPopUpsBelow(const QImage& shot, const QRect& row) {
    const int left = row.right() - 16, right = row.right() - 12, middle = (left + right) / 2;
    QList<QPoint> found;
    int runStart = -1;
    for (int y = row.bottom() + 1; y < shot.height(); ++y) {
        bool light = true;
        for (int x = left; x <= right; ++x)
            light = light && qGray(shot.pixel(x, y)) >= 230;
        if (light && runStart < 0) runStart = y;
        if (!light && runStart >= 0) {
            const bool bordered = runStart > 0 && qGray(shot.pixel(middle, runStart - 1)) < 205 &&
                                  qGray(shot.pixel(middle, y)) < 205;
            if (bordered && y - runStart >= 12 && y - runStart <= 40)
                found << QPoint(row.right() - 40, (runStart + y) / 2);
            runStart = -1;
        }
    }
    return found;
}

// Pixels of a colour near `colour` in `area` of the screen.
int nearPixels(const QImage& screen, const QRect& area, const QColor& colour, int tolerance) {
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(screen.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(screen.width() - 1, area.right()); ++x) {
            const QColor c = screen.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) < tolerance && std::abs(c.green() - colour.green()) < tolerance &&
                     std::abs(c.blue() - colour.blue()) < tolerance;
        }
    return count;
}

class SystemMonitorPanesRun : public SettingsWindowRun {
protected:
    // The stack's tile on the bar at rest: the pill's square around the pixels of `colour` it draws; empty before
    // the dock rests or while it draws none.
    QRect tileDrawing(const QColor& colour) const {
        const QImage atRest = dockAtRest();
        const std::optional<WindowGeometry> dock = dockWindow(session());
        if (atRest.isNull() || !dock) return {};
        const QRect pill = pillOf(atRest).translated(dock->frame.topLeft());
        const QImage screen = grabFramebuffer(session());
        long long sum = 0;
        int count = 0;
        for (int y = pill.top(); y <= pill.bottom(); ++y)
            for (int x = pill.left(); x <= pill.right(); ++x)
                if (nearPixels(screen, QRect(x, y, 1, 1), colour, 20)) {
                    sum += x;
                    ++count;
                }
        if (count < 20) return {};
        const int centre = int(sum / count);
        return QRect(centre - pill.height() / 2, pill.top(), pill.height(), pill.height());
    }
    // Opens the window from the tray with the Stacks page's head lit, then picks the `fromLast`th pop-up (from the
    // last) of the stack's editor column and moves `downs` entries down in it.
    void pickInThePane(int fromLast, int downs, quint32& settingsWindow) {
        QRect inside, row;
        ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("show widgets"), inside, row, &settingsWindow));
        const QRect shown = inside;
        ASSERT_TRUE(
            waitUntil([&] { return litBand(grabFramebuffer(session()).copy(shown)).isEmpty(); }, helperStartTimeout));
        // The chosen stack's editor stands beside the list under the page's head, 276 points in; the selected
        // widget's options close it, below the fold: the page is scrolled to its end.
        row.setLeft(row.left() + 276);
        row.setRight(row.right() - 4);
        const QPoint page = inside.topLeft() + QPoint(row.center().x(), inside.height() / 2);
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(page.x()), QString::number(page.y())}));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("30"),
                             QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("5")}));
        row = QRect(row.left(), -1, row.width(), 1);
        const auto picker = [&]() -> std::optional<QPoint> {
            const QList<QPoint> popUps = monitorPopUpsBelow(grabFramebuffer(session()).copy(inside), row);
            if (popUps.size() <= fromLast) return std::nullopt;
            return inside.topLeft() + popUps.at(popUps.size() - 1 - fromLast);
        };
        std::optional<QPoint> at, last;
        const bool steady = waitUntil([&] {
            at = picker();
            const bool same = at && at == last;
            last = at;
            return same;
        }, helperStartTimeout);
        ASSERT_TRUE(steady) << "the pane's picker does not show";
        const auto popupOpen = [&] {
            for (const quint32 shown : windowsOfQuayline(session(), true))
                if (const auto geometry = geometryOf(session(), shown);
                    geometry && geometry->frame.height() >= 40 && isPopupMenu(session(), shown))
                    return true;
            return false;
        };
        ASSERT_TRUE(clickAt(session(), *at));
        const bool opened = waitUntil(popupOpen, helperStartTimeout);
        ASSERT_TRUE(opened) << "the choices did not pop up at " << at->x() << "," << at->y();
        QStringList keys;
        for (int i = 0; i < downs; ++i) keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        ASSERT_TRUE(xdotool(QStringList{QStringLiteral("key")} + keys));
    }
    void closeTheWindow(quint32 settingsWindow) {
        ASSERT_NO_FATAL_FAILURE(typeCtrlWInto(settingsWindow));
        ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }, helperStartTimeout));
    }
};

// Style "Chart" turns the memory tile's ring into the chart of its history.
TEST_F(SystemMonitorPanesRun, style_chart_makes_the_memory_face_a_chart) {
    ASSERT_TRUE(writePreferences(configHome(), monitorStack("memory")));
    ASSERT_NO_FATAL_FAILURE(launch());
    const QColor green(52, 199, 89);
    QRect tile;
    ASSERT_TRUE(waitUntil([&] { return !(tile = tileDrawing(green)).isEmpty(); }, helperStartTimeout))
        << "the gauge's ring";
    const QImage gauge = grabFramebuffer(session()).copy(tile);

    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(pickInThePane(0, 1, settingsWindow));
    static const QRegularExpression chart(QStringLiteral(R"re("style"\s*:\s*\{\s*"string"\s*:\s*"chart")re"));
    ASSERT_TRUE(
        waitUntil([&] { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).contains(chart); },
                  helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).toStdString();
    ASSERT_NO_FATAL_FAILURE(closeTheWindow(settingsWindow));
    // The bar without the settings window's tile is laid out as before: the ring and its track give way to the
    // chart's plot, most of the tile.
    int differing = 0;
    EXPECT_TRUE(waitUntil([&] {
        differing = dockAtRest().isNull() ? 0 : differingPixels(grabFramebuffer(session()).copy(tile), gauge);
        return differing > tile.width() * tile.height() / 4;
    }, helperStartTimeout)) << "the tile still draws its gauge: " << differing << " pixels differ";
}

// "Connected Devices" in the battery tile's style picker shows the accessories' levels, read from UPower's mouse at
// 15 % and BlueZ's headset at 8 % on a private bus standing for the system bus: a single tile rings the lowest, the
// headset, in red.
TEST_F(SystemMonitorPanesRun, connected_devices_in_the_battery_style_picker_shows_the_accessory) {
    QDBusConnection connection = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("panes-upower"));
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("panes-upower")); });
    FakeUPower upower;
    upower.addDevice(QStringLiteral("/org/freedesktop/UPower/devices/mouse_dev_AA_BB_CC_DD_EE_01"),
                     FakeUPower::accessory(QStringLiteral("Travel Mouse"), 15, QStringLiteral("aa:bb:cc:dd:ee:01")));
    ASSERT_TRUE(upower.publish(connection));
    QDBusConnection bluezConnection = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("panes-bluez"));
    const auto disconnectBluez =
        qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("panes-bluez")); });
    FakeBluez bluez;
    bluez.addObject(QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_02"),
                    {{QStringLiteral("org.bluez.Device1"),
                      {{QStringLiteral("Alias"), QStringLiteral("Headset")},
                       {QStringLiteral("Address"), QStringLiteral("AA:BB:CC:DD:EE:02")},
                       {QStringLiteral("Connected"), true},
                       {QStringLiteral("Icon"), QStringLiteral("audio-headset")}}},
                     {QStringLiteral("org.bluez.Battery1"), {{QStringLiteral("Percentage"), QVariant::fromValue(uchar(8))}}}});
    ASSERT_TRUE(bluez.publish(bluezConnection));
    const QByteArray systemBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
    const auto restore = qScopeGuard([systemBus] {
        if (systemBus.isEmpty()) qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        else qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus);
    });
    ASSERT_TRUE(writePreferences(configHome(), monitorStack("battery")));
    ASSERT_NO_FATAL_FAILURE(launch());
    // The standard style draws the computer's battery, green while it is not low.
    QRect tile;
    ASSERT_TRUE(waitUntil([&] { return !(tile = tileDrawing(QColor(52, 199, 89))).isEmpty(); }, helperStartTimeout))
        << "the battery tile";
    const QColor red(255, 59, 48);
    EXPECT_LT(nearPixels(grabFramebuffer(session()), tile, red, 40), 15) << "no accessory shown yet";

    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(pickInThePane(0, 1, settingsWindow));
    static const QRegularExpression devices(
        QStringLiteral(R"re("variant"\s*:\s*\{\s*"string"\s*:\s*"deviceBatteries")re"));
    ASSERT_TRUE(waitUntil(
        [&] { return storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).contains(devices); },
        helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("widgetStackLibrary")).toStdString();
    ASSERT_NO_FATAL_FAILURE(closeTheWindow(settingsWindow));
    EXPECT_TRUE(waitUntil([&] { return nearPixels(grabFramebuffer(session()), tile, red, 40) > 15; }, 15s))
        << "the headset's ring";
}

} // namespace
} // namespace quayline::test
