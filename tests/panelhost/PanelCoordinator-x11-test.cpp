/*
 * Drives a live panel in an X11 session and checks it from outside with xwininfo, xprop and
 * xdotool as well as through the coordinator's own state. The fixture turns the tools' text into
 * window numbers, so that what Qt and the platform layer report can be held against what the
 * server shows. One test follows stacking and keyboard focus, the other what keeps a panel open
 * and what lets it go. Mapping, stacking and focus settle at their own pace, so such steps are
 * polled with waitUntil. The stages inside a test build on each other and cannot be reordered.
 */
#include "panelhost/PanelCoordinator.h"

#include "kit/PanelSearchTextField.h"
#include "panelhost/ChildPanelStack.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelBackgroundAttachment.h"
#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PanelMouseTracker.h"
#include "platform/Input.h"
#include "platform/KeyFocus.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMenu>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// Reads the session's windows by running command line tools. Window numbers are quint32 inside the
// tests, hexadecimal for xwininfo and xprop, and decimal strings for xdotool and for comparing
// with activeWindow().
class PanelCoordinatorX11Test : public test::X11PlatformTest {
protected:
    // A run without a result becomes an empty string, so a contains() check on it reads false and
    // a poll around it simply tries again.
    QString run(const QString& program, const QStringList& arguments) const {
        const auto out = session().run(program, arguments);
        return out ? QString::fromUtf8(*out) : QString();
    }
    QString info(quint32 window) const { return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex(window)}); }
    // For example 4194305 becomes 0x400001.
    static QString hex(quint32 window) { return QStringLiteral("0x%1").arg(window, 0, 16); }
    // The root's children, top to bottom, as the server stacks them.
    QList<quint32> rootChildren() const {
        QList<quint32> children;
        const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
        // Only the child lines begin with blanks followed directly by a hexadecimal number; the
        // header lines of the listing have words there and are skipped. The order of the matches
        // is the stacking order, so index 0 is the topmost window, and indexOf() gives -1 for a
        // window that is not a child of the root.
        static const QRegularExpression line(QStringLiteral("^\\s+0x([0-9a-f]+) "),
                                             QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(tree); it.hasNext();)
            children.append(it.next().captured(1).toUInt(nullptr, 16));
        return children;
    }
    // The root child that holds the window (a managed window lives in the window manager's frame).
    quint32 topLevelOf(quint32 window) const {
        // The second group is filled only when the parent is the root, which is how topLevelOf()
        // knows that it has arrived.
        static const QRegularExpression parent(
            QStringLiteral("Parent window id: 0x([0-9a-f]+)( \\(the root window\\))?"));
        // Climbs one parent per pass. For an xterm inside a frame the first pass moves on to the
        // frame, and the second finds the root as its parent and returns the frame. A window
        // placed directly under the root comes back unchanged, as does one that xwininfo says
        // nothing about. The bound of 8 ends the climb in any case.
        for (int depth = 0; depth < 8; ++depth) {
            const auto match = parent.match(
                run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), hex(window)}));
            if (!match.hasMatch() || !match.captured(2).isEmpty()) return window;
            window = match.captured(1).toUInt(nullptr, 16);
        }
        return window;
    }
    // The root's children from the top down, for a failure message.
    QString stackingOrder() const {
        QStringList order;
        for (quint32 window : rootChildren())
            order.append(QString::number(window));
        return order.join(u' ');
    }
    // The active window as a decimal string, comparable with QString::number(): 0x400001 gives
    // "4194305". "0" means that the property names no window, while an empty string means that no
    // number was found at all.
    QString activeWindow() const {
        const auto match =
            QRegularExpression(QStringLiteral("0x([0-9a-f]+)"))
                .match(run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
        return match.hasMatch() ? QString::number(match.captured(1).toUInt(nullptr, 16)) : QString();
    }
};

