/*
 * Runs X11Workspace against an X session with real xterm and sleep processes, and checks what it
 * lists, signals and asks of the window manager. The fixture writes desktop entries into a
 * temporary folder, then builds the entry index, the connection and the workspace on top of each
 * other. A typical test starts clients, waits until the workspace lists their pids, acts through
 * the workspace, and compares the outcome with what xprop, xdotool or a second X connection
 * reports. Events arrive asynchronously, so most checks poll with waitUntil and signal spies are
 * created before the action they count. The last tests need no X session: they cover the rules
 * that match a process to its entry and the text of startup messages.
 */
#include "platform/x11/X11Workspace.h"

#include "platform/DesktopEntries.h"
#include "platform/x11/ProcProcessTable.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11FileViewer.h"
#include "platform/x11/X11FrontProcess.h"
#include "platform/x11/X11StartupNotification.h"
#include "platform/x11/X11WindowServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <linux/sched.h>
#include <optional>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;
using namespace std::chrono_literals;

// The body starts inside the main group, so it opens with Name= and may go on with further groups
// such as a desktop action. The file is closed, and so written out, when the function returns. A
// failed assertion ends this helper but not its caller.
void writeEntry(const QString& folder, const QString& id, const QString& body) {
    QDir().mkpath(folder);
    QFile file(folder + u'/' + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\n" + body.toUtf8());
}

// An X desktop with a private XDG_DATA_DIRS holding the test's desktop entries.
class X11WorkspaceTest : public quayline::test::X11Test {
protected:
    // A fatal failure here keeps the test body from running, while TearDown still runs, so
    // TearDown has to cope with a workspace that was never built.
    void SetUp() override {
        X11Test::SetUp();
        ASSERT_TRUE(m_data.isValid());
        // Set before the entries and the workspace are built, so that nothing they look up or
        // start sees the machine's own data folders through this variable.
        m_dataDirs = std::make_unique<quayline::test::ScopedEnvironmentVariable>(
            "XDG_DATA_DIRS", std::optional<QByteArray>(QFile::encodeName(m_data.path())));
        // All of the fixture's entries run xterm, so the executable alone cannot tell them apart.
        // This one is recognised by its StartupWMClass, which its Exec line does not set: tests
        // must start xterm with -class QuaylineTerm to belong to it.
        writeEntry(applications(), "org.example.Term",
                   "Name=Example Terminal\nExec=xterm\nStartupWMClass=QuaylineTerm\n");
        // Has no StartupWMClass on purpose: the class LaunchedTerm leads to no entry, so a process
        // can be tied to this one only through the launch itself.
        writeEntry(applications(), "org.example.Launched", "Name=Launched Terminal\nExec=xterm -class LaunchedTerm\n");
        // Carries its class both in Exec and in StartupWMClass, which makes it the second
        // application whenever a test needs two that differ.
        writeEntry(applications(), "org.example.Other",
                   "Name=Other Terminal\nExec=xterm -class OtherTerm\nStartupWMClass=OtherTerm\n");
        m_entries = std::make_unique<DesktopEntries>(QStringList{applications()});
        m_x = std::make_shared<X11Connection>();
        ASSERT_TRUE(m_x->isValid());
        m_workspace = std::make_unique<X11Workspace>(m_x, *m_entries, m_processes);
    }
    void TearDown() override {
        // A terminal left running would join the next test's application of the same entry.
        for (QProcess* process : std::as_const(m_started)) {
            // Killing a process that a test has already ended does nothing, so every started
            // process can stay in the list whatever the test did with it.
            process->kill();
            process->waitForFinished(5000);
        }
        // Comes after the kills because a test may give one of the listed processes the workspace
        // as its parent; destroying the workspace first would leave a dangling pointer in
        // m_started.
        m_workspace.reset();
    }
    QString applications() const { return m_data.path() + QStringLiteral("/applications"); }
    // An xterm with a visible window, ended after the test; its pid, or 0 when it did not show.
    pid_t startTerm(const QStringList& arguments) {
        // Registers the process for TearDown before handing out its pid. Callers test the result
        // as a boolean, since 0 is never the pid of a started process, and then print the
        // session's error message.
        QProcess* process = session().startClient("xterm", arguments);
        if (!process) return 0;
        m_started.append(process);
        return pid_t(process->processId());
    }
    // Asks whether the pid names some application, not whether it is the pid the application is
    // listed under: a later process of the same application counts as listed too.
    bool isListed(pid_t pid) const { return m_workspace->runningApplication(pid).has_value(); }
    // Two xterms of different classes, once the workspace lists both.
    void startTwoListedTerms(pid_t& a, pid_t& b) {
        // The pids come back through references because gtest's fatal assertions need a function
        // returning void. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, as a failure here
        // would otherwise let them go on with a pid of 0.
        a = startTerm({"-class", "QuaylineTerm"});
        b = startTerm({"-class", "OtherTerm"});
        ASSERT_TRUE(a && b) << session().errorMessage().toStdString();
        ASSERT_TRUE(waitUntil([&] { return isListed(a) && isListed(b); }));
    }
    // Asked of the session and not of the workspace, so that tests compare the workspace with an
    // outside view.
    std::optional<quint32> windowOf(pid_t pid) const { return session().visibleWindowOf(pid); }
    // The raw text xprop prints, in which tests look for "Iconic" or "Normal". A failed run gives
    // an empty text that contains neither, so a polling caller just tries again.
    QByteArray wmState(quint32 window) const {
        return session().run("xprop", {"-id", QString::number(window), "WM_STATE"}).value_or(QByteArray());
    }

    // Members are destroyed in reverse order, so the declarations run from what is depended on to
    // what depends on it: the folder outlives the entries, and the connection and process table
    // outlive the workspace.
    QTemporaryDir m_data;
    std::unique_ptr<quayline::test::ScopedEnvironmentVariable> m_dataDirs;
    std::unique_ptr<DesktopEntries> m_entries;
    ProcProcessTable m_processes;
    std::shared_ptr<X11Connection> m_x;
    std::unique_ptr<X11Workspace> m_workspace;
    QList<QProcess*> m_started; // the session owns them
};

TEST_F(X11WorkspaceTest, an_xterm_appears_under_its_desktop_entry_and_leaves_when_killed) {
    // Both spies exist before the xterm starts, otherwise the launch could be announced unseen and
    // the count of 1 below would fail.
    QSignalSpy launched(m_workspace.get(), &Workspace::applicationLaunched);
    QSignalSpy terminated(m_workspace.get(), &Workspace::applicationTerminated);
    // Started without startTerm because the test needs the process object itself to kill it.
    QProcess* xterm = session().startClient("xterm", {"-class", "QuaylineTerm"});
    ASSERT_NE(xterm, nullptr) << session().errorMessage().toStdString();
    m_started.append(xterm);
    const pid_t pid = pid_t(xterm->processId());
    ASSERT_TRUE(waitUntil([&] { return isListed(pid); }));
    const RunningApp app = *m_workspace->runningApplication(pid);
    // The match comes from the window class QuaylineTerm, which equals this entry's
    // StartupWMClass.
    EXPECT_EQ(app.bundleIdentifier, "org.example.Term");
    EXPECT_EQ(app.name, "Example Terminal");
    EXPECT_EQ(app.bundlePath, applications() + "/org.example.Term.desktop");
    EXPECT_EQ(app.activationPolicy, ActivationPolicy::regular);
    EXPECT_TRUE(app.isFinishedLaunching);
    EXPECT_TRUE(app.executablePath.endsWith("/xterm"));
    EXPECT_NE(app.instanceId, 0u);
    EXPECT_EQ(launched.count(), 1);

    xterm->kill();
    ASSERT_TRUE(waitUntil([&] { return !terminated.isEmpty(); }));
    // A spy stores each emission as a list of arguments: the first emission, then its first
    // argument. The record it carries describes the application as it ended, so it can be read
    // although the pid is no longer listed.
    const auto ended = terminated.first().first().value<RunningApp>();
    EXPECT_EQ(ended.pid, pid);
    EXPECT_TRUE(ended.isTerminated);
    EXPECT_FALSE(isListed(pid));
}

// A client with many windows exits, and the window manager lists its windows a while longer, changing the list as it
// lets each go: a window that is gone is read once, not again at every change of the list.
TEST_F(X11WorkspaceTest, a_listed_window_that_is_gone_is_read_once_however_often_the_list_changes) {
    const pid_t pid = startTerm({"-class", "QuaylineTerm"});
    ASSERT_TRUE(pid) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return isListed(pid) && windowOf(pid).has_value(); }));
    // Noted while the window still exists, since it cannot be looked up by pid once the client is
    // dead.
    const xcb_window_t gone = *windowOf(pid);
    m_started.first()->kill();
    ASSERT_TRUE(waitUntil([&] { return !isListed(pid); }));
    const xcb_atom_t clientList = m_x->atom("_NET_CLIENT_LIST");
    ASSERT_TRUE(waitUntil([&] {
        return !m_x->cardinals(m_x->rootWindow(), clientList, XCB_ATOM_WINDOW).value_or(QList<uint32_t>{}).contains(gone);
    }));
    // The workspace has seen that list too (list changes are read in batches, so the one without the window could
    // otherwise be merged into the changes below, and the window stay remembered as gone from before).
    ASSERT_TRUE(waitUntil([&] { return !m_workspace->remembersGone(gone); }));

    // The list as the window manager would keep it: the gone window still in it, changed again and again.
    const int before = m_workspace->clientReads();
    // Starts from the manager's current list, so that the added window is the one difference the
    // workspace has to deal with.
    QList<uint32_t> listed = m_x->cardinals(m_x->rootWindow(), clientList, XCB_ATOM_WINDOW).value_or(QList<uint32_t>{});
    listed.append(gone);
    for (int change = 0; change < 5; ++change) {
        // Replaces the whole property with the same contents each time. The X server reports a
        // property change even when the value stays equal, so five writes are five changes.
        xcb_change_property(m_x->connection(), XCB_PROP_MODE_REPLACE, m_x->rootWindow(), clientList, XCB_ATOM_WINDOW,
                            32, uint32_t(listed.size()), listed.constData());
        // Pushing out and dispatching within the loop gives each change a chance to be seen by
        // itself, instead of all five being merged into one batch, which would make a count of 1
        // prove nothing.
        m_x->sync();
        m_x->dispatchPendingEvents();
        QCoreApplication::processEvents();
    }
    // The changes reach the workspace through the connection's reader thread: wait for the read they cause, then
    // let the rest of them through before counting.
    EXPECT_TRUE(waitUntil([&] { return m_workspace->clientReads() - before >= 1; }));
    m_x->sync();
    m_x->dispatchPendingEvents();
    QCoreApplication::processEvents();
    // The first change makes the workspace read the listed window, find it gone and remember that;
    // the other four must not read it again. One read per change would give 5 here. The difference
    // is taken because reads made during startup are counted as well.
    EXPECT_EQ(m_workspace->clientReads() - before, 1);
    // Puts back a list without the dead window, so the root window is not left naming a client
    // that no longer exists.
    listed.removeAll(gone);
    xcb_change_property(m_x->connection(), XCB_PROP_MODE_REPLACE, m_x->rootWindow(), clientList, XCB_ATOM_WINDOW, 32,
                        uint32_t(listed.size()), listed.constData());
    m_x->flush();
}

