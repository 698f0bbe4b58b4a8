// A pinned folder of real files on a real dock under Xvfb with openbox, in the accordion style: a click fans its
// entries out in the folder's own order, hidden files and links left out; the pointer over a slot shows its name,
// and the open-folder slot opens the folder and closes the fan.

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/bar/DockView.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/FanOutArcStack.h"
#include "dock/cells/FanOutIconButton.h"
#include "dock/cells/FanOutLabelPill.h"
#include "dock/cells/PinnedItemIcon.h"
#include "dock/windows/DockContainerView.h"
#include "model/DockProfileManager.h"
#include "panels/folder/FolderAccordionFanOutView.h"
#include "panels/host/DockFrameRegistry.h"
#include "panels/host/FloatingNSWindow.h"
#include "panels/host/PanelCoordinator.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockWindowFixture.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

class FolderAccordionX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        for (const char* name : {"delta.txt", "Alpha.txt", "charlie.png", ".hidden-file"}) {
            QFile file(m_folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("bravo")));
        ASSERT_EQ(::symlink(QFile::encodeName(m_folder.filePath(QStringLiteral("bravo"))).constData(),
                            QFile::encodeName(m_folder.filePath(QStringLiteral("link-to-bravo"))).constData()),
                  0);
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::install(&m_platform->applicationPreferences());
        SettingsStore::write(SettingsKeys::folderClickShowsContents(), true);
        SettingsStore::write(SettingsKeys::folderViewStyleOverrides(),
                             SettingsKeys::FolderViewStyles{{m_folder.path(), FolderViewStyle::accordion}});
        SettingsStore::write(SettingsKeys::folderSortOrders(),
                             SettingsKeys::FolderSortOrders{{m_folder.path(), FolderSortOrder::name}});
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        m_panels = std::make_unique<PanelCoordinator>(*m_platform);
        PanelCoordinator::setShared(m_panels.get());
        FileManagerHooks hooks;
        hooks.displayName = [] { return QStringLiteral("Files"); };
        hooks.openFolder = [this](const QUrl& url) { m_openedFolders.push_back(url); };
        FolderAccordionFanOutView::registerWith(*m_panels, *m_platform, hooks);
        m_router = std::make_unique<KeyboardInputRouter>(*m_platform);
        m_nav = std::make_unique<DockNavController>(*m_platform, *m_router);
        m_expansion = std::make_unique<DockExpansionController>(m_platform->scheduler());
        DockProfileManager& profiles = m_services->profiles();
        profiles.replacePinnedItems(profiles.activeProfileId(),
                                    {DockItem::folder(m_folder.path(), QStringLiteral("Pinned"))});
        DockContainerView::Inputs inputs;
        inputs.expansionController = m_expansion.get();
        inputs.dockNavController = m_nav.get();
        inputs.panelCoordinator = m_panels.get();
        test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform, std::move(inputs));
        m_window = std::move(dock.window);
        m_container = dock.container;
    }
    void TearDown() override {
        if (m_panels) {
            m_panels->hide(false, true);
            m_panels->finishHide();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.reset();
        PanelCoordinator::setShared(nullptr);
        m_nav.reset();
        m_router.reset();
        m_expansion.reset();
        m_panels.reset();
        m_services.reset();
        SettingsStore::install(nullptr);
        X11PlatformTest::TearDown();
    }

    PinnedItemIcon* folderCell() const { return m_container ? find(m_container->dockView().contentNode()) : nullptr; }
    static PinnedItemIcon* find(DockNode& node) {
        if (auto* cell = dynamic_cast<PinnedItemIcon*>(&node)) return cell;
        for (const auto& child : node.children())
            if (PinnedItemIcon* found = find(*child)) return found;
        return nullptr;
    }
    QPoint cellCentre() const {
        PinnedItemIcon* cell = folderCell();
        if (!cell) return {};
        const auto frame = m_container->dockView().services().frameRegistry->frame(cell->anchorFrameID());
        return frame ? m_window->mapToGlobal(frame->center().toPoint()) : QPoint();
    }
    FolderAccordionFanOutView* fan() const {
        return qobject_cast<FolderAccordionFanOutView*>(m_panels->currentPanel());
    }
    QPoint slotCentre(const QString& slotID) const {
        FolderAccordionFanOutView* view = fan();
        FanOutIconButton* button = view ? view->button(slotID) : nullptr;
        return button ? view->canvas()->mapToGlobal(button->rootFrame().center().toPoint()) : QPoint();
    }
    bool pointAt(const QPoint& at) const {
        return !at.isNull() && session()
                                   .run(QStringLiteral("xdotool"),
                                        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())})
                                   .has_value();
    }
    // Moves to where the target is now until it has seen the pointer (the bar or the fan may still move), then
    // clicks.
    bool click(const std::function<QPoint()>& where, const std::function<bool()>& arrived) const {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!pointAt(where()) || !waitUntil(arrived, std::chrono::seconds(1))) continue;
            return session().run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}).has_value();
        }
        return false;
    }
    bool isViewable(QWidget* widget) const {
        const auto out = session().run(QStringLiteral("xwininfo"),
                                       {QStringLiteral("-id"), QString::number(widget->window()->winId())});
        return out && out->contains("IsViewable");
    }

    QTemporaryDir m_folder;
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<PanelCoordinator> m_panels;
    std::unique_ptr<KeyboardInputRouter> m_router;
    std::unique_ptr<DockNavController> m_nav;
    std::unique_ptr<DockExpansionController> m_expansion;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
    std::vector<QUrl> m_openedFolders;
};

