// The dock's own tiles in widget stacks on a real dock, on a private X server with openbox: a Trash stack and a
// stack of show desktop, quick actions and a test widget. Each face is drawn on the screen, the wheel pages the
// stack with the deck's animation and writes nothing to the preferences file, a file dragged from another X
// client onto the Trash stack lands in the private home's Trash and turns the tile full, and the test widget
// hears when its stack enters and leaves the dock.

#include "PinnedWidgetStacks.h"
#include "WidgetStackTestModule.h"
#include "app/ActionButtonServices.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockView.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/cells/TrashWidgetContent.h"
#include "dock/cells/WidgetStackContent.h"
#include "dock/cells/WidgetStackDeck.h"
#include "dock/cells/WidgetStackDeckHint.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackScrolling.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/windows/DockContainerView.h"
#include "model/ActionButtonKeys.h"
#include "model/ActionButtonPerformer.h"
#include "model/DockProfileManager.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/WindowServer.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockCellOnScreen.h"
#include "support/DockWindowFixture.h"
#include "support/FileSettingsStore.h"
#include "support/ScreenGrab.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/XdndDrag.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

const QColor testColour(255, 0, 255);

class WidgetStackDockX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        // Preferences in a file of their own, so a test can see whether anything rewrites them.
        m_preferences = std::make_unique<test::FileSettingsStore>(m_platform->scheduler());
        ASSERT_TRUE(m_preferences->isValid());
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
        test::pinWidgetStacks(profiles, {trash, mixed});
    }
    void TearDown() override {
        m_window.reset();
        m_trash.reset();
        m_expansion.reset();
        m_services.reset();
        BuiltInWidgetRegistry::clearShared();
        m_preferences.reset();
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
        const std::optional<QRectF> tile = test::widgetStackOnScreen(bar(), id);
        return tile ? std::optional(tile->toAlignedRect()) : std::nullopt;
    }
    // The tile's pixels, once it has been laid out and drawn.
    QImage grabTile(const QString& id) const {
        const std::optional<QRect> tile = tileOnScreen(id);
        return tile ? test::grabRootWindow(session()).copy(*tile) : QImage();
    }
    // The tile's pixels once its deck has come to rest, its hint lifts no card and two grabs in a row agree; null
    // when it never settles.
    QImage settledTile(const QString& id) const {
        QImage last;
        QImage settled;
        waitUntil([&] {
            const WidgetStackView* view = stack(id);
            if (!view || (view->deck() && view->deck()->isAnimating())) return false;
            const WidgetStackDeckHint* hint = view->deckHint();
            if (hint && hint->displayedCycle() != hint->cycle()) return false;
            QImage now = grabTile(id);
            if (!now.isNull() && now == last) settled = now;
            last = std::move(now);
            return !settled.isNull();
        });
        return settled;
    }
    void showWidget(const QString& stackId, int index) {
        editStack(stackId, [index](WidgetStackConfig& config) { config.activeIndex = index; });
    }
    void editStack(const QString& stackId, const std::function<void(WidgetStackConfig&)>& edit) {
        DockProfileManager& profiles = m_services->profiles();
        std::vector<WidgetStackConfig> library = profiles.widgetStackLibrary();
        for (WidgetStackConfig& config : library)
            if (config.id == stackId) edit(config);
        profiles.setWidgetStackLibrary(library);
    }
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    // Moves onto the tile from just beside it (so that the dock sees the pointer arrive) and waits for its hover;
    // a dock still coming in may miss the arrival, and the pointer arrives again where the tile lies then.
    void hover(const QString& id) {
        const auto hovered = [&] { return stack(id)->input() && stack(id)->input()->isHovered(); };
        ASSERT_TRUE(waitUntil(
            [&] {
                const QPoint at = tileOnScreen(id)->center();
                for (const QPoint& step : {at + QPoint(-3, 0), at})
                    if (!xdotool({QStringLiteral("mousemove"), QString::number(step.x()), QString::number(step.y())}))
                        return false;
                return waitUntil(hovered, std::chrono::seconds(2));
            },
            test::helperStartTimeout));
    }
    QByteArray preferences() const { return m_preferences->bytes(); }
    QString trashFolder() const {
        return QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Trash"));
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<test::FileSettingsStore> m_preferences;
    StackTestModule m_module{QStringLiteral("dayProgress"), testColour};
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<DockExpansionController> m_expansion;
    std::unique_ptr<TrashStatusMonitor> m_trash;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
};

