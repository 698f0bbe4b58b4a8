/*
 * Exercises the pinned item list of the dock as a stored form, as three zones and as a container
 * of apps and groups. Zones are not stored separately: boundary items inside one flat list mark
 * where the leading zone ends and the trailing one starts, and the split, join and move functions
 * translate between the two views. Entries that can't be read are carried beside the list and
 * written back at their places, so saving doesn't lose them. The functions that move or remove
 * items edit the caller's list in place, and some also return icon paths of groups that
 * disappeared.
 */
#include "model/DockConfiguration.h"
#include "model/DockEdgeStrip.h"
#include "platform/FileViewer.h"
#include "settings/store/StoredForm.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using quayline::DockConfiguration;
using quayline::DockItem;
using quayline::DockPosition;
using quayline::DockZoneEdge;
using quayline::DockZonePlacement;
using Items = std::vector<DockItem>;

// Shared by the tests below as short names for list entries. Separators and spacers take their id
// directly, so two of them can be told apart.
const DockItem A = DockItem::folder("/a", "A");
const DockItem B = DockItem::folder("/b", "B");
const DockItem C = DockItem::folder("/c", "C");
const DockItem X = DockItem::separator("X");
const DockItem Y = DockItem::spacer("Y");
const DockItem leading = DockItem::zoneBoundary(DockZoneEdge::leading);
const DockItem trailing = DockItem::zoneBoundary(DockZoneEdge::trailing);

TEST(DockConfigurationStoredForm, round_trips_and_keeps_the_unreadable_items_out_of_the_list_and_in_their_places) {
    const DockConfiguration configuration{{A, leading, DockItem::app("a", "App"), trailing, Y}};
    // fromJson returns an optional, so a failed read also fails this comparison.
    EXPECT_EQ(DockConfiguration::fromJson(configuration.toJson()), configuration);

    const QJsonObject damaged = QJsonDocument::fromJson(R"({"pinnedItems":[
        {"folder":{"path":"/a","name":"A"}},
        {"nothingKnown":{}},
        {"widgetStack":{}},
        "not an object",
        {"appGroup":{"id":"g","name":"G","items":[{"app":{"bundleIdentifier":"a","name":"A"}},{"bad":1}]}},
        {"folder":{"path":"/b","name":"B"}},
        {"zoneBoundary":"sideways"},
        {"folder":{"path":"/c","name":"C"}}]})")
                                    .object();
    // Of the eight entries, those at 0, 5 and 7 are readable. The group at 4 has one good member
    // and one bad one, and is set aside whole instead of being read with a member missing.
    const auto read = DockConfiguration::fromJson(damaged);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pinnedItems, (Items{A, B, C}));
    EXPECT_EQ(read->toJson(), damaged);

    // Items taken out or added leave the unread ones after as many readable items as stood before them.
    DockConfiguration edited = *read;
    // Entries 1 to 4 had one readable item before them and entry 6 had two. With B as the sole
    // item left, 1 to 4 follow it, and 6, whose count can't be reached any more, goes to the end.
    edited.pinnedItems = {B};
    const QJsonArray written = edited.toJson().value("pinnedItems").toArray();
    const QJsonArray stored = damaged.value("pinnedItems").toArray();
    EXPECT_EQ(written, (QJsonArray{B.toJson(), stored[1], stored[2], stored[3], stored[4], stored[6]}));
}

// An item of no known kind is kept as it was read, whatever its member names hold: a NUL, bytes that are no UTF-8,
// characters from U+E000 up beside ones beyond U+FFFF, written raw in one text and escaped in the other.
struct KeptItemCase {
    const char* name;
    // Holds raw bytes with an explicit length, because a text may contain a NUL or invalid UTF-8.
    QByteArray text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It keeps failure output to the row name instead of a dump of the object's bytes.
void PrintTo(const KeptItemCase& c, std::ostream* os) {
    *os << c.name;
}

class DockConfigurationKeptItem : public ::testing::TestWithParam<KeptItemCase> {};

TEST_P(DockConfigurationKeptItem, saves_to_what_reads_back_as_the_same_configuration) {
    using Form = quayline::StoredForm<DockConfiguration>;
    // The conversion to QString replaces invalid UTF-8 with U+FFFD, so the comparison starts from
    // the text after that replacement and not from the raw bytes.
    const auto read = Form::fromStored(platform::PlistValue(QString::fromUtf8(GetParam().text)));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->unreadPinnedItems.size(), 1u);
    const auto saved = Form::toStored(*read);
    ASSERT_TRUE(saved);
    // Compares the second read with the first, not the two texts, so a different escaping or
    // member order in the saved text is allowed as long as it reads back equal.
    EXPECT_EQ(Form::fromStored(*saved), read) << saved->toString()->toStdString();
}

