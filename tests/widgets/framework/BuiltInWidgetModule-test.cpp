/*
 * Checks what a widget module gets when it overrides nothing, how category names are read, and how
 * the size of a widget's slot and face is worked out. The size rules are static functions of plain
 * numbers, so they run from a table of cases without building a widget.
 */
#include "widgets/framework/BuiltInWidgetModule.h"

#include "TestWidgetModule.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

TEST(BuiltInWidgetModule, a_module_with_no_defaulted_member_gets_the_defaults) {
    const PlainWidgetModule module(QStringLiteral("plain"));
    const BuiltInWidgetContext context{QSizeF(42, 42), false, 1, module.id(), {}, {}};
    EXPECT_EQ(module.category(), BuiltInWidgetCategory::clocks);
    EXPECT_TRUE(module.keywords().isEmpty());
    EXPECT_TRUE(module.optionDescriptors().empty());
    EXPECT_FALSE(module.fillsSlot());
    EXPECT_FALSE(module.hostsDropTarget());
    // The default tap asks for a panel while the default module has none, so the two have to be
    // read together.
    EXPECT_EQ(module.tap(context).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_FALSE(module.hasPanel(context)) << "so a click does nothing";
    EXPECT_EQ(module.tooltip(context), std::nullopt);
    // There is no result to check; the default only has to accept the call.
    module.pruneInstances({QStringLiteral("a")});
    EXPECT_NE(module.dockView(context), nullptr);
}

TEST(BuiltInWidgetCategory, reads_only_the_eight_exact_case_names) {
    using Categories = OptionEnumeration<BuiltInWidgetCategory>;
    EXPECT_EQ(Categories::fromRawValue(u"files"), BuiltInWidgetCategory::files);
    EXPECT_EQ(builtInWidgetCategoryTitle(BuiltInWidgetCategory::files), QStringLiteral("Apps & Files"));
    EXPECT_EQ(builtInWidgetCategoryTitle(BuiltInWidgetCategory::media), QStringLiteral("Media & Audio"));
    // Neither an empty name nor one in another case falls back to a default category; both give no
    // value.
    EXPECT_EQ(Categories::fromRawValue(u""), std::nullopt);
    EXPECT_EQ(Categories::fromRawValue(u"Files"), std::nullopt);
    EXPECT_EQ(Categories::allCases().size(), 8u);
    EXPECT_EQ(Categories::allCases().front(), BuiltInWidgetCategory::clocks);
    EXPECT_EQ(Categories::allCases().back(), BuiltInWidgetCategory::utilities);
}

// One row of inputs with the slot and face expected from them; the name becomes the test's name.
struct SlotCase {
    const char* name;
    double iconSize;
    int span;
    bool isVertical;
    bool fillsSlot;
    QSizeF slot;
    QSizeF face;
};

class BuiltInWidgetContextSize : public ::testing::TestWithParam<SlotCase> {};

TEST_P(BuiltInWidgetContextSize, spans_slots_scales_small_icons_up_and_insets_faces_that_do_not_fill) {
    const SlotCase& row = GetParam();
    // Slots are joined with a gap of 4: two of 48 give 2 * 48 + 4 = 100. Icons under 48 are scaled
    // up with their gap, so 24 doubles to (2 * 24 + 4) * 2 = 104. A face that does not fill loses
    // 3 on each side, turning 100 by 48 into 94 by 42.
    const QSizeF slot = BuiltInWidgetContext::slotSize(row.iconSize, row.span, row.isVertical, 48);
    EXPECT_EQ(slot, row.slot);
    EXPECT_EQ(BuiltInWidgetContext::faceSize(slot, row.fillsSlot), row.face);
}

// The last two rows hold the limits: icons above 48 are not scaled down, and an icon size of 0
// gives an empty slot whose face stays at 0 instead of going negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltInWidgetContextSize,
    ::testing::Values(SlotCase{"double_horizontal_inset", 48, 2, false, false, {100, 48}, {94, 42}},
                      SlotCase{"double_horizontal_filling", 48, 2, false, true, {100, 48}, {100, 48}},
                      SlotCase{"small_icons_scale_up", 24, 2, false, true, {104, 48}, {104, 48}},
                      SlotCase{"triple_vertical", 48, 3, true, false, {48, 152}, {42, 146}},
                      SlotCase{"large_icons_stay", 64, 1, false, true, {64, 64}, {64, 64}},
                      SlotCase{"no_icon_size_no_scaling", 0, 1, false, false, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInWidgetContext, the_layout_span_wins_over_the_stack_size) {
    EXPECT_EQ(BuiltInWidgetContext::spanFor(std::nullopt, WidgetStackConfig::SlotSize::double_), 2);
    EXPECT_EQ(BuiltInWidgetContext::spanFor(std::nullopt, WidgetStackConfig::SlotSize::triple), 3);
    // A span from the layout is used even when it is smaller than the stack's size: 1 beats
    // triple.
    EXPECT_EQ(BuiltInWidgetContext::spanFor(1, WidgetStackConfig::SlotSize::triple), 1);
}

} // namespace
} // namespace quayline