const QString mixed = QStringLiteral("mixed-stack");

// Whether two pictures of one tile differ in more than a few pixels.
bool differ(const QImage& a, const QImage& b) {
    return test::differingPixels(a, b) > 20;
}

// The middle of a tile's picture, where a face draws its symbol.
QImage middleOf(const QImage& tile) {
    return tile.copy(tile.rect().adjusted(tile.width() / 4, tile.height() / 4, -tile.width() / 4, -tile.height() / 4));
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
    // The drag source's window joins the bar as a running app and moves the tiles along: the drag is carried to
    // the tile once it is there, and dropped where the tile lies then.
    ASSERT_TRUE(waitUntil([&] { return !bar().resolvedUnpinnedIcons().empty(); }, test::helperStartTimeout))
        << "the drag source never joins the bar";
    QPoint aim;
    int nudge = 0; // the same point again would move nothing
    ASSERT_TRUE(waitUntil(
        [&] {
            aim = tileOnScreen(trash)->center() + QPoint(nudge++ % 2 * 2, 0);
            return drag.moveTo(aim) && waitUntil([&] { return face->isDropTargeted(); }, std::chrono::seconds(2));
        },
        test::helperStartTimeout))
        << "the drag does not reach the Trash tile: " << drag.errorMessage().toStdString();
    ASSERT_TRUE(tileOnScreen(trash)->contains(aim));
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
    // The stack first holds three widgets without a face: its tile is the empty card of a three-card deck.
    std::vector<WidgetInstance> faces;
    editStack(mixed, [&](WidgetStackConfig& config) {
        faces = config.widgetInstances;
        config.widgetInstances.clear();
        for (int i = 0; i < 3; ++i) {
            WidgetInstance clear = WidgetInstance::make(QStringLiteral("com.example.unloaded"));
            clear.id = QStringLiteral("clear-%1").arg(i);
            config.widgetInstances.push_back(clear);
        }
    });
    openDock();
    ASSERT_TRUE(waitUntil([&] { return stack(mixed) && tileOnScreen(mixed); }));
    const QImage empty = settledTile(mixed);
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(m_module.calls.isEmpty()) << "the test widget is not in the stack yet";

    editStack(mixed, [&](WidgetStackConfig& config) { config.widgetInstances = faces; });
    std::vector<QImage> shown;
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        showWidget(mixed, index);
        ASSERT_TRUE(waitUntil([&] {
            return stack(mixed) && stack(mixed)->faceNode() && stack(mixed)->stackContext().activeIndex == index;
        }));
        QImage face;
        ASSERT_TRUE(waitUntil([&] {
            face = settledTile(mixed);
            return !face.isNull() && differ(face, empty);
        })) << "the tile still draws the empty card";
        ASSERT_EQ(face.size(), empty.size());
        for (const QImage& other : shown)
            EXPECT_TRUE(differ(face, other)) << "the face looks like an earlier one";
        shown.push_back(face);
    }
    // Show desktop's symbol stands out from the card in the middle of the tile.
    EXPECT_GT(test::differingPixels(middleOf(shown[0]), middleOf(empty)), 20) << "no symbol on show desktop";
    // The test widget fills most of its inset face with its own colour; no other face has it.
    const int side = empty.width() * empty.height();
    EXPECT_GT(test::colourCount(shown[2], shown[2].rect(), testColour), side / 2);
    EXPECT_LT(test::colourCount(shown[0], shown[0].rect(), testColour), 20);
    EXPECT_LT(test::colourCount(shown[1], shown[1].rect(), testColour), 20);

    EXPECT_FALSE(m_module.calls.isEmpty());
    EXPECT_EQ(m_module.calls.count(QStringLiteral("began face-1")), m_module.calls.size())
        << "the test widget is on the dock from when it joins the stack, whichever face shows";
    m_window.reset();
    EXPECT_EQ(m_module.calls.count(QStringLiteral("began face-1")),
              m_module.calls.count(QStringLiteral("ended face-1")))
        << "the test widget is told its stack left the dock";
}

