/*
 * Checks the reading of monitor identities from EDID blocks stored as fixture files. Sound blocks
 * must give the expected identity, and altered ones must be refused. The display UUID and
 * fillIdentity build on the same blocks, together with the connector's name.
 */
#include "platform/EdidParser.h"

#include <gtest/gtest.h>

#include <QFile>

using platform::DisplayInfo;
using platform::EdidIdentity;
using platform::EdidParser;

namespace {

// A failed open is reported but does not stop the test, as ASSERT cannot be used in a function
// that returns a value.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(EDID_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Puts the checksum right again after a test changed a byte.
QByteArray withChecksum(QByteArray edid) {
    // The 128 bytes of a block must add up to 0 modulo 256. The quint8 sum wraps by itself, and
    // the last byte gets its negative: a sum of 0x30 gives 0xD0.
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = quint8(sum + quint8(edid.at(i)));
    edid[127] = char(quint8(-sum));
    return edid;
}

struct IdentityRow {
    const char* name;
    const char* fixture;
    EdidIdentity identity;
};
// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const IdentityRow& row, std::ostream* out) {
    *out << row.name;
}

class EdidIdentityTest : public ::testing::TestWithParam<IdentityRow> {};

TEST_P(EdidIdentityTest, reads_vendor_model_and_serial) {
    const auto identity = EdidParser::parse(fixture(GetParam().fixture));
    ASSERT_TRUE(identity);
    EXPECT_EQ(*identity, GetParam().identity);
}

// The vendor number packs three letters at five bits each, A being 1: QLN is 17 * 1024 + 12 * 32 +
// 14 = 17806.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, EdidIdentityTest,
    ::testing::Values(IdentityRow{"office_1_3", "office-24-serial-123456.bin", {17806, 0x5A21, 123456, "QLN", 1, 3}},
                      IdentityRow{
                          "studio_1_4_serial_zero", "studio-27-serial-zero.bin", {23364, 41006, 0, "VZD", 1, 4}},
                      IdentityRow{"twin_1_3", "twin-22-serial-12345678.bin", {11860, 0x0B1C, 12345678, "KRT", 1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdidParser, refuses_blocks_that_are_not_a_sound_edid) {
    const QByteArray good = fixture("office-24-serial-123456.bin");
    ASSERT_TRUE(EdidParser::parse(good));

    EXPECT_FALSE(EdidParser::parse(fixture("office-24-bad-checksum.bin"))) << "checksum";
    EXPECT_FALSE(EdidParser::parse(good.left(127))) << "short";
    EXPECT_FALSE(EdidParser::parse(QByteArray())) << "empty";
    // The checksum is made right again, so that the header alone can be the reason for the
    // refusal; the version case below does the same.
    QByteArray header = good;
    header[0] = char(0x01);
    EXPECT_FALSE(EdidParser::parse(withChecksum(header))) << "header";
    QByteArray version = good;
    version[18] = char(2);
    EXPECT_FALSE(EdidParser::parse(withChecksum(version))) << "version 2";

    // Extension blocks after the base block do not matter.
    EXPECT_TRUE(EdidParser::parse(good + QByteArray(128, '\x02')));
}

TEST(EdidParser, display_uuid_is_stable_and_tells_connectors_apart) {
    const QByteArray twin = fixture("twin-22-serial-12345678.bin");
    const QString onFirst = EdidParser::displayUuid(twin, QStringLiteral("DP-1"));
    EXPECT_EQ(onFirst, EdidParser::displayUuid(twin, QStringLiteral("DP-1")));
    EXPECT_NE(onFirst, EdidParser::displayUuid(twin, QStringLiteral("DP-2")));
    EXPECT_NE(onFirst, EdidParser::displayUuid(fixture("office-24-serial-123456.bin"), QStringLiteral("DP-1")));
    // 32 hex digits and four hyphens, without braces.
    EXPECT_EQ(onFirst.size(), 36);
    EXPECT_EQ(onFirst, onFirst.toUpper());
    // The version digit opens the third group, after 8 + 1 + 4 + 1 characters.
    EXPECT_EQ(onFirst.at(14), QLatin1Char('5')) << "a name-based (version 5) UUID";
}

TEST(EdidParser, fill_identity_sets_the_parts_or_clears_them) {
    DisplayInfo display;
    display.name = QStringLiteral("HDMI-1");
    const QByteArray studio = fixture("studio-27-serial-zero.bin");
    EdidParser::fillIdentity(display, studio);
    EXPECT_EQ(display.vendorNumber, 23364u);
    EXPECT_EQ(display.modelNumber, 41006u);
    EXPECT_EQ(display.serialNumber, 0u);
    EXPECT_EQ(display.uuid, EdidParser::displayUuid(studio, QStringLiteral("HDMI-1")));

    // The same display is filled again, so values left over from the first block would show here.
    // The name is not part of the identity and stays.
    EdidParser::fillIdentity(display, fixture("office-24-bad-checksum.bin"));
    EXPECT_EQ(display.vendorNumber, 0u);
    EXPECT_EQ(display.modelNumber, 0u);
    EXPECT_EQ(display.serialNumber, 0u);
    EXPECT_TRUE(display.uuid.isEmpty());
    EXPECT_EQ(display.name, QStringLiteral("HDMI-1"));
}

} // namespace
