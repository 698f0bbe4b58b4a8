/*
 * Checks the list of drawer sections: its defaults, its JSON form, and what becomes of a stored
 * list that is incomplete or out of date. A stored list goes through SettingsStore::read(), which
 * skips entries it cannot decode. From that result visibleSections() works out what to show,
 * leaving out disabled sections and adding missing ones, while reconcile() returns the list to
 * write back at launch, or nothing if the stored one can stay. The table-driven test sends each
 * row through all of these steps.
 */
#include "model/ControlPanelSection.h"
#include "model/ControlPanelSectionKeys.h"

#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QStringList>

namespace quayline {
namespace {

using Kind = ControlPanelSectionKind;

QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(ControlPanelSectionTest, built_in_sections_are_every_kind_enabled_with_its_raw_value_as_id) {
    // The comparison covers the order too, which matters beyond display: missing sections are
    // later appended in this same order.
    const std::vector<ControlPanelSection> expected{
        {QStringLiteral("apps"), Kind::apps, true},         {QStringLiteral("running"), Kind::running, true},
        {QStringLiteral("profiles"), Kind::profiles, true}, {QStringLiteral("system"), Kind::system, true},
        {QStringLiteral("power"), Kind::power, true},       {QStringLiteral("quickActions"), Kind::quickActions, true}};
    EXPECT_EQ(ControlPanelSection::defaultSections(), expected);
    EXPECT_EQ(ControlPanelSection::title(Kind::quickActions), QStringLiteral("Quick Actions"));
    EXPECT_EQ(ControlPanelSection::settingsSearchId(Kind::running), QStringLiteral("controlCenter.section.running"));
    // Only the opening words are compared, so the rest of the description can be reworded without
    // touching this test.
    EXPECT_TRUE(ControlPanelSection::settingsDescription(Kind::power).startsWith(QStringLiteral("A row of sleep")));
}

TEST(ControlPanelSectionTest, stored_form_writes_all_three_and_reads_a_missing_flag_as_enabled) {
    // Disabled on purpose: a missing flag reads as enabled, so a false left out when writing would
    // come back as true and fail the round trip.
    const ControlPanelSection section{QStringLiteral("running"), Kind::running, false};
    EXPECT_EQ(section.toJson(), parse(R"({"id":"running","kind":"running","isEnabled":false})"));
    EXPECT_EQ(ControlPanelSection::fromJson(section.toJson()), section);
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"id":"power","kind":"power"})")),
              (ControlPanelSection{QStringLiteral("power"), Kind::power, true}));
    // Id and kind are both required and the kind must be a known one. The flag may be absent, but
    // a flag of the wrong type refuses the entry instead of counting as enabled.
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"id":"power","kind":"battery"})")), std::nullopt);
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"id":"power"})")), std::nullopt);
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"kind":"power"})")), std::nullopt);
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"id":"power","kind":"power","isEnabled":"no"})")), std::nullopt);
}

TEST(ControlPanelSectionTest, setting_reads_the_built_in_sections_on_a_fresh_installation) {
    test::TemporarySettingsStore store;
    EXPECT_EQ(SettingsStore::read(SettingsKeys::controlPanelSections()), ControlPanelSection::defaultSections());
    // The default must also be present in the domain under the key's name, not just be returned by
    // the read.
    EXPECT_TRUE(store.domain().value(SettingsKeys::controlPanelSections().name()));
}

