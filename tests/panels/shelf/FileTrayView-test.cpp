// The file tray strip offscreen on the simulated desktop: its slots, placeholders, overflow fade and badge; clicks,
// the rubber band and the panels; drops, the zones' targeting and its debounce; an entry dragged out of the tray.

#include "panels/shelf/FileTrayView.h"

#include "dock/icon/UtilityDockIcon.h"

#include "dock/cells/FileTrayFolders.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "panels/action/FileTrayActionsPanel.h"
#include "panels/action/FileTrayBulkActionsPanel.h"
#include "panels/action/PanelFileManager.h"
#include "panels/shelf/FooterFileIconCore.h"
#include "panels/shelf/FooterZoneSlots.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using platform::sim::SimDesktop;
using platform::sim::SimFileViewer;

// Tests fill the tray and the settings first, then call make() to build the strip. The helpers
// hand events straight to the view, so a handler has run by the time a helper returns, and the
// debounce passes only when a test advances the simulated desktop.
class FileTrayViewTest : public ::testing::Test {
protected:
    FileTrayViewTest() {
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        SettingsStore::write(SettingsKeys::fileTrayPersistItems(), false);
    }
    ~FileTrayViewTest() override {
        // The view goes before the members are destroyed, since its drag callback uses draggedURLs
        // and duringDrag, which are declared after it. Widgets it left to a deferred delete are
        // then flushed while the tray and desktop still exist.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Entries named f0, f1, … in tray order (f0 newest).
    std::vector<FileItem> add(int count, const QString& prefix = QStringLiteral("f")) {
        std::vector<FileItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back(FileItem::make(QUuid::createUuid(),
                                           QUrl::fromLocalFile(QStringLiteral("/tmp/tray/%1%2").arg(prefix).arg(i)),
                                           QDateTime::currentDateTimeUtc()));
        // Storage puts the latest addition first, so adding in reverse makes items[i] the entry in
        // slot i: for three entries f2, f1 and f0 are added and the tray reads f0, f1, f2.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            tray.storage().addFile(*it);
        return items;
    }
    FileTrayView::Inputs inputs(DockPosition position = DockPosition::bottom, int visible = 5) {
        FileTrayView::Inputs in;
        in.fileTrayState = &tray;
        in.iconSize = 48;
        in.slotExtent = 52;
        in.visibleSlotCount = visible;
        in.dockPosition = position;
        in.showsThumbnails = false;
        // Stands in for the blocking drag loop. It records what is carried, lets duringDrag play
        // the events that happen while the pointer is held, and returns that function's result as
        // the outcome of the drag; with no duringDrag set the drag counts as copied.
        in.runDrag = [this](QWidget*, std::unique_ptr<QMimeData> data) {
            draggedURLs = data->urls();
            return duringDrag ? duringDrag() : Qt::CopyAction;
        };
        return in;
    }
    FileTrayView& make(FileTrayView::Inputs in) {
        // The new view is built before the old one is deleted, so both are on the same tray for a
        // moment. References to an earlier strip or its slots are dead after this line.
        view = std::make_unique<FileTrayView>(desktop.platform(), std::move(in));
        // The inputs were moved into the view, so they are read back from there and not from the
        // parameter.
        const double cross = FileTrayView::crossExtent(view->inputs());
        view->resize(isHorizontal(view->inputs().dockPosition) ? QSize(600, int(cross)) : QSize(int(cross), 600));
        view->show();
        return *view;
    }
    // The buttons argument is the state after the event, which is why callers pass Qt::NoButton
    // with a release.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    void band(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from);
        // The halfway move means the final one reaches a band already under way, as with a real
        // pointer.
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    // No drag loop tracks the pointer here, so a test must send enter, leave and drop itself in
    // the order a real drag would.
    void enter(QMimeData& data) {
        QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    void leave() {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(view.get(), &event);
    }
    // Returns whether the view accepted the drop, which a test can pass on as the result of the
    // drag.
    bool drop(QMimeData& data) {
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
        return event.isAccepted();
    }
    // Presses the entry's icon and drags past the start distance.
    void dragOut(const QUuid& id) {
        FooterFileIconCore* icon = view->icon(id);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(icon);
        DockPointerEvent event;
        event.position = {10, 10};
        event.kind = DockPointerEvent::Kind::press;
        event.button = Qt::LeftButton;
        event.buttons = Qt::LeftButton;
        icon->icon().pointerEvent(event);
        event.kind = DockPointerEvent::Kind::move;
        // A move changes no button, while buttons still holds the left one from the press. The
        // position goes from x 10 to 40, far enough to count as a drag.
        event.button = Qt::NoButton;
        event.position = {40, 10};
        icon->icon().pointerEvent(event);
        QCoreApplication::sendPostedEvents(); // the drag starts once the pointer handler has returned
    }
    QList<QUuid> ids(const std::vector<FileItem>& items, std::initializer_list<int> which) {
        QList<QUuid> out;
        for (int i : which)
            out << items[i].id;
        return out;
    }

    test::TemporarySettingsStore settings;
    SimDesktop desktop;
    // Members are built in this order: the temporary settings before anything reads them, the
    // desktop before the tray that takes its platform, and the tray before the view that points at
    // it.
    FileTrayState tray{&desktop.platform()};
    std::unique_ptr<FileTrayView> view;
    QList<QUrl> draggedURLs;
    std::function<Qt::DropAction()> duringDrag;
};

// --- slots, placeholders and overflow ---

struct SlotsCase {
    int stored;
    int visible;
    // Entries past the visible slots are still drawn, up to twelve: 7 stored with 5 visible draws
    // 7, while 20 stored draws 12.
    int drawn;
    // Only free visible slots are filled, so 3 stored with 5 visible leaves 2, and a full or
    // overflowing strip has 0.
    int placeholders;
    // Counts what lies past the visible slots, not past the drawn ones: 7 stored with 5 visible
    // shows "+2" although all seven are drawn. It is empty when everything fits.
    const char* badge;
};

class FileTrayViewSlotsTest : public FileTrayViewTest, public ::testing::WithParamInterface<SlotsCase> {};

TEST_P(FileTrayViewSlotsTest, draws_up_to_a_dozen_entries_fills_free_slots_with_placeholders_and_counts_the_rest) {
    const SlotsCase& c = GetParam();
    add(c.stored);
    FileTrayView& strip = make(inputs(DockPosition::bottom, c.visible));
    EXPECT_EQ(strip.renderedCount(), c.drawn);
    EXPECT_EQ(strip.placeholderCount(), c.placeholders);
    EXPECT_EQ(strip.badgeText(), QString::fromUtf8(c.badge));
    EXPECT_EQ(strip.overflowFadeAmount(), c.stored > c.visible ? 1.0 : 0.0) << "the trailing fade comes with the badge";
}

INSTANTIATE_TEST_SUITE_P(Counts, FileTrayViewSlotsTest,
                         ::testing::Values(SlotsCase{0, 5, 0, 5, ""}, SlotsCase{3, 5, 3, 2, ""},
                                           SlotsCase{5, 5, 5, 0, ""}, SlotsCase{7, 5, 7, 0, "+2"},
                                           SlotsCase{20, 12, 12, 0, "+8"}),
                         [](const auto& info) {
                             // Test names must be unique and free of punctuation, so a new case
                             // needs its own pair of stored and visible, as in stored7visible5.
                             return "stored" + std::to_string(info.param.stored) + "visible" +
                                    std::to_string(info.param.visible);
                         });

TEST_F(FileTrayViewTest, slots_lie_where_the_formula_puts_them_along_either_axis) {
    const std::vector<FileItem> items = add(3);
    for (DockPosition position : {DockPosition::bottom, DockPosition::left}) {
        // The entries stay in the tray, so the strip for the second edge is built from the same
        // three.
        FileTrayView& strip = make(inputs(position, 5));
        for (int i = 0; i < 3; ++i) {
            FooterZoneFileSlot* slot = strip.slotOf(items[i].id);
            ASSERT_TRUE(slot);
            // Mapped into the strip's coordinates, so the comparison holds even if the slot sits
            // inside another child widget.
            const QRect placed(slot->mapTo(&strip, QPoint(0, 0)), slot->size());
            EXPECT_EQ(placed, FileTrayView::slotRect(strip.inputs(), i).toAlignedRect()) << i;
        }
        // Three entries take slots 0 to 2, so the first placeholder belongs at index 3.
        const FooterZoneCubbySlot* placeholder = strip.placeholders().at(0);
        EXPECT_EQ(QRect(placeholder->mapTo(&strip, QPoint(0, 0)), placeholder->size()),
                  FileTrayView::slotRect(strip.inputs(), 3).toAlignedRect());
    }
    // The view left over from the loop is the one on the left edge, so slots run downwards. The
    // step is the extent of 52 plus a gap of 2, which puts slot 2 at y = 4 + 108 = 112, with the
    // 48 of the icon across and the extent of 52 along.
    EXPECT_EQ(FileTrayView::slotRect(view->inputs(), 2), QRectF(4, 4 + 2 * 54, 48, 52));
}

TEST_F(FileTrayViewTest, a_new_entry_takes_the_first_slot_and_a_placeholder_goes) {
    add(2);
    FileTrayView& strip = make(inputs());
    ASSERT_EQ(strip.placeholderCount(), 3);
    // Added after the strip was built and checked without running the event loop, so the strip has
    // to follow the tray at once.
    const std::vector<FileItem> newer = add(1, QStringLiteral("new"));
    EXPECT_EQ(strip.renderedCount(), 3);
    EXPECT_EQ(strip.placeholderCount(), 2);
    EXPECT_EQ(strip.slotOf(newer[0].id)->mapTo(&strip, QPoint(0, 0)), QPoint(4, 4));
}

// --- clicks and selection ---

// With animations on the list's changes spring: an entry already shown moves on from where it stood, a new one
// grows in, and a slot that went (an entry's or a placeholder's) fades out before it is deleted; at rest every slot
// stands where the formula puts it with nothing attached.
TEST_F(FileTrayViewTest, entries_coming_and_going_spring_to_their_slots_and_leave_nothing_moving) {
    // Replaces the fixture's value before the strip is built.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    const std::vector<FileItem> first = add(1);
    FileTrayView& strip = make(inputs());
    const auto placed = [&](const QWidget* slot) { return QRect(slot->mapTo(&strip, QPoint(0, 0)), slot->size()); };
    // This pointer is used until the end of the test, so the strip has to keep one widget per
    // entry and move it, not rebuild it when the list changes.
    FooterZoneFileSlot* older = strip.slotOf(first[0].id);
    EXPECT_FALSE(strip.slotMotion().isMoving()) << "the first showing is not animated";
    const QPoint start = older->pos();

    const std::vector<FileItem> newer = add(1, QStringLiteral("new"));
    FooterZoneFileSlot* fresh = strip.slotOf(newer[0].id);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(strip.slotMotion().isMoving());
    EXPECT_EQ(older->pos(), start) << "moves from where it stood";
    EXPECT_LT(strip.slotMotion().shownAmount(fresh), 1) << "grows in";
    EXPECT_TRUE(fresh->graphicsEffect());
    // One entry left 4 of the 5 slots to placeholders; two entries need 3, so exactly one departs.
    EXPECT_EQ(strip.slotMotion().departingCount(), 1) << "the placeholder it took fades out";
    ASSERT_TRUE(test::waitUntil([&] { return !strip.slotMotion().isMoving(); }));
    EXPECT_EQ(placed(older), FileTrayView::slotRect(strip.inputs(), 1).toAlignedRect());
    EXPECT_EQ(placed(fresh), FileTrayView::slotRect(strip.inputs(), 0).toAlignedRect());
    EXPECT_FALSE(fresh->graphicsEffect());
    EXPECT_EQ(strip.slotMotion().departingCount(), 0);

    // A QPointer turns null when its widget is deleted, which tells a slot that is still fading
    // from one that is gone.
    QPointer<QWidget> leaving = fresh;
    tray.removeItem(newer[0].id);
    // The count follows the tray at once and leaves out the slot that is still fading.
    EXPECT_EQ(strip.renderedCount(), 1);
    EXPECT_EQ(strip.slotMotion().departingCount(), 1);
    EXPECT_TRUE(leaving) << "shrinks out where it stood";
    ASSERT_TRUE(test::waitUntil([&] { return !strip.slotMotion().isMoving(); }));
    // The faded slot is deleted through a posted event, so that event has to be delivered before
    // the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(leaving);
    EXPECT_EQ(placed(older), FileTrayView::slotRect(strip.inputs(), 0).toAlignedRect());
    EXPECT_EQ(strip.placeholderCount(), 4);
    for (const FooterZoneCubbySlot* cubby : strip.placeholders())
        EXPECT_FALSE(cubby->graphicsEffect());
}

TEST_F(FileTrayViewTest, meta_click_toggles_an_entry_and_a_plain_click_clears_the_selection_and_opens_it) {
    const std::vector<FileItem> items = add(3);
    FileTrayView& strip = make(inputs());
    strip.tap(items[0], Qt::MetaModifier);
    // Meta decides: with Shift held as well the click still toggles.
    strip.tap(items[1], Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(tray.selectedFileIds(), (QSet<QUuid>{items[0].id, items[1].id}));
    // The selection itself changes at once, but the icons take on their new state in a later pass
    // of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(strip.icon(items[0].id)->inputs().state, DockIconState::selected);
    EXPECT_EQ(strip.icon(items[2].id)->inputs().state, DockIconState::running);
    strip.tap(items[0], Qt::MetaModifier);
    EXPECT_EQ(tray.selectedFileIds(), QSet<QUuid>{items[1].id});
    EXPECT_TRUE(desktop.fileViewer().calls().empty()) << "a toggle opens nothing";

    // Shift without Meta is a plain click. It clears items[1], which was still selected, and opens
    // items[2] without selecting it.
    strip.tap(items[2], Qt::ShiftModifier);
    EXPECT_TRUE(tray.selectedFileIds().isEmpty());
    ASSERT_EQ(desktop.fileViewer().calls().size(), 1u);
    EXPECT_EQ(desktop.fileViewer().calls()[0].request, SimFileViewer::Request::openWithDefaultApplication);
    EXPECT_EQ(desktop.fileViewer().calls()[0].urls, QList<QUrl>{items[2].originalURL});
}

TEST_F(FileTrayViewTest, the_reveal_tap_action_reveals_files_but_a_web_link_is_always_opened) {
    SettingsStore::write(SettingsKeys::fileTrayTapAction(), FileTrayTapAction::showInFinder);
    QList<QUrl> revealed;
    // The installed file manager is shared by the whole process, so the current one is kept to be
    // put back.
    const PanelFileManager before = PanelFileManager::installed();
    PanelFileManager::install({.reveal = [&](const QUrl& url) { revealed << url; }});
    const std::vector<FileItem> files = add(1);
    const FileItem link =
        FileItem::make(QUuid::createUuid(), QUrl(QStringLiteral("https://example.com/")), QDateTime::currentDateTimeUtc());
    tray.storage().addFile(link);
    FileTrayView& strip = make(inputs());
    strip.tap(files[0], Qt::NoModifier);
    strip.tap(link, Qt::NoModifier);
    // Put back before the checks, because a failing ASSERT would return early and leave an
    // installed callback that refers to the dead local list.
    PanelFileManager::install(before);
    EXPECT_EQ(revealed, QList<QUrl>{files[0].originalURL});
    // The single call belongs to the link; the file went to the reveal callback and did not reach
    // the viewer.
    ASSERT_EQ(desktop.fileViewer().calls().size(), 1u);
    EXPECT_EQ(desktop.fileViewer().calls()[0].urls, QList<QUrl>{link.originalURL});
}

TEST_F(FileTrayViewTest, a_rubber_band_selects_exactly_the_slots_it_touches_and_one_over_no_slot_clears) {
    const std::vector<FileItem> items = add(4);
    FileTrayView& strip = make(inputs());
    // Selected beforehand, so the checks below show that a band replaces the selection and does
    // not add to it.
    tray.setSelectedFileIds({items[3].id});
    const QRectF first = FileTrayView::slotRect(strip.inputs(), 1), second = FileTrayView::slotRect(strip.inputs(), 2);
    // From the gap before slot 1 into slot 2: started on no icon.
    mouse(QEvent::MouseButtonPress, QPointF(first.left() - 1, 2));
    // Slot 0 ends at x 56 and slot 1 starts at 58, so the press at 57 is in the gap. The band then
    // runs to x 138, covering slot 1 and half of slot 2, which spans 112 to 164: touching a slot
    // is enough.
    mouse(QEvent::MouseMove, QPointF(second.center().x(), 30));
    EXPECT_TRUE(strip.selectionRect().has_value());
    // While the button is down the touched entries are held apart from the selection; the release
    // moves them into it and empties this set.
    EXPECT_EQ(tray.dragSelectedIds(), (QSet<QUuid>{items[1].id, items[2].id}));
    mouse(QEvent::MouseButtonRelease, QPointF(second.center().x(), 30), Qt::NoButton);
    EXPECT_EQ(tray.selectedFileIds(), (QSet<QUuid>{items[1].id, items[2].id}));
    EXPECT_TRUE(tray.dragSelectedIds().isEmpty());
    EXPECT_FALSE(strip.selectionRect().has_value());

    // Over the placeholders only.
    band(FileTrayView::slotRect(strip.inputs(), 4).center(), FileTrayView::slotRect(strip.inputs(), 4).bottomRight());
    // The four entries fill slots 0 to 3, so the band in slot 4 touched no entry and replaced the
    // selection with an empty one.
    EXPECT_TRUE(tray.selectedFileIds().isEmpty());

    // A click on the empty strip clears.
    tray.setSelectedFileIds({items[0].id});
    // Five slots end at 4 + 4 * 54 + 52 = 272, so x 590 is bare strip inside the 600 wide view.
    mouse(QEvent::MouseButtonPress, QPointF(590, 20));
    mouse(QEvent::MouseButtonRelease, QPointF(590, 20), Qt::NoButton);
    EXPECT_TRUE(tray.selectedFileIds().isEmpty());
}

TEST_F(FileTrayViewTest, a_band_beyond_the_drawn_entries_selects_the_slots_the_formula_gives_them) {
    const std::vector<FileItem> items = add(14);
    FileTrayView& strip = make(inputs(DockPosition::bottom, 12));
    ASSERT_EQ(strip.renderedCount(), 12);
    // Index 12 starts at 4 + 12 * 54 = 652, past the 600 wide view and past the twelve drawn
    // slots. The events still arrive because they are sent to the view directly.
    const QRectF thirteenth = FileTrayView::slotRect(strip.inputs(), 12);
    // Runs ten units down the slot's own centre line, so neither neighbour is touched.
    band(thirteenth.center() - QPointF(0, 10), thirteenth.center());
    // No widget exists for this slot, so the hit can only come from the formula and the tray's
    // order.
    EXPECT_EQ(tray.selectedFileIds(), QSet<QUuid>{items[12].id});
}

TEST_F(FileTrayViewTest, the_panel_is_the_bulk_one_for_a_selected_entry_among_several_else_the_entrys_own) {
    const std::vector<FileItem> items = add(3);
    FileTrayView& strip = make(inputs());
    tray.setSelectedFileIds({items[0].id, items[1].id});
    // The test takes ownership of the returned panel, and the empty callback stands for closing
    // it.
    std::unique_ptr<QWidget> bulk(strip.panelContent(items[1], [] {}));
    auto* bulkPanel = qobject_cast<FileTrayBulkActionsPanel*>(bulk.get());
    ASSERT_TRUE(bulkPanel);
    EXPECT_EQ(bulkPanel->inputs().files.size(), 2);
    EXPECT_EQ(bulkPanel->inputs().files[0].id, items[0].id) << "in tray order";

    // Two entries are selected, but the one asked about is not among them, so it gets its own
    // panel.
    std::unique_ptr<QWidget> single(strip.panelContent(items[2], [] {}));
    auto* singlePanel = qobject_cast<FileTrayActionsPanel*>(single.get());
    ASSERT_TRUE(singlePanel);
    EXPECT_EQ(singlePanel->inputs().file.id, items[2].id);
    EXPECT_TRUE(singlePanel->inputs().allowsRemoveFromTray);

    // A selection of one is not several, so even the selected entry gets its own panel.
    tray.setSelectedFileIds({items[0].id});
    std::unique_ptr<QWidget> alone(strip.panelContent(items[0], [] {}));
    EXPECT_TRUE(qobject_cast<FileTrayActionsPanel*>(alone.get()));
}

// --- drops and targeting ---

TEST_F(FileTrayViewTest, leaving_and_coming_back_within_the_debounce_keeps_a_zone_targeted_throughout) {
    FileTrayView& strip = make(inputs());
    QSignalSpy changes(&strip, &FileTrayView::anyZoneTargetedChanged);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/tray/in.txt"))});
    enter(data);
    EXPECT_TRUE(strip.isFileTrayTargeted());
    EXPECT_TRUE(strip.isAnyZoneTargeted());
    leave();
    // Half of the 0.1 s debounce: the zone still counts as targeted and the second enter has to
    // cancel the pending change.
    desktop.advance(50ms);
    enter(data);
    // Long past the debounce, so a change left pending by the first leave would show here.
    desktop.advance(500ms);
    EXPECT_TRUE(strip.isAnyZoneTargeted());

    // Over to the AirDrop zone and back off it.
    leave();
    // The other zone takes over before the debounce runs out, so the strip's own leave must not
    // end the targeting.
    strip.setExternalZoneTargeted(true);
    desktop.advance(500ms);
    EXPECT_TRUE(strip.isAnyZoneTargeted());
    // The one change is the first switch to targeted.
    EXPECT_EQ(changes.count(), 1) << "never false in between";
    strip.setExternalZoneTargeted(false);
    // 90 ms is just short of the debounce and the next 20 ms make 110, so the two checks bracket
    // the moment it runs out.
    desktop.advance(90ms);
    EXPECT_TRUE(strip.isAnyZoneTargeted());
    desktop.advance(20ms);
    EXPECT_FALSE(strip.isAnyZoneTargeted());
}

TEST_F(FileTrayViewTest, a_drop_from_elsewhere_goes_to_the_tray_and_one_from_this_tray_is_refused) {
    const std::vector<FileItem> items = add(1);
    FileTrayView& strip = make(inputs());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dropped.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    enter(data);
    EXPECT_TRUE(drop(data));
    EXPECT_FALSE(strip.isFileTrayTargeted());
    // The entry may reach storage after the drop has returned, so the count is waited for.
    ASSERT_TRUE(test::waitUntil([&] { return tray.storage().storedFiles().size() == 2; }));
    // The newest entry comes first, so the dropped file is at index 0.
    EXPECT_EQ(tray.storage().storedFiles()[0].originalURL, QUrl::fromLocalFile(path));

    // Marks the drag as coming from this tray, which is what gets the drop refused. The refused
    // drop also clears the mark.
    tray.setDraggingFromTrayId(items[0].id);
    QMimeData back;
    back.setUrls({items[0].originalURL});
    enter(back);
    EXPECT_FALSE(drop(back));
    EXPECT_FALSE(tray.draggingFromTrayId().has_value());
    // Gives a delayed removal or addition time to happen; both entries have to remain.
    desktop.advance(1s);
    EXPECT_EQ(tray.storage().storedFiles().size(), 2);
}

// --- dragging entries out ---

TEST_F(FileTrayViewTest, an_entry_dragged_off_every_zone_leaves_the_tray_but_its_own_file_stays_until_the_drag_ends) {
    // The file is written into the tray's own drops folder, which makes it one the tray may
    // delete, unlike the made-up /tmp paths of the other entries.
    const std::optional<QString> owned = FileTrayFolders::writeNewFile(*trayDropsFolder(desktop.fileLocations()),
                                                                       QStringLiteral("DroppedImage-1.png"), "png");
    ASSERT_TRUE(owned);
    const FileItem item = FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(*owned), QDateTime::currentDateTimeUtc());
    tray.storage().addFile(item);
    // The grace is how long the file outlives the end of the drag; it is kept short so that the
    // wait at the end of the test soon sees the file go.
    tray.storage().setDraggedFileGrace(50);
    const std::vector<FileItem> others = add(1);
    FileTrayView& strip = make(inputs());
    // Both entries are selected to show that the drag still carries just the one under the
    // pointer.
    tray.setSelectedFileIds({item.id, others[0].id});

    bool readableAtDrop = false;
    // Runs inside dragOut, through the runDrag callback, so everything in it happens before the
    // drag has a result.
    duringDrag = [&] {
        // The drag starts over the strip, then leaves it for another client and rests there.
        QMimeData data;
        data.setUrls({item.originalURL});
        enter(data);
        leave();
        // Passes the 0.1 s debounce while the button is still held, so the entry is removed before
        // the drop.
        desktop.advance(200ms);
        EXPECT_FALSE(tray.storage().storedFiles().contains(item)) << "gone once off every zone for 0.1 s";
        EXPECT_FALSE(tray.selectedFileIds().contains(item.id));
        // Another program reads the file at the drop, so it must still be on disk although its
        // entry has left the tray.
        readableAtDrop = QFile::exists(*owned);
        return Qt::CopyAction;
    };
    dragOut(item.id);
    EXPECT_EQ(draggedURLs, QList<QUrl>{item.originalURL}) << "this entry only, however many are selected";
    EXPECT_TRUE(readableAtDrop);
    EXPECT_TRUE(QFile::exists(*owned)) << "kept for a moment after the drop";
    EXPECT_TRUE(test::waitUntil([&] { return !QFile::exists(*owned); }));
    EXPECT_FALSE(tray.draggingFromTrayId().has_value());
    EXPECT_EQ(strip.renderedCount(), 1);
}

TEST_F(FileTrayViewTest, a_file_of_the_trays_own_dragged_off_every_zone_and_then_cancelled_comes_back) {
    const std::optional<QString> owned = FileTrayFolders::writeNewFile(*trayDropsFolder(desktop.fileLocations()),
                                                                       QStringLiteral("DroppedImage-2.png"), "png");
    ASSERT_TRUE(owned);
    const FileItem item = FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(*owned), QDateTime::currentDateTimeUtc());
    tray.storage().addFile(item);
    tray.storage().setDraggedFileGrace(50);
    make(inputs());
    // Same course as a drag to another client, except that nobody takes the file, so the entry
    // removed on the way has to be put back.
    duringDrag = [&] {
        QMimeData data;
        data.setUrls({item.originalURL});
        enter(data);
        leave();
        desktop.advance(200ms);
        EXPECT_FALSE(tray.storage().storedFiles().contains(item)) << "gone once off every zone for 0.1 s";
        return Qt::IgnoreAction; // Escape, or refused everywhere
    };
    dragOut(item.id);
    EXPECT_TRUE(tray.storage().storedFiles().contains(item)) << "the only copy of the picture stays in the tray";
    // Lets time pass and queued events run, to show that no deletion of the file is still waiting.
    desktop.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(*owned));
    EXPECT_FALSE(tray.draggingFromTrayId().has_value());
}