// The window server, built after the workspace as the platform builds it, announces a new window only once the
// workspace lists its application, even when a change to a known window came first in the same batch of events.
TEST_F(X11WorkspaceTest, a_window_that_comes_after_a_change_in_one_batch_is_announced_with_its_application_listed) {
    // Both are built after the fixture's workspace, which is the order under test: the server's
    // handlers are added to the shared connection later than the workspace's.
    X11Displays displays;
    X11WindowServer server(m_x, displays);
    const pid_t first = startTerm({"-class", "QuaylineTerm"});
    ASSERT_TRUE(first) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return isListed(first) && server.windows().size() == 1; }));
    const quint32 firstWindow = windowOf(first).value_or(0);
    ASSERT_NE(firstWindow, 0u);

    // Stays 0 until the second xterm has started, which keeps the handler below from recording
    // windows announced before that.
    pid_t second = 0;
    // Empty means not announced yet, false means announced while the application was not listed. A
    // plain bool could not tell these apart.
    std::optional<bool> listedWhenAnnounced;
    QObject::connect(&server, &WindowServer::windowCreated, &server, [&](const WindowInfo& window) {
        // Records the first announcement only; a later one would find the application listed by
        // then and hide a wrong order.
        if (second && window.ownerPid == second && !listedWhenAnnounced) listedWhenAnnounced = isListed(second);
    });
    // The event loop does not run until both have happened, so that their events are delivered together.
    ASSERT_TRUE(session().run(
        "xprop", {"-id", QString::number(firstWindow), "-f", "WM_NAME", "8s", "-set", "WM_NAME", "Renamed"}));
    // Started directly, as waitForStarted blocks without running the application's event loop. The
    // workspace as parent keeps the object alive until TearDown has killed the process.
    auto* other = new QProcess(m_workspace.get());
    other->start("xterm", {"-class", "OtherTerm"});
    ASSERT_TRUE(other->waitForStarted(5000));
    m_started.append(other);
    second = pid_t(other->processId());
    // A bounded plain loop instead of waitUntil, because waiting there would deliver the rename
    // before the new window exists and split the batch.
    for (int look = 0; look < 500 && !windowOf(second); ++look)
        ; // each look is a round trip to the server
    ASSERT_TRUE(windowOf(second).has_value());
    // The first point since the rename at which events are delivered: the change to the known
    // window and the arrival of the new one now come together.
    ASSERT_TRUE(waitUntil([&] { return listedWhenAnnounced.has_value(); }));
    EXPECT_TRUE(*listedWhenAnnounced);
}

