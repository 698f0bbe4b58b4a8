// Under Xvfb: a file of the tray's own dragged from the shelf's strip to another X client. The entry leaves the
// tray while the drag is over the other client, and the file stays readable for the drop and a while after it.

#include "panels/shelf/FileTrayView.h"

#include "dock/cells/FileTrayDragEndObserver.h"
#include "dock/cells/FileTrayFolders.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "panels/shelf/FooterFileIconCore.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/XdndDrag.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <deque>

namespace quayline {
namespace {

// Moves and presses the pointer with xdotool from the event loop, one step at a time, so it goes on while the drag's
// own loop runs in this process. A step either runs xdotool or waits for a condition.
class PointerScript : public QObject {
public:
    // If xdotool has arguments they are run and the condition is ignored. A step without them must
    // have a condition, as calling an empty std::function throws.
    struct Step {
        QStringList xdotool;
        std::function<bool()> until;
        QString name;
    };

    explicit PointerScript(QString display)
        : m_display(std::move(display)) {}

    void add(Step step) { m_steps.push_back(std::move(step)); }
    // Even the first step waits for the event loop, so nothing moves before the caller has begun
    // to wait.
    void start() { QTimer::singleShot(0, this, [this] { next(); }); }
    // Also true after a failed command, so failure() has to be checked as well.
    bool isDone() const { return m_done; }
    const QString& failure() const { return m_failure; }
    // Names the step last started, which tells a timed-out test where the script stopped.
    const QString& waitingFor() const { return m_current; }

private:
    void next() {
        if (m_steps.empty()) {
            m_done = true;
            return;
        }
        // Taken off the queue before it runs, because finishing a step calls next() again for the
        // one behind it.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        m_current = step.name;
        if (!step.xdotool.isEmpty()) return run(step.xdotool);
        poll(std::move(step.until));
    }
    void run(const QStringList& arguments) {
        auto* process = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Sends the input to the test's own X server, whatever display this process inherited.
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        process->setProcessEnvironment(environment);
        // The next step begins only when xdotool has exited, which keeps the moves, presses and
        // waits in order.
        connect(process, &QProcess::finished, this, [this, process, arguments](int code) {
            process->deleteLater();
            if (code != 0) {
                m_failure = QStringLiteral("xdotool %1 failed").arg(arguments.join(u' '));
                // Ends the script at the first failure and leaves the remaining steps unrun.
                m_done = true;
                return;
            }
            next();
        });
        process->start(QStringLiteral("xdotool"), arguments);
    }
    // Tries the condition now and then every 10 ms, from a timer so that the drag's own loop can
    // go on. It has no limit of its own; the test's wait around the script sets one. A condition
    // may be called many times, so its side effects must allow for that.
    void poll(std::function<bool()> until) {
        if (until()) return next();
        QTimer::singleShot(10, this, [this, until = std::move(until)]() mutable { poll(std::move(until)); });
    }

    QString m_display;
    std::deque<Step> m_steps;
    bool m_done = false;
    QString m_failure;
    QString m_current;
};

QStringList moveTo(QPoint at) {
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

class FileTrayDragOutX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before its platform is used.
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        SettingsStore::write(SettingsKeys::fileTrayPersistItems(), false);
        // Created after the settings are written, so that it starts with persistence off.
        m_tray = std::make_unique<FileTrayState>(m_platform.get());
    }
    void TearDown() override {
        // The window goes first, since its strip was given a pointer to the tray, and the tray
        // goes before the base class takes down the platform.
        m_window.reset();
        m_tray.reset();
        X11PlatformTest::TearDown();
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<FileTrayState> m_tray;
    std::unique_ptr<QWidget> m_window;
};

TEST_F(FileTrayDragOutX11Test, a_tray_owned_file_dragged_to_another_client_stays_readable_until_the_drop_is_done) {
    const std::optional<QString> folder = trayDropsFolder(m_platform->fileLocations());
    ASSERT_TRUE(folder);
    const std::optional<QString> owned =
        FileTrayFolders::writeNewFile(*folder, QStringLiteral("DroppedImage-out.png"), "picture bytes");
    ASSERT_TRUE(owned);
    const FileItem item =
        FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(*owned), QDateTime::currentDateTimeUtc());
    m_tray->storage().addFile(item);

