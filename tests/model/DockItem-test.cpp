/*
 * Checks the dock item value type from three sides: the ids and app keys its factories give, the
 * JSON an item is stored as and read back from, and facts derived from it, such as its flattened
 * apps. Tables of named rows drive many of the checks; a row's name becomes part of the test's
 * name, so it has to be unique in its table and made of letters, digits and underscores. The
 * reading tests pass literal text through one helper that makes a JSON object and another that
 * hands it to the reader.
 */
#include "model/DockItem.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using quayline::DockItem;

struct IdCase {
    const char* name;
    DockItem item;
    QString expectedId;
    std::optional<QString> expectedAppKey;
};

class DockItemIds : public ::testing::TestWithParam<IdCase> {};

TEST_P(DockItemIds, id_and_app_key_come_from_the_kind_and_its_key) {
    EXPECT_EQ(GetParam().item.id(), GetParam().expectedId);
    EXPECT_EQ(GetParam().item.appKey(), GetParam().expectedAppKey);
}

// An app's id takes the identifier, else the path, else the name as given; its app key takes the
// identifier, else the trimmed name, and skips the path. So the second row has the id
// app:/opt/scratch.desktop and the key Scratch, the trailing direction mark being trimmed as well.
// A path that is present but empty still beats the name and leaves the bare id app:.
INSTANTIATE_TEST_SUITE_P(
    Items, DockItemIds,
    ::testing::Values(
        IdCase{"app_with_identifier", DockItem::app("org.example.Mail", " Mail ", {}, "/x/mail.desktop"),
               "app:org.example.Mail", QStringLiteral("org.example.Mail")},
        IdCase{"app_without_identifier_uses_path_and_trimmed_name",
               DockItem::app("", " Scratch \u200E", {}, "/opt/scratch.desktop"), "app:/opt/scratch.desktop",
               QStringLiteral("Scratch")},
        IdCase{"app_without_identifier_or_path_keeps_the_untrimmed_name", DockItem::app("", " Scratch "),
               "app: Scratch ", QStringLiteral("Scratch")},
        IdCase{"app_with_empty_but_present_path", DockItem::app("", "Scratch", {}, QString()),
               "app:", QStringLiteral("Scratch")},
        IdCase{"folder", DockItem::folder("/home/u/Downloads", "Downloads"), "folder:/home/u/Downloads", std::nullopt},
        IdCase{"url", DockItem::url("https://example.org/", "Example"), "url:https://example.org/", std::nullopt},
        IdCase{"group", DockItem::appGroup("work", "Work", {DockItem::app("a", "A")}), "appGroup:work", std::nullopt},
        IdCase{"separator", DockItem::separator("5F0C"), "separator:5F0C", std::nullopt}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

// Equality looks at more than the id: both folders have the id folder:/srv, yet the differing
// names make them unequal. An id therefore cannot stand in for comparing items.
TEST(DockItem, folders_with_one_path_share_an_id_but_are_different_items) {
    const DockItem a = DockItem::folder("/srv", "Server");
    const DockItem b = DockItem::folder("/srv", "Files");
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_NE(DockItem::appGroup("g", "G", {DockItem::app("a", "A"), DockItem::app("b", "B")}),
              DockItem::appGroup("g", "G", {DockItem::app("b", "B"), DockItem::app("a", "A")}));
}

} // namespace

namespace {

using quayline::DockZoneEdge;

// Text that is not a JSON object gives an empty object without any failure here, so a slip in a
// literal shows up later as a mismatch or as an unknown case.
QJsonObject parsed(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

std::optional<DockItem> read(const char* text, QString* error = nullptr) {
    return DockItem::fromJson(parsed(text), error);
}

struct KindCase {
    const char* name;
    DockItem item;
    // Parsed before it is compared, so spacing and key order in the literal do not matter, while
    // the order inside an items array does.
    const char* expectedJson;
    const char* expectedId;
    const char* expectedTypeName;
};

class DockItemKinds : public ::testing::TestWithParam<KindCase> {};

// The fixed literal matters beside the round trip: a stored key renamed in both writer and reader
// would still round-trip, but JSON stored earlier would no longer read.
TEST_P(DockItemKinds, writes_its_stored_form_and_reads_back_equal) {
    const KindCase& c = GetParam();
    const QJsonObject json = c.item.toJson();
    EXPECT_EQ(json, parsed(c.expectedJson)) << QJsonDocument(json).toJson().constData();
    const auto readBack = DockItem::fromJson(json);
    EXPECT_EQ(readBack, c.item);
    // A failed EXPECT does not stop the test, so an empty optional has to be kept from being
    // dereferenced.
    if (readBack) {
        EXPECT_EQ(qHash(*readBack), qHash(c.item));
    }
    EXPECT_EQ(c.item.id(), QString::fromUtf8(c.expectedId));
    EXPECT_EQ(c.item.typeName(), QString::fromUtf8(c.expectedTypeName));
}

// Unset optional fields are left out of the JSON, whereas an empty bundleIdentifier is still
// written. The two anchors are stored as a key with true, and their fixed ids differ from that
// key: runningApps against runningAppsAnchor. The group row puts b before a, so it would notice
// members being sorted.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, DockItemKinds,
    ::testing::Values(
        KindCase{"bare_app", DockItem::app("", "Scratch"), R"({"app":{"bundleIdentifier":"","name":"Scratch"}})",
                 "app:Scratch", "App"},
        KindCase{"full_app", DockItem::app("org.example.Mail", "Mail", "/icons/m.png", "/apps/mail.desktop"),
                 R"({"app":{"bundleIdentifier":"org.example.Mail","name":"Mail","customIconPath":"/icons/m.png",
                    "applicationPath":"/apps/mail.desktop"}})",
                 "app:org.example.Mail", "App"},
        KindCase{"folder", DockItem::folder("/home/u/Downloads", "Downloads", "/icons/d.png"),
                 R"({"folder":{"path":"/home/u/Downloads","name":"Downloads","customIconPath":"/icons/d.png"}})",
                 "folder:/home/u/Downloads", "Folder"},
        KindCase{"file", DockItem::file("/home/u/a.txt", "a.txt"),
                 R"({"file":{"path":"/home/u/a.txt","name":"a.txt"}})", "file:/home/u/a.txt", "File"},
        KindCase{"url", DockItem::url("https://example.org/", "Example", "globe"),
                 R"({"url":{"urlString":"https://example.org/","name":"Example","iconName":"globe"}})",
                 "url:https://example.org/", "URL"},
        KindCase{"group_keeps_member_order",
                 DockItem::appGroup("work", "Work",
                                    {DockItem::app("b", "B"), DockItem::appGroup("inner", "Inner", {}),
                                     DockItem::app("a", "A")},
                                    "/icons/g.png"),
                 R"({"appGroup":{"id":"work","name":"Work","customIconPath":"/icons/g.png","items":[
                    {"app":{"bundleIdentifier":"b","name":"B"}},{"appGroup":{"id":"inner","name":"Inner","items":[]}},
                    {"app":{"bundleIdentifier":"a","name":"A"}}]}})",
                 "appGroup:work", "App Group"},
        KindCase{"separator", DockItem::separator("S1"), R"({"separator":{"id":"S1"}})", "separator:S1", "Separator"},
        KindCase{"spacer", DockItem::spacer("P1"), R"({"spacer":{"id":"P1"}})", "spacer:P1", "Spacer"},
        KindCase{"widget_stack", DockItem::widgetStackReference("default-weather"),
                 R"({"widgetStack":{"id":"default-weather"}})", "widgetStack:default-weather", "Widget Stack"},
        KindCase{"running_apps", DockItem::runningAppsAnchor(), R"({"runningApps":true})", "runningAppsAnchor",
                 "Running Apps"},
        KindCase{"handoff", DockItem::handoffAnchor(), R"({"handoff":true})", "handoffAnchor", "Handoff"},
        KindCase{"leading_boundary", DockItem::zoneBoundary(DockZoneEdge::leading), R"({"zoneBoundary":"leading"})",
                 "zoneBoundary:leading", "Leading Edge"},
        KindCase{"trailing_boundary", DockItem::zoneBoundary(DockZoneEdge::trailing), R"({"zoneBoundary":"trailing"})",
                 "zoneBoundary:trailing", "Trailing Edge"}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Which key comes first is the reader's own order, not the text's: folder is written first here