TEST_F(X11WorkspaceTest, frontmost_follows_the_active_window) {
    pid_t a = 0, b = 0;
    ASSERT_NO_FATAL_FAILURE(startTwoListedTerms(a, b));
    QSignalSpy activated(m_workspace.get(), &Workspace::applicationActivated);
    QSignalSpy deactivated(m_workspace.get(), &Workspace::applicationDeactivated);

    ASSERT_TRUE(m_workspace->activate(a));
    // The fallback record keeps the poll from dereferencing an empty optional while no application
    // is in front.
    ASSERT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == a; }));
    // Asks the window manager's side as well, since the workspace could report the application as
    // front without its window being active.
    const auto activeOwner = session().run("xdotool", {"getactivewindow", "getwindowpid"});
    ASSERT_TRUE(activeOwner.has_value());
    EXPECT_EQ(activeOwner->trimmed().toInt(), a) << "the active window is the activated app's";

    // Switches from outside the workspace, which must then follow a change it did not ask for.
    ASSERT_TRUE(session().run("xdotool", {"windowactivate", "--sync", QString::number(*windowOf(b))}));
    ASSERT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == b; }));
    ASSERT_FALSE(deactivated.isEmpty());
    // Looks at the last emission and not at a count, as focus may pass through other states on the
    // way.
    EXPECT_EQ(deactivated.last().first().value<RunningApp>().pid, a);
    EXPECT_EQ(activated.last().first().value<RunningApp>().pid, b);
    EXPECT_FALSE(m_workspace->activate(999999)) << "no such application";
}