// The length 47 is needed because the first literal contains NUL bytes, at which a constructor
// without a length would stop. The other rows target ordering: in UTF-16 a character beyond U+FFFF
// starts with a surrogate and sorts before U+E000, but by code point it sorts after it. Two sort
// orders for member names would therefore disagree on these objects.
INSTANTIATE_TEST_SUITE_P(
    Texts, DockConfigurationKeptItem,
    ::testing::Values(
        KeptItemCase{
            "NulAndBytesThatAreNoUtf8",
            QByteArray("{\"pinnedItems\":[{\"\":{\"nd\x84\x00\":\"\",\"nd\xf1\x84\x84\x84\x00\":\"\"}}]}", 47)},
        KeptItemCase{"EscapedNames", R"({"pinnedItems":[{"x":{"\ue000":1,"\ud83d\ude00":2}}]})"},
        KeptItemCase{"RawNamesWrittenWithAnEscapedSlash",
                     "{\"pinnedItems\":[{\"x\":{\"a/\xee\x80\x80\":1,\"a/\xf0\x9f\x98\x80\":2}}]}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockConfigurationStoredForm, a_missing_or_non_array_list_fails) {
    QString error;
    EXPECT_EQ(DockConfiguration::fromJson(QJsonObject{}, &error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("Key not found: pinnedItems"));
    EXPECT_EQ(DockConfiguration::fromJson(QJsonObject{{"pinnedItems", 1}}, &error), std::nullopt);
    // An empty array is a valid list and gives an empty configuration, unlike a missing key.
    EXPECT_EQ(DockConfiguration::fromJson(QJsonObject{{"pinnedItems", QJsonArray{}}}), DockConfiguration{});
}

TEST(DockConfiguration, default_pinned_list) {
    const DockItem browser = DockItem::app("org.example.Browser", "Browser");
    EXPECT_EQ(
        DockConfiguration::defaultPinnedItems({browser}),
        (Items{DockItem::widgetStackReference("default-now-playing"), DockItem::widgetStackReference("default-weather"),
               leading, DockItem::app(platform::FileViewer::fileViewerBundleIdentifier(), "Files"), browser}));
    // Without native apps four items remain: two widget stacks, the leading boundary and the file
    // viewer. Index 3 is thus the file viewer, alone in the center zone.
    const Items withoutNative = DockConfiguration::defaultPinnedItems({});
    ASSERT_EQ(withoutNative.size(), 4u);
    const auto zones = DockConfiguration::splitZones(withoutNative);
    EXPECT_EQ(zones.leading.size(), 2u);
    EXPECT_EQ(zones.center, Items{withoutNative[3]});
}

struct SplitCase {
    const char* name;
    Items list;
    // Written in the order leading, center, trailing.
    DockConfiguration::Zones zones;
};

class DockZonesSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DockZonesSplit, split_gives_the_zones) {
    EXPECT_EQ(DockConfiguration::splitZones(GetParam().list), GetParam().zones);
}

// With the boundaries swapped, A stands before the leading boundary and goes to the leading zone,
// B stands after both and goes to the trailing one, and the center stays empty. Without boundaries
// everything belongs to the center. Further copies of a boundary neither move a zone's limit nor
// appear in a zone.
INSTANTIATE_TEST_SUITE_P(Lists, DockZonesSplit,
                         ::testing::Values(SplitCase{"all_three", {A, leading, B, trailing, C}, {{A}, {B}, {C}}},
                                           SplitCase{"no_boundaries", {A, B}, {{}, {A, B}, {}}},
                                           SplitCase{
                                               "boundaries_out_of_order", {trailing, A, leading, B}, {{A}, {}, {B}}},
                                           SplitCase{"repeated_boundaries_count_from_the_first",
                                                     {A, leading, B, leading, trailing, C, trailing},
                                                     {{A}, {B}, {C}}},
                                           SplitCase{"empty", {}, {}}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(DockZones, join_places_boundaries_only_for_non_empty_outer_zones_and_splits_back) {
    EXPECT_EQ(DockConfiguration::joinZones({}, {B}, {}), Items{B});
    // Both boundaries are written although the center is empty; without them A and C would read
    // back as center items.
    EXPECT_EQ(DockConfiguration::joinZones({A}, {}, {C}), (Items{A, leading, trailing, C}));
    const Items joined = DockConfiguration::joinZones({A}, {B, X}, {C});
    EXPECT_EQ(joined, (Items{A, leading, B, X, trailing, C}));
    EXPECT_EQ(DockConfiguration::splitZones(joined), (DockConfiguration::Zones{{A}, {B, X}, {C}}));
    // The end index is the position of the trailing boundary, here 4 after A, leading, B and X. A
    // list without that boundary ends its center at its size.
    EXPECT_EQ(DockConfiguration::centerZoneEndIndex(joined), 4u);
    EXPECT_EQ(DockConfiguration::centerZoneEndIndex({A, B}), 2u);
}

TEST(DockZones, placement_and_moves_keep_the_layout) {
    const Items list{A, leading, B, trailing, X, Y};
    EXPECT_EQ(DockConfiguration::zonePlacement(list, A.id()), DockZonePlacement::leading);
    EXPECT_EQ(DockConfiguration::zonePlacement(list, B.id()), DockZonePlacement::center);
    EXPECT_EQ(DockConfiguration::zonePlacement(list, Y.id()), DockZonePlacement::trailing);
    // An id that isn't in the list reports center, so this result alone doesn't prove that the
    // item exists.
    EXPECT_EQ(DockConfiguration::zonePlacement(list, "folder:/none"), DockZonePlacement::center);

    Items moved = list;
    // A joins the end of the center, and the leading boundary goes with the last leading item.
    DockConfiguration::moveItemToZone(moved, DockZonePlacement::center, A.id());
    EXPECT_EQ(moved, (Items{B, A, trailing, X, Y}));
    // An item entering the trailing zone is put at its front, next to the center, so B lands
    // before X and Y.
    DockConfiguration::moveItemToZone(moved, DockZonePlacement::trailing, B.id());
    EXPECT_EQ(moved, (Items{A, trailing, B, X, Y}));
    // The leading zone was empty, so its boundary is created again behind Y.
    DockConfiguration::moveItemToZone(moved, DockZonePlacement::leading, Y.id());
    EXPECT_EQ(moved, (Items{Y, leading, A, trailing, B, X}));

    // An unknown id must leave the list exactly as it was. Splitting and rejoining it anyway would
    // remove the repeated boundaries.
    const Items messy{leading, leading, A, trailing, trailing};
    Items untouched = messy;
    DockConfiguration::moveItemToZone(untouched, DockZonePlacement::leading, "folder:/none");
    EXPECT_EQ(untouched, messy);
}

TEST(DockConfigurationApps, finding_and_removing_apps) {
    const DockItem mail = DockItem::app("mail", "Mail");
    // Has no bundle identifier, so it is looked up by its name with the surrounding spaces
    // removed.
    const DockItem notes = DockItem::app("", " Notes ", std::nullopt, "/apps/notes.desktop");
    const DockItem group =
        DockItem::appGroup("g", "Group", {mail, DockItem::appGroup("deep", "Deep", {notes})}, "/i/g.png");
    Items list{group, mail, A, notes};

    // The group comes first in the list and wins over the top-level copy of the same app.
    EXPECT_EQ(DockConfiguration::appKeyLocation(list, "mail"),
              (DockConfiguration::AppKeyLocation{DockConfiguration::AppKeyLocation::Kind::group, "g", "Group"}));
    // The copy inside the nested group is passed over although it stands earlier: the location
    // search looks at direct members of a group, not deeper. Collecting the keys of the whole list
    // does descend into nested groups, as the allAppKeys check shows.
    EXPECT_EQ(DockConfiguration::appKeyLocation(list, "Notes").kind, DockConfiguration::AppKeyLocation::Kind::topLevel);
    EXPECT_EQ(DockConfiguration::appKeyLocation(list, "none"), DockConfiguration::AppKeyLocation{});
    EXPECT_EQ(DockConfiguration::appItem(list, "Notes"), notes);
    EXPECT_EQ(DockConfiguration::topLevelAppKeys(list), (QSet<QString>{"mail", "Notes"}));
    EXPECT_EQ(DockConfiguration::allAppKeys({group}), (QSet<QString>{"mail", "Notes"}));

    Items topLevelOnly = list;
    DockConfiguration::removeTopLevelApps(topLevelOnly, "mail");
    EXPECT_EQ(topLevelOnly, (Items{group, A, notes}));

    // Removing mail empties the group "solo", which vanishes and has its icon path returned. The
    // group "g" still holds the nested group, so it stays and its path isn't reported.
    Items everywhere = {DockItem::appGroup("solo", "Solo", {mail}, "/i/solo.png"), group, mail, A};
    EXPECT_EQ(DockConfiguration::removeAppEverywhere(everywhere, "mail"), QStringList{"/i/solo.png"});
    EXPECT_EQ(everywhere,
              (Items{DockItem::appGroup("g", "Group", {DockItem::appGroup("deep", "Deep", {notes})}, "/i/g.png"), A}));
}

TEST(DockConfigurationApps, moving_an_app_into_a_group) {
    const DockItem one = DockItem::app("one", "One");
    const DockItem m1 = DockItem::app("m1", "M1");
    const DockItem m2 = DockItem::app("m2", "M2");
    const DockItem m3 = DockItem::app("m3", "M3");
    Items list{DockItem::appGroup("p", "P", {one}, "/i/p.png"), DockItem::appGroup("q", "Q", {m1, m2, m3})};

    Items appended = list;
    // An index beyond the end, 99 for three members, appends. Taking out its single member
    // dissolves the group "p", whose icon path is the return value.
    EXPECT_EQ(DockConfiguration::moveAppIntoGroup(appended, "one", "appGroup:q", 99), QStringList{"/i/p.png"});
    EXPECT_EQ(appended, (Items{DockItem::appGroup("q", "Q", {m1, m2, m3, one})}));

    Items first = list;
    DockConfiguration::moveAppIntoGroup(first, "one", "appGroup:q", 0);
    EXPECT_EQ(first, (Items{DockItem::appGroup("q", "Q", {one, m1, m2, m3})}));

    // The target group and the app have to be checked before anything is taken out, otherwise an
    // unknown group would cost the app its place. Moving an app into the group it is already in
    // changes nothing either.
    Items unchanged = list;
    EXPECT_TRUE(DockConfiguration::moveAppIntoGroup(unchanged, "m1", "appGroup:q").isEmpty());
    EXPECT_TRUE(DockConfiguration::moveAppIntoGroup(unchanged, "one", "appGroup:none").isEmpty());
    EXPECT_TRUE(DockConfiguration::moveAppIntoGroup(unchanged, "nobody", "appGroup:q").isEmpty());
    EXPECT_EQ(unchanged, list);
}

TEST(DockConfigurationApps, removing_a_member_from_a_group) {
    const DockItem m1 = DockItem::app("m1", "M1");
    const DockItem m2 = DockItem::app("m2", "M2");
    Items list{A, DockItem::appGroup("g", "G", {m1, m2}, "/i/g.png"), B};
    // False means nothing was removed: first the app is no member, then the id belongs to a folder
    // instead of a group.
    EXPECT_FALSE(DockConfiguration::removeFromAppGroup(list, DockItem::app("x", "X"), "appGroup:g"));
    EXPECT_FALSE(DockConfiguration::removeFromAppGroup(list, m1, A.id()));
    EXPECT_TRUE(DockConfiguration::removeFromAppGroup(list, m1, "appGroup:g"));
    EXPECT_EQ(list, (Items{A, DockItem::appGroup("g", "G", {m2}, "/i/g.png"), B}));
    // A group with one member left is kept; removing that last member removes the group too.
    EXPECT_TRUE(DockConfiguration::removeFromAppGroup(list, m2, "appGroup:g"));
    EXPECT_EQ(list, (Items{A, B}));
}

TEST(DockLayoutEnumerations, zone_labels_and_edge_strips) {
    using Placement = quayline::OptionEnumeration<DockZonePlacement>;
    EXPECT_EQ(Placement::label(DockZonePlacement::leading), QStringLiteral("Leading Edge"));
    EXPECT_EQ(Placement::label(DockZonePlacement::center), QStringLiteral("Center"));
    // Parsing expects the exact raw value, so a capitalised spelling is rejected and gives no
    // edge.
    EXPECT_EQ(quayline::OptionEnumeration<DockZoneEdge>::fromRawValue(u"Trailing"), std::nullopt);

    // The strip is centered on the screen edge and reaches the given distance to both sides: for
    // the right edge at x = 100 and a distance of 1 it spans 99 to 101. Here y grows upwards, so
    // bottom lies at y = 0 and top at y = 50, the reverse of the usual Qt reading of a rectangle.
    const QRectF screen(0, 0, 100, 50);
    EXPECT_EQ(quayline::edgeStripRect(DockPosition::left, screen, 1), QRectF(-1, 0, 2, 50));
    EXPECT_EQ(quayline::edgeStripRect(DockPosition::right, screen, 1), QRectF(99, 0, 2, 50));
    EXPECT_EQ(quayline::edgeStripRect(DockPosition::bottom, screen, 2), QRectF(0, -2, 100, 4));
    EXPECT_EQ(quayline::edgeStripRect(DockPosition::top, screen, 2), QRectF(0, 48, 100, 4));
}

} // namespace
