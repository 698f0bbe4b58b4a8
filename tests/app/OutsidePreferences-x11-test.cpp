// The built program started on a preferences file that another program wrote: numbers no control offers (not a
// number, near the limit of a double), a position as the bare word, and a file rewritten in place while the program
// reads it, and a profile of thousands of pinned items, also in the settings window's pinned items editor.

#include "SettingsWindowRun.h"

#include "model/ProfileKeys.h"
#include "platform/PropertyListCoding.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

struct OutsideNumbersCase {
    const char* name;
    const char* entries; // Python dictionary items
};

void PrintTo(const OutsideNumbersCase& row, std::ostream* out) {
    *out << row.name;
}

class OutsideNumbers : public test::ProgramDockTest, public ::testing::WithParamInterface<OutsideNumbersCase> {};

// A NaN never equals itself, so each layout took it for a change and laid out again; numbers near the limit
// overflowed the bar's rectangles. Either way the bar settles where the nearest sensible value puts it.
TEST_P(OutsideNumbers, the_bar_settles_and_the_program_keeps_running) {
    const QString window = launch(QString::fromLatin1(GetParam().entries));
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> bar = test::settledBar(session(), window);
    ASSERT_TRUE(bar) << "the bar never settled";
    EXPECT_LT(bar->height(), 400);
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideNumbers,
    ::testing::Values(OutsideNumbersCase{"NotANumber", "'dockIconSize': float('nan'), 'widgetGap': float('nan')"},
                      OutsideNumbersCase{"NearTheLimit", "'dockScreenMargin': 1e308, 'dockEdgePadding': 1e308, "
                                                         "'widgetGap': 1e308, 'dockIconSize': -1e308"}),
    [](const auto& info) { return std::string(info.param.name); });

using BareDockPosition = test::ProgramDockTest;

TEST_F(BareDockPosition, a_position_written_as_the_bare_word_places_the_dock) {
    const QString window = launch(QStringLiteral("'dockPosition': 'left'"));
    ASSERT_FALSE(window.isEmpty());
    QRect frame;
    EXPECT_TRUE(test::waitUntil([&] {
        frame = test::windowFrame(session(), window);
        return frame.isValid() && frame.height() > frame.width() && frame.left() == 0;
    })) << "the dock window stands at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height();
}

// Another program rewriting the file in place: it empties the file and writes half of the new contents, and
// writes the rest as soon as someone has read the half (so that the program surely reads the file half-written).
class RewriteWhenRead {
public:
    RewriteWhenRead(const QString& path, QByteArray bytes)
        : m_path(QFile::encodeName(path))
        , m_bytes(std::move(bytes)) {
        m_inotify = ::inotify_init1(IN_CLOEXEC);
        m_fd = ::open(m_path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        const qsizetype half = m_bytes.size() / 2;
        m_ready = m_inotify >= 0 && m_fd >= 0 && ::write(m_fd, m_bytes.constData(), std::size_t(half)) == half &&
                  ::inotify_add_watch(m_inotify, m_path.constData(), IN_CLOSE_NOWRITE) >= 0;
        if (m_ready) m_thread = std::thread([this] { run(); });
    }
    ~RewriteWhenRead() {
        m_stop.store(true);
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
        if (m_inotify >= 0) ::close(m_inotify);
    }
    bool isReady() const { return m_ready; }
    bool hasFinished() const { return m_finished.load(); }

private:
    void run() {
        pollfd watch{m_inotify, POLLIN, 0};
        while (!m_stop.load())
            if (::poll(&watch, 1, 100) > 0) break;
        const qsizetype half = m_bytes.size() / 2;
        const qsizetype rest = m_bytes.size() - half;
        m_finished.store(::write(m_fd, m_bytes.constData() + half, std::size_t(rest)) == rest);
    }

    QByteArray m_path;
    QByteArray m_bytes;
    int m_inotify = -1;
    int m_fd = -1;
    bool m_ready = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

using RewrittenInPlace = test::ProgramDockTest;

TEST_F(RewrittenInPlace, a_file_half_written_at_start_is_read_whole_and_nothing_is_moved_aside) {
    const QString folder = m_folder.fileLocations().roots().configHome + QStringLiteral("/VovudidaZov");
    const QString path = folder + QStringLiteral("/com.vovudidazov.quayline.plist");
    ASSERT_TRUE(test::writeProgramPreferences(m_folder));
    const platform::PlistValue::Dictionary values{{QStringLiteral("hasCompletedOnboarding"), true},
                                                  {QStringLiteral("dockPosition"), QStringLiteral("\"left\"")}};
    RewriteWhenRead writer(path, *platform::PropertyListCoding::encodeBinary(platform::PlistValue(values)));
    ASSERT_TRUE(writer.isReady());

    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
    ASSERT_TRUE(m_program.waitForStarted());
    const QString window = test::waitForDockWindow(session(), m_program.processId());
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return writer.hasFinished(); }));
    QRect frame;
    EXPECT_TRUE(test::waitUntil([&] {
        frame = test::windowFrame(session(), window);
        return frame.isValid() && frame.height() > frame.width();
    })) << "the dock did not take the file's position";
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files).isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto stored = platform::PropertyListCoding::decode(file.readAll());
    ASSERT_TRUE(stored && stored->dictionary());
    EXPECT_EQ(stored->dictionary()->at(QStringLiteral("hasCompletedOnboarding")), platform::PlistValue(true));
}

