// The quayline program with a quick contacts tile first on its bar, under Xvfb, over the desktop's address-book
// server on the program's session bus: a person stored by id in the preferences shows as an avatar on the tile, a
// click opens the panel, a card another program adds shows on its own, and a name typed into the panel's search
// finds the card, whose row adds the person to the tile.

#include "support/PrivateSessionBus.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <libebook/libebook.h>
#include <libedataserver/libedataserver.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <optional>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QStringList addressBookServices{
    QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.Sources5.service"),
    QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.AddressBook10.service")};

class QuickContactsProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        for (const QString& service : addressBookServices)
            if (!QFile::exists(service))
                GTEST_SKIP() << "the address book server is not installed: " << service.toStdString();
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        m_home = std::make_unique<test::ScopedEnvironmentVariable>("HOME", m_folder.path().toUtf8());
        m_cache = std::make_unique<test::ScopedEnvironmentVariable>(
            "XDG_CACHE_HOME", (m_folder.path() + QStringLiteral("/cache")).toUtf8());
        // The server's bus, which the program is started on.
        m_books = std::make_unique<test::PrivateSessionBus>(addressBookServices);
        ASSERT_TRUE(m_books->isRunning()) << m_books->errorMessage().toStdString();
        m_connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_TRUE(m_connection);
        g_dbus_connection_set_exit_on_close(m_connection, FALSE);
        GError* error = nullptr;
        m_registry = e_source_registry_new_sync(nullptr, &error);
        ASSERT_TRUE(m_registry) << (error ? error->message : "");
        ESource* book = e_source_registry_ref_builtin_address_book(m_registry);
        m_bookId = QString::fromUtf8(e_source_get_uid(book));
        m_client = E_BOOK_CLIENT(e_book_client_connect_sync(book, guint32(-1), nullptr, &error));
        g_object_unref(book);
        ASSERT_TRUE(m_client) << (error ? error->message : "");
    }
    void TearDown() override {
        ProgramDockTest::TearDown();
        if (m_client) g_object_unref(m_client);
        if (m_registry) g_object_unref(m_registry);
        m_books.reset();
        if (m_connection) g_object_unref(m_connection);
    }
    bool addCard(const QString& uid, const QString& name) {
        const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:%2\r\nN:;%2;;;\r\n"
                                            "EMAIL:%1@example.org\r\nEND:VCARD\r\n")
                                 .arg(uid, name);
        EContact* contact = e_contact_new_from_vcard(card.toUtf8().constData());
        const bool added =
            e_book_client_add_contact_sync(m_client, contact, E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, nullptr);
        g_object_unref(contact);
        return added;
    }
    // The tile's square once the bar has settled; `more` adds preference entries.
    QRect startWithStoredContact(const QString& uid, const QString& more = {}) {
        session().run("xdotool", {"mousemove", "10", "10"});
        m_window = launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                         "\"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": "
                                         "[{\"id\": \"q1\", \"typeId\": \"quickContacts\", \"options\": {}}]}'], "
                                         "'builtInWidget.q1.contactIDs': b'[\"%1/%2\"]'%3")
                              .arg(m_bookId, uid, more));
        if (m_window.isEmpty()) return {};
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), m_window, bar, screen) || !bar) return {};
        return QRect(bar->left(), bar->top(), bar->height(), bar->height());
    }
    // The share of the tile's middle drawn in the avatar's neutral greys.
    double avatarGreyShare(const QRect& tile) const {
        const QImage screen = test::grabRootWindow(session());
        const QRect middle = tile.adjusted(tile.width() / 4, tile.height() / 4, -tile.width() / 4, -tile.height() / 4);
        int grey = 0;
        int all = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                ++all;
                grey += std::abs(c.red() - c.green()) <= 3 && std::abs(c.green() - c.blue()) <= 3 && c.red() >= 115 &&
                        c.red() <= 175;
            }
        return all ? double(grey) / all : 0;
    }

    // The instance's stored ids as the program last saved them, read by another program (plistlib).
    QStringList storedIds() const {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, plistlib, sys\ntry:\n"
                                     "    d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                     "except Exception:\n    sys.exit(0)\nv = d.get('builtInWidget.q1.contactIDs')\n"
                                     "print('\\n'.join(json.loads(v)) if isinstance(v, bytes) else '')\n"),
                      m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline"))});
        if (!python.waitForFinished(10000)) return {};
        return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The middle of the panel's search field in a grab of the panel: the darkest band down the lower half, right of
    // its placeholder; none while the panel is not drawn there.
    static std::optional<QPoint> searchFieldMiddle(const QImage& shown) {
        if (shown.isNull()) return std::nullopt;
        const int column = shown.width() * 3 / 4;
        int darkest = 256;
        QList<int> band;
        for (int y = shown.height() / 2; y < shown.height() - 4; ++y) {
            const int grey = qGray(shown.pixel(column, y));
            if (grey < darkest) {
                darkest = grey;
                band.clear();
            }
            if (grey <= darkest + 2) band.append(y);
        }
        if (band.isEmpty() || darkest == 0 || band.size() > shown.height() / 4) return std::nullopt;
        return QPoint(column, (band.first() + band.last()) / 2);
    }
    // The middle of the accent-coloured (magenta) marks in a frame: the plus of each result row, top to bottom.
    QList<QPoint> accentMarks(const QRect& frame) const {
        const QImage screen = test::grabFramebuffer(session());
        QList<QRect> marks;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                if (c.red() < 200 || c.blue() < 200 || c.green() > 60) continue;
                const auto near = std::find_if(marks.begin(), marks.end(), [&](const QRect& mark) {
                    return mark.adjusted(-3, -3, 3, 3).contains(x, y);
                });
                if (near == marks.end())
                    marks.append(QRect(x, y, 1, 1));
                else
                    *near |= QRect(x, y, 1, 1);
            }
        QList<QPoint> centres;
        for (const QRect& mark : marks)
            if (mark.width() >= 6 && mark.height() >= 6) centres.append(mark.center());
        return centres;
    }

    std::unique_ptr<test::ScopedEnvironmentVariable> m_home;
    std::unique_ptr<test::ScopedEnvironmentVariable> m_cache;
    test::ScopedEnvironmentVariable m_settings{"GSETTINGS_BACKEND", QByteArray("memory")};
    std::unique_ptr<test::PrivateSessionBus> m_books;
    GDBusConnection* m_connection = nullptr;
    ESourceRegistry* m_registry = nullptr;
    EBookClient* m_client = nullptr;
    QString m_bookId;
    QString m_window;
};

