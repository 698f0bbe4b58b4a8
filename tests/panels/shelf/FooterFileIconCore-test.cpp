// The shelf's file icon and its slots, offscreen on the simulated desktop: the label of an entry, the utility
// icon it makes, its picture with and without previews, the hover status, the drag out and the secondary-click
// panel; a slot's size along each edge.

#include "panels/shelf/FooterFileIconCore.h"
#include "panels/shelf/FooterZoneSlots.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/icon/InternalDragURL.h"
#include "dock/icon/RightClickPanelModifier.h"
#include "dock/icon/UtilityDockIcon.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/shelf/FileThumbnailCache.h"
#include "panels/shelf/FileThumbnailView.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using platform::sim::SimDesktop;
using Kind = DockPointerEvent::Kind;

// Follows Qt's convention: a move names no changed button but keeps the held one in buttons, and a
// release names its button while none is held any more.
DockPointerEvent pointer(Kind kind, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    DockPointerEvent event;
    event.kind = kind;
    event.position = at;
    event.button = kind == Kind::move ? Qt::NoButton : button;
    event.buttons = kind == Kind::release ? Qt::NoButton : Qt::MouseButtons(button);
    return event;
}

struct DisplayNameCase {
    const char* url;
    const char* name;
};

class FooterFileIconNameTest : public ::testing::TestWithParam<DisplayNameCase> {};

