/*
 * Puts each of three dock tiles in a small host window on an X11 session and drives it from
 * outside, with xdotool clicks or an XDND drag. The host turns Qt's mouse events into face events
 * and calls back into the test for taps and drags, so each test supplies the link between a face
 * and its action. The effects show up later in the desktop state, the Trash folder or the window
 * list, so the tests poll for them with a deadline instead of reading them once.
 */
#include "app/ActionButtonServices.h"
#include "dock/cells/ControlPanelActionsWidgetContent.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/ShowDesktopWidgetContent.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/cells/TrashWidgetContent.h"
#include "model/ActionButtonPerformer.h"
#include "platform/Platform.h"
#include "platform/WindowServer.h"
#include "settings/store/FileTrayKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/XdndDrag.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace quayline {
namespace {

// A window that holds one face as a stack tile would: paints it, hands it clicks and drags.
class FaceHost : public QWidget {
public:
    // Keeps only a reference, so the face must outlive the host; the tests declare the face first.
    FaceHost(BuiltInWidgetFace& face, QSize size)
        : m_face(face) {
        // Without this Qt delivers no drag or drop events to the widget, and the entered count
        // would stay at 0.
        setAcceptDrops(true);
        setGeometry(400, 300, size.width(), size.height());
        QObject::connect(&face, &BuiltInWidgetFace::repaintRequested, this, [this] { update(); });
    }

    // Runs on a release that the face did not handle itself; left empty, such a release does
    // nothing.
    std::function<void()> tapped;
    // The action to offer for the dragged data. With no callback, or no value from it, the host
    // still accepts the drag and offers a copy.
    std::function<std::optional<Qt::DropAction>(const QMimeData&)> dragEntered;
    std::function<bool(const QMimeData&)> dropped;
    // Lets a test wait until the drag has reached the window before it drops.
    int entered = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkGray);
        m_face.paint(painter, size());
    }
    void mousePressEvent(QMouseEvent* event) override { send(BuiltInWidgetFaceEvent::Type::press, *event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!send(BuiltInWidgetFaceEvent::Type::release, *event) && tapped) tapped();
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        ++entered;
        const std::optional<Qt::DropAction> operation = dragEntered ? dragEntered(*event->mimeData()) : std::nullopt;
        event->setDropAction(operation.value_or(Qt::CopyAction));
        event->accept();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->accept(); }
    void dropEvent(QDropEvent* event) override {
        // Copy is confirmed only after the callback has returned true for the data.
        if (dropped && dropped(*event->mimeData())) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
    }

private:
    bool send(BuiltInWidgetFaceEvent::Type type, const QMouseEvent& event) {
        // Positions are in the host's coordinates, which match the face's because it is painted at
        // the origin in the full size. On a release, buttons() no longer holds the button just let
        // go.
        return m_face.handleEvent({type, event.position(), event.buttons(), event.modifiers(), {}});
    }
    BuiltInWidgetFace& m_face;
};

class BuiltInWidgetTilesX11Test : public test::X11PlatformTest {
protected:
    // A fatal assertion in here leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too. The window handle can be null before the
    // window is created, hence the check before isExposed().
    void show(FaceHost& host) {
        host.show();
        ASSERT_TRUE(test::waitUntil([&] { return host.windowHandle() && host.windowHandle()->isExposed(); }));
    }
    void click(FaceHost& host, QPoint at) {
        const QPoint global = host.mapToGlobal(at);
        // Moving and clicking go in one xdotool call. Its success does not prove that the host has
        // handled the click yet, so callers wait for the effect.
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                                   QStringLiteral("click"), QStringLiteral("1")}));
    }
    QString trashFolder() const { return QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Trash")); }

    test::TemporarySettingsStore m_store;
};

TEST_F(BuiltInWidgetTilesX11Test, clicking_the_show_desktop_tile_turns_on_the_desktops_show_desktop_mode) {
    ShowDesktopWidgetContent face(QSizeF(64, 64), false, QString());
    FaceHost host(face, QSize(64, 64));
    platform::WindowServer& server = m_platform->windowServer();
    host.tapped = [&] { ShowDesktopWidgetContent::showDesktop(server, nullptr, std::nullopt); };
    ASSERT_NO_FATAL_FAILURE(show(host));
    // The mode has to be off at the start, or the wait below would succeed without the click.
    ASSERT_FALSE(server.isShowingDesktop());
    ASSERT_NO_FATAL_FAILURE(click(host, QPoint(32, 32)));
    EXPECT_TRUE(test::waitUntil([&] { return server.isShowingDesktop(); }, test::helperStartTimeout))
        << "_NET_SHOWING_DESKTOP stays 0";
}