    test::XdndDropTarget target(session(), 500); // it reads the file again half a second after the drop
    ASSERT_TRUE(target.start()) << target.errorMessage().toStdString();
    const std::optional<QRect> targetFrame = target.frame();
    ASSERT_TRUE(targetFrame);

    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QStringLiteral("shelf"));
    FileTrayView::Inputs in;
    in.fileTrayState = m_tray.get();
    in.iconSize = 48;
    in.slotExtent = 52;
    in.visibleSlotCount = 4;
    in.showsThumbnails = false;
    auto* strip = new FileTrayView(*m_platform, in, m_window.get());
    strip->setGeometry(0, 0, 240, int(FileTrayView::crossExtent(in)));
    // Away from the target, so the drag leaves the strip on its way there.
    const QPoint stripAt = targetFrame->left() > 400 ? QPoint(20, 400) : QPoint(targetFrame->right() + 200, 400);
    // With the target beyond x = 400 the strip covers x 20 to 260 and cannot touch it. Otherwise
    // it starts 200 pixels to the right of the target.
    m_window->setGeometry(QRect(stripAt, strip->size()));
    m_window->show();
    // Global positions and pointer events are of use only once the X server has the window on
    // screen.
    ASSERT_TRUE(test::waitUntil([&] { return m_window->windowHandle() && m_window->windowHandle()->isExposed(); },
                                test::helperStartTimeout));
    FooterFileIconCore* icon = strip->icon(item.id);
    ASSERT_TRUE(icon);
    const QPoint iconCentre = icon->mapToGlobal(icon->rect().center());
    const QPoint targetCentre = targetFrame->center();

    bool leftTheTray = false, readableWhileDragged = false;
    PointerScript script(session().display());
    script.add({.xdotool = moveTo(iconCentre), .name = "move to the icon"});
    // xdotool exiting does not mean this process has seen the move, so the press waits for the
    // pointer to arrive.
    script.add({.until = [&] { return QCursor::pos() == iconCentre; }, .name = "the pointer on the icon"});
    script.add({.xdotool = {QStringLiteral("mousedown"), QStringLiteral("1")}, .name = "press"});
    // Three moves of 6 pixels lift the pointer by 18 in all, more than Qt's default start distance
    // of 10, in steps small enough to look like a drag.
    for (int step = 1; step <= 3; ++step)
        script.add({.xdotool = moveTo(iconCentre + QPoint(0, -6 * step)), .name = "start the drag"});
    // Carrying on before the tray knows of the drag could take the pointer off the icon too early.
    script.add({.until = [&] { return m_tray->draggingFromTrayId() == item.id; }, .name = "the drag out begun"});
    // Goes in eighths of the way, so the windows between get motion events; the eighth step lands
    // exactly on the target's centre.
    for (int step = 1; step <= 8; ++step)
        script.add({.xdotool = moveTo(iconCentre + (targetCentre - iconCentre) * step / 8), .name = "carry"});
    script.add({.until = [&] { return target.hasEntered(); }, .name = "the target taking the drag in"});
    script.add({.until =
                    [&] {
                        // Both values are taken in the same pass while the button is still down.
                        // The file is thus seen to exist at the moment its entry is gone, not just
                        // before.
                        leftTheTray = !m_tray->storage().storedFiles().contains(item);
                        readableWhileDragged = QFile::exists(*owned);
                        return leftTheTray;
                    },
                .name = "the entry gone from the tray"});
    script.add({.xdotool = {QStringLiteral("mouseup"), QStringLiteral("1")}, .name = "drop"});
    script.start();
    // Waiting runs the event loop, which in turn runs the script and the drag. Twice the usual
    // limit allows for the many separate xdotool processes.
    ASSERT_TRUE(test::waitUntil([&] { return script.isDone(); }, test::helperStartTimeout * 2))
        << "waiting for " << script.waitingFor().toStdString();
    ASSERT_TRUE(script.failure().isEmpty()) << script.failure().toStdString();

    EXPECT_TRUE(leftTheTray);
    EXPECT_TRUE(readableWhileDragged);
    const std::optional<QByteArray> outcome = target.outcome();
    ASSERT_TRUE(outcome);
    // The target reads the file at the drop and again 500 ms later, and both readings must give
    // the full content.
    EXPECT_EQ(*outcome, QByteArray("atDrop=picture bytes\nlater=picture bytes")) << outcome->toStdString();
    EXPECT_FALSE(m_tray->draggingFromTrayId().has_value());
    // Once the drag and its grace are over, the tray's own copy goes with its entry.
    EXPECT_TRUE(test::waitUntil([&] { return !QFile::exists(*owned); }, test::helperStartTimeout));
}