// "id" for an enabled entry whose kind is its id, else "id=kind", with " off" when disabled.
QString describe(const std::vector<ControlPanelSection>& sections) {
    QStringList parts;
    for (const ControlPanelSection& section : sections) {
        QString part = section.id;
        const QString kind = OptionEnumeration<Kind>::rawValue(section.kind);
        // Id running with kind running, disabled, gives "running off"; id extra with kind power
        // gives "extra=power".
        if (kind != section.id) part += '=' + kind;
        if (!section.isEnabled) part += QStringLiteral(" off");
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

struct StoredListCase {
    const char* name;
    std::vector<const char*> stored; // the entries' stored JSON texts
    // Expected result of the plain read, in the form describe() gives: disabled entries are still
    // listed, entries that cannot be decoded are not.
    const char* read;
    const char* shown;    // what the drawer shows before any launch merge
    const char* atLaunch; // nothing: the launch merge writes nothing
};

class StoredSectionListTest : public testing::TestWithParam<StoredListCase> {};

TEST_P(StoredSectionListTest, is_read_completed_for_the_drawer_and_merged_at_launch) {
    const StoredListCase& row = GetParam();
    // The static SettingsStore calls name no store, so this object has to exist before the first
    // of them and last until the final read.
    test::TemporarySettingsStore store;
    // Each section is stored as a JSON text of its own in the array, which is why one unreadable
    // entry costs only itself and not the whole list.
    platform::PlistValue::Array stored;
    for (const char* text : row.stored)
        stored.emplace_back(QString::fromUtf8(text));
    // Written straight to the domain because SettingsStore::write() takes finished sections, and
    // those cannot express a broken entry.
    store.domain().setValue(SettingsKeys::controlPanelSections().name(), platform::PlistValue(stored));

    const auto read = SettingsStore::read(SettingsKeys::controlPanelSections());
    EXPECT_EQ(describe(read), QString::fromUtf8(row.read));
    // Works from the list as read, not from the merged one, since the drawer has to be complete
    // even before the launch merge has run.
    EXPECT_EQ(describe(ControlPanelSection::visibleSections(read)), QString::fromUtf8(row.shown));
    const auto merged = ControlPanelSection::reconcile(read);
    // Has to be an assert: past this point a merged list guarantees that atLaunch is not null, so
    // it can be converted to text below.
    ASSERT_EQ(merged.has_value(), row.atLaunch != nullptr);
    if (!merged) return;
    EXPECT_EQ(describe(*merged), QString::fromUtf8(row.atLaunch));
    // Storing the merged list and reading it again must change nothing, or the next launch would
    // start from a different list.
    SettingsStore::write(SettingsKeys::controlPanelSections(), *merged);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::controlPanelSections()), *merged);
}

// In default order, and the rows below pick entries by index: 0 apps, 1 running, 2 profiles, 3
// system, 4 power, 5 quickActions. Reordering this array would change what those rows store.
const char* const defaultTexts[] = {R"({"id":"apps","kind":"apps","isEnabled":true})",
                                    R"({"id":"running","kind":"running","isEnabled":true})",
                                    R"({"id":"profiles","kind":"profiles","isEnabled":true})",
                                    R"({"id":"system","kind":"system","isEnabled":true})",
                                    R"({"id":"power","kind":"power","isEnabled":true})",
                                    R"({"id":"quickActions","kind":"quickActions","isEnabled":true})"};
constexpr const char* allSections = "apps, running, profiles, system, power, quickActions";

// In the third row running is stored as off, so the drawer hides it but does not count it as
// missing, and only the four absent sections are appended. In the fourth, id extra is shown beside
// power until the launch drops it for not being one of the six ids. In the fifth, power was stored
// second with an unknown kind; the read skips it, so it returns at the end and not in its old
// place. In the last, one text is no JSON and the other has no id, so nothing is read.
INSTANTIATE_TEST_SUITE_P(
    Lists, StoredSectionListTest,
    testing::Values(StoredListCase{"missing_flag_reads_enabled",
                                   {R"({"id":"power","kind":"power"})"},
                                   "power",
                                   "power, apps, running, profiles, system, quickActions",
                                   "power, apps, running, profiles, system, quickActions"},
                    StoredListCase{"six_defaults_in_any_order_and_state_are_left_alone",
                                   {R"({"id":"quickActions","kind":"quickActions","isEnabled":false})", defaultTexts[1],
                                    R"({"id":"apps","kind":"apps","isEnabled":false})", defaultTexts[2],
                                    defaultTexts[4], defaultTexts[3]},
                                   "quickActions off, running, apps off, profiles, power, system",
                                   "running, profiles, power, system",
                                   nullptr},
                    StoredListCase{"stored_order_first_then_the_missing_sections",
                                   {R"({"id":"running","kind":"running","isEnabled":false})", defaultTexts[0]},
                                   "running off, apps",
                                   "apps, profiles, system, power, quickActions",
                                   "running off, apps, profiles, system, power, quickActions"},
                    StoredListCase{"an_unknown_id_is_shown_until_the_launch_drops_it",
                                   {R"({"id":"extra","kind":"power"})", defaultTexts[0], defaultTexts[1],
                                    defaultTexts[2], defaultTexts[3], defaultTexts[4], defaultTexts[5]},
                                   "extra=power, apps, running, profiles, system, power, quickActions",
                                   "extra=power, apps, running, profiles, system, power, quickActions",
                                   allSections},
                    StoredListCase{"an_unknown_kind_is_skipped_and_its_default_comes_back_at_launch",
                                   {defaultTexts[0], R"({"id":"power","kind":"battery"})", defaultTexts[1],
                                    defaultTexts[2], defaultTexts[3], defaultTexts[5]},
                                   "apps, running, profiles, system, quickActions",
                                   "apps, running, profiles, system, quickActions, power",
                                   "apps, running, profiles, system, quickActions, power"},
                    StoredListCase{"a_list_without_entries_shows_every_section",
                                   {"not json", R"({"kind":"apps"})"},
                                   "",
                                   allSections,
                                   allSections}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