using ManyPinnedItems = test::ProgramDockTest;

// The preferences file of one default profile (the active one) that pins `count` items: apps, files, folders and
// links, a quarter each.
QByteArray manyPinnedItemsPreferences(int count) {
    DockProfile profile = DockProfile::builtInDefault();
    std::vector<DockItem>& pinned = profile.configuration.pinnedItems;
    pinned.clear();
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        switch (i % 4) {
        case 0:
            pinned.push_back(DockItem::app(QStringLiteral("org.example.app") + n, QStringLiteral("App ") + n));
            break;
        case 1:
            pinned.push_back(
                DockItem::file(QStringLiteral("/home/someone/file%1.txt").arg(n), QStringLiteral("File ") + n));
            break;
        case 2:
            pinned.push_back(
                DockItem::folder(QStringLiteral("/home/someone/folder") + n, QStringLiteral("Folder ") + n));
            break;
        default:
            pinned.push_back(DockItem::url(QStringLiteral("https://example.com/") + n, QStringLiteral("Link ") + n));
            break;
        }
    }
    const std::optional<platform::PlistValue> profiles =
        StoredForm<std::vector<DockProfile>>::toStored(std::vector<DockProfile>{profile});
    if (!profiles) return {};
    const platform::PlistValue::Dictionary values{{QStringLiteral("hasCompletedOnboarding"), true},
                                                  {QStringLiteral("dockProfiles"), *profiles},
                                                  {QStringLiteral("activeProfileId"), profile.id}};
    return platform::PropertyListCoding::encodeBinary(platform::PlistValue(values)).value_or(QByteArray());
}

// Calls on the program's scripting interface from this process over the private session bus, so that a call's wait
// is the program's answer time and not a caller's start-up.
class ScriptingCaller {
public:
    explicit ScriptingCaller(const test::PrivateSessionBus& bus)
        : m_connection(QDBusConnection::connectToBus(bus.address(), QStringLiteral("outside-preferences-caller"))) {}
    ~ScriptingCaller() { QDBusConnection::disconnectFromBus(QStringLiteral("outside-preferences-caller")); }
    ScriptingCaller(const ScriptingCaller&) = delete;
    ScriptingCaller& operator=(const ScriptingCaller&) = delete;

    // How long GetHelp waited for its answer; none when no answer came within 10 s.
    std::optional<qint64> answeredWithin() {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("com.vovudidazov.quayline"), QStringLiteral("/com/vovudidazov/quayline/Scripting"),
            QStringLiteral("com.vovudidazov.quayline.Scripting1"), QStringLiteral("GetHelp"));
        call << QVariantMap();
        QElapsedTimer answered;
        answered.start();
        QDBusPendingCall pending = m_connection.asyncCall(call, 10000);
        pending.waitForFinished();
        const qint64 waited = answered.elapsed();
        if (pending.isError()) {
            std::cout << "GetHelp failed after " << waited << " ms: " << pending.error().message().toStdString()
                      << "\n";
            return std::nullopt;
        }
        return waited;
    }

