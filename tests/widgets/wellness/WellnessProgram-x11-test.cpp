// The quayline program with one wellness tile first on its bar, under Xvfb: a click starts and pauses the stopwatch
// (its ring turns orange and back), logs a glass of water and restarts the break countdown (read back from the
// preferences file with plistlib); typed text reaches the quick note and a to-do and survives a quit straight after;
// the note's Copy hands its exact text to another X client's clipboard.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <optional>

namespace quayline {
namespace {

const QColor orange(255, 149, 0);
const QString instanceId = QStringLiteral("w1");

class WellnessProgramX11Test : public test::ProgramDockTest {
protected:
    // Starts the program with one single-slot stack of the widget first on its bar and rests the pointer on the
    // tile once the bar and the screen have settled; the tile's square on the screen. The bar is measured before
    // the pointer comes near it: with the pointer on a tile its hover text is drawn above the bar, wider than it.
    QRect startWithTile(const QString& typeId, const QString& extra = {}) {
        session().run("xdotool", {"mousemove", "10", "10"});
        m_window = launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                         "\"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": "
                                         "[{\"id\": \"%1\", \"typeId\": \"%2\"}]}']%3")
                              .arg(instanceId, typeId, extra));
        if (m_window.isEmpty()) return {};
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), m_window, bar, screen) || !bar) return {};
        const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        return tile;
    }
    int tilePixels(const QRect& tile, const QColor& colour) const {
        return test::colourCount(test::grabFramebuffer(session()), tile, colour, 30);
    }
    void click() { session().run("xdotool", {"click", "1"}); }
    // The widget state entry as the program last saved it, read by another program (plistlib); null when absent.
    QJsonValue storedState(const QString& key) const {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import plistlib, sys\ntry:\n    d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                     "except Exception:\n    sys.exit(0)\nv = d.get(sys.argv[2])\n"
                                     "sys.stdout.buffer.write(v if isinstance(v, bytes) else b'')\n"),
                      m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline")),
                      QStringLiteral("builtInWidget.%1.%2").arg(instanceId, key)});
        if (!python.waitForFinished(10000)) return {};
        const QByteArray data = python.readAllStandardOutput();
        if (data.isEmpty()) return {};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + data + "]");
        return document.array().isEmpty() ? QJsonValue() : document.array().at(0);
    }
    void type(const QString& text) { session().run("xdotool", {"type", "--delay", "15", text}); }
    void key(const QString& name) { session().run("xdotool", {"key", name}); }
    // Opens the panel with a click and waits for it.
    QString clickForPanel() {
        m_beforePanel = visibleWindows();
        click();
        return waitForNewWindow(m_beforePanel);
    }
    // Waits until the X keyboard focus is on one of the windows the panel brought (its own window, not the
    // backing behind it: both are new, in no fixed order), which is when typing reaches its field.
    bool waitForPanelKeyboard() {
        return test::waitUntil([&] {
            const std::optional<QByteArray> focus = session().run("xdotool", {"getwindowfocus"});
            if (!focus) return false;
            const QString holder = QString::number(QString::fromUtf8(*focus).trimmed().toULongLong(nullptr, 0));
            return !m_beforePanel.contains(holder) && visibleWindows().contains(holder);
        });
    }
    // The text another X client (a Gtk program, under the system's python3, which has gi) reads from the clipboard;
    // empty when it read none.
    QString clipboardText() const {
        const std::optional<QByteArray> out = session().run(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, gi\ngi.require_version('Gtk', '3.0')\nfrom gi.repository import Gtk, Gdk\n"
                            "text = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()\n"
                            "sys.stdout.buffer.write((text or '').encode())\n")});
        return out ? QString::fromUtf8(*out) : QString();
    }
    void quit() {
        m_program.terminate();
        EXPECT_TRUE(m_program.waitForFinished(10000));
    }

    QString m_window;
    QSet<QString> m_beforePanel;
};

TEST_F(WellnessProgramX11Test, a_click_starts_the_stopwatch_and_a_second_pauses_it) {
    const QRect tile = startWithTile("stopwatch");
    ASSERT_FALSE(tile.isEmpty());
    EXPECT_EQ(tilePixels(tile, orange), 0) << "a ready stopwatch is grey";
    click();
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, orange) > 30; })) << "the running ring";
    click();
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, orange) == 0; })) << "paused, grey again";
    EXPECT_TRUE(test::waitUntil([&] {
        const QJsonObject state = storedState("stopwatch").toObject();
        return state.contains("accumulated") && !state.contains("startedAt");
    }));
}

