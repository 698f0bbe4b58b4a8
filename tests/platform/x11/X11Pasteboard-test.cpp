/*
 * Checks reading, watching and writing the X11 clipboard while other programs own it. The other
 * program is played by OtherOwner, a thread with its own xcb connection that can also stay silent,
 * by xclip processes, or by OwnerClient, which runs a helper process. A case puts a copy on the
 * clipboard and then waits with the event loop running until the text, a callback or an
 * announcement shows the result; blocking reads are sent to another thread meanwhile. In the
 * watcher cases `seen` gathers the announcements over the whole case, so the expected sizes build
 * on one another and the steps cannot be reordered freely.
 */
#include "platform/x11/X11Pasteboard.h"

#include "platform/x11/X11Connection.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

using platform::x11::X11Pasteboard;
using namespace std::chrono_literals;

namespace {

class X11PasteboardTest : public quayline::test::X11Test {};

// Another program's copy, served on a connection of its own: the text `text` as UTF8_STRING, or no answer at all.
class OtherOwner {
public:
    // Without a text the owner takes the clipboard and then answers no request. The extra target
    // is just listed among the offered types; a request for it gets no answer.
    explicit OtherOwner(std::optional<QByteArray> text, QByteArray extraTarget = {})
        : m_text(std::move(text))
        , m_extraTarget(std::move(extraTarget)) {
        // A null name makes xcb take the display from DISPLAY.
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // The window is never mapped; it exists because a selection has to be owned by a window.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        m_clipboard = atom("CLIPBOARD");
        m_utf8 = atom("UTF8_STRING");
        m_targets = atom("TARGETS");
        if (!m_extraTarget.isEmpty()) m_extra = atom(m_extraTarget.constData());
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        // The reply proves that the server has handled everything sent before it, so the clipboard
        // is already owned when the constructor returns.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        // Started last: the thread uses the connection, the window and the atoms, which are all
        // set by now.
        m_server = std::thread([this] { serve(); });
    }
    // The thread has to end before the connection it polls is closed. Closing it destroys the
    // window, which leaves the clipboard without an owner.
    ~OtherOwner() {
        m_stop = true;
        m_server.join();
        xcb_disconnect(m_connection);
    }
    // Counts every selection request that arrived, answered or not, so a case can tell that a
    // silent owner was really asked.
    int requests() const { return m_requests; }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        // A failed request gives no reply and yields XCB_ATOM_NONE; freeing null is harmless.
        const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return value;
    }
    void serve() {
        while (!m_stop) {
            // Polled rather than waited for, since a blocking wait would not notice m_stop; the 5
            // ms pause bounds how late the stop is seen.
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            // The top bit marks events sent by another client and is masked off before the type is
            // compared.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                ++m_requests;
                const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
                const bool targets = m_text && request->target == m_targets;
                // A request that matches neither target, or any request when there is no text,
                // gets no notification, so the requestor is left waiting until its own time limit.
                if (targets || (m_text && request->target == m_utf8)) {
                    if (targets) {
                        QList<xcb_atom_t> offered{m_targets, m_utf8};
                        if (m_extra) offered.append(m_extra);
                        // For format 32 the length counts atoms, not bytes: two or three here.
                        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                            XCB_ATOM_ATOM, 32, uint32_t(offered.size()), offered.constData());
                    } else {
                        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                            m_utf8, 8, uint32_t(m_text->size()), m_text->constData());
                    }
                    // Sent after the property has been written, as the requestor reads the
                    // property once it is notified. The request's own fields are copied back so
                    // that it can match the answer to what it asked.
                    xcb_selection_notify_event_t notify{};
                    notify.response_type = XCB_SELECTION_NOTIFY;
                    notify.time = request->time;
                    notify.requestor = request->requestor;
                    notify.selection = request->selection;
                    notify.target = request->target;
                    notify.property = request->property;
                    xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&notify));
                    // Nothing in this loop waits for a reply, so without a flush the answer could
                    // stay in the output buffer.
                    xcb_flush(m_connection);
                }
            }
            std::free(event);
        }
    }

    std::optional<QByteArray> m_text;
    QByteArray m_extraTarget;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_extra = XCB_ATOM_NONE;
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    // This and the counter are shared between the test's thread and the serving one, hence atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_server;
};

// How long the longest of `calls` took.
template <typename Call> qint64 longestMs(int calls, Call call) {
    // The maximum is kept rather than the sum or mean, so one stall shows: nineteen calls of 1 ms
    // and one of 150 ms give 150.
    qint64 longest = 0;
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer clock;
        clock.start();
        call();
        longest = std::max(longest, clock.elapsed());
    }
    return longest;
}