TEST_P(FooterFileIconNameTest, labels_an_entry_by_its_file_name_host_or_address) {
    EXPECT_EQ(FooterFileIconCore::displayName(QUrl(QString::fromUtf8(GetParam().url))),
              QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FooterFileIconNameTest,
    ::testing::Values(DisplayNameCase{"file:///home/ann/Documents/report%203.pdf", "report 3.pdf"},
                      DisplayNameCase{"https://www.example.com/page?q=1", "example.com"},
                      DisplayNameCase{"https://docs.example.com/", "docs.example.com"},
                      DisplayNameCase{"https://wwwhat.example/", "wwwhat.example"}, // no label "www" of its own
                      DisplayNameCase{"mailto:ann@example.com", "mailto:ann@example.com"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class FooterFileIconTest : public ::testing::Test {
protected:
    FooterFileIconTest() {
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        // Has to come before inputs() is called, which takes the first display as the screen for
        // panels.
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        window.resize(600, 200);
        registry.setWindow(&window);
    }
    ~FooterFileIconTest() override {
        // The icon goes first because it holds pointers to the hover state, registry and panels.
        // The panel is then hidden, and widgets waiting for a deferred delete are flushed while
        // their owners still exist.
        icon.reset();
        panels.hide(false, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The dragged URL is shared beyond the fixture, so it is reset to keep one test's drag out
        // of the next.
        activeDockFileDragURL().reset();
    }

    FooterFileIconCore::Inputs inputs(const QUrl& url) {
        FooterFileIconCore::Inputs in;
        in.file = FileItem::make(QUuid::createUuid(), url, QDateTime::currentDateTimeUtc());
        // A fresh UUID gives each call its own icon id, even for the same URL.
        in.iconId = QStringLiteral("tray-") + in.file.id.toString(QUuid::WithoutBraces);
        in.iconSize = 48;
        in.hoverStatusState = &hover;
        in.environment.frameRegistry = &registry;
        in.environment.panels = &panels;
        in.expansionController = &expansion;
        in.panelScreen = desktop.platform().displays().displays().value(0);
        in.thumbnailCache = &cache;
        // Takes the place of the system drag and returns at once, which ends the drag. It notes
        // the dock-wide URL as well, since that is set only while the drag runs.
        in.dragStarter = [this](std::unique_ptr<QMimeData> data) {
            draggedURLs = data->urls();
            urlDuringDrag = activeDockFileDragURL();
        };
        return in;
    }
    // Calling this again deletes the earlier icon, so references to it must not be used
    // afterwards. The window is the parent, but the unique_ptr deletes the icon first, which also
    // takes it off the window's list of children.
    FooterFileIconCore& make(FooterFileIconCore::Inputs in) {
        icon = std::make_unique<FooterFileIconCore>(desktop.platform(), std::move(in), &window);
        icon->move(100, 20);
        window.show();
        icon->show();
        return *icon;
    }
    // The release comes after the posted events, so the drag has already run when the button goes
    // up and the release must not count as a click.
    void drag(FooterFileIconCore& core) {
        core.icon().pointerEvent(pointer(Kind::press, {10, 10}));
        core.icon().pointerEvent(pointer(Kind::move, {40, 10}));
        QCoreApplication::sendPostedEvents(); // the drag starts once the pointer handler has returned
        core.icon().pointerEvent(pointer(Kind::release, {40, 10}));
    }

    test::TemporarySettingsStore settings;
    SimDesktop desktop;
    QWidget window;
    // This and the next members are built from the desktop's platform, so they have to stay
    // declared after it.
    DockFrameRegistry registry{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    DockHoverStatusState hover{desktop.platform().scheduler()};
    // Counts the requests that get past the cache to the loader below.
    int lookups = 0;
    FileThumbnailCache cache{[this](const QUrl&, QSizeF size, double, ThumbnailCompletion done) {
                                 ++lookups;
                                 QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
                                 image.fill(Qt::red);
                                 // Answers from the event loop and not inside the request, as a
                                 // real lookup would. The callback is moved into the timer because
                                 // it has to outlive this call.
                                 QTimer::singleShot(0, [image, done = std::move(done)] { done(image, QString()); });
                                 return ThumbnailRequest();
                             },
                             [] { return 1.0; }};
    std::unique_ptr<FooterFileIconCore> icon;
    QList<QUrl> draggedURLs;
    std::optional<QUrl> urlDuringDrag;
};

TEST_F(FooterFileIconTest, is_a_draggable_inset_utility_icon_named_after_its_file_that_never_magnifies) {
    FooterFileIconCore::Inputs in = inputs(QUrl::fromLocalFile(QStringLiteral("/tmp/shelf/notes.txt")));
    in.state = DockIconState::selected;
    // The mapping from the shelf's inputs to the dock icon's is a plain function, so it is checked
    // without building a widget.
    const DockIcon::Inputs made = FooterFileIconCore::iconInputs(in);
    EXPECT_EQ(made.id, in.iconId);
    EXPECT_EQ(made.name, QStringLiteral("notes.txt"));
    EXPECT_EQ(made.indicatorLabel, QStringLiteral("notes.txt"));
    EXPECT_EQ(made.state, DockIconState::selected);
    EXPECT_TRUE(made.insetIcon);
    EXPECT_TRUE(made.isDraggable);
    EXPECT_FALSE(made.showsTooltip);
    EXPECT_FALSE(made.enableMagnification);
    EXPECT_EQ(made.magnificationScale, 1.0);
    EXPECT_EQ(made.magnificationCoordinator, nullptr);
    EXPECT_DOUBLE_EQ(made.hoverActivateDelay, 0.3);
    EXPECT_DOUBLE_EQ(made.hoverCommitDelay, 0.16);
    EXPECT_FALSE(made.onLongPress);
}

TEST_F(FooterFileIconTest, shows_the_entrys_own_icon_without_asking_for_previews_when_they_are_off) {
    FooterFileIconCore::Inputs in = inputs(QUrl::fromLocalFile(QStringLiteral("/tmp/shelf/photo.png")));
    in.showsThumbnail = false;
    FooterFileIconCore& core = make(std::move(in));
    // Well past the delay of under 400 ms after which a preview is requested, so zero lookups
    // means none was asked for, not that it is still to come.
    desktop.advance(2s);
    QCoreApplication::processEvents();
    EXPECT_EQ(lookups, 0);
    EXPECT_FALSE(core.thumbnailView().thumbnail().has_value());
    EXPECT_FALSE(core.thumbnailView().showsThumbnail());
    // The picture lies where the icon draws its image, inside the icon's cell.
    EXPECT_EQ(core.thumbnailView().geometry(), core.icon().currentLayout().image.toAlignedRect());
    // Guards against a picture that matches the layout but spills out of the widget and is
    // clipped.
    EXPECT_TRUE(core.rect().contains(core.thumbnailView().geometry()));
}

TEST_F(FooterFileIconTest, asks_for_a_preview_after_the_delay_and_shows_a_cached_one_at_once_when_built_again) {
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/shelf/photo.png"));
    FooterFileIconCore& core = make(inputs(url));
    EXPECT_TRUE(core.thumbnailView().isWaiting());
    // Nothing has been asked for at 300 ms and the lookup is out by 400, so the two steps bracket
    // the delay.
    desktop.advance(300ms);
    EXPECT_EQ(lookups, 0);
    desktop.advance(100ms);
    // The delay runs on the simulated clock but the loader answers through a real QTimer, so
    // advancing the desktop alone would not bring the picture.
    ASSERT_TRUE(test::waitUntil([&] { return core.thumbnailView().thumbnail().has_value(); }));
    EXPECT_EQ(lookups, 1);

    // The new icon has another id and shares only the URL with the first, which is deleted here.
    // Its picture is there before any time passes, so it comes from the cache.
    FooterFileIconCore& again = make(inputs(url));
    EXPECT_TRUE(again.thumbnailView().thumbnail().has_value());
    EXPECT_FALSE(again.thumbnailView().isWaiting());
}

TEST_F(FooterFileIconTest, reports_hover_after_its_delays_and_clears_it_late_on_leaving_or_at_once_when_removed) {
    FooterFileIconCore& core = make(inputs(QUrl(QStringLiteral("https://www.example.com/a"))));
    // A copy, since it is still compared after later steps change the hover state.
    const QString id = core.inputs().iconId;
    core.icon().handleHover(true);
    desktop.advance(1s);
    EXPECT_EQ(hover.itemName(), QStringLiteral("example.com"));
    EXPECT_EQ(hover.itemID(), id);

    core.icon().handleHover(false);
    desktop.advance(100ms);
    // Either state is right at this point: the clear is waiting for its delay or has already been
    // done.
    EXPECT_TRUE(hover.isClearPending() || !hover.itemID()) << "the status clears after its own delay";
    desktop.advance(1s);
    EXPECT_FALSE(hover.itemID().has_value());

    core.icon().handleHover(true);
    desktop.advance(1s);
    ASSERT_EQ(hover.itemID(), id);
    // Removed while still hovered, so no leave event will come and the icon itself has to clear
    // the status as it goes.
    icon.reset();
    EXPECT_FALSE(hover.itemID().has_value());
    EXPECT_FALSE(hover.isClearPending()) << "cleared at once, not after the delay";
}

TEST_F(FooterFileIconTest, a_drag_carries_what_the_caller_gives_and_tells_it_when_the_drag_has_ended) {
    const QUrl own = QUrl::fromLocalFile(QStringLiteral("/tmp/shelf/a.txt"));
    const QUrl given = QUrl::fromLocalFile(QStringLiteral("/tmp/shelf/b.txt"));
    FooterFileIconCore::Inputs in = inputs(own);
    std::vector<QString> calls;
    // The URL returned here replaces the file's own in the drag, which is why the test uses two
    // different paths.
    in.onDrag = [&] {
        calls.push_back(QStringLiteral("drag"));
        return given;
    };
    // Recording "some" shows that the drag had already handed over its URLs when the end was
    // reported; "none" would mean the wrong order.
    in.onDragEnded = [&] { calls.push_back(QStringLiteral("ended:") + (draggedURLs.isEmpty() ? "none" : "some")); };
    int taps = 0;
    in.onTap = [&] { ++taps; };
    FooterFileIconCore& core = make(std::move(in));

    drag(core);
    EXPECT_EQ(draggedURLs, QList<QUrl>{given});
    EXPECT_EQ(urlDuringDrag, given) << "the dock's drop targets know the file while it is dragged";
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("drag"), QStringLiteral("ended:some")}));
    EXPECT_TRUE(panels.isFileDragActive());
    EXPECT_FALSE(activeDockFileDragURL().has_value()) << "cleared once the drag has ended";
    EXPECT_EQ(taps, 0) << "a drag is no click";

    // Pressed and released on one spot, so this is a click; the count of 1 also shows that the
    // drag before it added none.
    core.icon().pointerEvent(pointer(Kind::press, {10, 10}));
    core.icon().pointerEvent(pointer(Kind::release, {10, 10}));
    EXPECT_EQ(taps, 1);
}

TEST_F(FooterFileIconTest, a_secondary_click_opens_the_callers_panel_anchored_to_the_icon) {
    FooterFileIconCore::Inputs in = inputs(QUrl::fromLocalFile(QStringLiteral("/tmp/shelf/a.txt")));
    std::function<void()> dismiss;
    in.panelContent = [&](std::function<void()> close) -> QWidget* {
        // The close callback is kept so the test can dismiss the panel the way a button inside it
        // would.
        dismiss = std::move(close);
        auto* label = new QLabel(QStringLiteral("actions"));
        label->resize(120, 40);
        return label;
    };
    FooterFileIconCore& core = make(std::move(in));
    EXPECT_TRUE(registry.probeScreenFrame(core.inputs().iconId).has_value()) << "the icon's place is an anchor";

    core.rightClick().rightClick();
    // The panel may open after the click has returned, so its id is waited for, and likewise its
    // going after dismiss().
    ASSERT_TRUE(test::waitUntil([&] { return panels.currentlyDisplayedID().has_value(); }));
    ASSERT_TRUE(dismiss);
    dismiss();
    EXPECT_TRUE(test::waitUntil([&] { return !panels.currentlyDisplayedID().has_value(); }));
}

struct SlotCase {
    DockPosition position;
    // Along the bottom and top the extent of 60 is the width; on the left and right it is the
    // height, with the icon's 48 across.
    QSize slot;
};

class FooterZoneSlotTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(FooterZoneSlotTest, a_slot_and_a_placeholder_are_extent_long_and_an_icon_across_with_the_icon_centred) {
    const FooterZoneFileSlot::Inputs in{.extent = 60, .iconSize = 48, .dockPosition = GetParam().position};
    // Made without a parent: the slot takes it over, as checked below, and deletes it with its
    // other children.
    auto* content = new QWidget;
    content->resize(48, 48);
    FooterZoneFileSlot slot(in, content);
    EXPECT_EQ(slot.size(), GetParam().slot);
    // In a 60 by 48 slot the icon spans x 6 to 53, so both centres come out at (29, 23) in whole
    // pixels.
    EXPECT_EQ(content->geometry().center(), slot.rect().center());
    EXPECT_EQ(content->parentWidget(), &slot);

    FooterZoneCubbySlot cubby(in);
    EXPECT_EQ(cubby.size(), GetParam().slot);
    // A placeholder must let the mouse through, so that a press on it reaches the strip and can
    // start a rubber band.
    EXPECT_TRUE(cubby.testAttribute(Qt::WA_TransparentForMouseEvents));
}

INSTANTIATE_TEST_SUITE_P(Edges, FooterZoneSlotTest,
                         ::testing::Values(SlotCase{DockPosition::bottom, QSize(60, 48)},
                                           SlotCase{DockPosition::top, QSize(60, 48)},
                                           SlotCase{DockPosition::left, QSize(48, 60)},
                                           SlotCase{DockPosition::right, QSize(48, 60)}),
                         [](const auto& info) { return OptionEnumeration<DockPosition>::rawValue(info.param.position).toStdString(); });

} // namespace
} // namespace quayline
