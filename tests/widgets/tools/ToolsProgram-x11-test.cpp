// The quayline program with one tool widget first on its bar, under Xvfb: a sum typed into the calculator's panel
// is stored in the instance's history and its Copy Result hands it to another X client's clipboard; an amount
// typed into the converter's panel is stored at once; an emoji clicked in the emoji panel is copied and recorded; a
// colour picked from an xterm is copied as its hex text, and Escape ends a pick with nothing changed and the keyboard
// free.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include "platform/x11/X11Connection.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace quayline {
namespace {

const QString instanceId = QStringLiteral("t1");

class ToolsProgramX11Test : public test::ProgramDockTest {
protected:
    // Starts the program with the bar's one-slot stack (the default stack's id) holding the widget and rests the
    // pointer on its tile; the tile's square on the screen.
    QRect startWithTile(const QString& typeId) {
        session().run("xdotool", {"mousemove", "10", "10"});
        m_window = launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                         "\"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": "
                                         "[{\"id\": \"%1\", \"typeId\": \"%2\"}]}']")
                              .arg(instanceId, typeId));
        if (m_window.isEmpty()) return {};
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), m_window, bar, screen) || !bar) return {};
        const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        return tile;
    }
    // The widget state entry as the program last saved it, read by another program (plistlib); null when absent.
    QJsonValue storedState(const QString& key) const {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import plistlib, sys\ntry:\n    d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                     "except Exception:\n    sys.exit(0)\nv = d.get(sys.argv[2])\n"
                                     "sys.stdout.buffer.write(v if isinstance(v, bytes) else b'')\n"),
                      m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline")),
                      QStringLiteral("builtInWidget.%1.%2").arg(m_instanceScope, key)});
        if (!python.waitForFinished(10000)) return {};
        const QByteArray data = python.readAllStandardOutput();
        if (data.isEmpty()) return {};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + data + "]");
        return document.array().isEmpty() ? QJsonValue() : document.array().at(0);
    }
    void type(const QString& text) { session().run("xdotool", {"type", "--delay", "30", text}); }
    QString openPanel() {
        m_beforePanel = visibleWindows();
        session().run("xdotool", {"click", "1"});
        return waitForNewWindow(m_beforePanel);
    }
    QString clipboardText() const {
        const std::optional<QByteArray> out = session().run("xclip", {"-o", "-selection", "clipboard"});
        return out ? QString::fromUtf8(*out) : QString();
    }
    // The centre of the first grey mark, from the top, in the left part of the panel's upper half: the readout's
    // copy button (the pending line and the readout are at the right, the keypad below).
    std::optional<QPoint> copyButton(const QRect& frame) const {
        const QImage screen = test::grabFramebuffer(session());
        // Clear of the panel's rounded edge, whose blend with the screen around is grey too.
        const QRect area(frame.left() + 14, frame.top() + 14, frame.width() * 2 / 5, frame.height() / 2);
        // The icon's grey strokes: darker than the panel and its sections, lighter than the black screen around.
        const auto marked = [&](int x, int y) {
            const int grey = qGray(screen.pixel(x, y));
            return grey > 50 && grey < 160;
        };
        QRect found;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (!found.isNull() && y > found.top() + 24) break;
            for (int x = area.left(); x <= area.right(); ++x)
                if (marked(x, y)) found |= QRect(x, y, 1, 1);
        }
        if (found.isNull()) return std::nullopt;
        return found.center();
    }

    // The first yellow pixel from the top of the panel: the top of the first smiley of its grid (the section tabs
    // above it are drawn in the accent colour).
    std::optional<QPoint> firstSmiley(const QRect& frame) const {
        const QImage screen = test::grabFramebuffer(session());
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x) {
                const QColor c = screen.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 150 && c.blue() < 90) return QPoint(x, y);
            }
        return std::nullopt;
    }

    // Whether another client holds the keyboard: our own try is refused (one that succeeds is let go at once).
    bool keyboardHeldElsewhere() {
        xcb_connection_t* c = m_own.connection();
        std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
            xcb_grab_keyboard_reply(
                c,
                xcb_grab_keyboard(c, 0, m_own.rootWindow(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                nullptr),
            &std::free);
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
        return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }
    void clickAt(const QPoint& point) {
        session().run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
        session().run("xdotool", {"click", "1"});
    }

    platform::x11::X11Connection m_own;
    QString m_window;
    QSet<QString> m_beforePanel;
    // The scope of the state read back: the instance, or the widget for state all its instances share.
    QString m_instanceScope = instanceId;
};