private:
    QDBusConnection m_connection;
};

// Another program pins thousands of items (apps, files, folders and links) to the active profile: the program builds
// the cells of what shows only, so it shows its bar, answers a call at once, and ends promptly. (Under the sanitizers
// and a full test run, ending with 10,000 and the settings window open took over 15 s; the benchmark
// pinned-items-from-outside follows that count.)
TEST_F(ManyPinnedItems, a_profile_of_thousands_of_items_shows_its_bar_and_the_program_answers) {
    const QString folder = m_folder.fileLocations().roots().configHome + QStringLiteral("/VovudidaZov");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/com.vovudidazov.quayline.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(manyPinnedItemsPreferences(2000));
    file.close();

    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
    ASSERT_TRUE(m_program.waitForStarted());
    const QString window = test::waitForDockWindow(session(), m_program.processId());
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> bar = test::settledBar(session(), window);
    ASSERT_TRUE(bar) << "the bar never settled";
    EXPECT_LE(bar->width(), 1600) << "the bar stays on its screen";

    // Commands the main thread answers, one after another, within each call's own timeout (a bar that built all its
    // cells took seconds a layout under the sanitizers). How fast is measured by the benchmark, not here: a loaded
    // machine can hold the call itself for seconds.
    ScriptingCaller caller(m_bus);
    for (int call = 0; call < 3; ++call) EXPECT_TRUE(caller.answeredWithin()) << "command " << call << ": no answer";
    QElapsedTimer answered;
    answered.start();
    EXPECT_TRUE(session().run(
        QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--reply-timeout=5000"),
         QStringLiteral("--dest=com.vovudidazov.quayline"), QStringLiteral("/com/vovudidazov/quayline"),
         QStringLiteral("com.vovudidazov.quayline.Application.Activate")}))
        << "no answer in " << answered.elapsed() << " ms";
    EXPECT_EQ(m_program.state(), QProcess::Running);

    // Ending lets go of all the cells at once.
    m_program.terminate();
    EXPECT_TRUE(m_program.waitForFinished(15000)) << "still running 15 s after it was asked to end";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
}


