// The quayline program with one wellness tile first on its bar, under Xvfb: a click starts and pauses the stopwatch
// (its ring turns orange and back), logs a glass of water and restarts the break countdown (read back from the
// preferences file with plistlib); typed text reaches the quick note and a to-do and survives a quit straight after;
// the note's Copy hands its exact text to another X client's clipboard.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quayline {
namespace {

const QColor orange(255, 149, 0);
const QString instanceId = QStringLiteral("w1");

class WellnessProgramX11Test : public test::ProgramDockTest {
protected:
    // Starts the program with one single-slot stack of the widget first on its bar and rests the pointer on the
    // tile once the bar and the screen have settled; the tile's square on the screen. The bar is measured before
    // the pointer comes near it: with the pointer on a tile its hover text is drawn above the bar, wider than it.
    QRect startWithTile(const QString& typeId, const QString& extra = {}, const QString& slotSize = "single") {
        session().run("xdotool", {"mousemove", "10", "10"});
        m_window = launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                         "\"default-now-playing\", \"slotSize\": \"%4\", \"widgetInstances\": "
                                         "[{\"id\": \"%1\", \"typeId\": \"%2\"}]}']%3")
                              .arg(instanceId, typeId, extra, slotSize));
        if (m_window.isEmpty()) return {};
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), m_window, bar, screen) || !bar) return {};
        m_bar = *bar;
        m_restingScreen = screen;
        const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        return tile;
    }
    int tilePixels(const QRect& tile, const QColor& colour) const {
        return test::colourCount(test::grabFramebuffer(session()), tile, colour, 30);
    }
    void click() { session().run("xdotool", {"click", "1"}); }
    QString preferencesFile() const {
        return m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline"));
    }
    // The widget state entry as the program last saved it, read by another program (plistlib); null when absent.
    // The file is read again only once it has changed (another file, size or time), so a wait polling this starts
    // no process per poll.
    QJsonValue storedState(const QString& key) const {
        struct stat file {};
        const QString path = preferencesFile();
        const bool exists = ::stat(QFile::encodeName(path).constData(), &file) == 0;
        const QList<qint64> stamp{exists, qint64(file.st_ino), qint64(file.st_size), qint64(file.st_mtim.tv_sec),
                                  qint64(file.st_mtim.tv_nsec)};
        const auto cached = m_storedStates.constFind(key);
        if (cached != m_storedStates.cend() && cached->first == stamp) return cached->second;
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import plistlib, sys\ntry:\n    d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                     "except Exception:\n    sys.exit(0)\nv = d.get(sys.argv[2])\n"
                                     "sys.stdout.buffer.write(v if isinstance(v, bytes) else b'')\n"),
                      path, QStringLiteral("builtInWidget.%1.%2").arg(instanceId, key)});
        if (!python.waitForFinished(10000)) return {};
        const QByteArray data = python.readAllStandardOutput();
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + data + "]");
        const QJsonValue value = data.isEmpty() || document.array().isEmpty() ? QJsonValue() : document.array().at(0);
        m_storedStates.insert(key, {stamp, value});
        return value;
    }
    // Another program rewrites the preferences without any widget stack, as a tool would: a new file renamed over.
    bool removeStacksFromPreferences() const {
        const std::optional<QByteArray> out = session().run(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import os, plistlib, sys\nd = plistlib.load(open(sys.argv[1], 'rb'))\n"
                            "d['widgetStackLibrary'] = []\n"
                            "plistlib.dump(d, open(sys.argv[1] + '.new', 'wb'), fmt=plistlib.FMT_BINARY)\n"
                            "os.replace(sys.argv[1] + '.new', sys.argv[1])\nprint('ok')\n"),
             preferencesFile()});
        return out && out->trimmed() == "ok";
    }
    void type(const QString& text) { session().run("xdotool", {"type", "--delay", "15", text}); }
    void key(const QString& name) { session().run("xdotool", {"key", name}); }
    // Opens the panel with a click and waits for it.
    QString clickForPanel() {
        m_beforePanel = visibleWindows();
        click();
        return waitForNewWindow(m_beforePanel);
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

    // Where the hover draws its text: the band above the bar, as wide as the screen.
    QRect hoverBand() const { return QRect(0, std::max(0, m_bar.top() - 70), m_restingScreen.width(), 70); }
    // The hover text's ink as the screen shows it: the pill is what changed in the band above the bar since the bar
    // settled with the pointer away, and its text the pixels far from the pill's own colour. Empty while no pill.
    QImage hoverInk() const {
        const QRect band = hoverBand();
        const QImage now = test::grabFramebuffer(session());
        if (now.size() != m_restingScreen.size()) return {};
        // The first rows that changed from the top: below them a hovered tile may grow into the band as well.
        QRect pill;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            QRect row;
            for (int x = band.left(); x <= band.right(); ++x)
                if (now.pixel(x, y) != m_restingScreen.pixel(x, y)) row |= QRect(x, y, 1, 1);
            if (row.isEmpty() && !pill.isEmpty()) break;
            pill |= row;
        }
        // The pill's padding: 10 at the sides, 6 above and below.
        if (pill.width() < 30 || pill.height() < 16) return {};
        return inkOf(now.copy(pill.adjusted(6, 3, -6, -3)));
    }
    static QRgb commonestColour(const QImage& image) {
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
        QRgb commonest = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                commonest = it.key();
            }
        return commonest;
    }
    // The pixels of `image` far from its commonest colour, as a one-bit mask cut to their bounds.
    static QImage inkOf(const QImage& image) {
        const QRgb background = commonestColour(image);
        const auto distance = [&](QRgb pixel) {
            return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
                   std::abs(qBlue(pixel) - qBlue(background));
        };
        int strongest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) strongest = std::max(strongest, distance(image.pixel(x, y)));
        QRect bounds;
        QImage mask(image.size(), QImage::Format_Grayscale8);
        mask.fill(0);
        if (strongest < 60) return {};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (distance(image.pixel(x, y)) * 2 > strongest) {
                    mask.setPixel(x, y, qRgb(255, 255, 255));
                    bounds |= QRect(x, y, 1, 1);
                }
        return bounds.isEmpty() ? QImage() : mask.copy(bounds);
    }
    // The ink of `text` drawn in `font`, dark on light, as inkOf gives it.
    static QImage inkOfText(const QString& text, const QFont& font) {
        const QFontMetrics metrics(font);
        QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(4, 4 + metrics.ascent()), text);
        painter.end();
        return inkOf(image);
    }
    // How well two inks agree, laid on each other at their top-left corners (`b` first scaled to `a`'s size when
    // `scaled`, for text drawn in a size the test does not know): shared pixels over all pixels of either (0 nothing
    // alike, 1 the same).
    static double agreement(const QImage& a, const QImage& unscaled, bool scaled = false) {
        if (a.isNull() || unscaled.isNull()) return 0;
        const QImage b = scaled ? unscaled.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : unscaled;
        int both = 0;
        int either = 0;
        for (int y = 0; y < std::max(a.height(), b.height()); ++y)
            for (int x = 0; x < std::max(a.width(), b.width()); ++x) {
                const bool inA = a.valid(x, y) && qGray(a.pixel(x, y)) > 128;
                const bool inB = b.valid(x, y) && qGray(b.pixel(x, y)) > 128;
                both += inA && inB;
                either += inA || inB;
            }
        return either ? double(both) / either : 0;
    }
    // The font the dock's hover text is drawn in.
    static QFont hoverFont() {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(12);
        font.setWeight(QFont::Normal);
        return font;
    }
    // Whether the hover shows `text` rather than any of `others`: its ink agrees with that text's drawn ink well,
    // and better than with each of the others'.
    bool hoverShows(const QString& text, const QStringList& others = {}) const {
        const QImage shown = hoverInk();
        const double score = agreement(shown, inkOfText(text, hoverFont()));
        for (const QString& other : others)
            if (agreement(shown, inkOfText(other, hoverFont())) >= score) return false;
        return score >= 0.6;
    }
    // Rests the pointer away from the bar and back on the tile, so that the hover asks for its text anew.
    void hoverAgain(const QRect& tile) {
        session().run("xdotool", {"mousemove", "10", "10"});
        test::waitUntil([&] { return hoverInk().isNull(); });
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
    }

    // Where in `area` of the screen `text`, drawn in `font` (by default the panels' callout font), shows best, and how well (as
    // agreement gives it); the ink is told from the area's commonest colour.
    std::pair<double, QRect> findText(const QRect& area, const QString& text, const QFont& font = hoverFont()) const {
        const QImage shot = test::grabFramebuffer(session()).copy(area);
        const QImage wanted = inkOfText(text, font);
        const QRgb background = commonestColour(shot);
        const auto distance = [&](QRgb pixel) {
            return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
                   std::abs(qBlue(pixel) - qBlue(background));
        };
        const int width = shot.width();
        const int height = shot.height();
        std::vector<char> ink(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) ink[std::size_t(y) * width + x] = distance(shot.pixel(x, y)) > 200;
        std::vector<char> want(std::size_t(wanted.width()) * std::size_t(wanted.height()));
        for (int y = 0; y < wanted.height(); ++y)
            for (int x = 0; x < wanted.width(); ++x)
                want[std::size_t(y) * wanted.width() + x] = qGray(wanted.pixel(x, y)) > 128;
        // Shared ink over the ink of either, at the best place.
        std::pair<double, QRect> best{0, {}};
        for (int top = 0; top + wanted.height() <= height; ++top)
            for (int left = 0; left + wanted.width() <= width; ++left) {
                int both = 0;
                int either = 0;
                for (int y = 0; y < wanted.height(); ++y)
                    for (int x = 0; x < wanted.width(); ++x) {
                        const bool a = ink[std::size_t(top + y) * width + left + x];
                        const bool b = want[std::size_t(y) * wanted.width() + x];
                        both += a && b;
                        either += a || b;
                    }
                const double score = either ? double(both) / either : 0;
                if (score > best.first) best = {score, QRect(area.topLeft() + QPoint(left, top), wanted.size())};
            }
        return best;
    }
    // The program's open timers on the real-time clock and inotify watches on /etc: what the day change opens.
    int dayChangeHandles() const {
        struct stat etc {};
        if (::stat("/etc", &etc) != 0) return -1;
        const QString inode = QStringLiteral("ino:%1 ").arg(quint64(etc.st_ino), 0, 16);
        const QString device = QStringLiteral("sdev:%1 ").arg((quint64(major(etc.st_dev)) << 20) | minor(etc.st_dev), 0, 16);
        const QString folder = QStringLiteral("/proc/%1/fdinfo").arg(m_program.processId());
        int handles = 0;
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            QFile file(folder + u'/' + name);
            if (!file.open(QIODevice::ReadOnly)) continue;
            for (const QString& line : QString::fromLatin1(file.readAll()).split(u'\n')) {
                const bool realTimeTimer = line.simplified() == QStringLiteral("clockid: 0");
                const bool etcWatch = line.startsWith(QStringLiteral("inotify ")) && (line + u' ').contains(inode) &&
                                      (line + u' ').contains(device);
                handles += realTimeTimer || etcWatch;
            }
        }
        return handles;
    }

    QString m_window;
    mutable QHash<QString, std::pair<QList<qint64>, QJsonValue>> m_storedStates;
    QSet<QString> m_beforePanel;
    QRect m_bar;
    QImage m_restingScreen;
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
    // A schedule of every 30 minutes made 45 minutes ago, as the last run left it: the next reminder is due in 15.
    const QDateTime anchor = QDateTime::currentDateTime().addSecs(-45 * 60);
    const QString stale = QStringLiteral(", 'builtInWidget.w1.posture': b'{\"anchor\": %1, \"scheduledMinutes\": 30, "
                                         "\"scheduledKind\": \"posture\"}'")
                              .arg(double(anchor.toSecsSinceEpoch() - 978307200), 0, 'f', 0);
    const auto hoverText = [](const QDateTime& due) {
        // The locale's short time without its seconds, as the widget writes it.
        QString format = QLocale().timeFormat(QLocale::ShortFormat);
        format.remove(QRegularExpression(QStringLiteral("[.:]?s+")));
        return QStringLiteral("Posture Check at ") + QLocale().toString(due.time(), format.trimmed());
    };
    const QString before = hoverText(anchor.addSecs(60 * 60));
    const QRect tile = startWithTile("posture", stale);
    ASSERT_FALSE(tile.isEmpty());
    const double storedAnchor = storedState("posture").toObject().value("anchor").toDouble();
    ASSERT_GT(storedAnchor, 0);
    // What the hover says after a click at either end of it (a minute may turn in between).
    const QDateTime clickedFrom = QDateTime::currentDateTime();
    const QString after = hoverText(clickedFrom.addSecs(30 * 60));
    EXPECT_TRUE(test::waitUntil([&] { return hoverShows(before, {after}); })) << "the hover names the due time";
    click();
    EXPECT_TRUE(test::waitUntil([&] {
        return storedState("posture").toObject().value("anchor").toDouble() > storedAnchor + 2000;
    })) << "the countdown starts again at the click";
    const QString afterLate = hoverText(QDateTime::currentDateTime().addSecs(30 * 60));
    hoverAgain(tile);
    EXPECT_TRUE(test::waitUntil([&] { return hoverShows(after, {before}) || hoverShows(afterLate, {before}); }))
        << "the hover names the time 30 minutes after the click";
}