TEST_F(X11WorkspaceTest, launches_from_its_entry_hides_unhides_and_terminates) {
    QSignalSpy terminated(m_workspace.get(), &Workspace::applicationTerminated);
    // Filled by the callback, which may run after launchApplication has returned; it has to
    // outlive the wait below because the callback holds a reference to it.
    std::optional<LaunchResult> result;
    m_workspace->launchApplication({.bundleIdentifier = "org.example.Launched"},
                                   [&](const LaunchResult& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->succeeded()) << result->errorMessage.toStdString();
    const pid_t pid = result->pid;
    ASSERT_GT(pid, 0);
    // Checked without waiting: a launch reports success only once its process is listed, so a
    // caller can use the pid from the result at once.
    ASSERT_TRUE(isListed(pid));
    EXPECT_EQ(m_workspace->runningApplication(pid)->bundleIdentifier, "org.example.Launched");
    // Launched and finished launching are two steps: the process is listed first, and the flag
    // turns true when its window is seen. The longer limit leaves room for a slow start.
    ASSERT_TRUE(waitUntil([&] { return m_workspace->runningApplication(pid)->isFinishedLaunching; }, 20s))
        << "its window showed";
    EXPECT_EQ(m_workspace->runningApplication(pid)->bundleIdentifier, "org.example.Launched")
        << "the entry GIO launched it from, not the other entry that runs xterm";

    // Listed once managed, which may be before the window shows.
    ASSERT_TRUE(waitUntil([&] { return windowOf(pid).has_value(); }));
    const auto window = windowOf(pid);
    ASSERT_TRUE(m_workspace->hide(pid));
    // The flag changes as part of the call, while the window's state is up to the window manager
    // and has to be waited for. The same holds for unhide below.
    EXPECT_TRUE(m_workspace->runningApplication(pid)->isHidden);
    EXPECT_TRUE(waitUntil([&] { return wmState(*window).contains("Iconic"); }));
    ASSERT_TRUE(m_workspace->unhide(pid));
    EXPECT_TRUE(waitUntil([&] { return wmState(*window).contains("Normal"); }));
    EXPECT_FALSE(m_workspace->runningApplication(pid)->isHidden);

    ASSERT_TRUE(m_workspace->terminate(pid));
    ASSERT_TRUE(waitUntil([&] { return !terminated.isEmpty(); }));
    EXPECT_EQ(terminated.first().first().value<RunningApp>().pid, pid);
    EXPECT_FALSE(isListed(pid));
    // The application has left the list, so the call reports failure. Signalling the number anyway
    // could hit an unrelated process that was given the same pid.
    EXPECT_FALSE(m_workspace->terminate(pid)) << "a pid that left is never signalled";
}

TEST_F(X11WorkspaceTest, a_desktop_action_starts_what_the_entry_says_and_only_when_it_has_it) {
    // Written after the entry index was built, so the test also relies on lookups finding entries
    // added later. The window title appears in the action's command alone, which tells it from the
    // entry's main command.
    writeEntry(applications(), "org.example.Actions",
               "Name=Action Terminal\nExec=xterm\nActions=new-window;\n\n"
               "[Desktop Action new-window]\nName=New Window\nExec=xterm -T quayline-from-action\n");
    const RunningApp withAction{.bundleIdentifier = "org.example.Actions"};
    // The three refusals are an action the entry lacks, an entry without actions, and an entry
    // that does not exist. They come before the good call, so a window found later stems from that
    // one.
    EXPECT_FALSE(m_workspace->launchDesktopAction(withAction, "no-such-action"));
    EXPECT_FALSE(m_workspace->launchDesktopAction({.bundleIdentifier = "org.example.Term"}, "new-window"));
    EXPECT_FALSE(m_workspace->launchDesktopAction({.bundleIdentifier = "org.example.Missing"}, "new-window"));
    ASSERT_TRUE(m_workspace->launchDesktopAction(withAction, "new-window"));
    std::optional<QByteArray> found;
    EXPECT_TRUE(waitUntil(
        [&] {
            // The search fails while no window carries the title, which leaves the optional empty
            // and keeps the poll going; the last output is kept for the cleanup.
            return (found = session().run("xdotool", {"search", "--name", "quayline-from-action"})).has_value();
        },
        20s))
        << "the action's window shows";
    // The call returns no pid, so the window id is the only handle for ending the client. The
    // output holds one id per line, and trimming it avoids an empty id after the last line break.
    if (found)
        for (const QByteArray& id : found->trimmed().split('\n'))
            session().run("xdotool", {"windowkill", QString::fromLatin1(id)});
}

// What an app started by the launch fixture wrote: its environment and the arguments it was handed, once it is there.
QStringList launchedWith(const QString& written) {
    // An empty list stands for a file that did not appear in time or could not be opened, which
    // then fails the caller's expectations instead of stopping the test here.
    QStringList entries;
    if (!waitUntil([&] { return QFile::exists(written); }, 20s)) return entries;
    QFile file(written);
    if (!file.open(QIODevice::ReadOnly)) return entries;
    // The entries are separated by NUL characters, so values with spaces or line breaks stay
    // whole. Empty pieces, such as the one after a closing NUL, are dropped.
    for (const QByteArray& entry : file.readAll().split('\0'))
        if (!entry.isEmpty()) entries << QString::fromUtf8(entry);
    return entries;
}

// Checks the shape of the id and not its value: DESKTOP_STARTUP_ID=quayline-1_TIME5 passes, while
// an id without the _TIME part, which carries the timestamp by convention, does not.
bool hasStartupId(const QStringList& environment) {
    return std::any_of(environment.begin(), environment.end(), [](const QString& entry) {
        return entry.startsWith(QLatin1String("DESKTOP_STARTUP_ID=quayline-")) &&
               entry.contains(QLatin1String("_TIME"));
    });
}

// Files opened with an app, with the default app of their type, and an entry's action are launches of the
// workspace's like any other: announced with a startup id when the entry asks for one.
TEST_F(X11WorkspaceTest, files_opened_with_an_app_and_desktop_actions_launch_with_a_startup_id) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString writer = QStringLiteral(APP_FIXTURES "/write-environment.py");
    // Only %1 and %2 are filled in here; %F stays in the entry and is replaced by the opened files
    // at launch. The main command and the action write to different files, so one launch cannot
    // pass for the other. StartupNotify is set once, for the entry, and the test expects it to
    // hold for the action too.
    writeEntry(applications(), "org.example.Writer",
               QStringLiteral("Name=Writer\nExec=python3 %1 %2/opened %F\nMimeType=text/plain;\nStartupNotify=true\n"
                              "Actions=again;\n\n[Desktop Action again]\nName=Again\nExec=python3 %1 %2/action\n")
                   .arg(writer, scratch.path()));
    const QString document = scratch.filePath(QStringLiteral("notes.txt"));
    QFile text(document);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("notes\n");
    // Closed before the launch so that the contents are on disk when the application is handed the
    // path.
    text.close();
    X11FileViewer viewer(QDBusConnection(QString()), m_workspace.get());
    std::optional<bool> opened;
    // The application is given by the path of its desktop file, without an identifier.
    viewer.openWithApplication({QUrl::fromLocalFile(document)},
                               {.bundleIdentifier = {}, .path = applications() + "/org.example.Writer.desktop"},
                               [&](bool succeeded) { opened = succeeded; });
    // The file is written by the started process and the callback comes from the viewer, so either
    // can be first; each is waited for separately.
    const QStringList withApplication = launchedWith(scratch.filePath(QStringLiteral("opened")));
    EXPECT_TRUE(waitUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(opened, std::optional(true));
    EXPECT_TRUE(hasStartupId(withApplication)) << withApplication.join(u' ').toStdString();
    // Shows that %F was expanded to the local path of the document, and that it arrived as one
    // argument.
    EXPECT_TRUE(withApplication.contains(QStringLiteral("ARGUMENT=") + document));

    ASSERT_TRUE(m_workspace->launchDesktopAction({.bundleIdentifier = "org.example.Writer"}, "again"));
    const QStringList fromAction = launchedWith(scratch.filePath(QStringLiteral("action")));
    EXPECT_TRUE(hasStartupId(fromAction)) << fromAction.join(u' ').toStdString();
}

// A pager's activation carries the server's time: openbox refuses CurrentTime from a pager as stale.
TEST_F(X11WorkspaceTest, activations_are_stamped_with_the_server_time) {
    pid_t a = 0, b = 0;
    ASSERT_NO_FATAL_FAILURE(startTwoListedTerms(a, b));
    // A connection of its own, so that what is seen is what really went through the server, not
    // what the workspace believes it sent.
    X11Connection spy;
    QList<uint32_t> stamps;
    const xcb_atom_t activeAtom = spy.atom("_NET_ACTIVE_WINDOW");
    spy.subscribe(XCB_CLIENT_MESSAGE, [&](const xcb_generic_event_t& event) {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // An activation message carries the kind of sender in its first data word and the time in
        // its second. Atoms are numbered by the server for all clients, so the spy's atom also
        // fits messages sent by others.
        if (message.type == activeAtom) stamps.append(message.data.data32[1]);
    });
    // Requests to the window manager are sent to the root window with the substructure masks, so
    // any client that selects this mask there receives a copy.
    spy.selectInput(spy.rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    spy.dispatchPendingEvents();
    m_x->dispatchPendingEvents();

    ASSERT_TRUE(m_workspace->activate(a));
    ASSERT_TRUE(waitUntil([&] { return stamps.size() == 1; }));
    EXPECT_NE(stamps.last(), XCB_CURRENT_TIME);
    EXPECT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == a; }));

    // Shares the workspace's connection but sends its own request; both ways to the front must
    // stamp it.
    X11FrontProcess front(m_x);
    ASSERT_TRUE(front.makeFront(int32_t(b)));
    ASSERT_TRUE(waitUntil([&] { return stamps.size() == 2; }));
    EXPECT_NE(stamps.last(), XCB_CURRENT_TIME);
    // Server time is a 32-bit count of milliseconds that wraps around, so the order is taken from
    // the signed difference. From 0xFFFFFFF0 to 0x10 the difference is 32, not negative, although
    // the second number is smaller.
    EXPECT_GE(int32_t(stamps[1] - stamps[0]), 0);
    EXPECT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == b; }));
    ::kill(a, SIGKILL);
    ::kill(b, SIGKILL);
}