TEST_F(WidgetStackDockX11Test,
       the_wheel_pages_the_stack_with_the_deck_animation_and_leaves_the_preferences_file_alone) {
    openDock();
    ASSERT_TRUE(waitUntil([&] { return stack(mixed) && stack(mixed)->faceNode() && tileOnScreen(mixed); }));
    ASSERT_NO_FATAL_FAILURE(hover(mixed));
    WidgetStackView* view = stack(mixed);
    ASSERT_TRUE(view->scrolling() && view->deck());
    ASSERT_TRUE(waitUntil([&] {
        return view->scrolling()->installedHandler() == WidgetStackScrolling::Handler::paging;
    })) << "the pointer over the tile installs its paging";
    const auto unchanged = [&](const QByteArray& before, const QDateTime& modified) {
        ASSERT_TRUE(m_preferences->domain().flush());
        EXPECT_EQ(preferences(), before) << "a page turn writes nothing";
        EXPECT_EQ(QFileInfo(m_preferences->filePath()).lastModified(), modified);
    };
    ASSERT_TRUE(m_preferences->domain().flush());
    QByteArray before = preferences();
    QDateTime modified = QFileInfo(m_preferences->filePath()).lastModified();
    ASSERT_FALSE(before.isEmpty());

    // The first page turn, at the usual speed, puts the deck's hint away for this hover: slowed down, its lifts
    // follow one another and keep the hovered tile moving for most of a minute.
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("5")}));
    ASSERT_TRUE(waitUntil([&] { return view->stack().activeIndex == 1; })) << "the wheel turns the page";
    QImage resting = settledTile(mixed);
    ASSERT_FALSE(resting.isNull());
    ASSERT_TRUE(view->deckHint()->isDismissed());
    ASSERT_NO_FATAL_FAILURE(unchanged(before, modified));

    // Slowed down, so that grabs of the screen catch the deck between its start and its end.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 0.25);
    ASSERT_TRUE(m_preferences->domain().flush());
    before = preferences();
    modified = QFileInfo(m_preferences->filePath()).lastModified();
    for (const auto& [button, page] : {std::pair("5", 2), std::pair("4", 1), std::pair("4", 0)}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QString::fromLatin1(button)}));
        ASSERT_TRUE(waitUntil([&] { return view->stack().activeIndex == page; })) << "the wheel turns the page";
        // What the screen shows while the cards move, then at rest.
        std::vector<QImage> moving;
        waitUntil([&] {
            if (!view->deck()->isAnimating()) return true;
            moving.push_back(grabTile(mixed));
            return false;
        });
        const QImage next = settledTile(mixed);
        ASSERT_FALSE(next.isNull());
        EXPECT_TRUE(differ(next, resting)) << "the page shows another face";
        EXPECT_TRUE(std::any_of(moving.begin(), moving.end(),
                                [&](const QImage& frame) { return differ(frame, resting) && differ(frame, next); }))
            << "no frame between the two pages (" << moving.size() << " grabbed)";
        if (page == 2) {
            EXPECT_GT(test::colourCount(next, next.rect(), testColour), next.width() * next.height() / 2)
                << "the test widget's page";
        }
        resting = next;
    }
    unchanged(before, modified);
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
    ASSERT_TRUE(waitUntil([&] { return stack(mixed) && stack(mixed)->faceNode() && tileOnScreen(mixed); }));
    const auto click = [&] {
        ASSERT_NO_FATAL_FAILURE(hover(mixed));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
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
        const std::optional<QByteArray> found =
            session().run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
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
