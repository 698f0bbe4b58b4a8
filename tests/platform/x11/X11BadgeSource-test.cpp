/*
 * Sends launcher entry signals over a private session bus and checks the badges that
 * X11BadgeSource makes of them. The sending application and the source sit on separate
 * connections, so an update arrives some time after it is sent and the tests poll for its effect
 * before they check the rest. Where something must not happen, a later signal from the same sender
 * serves as a marker, since the bus keeps one sender's messages in order. Closing a sender's
 * connection plays the part of an application that quits.
 */
#include "platform/x11/X11BadgeSource.h"

#include "BusConnections.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;

class X11BadgeSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.isRunning()) GTEST_SKIP() << "no private bus: " << qPrintable(bus.errorMessage());
        source = std::make_unique<X11BadgeSource>(connections.open());
        // A connection of its own gives the application its own name on the bus, so it can leave
        // while the source stays.
        app = connections.open();
        ASSERT_TRUE(app.isConnected());
    }

    // What an application sends for its launcher entry.
    void update(QDBusConnection& sender, const QString& uri, const QVariantMap& properties) {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/com/example/mail"),
                                       QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        // The arguments travel as a string and a map of variants (sa{sv}).
        signal << uri << properties;
        // True means only that the message was queued, so callers still have to wait for its
        // effect. A failed assertion here leaves this helper, not the test that called it.
        ASSERT_TRUE(sender.send(signal));
    }

    quayline::test::PrivateSessionBus bus;
    quayline::test::BusConnections connections{bus};
    std::unique_ptr<X11BadgeSource> source;
    // QDBusConnection has no default constructor, so this is an unconnected placeholder until
    // SetUp() assigns the real one.
    QDBusConnection app{QString()};
};

TEST_F(X11BadgeSourceTest, an_update_sets_and_clears_the_count_badge_of_the_app_it_names) {
    update(app, QStringLiteral("application://mail.desktop"),
           {{QStringLiteral("count"), qint64(5)}, {QStringLiteral("count-visible"), true}});
    ASSERT_TRUE(waitUntil([&] { return source->badgeLabel(QStringLiteral("mail")) == QStringLiteral("5"); }));
    // The whole badge is compared, so a stray urgent mark or progress would fail here too.
    EXPECT_EQ(source->badge(QStringLiteral("mail")), (LauncherBadge{.count = 5}));
    EXPECT_FALSE(source->badge(QStringLiteral("other")));

    // Properties left out keep their values; hiding the count ends the badge.
    update(app, QStringLiteral("application://mail.desktop"), {{QStringLiteral("count-visible"), false}});
    ASSERT_TRUE(waitUntil([&] { return !source->badgeLabel(QStringLiteral("mail")); }));

    // Urgent alone is a badge without text; a progress alone is none.
    update(app, QStringLiteral("application://mail.desktop"),
           {{QStringLiteral("urgent"), true}, {QStringLiteral("progress"), 0.5}});
    // The label is an optional: no value means no badge, an empty text means a badge without one.
    // The comparison therefore cannot pass while the badge is still missing.
    ASSERT_TRUE(waitUntil([&] { return source->badgeLabel(QStringLiteral("mail")) == QString(); }));
    // The 0.5 was sent without a progress-visible property, and the badge shows no progress.
    EXPECT_EQ(source->badge(QStringLiteral("mail"))->progress, std::nullopt);
}

TEST_F(X11BadgeSourceTest, the_badges_of_a_sender_that_leaves_the_bus_are_reset) {
    int changes = 0;
    QObject::connect(source.get(), &BadgeSource::badgeChanged, [&](const QString& id) {
        if (id == QStringLiteral("mail")) ++changes;
    });
    update(app, QStringLiteral("application://mail.desktop"),
           {{QStringLiteral("count"), 2}, {QStringLiteral("count-visible"), true}});
    ASSERT_TRUE(waitUntil([&] { return source->badgeLabel(QStringLiteral("mail")).has_value(); }));
    // Taken before app is replaced, because disconnectFromBus() needs the name of the connection
    // to close.
    const QString name = app.name();
    app = QDBusConnection(QString()); // the last reference goes, then the connection closes
    QDBusConnection::disconnectFromBus(name);
    ASSERT_TRUE(waitUntil([&] { return !source->badgeLabel(QStringLiteral("mail")); }));
    // One change when the badge appears and one when its sender leaves. A repeated notice for
    // either would make it more.
    EXPECT_EQ(changes, 2);
}