// A polite quit closes an app's windows the way its close buttons would; only a windowless app gets SIGTERM.
TEST_F(X11WorkspaceTest, a_polite_quit_closes_each_window_and_signals_only_a_windowless_app) {
    // Runs sleep, which opens no window, and so stands for the windowless application in the
    // second half of the test.
    writeEntry(applications(), "org.example.Sleeper", "Name=Sleeper\nExec=sleep 600\n");
    QProcess* xterm = session().startClient("xterm", {"-class", "QuaylineTerm"});
    ASSERT_TRUE(xterm) << session().errorMessage().toStdString();
    m_started.append(xterm);
    const pid_t term = pid_t(xterm->processId());
    ASSERT_TRUE(waitUntil([&] { return isListed(term) && windowOf(term).has_value(); }));
    const quint32 window = *windowOf(term);
    X11Connection spy;
    QList<std::pair<uint32_t, uint32_t>> closes; // window, time
    const xcb_atom_t closeAtom = spy.atom("_NET_CLOSE_WINDOW");
    spy.subscribe(XCB_CLIENT_MESSAGE, [&](const xcb_generic_event_t& event) {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // A close request names the window in the message itself and carries the time in the first
        // data word, unlike an activation, which has it in the second.
        if (message.type == closeAtom) closes.append({message.window, message.data.data32[0]});
    });
    spy.selectInput(spy.rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    spy.dispatchPendingEvents();
    m_x->dispatchPendingEvents();

    ASSERT_TRUE(m_workspace->terminate(term));
    ASSERT_TRUE(waitUntil([&] { return closes.size() == 1; }));
    // The request must name the client's own window and, below, carry a real server time in place
    // of the CurrentTime placeholder.
    EXPECT_EQ(closes.first().first, window);
    EXPECT_NE(closes.first().second, XCB_CURRENT_TIME);
    // xprop prints window ids in hexadecimal, so the number is searched for in that form: 4194317
    // is looked for as 40000d.
    EXPECT_TRUE(waitUntil([&] {
        return !session()
                    .run("xprop", {"-root", "_NET_CLIENT_LIST"})
                    .value_or(QByteArray())
                    .contains(QByteArray::number(window, 16));
    }));
    ASSERT_TRUE(waitUntil([&] { return !isListed(term); }, 20s)) << "xterm ends once its window closed";

    std::optional<LaunchResult> result;
    m_workspace->launchApplication({.bundleIdentifier = "org.example.Sleeper"},
                                   [&](const LaunchResult& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->succeeded()) << result->errorMessage.toStdString();
    const pid_t sleeper = result->pid;
    // Listed without ever having had a window, because the workspace started it.
    ASSERT_TRUE(isListed(sleeper));
    ASSERT_TRUE(m_workspace->terminate(sleeper));
    ASSERT_TRUE(waitUntil([&] { return !isListed(sleeper); }, 20s));
    // Still the single request from the xterm: the sleeper was ended without one.
    EXPECT_EQ(closes.size(), 1) << "a windowless app has nothing to close";
}

// ---- one application of many processes

// xterm runs a process per window: ten of them are one application with ten windows, which every
// pid of them names, until the last has ended.
TEST_F(X11WorkspaceTest, ten_xterms_are_one_application_until_the_last_of_them_ends) {
    // After the workspace, as the platform builds them.
    X11Displays displays;
    X11WindowServer windowServer(m_x, displays);
    X11Accessibility accessibility(m_x, displays, m_workspace.get());
    QSignalSpy launched(m_workspace.get(), &Workspace::applicationLaunched);
    QSignalSpy terminated(m_workspace.get(), &Workspace::applicationTerminated);
    QList<pid_t> pids;
    for (int i = 0; i < 10; ++i) {
        pids.append(startTerm({"-class", "QuaylineTerm"}));
        ASSERT_NE(pids.last(), 0) << session().errorMessage().toStdString();
    }
    // Reads the windows of the application a pid belongs to. An attribute that is missing or not a
    // list yields an empty list, so polls on its size simply go on.
    const auto axWindows = [&](pid_t pid) {
        AccessibilityValue value;
        accessibility.copyAttribute(accessibility.applicationElement(pid), "AXWindows", &value);
        const auto* windows = std::get_if<QList<AccessibilityElement>>(&value);
        return windows ? *windows : QList<AccessibilityElement>{};
    };
    ASSERT_TRUE(
        waitUntil([&] { return std::all_of(pids.cbegin(), pids.cend(), [&](pid_t pid) { return isListed(pid); }); }));
    // The record every later check is compared with; its pid is that of the process started first.
    const RunningApp app = *m_workspace->runningApplication(pids.first());
    EXPECT_EQ(app.pid, pids.first()) << "its first process";
    EXPECT_EQ(app.bundleIdentifier, "org.example.Term");
    // Ten processes, one announcement: the nine later ones join the application that is already
    // there.
    EXPECT_EQ(launched.count(), 1);
    const QList<RunningApp> listed = m_workspace->runningApplications();
    EXPECT_EQ(std::count_if(listed.cbegin(), listed.cend(),
                            [](const RunningApp& a) { return a.bundleIdentifier == "org.example.Term"; }),
              1);
    for (pid_t pid : pids) {
        // The whole record is compared, so each pid has to lead to the same application and not to
        // a lookalike with the same entry.
        EXPECT_EQ(m_workspace->runningApplication(pid), app) << "pid " << pid;
        const auto window = windowOf(pid);
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(windowServer.ownerPid(*window), app.pid) << "the window server names the application";
    }
    const QList<AccessibilityElement> all = axWindows(app.pid);
    EXPECT_EQ(all.size(), 10);
    // Each window belongs to a different process, yet its element carries the application's pid.
    EXPECT_TRUE(std::all_of(all.cbegin(), all.cend(), [&](const auto& e) { return e.pid == app.pid; }));
    EXPECT_EQ(axWindows(pids.last()), all) << "any of its processes stands for the application";

    // Ending them one by one, the first first: the application stays with its pid and identity.
    for (qsizetype i = 0; i + 1 < pids.size(); ++i) {
        ::kill(pids[i], SIGKILL);
        // With i counted from 0, i + 1 processes have been killed and 10 - (i + 1) = 9 - i windows
        // remain: 9 after the first round, 1 after the last.
        ASSERT_TRUE(waitUntil([&] { return axWindows(app.pid).size() == 9 - i; })) << "after " << i + 1;
        // The first pid is left out because it goes on naming the application after its process
        // has ended. The other pids stop being listed once their exit is noticed.
        if (i > 0) {
            ASSERT_TRUE(waitUntil([&] { return !isListed(pids[i]); })) << "its exit was seen";
        }
        // Asked through the last process, the one this loop does not kill.
        const auto still = m_workspace->runningApplication(pids.last());
        ASSERT_TRUE(still.has_value()) << "after " << i + 1;
        EXPECT_EQ(still->pid, app.pid);
        EXPECT_EQ(still->instanceId, app.instanceId);
        EXPECT_TRUE(terminated.isEmpty());
    }
    EXPECT_TRUE(isListed(app.pid)) << "its first process ended, its pid still names it";
    // Compared with the count from before the kills, so neither a second record nor a lost one
    // goes unnoticed.
    EXPECT_EQ(m_workspace->runningApplications().size(), listed.size());

    // Force-terminating it reaches the one process left, which is not the first.
    ASSERT_TRUE(m_workspace->forceTerminate(app.pid));
    ASSERT_TRUE(waitUntil([&] { return !terminated.isEmpty(); }));
    EXPECT_EQ(terminated.size(), 1);
    const auto ended = terminated.first().first().value<RunningApp>();
    EXPECT_EQ(ended.pid, app.pid);
    EXPECT_EQ(ended.instanceId, app.instanceId);
    EXPECT_TRUE(ended.isTerminated);
    // With the last process gone, both the application's pid and that process's own pid stop
    // naming anything.
    EXPECT_FALSE(isListed(app.pid));
    EXPECT_FALSE(isListed(pids.last()));
    EXPECT_FALSE(m_workspace->hide(app.pid));
}

// A process of the program with exactly this pid, as the system hands a freed pid out again; 0 when
// the system does not let us choose the pid (no clone3, or not allowed to).
pid_t startWithPid(pid_t pid, QList<QByteArray> arguments) {
    // The pointers lead into the byte arrays of the by-value parameter, whose buffers stay alive
    // until the child has replaced itself. execvp needs the closing null pointer.
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    clone_args args;
    // The kernel reads the whole structure, so unused fields have to be zero. Zero flags also mean
    // that the child gets its own copy of the memory, as with fork.
    std::memset(&args, 0, sizeof(args));
    // Makes the child an ordinary one that reports its end with SIGCHLD and can be reaped with
    // waitpid, as the caller does.
    args.exit_signal = SIGCHLD;
    pid_t wanted = pid;
    // Points to an array of pids, one for each nested pid namespace; with a size of 1 it sets the
    // pid in the current namespace. The call fails while that pid is still taken.
    args.set_tid = reinterpret_cast<quintptr>(&wanted);
    args.set_tid_size = 1;
    const long started = ::syscall(SYS_clone3, &args, sizeof(args));
    // The child's side. If the program cannot be run it leaves with _exit, so that exit handlers
    // and buffered output copied from the test process do not run a second time.
    if (started == 0) {
        ::execvp(argv.front(), argv.data());
        ::_exit(127);
    }
    // A failed call returns -1, which differs from the wanted pid and so becomes 0.
    return started == pid ? pid : 0;
}

TEST_F(X11WorkspaceTest, a_pid_handed_to_another_program_names_that_program_and_the_application_goes_on) {
    QProcess* first = session().startClient("xterm", {"-class", "QuaylineTerm"});
    ASSERT_TRUE(first) << session().errorMessage().toStdString();
    const pid_t reused = pid_t(first->processId());
    const pid_t second = startTerm({"-class", "QuaylineTerm"});
    ASSERT_NE(second, 0) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return isListed(reused) && isListed(second); }));
    const RunningApp app = *m_workspace->runningApplication(second);
    // Confirms that the application is listed under the very pid that is about to be reused.
    ASSERT_EQ(app.pid, reused);
    first->kill();
    // Also reaps the process: a pid stays taken until the parent has collected the exit status,
    // and could not be given to the newcomer before that.
    ASSERT_TRUE(first->waitForFinished(5000));
    ASSERT_TRUE(waitUntil([&] { return !windowOf(reused).has_value(); }));
    ASSERT_TRUE(isListed(reused)) << "the first process's pid still names the application";

    const pid_t newcomer = startWithPid(reused, {"xterm", "-class", "OtherTerm"});
    if (!newcomer) GTEST_SKIP() << "this system does not let a test choose a pid";
    // Waits for the identifier and not for isListed, which is true from the start because the old
    // application still holds this pid.
    ASSERT_TRUE(waitUntil([&] {
        return m_workspace->runningApplication(newcomer).value_or(RunningApp{}).bundleIdentifier == "org.example.Other";
    }));
    const RunningApp other = *m_workspace->runningApplication(newcomer);
    EXPECT_EQ(other.pid, newcomer);
    EXPECT_NE(other.instanceId, app.instanceId);
    const auto still = m_workspace->runningApplication(second);
    ASSERT_TRUE(still.has_value());
    // Its former pid now belongs to someone else, so the application moves on to the pid of a
    // process that still lives. The instance id is what stays the same across the move.
    EXPECT_EQ(still->pid, second) << "the application goes on under its oldest live process";
    EXPECT_EQ(still->instanceId, app.instanceId);
    EXPECT_EQ(still->bundleIdentifier, "org.example.Term");
    const QList<RunningApp> listed = m_workspace->runningApplications();
    // The reused pid must stand for one record only; the old application may not be listed under
    // it beside the new one.
    EXPECT_EQ(std::count_if(listed.cbegin(), listed.cend(), [&](const RunningApp& a) { return a.pid == reused; }), 1);
    ::kill(newcomer, SIGKILL);
    ::waitpid(newcomer, nullptr, 0);
}