// Another program writes a profile of 10,000 pinned items beside the preferences file and renames it over the file
// while the program runs with three: the bar grows to the items that show while every call meanwhile is answered
// (the resolution and the build run in slices, the commit takes the shared cells). How long the longest call waits
// is measured by the benchmark pinned-items-from-outside (its longest turn), not here: a loaded machine stretches a
// turn of 1.5 s to 5.
TEST_F(ManyPinnedItems, a_profile_of_ten_thousand_items_written_while_the_program_runs_shows_and_it_answers) {
    QJsonArray few;
    for (const char* name : {"a", "b", "c"})
        few.append(DockItem::url(QStringLiteral("https://example.com/") + QLatin1String(name), QLatin1String(name))
                       .toJson());
    const QString window = launch(test::defaultProfileEntry(few) + QStringLiteral(", 'activeProfileId': 'default'"));
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> before = test::settledBar(session(), window);
    ASSERT_TRUE(before) << "the bar never settled";
    ScriptingCaller caller(m_bus);
    // The answer time of a program at rest, to read the waits during the write against.
    qint64 baseline = 0;
    for (int call = 0; call < 5; ++call) {
        const std::optional<qint64> waited = caller.answeredWithin();
        ASSERT_TRUE(waited) << "no answer before the write";
        baseline = std::max(baseline, *waited);
    }

    const QByteArray written = manyPinnedItemsPreferences(10000);
    ASSERT_FALSE(written.isEmpty());
    const QString folder = m_folder.fileLocations().roots().configHome + QStringLiteral("/VovudidaZov");
    const QString path = folder + QStringLiteral("/com.vovudidazov.quayline.plist");
    QFile beside(path + QStringLiteral(".new"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    ASSERT_EQ(beside.write(written), written.size());
    beside.close();
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    ASSERT_EQ(::rename(QFile::encodeName(beside.fileName()).constData(), QFile::encodeName(path).constData()), 0);

    // Calls one after another while the program takes the profile in, until the bar has grown.
    qint64 longestWait = 0;
    int calls = 0;
    std::optional<QRect> grown;
    while (sinceWrite.elapsed() < 60000) {
        const std::optional<qint64> waited = caller.answeredWithin();
        ASSERT_TRUE(waited) << "no answer " << sinceWrite.elapsed() << " ms after the write";
        longestWait = std::max(longestWait, *waited);
        ++calls;
        const std::optional<QRect> now = test::drawnPart(session(), window);
        if (now && now->width() > before->width() + 200) {
            grown = now;
            break;
        }
    }
    ASSERT_TRUE(grown) << "the bar did not grow in " << sinceWrite.elapsed() << " ms";
    std::cout << "bar grown after " << sinceWrite.elapsed() << " ms; " << calls << " calls, the longest waited "
              << longestWait << " ms (at rest " << baseline << " ms)\n";
    const std::optional<QRect> after = test::settledBar(session(), window);
    ASSERT_TRUE(after) << "the bar never settled";
    EXPECT_GT(after->width(), before->width() + 200);
    EXPECT_LE(after->width(), 1600) << "the bar stays on its screen";
    EXPECT_TRUE(caller.answeredWithin());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// The settings window over a profile of 10,000 pinned apps that no desktop entry names: Edit opens the pinned items
// editor, whose list builds the rows in sight only, and the program answers every call right after the click (each
// within its own timeout; how fast is measured by the benchmark pinned-items-list); the list then shows its rows.
class ManyPinnedItemsEditor : public test::SettingsWindowRun {};

TEST_F(ManyPinnedItemsEditor, edit_over_ten_thousand_items_opens_the_list_and_the_program_answers) {
    const QByteArray written = manyPinnedItemsPreferences(10000);
    ASSERT_FALSE(written.isEmpty());
    QFile file(test::preferencesFile(configHome()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(written), written.size());
    file.close();
    ASSERT_NO_FATAL_FAILURE(launch());

    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsWithItsWholeInside(inside));
    const auto shot = [&] { return test::grabFramebuffer(session()).copy(inside); };
    ASSERT_NO_FATAL_FAILURE(lightTheRowOf(
        inside, QStringLiteral("pinned items"), [&] { return litBand(shot()).height() >= 30; }, row));
    ASSERT_TRUE(test::waitUntil([&] { return litBand(shot()).isEmpty(); }, test::helperStartTimeout))
        << "the row stayed lit";
    const QRect under(0, row.bottom() + 1, inside.width(), std::max(1, inside.height() - row.bottom() - 1));
    const QImage closed = shot().copy(under);
    // Edit, and at once the scripting interface's status, one call after another.
    ASSERT_TRUE(test::clickAt(session(), inside.topLeft() + QPoint(row.right() - 30, row.center().y())));
    for (int call = 0; call < 3; ++call) {
        QElapsedTimer answered;
        answered.start();
        EXPECT_TRUE(session().run(
            QStringLiteral("gdbus"),
            {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--timeout=10"),
             QStringLiteral("--dest"), QStringLiteral("com.vovudidazov.quayline"), QStringLiteral("--object-path"),
             QStringLiteral("/com/vovudidazov/quayline/Scripting"), QStringLiteral("--method"),
             QStringLiteral("com.vovudidazov.quayline.Scripting1.GetStatus"), QStringLiteral("{}")}))
            << "call " << call << ": no answer in " << answered.elapsed() << " ms";
    }
    EXPECT_TRUE(test::waitUntil([&] { return test::differingPixels(shot().copy(under), closed) > 2000; },
                                test::helperStartTimeout))
        << "the pinned items did not open";
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
