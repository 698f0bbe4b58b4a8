/*
 * Checks which widget a stack's settings row draws as its icon, and how large. Rows are built from
 * small hand-made stacks and the icon is then inspected by its dynamic type: a live renderer when
 * a preview is supplied and the stack has widgets, a symbol face without a preview, a plain item
 * icon for an empty stack. One test compares rendered pixels, and the last group builds whole
 * settings pages over a shared profile manager and collects the instances their rows draw.
 */
#include "settingswindow/pages/WidgetStackListRow.h"

#include "MarketplaceBundles.h"
#include "model/DockProfileManager.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/WidgetSymbolFace.h"
#include "settingswindow/window/SettingsView.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsKit.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

// Still faces: neither draws anything that moves.
WidgetStackConfig rowStack(const QString& id, int widgets, WidgetStackConfig::SlotSize size,
                           std::optional<int> primary = std::nullopt) {
    WidgetStackConfig stack;
    stack.id = id;
    stack.name = id;
    stack.slotSize = size;
    stack.primaryIndex = primary;
    for (int n = 0; n < widgets; ++n) {
        // Types alternate, trash at even indices and showDesktop at odd ones, and the id joins
        // stack and index. A stack "s" of two widgets holds trash as s-0 and showDesktop as s-1,
        // so a drawn face reveals which instance was picked.
        WidgetInstance instance = WidgetInstance::make(n % 2 ? QStringLiteral("showDesktop") : QStringLiteral("trash"));
        instance.id = QStringLiteral("%1-%2").arg(id).arg(n);
        stack.widgetInstances.push_back(instance);
    }
    return stack;
}