TEST_F(FileTrayViewTest, an_entry_dragged_out_and_back_onto_the_strip_or_cancelled_on_it_stays) {
    const std::vector<FileItem> items = add(2);
    FileTrayView& strip = make(inputs());
    duringDrag = [&] {
        QMimeData data;
        data.setUrls({items[1].originalURL});
        enter(data);
        leave();
        // Back within the 0.1 s debounce, so the removal that leaving started must be dropped.
        desktop.advance(50ms);
        enter(data);
        // The strip's own answer becomes the result of the drag, as it would with a real drop on
        // it.
        const bool taken = drop(data);
        // Still inside the drag, so a removal left pending would fire here.
        desktop.advance(1s);
        return taken ? Qt::CopyAction : Qt::IgnoreAction;
    };
    dragOut(items[1].id);
    EXPECT_EQ(tray.storage().storedFiles().size(), 2);

    // Cancelled with Escape over the strip: Qt reports a leave, then nothing taken.
    duringDrag = [&] {
        QMimeData data;
        data.setUrls({items[0].originalURL});
        enter(data);
        leave();
        return Qt::IgnoreAction;
    };
    dragOut(items[0].id);
    EXPECT_FALSE(tray.draggingFromTrayId().has_value());
    // The drag ended before the debounce ran out; going past it now shows that the leave left no
    // removal behind.
    desktop.advance(1s);
    EXPECT_EQ(tray.storage().storedFiles().size(), 2);
    EXPECT_EQ(strip.renderedCount(), 2);
}

} // namespace
} // namespace quayline