// and app still wins. QJsonObject does not keep the text's order.
TEST(DockItemReading, the_first_case_key_present_wins) {
    EXPECT_EQ(read(R"({"folder":{"path":"/f","name":"F"},"app":{"bundleIdentifier":"a","name":"A"}})"),
              DockItem::app("a", "A"));
    // The later key's value is not looked at, even when it could not be read.
    EXPECT_EQ(read(R"({"app":{"bundleIdentifier":"a","name":"A"},"folder":42})"), DockItem::app("a", "A"));
    // For the anchors the key's presence is enough: false and null give the same item as true, and
    // the unknown key beside it is ignored.
    EXPECT_EQ(read(R"({"runningApps":false})"), DockItem::runningAppsAnchor());
    EXPECT_EQ(read(R"({"handoff":null,"extra":1})"), DockItem::handoffAnchor());
}

struct FailureCase {
    const char* name;
    const char* json;
    const char* expectedError; // empty: any error
};

class DockItemReadingFailures : public ::testing::TestWithParam<FailureCase> {};

// A failed read has to give no item and also fill in the message; its exact wording is compared
// just for rows that name it.
TEST_P(DockItemReadingFailures, fail_with_a_clear_error) {
    QString error;
    EXPECT_EQ(read(GetParam().json, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    // An empty literal starts with its terminating zero, so this is false for rows that accept any
    // message.
    if (*GetParam().expectedError) {
        EXPECT_EQ(error, QString::fromUtf8(GetParam().expectedError));
    }
}

// Reading does not repair: one unknown member fails the whole group, so the valid app beside it
// does not come back as a smaller group. The number 3 is not converted to a name, and edges match
// by exact case, so Leading is refused where leading reads.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DockItemReadingFailures,
    ::testing::Values(FailureCase{"empty_object", "{}", "Unknown dock item case"},
                      FailureCase{"foreign_key_only", R"({"widget":{"id":"x"}})", "Unknown dock item case"},
                      FailureCase{"widget_stack_without_id", R"({"widgetStack":{}})", ""},
                      FailureCase{"app_without_name", R"({"app":{"bundleIdentifier":"a"}})", ""},
                      FailureCase{"name_of_wrong_type", R"({"file":{"path":"/f","name":3}})", ""},
                      FailureCase{"case_value_not_an_object", R"({"folder":"/f"})", ""},
                      FailureCase{"items_not_an_array", R"({"appGroup":{"id":"g","name":"G","items":{}}})", ""},
                      FailureCase{"group_with_an_unknown_member",
                                  R"({"appGroup":{"id":"g","name":"G","items":[{"app":{"bundleIdentifier":"a",
                                     "name":"A"}},{"mystery":true}]}})",
                                  ""},
                      FailureCase{"boundary_not_a_string", R"({"zoneBoundary":1})", ""},
                      FailureCase{"boundary_with_unknown_edge", R"({"zoneBoundary":"Leading"})", ""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The null icon path and the unknown key both vanish on the way through, so less is written back
// than was read.
TEST(DockItemReading, null_optionals_read_as_absent_and_are_not_written_back) {
    const auto item = read(R"({"app":{"bundleIdentifier":"","name":"N","customIconPath":null,"other":1}})");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->customIconPath, std::nullopt);
    EXPECT_EQ(item->toJson(), parsed(R"({"app":{"bundleIdentifier":"","name":"N"}})"));
}