// The cast is unchecked, so the row must be a tunewell::SettingsItemRow. The image starts
// transparent and DrawChildren alone leaves out the window background, so a pixel with alpha above
// zero was painted by the icon itself.
QImage iconPixels(QWidget& row) {
    row.resize(320, 40);
    QWidget& icon = *static_cast<tunewell::SettingsItemRow&>(row).icon();
    QImage image(icon.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class WidgetStackListRowTest : public test::MarketplaceFixture {
protected:
    MarketplaceWidgetDetailView::LivePreview faces() {
        return WidgetPreviewRenderer::livePreview({&desktop.platform(), nullptr, nullptr, {}});
    }
};

struct RowFaceCase {
    const char* name;
    int widgets;
    WidgetStackConfig::SlotSize size;
    std::optional<int> primary;
    int shown; // the instance drawn
    QSize faceSize;
    friend void PrintTo(const RowFaceCase& row, std::ostream* out) { *out << row.name; }
};

// The base fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class WidgetStackListRowFaceTest : public WidgetStackListRowTest, public testing::WithParamInterface<RowFaceCase> {};

TEST_P(WidgetStackListRowFaceTest, the_row_draws_the_primary_widget_as_the_dock_does_at_22_point_slots) {
    const RowFaceCase& row = GetParam();
    const WidgetStackConfig stack = rowStack(QStringLiteral("s"), row.widgets, row.size, row.primary);
    WidgetStackListRow shown(stack, true, faces());
    auto* face = dynamic_cast<WidgetPreviewRenderer*>(shown.icon());
    ASSERT_TRUE(face) << "the row shows no live face";
    EXPECT_EQ(face->instance().id, QStringLiteral("s-%1").arg(row.shown));
    EXPECT_EQ(face->span(), WidgetStackConfig::slotCount(row.size));
    EXPECT_DOUBLE_EQ(face->extent(), 22);
    EXPECT_FALSE(face->showsCard());
    EXPECT_EQ(face->size(), row.faceSize);
    EXPECT_EQ(shown.subtitle(), WidgetStackListRow::widgetCount(row.widgets));
}

// Widths are slots of 22 points with 4 between them: 2 * 22 + 4 = 48 and 3 * 22 + 2 * 4 = 74. A
// primary of 5 in a stack of two is clamped to index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetStackListRowFaceTest,
    testing::Values(RowFaceCase{"single_without_primary_the_first", 2, WidgetStackConfig::SlotSize::single,
                                std::nullopt, 0, {22, 22}},
                    RowFaceCase{"double_its_primary", 3, WidgetStackConfig::SlotSize::double_, 1, 1, {48, 22}},
                    RowFaceCase{"triple_primary_past_the_end_the_last", 2, WidgetStackConfig::SlotSize::triple, 5, 1,
                                {74, 22}}),
    [](const auto& info) { return std::string(info.param.name); });

// The face is the clock's whole, shrunk into the 22-point slot: its ink keeps clear of the slot's edges, where a
// face drawn at its layout size and cropped would run over them.
TEST_F(WidgetStackListRowTest, a_stack_shows_its_whole_face_and_an_empty_one_the_stacks_symbol) {
    WidgetStackConfig clock = rowStack(QStringLiteral("f"), 1, WidgetStackConfig::SlotSize::single);
    // Only the type changes; the id stays f-0 and the single slot stays as rowStack made it.
    clock.widgetInstances.front().typeId = QStringLiteral("clock");
    WidgetStackListRow filled(clock, false, faces());
    WidgetStackListRow empty(rowStack(QStringLiteral("e"), 0, WidgetStackConfig::SlotSize::single), false, faces());
    ASSERT_TRUE(dynamic_cast<WidgetPreviewRenderer*>(filled.icon()));
    EXPECT_FALSE(dynamic_cast<WidgetPreviewRenderer*>(empty.icon()));
    EXPECT_TRUE(dynamic_cast<tunewell::SettingsItemIcon*>(empty.icon()));
    EXPECT_EQ(empty.icon()->size(), QSize(22, 22));
    // Showing the rows makes Qt lay them out, which has to happen before their icons are rendered.
    filled.show();
    empty.show();
    desktop.settle();
    const QImage face = iconPixels(filled);
    const QImage symbol = iconPixels(empty);
    // The loop reads both images at the same coordinates, so their sizes must agree first.
    ASSERT_EQ(face.size(), symbol.size());
    int differing = 0;
    // Starts as a null rectangle, which a union ignores, so it grows to the bounding box of the
    // painted pixels and stays empty for a blank face.
    QRect ink;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            differing += face.pixel(x, y) != symbol.pixel(x, y);
            if (qAlpha(face.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
        }
    EXPECT_GE(differing, 40) << "the face draws as the stacks' symbol";
    ASSERT_FALSE(ink.isEmpty()) << "the face is blank";
    // The rectangle covers pixels 1 to 20 of 0 to 21, leaving a one-pixel margin on each side of
    // the slot.
    EXPECT_TRUE(QRect(1, 1, 20, 20).contains(ink)) << "the face runs over the slot: " << ink.x() << "," << ink.y()
                                                   << " " << ink.width() << "x" << ink.height();
}

TEST_F(WidgetStackListRowTest, without_a_live_preview_the_widgets_symbol_face_stands_in_at_the_stacks_width) {
    // No preview is passed, so the symbol face is used. Primary index 1 selects showDesktop, and
    // two slots give a width of 48.
    WidgetStackListRow row(rowStack(QStringLiteral("s"), 2, WidgetStackConfig::SlotSize::double_, 1), false);
    auto* face = dynamic_cast<WidgetSymbolFace*>(row.icon());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->typeId(), QStringLiteral("showDesktop"));
    EXPECT_EQ(face->size(), QSize(48, 22));
}

// The settings window's Stacks and File Tray pages hand their rows the window's live preview.
class StackRowPagesTest : public WidgetStackListRowTest, public testing::WithParamInterface<qint64> {
protected:
    StackRowPagesTest() {
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler()});
        profiles.setWidgetStackLibrary({rowStack(QStringLiteral("a"), 2, WidgetStackConfig::SlotSize::double_, 1),
                                        rowStack(QStringLiteral("b"), 1, WidgetStackConfig::SlotSize::single),
                                        rowStack(QStringLiteral("empty"), 0, WidgetStackConfig::SlotSize::single)});
        SettingsStore::write(SettingsKeys::shelfWidgetStackIds(), std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")});
        DockProfileManager::setShared(&profiles);
    }
    // This body runs before the profiles member is destroyed, so the shared pointer is cleared
    // while the manager still exists.
    ~StackRowPagesTest() override {
        DockProfileManager::setShared(nullptr);
        tunewell::SettingsKit::uninstall();
    }

    // Built from the base fixture's desktop and destroyed before it; the constructor body above
    // already finds it ready.
    DockProfileManager profiles{desktop.platform()};
};

TEST_P(StackRowPagesTest, each_stack_row_of_the_page_draws_its_primary_widget_live) {
    const std::unique_ptr<QWidget> page(
        SettingsView::makePage(GetParam(), nullptr, {.platform = &desktop.platform(), .livePreview = faces()}));
    QStringList drawn;
    // Rows without a live face, such as that of the empty stack, are filtered out by the cast. The
    // ids are sorted because the order of the rows is not under test. Stack a has primary 1 and
    // gives a-1; b has none and gives b-0.
    for (const WidgetStackListRow* row : page->findChildren<WidgetStackListRow*>())
        if (const auto* face = dynamic_cast<WidgetPreviewRenderer*>(row->icon())) drawn << face->instance().id;
    drawn.sort();
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("a-1"), QStringLiteral("b-0")}));
}

INSTANTIATE_TEST_SUITE_P(Pages, StackRowPagesTest, testing::Values(qint64(1), qint64(3)),
                         [](const auto& info) { return info.param == 1 ? "stacks" : "file_tray"; });

} // namespace
} // namespace quayline
