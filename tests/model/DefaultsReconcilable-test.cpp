/*
 * Checks how a stored list is merged with the built-in defaults for three types: key bindings,
 * shelf pages and control panel sections. A table row holds a stored list and the expected result;
 * the parameterised test passes the list to the type's static reconcile and compares the returned
 * optional. An empty optional means the stored list can stay as it is, while a filled one carries
 * the complete replacement. Entries are matched by id: known ids keep their stored order and
 * values, unknown ids are dropped, and missing defaults go to the end.
 */
#include "model/ControlPanelSection.h"
#include "model/PreviewKeyboardActionBinding.h"
#include "model/ShelfPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quayline {
namespace {

using Binding = PreviewKeyboardActionBinding;
using Kind = ControlPanelSectionKind;

// The outer optional separates "nothing to change" from "replace with this list". A row that
// expects a list equal to the defaults therefore still fails if reconcile returns an empty
// optional.
template <class T> struct MergeCase {
    std::string name;
    std::vector<T> stored;
    std::optional<std::vector<T>> expected; // none: unchanged
};

// GoogleTest builds the test name from this string, so a row name must consist of letters, digits
// and underscores and be unique within its suite.
template <class T> std::string caseName(const testing::TestParamInfo<MergeCase<T>>& info) {
    return info.param.name;
}

using BindingCase = MergeCase<Binding>;
class BindingMergeTest : public testing::TestWithParam<BindingCase> {};

TEST_P(BindingMergeTest, merges_the_stored_list_with_the_built_in_bindings) {
    EXPECT_EQ(Binding::reconcile(GetParam().stored), GetParam().expected);
}

// These match the built-in bindings in order and content, which the first row relies on: a list of
// the three needs no change.
const Binding close0{0, PreviewAction::close, 12, true};
const Binding minimize1{1, PreviewAction::minimize, 46, true};
const Binding fullscreen2{2, PreviewAction::fullscreen, 3, true};

// In the second row id 0 is stored with another action and switched off. It keeps both changes and
// its place after id 2, and the absent id 1 is added last, giving the order 2, 0, 1. The repeated
// id 0 does not count as a difference, so that list comes back as unchanged.
INSTANTIATE_TEST_SUITE_P(
    Bindings, BindingMergeTest,
    testing::Values(BindingCase{"equal_to_the_defaults", {close0, minimize1, fullscreen2}, std::nullopt},
                    BindingCase{"own_order_and_changes_kept_missing_default_appended",
                                {fullscreen2, {0, PreviewAction::quit, 12, false}},
                                std::vector<Binding>{fullscreen2, {0, PreviewAction::quit, 12, false}, minimize1}},
                    BindingCase{"unknown_id_dropped",
                                {close0, {7, PreviewAction::hide, 4, true}, minimize1, fullscreen2},
                                std::vector<Binding>{close0, minimize1, fullscreen2}},
                    BindingCase{"repeated_id_kept_and_unchanged",
                                {close0, {0, PreviewAction::hide, 4, true}, minimize1, fullscreen2},
                                std::nullopt},
                    BindingCase{"empty_gives_the_defaults", {}, Binding::defaultBindings()}),
    caseName<Binding>);

using PageCase = MergeCase<ShelfPage>;
class ShelfPageMergeTest : public testing::TestWithParam<PageCase> {};

TEST_P(ShelfPageMergeTest, merges_the_stored_list_with_the_default_pages) {
    EXPECT_EQ(ShelfPage::reconcile(GetParam().stored), GetParam().expected);
}

// The flags are set by hand so that a merge which reset stored pages to their default flags would
// show up in the comparison.
const ShelfPage fileTrayOff{QStringLiteral("fileTray"), FooterZonePageKind::fileTray, false};
const ShelfPage appsOff{QStringLiteral("runningApps"), FooterZonePageKind::runningApps, false};
const ShelfPage widgetsOn{QStringLiteral("widgets"), FooterZonePageKind::widgets, true};

// Indexes 0 and 1 of the default pages are taken to be the two pages other than widgets, so
// reordering the defaults breaks the third row. In the fourth row the kind is a known one, but the
// id decides, and the entry goes.
INSTANTIATE_TEST_SUITE_P(
    ShelfPages, ShelfPageMergeTest,
    testing::Values(
        PageCase{"empty_gives_the_defaults_with_widgets_off", {}, ShelfPage::defaultPages()},
        PageCase{"own_order_and_flags_unchanged", {widgetsOn, appsOff, fileTrayOff}, std::nullopt},
        PageCase{"only_widgets_gets_the_others_appended",
                 {widgetsOn},
                 std::vector<ShelfPage>{widgetsOn, ShelfPage::defaultPages()[0], ShelfPage::defaultPages()[1]}},
        PageCase{"unknown_id_dropped_even_with_a_known_kind",
                 {{QStringLiteral("dockSet"), FooterZonePageKind::runningApps, true}, widgetsOn, appsOff, fileTrayOff},
                 std::vector<ShelfPage>{widgetsOn, appsOff, fileTrayOff}},
        PageCase{"file_tray_twice_unchanged",
                 {ShelfPage::defaultPages()[0], ShelfPage::defaultPages()[0], appsOff, widgetsOn},
                 std::nullopt}),
    caseName<ShelfPage>);

using SectionCase = MergeCase<ControlPanelSection>;
class SectionMergeTest : public testing::TestWithParam<SectionCase> {};

TEST_P(SectionMergeTest, merges_the_stored_list_with_the_default_sections) {
    EXPECT_EQ(ControlPanelSection::reconcile(GetParam().stored), GetParam().expected);
}

// Keeps the default order of the remaining sections. Refilling the gap by appending gives back the
// default list just when the removed kind stands last there, as quickActions does.
std::vector<ControlPanelSection> defaultsWithout(Kind missing) {
    std::vector<ControlPanelSection> sections;
    for (const ControlPanelSection& section : ControlPanelSection::defaultSections())
        if (section.kind != missing) sections.push_back(section);
    return sections;
}

const ControlPanelSection runningOff{QStringLiteral("running"), Kind::running, false};
const ControlPanelSection apps{QStringLiteral("apps"), Kind::apps, true};

// With two sections stored, the disabled one stays first and disabled, and the four missing ones
// follow in default order, enabled.
INSTANTIATE_TEST_SUITE_P(
    Sections, SectionMergeTest,
    testing::Values(SectionCase{"defaults_unchanged", ControlPanelSection::defaultSections(), std::nullopt},
                    SectionCase{"missing_quick_actions_appended_enabled", defaultsWithout(Kind::quickActions),
                                ControlPanelSection::defaultSections()},
                    SectionCase{
                        "stored_order_kept_the_rest_appended",
                        {runningOff, apps},
                        std::vector<ControlPanelSection>{runningOff,
                                                         apps,
                                                         {QStringLiteral("profiles"), Kind::profiles, true},
                                                         {QStringLiteral("system"), Kind::system, true},
                                                         {QStringLiteral("power"), Kind::power, true},
                                                         {QStringLiteral("quickActions"), Kind::quickActions, true}}},
                    SectionCase{"unknown_id_dropped_even_with_a_valid_kind",
                                [] {
                                    auto sections = ControlPanelSection::defaultSections();
                                    // The additional entry shares its kind with the real power
                                    // section. Matching by kind would mistake it for that section;
                                    // matching by id removes it and leaves the defaults, reported
                                    // as a changed list.
                                    sections.insert(sections.begin(), {QStringLiteral("extra"), Kind::power, true});
                                    return sections;
                                }(),
                                ControlPanelSection::defaultSections()}),
    caseName<ControlPanelSection>);

} // namespace
} // namespace quayline