TEST_F(X11WorkspaceTest, hide_unhide_activate_and_quit_act_on_every_window_of_the_application) {
    QSignalSpy terminated(m_workspace.get(), &Workspace::applicationTerminated);
    QList<pid_t> pids;
    QList<quint32> windows;
    for (int i = 0; i < 3; ++i) {
        pids.append(startTerm({"-class", "QuaylineTerm"}));
        ASSERT_NE(pids.last(), 0) << session().errorMessage().toStdString();
        // A missing window becomes 0, whose state cannot be read, so the state checks below would
        // fail instead of passing over it.
        windows.append(windowOf(pids.last()).value_or(0));
    }
    ASSERT_TRUE(waitUntil([&] { return isListed(pids.first()) && isListed(pids.last()); }));
    const pid_t app = m_workspace->runningApplication(pids.last())->pid;
    ASSERT_EQ(app, pids.first());
    // Holds only when every one of the three windows shows the state, so one window left behind
    // keeps the wait from succeeding.
    const auto allIn = [&](const char* state) {
        return std::all_of(windows.cbegin(), windows.cend(), [&](quint32 w) { return wmState(w).contains(state); });
    };

    // Given a process in the middle, while unhide below gets the application's own pid: both have
    // to reach all three windows.
    ASSERT_TRUE(m_workspace->hide(pids[1]));
    EXPECT_TRUE(m_workspace->runningApplication(app)->isHidden);
    EXPECT_TRUE(waitUntil([&] { return allIn("Iconic"); })) << "every process's window";
    ASSERT_TRUE(m_workspace->unhide(app));
    EXPECT_TRUE(waitUntil([&] { return allIn("Normal"); }));
    EXPECT_FALSE(m_workspace->runningApplication(app)->isHidden);

    // A window of a later process brings the application to the front.
    ASSERT_TRUE(session().run("xdotool", {"windowactivate", "--sync", QString::number(windows[2])}));
    EXPECT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == app; }));

    // From behind another application, raising one of its windows and activating it brings that
    // window, not the application's front one.
    const pid_t other = startTerm({"-class", "OtherTerm"});
    ASSERT_NE(other, 0) << session().errorMessage().toStdString();
    ASSERT_TRUE(session().run("xdotool", {"windowactivate", "--sync", QString::number(windowOf(other).value_or(0))}));
    ASSERT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == other; }));
    X11Displays displays;
    X11Accessibility accessibility(m_x, displays, m_workspace.get());
    // Raised while the other application is in front, and followed by activate without a wait in
    // between, so the workspace has to honour the window just chosen.
    ASSERT_EQ(accessibility.performAction(X11Accessibility::element(app, windows[0]), "AXRaise"),
              AccessibilityResult::success);
    ASSERT_TRUE(m_workspace->activate(app));
    const auto activeWindow = [&] {
        return session().run("xdotool", {"getactivewindow"}).value_or(QByteArray()).trimmed().toUInt();
    };
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == windows[0]; })) << activeWindow();
    // A second look after the wait has succeeded, to notice a switch back to the application's
    // former front window.
    EXPECT_EQ(activeWindow(), windows[0]) << "and stays";

    // With its first process gone, a quit still closes the windows of the others.
    ::kill(pids.first(), SIGKILL);
    // xwininfo fails for a window that no longer exists, so an empty result means that the first
    // process's window is gone.
    ASSERT_TRUE(waitUntil([&] { return !session().run("xwininfo", {"-id", QString::number(windows[0])}); }));
    // The pid is that of the process just killed; it still names the application, whose two
    // remaining windows are to be closed.
    ASSERT_TRUE(m_workspace->terminate(app));
    ASSERT_TRUE(waitUntil([&] { return !terminated.isEmpty(); }, 20s)) << "the xterms end once their windows close";
    EXPECT_EQ(terminated.size(), 1);
    EXPECT_EQ(terminated.first().first().value<RunningApp>().pid, app);
}