// Stacks a full-screen xterm, a dock and a panel, then hands the keyboard from the xterm to the
// panel, on to its child and back. Through all of it the xterm has to stay the frontmost app.
TEST_F(PanelCoordinatorX11Test,
       a_panel_maps_as_an_override_redirect_popup_above_the_dock_and_a_full_screen_xterm_and_its_search_field_types) {
    const auto full = session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-fullscreen")});
    ASSERT_TRUE(full.window);
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == QString::number(full.window); }));
    std::optional<platform::RunningApp> frontmost;
    // The assignment inside the condition keeps the value that ended the wait; its pid is the
    // reference for the checks at the end.
    ASSERT_TRUE(waitUntil([&] { return (frontmost = m_platform->workspace().frontmostApplication()).has_value(); }));
    QList<qint64> frontmostPids;
    // Connected only once a frontmost app is known, so the list holds just the changes reported
    // while the dock and the panels are at work.
    QObject::connect(&m_platform->workspace(), &platform::Workspace::frontmostApplicationChanged,
                     [&](const platform::RunningApp& app) { frontmostPids.append(app.pid); });

    // A dock over the full-screen window, as the dock windows do it.
    FloatingNSWindow dock(*m_platform, QRectF(0, 0, 1280, 100));
    dock.setContentView(new QWidget);
    dock.orderFrontRegardless();
    const auto dockId = quint32(dock.winId());
    ASSERT_TRUE(waitUntil([&] { return info(dockId).contains(QLatin1String("IsViewable")); }));
    dock.setCoversFullScreen(true);
    // Both properties must appear in the same report. A window manager looks at the override
    // redirect flag when a window is mapped, so the flag alone would not show that the dock is up
    // again under its new state.
    ASSERT_TRUE(waitUntil([&] {
        const QString shown = info(dockId);
        return shown.contains(QLatin1String("Override Redirect State: yes")) &&
               shown.contains(QLatin1String("IsViewable"));
    }));

    PanelCoordinator panels(*m_platform);
    auto* field = new PanelSearchTextField(QStringLiteral("Search"));
    QList<PanelSearchTextField::Command> commands;
    // Records the commands in order, so the later comparison also shows that Return came before
    // Escape.
    field->onCommand = [&commands](PanelSearchTextField::Command command) {
        commands.append(command);
        return true;
    };
    auto* content = new QWidget;
    content->setFixedSize(300, 120);
    (new QVBoxLayout(content))->addWidget(field);
    PanelCoordinator::ShowRequest request;
    request.id = QStringLiteral("item-actions");
    request.content = new DismissalContainer(*m_platform, {}, content);
    request.anchorRect = {600, 20, 48, 48};
    request.screen = *m_platform->displays().mainDisplay();
    request.showsBackground = true;
    // The request is moved away here and must not be read afterwards.
    panels.show(std::move(request));
    const auto panelId = quint32(panels.winId());
    ASSERT_TRUE(waitUntil([&] {
        const QString shown = info(panelId);
        return shown.contains(QLatin1String("IsViewable")) &&
               shown.contains(QLatin1String("Override Redirect State: yes"));
    })) << info(panelId).toStdString();
    EXPECT_TRUE(
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), hex(panelId), QStringLiteral("_NET_WM_WINDOW_TYPE")})
            .contains(QLatin1String("_NET_WM_WINDOW_TYPE_POPUP_MENU")));
    // Above the dock and the full-screen xterm, also after the xterm was raised; its background right below it.
    ASSERT_TRUE(
        session().run(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), QString::number(full.window)}));
    // The window manager stacks the frame, not the xterm inside it, so the frame is what can be
    // looked up among the root's children.
    const quint32 xtermFrame = topLevelOf(full.window);
    quint32 dockTop = 0;
    const quint32 backing = quint32(panels.backgroundAttachment()->backgroundWindow()->winId());
    EXPECT_TRUE(waitUntil([&] {
        const QList<quint32> stack = rootChildren();
        // Looked up anew on every poll, since the parent of the dock window may still change; it
        // is declared outside the lambda for the failure message.
        dockTop = topLevelOf(dockId);
        // Expects panel 0, backing 1, then the dock somewhere below and the xterm below the dock.
        // The last two are compared by order only, so other windows may lie between them. A
        // missing window has index -1 and fails the condition.
        return stack.indexOf(panelId) == 0 && stack.indexOf(backing) == 1 && stack.indexOf(dockTop) > 1 &&
               stack.indexOf(xtermFrame) > stack.indexOf(dockTop);
    })) << "panel "
        << panelId << " backing " << backing << " dock " << dockTop << " xterm " << xtermFrame << ": "
        << stackingOrder().toStdString();

    // Typing reaches the panel only once its field asked for the keyboard; the xterm stays the active window.
    EXPECT_FALSE(panels.holdsKeyboard());
    field->focusOnWindowAttach();
    // Checked without a wait: the panel counts as the keyboard's holder as soon as the call
    // returns. Qt hears of the focus later, hence the poll that follows.
    ASSERT_TRUE(panels.holdsKeyboard());
    // xdotool types into whichever window has the focus at that moment, so typing earlier could
    // send the letters to the xterm.
    ASSERT_TRUE(waitUntil([&] { return field->hasFocus() && QApplication::activeWindow() == &panels; }));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("abc")}));
    EXPECT_TRUE(waitUntil([&] { return field->text() == QLatin1String("abc"); })) << field->text().toStdString();
    // Return and Escape go to the field's owner.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil([&] { return commands.size() >= 2; }));
    EXPECT_EQ(commands, (QList<PanelSearchTextField::Command>{PanelSearchTextField::Command::insertNewline,
                                                              PanelSearchTextField::Command::cancelOperation}));
    // Neither key changed the text.
    EXPECT_EQ(field->text(), QLatin1String("abc"));
    // While a window it does not manage has the keyboard openbox names no active window; ours is never named.
    EXPECT_TRUE(activeWindow() == QLatin1String("0") || activeWindow() == QString::number(full.window))
        << activeWindow().toStdString();

    // A field in a child panel takes the keyboard from the panel when it asks; the hide gives it back to the xterm.
    auto* childField = new PanelSearchTextField(QStringLiteral("Find"));
    auto* childContent = new QWidget;
    childContent->setFixedSize(220, 80);
    (new QVBoxLayout(childContent))->addWidget(childField);
    panels.presentChildPanel(0, childContent);
    ASSERT_TRUE(waitUntil([&] { return panels.isChildPanelVisible(0); }));
    QWidget* childWindow = panels.visibleChildPanelWindows()->first();
    const auto childId = quint32(childWindow->winId());
    ASSERT_TRUE(waitUntil([&] { return info(childId).contains(QLatin1String("IsViewable")); }));
    childField->focusOnWindowAttach();
    // The hold passes over within the call: the child is the holder and the panel no longer is,
    // even before Qt has moved its focus.
    EXPECT_EQ(m_platform->keyFocus().holder(), platform::WindowId(childId));
    EXPECT_FALSE(panels.holdsKeyboard());
    ASSERT_TRUE(waitUntil([&] { return childField->hasFocus() && QApplication::activeWindow() == childWindow; }));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("xyz")}));
    EXPECT_TRUE(waitUntil([&] { return childField->text() == QLatin1String("xyz"); }))
        << childField->text().toStdString();
    // Unchanged text in the first field shows that the letters went to the child alone.
    EXPECT_EQ(field->text(), QLatin1String("abc"));

    panels.hide(false, false);
    EXPECT_TRUE(waitUntil([&] { return !info(panelId).contains(QLatin1String("IsViewable")); }));
    // Asks the server for the focused window, which is separate from the active window the window
    // manager publishes. The output is a decimal number with a line end, hence trimmed().
    EXPECT_TRUE(waitUntil([&] {
        return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() ==
               QString::number(full.window);
    })) << run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).toStdString();
    EXPECT_EQ(activeWindow(), QString::number(full.window));
    EXPECT_EQ(m_platform->workspace().frontmostApplication()->pid, frontmost->pid);
    // A repeated report of the same app is accepted: two signals must equal a list of two copies
    // of the first pid. Any other pid makes the lists differ.
    EXPECT_TRUE(frontmostPids.isEmpty() || frontmostPids == QList<qint64>(frontmostPids.size(), frontmost->pid))
        << "the frontmost app changed";
    full.process->kill();
    full.process->waitForFinished();
}

