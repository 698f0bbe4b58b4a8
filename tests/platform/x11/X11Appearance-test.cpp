/*
 * Checks how X11Appearance settles on light or dark from three sources: a scheme set by the
 * application, the desktop's settings portal, and the lightness of the Qt palette. The first tests
 * have no bus, so the palette stands in for the desktop. The later ones export a fake portal on a
 * private bus, once with ReadOne and once with only the older Read. QApplication's palette is
 * state shared by the tests, which both set it and watch it.
 */
#include "platform/x11/X11Appearance.h"

#include "platform/x11/BusConnections.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>

using platform::ColorScheme;
using platform::x11::X11Appearance;

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Changes the window colour alone and keeps the rest of the current palette. The tests use greys:
// 0xf0 (240 of 255) counts as light, 0x20 (32) and 0x28 (40) as dark.
QPalette paletteWithWindow(const QColor& window) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

// Puts the palette back after each test: the application is shared.
class X11AppearanceTest : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(QPalette()); }
};

TEST_F(X11AppearanceTest, without_a_portal_the_palette_lightness_decides_and_changes_are_signalled) {
    QApplication::setPalette(paletteWithWindow(QColor(0xf0, 0xf0, 0xf0)));
    X11Appearance appearance(QDBusConnection::sessionBus()); // "disabled:"
    EXPECT_EQ(appearance.systemColorScheme(), ColorScheme::light);
    QSignalSpy changes(&appearance, &X11Appearance::colorSchemeChanged);

    QApplication::setPalette(paletteWithWindow(QColor(0x20, 0x20, 0x20)));
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    // Nothing runs the event loop before this check, so the signal has to be emitted while
    // setPalette() is still running.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<ColorScheme>(), ColorScheme::dark);

    QApplication::setPalette(paletteWithWindow(QColor(0x28, 0x28, 0x28))); // still dark: no signal
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(X11AppearanceTest, the_application_scheme_overrides_the_desktop_and_brings_its_palette) {
    QApplication::setPalette(paletteWithWindow(QColor(0xf0, 0xf0, 0xf0)));
    X11Appearance appearance(QDBusConnection::sessionBus());
    QSignalSpy changes(&appearance, &X11Appearance::colorSchemeChanged);

    appearance.setApplicationColorScheme(ColorScheme::dark);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    // The palette is dark by now, as the next line shows, so the desktop's scheme must not be
    // taken from the palette the application's choice brought in.
    EXPECT_EQ(appearance.systemColorScheme(), ColorScheme::light);
    EXPECT_EQ(X11Appearance::schemeOfPalette(QApplication::palette()), ColorScheme::dark);
    EXPECT_EQ(changes.count(), 1);

    appearance.setApplicationColorScheme(ColorScheme::light); // what the desktop has: its own palette back
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xf0, 0xf0, 0xf0));
    appearance.setApplicationColorScheme(std::nullopt);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::light);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xf0, 0xf0, 0xf0));
    // One signal for going dark and one for going back to light. Dropping the override changed
    // nothing visible, as the desktop is light too.
    EXPECT_EQ(changes.count(), 2);
}

// The settings portal of a desktop: answers color-scheme and announces its changes.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortalSettings(uint colorScheme)
        : m_colorScheme(colorScheme) {}

    // Stores the value before announcing it, so a reader that asks again on the signal gets the
    // new one.
    void change(QDBusConnection& bus, uint colorScheme) {
        m_colorScheme = colorScheme;
        QDBusMessage signal =
            QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
        // The value is wrapped in a QDBusVariant because the signal's third argument is a variant
        // on the wire, not a bare number.
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(colorScheme));
        bus.send(signal);
    }

public Q_SLOTS:
    // Older portals have only Read, which wraps the value twice.
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        // ReadOne() already returns a variant; wrapping it again gives a variant holding a variant
        // holding the number.
        return QDBusVariant(QVariant::fromValue(ReadOne(nameSpace, key)));
    }
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key) {
        if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(m_colorScheme);
        // Settings other than color-scheme get an empty text rather than an error, so a reader
        // must cope with a value of another type.
        return QDBusVariant(QString());
    }

private:
    uint m_colorScheme;
};

// Has no ReadOne slot, so a call to that method fails and the reader has to fall back to Read. It
// borrows the double wrapping from the fake above, which is not itself exported in this case.
class OldFakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit OldFakePortalSettings(uint colorScheme)
        : m_current(colorScheme) {}

public Q_SLOTS:
    QDBusVariant Read(const QString& nameSpace, const QString& key) { return m_current.Read(nameSpace, key); }

private:
    FakePortalSettings m_current;
};

// The parameter picks the portal: true for the one with ReadOne, false for the one with only Read.
class X11AppearanceWithPortal : public X11AppearanceTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        // Light on purpose, against a portal that starts at 1, prefer dark: a dark result can then
        // come only from the portal.
        QApplication::setPalette(paletteWithWindow(QColor(0xf0, 0xf0, 0xf0)));
        m_portalBus = m_connections.open();
        // The two classes are unrelated pointer types, so one side is cast to give the conditional
        // a common type.
        QObject* object = GetParam() ? static_cast<QObject*>(&m_portal) : &m_oldPortal;
        // The object goes up before the name is taken, so whoever sees the name finds an object
        // that answers.
        ASSERT_TRUE(m_portalBus.registerObject(portalPath, object, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
    QDBusConnection m_portalBus{QString()};
    FakePortalSettings m_portal{1};
    OldFakePortalSettings m_oldPortal{1};
};

TEST_P(X11AppearanceWithPortal, the_portal_decides_over_the_palette_and_is_followed) {
    X11Appearance appearance(m_connections.open());
    QSignalSpy changes(&appearance, &X11Appearance::colorSchemeChanged);
    // The fake portal's slots run in this thread, so its answer cannot come until wait() runs the
    // event loop. The appearance starts from the light palette and signals once the portal's value
    // is in.
    ASSERT_TRUE(changes.wait(5000)) << "the portal's prefer-dark was not read";
    EXPECT_EQ(appearance.systemColorScheme(), ColorScheme::dark);

    if (!GetParam()) return;         // the old portal announces nothing here
    m_portal.change(m_portalBus, 2); // prefer light
    ASSERT_TRUE(changes.wait(5000));
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::light);

    // Back to dark first: going from 2 straight to 0 would stay light, give no signal, and leave
    // the last wait to time out.
    m_portal.change(m_portalBus, 1);
    ASSERT_TRUE(changes.wait(5000));
    m_portal.change(m_portalBus, 0); // no preference: the light palette decides again
    ASSERT_TRUE(changes.wait(5000));
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::light);
}

INSTANTIATE_TEST_SUITE_P(Portals, X11AppearanceWithPortal, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // "ReadOnly" names the portal that has only the Read method.
                             return info.param ? std::string("ReadOne") : std::string("ReadOnly");
                         });

} // namespace

#include "X11Appearance-test.moc"
