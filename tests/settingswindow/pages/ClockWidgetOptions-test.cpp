/*
 * Operates the real controls of a ClockWidgetOptions pane and checks the WidgetInstance that its
 * binding writes back. The fixture owns that instance: the binding's reader returns it, and its
 * writer replaces it and counts the call, so tests can check both the result and the number of
 * writes. A test prepares the instance before it builds the pane, and calls refresh() if it
 * changes the instance directly afterwards. One table runs every control from three starting
 * states, while the other tests cover dimming, hiding, the time zone list and the offset text.
 */
#include "settingswindow/pages/ClockWidgetOptions.h"

#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "widgets/clocks/FlipClockWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>

#include <gtest/gtest.h>

#include <functional>

namespace quayline {
namespace {

// A row without an opacity effect is drawn in full, so it counts as 1.0.
double opacityOf(const QWidget& row) {
    const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(row.graphicsEffect());
    return fade ? fade->opacity() : 1.0;
}

// Acts as a user's choice. Qt emits activated only for user interaction, so setting the index
// alone would not send it and the signal is emitted by hand.
void pick(QComboBox& picker, const QVariant& tag) {
    const int index = picker.findData(tag);
    // findData gives -1 for an unknown tag. The assertion then leaves this helper before an
    // invalid index is set, but the calling test goes on.
    ASSERT_GE(index, 0) << tag.toString().toStdString();
    picker.setCurrentIndex(index);
    Q_EMIT picker.activated(index);
}

// Deliberately not derived from testing::Test, so it can be combined with TestWithParam in one
// suite and with plain Test in another without a second Test base.
class ClockWidgetOptionsFixture {
protected:
    // The registry is given a pointer to the widget, so flip is declared before it and outlives
    // it.
    ClockWidgetOptionsFixture() { registry.registerVariants(QStringLiteral("clock"), {&flip}); }

    WidgetBinding<WidgetInstance> binding() {
        // Both functions capture the fixture. The panes are locals of the test bodies and are gone
        // before it.
        return {[this] { return instance; },
                [this](const WidgetInstance& changed) {
                    instance = changed;
                    ++writes;
                }};
    }
    // Gives nothing both when no settings are stored and when they are of another kind, since the
    // typed access returns null then. The result is a copy that later writes do not touch.
    std::optional<ClockSettings> stored() const {
        const ClockSettings* settings =
            instance.builtInSettings ? instance.builtInSettings->as<ClockSettings>() : nullptr;
        return settings ? std::optional<ClockSettings>(*settings) : std::nullopt;
    }

