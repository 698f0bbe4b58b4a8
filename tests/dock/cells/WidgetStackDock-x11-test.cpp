// The dock's own tiles in widget stacks on a real dock, on a private X server with openbox: a Trash stack and a
// stack of show desktop, quick actions and a test widget. Each face is drawn on the screen, a file dragged from
// another X client onto the Trash stack lands in the private home's Trash and turns the tile full, and the test
// widget hears when its stack enters and leaves the dock.

#include "WidgetStackTestModule.h"
#include "app/ActionButtonServices.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockView.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/cells/TrashWidgetContent.h"
#include "dock/cells/WidgetStackContent.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/windows/DockContainerView.h"
#include "model/ActionButtonKeys.h"
#include "model/ActionButtonPerformer.h"
#include "model/DockProfileManager.h"
#include "panels/host/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "platform/WindowServer.h"
#include "settings/store/SettingsStore.h"
#include "support/DockWindowFixture.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/XdndDrag.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

class WidgetStackDockX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(m_module));
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        m_expansion = std::make_unique<DockExpansionController>(m_platform->scheduler());
        m_trash = std::make_unique<TrashStatusMonitor>(*m_platform);
        m_trash->start();

        DockProfileManager& profiles = m_services->profiles();
        WidgetStackConfig trash;
        trash.id = QStringLiteral("trash-stack");
        trash.widgetInstances = {WidgetInstance::make(QStringLiteral("trash"))};
        WidgetStackConfig mixed;
        mixed.id = QStringLiteral("mixed-stack");
        WidgetInstance face = WidgetInstance::make(m_module.id());
        face.id = QStringLiteral("face-1");
        mixed.widgetInstances = {WidgetInstance::make(QStringLiteral("showDesktop")),
                                 WidgetInstance::make(QStringLiteral("controlPanelActions")), face};
        std::vector<WidgetStackConfig> library = profiles.widgetStackLibrary();
        library.push_back(trash);
        library.push_back(mixed);
        profiles.setWidgetStackLibrary(library);
        profiles.replacePinnedItems(profiles.activeProfileId(), {DockItem::widgetStackReference(trash.id),
                                                                 DockItem::widgetStackReference(mixed.id)});
    }
    void TearDown() override {
        m_window.reset();
        m_trash.reset();
        m_expansion.reset();
        m_services.reset();
        BuiltInWidgetRegistry::clearShared();
        X11PlatformTest::TearDown();
    }

    void openDock() {
        DockContainerView::Inputs inputs;
        inputs.expansionController = m_expansion.get();
        inputs.trashMonitor = m_trash.get();
        test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform, std::move(inputs));
        m_window = std::move(dock.window);
        m_container = dock.container;
    }
    DockView& bar() const { return m_container->dockView(); }
    WidgetStackView* stack(const QString& id) const {
        return dynamic_cast<WidgetStackView*>(bar().contentNode().findChild(QStringLiteral("widgetStack-") + id));
    }
    // The stack's tile on the screen.
    std::optional<QRect> tileOnScreen(const QString& id) const {
        for (const DockView::CellSnapshot& cell : bar().cellSnapshots())
            if (cell.kind == QLatin1String("widgetStack") && cell.id.contains(id))
                return cell.frame.translated(QPointF(bar().mapToGlobal(QPoint(0, 0)))).toAlignedRect();
        return std::nullopt;
    }
    QImage screen() const {
        const auto png = session().run(QStringLiteral("import"),
                                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
        return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // The tile's pixels, once it has been laid out and drawn.
    QImage grabTile(const QString& id) const {
        const std::optional<QRect> tile = tileOnScreen(id);
        return tile ? screen().copy(*tile) : QImage();
    }
    void showWidget(const QString& stackId, int index) {
        DockProfileManager& profiles = m_services->profiles();
        std::vector<WidgetStackConfig> library = profiles.widgetStackLibrary();
        for (WidgetStackConfig& config : library)
            if (config.id == stackId) config.activeIndex = index;
        profiles.setWidgetStackLibrary(library);
    }
    QString trashFolder() const { return QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Trash")); }

    test::TemporarySettingsStore m_store;
    StackTestModule m_module{QStringLiteral("dayProgress"), QColor(255, 0, 255)};
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<DockExpansionController> m_expansion;
    std::unique_ptr<TrashStatusMonitor> m_trash;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
};

// Whether two pictures of one tile differ in more than a few pixels.
bool differ(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return true;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
    return changed > 20;
}

// First: the desktop's file library keeps the data folder it first saw in the process, and each test has its own.
TEST_F(WidgetStackDockX11Test, a_file_dropped_on_the_trash_stack_goes_to_the_trash_and_the_tile_shows_it_full) {
    openDock();
    const QString trash = QStringLiteral("trash-stack");
    ASSERT_TRUE(waitUntil([&] { return stack(trash) && stack(trash)->faceNode() && tileOnScreen(trash); }));
    auto* face = dynamic_cast<TrashWidgetContent*>(&stack(trash)->faceNode()->face());
    ASSERT_TRUE(face);
    ASSERT_FALSE(face->iconImage(48).isNull()) << "the icon theme has no user-trash";
    QImage empty;
    ASSERT_TRUE(waitUntil([&] {
        empty = grabTile(trash);
        return !empty.isNull();
    }));

    const QString path = QDir(m_folder.path()).filePath(QStringLiteral("letter.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dear");
    }
    test::XdndDrag drag(session(), {path});
    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    ASSERT_TRUE(drag.moveTo(tileOnScreen(trash)->center())) << drag.errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return face->isDropTargeted(); }, test::helperStartTimeout))
        << "the drag does not reach the Trash tile";
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    EXPECT_EQ(drag.accepted(), std::optional(true));

    const QString trashed = trashFolder() + QStringLiteral("/files/letter.txt");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(trashed); }, test::helperStartTimeout));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(trashFolder() + QStringLiteral("/info/letter.txt.trashinfo")));
    ASSERT_TRUE(waitUntil([&] { return m_trash->hasItems(); }, test::helperStartTimeout));
    EXPECT_EQ(face->systemIconName(), QStringLiteral("user-trash-full"));
    EXPECT_TRUE(waitUntil([&] { return differ(grabTile(trash), empty); }, test::helperStartTimeout))
        << "the tile still draws the empty Trash";
}