TEST_F(X11PasteboardTest, another_programs_copy_is_read_off_the_main_thread_and_our_own_at_once) {
    X11Pasteboard pasteboard;
    {
        const OtherOwner owner(QByteArray("größer % \"quoted\""));
        // Until Qt has handled the loss of ownership, it may still take the clipboard for our own.
        ASSERT_TRUE(quayline::test::waitUntil([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5s));
        // Polled, because the text is fetched off the main thread and the first calls may come
        // before it has arrived.
        EXPECT_TRUE(
            quayline::test::waitUntil([&] { return pasteboard.text() == QStringLiteral("größer % \"quoted\""); }, 20s));
        // Read once, kept while the clipboard stays.
        const int requests = owner.requests();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pasteboard.text(), QStringLiteral("größer % \"quoted\""));
        EXPECT_EQ(owner.requests(), requests);
    }
    // Read back on the next line without any wait: our own text needs no round trip to an owner.
    pasteboard.writeText(QStringLiteral("ours"));
    EXPECT_EQ(pasteboard.text(), QStringLiteral("ours"));

    // A text over the bound is none of ours.
    const OtherOwner large(QByteArray(64, 'x'));
    // The limit is 8 bytes against a text of 64, so the result is nothing at all, not the first 8
    // bytes. The call blocks and therefore runs on a thread of its own.
    auto tooLarge = std::async(std::launch::async, [] { return X11Pasteboard::readTextBlocking({}, 5s, 8); });
    ASSERT_TRUE(quayline::test::waitUntil([&] { return tooLarge.wait_for(0s) == std::future_status::ready; }, 20s));
    EXPECT_EQ(tooLarge.get(), std::nullopt);
}

TEST_F(X11PasteboardTest, another_programs_copy_is_read_while_qts_own_thread_pool_is_busy) {
    // Every thread of Qt's pool taken by work that waits, as painting's own may: the read needs none of them.
    QThreadPool& shared = *QThreadPool::globalInstance();
    std::promise<void> release;
    // A shared future, as every job in the pool waits on the one promise.
    const std::shared_future<void> released = release.get_future().share();
    for (int i = 0; i < shared.maxThreadCount(); ++i)
        shared.start([released] { released.wait(); });
    X11Pasteboard pasteboard;
    const OtherOwner owner(QByteArray("while busy"));
    ASSERT_TRUE(quayline::test::waitUntil([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5s));
    // The outcome is kept and checked only after the jobs have been released and are done, so that
    // a failed read does not end the case with the pool still blocked.
    const bool read = quayline::test::waitUntil([&] { return pasteboard.text() == QStringLiteral("while busy"); }, 20s);
    release.set_value();
    shared.waitForDone();
    EXPECT_TRUE(read);
}

TEST_F(X11PasteboardTest, an_owner_that_never_answers_costs_the_main_thread_nothing) {
    X11Pasteboard pasteboard;
    const OtherOwner silent(std::nullopt);
    ASSERT_TRUE(quayline::test::waitUntil([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5s));
    // Measured twice: here the request may not have gone out yet, and below it is known to have
    // reached the owner and to be unanswered.
    EXPECT_LT(longestMs(20, [&] { EXPECT_EQ(pasteboard.text(), std::nullopt); }), 100);
    ASSERT_TRUE(quayline::test::waitUntil([&] { return silent.requests() > 0; }, 20s)) << "the owner was asked";
    EXPECT_LT(longestMs(20, [&] { EXPECT_EQ(pasteboard.text(), std::nullopt); }), 100);
    // The read gives up within its bound.
    QElapsedTimer clock;
    clock.start();
    auto unanswered = std::async(std::launch::async, [] { return X11Pasteboard::readTextBlocking({}, 1s, 1024); });
    ASSERT_TRUE(quayline::test::waitUntil([&] { return unanswered.wait_for(0s) == std::future_status::ready; }, 20s));
    EXPECT_EQ(unanswered.get(), std::nullopt);
    // The time limit is 1 s; 950 ms leaves some slack for timing, yet still shows that the read
    // waited for an answer instead of failing at once.
    EXPECT_GE(clock.elapsed(), 950);
}

// Another program's copy with xclip, served from its own process until the clipboard changes hands.
void xclipCopy(const QString& type, const QString& file) {
    // Returns as soon as the process is started, before xclip need own the clipboard, so callers
    // wait for the effect of the copy.
    QProcess::startDetached(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                      QStringLiteral("-t"), type, QStringLiteral("-i"), file});
}

// What `xclip -o` reads of the clipboard as `type`, the event loop running meanwhile (we may be the owner).
std::optional<QByteArray> xclipPaste(const QString& type) {
    QProcess paste;
    paste.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), type, QStringLiteral("-o")});
    // waitForFinished would block the loop that has to serve xclip when the clipboard is ours.
    if (!quayline::test::waitUntil([&] { return paste.state() == QProcess::NotRunning; }, 20s)) {
        paste.kill();
        paste.waitForFinished();
        return std::nullopt;
    }
    // A failed paste gives nullopt, which keeps it apart from a successful one with no bytes.
    if (paste.exitCode() != 0) return std::nullopt;
    return paste.readAllStandardOutput();
}

