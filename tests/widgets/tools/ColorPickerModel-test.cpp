// The colour picker's copy texts and its shared recents.

#include "widgets/tools/ColorPickerModel.h"

#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <cmath>

namespace quayline {
namespace {

// Turns colours into copy texts, decodes stored colours and exercises the shared list of recents.
// The two parameterised suites carry one colour per row: the first sends it straight to the
// formatter, the second passes it through JSON first and formats what comes out. The recents tests
// share state, because the list is reached through a static store and not through an object the
// test owns. Their fixture therefore supplies temporary settings and drops the stored keys after
// the test, and entries are compared by hex text, which is also how the list tells duplicates
// apart.
struct PickerFormatCase {
    const char* name;
    double red, green, blue;
    const char* hex;
    const char* rgb;
    const char* hsl;
    const char* swiftUI;
};

class PickedColorFormatTest : public ::testing::TestWithParam<PickerFormatCase> {};

TEST_P(PickedColorFormatTest, writes_the_four_copy_texts) {
    const PickerFormatCase& c = GetParam();
    const PickedColor colour{c.red, c.green, c.blue};
    EXPECT_EQ(PickedColorFormats::format(PickedColorFormat::hex, colour), QString::fromLatin1(c.hex));
    EXPECT_EQ(PickedColorFormats::format(PickedColorFormat::rgb, colour), QString::fromLatin1(c.rgb));
    EXPECT_EQ(PickedColorFormats::format(PickedColorFormat::hsl, colour), QString::fromLatin1(c.hsl));
    EXPECT_EQ(PickedColorFormats::format(PickedColorFormat::swiftUI, colour), QString::fromLatin1(c.swiftUI));
}

// Half a channel rounds up: 0.5 × 255 = 127.5 gives 128, or 80 in hex. HueRoundsTo360 has a hue of
// 60 × (0 − 0.0009) = −0.054, so 359.946 after wrapping, which rounds to 360 and must be written
// as 0. OutOfRange shows that hex and rgb clamp while the other two use the raw components:
// lightness is (1.2 − 0.1) / 2 = 55% and saturation 1.3 / 0.9 = 144%.
INSTANTIATE_TEST_SUITE_P(
    Colours, PickedColorFormatTest,
    ::testing::Values(PickerFormatCase{"Orange", 1, 0.5, 0, "#FF8000", "rgb(255, 128, 0)", "hsl(30, 100%, 50%)",
                                 "Color(red: 1.000, green: 0.500, blue: 0.000)"},
                      PickerFormatCase{"Grey", 0.5, 0.5, 0.5, "#808080", "rgb(128, 128, 128)", "hsl(0, 0%, 50%)",
                                 "Color(red: 0.500, green: 0.500, blue: 0.500)"},
                      PickerFormatCase{"Steel", 0.2, 0.4, 0.6, "#336699", "rgb(51, 102, 153)", "hsl(210, 50%, 40%)",
                                 "Color(red: 0.200, green: 0.400, blue: 0.600)"},
                      PickerFormatCase{"MagentaTakesRed", 1, 0, 1, "#FF00FF", "rgb(255, 0, 255)", "hsl(300, 100%, 50%)",
                                 "Color(red: 1.000, green: 0.000, blue: 1.000)"},
                      PickerFormatCase{"YellowTakesRed", 1, 1, 0, "#FFFF00", "rgb(255, 255, 0)", "hsl(60, 100%, 50%)",
                                 "Color(red: 1.000, green: 1.000, blue: 0.000)"},
                      PickerFormatCase{"HueRoundsTo360", 1, 0, 0.0009, "#FF0000", "rgb(255, 0, 0)", "hsl(0, 100%, 50%)",
                                 "Color(red: 1.000, green: 0.000, blue: 0.001)"},
                      PickerFormatCase{"OutOfRange", 1.2, -0.1, 0.5, "#FF0080", "rgb(255, 0, 128)", "hsl(332, 144%, 55%)",
                                 "Color(red: 1.200, green: -0.100, blue: 0.500)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredColourCase {
    const char* name;
    double red, green, blue;
    // Empty when the stored colour is dropped; the row's hsl text is then not looked at.
    std::optional<PickedColor> decoded;
    const char* hsl;
};

class StoredColourTest : public ::testing::TestWithParam<StoredColourCase> {};

TEST_P(StoredColourTest, a_stored_colour_is_brought_into_range_or_dropped) {
    const StoredColourCase& c = GetParam();
    const QJsonObject stored{{QStringLiteral("red"), c.red}, {QStringLiteral("green"), c.green},
                             {QStringLiteral("blue"), c.blue}};
    const std::optional<PickedColor> decoded = PickedColor::fromJson(stored);
    // Exact comparison of the components, so a value beyond the range has to come back as
    // precisely 0 or 1.
    ASSERT_EQ(decoded, c.decoded);
    if (decoded) {
        EXPECT_EQ(PickedColorFormats::format(PickedColorFormat::hsl, *decoded), QString::fromLatin1(c.hsl));
    }
}

// Finite components are clamped one by one, so −3, 0.5, −1e300 becomes 0, 0.5, 0. A component that
// is infinite or not a number drops the whole colour instead, although infinity could have been
// clamped to 1.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredColourTest,
    ::testing::Values(StoredColourCase{"InRange", 0.2, 0.4, 0.6, PickedColor{0.2, 0.4, 0.6}, "hsl(210, 50%, 40%)"},
                      StoredColourCase{"Huge", 1e300, 0.5, 0, PickedColor{1, 0.5, 0}, "hsl(30, 100%, 50%)"},
                      StoredColourCase{"AllHuge", 1e300, 1e300, 1e300, PickedColor{1, 1, 1}, "hsl(0, 0%, 100%)"},
                      StoredColourCase{"Negative", -3, 0.5, -1e300, PickedColor{0, 0.5, 0}, "hsl(120, 100%, 25%)"},
                      StoredColourCase{"Infinite", INFINITY, 0, 0, std::nullopt, ""},
                      StoredColourCase{"NaN", 0, NAN, 0, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickedColorFormatsTest, only_the_four_raw_values_name_a_format) {
    EXPECT_EQ(PickedColorFormats::fromRawValue(QStringLiteral("swiftui")), PickedColorFormat::swiftUI);
    EXPECT_FALSE(PickedColorFormats::fromRawValue(QStringLiteral("SwiftUI")));
    EXPECT_FALSE(PickedColorFormats::fromRawValue(QStringLiteral("cmyk")));
}

class ColorPickerRecentsTest : public ::testing::Test {
protected:
    // An empty list names no widget as still in use, so the stored recents go too. This runs
    // before the fixture's members are destroyed, while the temporary settings are still in place.
    void TearDown() override { WidgetStateStoreBase::removeOrphanedKeys({}); }
    static QStringList hexes() {
        QStringList made;
        for (const PickedColor& c : ColorPickerRecents::store()->value())
            made << PickedColorFormats::format(PickedColorFormat::hex, c);
        return made;
    }
    test::TemporarySettingsStore settings;
};

TEST_F(ColorPickerRecentsTest, a_colour_with_an_equal_hex_replaces_the_older_entry_and_the_list_keeps_twelve) {
    for (int i = 1; i <= 13; ++i)
        ColorPickerRecents::record(i / 20.0, 0, 0);
    // Thirteen reds from 0.05 to 0.65 went in, newest first. 13/20 × 255 = 165.75 gives A6 at the
    // front, and 2/20 gives 1A at the back.
    ASSERT_EQ(ColorPickerRecents::store()->value().size(), 12u);
    EXPECT_EQ(hexes().front(), QStringLiteral("#A60000"));
    EXPECT_EQ(hexes().back(), QStringLiteral("#1A0000")) << "the oldest, 1/20, is gone";
    const QString third = hexes().at(2);
    // Entry 2 is 11/20, or 140.25 of 255; adding 0.0001 makes it 140.28, still 8C in hex. The
    // doubles differ but the hex is equal, so the entry moves to the front and the size stays
    // twelve.
    ColorPickerRecents::record(ColorPickerRecents::store()->value()[2].red + 0.0001, 0, 0);
    EXPECT_EQ(hexes().front(), third);
    EXPECT_EQ(hexes().count(third), 1);
    EXPECT_EQ(ColorPickerRecents::store()->value().size(), 12u);
    int changes = 0;
    // Connected after the earlier recordings, so the count covers just the repeated front colour.
    QObject::connect(ColorPickerRecents::store().get(), &WidgetStateStoreBase::valueChanged, [&] { ++changes; });
    const PickedColor first = ColorPickerRecents::store()->value().front();
    ColorPickerRecents::record(first.red, first.green, first.blue);
    EXPECT_EQ(changes, 0) << "the first colour again writes nothing";
    ColorPickerRecents::clear();
    EXPECT_TRUE(ColorPickerRecents::store()->value().empty());
}

} // namespace
} // namespace quayline