// An activation the window manager refused (its time is before the last focus change) is over once
// another window became active: a later activation brings the application's front window, not that one.
TEST_F(X11WorkspaceTest, a_refused_activation_does_not_choose_the_window_of_a_later_one) {
    const pid_t first = startTerm({"-class", "QuaylineTerm"});
    const pid_t second = startTerm({"-class", "QuaylineTerm"});
    ASSERT_TRUE(first && second) << session().errorMessage().toStdString();
    const quint32 refused = windowOf(first).value_or(0);
    const quint32 front = windowOf(second).value_or(0);
    ASSERT_TRUE(waitUntil([&] { return isListed(first) && isListed(second); }));
    const auto activeWindow = [&] {
        return session().run("xdotool", {"getactivewindow"}).value_or(QByteArray()).trimmed().toUInt();
    };
    ASSERT_TRUE(session().run("xdotool", {"windowactivate", "--sync", QString::number(front)}));
    // The active window belongs to the second process, but the application is listed under the pid
    // of the first.
    ASSERT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == first; }));

    // Sent as a pager would, with 2 as the sender's kind and 1 as the time. One millisecond on the
    // server's clock lies before the focus change just made, so the manager treats the request as
    // outdated.
    m_x->sendRootMessage(refused, m_x->atom("_NET_ACTIVE_WINDOW"), {2, 1, 0, 0, 0});
    // Makes another window active after the refusal, which is the event that has to end the
    // refused request.
    ASSERT_TRUE(session().run("xdotool", {"windowactivate", "--sync", QString::number(front)}));
    const pid_t other = startTerm({"-class", "OtherTerm"});
    ASSERT_NE(other, 0) << session().errorMessage().toStdString();
    ASSERT_TRUE(session().run("xdotool", {"windowactivate", "--sync", QString::number(windowOf(other).value_or(0))}));
    ASSERT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == other; }));
    ASSERT_NE(activeWindow(), refused) << "the window manager refused the stale request";

    ASSERT_TRUE(m_workspace->activate(first));
    // The earlier request must be forgotten by now; were it still remembered, the refused window
    // would come up instead.
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == front; })) << activeWindow();
}