// The file is closed, and so flushed, when this returns, before xclip is given the path. The
// folder has to outlive that process's reading of it.
QString written(const QTemporaryDir& folder, const QString& name, const QByteArray& data) {
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return file.fileName();
}

TEST_F(X11PasteboardTest, a_watcher_reads_each_copy_of_another_program_once_and_never_our_own) {
    X11Pasteboard pasteboard;
    QList<platform::PasteboardContents> seen;
    QObject::connect(&pasteboard, &platform::Pasteboard::contentsChanged,
                     [&](const platform::PasteboardContents& contents) { seen.append(contents); });
    // The type named here marks copies whose contents are to be left unread; OtherOwner offers it
    // further down.
    pasteboard.startWatching({QStringLiteral("x-kde-passwordManagerHint")});
    ASSERT_TRUE(pasteboard.isWatching());
    const QTemporaryDir folder;

    xclipCopy(QStringLiteral("UTF8_STRING"), written(folder, "text", "größer \"quoted\"\n"));
    ASSERT_TRUE(quayline::test::waitUntil([&] { return !seen.isEmpty(); }, 20s));
    EXPECT_EQ(seen.last().text, QStringLiteral("größer \"quoted\"\n"));
    EXPECT_TRUE(seen.last().types.contains(QStringLiteral("UTF8_STRING")));

    // Local files of a uri-list only.
    xclipCopy(QStringLiteral("text/uri-list"),
              written(folder, "uris", "file:///tmp/a%20b.txt\r\nhttp://example.org/\r\n# comment\r\n"));
    ASSERT_TRUE(quayline::test::waitUntil([&] { return seen.size() == 2; }, 20s));
    // Of three lines one remains: the web address and the comment are dropped, and %20 in the
    // file's path is decoded to a space.
    EXPECT_EQ(seen.last().fileURLs, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"))});

    xclipCopy(QStringLiteral("image/png"), written(folder, "small", QByteArray("\x89PNG small")));
    ASSERT_TRUE(quayline::test::waitUntil([&] { return seen.size() == 3; }, 20s));
    EXPECT_EQ(seen.last().types, QStringList({QStringLiteral("TARGETS"), QStringLiteral("image/png")}));
    EXPECT_EQ(seen.last().imageData, QByteArray("\x89PNG small"));
    EXPECT_EQ(seen.last().text, std::nullopt);
    // Takes the list back to two entries, so that a size of three below means the large picture
    // has been announced.
    seen.removeLast();
    // A picture too large for one property comes in pieces (INCR).
    QImage noise(700, 700, QImage::Format_RGB32);
    // Random pixels hardly compress: 700 × 700 × 3 bytes is 1,470,000, so the PNG stays above the
    // 1,048,576 bytes asserted below.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, QRandomGenerator::global()->generate());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    ASSERT_GT(png.size(), 1 << 20);
    xclipCopy(QStringLiteral("image/png"), written(folder, "png", png));
    ASSERT_TRUE(quayline::test::waitUntil([&] { return seen.size() == 3; }, 30s));
    EXPECT_EQ(seen.last().imageType, QStringLiteral("image/png"));
    EXPECT_EQ(seen.last().imageData, png);

    // A password manager's copy: its types, nothing of its text.
    {
        // The owner would hand over its text if asked for it, so a missing text comes from the
        // watcher's choice and not from the owner's silence.
        const OtherOwner secret(QByteArray("hunter2"), "x-kde-passwordManagerHint");
        ASSERT_TRUE(quayline::test::waitUntil([&] { return seen.size() == 4; }, 20s));
        EXPECT_TRUE(seen.last().types.contains(QStringLiteral("x-kde-passwordManagerHint")));
        EXPECT_EQ(seen.last().text, std::nullopt);
    }

    // Our own copy goes unannounced, and reads back byte for byte.
    pasteboard.writeData(QStringLiteral("image/png"), png);
    EXPECT_EQ(xclipPaste(QStringLiteral("image/png")), png);
    pasteboard.writeText(QStringLiteral("ours"));
    EXPECT_EQ(xclipPaste(QStringLiteral("UTF8_STRING")), QByteArray("ours"));
    xclipCopy(QStringLiteral("UTF8_STRING"), written(folder, "after", "after"));
    // Waits for at least five so that the exact check after it can fail: four came before and this
    // copy is the fifth, while an announcement of either of our own writes would make more.
    ASSERT_TRUE(quayline::test::waitUntil([&] { return seen.size() >= 5; }, 20s));
    EXPECT_EQ(seen.size(), 5);
    EXPECT_EQ(seen.last().text, QStringLiteral("after"));

    pasteboard.stopWatching();
    xclipCopy(QStringLiteral("UTF8_STRING"), written(folder, "unwatched", "unwatched"));
    // Nothing is announced any more, so xclip itself is asked whether the new copy is in place.
    ASSERT_TRUE(quayline::test::waitUntil([] { return xclipPaste("UTF8_STRING") == QByteArray("unwatched"); }, 20s));
    // Asked, it reads what is there now; unasked, it says nothing.
    std::optional<platform::PasteboardContents> read;
    pasteboard.readContents({}, [&](const platform::PasteboardContents& contents) { read = contents; });
    ASSERT_TRUE(quayline::test::waitUntil([&] { return read.has_value(); }, 20s));
    EXPECT_EQ(read->text, QStringLiteral("unwatched"));
    EXPECT_EQ(seen.size(), 5);
}

TEST_F(X11PasteboardTest, a_silent_owner_holds_up_neither_the_main_thread_nor_the_next_copy) {
    X11Pasteboard pasteboard;
    QList<platform::PasteboardContents> seen;
    QObject::connect(&pasteboard, &platform::Pasteboard::contentsChanged,
                     [&](const platform::PasteboardContents& contents) { seen.append(contents); });
    pasteboard.startWatching({});
    {
        const OtherOwner silent(std::nullopt);
        // Once a request has arrived, the watcher is in the middle of a read that gets no answer;
        // the loop is timed in that state.
        ASSERT_TRUE(quayline::test::waitUntil([&] { return silent.requests() > 0; }, 20s));
        EXPECT_LT(longestMs(20, [] { QCoreApplication::processEvents(); }), 100);
    }
    const QTemporaryDir folder;
    xclipCopy(QStringLiteral("UTF8_STRING"), written(folder, "text", "next"));
    ASSERT_TRUE(
        quayline::test::waitUntil([&] { return !seen.isEmpty() && seen.last().text == QStringLiteral("next"); }, 20s));
}

// A change of the desktop made just before a copy (the password manager brought to the front) is taken in by the
// other facilities before the copy is told, even when both reach us in one batch of events.
TEST_F(X11PasteboardTest, a_copy_is_told_after_the_desktops_changes_made_before_it_are_taken_in) {
    const auto connection = std::make_shared<platform::x11::X11Connection>();
    ASSERT_TRUE(connection->isValid());
    const xcb_atom_t front = connection->atom("QUAYLINE_TEST_FRONT");
    bool frontChanged = false;
    bool frontTakenIn = false;
    // As the workspace does: a root property change is read once the events delivered with it are in.
    const int events = connection->subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        // Other properties of the root window change too, and must not count as the front having
        // changed.
        if (reinterpret_cast<const xcb_property_notify_event_t&>(event).atom != front) return;
        frontChanged = true;
        connection->requestBatchFlush();
    });
    // The exchange clears the mark for the next batch, while frontTakenIn, once true, stays true.
    const int hook =
        connection->addBatchHook([&] { frontTakenIn = std::exchange(frontChanged, false) || frontTakenIn; });
    connection->selectInput(connection->rootWindow(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    connection->flush();

    X11Pasteboard pasteboard(connection);
    std::optional<bool> takenInAtCopy;
    QObject::connect(&pasteboard, &platform::Pasteboard::otherProgramCopied,
                     [&] { takenInAtCopy = takenInAtCopy.value_or(frontTakenIn); });
    pasteboard.startWatching({});
    ASSERT_TRUE(pasteboard.isWatching());

    // Both made before our loop runs again: the front changes, then another program copies.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> desktop(xcb_connect(nullptr, nullptr),
                                                                               &xcb_disconnect);
    xcb_connection_t* other = desktop.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const uint32_t value = 1;
    xcb_change_property(other, XCB_PROP_MODE_REPLACE, root, front, XCB_ATOM_CARDINAL, 32, 1, &value);
    // X keeps the order of requests within one connection, not between two. The round trip makes
    // sure the property has changed before OtherOwner, on another connection, takes the clipboard.
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    {
        const OtherOwner owner(QByteArray("secret"));
        ASSERT_TRUE(quayline::test::waitUntil([&] { return takenInAtCopy.has_value(); }, 10s));
    }
    EXPECT_TRUE(*takenInAtCopy) << "the copy was told before the change made before it";
    xcb_delete_property(other, root, front);
    xcb_flush(other);
    // The hook and the subscription capture locals by reference, so they are taken off the shared
    // connection before those locals go out of scope.
    connection->removeBatchHook(hook);
    connection->unsubscribe(events);
}