TEST_F(WellnessProgramX11Test, a_typed_todo_is_listed_and_ticked) {
    const QRect tile = startWithTile("todo");
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_FALSE(clickForPanel().isEmpty());
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel)) << "the field takes the keyboard";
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
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel));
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
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel));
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

TEST_F(WellnessProgramX11Test, a_typed_note_shows_on_the_tile_and_in_the_hover_text) {
    const QRect tile = startWithTile("quickNote", {}, "triple");
    ASSERT_FALSE(tile.isEmpty());
    // The stack's three slots, where a long tile writes the note beside its glyph.
    const QRect slots = QRect(tile.left(), tile.top(), 3 * tile.width(), tile.height()) & m_bar;
    const QColor yellow = QColor::fromRgbF(0.96f, 0.72f, 0.10f);
    // The lines the tile writes right of its yellow glyph, each as ink cut to its bounds.
    const auto tileLines = [&] {
        const QImage shot = test::grabFramebuffer(session()).copy(slots);
        int glyphEnd = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (test::colourCount(shot, QRect(x, y, 1, 1), yellow, 40) > 0) glyphEnd = std::max(glyphEnd, x);
        if (glyphEnd < 0) return QList<QImage>();
        const QImage ink = inkOf(shot.copy(QRect(glyphEnd + 2, 0, shot.width() - glyphEnd - 2, shot.height())));
        QList<QImage> lines;
        for (int y = 0, start = -1; y <= ink.height(); ++y) {
            bool inked = false;
            for (int x = 0; y < ink.height() && x < ink.width() && !inked; ++x) inked = qGray(ink.pixel(x, y)) > 128;
            if (inked && start < 0) start = y;
            if (!inked && start >= 0) {
                // The words only: what stands a gap further right is the next item on the bar.
                const QImage line = ink.copy(0, start, ink.width(), y - start);
                int end = 0;
                for (int x = 0, gap = 0; x < line.width() && gap < 6; ++x) {
                    bool column = false;
                    for (int row = 0; row < line.height() && !column; ++row) column = qGray(line.pixel(x, row)) > 128;
                    gap = column ? 0 : gap + 1;
                    if (column) end = x + 1;
                }
                lines << inkOf(line.copy(0, 0, end, line.height()));
                start = -1;
            }
        }
        return lines;
    };
    // Whether a line of the tile is `text` rather than any of `others`, whatever size the tile wrote it in.
    const auto lineIs = [&](const QImage& line, const QString& text, const QStringList& others) {
        QFont font = hoverFont();
        font.setWeight(QFont::Medium);
        const double score = agreement(line, inkOfText(text, font), true);
        for (const QString& other : others)
            if (agreement(line, inkOfText(other, font), true) >= score) return false;
        return true;
    };
    ASSERT_TRUE(test::waitUntil([&] { return !hoverInk().isNull(); }));
    EXPECT_EQ(tilePixels(tile, yellow), 0) << "a blank note's glyph is grey";
    ASSERT_FALSE(clickForPanel().isEmpty());
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel));
    type("Buy milk");
    key("Return");
    type("and eggs");
    ASSERT_TRUE(test::waitUntil([&] { return storedState("text").toString() == "Buy milk\nand eggs"; }));
    // A click beside the panel closes it; the tile, at rest, writes the note.
    session().run("xdotool", {"mousemove", "10", "10"});
    click();
    ASSERT_TRUE(test::waitUntil([&] { return hoverInk().isNull(); })) << "the panel stays";
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(tile, yellow) > 10; }))
        << "the written note's glyph is yellow";
    QList<QImage> lines;
    EXPECT_TRUE(test::waitUntil([&] { return (lines = tileLines()).size() == 2; })) << "the tile writes no note";
    if (lines.size() == 2) {
        EXPECT_TRUE(lineIs(lines[0], "Buy milk", {"and eggs", "Call Bob"}));
        EXPECT_TRUE(lineIs(lines[1], "and eggs", {"Buy milk", "Call Bob"}));
    }
    session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
    EXPECT_TRUE(test::waitUntil([&] { return hoverShows("Buy milk", {"and eggs", "Quick Note"}); }))
        << "the hover text is the note's first line";
}