TEST_F(FolderAccordionX11Test, a_click_fans_the_folder_out_by_name_and_its_last_slot_opens_the_folder) {
    ASSERT_TRUE(waitUntil([&] {
        return folderCell() && folderCell()->folderContents() && m_window->isVisible() && !cellCentre().isNull();
    }));
    ASSERT_TRUE(click([&] { return cellCentre(); }, [&] { return folderCell()->isHovered(); }));
    ASSERT_TRUE(waitUntil([&] { return fan() && fan()->isReady() && isViewable(fan()); }))
        << "the fan maps on the click";
    FolderAccordionFanOutView& view = *fan();
    QStringList names;
    for (const DockItem& item : view.entries().displayItems)
        names << item.name;
    EXPECT_EQ(names, QStringList({"Alpha.txt", "bravo", "charlie.png", "delta.txt"}));
    // The fan rises from a bottom dock: its window ends above the dock's bottom edge.
    EXPECT_LT(view.window()->geometry().bottom(), m_window->mapToGlobal(QPoint(0, int(m_window->height()))).y());
    ASSERT_TRUE(waitUntil([&] { return !view.stack()->isAnimating(); }));

    const QString bravo = FolderAccordionFanOutView::slotID(view.entries().displayItems[1]);
    ASSERT_TRUE(pointAt(slotCentre(bravo)));
    ASSERT_TRUE(waitUntil([&] { return fan() && fan()->stack()->hoveredSlotID() == bravo; }))
        << "the pointer over a slot hovers it";
    FanOutLabelPill* pill = fan()->stack()->placement(bravo)->pill();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->text(), "bravo");

    const QString open = QString::fromLatin1(FolderAccordionFanOutView::openFolderSlotID);
    ASSERT_TRUE(
        click([&] { return slotCentre(open); }, [&] { return fan() && fan()->stack()->hoveredSlotID() == open; }));
    ASSERT_TRUE(waitUntil([&] { return !m_openedFolders.empty(); }));
    EXPECT_EQ(m_openedFolders.front(), QUrl::fromLocalFile(m_folder.path() + QLatin1Char('/')));
    ASSERT_TRUE(waitUntil([&] { return !m_panels->currentlyDisplayedID(); })) << "the fan closes";
}

} // namespace
} // namespace quayline