    test::TemporarySettingsStore store;
    const FlipClockWidget flip;
    BuiltInWidgetRegistry registry;
    WidgetInstance instance{.id = QStringLiteral("w1"), .typeId = QStringLiteral("clock")};
    int writes = 0;
};

// One control of the pane changed, and the field it writes.
struct ClockControlCase {
    const char* name;
    std::function<void(ClockWidgetOptions&)> change;
    std::function<void(ClockSettings&)> expected; // applied to the starting settings
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ClockControlCase& c, std::ostream* os) {
    *os << c.name;
}

// The toggle cases invert their field, so one entry fits both starting values: use24Hour goes from
// false to true over the defaults and from true to false over the custom settings. The picker
// cases set a fixed value.
const ClockControlCase clockControls[] = {
    {"use24Hour", [](ClockWidgetOptions& p) { p.use24Hour().click(); },
     [](ClockSettings& s) { s.use24Hour = !s.use24Hour; }},
    {"showDate", [](ClockWidgetOptions& p) { p.showDate().click(); },
     [](ClockSettings& s) { s.showDate = !s.showDate; }},
    {"showAnalogFace", [](ClockWidgetOptions& p) { p.showAnalogFace().click(); },
     [](ClockSettings& s) { s.showAnalogFace = !s.showAnalogFace; }},
    {"showSeconds", [](ClockWidgetOptions& p) { p.showSeconds().click(); },
     [](ClockSettings& s) { s.showSeconds = !s.showSeconds; }},
    {"dateFormatDayMonth", [](ClockWidgetOptions& p) { pick(p.dateFormat(), int(ClockDateFormat::dayMonth)); },
     [](ClockSettings& s) { s.dateFormat = ClockDateFormat::dayMonth; }},
    {"timezoneKolkata", [](ClockWidgetOptions& p) { pick(p.timeZone(), QStringLiteral("Asia/Kolkata")); },
     [](ClockSettings& s) { s.timezoneIdentifier = QStringLiteral("Asia/Kolkata"); }},
    {"timezoneSystemDefault", [](ClockWidgetOptions& p) { pick(p.timeZone(), QString()); },
     [](ClockSettings& s) { s.timezoneIdentifier.clear(); }},
};

class ClockControlTest : public ClockWidgetOptionsFixture, public testing::TestWithParam<ClockControlCase> {};

// Without a clock case the first change stores a whole case of the defaults and the one field changed; over a stored
// case (another kind counts as none) only that field changes.
TEST_P(ClockControlTest, writes_a_complete_clock_case_with_its_one_field_changed) {
    // The four switches are the opposite of their defaults and the format and zone are set too, so
    // a field that fell back to its default during the write would show up in the comparison.
    const ClockSettings custom{.use24Hour = true,
                               .timezoneIdentifier = QStringLiteral("Asia/Tokyo"),
                               .showDate = true,
                               .dateFormat = ClockDateFormat::monthDay,
                               .showAnalogFace = false,
                               .showSeconds = true};
    const std::optional<BuiltInWidgetSettings> starts[] = {std::nullopt, BuiltInWidgetSettings(TrashSettings{}),
                                                           BuiltInWidgetSettings(custom)};
    for (const auto& start : starts) {
        instance.builtInSettings = start;
        // Trash settings are stored but are not clock settings, so the expected starting point is
        // the defaults, just as with nothing stored.
        const ClockSettings before = start && start->as<ClockSettings>() ? custom : ClockSettings{};
        // A new pane for each start, built after the instance is set so that it shows that state.
        ClockWidgetOptions pane(binding(), registry);
        GetParam().change(pane);
        ClockSettings expected = before;
        GetParam().expected(expected);
        // Compares the whole struct, which also catches a control that changes a field other than
        // its own.
        EXPECT_EQ(stored(), expected) << (start ? BuiltInWidgetSettings::kindName(start->kind()).toStdString()
                                                : "none");
    }
    // One write for each of the three starts. Building a pane must not write, or the count would
    // be higher.
    EXPECT_EQ(writes, 3);
}

INSTANTIATE_TEST_SUITE_P(Controls, ClockControlTest, testing::ValuesIn(clockControls),
                         [](const auto& info) { return std::string(info.param.name); });

class ClockWidgetOptionsTest : public ClockWidgetOptionsFixture, public testing::Test {};

TEST_F(ClockWidgetOptionsTest, an_instance_without_a_clock_case_shows_the_defaults_and_a_dimmed_date_format) {
    ClockWidgetOptions pane(binding(), registry);
    EXPECT_FALSE(pane.use24Hour().isChecked());
    EXPECT_FALSE(pane.showDate().isChecked());
    EXPECT_TRUE(pane.showAnalogFace().isChecked());
    EXPECT_FALSE(pane.showAnalogFace().isHidden());
    EXPECT_FALSE(pane.showSeconds().isChecked());
    EXPECT_EQ(pane.dateFormat().currentText(), QStringLiteral("System Default"));
    EXPECT_EQ(pane.timeZone().currentText(), QStringLiteral("System Default"));
    // The date is off by default, so its format has no use yet: the row is disabled and drawn at
    // half opacity, not hidden.
    EXPECT_FALSE(pane.dateFormatRow().isEnabled());
    EXPECT_DOUBLE_EQ(opacityOf(pane.dateFormatRow()), 0.5);
    EXPECT_EQ(writes, 0) << "showing writes nothing";
}

TEST_F(ClockWidgetOptionsTest, show_date_enables_the_date_format_and_turning_it_off_keeps_the_format) {
    ClockWidgetOptions pane(binding(), registry);
    // The click goes out through the binding, and the row follows without a call to refresh().
    pane.showDate().click();
    EXPECT_TRUE(pane.dateFormatRow().isEnabled());
    EXPECT_DOUBLE_EQ(opacityOf(pane.dateFormatRow()), 1.0);
    pick(pane.dateFormat(), int(ClockDateFormat::monthDay));
    pane.showDate().click();
    EXPECT_FALSE(pane.dateFormatRow().isEnabled());
    EXPECT_DOUBLE_EQ(opacityOf(pane.dateFormatRow()), 0.5);
    // Turning the date off again disables the row only; the chosen format stays stored and shown
    // for the next time.
    EXPECT_EQ(stored()->dateFormat, ClockDateFormat::monthDay);
    EXPECT_EQ(pane.dateFormat().currentText(), QStringLiteral("MM/DD"));
}

TEST_F(ClockWidgetOptionsTest, a_style_variant_hides_the_analog_face_toggle) {
    // Uses the id of the widget that the fixture registered as a variant of "clock".
    instance.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(flip.id());
    ClockWidgetOptions pane(binding(), registry);
    EXPECT_TRUE(pane.showAnalogFace().isHidden());
    // Changing the instance directly bypasses the binding, so the pane learns of it only through
    // refresh().
    instance.options.erase(QStringLiteral("variant"));
    pane.refresh();
    EXPECT_FALSE(pane.showAnalogFace().isHidden());
}

TEST_F(ClockWidgetOptionsTest, the_timezone_picker_starts_with_system_default_and_lists_every_zone_sorted) {
    ClockWidgetOptions pane(binding(), registry);
    const auto& zones = ClockWidgetOptions::timeZoneOptions();
    ASSERT_GT(zones.size(), 100u);
    // The order is by id, not by label. Labels replace underscores with blanks, which can sort
    // differently.
    EXPECT_TRUE(std::is_sorted(zones.begin(), zones.end(), [](const auto& a, const auto& b) { return a.id < b.id; }));
    // "System Default", a divider, then the zones.
    ASSERT_EQ(pane.timeZone().count(), int(zones.size()) + 2);
    // The system default sits at index 0 and the divider at 1, so the first zone is at index 2.
    EXPECT_EQ(pane.timeZone().itemData(0).toString(), QString());
    EXPECT_EQ(pane.timeZone().itemText(2), zones.front().label);
    EXPECT_EQ(pane.timeZone().width(), 200);
    // India keeps no daylight saving time, so the offset in this label is the same on whatever day
    // the test runs.
    const auto kolkata = std::find_if(zones.begin(), zones.end(), [](const auto& z) { return z.id == "Asia/Kolkata"; });
    ASSERT_NE(kolkata, zones.end());
    EXPECT_EQ(kolkata->label, QStringLiteral("Asia/Kolkata (GMT+5:30)"));
    for (const auto& zone : zones)
        EXPECT_FALSE(zone.label.contains(u'_')) << zone.label.toStdString();
}

struct OffsetCase {
    int seconds;
    const char* text;
};

class ClockOffsetTextTest : public testing::TestWithParam<OffsetCase> {};

// The sign belongs to the whole offset: -1800 has zero hours and still reads "GMT-0:30". Leftover
// seconds are dropped, so 3659 gives "GMT+1", while 3660 gives "GMT+1:01" with the minutes padded
// to two digits.
TEST_P(ClockOffsetTextTest, reads_hours_and_minutes_only_when_there_are_minutes) {
    EXPECT_EQ(ClockWidgetOptions::offsetText(GetParam().seconds), QLatin1String(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Offsets, ClockOffsetTextTest,
                         testing::Values(OffsetCase{0, "GMT+0"}, OffsetCase{9 * 3600, "GMT+9"},
                                         OffsetCase{-8 * 3600, "GMT-8"}, OffsetCase{-1800, "GMT-0:30"},
                                         OffsetCase{19800, "GMT+5:30"}, OffsetCase{-12600, "GMT-3:30"},
                                         OffsetCase{20700, "GMT+5:45"}, OffsetCase{3600 + 59, "GMT+1"},
                                         OffsetCase{3600 + 60, "GMT+1:01"}));

// The offset is passed in, so the label does not depend on the date although New York changes its
// clocks.
TEST(ClockWidgetOptionsLabelTest, shows_blanks_for_underscores_and_the_offset) {
    EXPECT_EQ(ClockWidgetOptions::label(QStringLiteral("America/New_York"), -5 * 3600),
              QStringLiteral("America/New York (GMT-5)"));
}

} // namespace
} // namespace quayline