// The shelf goes while the drag runs (an auto-hidden dock, a rebuilt page): the drag holds the dock from its start
// to its end whatever the pointer crosses, and its end still arrives once the strip is gone.
TEST_F(FileTrayDragOutX11Test, the_dock_is_held_for_the_whole_drag_and_its_end_arrives_after_the_strip_went) {
    const std::optional<QString> folder = trayDropsFolder(m_platform->fileLocations());
    ASSERT_TRUE(folder);
    const std::optional<QString> owned =
        FileTrayFolders::writeNewFile(*folder, QStringLiteral("DroppedImage-gone.png"), "picture bytes");
    ASSERT_TRUE(owned);
    const FileItem item =
        FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(*owned), QDateTime::currentDateTimeUtc());
    m_tray->storage().addFile(item);
    // No grace after the drag, so the file's removal at the end depends on the drag ending and not
    // on a delay.
    m_tray->storage().setDraggedFileGrace(0);
    int dragEnds = 0;
    // Counts the ends reported, so that a missing and a doubled one both show.
    FileTrayDragEndObserver observer(*m_tray, [&] { ++dragEnds; });

    test::XdndDropTarget target(session(), 0);
    ASSERT_TRUE(target.start()) << target.errorMessage().toStdString();
    const std::optional<QRect> targetFrame = target.frame();
    ASSERT_TRUE(targetFrame);

    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QStringLiteral("shelf"));
    FileTrayView::Inputs in;
    in.fileTrayState = m_tray.get();
    in.iconSize = 48;
    in.slotExtent = 52;
    in.visibleSlotCount = 4;
    in.showsThumbnails = false;
    // The pointer clears itself when the strip is deleted by the script. Deleting a child also
    // takes it off its parent's list, so the window will not delete it again.
    QPointer<FileTrayView> strip = new FileTrayView(*m_platform, in, m_window.get());
    strip->setGeometry(0, 0, 240, int(FileTrayView::crossExtent(in)));
    const QPoint stripAt = targetFrame->left() > 400 ? QPoint(20, 400) : QPoint(targetFrame->right() + 200, 400);
    m_window->setGeometry(QRect(stripAt, strip->size()));
    m_window->show();
    ASSERT_TRUE(test::waitUntil([&] { return m_window->windowHandle() && m_window->windowHandle()->isExposed(); },
                                test::helperStartTimeout));
    FooterFileIconCore* icon = strip->icon(item.id);
    ASSERT_TRUE(icon);
    // Worked out now, because neither the icon nor the strip can be asked once the script has
    // deleted the strip.
    const QPoint iconCentre = icon->mapToGlobal(icon->rect().center());
    const QPoint targetCentre = targetFrame->center();

    bool heldOffTheZones = false;
    PointerScript script(session().display());
    script.add({.xdotool = moveTo(iconCentre), .name = "move to the icon"});
    script.add({.until = [&] { return QCursor::pos() == iconCentre; }, .name = "the pointer on the icon"});
    script.add({.xdotool = {QStringLiteral("mousedown"), QStringLiteral("1")}, .name = "press"});
    for (int step = 1; step <= 3; ++step)
        script.add({.xdotool = moveTo(iconCentre + QPoint(0, -6 * step)), .name = "start the drag"});
    // Asks for the running drag and not for the dragged entry's id, which is expected to clear
    // before the drag is over.
    script.add({.until = [&] { return m_tray->isTrayDragRunning(); }, .name = "the drag out begun"});
    for (int step = 1; step <= 8; ++step)
        script.add({.xdotool = moveTo(iconCentre + (targetCentre - iconCentre) * step / 8), .name = "carry"});
    script.add({.until = [&] { return target.hasEntered(); }, .name = "the target taking the drag in"});
    // Off every zone for longer than the un-target delay: the entry leaves the tray, the dock stays held.
    script.add({.until =
                    [&] {
                        // Keeps polling while the entry still belongs to the tray. The state is
                        // then recorded once, at the first pass after it has left: the dock still
                        // held and no end reported.
                        if (m_tray->draggingFromTrayId()) return false;
                        heldOffTheZones = m_tray->holdsDockForDrag() && dragEnds == 0;
                        return true;
                    },
                .name = "the entry gone from the tray"});
    // The shelf goes with its strip while the drag runs.
    script.add({.until =
                    [&] {
                        // Happens before the button is released, so the drop and the end of the
                        // drag both come after the strip is gone. The script itself is not a child
                        // of the strip and goes on.
                        delete strip.data();
                        return true;
                    },
                .name = "the strip gone"});
    script.add({.xdotool = {QStringLiteral("mouseup"), QStringLiteral("1")}, .name = "drop"});
    script.start();
    ASSERT_TRUE(test::waitUntil([&] { return script.isDone(); }, test::helperStartTimeout * 2))
        << "waiting for " << script.waitingFor().toStdString();
    ASSERT_TRUE(script.failure().isEmpty()) << script.failure().toStdString();

    EXPECT_TRUE(heldOffTheZones);
    // The release comes only after the drag has returned in this process, possibly later than the
    // script's last step, hence a wait.
    ASSERT_TRUE(test::waitUntil([&] { return !m_tray->holdsDockForDrag(); }, test::helperStartTimeout))
        << "the drag's end reaches the tray though its strip went";
    // One drag has one end, even though the strip that started it no longer exists.
    EXPECT_EQ(dragEnds, 1);
    EXPECT_TRUE(target.outcome().has_value());
    // Taken by the target: the tray's own copy goes with its entry once the drag is over.
    EXPECT_TRUE(test::waitUntil([&] { return !QFile::exists(*owned); }, test::helperStartTimeout));
}

} // namespace
} // namespace quayline
