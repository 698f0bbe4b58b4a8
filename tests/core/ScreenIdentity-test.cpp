/*
 * Checks how a display gets its stable identifier and how rectangles, points and the pointer are
 * matched to displays, all on a simulated desktop. EDID fixture files are parsed into DisplayInfo
 * records, which are added to the desktop and then looked up by name. Identifiers are cached
 * beyond a single test, so the fixture advances the generation before each one, and a change in
 * the set of displays shows only after another advance. Display frames have a bottom-left origin,
 * while the rectangle lookups take top-left coordinates.
 */
#include "core/ScreenIdentity.h"

#include "platform/EdidParser.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"

#include <gtest/gtest.h>

#include <QFile>

using platform::DisplayInfo;
using platform::EdidParser;
using platform::sim::SimDesktop;
using quayline::ScreenIdentity;

namespace {

QByteArray fixture(const QString& name) {
    // An empty name stands for a display without an EDID, so it gives empty bytes and no file
    // error.
    if (name.isEmpty()) return {};
    QFile file(QStringLiteral(EDID_FIXTURES "/") + name);
    // ASSERT_TRUE would not compile here, as it needs a function that returns void. After a failed
    // open the test is marked as failed and reading gives empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

DisplayInfo screen(const QString& name, QRectF frame, quint32 displayID = 0, QRectF visibleFrame = {}) {
    DisplayInfo info;
    info.name = name;
    info.frame = frame;
    // QRectF counts a width or height of zero or less as empty, so leaving the argument out means
    // that nothing is reserved and the whole frame is visible.
    info.visibleFrame = visibleFrame.isEmpty() ? frame : visibleFrame;
    info.displayID = displayID;
    return info;
}

// A display as the x11 backend reports it: identity from its EDID (none: Xvfb or a bad block).
DisplayInfo display(const QString& connector, const QString& edidFixture, QRectF frame = {0, 0, 1920, 1080}) {
    DisplayInfo info = screen(connector, frame);
    EdidParser::fillIdentity(info, fixture(edidFixture));
    return info;
}

class ScreenIdentityTest : public ::testing::Test {
protected:
    // Earlier tests' cache entries must not answer for this test's screens.
    void SetUp() override { ScreenIdentity::advanceScreenConfigurationGeneration(); }

    // Reads the current display list on each call, so displays added or removed in between are
    // seen. The first display of that name answers; a missing one fails the test and gives an
    // empty string.
    QString identifierOf(const QString& name) const {
        for (const DisplayInfo& screen : m_desktop.platform().displays().displays())
            if (screen.name == name) return ScreenIdentity::stableIdentifier(m_desktop.platform().displays(), screen);
        ADD_FAILURE() << "no screen " << name.toStdString();
        return {};
    }
    // The connector goes in beside the EDID bytes because two identical displays share those bytes
    // and must still be told apart.
    QString uuidOf(const QString& connector, const QString& edidFixture) const {
        return EdidParser::displayUuid(fixture(edidFixture), connector);
    }

    // Built anew for each test, unlike the identifier cache, which outlives it.
    SimDesktop m_desktop;
};

struct IdentifierRow {
    const char* name;
    QList<std::pair<QString, QString>> displays; // connector, EDID fixture ("" for none)
    QString asked;
    // "{uuid}" stands for the asked display's UUID.
    QString expected;
};
void PrintTo(const IdentifierRow& row, std::ostream* out) {
    *out << row.name;
}

class StableIdentifierTest : public ScreenIdentityTest, public ::testing::WithParamInterface<IdentifierRow> {};

TEST_P(StableIdentifierTest, keys_a_display_by_its_edid) {
    const IdentifierRow& row = GetParam();
    QString askedFixture;
    // Every display is added before the identifier is asked for, since an identical second display
    // changes the answer for the first. The asked display's fixture is kept because its UUID is
    // computed from it.
    for (const auto& [connector, edid] : row.displays) {
        m_desktop.addDisplay(display(connector, edid));
        if (connector == row.asked) askedFixture = edid;
    }
    QString expected = row.expected;
    expected.replace(QStringLiteral("{uuid}"), uuidOf(row.asked, askedFixture));
    EXPECT_EQ(identifierOf(row.asked), expected);
}

// The rows show the order in which the last part is chosen: the serial number, then the UUID when
// the serial is zero or an identical display is attached, then the connector name. Without a
// usable EDID the first two parts are 0.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, StableIdentifierTest,
    ::testing::Values(
        IdentifierRow{"serial_number", {{"DP-1", "office-24-serial-123456.bin"}}, "DP-1", "17806-23073-123456"},
        IdentifierRow{
            "serial_zero_takes_the_uuid", {{"DP-1", "studio-27-serial-zero.bin"}}, "DP-1", "23364-41006-{uuid}"},
        IdentifierRow{"first_of_two_identical_displays",
                      {{"DP-1", "twin-22-serial-12345678.bin"}, {"DP-2", "twin-22-serial-12345678.bin"}},
                      "DP-1",
                      "11860-2844-{uuid}"},
        IdentifierRow{"second_of_two_identical_displays",
                      {{"DP-1", "twin-22-serial-12345678.bin"}, {"DP-2", "twin-22-serial-12345678.bin"}},
                      "DP-2",
                      "11860-2844-{uuid}"},
        IdentifierRow{"different_displays_keep_their_serials",
                      {{"DP-1", "twin-22-serial-12345678.bin"}, {"HDMI-1", "office-24-serial-123456.bin"}},
                      "DP-1",
                      "11860-2844-12345678"},
        IdentifierRow{"no_edid_takes_the_name", {{"screen", ""}}, "screen", "0-0-screen"},
        IdentifierRow{
            "bad_checksum_takes_the_name", {{"HDMI-1", "office-24-bad-checksum.bin"}}, "HDMI-1", "0-0-HDMI-1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenIdentityTest, identical_displays_differ_and_the_survivor_takes_its_serial_after_the_next_generation) {
    m_desktop.addDisplay(display("DP-1", "twin-22-serial-12345678.bin"))
        .addDisplay(display("DP-2", "twin-22-serial-12345678.bin", {1920, 0, 1920, 1080}));
    const QString first = identifierOf("DP-1");
    EXPECT_NE(first, identifierOf("DP-2"));
    EXPECT_EQ(first, "11860-2844-" + uuidOf("DP-1", "twin-22-serial-12345678.bin"));

    // Removing the twin does not touch the cache, so the UUID form is still returned until the
    // generation advances. After that the display is judged alone and its serial number is enough.
    m_desktop.displays().removeDisplay(QStringLiteral("DP-2"));
    EXPECT_EQ(identifierOf("DP-1"), first) << "cached until the coordinator counts the change";
    ScreenIdentity::advanceScreenConfigurationGeneration();
    EXPECT_EQ(identifierOf("DP-1"), QStringLiteral("11860-2844-12345678"));
}

TEST_F(ScreenIdentityTest, a_display_without_uuid_and_serial_zero_takes_its_name) {
    DisplayInfo noUuid = display("DP-3", "studio-27-serial-zero.bin");
    // With its UUID this fixture gives an identifier ending in that UUID, as the table above
    // shows. Clearing it after parsing leaves the name as the last choice.
    noUuid.uuid.clear();
    m_desktop.addDisplay(noUuid);
    EXPECT_EQ(identifierOf("DP-3"), QStringLiteral("23364-41006-DP-3"));
}

// Two side by side, bottom-left origin: A (main) 1440 × 900 at the origin, B 1920 × 1080 to its right.
class ScreenLookupTest : public ScreenIdentityTest {
protected:
    void SetUp() override {
        // This override hides the base version, so it has to be called here or the cache would
        // keep entries from earlier tests.
        ScreenIdentityTest::SetUp();
        m_desktop.addDisplay(screen("A", {0, 0, 1440, 900}, 1)).addDisplay(screen("B", {1440, 0, 1920, 1080}, 2));
    }
    const platform::Displays& displays() const { return m_desktop.platform().displays(); }
    static QString nameOf(const std::optional<DisplayInfo>& screen) { return screen ? screen->name : "none"; }
};

TEST_F(ScreenLookupTest, best_screen_for_a_rectangle_takes_the_largest_overlap_and_the_earlier_on_a_tie) {
    const auto all = displays().displays();
    // The order of the list decides a tie, so the same rectangle must give the other screen when
    // the list is turned round.
    const QList<DisplayInfo> reversed{all.at(1), all.at(0)};
    // In top-left space B spans y -180 ... 900, so this rectangle covers 100 × 100 of each.
    const QRectF straddling(1340, 0, 200, 100);
    EXPECT_EQ(nameOf(ScreenIdentity::screenForCGRect(displays(), all, straddling)), "A");
    EXPECT_EQ(nameOf(ScreenIdentity::screenForCGRect(displays(), reversed, straddling)), "B");
    // This rectangle spans y -150 to -50, above A's top edge at 0, so only B overlaps it although
    // it starts left of B.
    EXPECT_EQ(nameOf(ScreenIdentity::screenForCGRect(displays(), all, {1400, -150, 200, 100})), "B");
    EXPECT_EQ(nameOf(ScreenIdentity::screenForCGRect(displays(), all, {1340, 0, 100, 50})), "A")
        << "touching B's edge does not count";
    EXPECT_EQ(nameOf(ScreenIdentity::screenForCGRect(displays(), all, {5000, 0, 10, 10})), "none");
    EXPECT_EQ(nameOf(ScreenIdentity::screenForCGRect(displays(), {}, straddling)), "none");
}

TEST_F(ScreenLookupTest, point_lookup_includes_lower_and_left_edges_only) {
    // Points are in the bottom-left space of the frames. At x 1440 A ends and B begins, and only B
    // claims the point. Below, y 900 is A's top edge and x 3360 = 1440 + 1920 is B's right edge,
    // and both lie outside.
    EXPECT_EQ(nameOf(ScreenIdentity::screenContainingPoint(displays(), {1440, 10})), "B");
    EXPECT_EQ(nameOf(ScreenIdentity::screenContainingPoint(displays(), {0, 0})), "A");
    EXPECT_EQ(nameOf(ScreenIdentity::screenContainingPoint(displays(), {100, 900})), "none");
    EXPECT_EQ(nameOf(ScreenIdentity::screenContainingPoint(displays(), {3360, 500})), "none");
}

TEST_F(ScreenLookupTest, primary_and_pointer_screens_fall_back_in_order) {
    EXPECT_EQ(nameOf(ScreenIdentity::primaryScreen(displays())), "A");
    // With B as main display, the fallback further down can be told from one that just takes the
    // first screen in the list.
    m_desktop.displays().setMainDisplay(QStringLiteral("B"));
    EXPECT_EQ(nameOf(ScreenIdentity::primaryScreen(displays())), "B");

    m_desktop.displays().setPointerLocation({2000, 500});
    EXPECT_EQ(ScreenIdentity::screenUnderMouse(displays()).name, "B");
    m_desktop.displays().setPointerLocation({-50, -50});
    EXPECT_EQ(ScreenIdentity::screenUnderMouse(displays()).name, "B") << "the primary screen";

    m_desktop.displays().removeDisplay(QStringLiteral("A"));
    m_desktop.displays().removeDisplay(QStringLiteral("B"));
    EXPECT_EQ(nameOf(ScreenIdentity::primaryScreen(displays())), "none");
    // The pointer lookup returns a plain DisplayInfo, so it has to give some screen even when no
    // display is left, whereas primaryScreen can answer with none.
    EXPECT_EQ(ScreenIdentity::screenUnderMouse(displays()).name, "B") << "the one remembered";
}

TEST_F(ScreenLookupTest, log_texts_print_frames_and_overlaps) {
    DisplayInfo a = displays().displays().at(0);
    a.visibleFrame = {0, 0, 1440, 875};
    EXPECT_EQ(ScreenIdentity::debugSummary(displays(), a),
              "A#1 frame=(0.0, 0.0, 1440.0, 900.0) visible=(0.0, 0.0, 1440.0, 875.0) cg=(0.0, 0.0, 1440.0, 900.0)");
    // The rectangle covers 100 × 100.5 of each screen, hence 10050.0 twice. B is printed in
    // top-left coordinates, where its y is 900 - 1080 = -180.
    EXPECT_EQ(ScreenIdentity::overlapSummary(displays(), {1340, 0, 200, 100.5}),
              "A#1=(0.0, 0.0, 1440.0, 900.0):area=10050.0 | B#2=(1440.0, -180.0, 1920.0, 1080.0):area=10050.0");
}

TEST(ScreenGeometry, frame_below_menu_bar_removes_only_the_top_band) {
    const QRectF frame(0, 0, 1440, 900);
    const auto below = [&](QRectF visible) {
        return ScreenIdentity::frameBelowMenuBar(screen("A", frame, 0, visible));
    };
    // Only the top edge of the visible frame counts: 0 + 875 and 70 + 805 both give 875, so the
    // same 25 are cut. A top edge at 950 lies above the frame and cuts nothing; one at -20 + 10 =
    // -10 would give a negative height, which becomes 0.
    EXPECT_EQ(below({0, 0, 1440, 875}), QRectF(0, 0, 1440, 875));
    EXPECT_EQ(below({0, 70, 1440, 805}), QRectF(0, 0, 1440, 875)) << "a dock's bottom inset stays";
    EXPECT_EQ(below({0, 0, 1440, 950}), frame);
    EXPECT_EQ(below({0, -20, 1440, 10}), QRectF(0, 0, 1440, 0)) << "never below zero";
}

TEST(ScreenGeometry, layout_key_doubles_and_rounds_halves_away_from_zero) {
    EXPECT_EQ(ScreenIdentity::layoutKey({0, 0, 1440, 900}), "0,0,2880,1800");
    // Doubled, the values are 20.5, -20.5, 0.4 and 199.5. The second one tells rounding away from
    // zero, -21, from rounding halves up, which would give -20.
    EXPECT_EQ(ScreenIdentity::layoutKey({10.25, -10.25, 0.2, 99.75}), "21,-21,0,200");
}

} // namespace