// Moves the pointer from the panel to its child, to a menu, back to the panel and finally away.
// Only the last move may end in a dismissal.
TEST_F(PanelCoordinatorX11Test, the_panel_stays_while_the_pointer_is_in_its_child_or_its_menu_and_goes_a_delay_after) {
    test::TemporarySettingsStore store;
    constexpr double dismissDelay = 0.3;
    // In seconds, and written before the coordinator exists. It is the 300 ms that the elapsed
    // time is compared with at the end.
    SettingsStore::write(SettingsKeys::panelDismissDelay(), dismissDelay);
    // Moves the pointer and waits until the tracking reads it there.
    const auto pointerTo = [&](QPoint at) {
        if (!session().run(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}))
            return false;
        // xdotool returning does not mean that the platform has seen the move. Waiting for its own
        // reading keeps a stale position out of the steps that follow.
        return waitUntil([&] {
            const std::optional<QPointF> pointer = m_platform->input().pointerPosition();
            return pointer && (*pointer - QPointF(at)).manhattanLength() < 1;
        });
    };
    PanelCoordinator panels(*m_platform);
    const platform::DisplayInfo screen = *m_platform->displays().mainDisplay();
    PanelCoordinator::DismissalContainerRequest request;
    request.id = QStringLiteral("item-actions");
    request.anchorFrameKey = request.id;
    request.screen = screen;
    request.anchorRect = {600, 20, 48, 48};
    // The anchor never counts as hovered, so it cannot be what keeps the panel open.
    request.isAnchorHovered = [] { return false; };
    request.content = new QWidget;
    request.content->setFixedSize(300, 120);
    // Placed before the panel is shown, so the tracking starts from a known position.
    ASSERT_TRUE(pointerTo({700, int(screen.frame.height()) - 150}));
    panels.showInDismissalContainer(std::move(request));
    const auto panelId = quint32(panels.winId());
    ASSERT_TRUE(waitUntil([&] { return info(panelId).contains(QLatin1String("IsViewable")); }));
    ASSERT_TRUE(pointerTo(panels.geometry().center()));
    const PanelMouseTrackingNSView* tracker = panels.currentContainer()->tracker();
    // Polls that found the pointer within, enough of them that a dismissal scheduled by the first poll outside
    // would have run meanwhile. A pointer the tracking wrongly saw outside never gets there.
    const int enough =
        int(std::ceil(dismissDelay * 1000 / double(PanelMouseTrackingNSView::pollInterval().count()))) + 2;
    // Counts polls from the current reading, so each call demands a full new stretch. The wait
    // also ends early when the panel goes; the second condition then turns that into a failure.
    const auto heldOverTheDelay = [&] {
        const int from = tracker->withinPolls();
        return waitUntil([&] { return tracker->withinPolls() >= from + enough || !panels.currentlyDisplayedID(); },
                         std::chrono::seconds(20)) &&
               panels.currentlyDisplayedID();
    };

    auto* child = new QWidget;
    child->setFixedSize(200, 150);
    panels.presentChildPanel(0, child);
    ASSERT_TRUE(waitUntil([&] { return panels.isChildPanelVisible(0); }));
    auto* childWindow = qobject_cast<ChildPanelWindow*>(panels.visibleChildPanelWindows()->first());
    ASSERT_TRUE(childWindow) << "a child panel window of its own";
    const auto childId = quint32(childWindow->winId());
    const auto childBacking =
        quint32(panels.childPanels().record(0)->backgroundAttachment->backgroundWindow()->winId());
    // The child above its backing, right above the panel.
    EXPECT_TRUE(waitUntil([&] {
        // Exact indexes leave no room for another window between the child, its backing and the
        // panel.
        const QList<quint32> stack = rootChildren();
        return stack.indexOf(childId) == 0 && stack.indexOf(childBacking) == 1 && stack.indexOf(panelId) == 2;
    })) << "child "
        << childId << " backing " << childBacking << " panel " << panelId << ": " << stackingOrder().toStdString();
    ASSERT_TRUE(pointerTo(childWindow->geometry().center()));
    EXPECT_TRUE(heldOverTheDelay()) << "the pointer is in its child";

    QMenu menu;
    menu.addAction(QStringLiteral("Remove from Group"));
    // Held before popup(), so the menu already belongs to the panel when it appears.
    PanelMenuTracking::hold(&menu);
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
    ASSERT_TRUE(pointerTo(menu.geometry().center()));
    EXPECT_TRUE(heldOverTheDelay()) << "a menu of the panel is open";
    // Back into the panel before the menu goes, so that leaving starts from within.
    ASSERT_TRUE(pointerTo(panels.geometry().center()));
    menu.hide();
    EXPECT_TRUE(heldOverTheDelay()) << "the pointer is in the panel";

    QElapsedTimer sinceLeaving;
    // Started before the pointer moves, so the time measured covers the whole delay, however long
    // the move itself takes.
    sinceLeaving.start();
    ASSERT_TRUE(pointerTo({50, 50}));
    ASSERT_TRUE(waitUntil([&] { return !panels.currentlyDisplayedID(); }, std::chrono::seconds(10)));
    EXPECT_GE(sinceLeaving.elapsed(), 300) << "not before the dismiss delay";
    // Nothing here closes the child; it has to go along with the panel. The panel is checked on
    // the server, the child through the coordinator.
    EXPECT_TRUE(waitUntil([&] {
        return !info(panelId).contains(QLatin1String("IsViewable")) && !panels.isChildPanelVisible(0);
    })) << "the panel and its child unmap";
}

} // namespace
} // namespace quayline