TEST(DockItemReading, separators_without_id_get_a_fresh_uuid_each_time) {
    const auto first = read(R"({"separator":{}})");
    const auto second = read(R"({"separator":{"id":null}})");
    const auto spacer = read(R"({"spacer":{}})");
    ASSERT_TRUE(first && second && spacer);
    EXPECT_EQ(spacer->kind, DockItem::Kind::spacer);
    // Upper-case digits without braces are part of the expected form; QUuid's default text,
    // lower-case and in braces, would not match.
    const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(first->itemId).hasMatch()) << first->itemId.toStdString();
    EXPECT_NE(first->itemId, second->itemId);
}

TEST(DockItem, derived_facts) {
    const DockItem boundary = DockItem::zoneBoundary(DockZoneEdge::trailing);
    EXPECT_EQ(boundary.displayName(), QString());
    EXPECT_EQ(DockItem::widgetStackReference("nowhere").displayName(), QStringLiteral("Widget Stack"));
    EXPECT_EQ(DockItem::app("", " Pad ").displayName(), QStringLiteral(" Pad "));
    // An empty identifier is stored as such but reported as absent.
    EXPECT_EQ(DockItem::app("", "Pad").appBundleIdentifier(), std::nullopt);
    EXPECT_EQ(DockItem::app("x.y", "Pad").appBundleIdentifier(), QStringLiteral("x.y"));

    const DockItem separator = DockItem::separator("s");
    // A separator takes no icon, so it comes back unchanged instead of failing.
    EXPECT_EQ(separator.withCustomIconPath(QStringLiteral("/i.png")), separator);
    const DockItem group = DockItem::appGroup("g", "G", {DockItem::app("a", "A")});
    const DockItem iconned = group.withCustomIconPath(QStringLiteral("/i.png"));
    EXPECT_EQ(iconned.customIconPath, QStringLiteral("/i.png"));
    EXPECT_EQ(iconned.items, group.items);
    // The icon was set on a copy, so group still has none; passing std::nullopt takes it off again
    // and gives an equal item back.
    EXPECT_EQ(iconned.withCustomIconPath(std::nullopt), group);

    const DockItem nested =
        DockItem::appGroup("outer", "Outer",
                           {DockItem::app("a", "A"), DockItem::folder("/f", "F"),
                            DockItem::appGroup("inner", "Inner", {DockItem::app("", " B "), DockItem::app("c", "C")})});
    // Depth first in member order: a from its identifier, nothing for the folder, then inner gives
    // B, the trimmed name of an app without identifier, and c.
    EXPECT_EQ(nested.nestedAppKeys(), (QStringList{"a", "B", "c"}));
    EXPECT_TRUE(DockItem::folder("/f", "F").nestedAppKeys().isEmpty());
    // The apps themselves, flattened out of nested groups in member order; the folder is left out.
    EXPECT_EQ(nested.appItems(),
              (std::vector<DockItem>{DockItem::app("a", "A"), DockItem::app("", " B "), DockItem::app("c", "C")}));
    EXPECT_EQ(DockItem::app("a", "A").appItems(), std::vector<DockItem>{DockItem::app("a", "A")});
    EXPECT_TRUE(DockItem::folder("/f", "F").appItems().empty());
    EXPECT_TRUE(DockItem::appGroup("e", "E", {}).appItems().empty());
}

} // namespace