TEST_F(WellnessProgramX11Test, a_click_logs_a_glass_of_water) {
    const QRect tile = startWithTile("drinkWater");
    ASSERT_FALSE(tile.isEmpty());
    click();
    EXPECT_TRUE(test::waitUntil([&] {
        const QJsonObject days = storedState("drinkWater").toObject().value("days").toObject();
        return days.size() == 1 && days.begin().value().toDouble() == 1;
    }));
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(WellnessProgramX11Test, a_click_restarts_the_break_countdown) {
    // A schedule made an hour ago, as the last run left it.
    const QString stale = QStringLiteral(", 'builtInWidget.w1.posture': b'{\"anchor\": %1, \"scheduledMinutes\": 30, "
                                         "\"scheduledKind\": \"posture\"}'")
                              .arg(double(QDateTime::currentSecsSinceEpoch() - 3600 - 978307200), 0, 'f', 0);
    const QRect tile = startWithTile("posture", stale);
    ASSERT_FALSE(tile.isEmpty());
    const double anHourAgo = storedState("posture").toObject().value("anchor").toDouble();
    ASSERT_GT(anHourAgo, 0);
    click();
    EXPECT_TRUE(test::waitUntil([&] {
        return storedState("posture").toObject().value("anchor").toDouble() > anHourAgo + 3000;
    })) << "the countdown starts again at the click";
}

TEST_F(WellnessProgramX11Test, a_typed_todo_is_listed_and_ticked) {
    const QRect tile = startWithTile("todo");
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_FALSE(clickForPanel().isEmpty());
    ASSERT_TRUE(waitForPanelKeyboard()) << "the field takes the keyboard";
    type("Milk");
    key("Return");
    EXPECT_TRUE(test::waitUntil([&] {
        const QJsonArray items = storedState("items").toArray();
        return items.size() == 1 && items.at(0).toObject().value("title") == "Milk";
    }));
    // From the field to the row's tick button.
    key("Tab");
    key("space");
    EXPECT_TRUE(test::waitUntil([&] { return storedState("items").toArray().at(0).toObject().value("done") == true; }));
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(WellnessProgramX11Test, a_typed_note_is_kept_through_a_quit_right_after_the_last_keystroke) {
    const QRect tile = startWithTile("quickNote");
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_FALSE(clickForPanel().isEmpty()) << "a click opens the note";
    // The editor takes the keyboard as soon as the panel can have it.
    ASSERT_TRUE(waitForPanelKeyboard());
    const QString note = QStringLiteral("Buy milk");
    type(note.chopped(1));
    ASSERT_TRUE(test::waitUntil([&] { return storedState("text").toString() == note.chopped(1); }));
    // The panel's footer, just above the bar: its character count moves with each keystroke the program takes,
    // and the editor's blinking caret is not in it.
    const QRect footer(0, tile.top() - 40, test::grabFramebuffer(session()).width(), 36);
    const QImage before = test::grabFramebuffer(session()).copy(footer);
    type(note.right(1));
    // Then the save the keystroke starts is still to come when the quit follows.
    ASSERT_TRUE(test::waitUntil([&] { return test::grabFramebuffer(session()).copy(footer) != before; }));
    quit();
    ASSERT_EQ(m_program.state(), QProcess::NotRunning);
    EXPECT_EQ(storedState("text").toString(), note) << "the last keystroke survives the quit";
}

TEST_F(WellnessProgramX11Test, copy_hands_the_notes_exact_text_to_another_client) {
    const QRect tile = startWithTile("quickNote");
    ASSERT_FALSE(tile.isEmpty());
    const QString panel = clickForPanel();
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(waitForPanelKeyboard());
    const QRect frame = test::windowFrame(session(), panel);
    ASSERT_FALSE(frame.isEmpty());
    // The buttons' row at the panel's foot, right of its middle: Copy, then Delete, both disabled while the note is
    // empty. Away from the editor above, whose caret blinks.
    const QRect buttons(frame.center().x(), frame.bottom() - frame.height() / 5, frame.width() / 2, frame.height() / 5);
    const QImage empty = test::grabFramebuffer(session()).copy(buttons);
    type("Call Bob at 5");
    key("Return");
    type("then milk & eggs");
    const QString note = QStringLiteral("Call Bob at 5\nthen milk & eggs");
    ASSERT_TRUE(test::waitUntil([&] { return storedState("text").toString() == note; }));
    // What enabling the two buttons changed spans them both; Copy takes the leading part of it.
    QRect enabled;
    ASSERT_TRUE(test::waitUntil([&] {
        const QImage now = test::grabFramebuffer(session()).copy(buttons);
        enabled = {};
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != empty.pixel(x, y)) enabled |= QRect(x, y, 1, 1);
        return enabled.width() >= 40;
    })) << "the buttons did not enable";
    const QPoint copy = buttons.topLeft() + QPoint(enabled.left() + enabled.width() / 4, enabled.center().y());
    session().run("xdotool", {"mousemove", QString::number(copy.x()), QString::number(copy.y())});
    click();
    EXPECT_TRUE(test::waitUntil([&] { return clipboardText() == note; })) << clipboardText().toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