// Only the senders of entries are followed: a program that comes and goes on the bus is not news.
TEST_F(X11BadgeSourceTest, a_program_that_joins_and_leaves_the_bus_reaches_it_not) {
    const QDBusConnection own = connections.open();
    // This source has heard no update, so it has no sender to follow.
    X11BadgeSource quiet(own);
    EXPECT_EQ(connections.deliveriesWhileAProgramComesAndGoes(quiet, own), 0);
}

TEST_F(X11BadgeSourceTest, addresses_that_name_no_desktop_entry_are_ignored) {
    // Each address comes with a visible count, so nothing but the address itself can keep a badge
    // from appearing.
    for (const QString& uri : {QStringLiteral("file:///tmp/x.desktop"), QStringLiteral("application://"),
                               QStringLiteral("application://../evil.desktop")})
        update(app, uri, {{QStringLiteral("count"), 1}, {QStringLiteral("count-visible"), true}});
    // Sent last on the same connection: once the marker's badge is there, the three updates before
    // it have been handled, and the checks below cannot pass merely by being early.
    update(app, QStringLiteral("application://marker.desktop"), {{QStringLiteral("urgent"), true}});
    ASSERT_TRUE(waitUntil([&] { return source->badge(QStringLiteral("marker")).has_value(); }));
    EXPECT_FALSE(source->badge(QStringLiteral("../evil")));
    EXPECT_FALSE(source->badge(QString()));
    // Only the scheme and the final .desktop are cut off; the dots inside the id stay.
    EXPECT_EQ(X11BadgeSource::appIdOfUri(QStringLiteral("application://org.example.Mail.desktop")),
              QStringLiteral("org.example.Mail"));
}

TEST_F(X11BadgeSourceTest, a_flood_of_made_up_ids_keeps_the_known_apps_and_a_few_others_while_the_sender_stays) {
    // The predicate tells which ids are known apps, here mail alone. The other ids share the room
    // that otherLimit sets.
    X11BadgeSource bounded{connections.open(), [](const QString& id) { return id == QLatin1String("mail"); }};
    const QVariantMap shown{{QStringLiteral("count"), 1}, {QStringLiteral("count-visible"), true}};
    update(app, QStringLiteral("application://mail.desktop"), shown);
    ASSERT_TRUE(waitUntil([&] { return bounded.badge(QStringLiteral("mail")).has_value(); }));

    QDBusConnection flood = connections.open();
    constexpr int madeUp = 2000;
    const auto madeUpId = [](int i) { return QStringLiteral("made.up.%1").arg(i); };
    for (int i = 0; i < madeUp; ++i)
        update(flood, QStringLiteral("application://%1.desktop").arg(madeUpId(i)), shown);
    // Updates arrive in order, so the badge of the last id, 1999, shows that the whole flood has
    // been taken in.
    ASSERT_TRUE(waitUntil([&] { return bounded.badge(madeUpId(madeUp - 1)).has_value(); }));
    const auto kept = [&] {
        int count = 0;
        for (int i = 0; i < madeUp; ++i)
            count += bounded.badge(madeUpId(i)).has_value();
        return count;
    };
    EXPECT_EQ(kept(), X11BadgeSource::otherLimit);
    // The newest otherLimit ids run from 2000 - otherLimit to 1999. This is the oldest of them,
    // which must not have been pushed out.
    EXPECT_TRUE(bounded.badge(madeUpId(madeUp - X11BadgeSource::otherLimit)));
    EXPECT_TRUE(bounded.badge(QStringLiteral("mail")));

    const QString name = flood.name();
    flood = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
    ASSERT_TRUE(waitUntil([&] { return !bounded.badge(madeUpId(madeUp - 1)); }));
    // Checked without another wait: the badges of a departed sender go together. The mail badge
    // came from app, which is still connected, and so it stays.
    EXPECT_EQ(kept(), 0);
    EXPECT_TRUE(bounded.badge(QStringLiteral("mail")));
}

TEST(X11BadgeSourceWithoutBus, stays_off_without_a_session_bus) {
    // An unconnected bus must leave the source usable: it reports itself unavailable and gives no
    // label.
    X11BadgeSource source{QDBusConnection(QString())};
    EXPECT_FALSE(source.isAvailable());
    EXPECT_FALSE(source.badgeLabel(QStringLiteral("mail")));
}

} // namespace
} // namespace platform::x11
