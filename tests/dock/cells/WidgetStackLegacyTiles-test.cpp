// The dock's own built-in tiles inside a widget stack: which face each slot gets from the services the tile was
// given, the Trash pictures every Trash tile shares, and the drop-exclusion entry of a tile that takes drops.

#include "dock/cells/WidgetStackLegacyTiles.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DropReceiverExclusionStore.h"
#include "dock/cells/AirDropWidgetContent.h"
#include "dock/cells/ControlPanelActionsWidgetContent.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/ShowDesktopWidgetContent.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/cells/TrashWidgetContent.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackView.h"
#include "model/BuiltInWidgetSettings.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::sim::SimDesktop;

WidgetInstance trashWith(std::optional<QString> empty, std::optional<QString> full) {
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("trash"));
    TrashSettings settings;
    settings.emptyIconPath = std::move(empty);
    settings.fullIconPath = std::move(full);
    instance.builtInSettings = BuiltInWidgetSettings(settings);
    return instance;
}

WidgetStackConfig stackOf(std::vector<WidgetInstance> instances, int activeIndex = 0) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("s1");
    stack.widgetInstances = std::move(instances);
    stack.activeIndex = activeIndex;
    return stack;
}

bool paintsSomething(WidgetStackFaceNode& node) {
    node.setFrame({QPointF(0, 0), node.designSize()});
    QImage image(node.designSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        node.paintTree(painter);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

class LegacyTilesTest : public testing::Test {
protected:
    WidgetStackLegacyTiles::Services services() {
        WidgetStackLegacyTiles::Services s;
        s.fileTrayState = &tray;
        s.expansionController = &expansion;
        s.trashMonitor = &monitor;
        s.platform = &desktop.platform();
        s.settings = &settings;
        return s;
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
    FileTrayState tray{&desktop.platform()};
    TrashStatusMonitor monitor{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    WidgetStackSettings settings{};
};

// ---- Each slot's face, and the clear slot when a service it needs is missing.

enum class Missing { nothing, fileTray, expansion, trashMonitor, platform };

struct SlotCase {
    const char* name;
    const char* typeId;
    Missing missing;
    // Whether the face made is the tile's own; none: the slot is clear.
    bool (*isFace)(BuiltInWidgetFace&);
};

template <class T> bool is(BuiltInWidgetFace& face) {
    return dynamic_cast<T*>(&face) != nullptr;
}

class LegacySlotTest : public LegacyTilesTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(LegacySlotTest, the_slot_gets_its_face_or_stays_clear_without_its_services) {
    const SlotCase& c = GetParam();
    WidgetStackLegacyTiles::Services s = services();
    switch (c.missing) {
    case Missing::nothing: break;
    case Missing::fileTray: s.fileTrayState = nullptr; break;
    case Missing::expansion: s.expansionController = nullptr; break;
    case Missing::trashMonitor: s.trashMonitor = nullptr; break;
    case Missing::platform: s.platform = nullptr; break;
    }
    const WidgetInstance instance = WidgetInstance::make(QString::fromLatin1(c.typeId));
    std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
        {QString::fromLatin1(c.typeId), instance, QSizeF(130, 42), false, QStringLiteral("t-face")}, s);
    ASSERT_TRUE(node);
    auto* face = dynamic_cast<WidgetStackFaceNode*>(node.get());
    if (!c.isFace) {
        EXPECT_FALSE(face);
        EXPECT_EQ(node->identifier(), QStringLiteral("t-face-clear"));
        return;
    }
    ASSERT_TRUE(face);
    EXPECT_TRUE(c.isFace(face->face()));
    EXPECT_EQ(face->designSize(), QSizeF(130, 42));
    EXPECT_TRUE(paintsSomething(*face));
}

INSTANTIATE_TEST_SUITE_P(
    Slots, LegacySlotTest,
    testing::Values(SlotCase{"trash", "trash", Missing::nothing, is<TrashWidgetContent>},
                    SlotCase{"trash_without_tray", "trash", Missing::fileTray, nullptr},
                    SlotCase{"trash_without_expansion", "trash", Missing::expansion, nullptr},
                    SlotCase{"trash_without_monitor", "trash", Missing::trashMonitor, nullptr},
                    SlotCase{"airDrop", "airDrop", Missing::nothing, is<AirDropWidgetContent>},
                    SlotCase{"airDrop_needs_no_expansion", "airDrop", Missing::expansion, is<AirDropWidgetContent>},
                    SlotCase{"airDrop_without_tray", "airDrop", Missing::fileTray, nullptr},
                    SlotCase{"showDesktop", "showDesktop", Missing::nothing, is<ShowDesktopWidgetContent>},
                    SlotCase{"showDesktop_needs_nothing", "showDesktop", Missing::platform,
                             is<ShowDesktopWidgetContent>},
                    SlotCase{"quickActions", "controlPanelActions", Missing::nothing,
                             is<ControlPanelActionsWidgetContent>},
                    SlotCase{"quickActions_without_tray", "controlPanelActions", Missing::fileTray, nullptr},
                    SlotCase{"quickActions_without_expansion", "controlPanelActions", Missing::expansion, nullptr},
                    SlotCase{"clock_stays_clear", "clock", Missing::nothing, nullptr},
                    SlotCase{"weather_stays_clear", "weather", Missing::nothing, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacyTilesTest, show_desktop_draws_the_instances_symbol_and_the_default_without_settings) {
    WidgetInstance chosen = WidgetInstance::make(QStringLiteral("showDesktop"));
    ShowDesktopSettings own;
    own.symbol = QStringLiteral("desktopcomputer");
    chosen.builtInSettings = BuiltInWidgetSettings(own);
    WidgetInstance bare = WidgetInstance::make(QStringLiteral("showDesktop"));
    bare.builtInSettings.reset();

    const auto symbolOf = [&](const WidgetInstance& instance) {
        std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
            {QStringLiteral("showDesktop"), instance, QSizeF(42, 42), false, QStringLiteral("t")}, services());
        auto& face = static_cast<ShowDesktopWidgetContent&>(static_cast<WidgetStackFaceNode&>(*node).face());
        return face.tile().symbol;
    };
    EXPECT_EQ(symbolOf(chosen), QStringLiteral("desktopcomputer"));
    EXPECT_EQ(symbolOf(bare), QStringLiteral("window.awning"));
}

TEST_F(LegacyTilesTest, quick_actions_take_their_buttons_and_spacing_from_the_settings) {
    settings.showActionButtonBackgrounds = false;
    settings.actionButtonSpacing = 6;
    settings.actionButtonConfig = ActionButtonConfiguration::defaultConfiguration();
    std::optional<QString> hovered = QStringLiteral("stale");
    WidgetStackLegacyTiles::Services s = services();
    s.hoveredButtonNameChanged = [&](const std::optional<QString>& name) { hovered = name; };
    const WidgetInstance instance = WidgetInstance::make(QStringLiteral("controlPanelActions"));
    std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
        {QStringLiteral("controlPanelActions"), instance, QSizeF(42, 42), false, QStringLiteral("t")}, s);
    auto& face = static_cast<ControlPanelActionsWidgetContent&>(static_cast<WidgetStackFaceNode&>(*node).face());
    EXPECT_EQ(face.inputs().config, settings.actionButtonConfig);
    EXPECT_FALSE(face.inputs().showBackgrounds);
    EXPECT_EQ(face.inputs().buttonSpacing, 6);
    EXPECT_EQ(face.inputs().expansion, static_cast<DockExpansionProtocol*>(&expansion));
    ASSERT_TRUE(face.inputs().hoveredButtonNameChanged);
    face.inputs().hoveredButtonNameChanged(std::nullopt);
    EXPECT_FALSE(hovered);
}

// ---- The Trash pictures.

struct IconPathCase {
    const char* name;
    std::optional<std::vector<WidgetInstance>> dockTrash; // none: no dock Trash stack
    WidgetInstance drawn;
    TrashSettings expected;
};

TrashSettings paths(std::optional<QString> empty, std::optional<QString> full) {
    TrashSettings settings;
    settings.emptyIconPath = std::move(empty);
    settings.fullIconPath = std::move(full);
    return settings;
}

class TrashIconPathTest : public testing::TestWithParam<IconPathCase> {};

TEST_P(TrashIconPathTest, the_dock_trash_pictures_come_first) {
    const IconPathCase& c = GetParam();
    const std::optional<WidgetStackConfig> stack =
        c.dockTrash ? std::optional(stackOf(*c.dockTrash)) : std::nullopt;
    EXPECT_EQ(WidgetStackLegacyTiles::trashIconPaths(stack, c.drawn), c.expected);
}

WidgetInstance plainTrash() {
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("trash"));
    instance.builtInSettings.reset();
    return instance;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TrashIconPathTest,
    testing::Values(
        IconPathCase{"dock_trash_pictures_win",
                     std::vector{WidgetInstance::make(QStringLiteral("clock")), trashWith("/e.png", "/f.png")},
                     trashWith("/own-e.png", "/own-f.png"), paths("/e.png", "/f.png")},
        IconPathCase{"dock_trash_without_settings_gives_none", std::vector{plainTrash()},
                     trashWith("/own-e.png", "/own-f.png"), paths(std::nullopt, std::nullopt)},
        IconPathCase{"no_trash_in_the_dock_stack_uses_the_drawn_one",
                     std::vector{WidgetInstance::make(QStringLiteral("clock"))}, trashWith("/own-e.png", std::nullopt),
                     paths("/own-e.png", std::nullopt)},
        IconPathCase{"no_dock_stack_and_no_settings", std::nullopt, plainTrash(), paths(std::nullopt, std::nullopt)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The stack tile's drop-exclusion entry.

class StackDropExclusionTest : public LegacyTilesTest {
protected:
    // The tile, placed in a bar root at (30, 4).
    WidgetStackView& tile(DropReceiverExclusionStore* into) {
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        in.resolvedStack = current;
        in.stack = [this] { return current; };
        in.dropExclusionStore = into;
        in.fileTrayState = &tray;
        in.expansionController = &expansion;
        in.trashMonitor = &monitor;
        auto view = std::make_unique<WidgetStackView>(std::move(in));
        view->setFrame({QPointF(30, 4), view->frame().size()});
        return static_cast<WidgetStackView&>(root.addChild(std::move(view)));
    }

    DropReceiverExclusionStore exclusions;
    DockNode root{QStringLiteral("root")};
    WidgetStackConfig current = stackOf({WidgetInstance::make(QStringLiteral("trash")),
                                         WidgetInstance::make(QStringLiteral("showDesktop")),
                                         WidgetInstance::make(QStringLiteral("airDrop"))});
};

TEST_F(StackDropExclusionTest, a_tile_showing_a_drop_target_keeps_its_frame_in_the_store_while_it_shows_it) {
    WidgetStackView* view = &tile(&exclusions);
    view->captureFrame();
    ASSERT_TRUE(exclusions.globalRects().contains(QStringLiteral("s1")));
    EXPECT_EQ(exclusions.globalRects().value(QStringLiteral("s1")), QRectF(QPointF(30, 4), view->frame().size()));
    EXPECT_TRUE(dynamic_cast<TrashWidgetContent*>(&view->faceNode()->face()));

    current.activeIndex = 1; // show desktop takes no drops
    view->refresh();
    EXPECT_FALSE(exclusions.globalRects().contains(QStringLiteral("s1")));
    EXPECT_TRUE(dynamic_cast<ShowDesktopWidgetContent*>(&view->faceNode()->face()));

    current.activeIndex = 2;
    view->refresh();
    EXPECT_TRUE(exclusions.globalRects().contains(QStringLiteral("s1")));

    root.takeChild(view);
    EXPECT_TRUE(exclusions.globalRects().isEmpty());
}

TEST_F(StackDropExclusionTest, a_new_store_takes_the_entry_from_the_old_one) {
    DropReceiverExclusionStore other;
    WidgetStackView* view = &tile(&exclusions);
    view->captureFrame();
    WidgetStackView::Inputs moved = view->inputs();
    moved.dropExclusionStore = &other;
    view->setInputs(std::move(moved));
    view->captureFrame();
    EXPECT_TRUE(exclusions.globalRects().isEmpty());
    EXPECT_TRUE(other.globalRects().contains(QStringLiteral("s1")));
    root.clearChildren(); // before the store it writes into
}

TEST_F(StackDropExclusionTest, changed_quick_action_buttons_draw_the_face_anew_and_unchanged_ones_keep_it) {
    current = stackOf({WidgetInstance::make(QStringLiteral("controlPanelActions"))});
    WidgetStackView* view = &tile(nullptr);
    const DockNode* before = view->contentNode();
    view->setInputs(view->inputs());
    EXPECT_EQ(view->contentNode(), before);

    WidgetStackView::Inputs changed = view->inputs();
    changed.settings.actionButtonSpacing = 9;
    view->setInputs(std::move(changed));
    ASSERT_TRUE(view->faceNode());
    EXPECT_NE(view->contentNode(), before);
    EXPECT_EQ(static_cast<ControlPanelActionsWidgetContent&>(view->faceNode()->face()).inputs().buttonSpacing, 9);
}

} // namespace
} // namespace quayline