TEST_F(WidgetStackDockX11Test, each_built_in_face_of_a_stack_is_drawn_in_its_tile_and_the_test_widget_sees_the_dock) {
    openDock();
    const QString mixed = QStringLiteral("mixed-stack");
    ASSERT_TRUE(waitUntil([&] { return stack(mixed) && stack(mixed)->faceNode() && tileOnScreen(mixed); }));

    // One picture per face, each shown in turn; the card alone is what an empty slot would show.
    std::vector<QImage> faces;
    for (int index = 0; index < 3; ++index) {
        showWidget(mixed, index);
        ASSERT_TRUE(waitUntil([&] { return stack(mixed) && stack(mixed)->stackContext().activeIndex == index; }));
        QImage shown;
        ASSERT_TRUE(waitUntil([&] {
            shown = grabTile(mixed);
            return !shown.isNull() && (faces.empty() || differ(shown, faces.back()));
        })) << "face " << index << " is not drawn";
        faces.push_back(shown);
    }
    EXPECT_TRUE(differ(faces[0], faces[2]));
    EXPECT_FALSE(m_module.calls.isEmpty());
    EXPECT_EQ(m_module.calls.count(QStringLiteral("began face-1")), m_module.calls.size())
        << "the test widget is on the dock from the start, whichever face shows";

    m_window.reset();
    EXPECT_EQ(m_module.calls.count(QStringLiteral("began face-1")),
              m_module.calls.count(QStringLiteral("ended face-1")))
        << "the test widget is told its stack left the dock";
}

TEST_F(WidgetStackDockX11Test, show_desktop_and_a_quick_action_in_a_stack_on_the_dock_answer_real_clicks) {
    ActionButtonPerformer::install(actionButtonServices(*m_platform));
    ActionButtonItem xterm;
    xterm.id = QStringLiteral("xterm");
    xterm.action =
        ActionButtonAction::launchItem(DockItem::app(QStringLiteral("debian-xterm"), QStringLiteral("XTerm")));
    xterm.sfSymbol = QStringLiteral("terminal");
    xterm.isPriority = true;
    ActionButtonConfiguration buttons;
    buttons.buttons = {xterm};
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), buttons);
    openDock();
    const QString mixed = QStringLiteral("mixed-stack");
    ASSERT_TRUE(waitUntil([&] { return stack(mixed) && stack(mixed)->faceNode() && tileOnScreen(mixed); }));
    // Moves onto the tile (and within it, so that the dock sees the pointer arrive), then clicks.
    const auto click = [&] {
        const QPoint at = tileOnScreen(mixed)->center();
        for (const QPoint& step : {at + QPoint(-3, 0), at})
            ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(step.x()),
                                                                  QString::number(step.y())}));
        ASSERT_TRUE(waitUntil([&] { return stack(mixed)->input() && stack(mixed)->input()->isHovered(); }));
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}));
    };

    platform::WindowServer& server = m_platform->windowServer();
    ASSERT_FALSE(server.isShowingDesktop());
    ASSERT_NO_FATAL_FAILURE(click());
    EXPECT_TRUE(waitUntil([&] { return server.isShowingDesktop(); }, test::helperStartTimeout))
        << "_NET_SHOWING_DESKTOP stays 0";
    ASSERT_NO_FATAL_FAILURE(click());
    EXPECT_TRUE(waitUntil([&] { return !server.isShowingDesktop(); }, test::helperStartTimeout))
        << "a second click shows the windows again";

    // Mapped windows of the class XTerm.
    const auto xterms = [&] {
        const std::optional<QByteArray> found = session().run(
            QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--class"), QStringLiteral("XTerm")});
        return found ? int(found->trimmed().split('\n').size()) : 0;
    };
    showWidget(mixed, 1);
    ASSERT_TRUE(waitUntil([&] { return stack(mixed)->stackContext().activeIndex == 1 && stack(mixed)->faceNode(); }));
    const int before = xterms();
    ASSERT_NO_FATAL_FAILURE(click());
    EXPECT_TRUE(waitUntil([&] { return xterms() > before; }, test::helperStartTimeout))
        << "the quick action under the pointer launches xterm";
    ActionButtonPerformer::uninstall();
}

} // namespace
} // namespace quayline