TEST_F(ToolsProgramX11Test, a_typed_sum_is_stored_and_copy_result_hands_it_to_another_client) {
    const QRect tile = startWithTile("calculator");
    ASSERT_FALSE(tile.isEmpty());
    const QString panel = openPanel();
    ASSERT_FALSE(panel.isEmpty()) << "a click opens the calculator";
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel)) << "the keypad takes the keyboard without a click";
    type(QStringLiteral("12+3="));
    ASSERT_TRUE(test::waitUntil([&] {
        const QJsonArray history = storedState(QStringLiteral("history")).toArray();
        return history.size() == 1 && history.at(0)[QStringLiteral("result")].toDouble() == 15;
    })) << "the calculation is in the instance's history";
    EXPECT_EQ(storedState(QStringLiteral("history")).toArray().at(0)[QStringLiteral("expression")].toString(),
              QStringLiteral("12 + 3"));
    const QRect frame = test::windowFrame(session(), panel);
    ASSERT_FALSE(frame.isEmpty());
    // Once two looks in a row find it at one place: the panel grew by its Recent section.
    std::optional<QPoint> copy;
    ASSERT_TRUE(test::waitUntil([&] {
        const std::optional<QPoint> before = copy;
        copy = copyButton(test::windowFrame(session(), panel));
        return copy && copy == before;
    }));
    session().run("xdotool", {"mousemove", QString::number(copy->x()), QString::number(copy->y())});
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return clipboardText() == QStringLiteral("15"); }))
        << clipboardText().toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(ToolsProgramX11Test, an_amount_typed_into_the_converter_is_stored_at_once) {
    const QRect tile = startWithTile("converter");
    ASSERT_FALSE(tile.isEmpty());
    const QImage before = test::grabFramebuffer(session()).copy(tile);
    ASSERT_FALSE(openPanel().isEmpty()) << "a click opens the converter";
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel)) << "the amount field takes the keyboard without a click";
    ASSERT_TRUE(test::waitUntil([&] { return storedState(QStringLiteral("last")).isObject(); }))
        << "opening stores the default conversion";
    EXPECT_EQ(storedState(QStringLiteral("last"))[QStringLiteral("from")].toString(), QStringLiteral("mi"));
    session().run("xdotool", {"key", "ctrl+a"});
    type(QStringLiteral("2.5"));
    EXPECT_TRUE(test::waitUntil(
        [&] { return storedState(QStringLiteral("last"))[QStringLiteral("value")].toDouble() == 2.5; }));
    EXPECT_TRUE(test::waitUntil([&] { return test::grabFramebuffer(session()).copy(tile) != before; }))
        << "the tile follows the panel";
}

// The panel shows no result for text that reads as no number, and the tile shows what the panel shows; the amount
// typed before stays stored, and the tile comes back to it with the number.
TEST_F(ToolsProgramX11Test, text_that_reads_as_no_number_takes_the_result_off_the_tile_as_off_the_panel) {
    const QRect tile = startWithTile("converter");
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_FALSE(openPanel().isEmpty()) << "a click opens the converter";
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel));
    session().run("xdotool", {"key", "ctrl+a"});
    type(QStringLiteral("2.5"));
    ASSERT_TRUE(test::waitUntil(
        [&] { return storedState(QStringLiteral("last"))[QStringLiteral("value")].toDouble() == 2.5; }));
    // The tile with the amount, once two looks agree.
    QImage withAmount;
    ASSERT_TRUE(test::waitUntil([&] {
        const QImage now = test::grabFramebuffer(session()).copy(tile);
        const bool steady = now == withAmount;
        withAmount = now;
        return steady;
    }));
    session().run("xdotool", {"key", "ctrl+a"});
    type(QStringLiteral("abc"));
    ASSERT_TRUE(test::waitUntil([&] { return test::grabFramebuffer(session()).copy(tile) != withAmount; }))
        << "the tile still shows the result the panel no longer shows";
    EXPECT_EQ(storedState(QStringLiteral("last"))[QStringLiteral("value")].toDouble(), 2.5);
    QImage withoutResult;
    ASSERT_TRUE(test::waitUntil([&] {
        const QImage now = test::grabFramebuffer(session()).copy(tile);
        const bool steady = now == withoutResult;
        withoutResult = now;
        return steady;
    }));
    session().run("xdotool", {"key", "ctrl+a"});
    type(QStringLiteral("2.5"));
    EXPECT_TRUE(test::waitUntil([&] { return test::grabFramebuffer(session()).copy(tile) != withoutResult; }))
        << "the tile shows a result again with the number";
}