// A manager may honour an activation (which ends it) before it restacks: an activation of the application right
// after keeps the window that has just come to the front, not the one the stale stacking list still has on top.
TEST_F(X11WorkspaceTest, an_activation_keeps_the_window_just_activated_before_the_manager_restacks) {
    const pid_t first = startTerm({"-class", "QuaylineTerm"});
    const pid_t second = startTerm({"-class", "QuaylineTerm"});
    const pid_t other = startTerm({"-class", "OtherTerm"});
    ASSERT_TRUE(first && second && other) << session().errorMessage().toStdString();
    // The names say how the two windows are meant to be stacked in the end: this one below,
    // although it is activated last.
    const quint32 behind = windowOf(first).value_or(0);
    const quint32 front = windowOf(second).value_or(0);
    ASSERT_TRUE(waitUntil([&] { return isListed(first) && isListed(second) && isListed(other); }));
    const auto activeWindow = [&] {
        return session().run("xdotool", {"getactivewindow"}).value_or(QByteArray()).trimmed().toUInt();
    };
    // Another application in front first, so that the workspace sees each of the two windows come to the front.
    ASSERT_TRUE(session().run("xdotool", {"windowactivate", "--sync", QString::number(windowOf(other).value_or(0))}));
    ASSERT_TRUE(waitUntil([&] { return m_workspace->frontmostApplication().value_or(RunningApp{}).pid == other; }));
    X11Displays displays;
    X11Accessibility accessibility(m_x, displays, m_workspace.get());
    // Each request ends once the workspace has seen its window in front.
    const auto bringForward = [&](quint32 window) {
        // The element carries the application's pid for either window, even though one belongs to
        // the second process. Waiting for the pending activation to clear makes sure the workspace
        // no longer has an open request to fall back on.
        return accessibility.performAction(X11Accessibility::element(first, window), "AXRaise") ==
                   AccessibilityResult::success &&
               waitUntil([&] { return activeWindow() == window && m_x->pendingActivation() == XCB_WINDOW_NONE; });
    };
    ASSERT_TRUE(bringForward(front)) << activeWindow();
    // The list runs from bottom to top, so its last entry is the topmost window. It is saved here,
    // while the window called front is on top, and put back later.
    const auto stacking = m_x->cardinals(m_x->rootWindow(), m_x->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    ASSERT_TRUE(stacking && !stacking->isEmpty() && stacking->back() == front);

    ASSERT_TRUE(bringForward(behind)) << activeWindow();
    // The stacking list as it stood before the manager restacked.
    xcb_change_property(m_x->connection(), XCB_PROP_MODE_REPLACE, m_x->rootWindow(),
                        m_x->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 32, uint32_t(stacking->size()),
                        stacking->constData());
    // The write is only queued when the call above returns, so the test reads the property back
    // until the old order is in place.
    ASSERT_TRUE(waitUntil([&] {
        const auto now = m_x->cardinals(m_x->rootWindow(), m_x->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        return now && now->back() == front;
    }));

    ASSERT_TRUE(m_workspace->activate(first));
    // Compared straight after the call, without letting events run, because the request is cleared
    // once its window is seen in front.
    EXPECT_EQ(m_x->pendingActivation(), behind) << "the window asked for";
}

// The system clock the clock styles open is the desktop's own clock application where one is installed.
TEST_F(X11WorkspaceTest, the_system_clock_launches_the_desktops_clock_application) {
    std::optional<LaunchResult> result;
    m_workspace->launchApplication({.bundleIdentifier = "com.apple.clock"}, [&](const LaunchResult& r) { result = r; });
    // An unknown application is reported through the callback too, so the failure is waited for
    // just like a success.
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->succeeded()) << "no clock application yet";
    // Added after the first attempt failed, so the second one must look again and not rely on the
    // earlier answer. Its command opens no window, which is enough for a launch to succeed.
    writeEntry(applications(), "org.kde.kclock", "Name=Clock\nExec=sleep 600\n");
    // Without this the next wait would return at once with the old failure.
    result.reset();
    m_workspace->launchApplication({.bundleIdentifier = "com.apple.clock"}, [&](const LaunchResult& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->succeeded()) << result->errorMessage.toStdString();
    ASSERT_GT(result->pid, 0);
    ASSERT_TRUE(waitUntil([&] { return isListed(result->pid); }));
    // The running application goes by the entry that was actually launched, not by the identifier
    // that was asked for.
    EXPECT_EQ(m_workspace->runningApplication(result->pid)->bundleIdentifier, "org.kde.kclock");
    // The process was started by the workspace and is not in m_started, so TearDown would not end
    // it.
    EXPECT_TRUE(m_workspace->terminate(result->pid));
}

TEST_F(X11WorkspaceTest, launching_an_unknown_application_fails_clearly) {
    std::optional<LaunchResult> result;
    m_workspace->launchApplication({.bundleIdentifier = "org.example.Missing"},
                                   [&](const LaunchResult& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->succeeded());
    // The message has to name the application that was asked for, so that a user can tell what is
    // missing.
    EXPECT_TRUE(result->errorMessage.contains("org.example.Missing"));
}

// ---- matching a process to its desktop entry

struct MatchCase {
    // Becomes part of the test's name, for which gtest accepts letters, digits and underscores
    // only. The expected value is the entry's file name without its suffix, or empty when nothing
    // should match.
    const char* name;
    X11Workspace::ClientFacts facts;
    QString expected;
};

class DesktopEntryMatching : public ::testing::TestWithParam<MatchCase> {
protected:
    // The folder is written once and shared by all cases, which only read it.
    static void SetUpTestSuite() {
        s_folder = std::make_unique<QTemporaryDir>();
        const QString apps = s_folder->path() + "/applications";
        // Each entry can be reached in a different way. Alpha has a StartupWMClass, the second is
        // named like a GTK application id, and gamma's program is called gamma-bin, so a match by
        // file name and one by command cannot be mistaken for each other.
        writeEntry(apps, "alpha", "Name=Alpha\nExec=/usr/bin/alpha %U\nStartupWMClass=AlphaWindow\n");
        writeEntry(apps, "org.gtk.Beta", "Name=Beta\nExec=beta\n");
        writeEntry(apps, "gamma", "Name=Gamma\nExec=/usr/bin/gamma-bin\n");
    }
    // Removes the folder when the suite ends, not at program exit when static objects are
    // destroyed.
    static void TearDownTestSuite() { s_folder.reset(); }
    static std::unique_ptr<QTemporaryDir> s_folder;
};
std::unique_ptr<QTemporaryDir> DesktopEntryMatching::s_folder;

TEST_P(DesktopEntryMatching, follows_the_order_of_the_rules) {
    // A copy, because the parameter is constant and the placeholder must be replaced. The cases
    // are built before the folder exists, so they can only write $APPS for its path; facts without
    // the placeholder stay as they are.
    X11Workspace::ClientFacts facts = GetParam().facts;
    facts.launchedDesktopFile.replace("$APPS", s_folder->path() + "/applications");
    const DesktopEntries entries({s_folder->path() + "/applications"});
    EXPECT_EQ(X11Workspace::matchDesktopEntry(entries, facts), GetParam().expected);
}

// Where a case gives two facts that lead to different entries, it fixes which rule wins. Class
// "Gamma" fits gamma by file name and instance "AlphaWindow" fits alpha's StartupWMClass; alpha is
// expected, so StartupWMClass comes first. "GAMMA" still finds gamma, so letter case is ignored
// for file names. The cases with class "Unknown" show that a class matching nothing falls through
// to the executable.
INSTANTIATE_TEST_SUITE_P(
    Rules, DesktopEntryMatching,
    ::testing::Values(
        MatchCase{"launched_entry_first",
                  {.launchedDesktopFile = "$APPS/gamma.desktop", .gtkApplicationId = "org.gtk.Beta"},
                  "gamma"},
        MatchCase{"launched_entry_outside_the_folders_is_ignored",
                  {.launchedDesktopFile = "/tmp/evil.desktop", .gtkApplicationId = "org.gtk.Beta"},
                  "org.gtk.Beta"},
        MatchCase{
            "gtk_application_id", {.gtkApplicationId = "org.gtk.Beta", .windowClass = "AlphaWindow"}, "org.gtk.Beta"},
        MatchCase{
            "startup_wm_class_before_file_name", {.windowClass = "Gamma", .windowInstance = "AlphaWindow"}, "alpha"},
        MatchCase{"wm_class_as_file_name", {.windowClass = "GAMMA"}, "gamma"},
        MatchCase{"executable_against_exec", {.windowClass = "Unknown", .executablePath = "/usr/bin/alpha"}, "alpha"},
        MatchCase{"command_line_program", {.arguments = {"/usr/bin/gamma-bin", "--flag"}}, "gamma"},
        MatchCase{"nothing_matches", {.windowClass = "Unknown", .executablePath = "/usr/bin/unknown"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected texts are raw strings, so they show the exact bytes. A quote in a value becomes
// backslash and quote, and the single backslash in C:\term is doubled, so a reader can tell where
// a value ends. The pairs keep their order, with one space before each and none at the end.
TEST(X11StartupNotification, a_message_quotes_every_value_and_escapes_quotes_and_backslashes) {
    EXPECT_EQ(X11StartupNotification::message(
                  "new", {{"ID", "quayline-1_TIME5"}, {"NAME", "Say \"hi\""}, {"BIN", "C:\\term"}}),
              QByteArray(R"(new: ID="quayline-1_TIME5" NAME="Say \"hi\"" BIN="C:\\term")"));
    EXPECT_EQ(X11StartupNotification::message("remove", {{"ID", "x"}}), QByteArray(R"(remove: ID="x")"));
}

} // namespace
} // namespace platform::x11