TEST_F(QuickContactsProgramX11Test, a_stored_person_shows_on_the_tile_and_a_click_opens_the_panel) {
    ASSERT_TRUE(addCard(QStringLiteral("ada"), QStringLiteral("Ada Lovelace")));
    const QRect tile = startWithStoredContact(QStringLiteral("ada"));
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_TRUE(test::waitUntil([&] { return avatarGreyShare(tile) > 0.4; }, 30s))
        << "the avatar's grey circle fills the tile; share " << avatarGreyShare(tile);

    const QSet<QString> windows = visibleWindows();
    session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
    session().run("xdotool", {"click", "1"});
    const QString panel = waitForNewWindow(windows);
    ASSERT_FALSE(panel.isEmpty()) << "the panel opens";
    EXPECT_GE(test::windowFrame(session(), panel).width(), 300);
}

TEST_F(QuickContactsProgramX11Test, a_card_added_in_another_program_shows_on_the_tile_without_a_click) {
    const QRect tile = startWithStoredContact(QStringLiteral("grace"));
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_LT(avatarGreyShare(tile), 0.4) << "no avatar while the book has no such card";
    ASSERT_TRUE(addCard(QStringLiteral("grace"), QStringLiteral("Grace Hopper")));
    EXPECT_TRUE(test::waitUntil([&] { return avatarGreyShare(tile) > 0.4; }, 30s))
        << "the stored id resolves once the card is there; share " << avatarGreyShare(tile);
}

TEST_F(QuickContactsProgramX11Test, a_name_typed_into_the_panels_search_finds_the_card_and_its_row_adds_the_person) {
    ASSERT_TRUE(addCard(QStringLiteral("ada"), QStringLiteral("Ada Lovelace")));
    ASSERT_TRUE(addCard(QStringLiteral("grace"), QStringLiteral("Grace Hopper")));
    // Nobody stored yet (an id no card has), and the accent in magenta, which marks each result's plus.
    const QRect tile = startWithStoredContact(
        QStringLiteral("nobody"), QStringLiteral(", 'customAccentColor': '{\"red\": 1, \"green\": 0, \"blue\": 1}'"));
    ASSERT_FALSE(tile.isEmpty());
    session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
    const QSet<QString> windows = visibleWindows();
    session().run("xdotool", {"click", "1"});
    const QString panel = waitForNewWindow(windows);
    ASSERT_FALSE(panel.isEmpty()) << "the panel opens";
    // The search field once the panel has drawn it, in the same place in two grabs running: a window not yet painted
    // grabs black, whose darkest band would be its whole lower half.
    QRect frame;
    std::optional<QPoint> middle;
    ASSERT_TRUE(test::waitUntil([&] {
        const QRect frameBefore = frame;
        const std::optional<QPoint> before = middle;
        frame = test::windowFrame(session(), panel);
        middle = searchFieldMiddle(test::grabFramebuffer(session()).copy(frame));
        return middle && middle == before && frame == frameBefore;
    })) << "the panel shows its search field";
    const QPoint field = frame.topLeft() + *middle;
    session().run("xdotool", {"mousemove", QString::number(field.x()), QString::number(field.y())});
    session().run("xdotool", {"click", "1"});
    ASSERT_TRUE(waitForKeyboardOnNewWindow(windows)) << "the panel has the keyboard";
    session().run("xdotool", {"type", "--delay", "40", "Ada"});
    QList<QPoint> marks;
    ASSERT_TRUE(test::waitUntil([&] {
        const QList<QPoint> before = marks;
        marks = accentMarks(test::windowFrame(session(), panel));
        return marks.size() == 1 && marks == before;
    }, 30s)) << "one card found, its row marked with the plus; marks " << marks.size();

    // The field still holds the keyboard with its result shown: typing on narrows it to nobody and back.
    session().run("xdotool", {"type", "--delay", "40", "x"});
    EXPECT_TRUE(test::waitUntil([&] { return accentMarks(test::windowFrame(session(), panel)).isEmpty(); }, 30s))
        << "no card for Adax";
    session().run("xdotool", {"key", "BackSpace"});
    ASSERT_TRUE(test::waitUntil([&] {
        const QList<QPoint> before = marks;
        marks = accentMarks(test::windowFrame(session(), panel));
        return marks.size() == 1 && marks == before;
    }, 30s));

    session().run("xdotool", {"mousemove", QString::number(marks[0].x()), QString::number(marks[0].y())});
    session().run("xdotool", {"click", "1"});
    const QStringList stored{m_bookId + QStringLiteral("/nobody"), m_bookId + QStringLiteral("/ada")};
    EXPECT_TRUE(test::waitUntil([&] { return storedIds() == stored; }, 30s)) << storedIds().join(u' ').toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return avatarGreyShare(tile) > 0.4; }, 30s))
        << "the person is on the tile; share " << avatarGreyShare(tile);
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