TEST_F(ToolsProgramX11Test, an_emoji_clicked_in_the_panel_is_copied_recorded_and_the_panel_closes) {
    const QRect tile = startWithTile("emoji");
    ASSERT_FALSE(tile.isEmpty());
    const QString panel = openPanel();
    ASSERT_FALSE(panel.isEmpty()) << "a click opens the emoji panel";
    // The panel shows with an animation: the smiley is clicked once two looks in a row find it at one place.
    std::optional<QPoint> smiley;
    ASSERT_TRUE(test::waitUntil([&] {
        const std::optional<QPoint> before = smiley;
        smiley = firstSmiley(test::windowFrame(session(), panel));
        return smiley && smiley == before;
    }));
    // Into the glyph, well inside its button.
    session().run("xdotool", {"mousemove", QString::number(smiley->x()), QString::number(smiley->y() + 8)});
    session().run("xdotool", {"click", "1"});
    const QString grin = QString::fromUcs4(U"\U0001F600");
    EXPECT_TRUE(test::waitUntil([&] { return clipboardText() == grin; })) << clipboardText().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return !visibleWindows().contains(panel); })) << "a pick closes the panel";
    m_instanceScope = QStringLiteral("emoji");
    EXPECT_TRUE(
        test::waitUntil([&] { return storedState(QStringLiteral("recents")).toArray().at(0).toString() == grin; }));
}

TEST_F(ToolsProgramX11Test, a_click_on_an_xterm_copies_its_colour_and_escape_changes_nothing) {
    ASSERT_TRUE(m_own.isValid());
    const test::XvfbSession::StartedClient xterm =
        session().startClientWindow("xterm", {"-bg", "#336699", "-fg", "#336699", "-geometry", "40x12+300+150"});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    const QRect tile = startWithTile("colorPicker");
    ASSERT_FALSE(tile.isEmpty());
    const QRect frame = test::windowFrame(session(), QString::number(xterm.window));
    ASSERT_FALSE(frame.isEmpty());
    clickAt(tile.center());
    ASSERT_TRUE(test::waitUntil([&] { return keyboardHeldElsewhere(); })) << "the pick holds the keyboard";
    clickAt(frame.center());
    EXPECT_TRUE(test::waitUntil([&] { return clipboardText() == QStringLiteral("#336699"); }))
        << clipboardText().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return !keyboardHeldElsewhere(); })) << "the pick lets the keyboard go";
    m_instanceScope = QStringLiteral("colorPicker");
    EXPECT_TRUE(test::waitUntil([&] { return storedState(QStringLiteral("recents")).toArray().size() == 1; }));
    EXPECT_TRUE(test::waitUntil([&] {
        return test::colourCount(test::grabFramebuffer(session()), tile, QColor(0x33, 0x66, 0x99), 8) > 100;
    })) << "the tile shows the colour";

    clickAt(tile.center());
    ASSERT_TRUE(test::waitUntil([&] { return keyboardHeldElsewhere(); }));
    session().run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(test::waitUntil([&] { return !keyboardHeldElsewhere(); })) << "Escape frees the grabs";
    EXPECT_EQ(clipboardText(), QStringLiteral("#336699"));
    EXPECT_EQ(storedState(QStringLiteral("recents")).toArray().size(), 1);
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