TEST_F(BuiltInWidgetTilesX11Test, a_file_dragged_onto_the_trash_tile_lands_in_the_trash_and_empty_trash_empties_it) {
    SettingsStore::write(SettingsKeys::confirmEmptyTrash(), false);
    FileTrayState tray(m_platform.get());
    TrashStatusMonitor monitor(*m_platform);
    monitor.start();
    TrashWidgetContent face(*m_platform, QSizeF(160, 56), false, tray, monitor, nullptr, nullptr, std::nullopt,
                            std::nullopt);
    FaceHost host(face, QSize(160, 56));
    host.dragEntered = [&](const QMimeData& data) { return face.dragEntered(data); };
    host.dropped = [&](const QMimeData& data) { return face.dropped(data); };
    ASSERT_NO_FATAL_FAILURE(show(host));
    // The picture of the empty Trash must be taken before the drop; it is compared with the full
    // one later.
    const QImage before = host.grab().toImage();
    ASSERT_FALSE(face.iconImage(48).isNull()) << "the icon theme has no user-trash";

    // The file sits in the private home, on the volume of its Trash.
    const QString path = QDir(m_folder.path()).filePath(QStringLiteral("letter.txt"));
    {
        // The inner scope closes the file, so its content is written out before the drag starts.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dear");
    }
    test::XdndDrag drag(session(), {path});
    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    ASSERT_TRUE(drag.moveTo(host.mapToGlobal(QPoint(28, 28)))) << drag.errorMessage().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return host.entered > 0; }, test::helperStartTimeout));
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    EXPECT_EQ(drag.accepted(), std::optional(true));

    const QString trashed = trashFolder() + QStringLiteral("/files/letter.txt");
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(trashed); }, test::helperStartTimeout));
    // The host answers the drop with copy, yet the file must be gone from its old place: it was
    // moved, not duplicated.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(trashFolder() + QStringLiteral("/info/letter.txt.trashinfo")));
    // The file being in the folder does not mean the monitor has noticed it, so this waits
    // separately before the icon is read.
    ASSERT_TRUE(test::waitUntil([&] { return monitor.hasItems(); }, test::helperStartTimeout));
    EXPECT_EQ(face.systemIconName(), QStringLiteral("user-trash-full"));
    const QImage full = host.grab().toImage();
    EXPECT_NE(full, before) << "the tile still draws the empty Trash";

    // A wide full tile shows "Empty Trash"; clicking it empties the Trash without asking.
    ASSERT_TRUE(test::waitUntil([&] { return face.buttonRect().has_value(); }, test::helperStartTimeout));
    // The wait above guarantees that the optional holds a rectangle here.
    ASSERT_NO_FATAL_FAILURE(click(host, face.buttonRect()->center().toPoint()));
    // The item goes first, then its description: wait for both, not for the first alone.
    const QString description = trashFolder() + QStringLiteral("/info/letter.txt.trashinfo");
    ASSERT_TRUE(test::waitUntil([&] { return !QFile::exists(trashed) && !QFile::exists(description); },
                                test::helperStartTimeout));
    EXPECT_TRUE(test::waitUntil([&] { return !monitor.hasItems(); }, test::helperStartTimeout));
}

TEST_F(BuiltInWidgetTilesX11Test, a_quick_action_that_launches_xterm_maps_a_new_xterm_window) {
    // Installed through a static call rather than handed to the face, so it has to happen before
    // the click and is undone at the end.
    ActionButtonPerformer::install(actionButtonServices(*m_platform));
    DockItem xterm = DockItem::app(QStringLiteral("debian-xterm"), QStringLiteral("XTerm"));
    ActionButtonItem item;
    item.id = QStringLiteral("xterm");
    item.action = ActionButtonAction::launchItem(xterm);
    item.sfSymbol = QStringLiteral("terminal");
    item.isPriority = true;
    ControlPanelActionsWidgetContent::Inputs inputs;
    inputs.size = QSizeF(64, 64);
    inputs.config.buttons = {item};
    ControlPanelActionsWidgetContent face(m_platform->scheduler(), inputs);
    FaceHost host(face, QSize(64, 64));
    ASSERT_NO_FATAL_FAILURE(show(host));

    // Mapped windows of the class XTerm.
    const auto xterms = [&] {
        const std::optional<QByteArray> found = session().run(
            QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--class"), QStringLiteral("XTerm")});
        // Trimming drops the final newline; otherwise a single id followed by a newline would
        // split into two parts and count as 2. No result counts as 0.
        return found ? int(found->trimmed().split('\n').size()) : 0;
    };
    // Other xterm windows may already be open, so only a rise above this count shows that the
    // click launched one.
    const int before = xterms();
    ASSERT_NO_FATAL_FAILURE(click(host, QPoint(32, 32)));
    EXPECT_TRUE(test::waitUntil([&] { return xterms() > before; }, test::helperStartTimeout));
    ActionButtonPerformer::uninstall();
}

} // namespace
} // namespace quayline