// The suite's own clipboard owner (ClipboardOwnerClient.cpp), ended with the test.
class OwnerClient {
public:
    explicit OwnerClient(const QStringList& arguments) {
        m_process.start(QStringLiteral(CLIPBOARD_OWNER_CLIENT), arguments);
    }
    // Asked to end first, and killed if it is still running after 5 s; the last wait collects the
    // process in either case.
    ~OwnerClient() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished();
    }
    // The line it printed that starts with `prefix`, once it has.
    std::optional<QByteArray> said(const QByteArray& prefix, std::chrono::milliseconds bound) {
        std::optional<QByteArray> found;
        quayline::test::waitUntil(
            [&] {
                // Output may arrive in pieces, so it is gathered across polls and calls; a line
                // read during an earlier call can still be found by a later one.
                m_output += m_process.readAllStandardOutput();
                for (const QByteArray& line : m_output.split('\n'))
                    if (line.startsWith(prefix)) found = line;
                return found.has_value();
            },
            bound);
        // Empty when the bound has passed without such a line, which is why the result of
        // waitUntil is not needed.
        return found;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

TEST_F(X11PasteboardTest, a_copy_handed_over_a_byte_at_a_time_holds_the_watcher_up_no_longer_than_its_bound) {
    X11Pasteboard pasteboard;
    QList<platform::PasteboardContents> seen;
    QObject::connect(&pasteboard, &platform::Pasteboard::contentsChanged,
                     [&](const platform::PasteboardContents& contents) { seen.append(contents); });
    pasteboard.startWatching({});
    OwnerClient trickler({QStringLiteral("trickle"), QString(200, QLatin1Char('t'))});
    // Without this wait the next copy could replace the slow one before any of it was read, and
    // the time limit would go untested.
    ASSERT_TRUE(trickler.said("trickling", 20s)) << "the watcher began reading it";
    const QTemporaryDir folder;
    xclipCopy(QStringLiteral("UTF8_STRING"), written(folder, "text", "after the trickle"));
    ASSERT_TRUE(quayline::test::waitUntil(
        [&] { return !seen.isEmpty() && seen.last().text == QStringLiteral("after the trickle"); }, 30s))
        << "the next copy is read once the trickle is given up";
    // The slow copy is made of the letter t alone, while the text expected after it begins with an
    // a, so the first letter tells them apart.
    for (const platform::PasteboardContents& contents : seen)
        EXPECT_FALSE(contents.text && contents.text->startsWith(u't')) << "nothing of the trickle is announced";
}

TEST_F(X11PasteboardTest, an_owner_taking_the_clipboard_a_hundred_times_a_second_is_read_a_few_times) {
    X11Pasteboard pasteboard;
    QList<platform::PasteboardContents> seen;
    QObject::connect(&pasteboard, &platform::Pasteboard::contentsChanged,
                     [&](const platform::PasteboardContents& contents) { seen.append(contents); });
    pasteboard.startWatching({});
    OwnerClient flipper({QStringLiteral("flip"), QStringLiteral("100"), QStringLiteral("3")});
    const std::optional<QByteArray> requests = flipper.said("requests ", 30s);
    ASSERT_TRUE(requests);
    // The prefix is nine characters long, so mid(9) leaves the number: "requests 4" gives 4. At
    // 100 owners a second for 3 s, reading each one would give about 300.
    EXPECT_LE(requests->mid(9).toInt(), 6) << "reads while it flips, of some 300 owners";
    ASSERT_TRUE(quayline::test::waitUntil(
        [&] { return !seen.isEmpty() && seen.last().text == QStringLiteral("settled"); }, 20s))
        << "the copy it settles on is announced";
    // The announcements are held to the same limit as the reads, with the settled copy included.
    EXPECT_LE(seen.size(), 6);
}

} // namespace
