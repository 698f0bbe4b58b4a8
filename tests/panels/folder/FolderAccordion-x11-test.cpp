// A pinned folder of real files on a real dock under Xvfb with openbox, in the accordion style: a click fans its
// entries out in the folder's own order, hidden files and links left out; the pointer over a slot shows its name,
// and the open-folder slot opens the folder and closes the fan.

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/bar/DockView.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/AdaptiveDockItemGrid.h"
#include "dock/cells/DockItemGridCellView.h"
#include "dock/cells/FanOutArcStack.h"
#include "dock/cells/FanOutIconButton.h"
#include "dock/cells/FanOutLabelPill.h"
#include "dock/cells/PinnedItemIcon.h"
#include "dock/windows/DockContainerView.h"
#include "kit/DrawerActionRow.h"
#include "model/DockProfileManager.h"
#include "panelhost/ChildPanelStack.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/folder/DockItemGridPanel.h"
#include "panels/folder/FolderAccordionFanOutView.h"
#include "panels/folder/FolderFanOutView.h"
#include "panels/folder/FolderItemPanels.h"
#include "panels/folder/FolderPanelRows.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockWindowFixture.h"
#include "support/WaitUntil.h"
#include "support/X11PanelDockTest.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

class FolderAccordionX11Test : public test::X11PanelDockTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // Sizes and dates that sort apart.
        int rank = 0;
        for (const char* name : {"delta.txt", "Alpha.txt", "charlie.png", ".hidden-file"}) {
            QFile file(m_folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1 + 10 * ++rank, 'x'));
            file.close();
            setTime(name, rank);
        }
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("bravo")));
        setTime("bravo", 10);
        ASSERT_EQ(::symlink(QFile::encodeName(m_folder.filePath(QStringLiteral("bravo"))).constData(),
                            QFile::encodeName(m_folder.filePath(QStringLiteral("link-to-bravo"))).constData()),
                  0);
        QFile inside(m_folder.filePath(QStringLiteral("bravo/inside.txt")));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.close();
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::install(&m_platform->applicationPreferences());
        SettingsStore::write(SettingsKeys::folderClickShowsContents(), true);
        SettingsStore::write(SettingsKeys::folderViewStyleOverrides(),
                             SettingsKeys::FolderViewStyles{{m_folder.path(), FolderViewStyle::accordion}});
        SettingsStore::write(SettingsKeys::folderSortOrders(),
                             SettingsKeys::FolderSortOrders{{m_folder.path(), FolderSortOrder::name}});
        makeDockServices();
        FileManagerHooks hooks;
        hooks.displayName = [] { return QStringLiteral("Files"); };
        hooks.openFolder = [this](const QUrl& url) { m_openedFolders.push_back(url); };
        FolderAccordionFanOutView::registerWith(*m_panels, *m_platform, hooks);
        FolderFanOutView::registerWith(*m_panels, *m_platform, hooks);
        DockProfileManager& profiles = m_services->profiles();
        profiles.replacePinnedItems(profiles.activeProfileId(),
                                    {DockItem::folder(m_folder.path(), QStringLiteral("Pinned"))});
        openDock();
    }
    void TearDown() override {
        tearDownDock();
        SettingsStore::install(nullptr);
        X11PlatformTest::TearDown();
    }

    void setTime(const char* name, int secondsAfter) {
        const timespec when{1'700'000'000 + secondsAfter, 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(
            ::utimensat(AT_FDCWD, QFile::encodeName(m_folder.filePath(QLatin1String(name))).constData(), times, 0), 0);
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

// The same folder in the list and grid styles: every order and direction of the folder's own sort, a real click
// into the subfolder and one on the header back out; hidden files and links never listed.
class FolderPanelX11Test : public FolderAccordionX11Test, public ::testing::WithParamInterface<FolderViewStyle> {
protected:
    FolderFanOutView* panel() const { return qobject_cast<FolderFanOutView*>(m_panels->currentPanel()); }
    static QStringList names(const std::vector<DockItem>& items) {
        QStringList out;
        for (const DockItem& item : items)
            out << item.name;
        return out;
    }
    // Where the entry's row or cell is on the screen now; nothing while it is not built.
    QPoint entryCentre(const QString& name) const {
        FolderFanOutView* view = panel();
        if (!view) return {};
        for (const DockItem& item : view->displayItems()) {
            if (item.name != name) continue;
            if (FilePreviewRow* row = view->row(item.id()))
                return view->listCanvas()->mapToGlobal(row->rootFrame().center().toPoint());
            if (view->gridPanel())
                if (DockItemGridCellView* cell = view->gridPanel()->cell(item.id()))
                    return view->gridPanel()->mapToGlobal(cell->rootFrame().center().toPoint());
        }
        return {};
    }
    // Nothing moves: the panel window has its content's size (it follows it, animated) and the entries have ended
    // their glide to a new order or their slide into a level. Aimed at before, a click lands on whatever entry has
    // moved under the pointer meanwhile.
    bool atRest() const { return !m_panels->isResizing() && (!panel() || !panel()->isAnimating()); }
    // A new size climbs the widget tree one posted layout request at a time, so every step runs first.
    bool settled() const {
        for (int step = 0; step < 10; ++step) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return waitUntil([&] { return atRest(); });
    }
    bool entryHovered(const QString& name) const {
        FolderFanOutView* view = panel();
        if (!view) return false;
        for (const DockItem& item : view->displayItems()) {
            if (item.name != name) continue;
            if (FilePreviewRow* row = view->row(item.id())) return row->isHovered();
            if (view->gridPanel())
                if (DockItemGridCellView* cell = view->gridPanel()->cell(item.id())) return cell->isHovered();
        }
        return false;
    }
};

TEST_P(FolderPanelX11Test, a_pinned_folder_lists_its_real_files_in_every_order_and_goes_into_a_subfolder_and_back) {
    SettingsStore::write(SettingsKeys::folderViewStyleOverrides(),
                         SettingsKeys::FolderViewStyles{{m_folder.path(), GetParam()}});
    SettingsStore::write(SettingsKeys::enableFolderHoverPreview(), true);
    ASSERT_TRUE(waitUntil([&] {
        return folderCell() && folderCell()->folderContents() && m_window->isVisible() && !cellCentre().isNull();
    }));
    ASSERT_TRUE(click([&] { return cellCentre(); }, [&] { return folderCell()->isHovered(); }));
    ASSERT_TRUE(waitUntil([&] { return panel() && !panel()->hasPendingListing() && isViewable(panel()); }))
        << "the panel maps on the click";
    FolderFanOutView& view = *panel();
    EXPECT_EQ(GetParam() == FolderViewStyle::grid, view.gridPanel() != nullptr);
    EXPECT_EQ(names(view.displayItems()), QStringList({"Alpha.txt", "bravo", "charlie.png", "delta.txt"}));

    const QUrl folderURL = QUrl::fromLocalFile(m_folder.path());
    for (FolderSortOrder order :
         {FolderSortOrder::dateModified, FolderSortOrder::name, FolderSortOrder::size, FolderSortOrder::kind}) {
        view.selectSortOrder(order);
        // Descending, off, ascending.
        for (int step = 0; step < 3; ++step) {
            const FolderSort sort = view.sort();
            ASSERT_TRUE(waitUntil([&] { return !view.hasPendingListing(); }));
            const QStringList expected = names(FolderListing::dockItems(
                m_platform->fileSystem(), m_platform->desktopEntries(), folderURL, sort.order, sort.direction));
            QStringList shown = names(view.displayItems());
            if (sort.direction == FolderSortDirection::none) {
                // Unsorted: in the order the folder cell handed over.
                EXPECT_EQ(shown, names(view.inputs().items)) << int(order);
            } else if (order == FolderSortOrder::kind) {
                // The two text files are of one kind: only the others' places are fixed.
                EXPECT_EQ(shown.indexOf("bravo"), expected.indexOf("bravo"));
                EXPECT_EQ(shown.indexOf("charlie.png"), expected.indexOf("charlie.png"));
            } else {
                EXPECT_EQ(shown, expected) << int(order) << " " << int(sort.direction);
            }
            view.cycleSortDirection();
        }
    }
    view.selectSortOrder(FolderSortOrder::name);
    if (view.sort().direction == FolderSortDirection::ascending) view.cycleSortDirection();
    ASSERT_EQ(view.sort(), (FolderSort{FolderSortOrder::name, FolderSortDirection::descending}));
    ASSERT_TRUE(waitUntil([&] { return !view.hasPendingListing(); }));

    ASSERT_TRUE(settled());
    ASSERT_TRUE(click([&] { return entryCentre(QStringLiteral("bravo")); },
                      [&] { return entryHovered(QStringLiteral("bravo")) && atRest(); }));
    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->navigationStack().size() == 1; }))
        << "a click on the folder goes into it";
    EXPECT_EQ(names(view.displayItems()), QStringList({"inside.txt"}));
    EXPECT_EQ(view.title(), "bravo");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(click([&] { return view.headerRow()->mapToGlobal(view.headerRow()->rect().center()); },
                      [&] {
                          // A panel that settles to its new size moves the row under a resting pointer, with no
                          // enter or leave: where the pointer is counts, not the row's hover.
                          DrawerActionRow* header = view.headerRow();
                          return header->rect().contains(header->mapFromGlobal(QCursor::pos())) && atRest();
                      }));
    ASSERT_TRUE(waitUntil([&] { return panel() && panel()->navigationStack().empty(); })) << "the header goes back";
    ASSERT_TRUE(waitUntil([&] { return !view.hasPendingListing(); }));
    // The level slides back in on its spring and then nothing moves.
    ASSERT_TRUE(waitUntil([&] { return !view.isAnimating(); }));
    if (view.list()) EXPECT_TRUE(view.list()->transform().isIdentity());
    EXPECT_EQ(names(view.displayItems()), QStringList({"Alpha.txt", "bravo", "charlie.png", "delta.txt"}));
    EXPECT_TRUE(m_panels->currentlyDisplayedID().has_value()) << "navigating keeps the panel open";

    // A right click on a file opens its actions beside the panel; one of them closes both.
    const QString file = QStringLiteral("charlie.png");
    // The panel may still settle after going back: point again at where the row is now until it is hovered.
    ASSERT_TRUE(settled());
    bool hovered = false;
    for (int attempt = 0; attempt < 5 && !hovered; ++attempt)
        hovered = pointAt(entryCentre(file)) &&
                  waitUntil([&] { return entryHovered(file) && atRest(); }, std::chrono::seconds(1));
    ASSERT_TRUE(hovered);
    // With previews on, resting there opens the file's preview beside the panel.
    ASSERT_TRUE(waitUntil([&] { return view.previewedItemID().has_value() && m_panels->isChildPanelVisible(0); }))
        << "the preview shows";
    {
        const ChildPanelRecord* preview = m_panels->childPanels().record(0);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->hostingController, nullptr);
        EXPECT_NE(preview->hostingController->findChild<FolderItemPreviewPanel*>(), nullptr);
    }
    ASSERT_TRUE(settled());
    ASSERT_TRUE(entryHovered(file));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")}).has_value());
    ASSERT_TRUE(waitUntil([&] { return view.actionsItemID().has_value() && m_panels->isChildPanelVisible(0); }))
        << "the actions panel shows";
    EXPECT_FALSE(view.previewedItemID().has_value()) << "the right click closed the preview";
    const ChildPanelRecord* child = m_panels->childPanels().record(0);
    ASSERT_NE(child, nullptr);
    auto* actions = child->hostingController ? child->hostingController->findChild<FolderItemActionsPanel*>() : nullptr;
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->item().name, file);
    EXPECT_GE(child->frame.left(), view.window()->geometry().right()) << "beside the folder panel";
    actions->rows()[2]->trigger(); // Copy Path
    ASSERT_TRUE(waitUntil([&] { return !m_panels->currentlyDisplayedID(); })) << "the folder panel closes";
}

INSTANTIATE_TEST_SUITE_P(Styles, FolderPanelX11Test, ::testing::Values(FolderViewStyle::list, FolderViewStyle::grid),
                         [](const auto& info) {
                             return std::string(info.param == FolderViewStyle::grid ? "Grid" : "List");
                         });

} // namespace
} // namespace quayline