TEST_F(WellnessProgramX11Test, typing_300_characters_saves_the_preferences_far_fewer_times) {
    const QRect tile = startWithTile("quickNote");
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_FALSE(clickForPanel().isEmpty());
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel));
    const QFileInfo file(m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline")));
    // Each save renames a finished copy over the file (or writes it in place).
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(file.absolutePath()).constData(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("abcdefghi ");
    type(text);
    EXPECT_TRUE(test::waitUntil([&] { return storedState("text").toString() == text; }))
        << storedState("text").toString().size() << " characters saved";
    int saves = 0;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            saves += event->len > 0 && QFile::decodeName(event->name) == file.fileName();
            offset += ssize_t(sizeof(inotify_event)) + event->len;
        }
    ::close(watch);
    EXPECT_GE(saves, 1);
    EXPECT_LE(saves, 300 / 5) << "a save for each burst of keystrokes, not for each";
    RecordProperty("saves", saves);
}

TEST_F(WellnessProgramX11Test, the_panel_lists_the_typed_todos_and_clear_completed_removes_the_ticked_one) {
    const QRect tile = startWithTile("todo");
    ASSERT_FALSE(tile.isEmpty());
    const QString panel = clickForPanel();
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel));
    type("Milk");
    key("Return");
    type("Eggs");
    key("Return");
    ASSERT_TRUE(test::waitUntil([&] { return storedState("items").toArray().size() == 2; }));
    QRect frame;
    const auto shows = [&](const QString& text) {
        frame = test::windowFrame(session(), panel);
        return !frame.isEmpty() && findText(frame, text).first >= 0.6;
    };
    EXPECT_TRUE(test::waitUntil([&] { return shows("Milk") && shows("Eggs"); })) << "the rows name what was typed";
    EXPECT_FALSE(shows("Bread"));
    EXPECT_FALSE(shows("Clear Completed")) << "nothing is done yet";
    // From the field to the rows, where the first is current: Milk.
    key("Tab");
    key("space");
    ASSERT_TRUE(test::waitUntil([&] { return storedState("items").toArray().at(0).toObject().value("done") == true; }));
    std::pair<double, QRect> clear;
    ASSERT_TRUE(test::waitUntil([&] {
        frame = test::windowFrame(session(), panel);
        clear = frame.isEmpty() ? std::pair<double, QRect>() : findText(frame, "Clear Completed");
        return clear.first >= 0.6;
    })) << "no Clear Completed under the list";
    session().run("xdotool", {"mousemove", QString::number(clear.second.center().x()), QString::number(clear.second.center().y())});
    click();
    EXPECT_TRUE(test::waitUntil([&] {
        const QJsonArray items = storedState("items").toArray();
        return items.size() == 1 && items.at(0).toObject().value("title") == "Eggs";
    }));
    EXPECT_TRUE(test::waitUntil([&] { return !shows("Milk") && shows("Eggs"); })) << "the ticked row is gone";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// The day change opens its real-time timer and its watch on /etc only for a face bound to the day.
TEST_F(WellnessProgramX11Test, a_dock_without_water_or_habits_opens_nothing_for_the_day) {
    const QRect tile = startWithTile("stopwatch");
    ASSERT_FALSE(tile.isEmpty());
    click();
    ASSERT_TRUE(test::waitUntil([&] { return tilePixels(tile, orange) > 30; })) << "the stopwatch runs";
    EXPECT_EQ(dayChangeHandles(), 0) << "an idle dock without water or habits";
}

// The day's timer and zone watch open with a water face and close once its stack is gone from the preferences.
TEST_F(WellnessProgramX11Test, a_water_face_watches_the_day_until_its_stack_is_removed) {
    const QRect tile = startWithTile("drinkWater");
    ASSERT_FALSE(tile.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return dayChangeHandles() == 2; })) << dayChangeHandles();
    ASSERT_TRUE(removeStacksFromPreferences());
    EXPECT_TRUE(test::waitUntil([&] { return dayChangeHandles() == 0; })) << dayChangeHandles();
}

} // namespace
} // namespace quayline
