/*
 * Covers a widget stack from its JSON form through the settings store to the titles and symbols
 * shown for it. Small helpers build stacks and parse JSON, and tables of cases drive the refusals
 * and the limits on the content scale. Stacks that hold just widget ids get fresh instances on
 * reading, which is why several tests compare instance ids across reads and after a save. One test
 * hands the stored library to a Python process, so the format is judged by a second JSON reader
 * too.
 */
#include "model/WidgetStackConfig.h"

#include "model/WidgetStackKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace quayline {
namespace {

// Malformed text yields an empty object, not an error. A refusal test fed by it would then pass
// because the id is missing, so the JSON in the tables must itself be valid.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Builds a stack with the fixed id "s" and one instance per type, in the order given. Instances
// come from WidgetInstance::make, so a type such as "clock" starts with its default settings,
// while "cpu" has none.
WidgetStackConfig stackOf(WidgetStackConfig::SlotSize size, std::initializer_list<const char*> types) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("s");
    stack.slotSize = size;
    for (const char* type : types)
        stack.widgetInstances.push_back(WidgetInstance::make(QString::fromLatin1(type)));
    return stack;
}

// Catalogue lookups as the widget framework installs them, for a few types.
class CatalogueLookups {
public:
    // The lookups are static state of WidgetStackConfig, shared by the whole process. A test must
    // keep this object alive for as long as it asks for titles or symbols.
    CatalogueLookups() {
        WidgetStackConfig::setCatalogueNameLookup([](const QString& typeId) -> std::optional<QString> {
            if (typeId == QLatin1String("clock")) return QStringLiteral("Clock");
            if (typeId == QLatin1String("battery")) return QStringLiteral("Battery");
            if (typeId == QLatin1String("weather")) return QStringLiteral("Weather");
            return std::nullopt;
        });
        // Just "clock" has a symbol here, while three types have names, so a test can reach the
        // symbol fallback with a type unknown to this lookup.
        WidgetStackConfig::setCatalogueSymbolLookup([](const QString& typeId) -> std::optional<QString> {
            if (typeId == QLatin1String("clock")) return QStringLiteral("clock");
            return std::nullopt;
        });
    }
    ~CatalogueLookups() {
        // Installs empty functions and does not put back earlier ones, so two of these objects
        // must not overlap: the first to go would take the lookups from the other.
        WidgetStackConfig::setCatalogueNameLookup({});
        WidgetStackConfig::setCatalogueSymbolLookup({});
    }
};

TEST(WidgetStackConfigTest, an_older_stack_with_only_widget_ids_reads_as_new_instances) {
    const QJsonObject stored = parse(R"({"id": "s", "slotSize": "single", "widgetIds": ["clock"]})");
    const auto first = WidgetStackConfig::fromJson(stored);
    const auto second = WidgetStackConfig::fromJson(stored);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->widgetInstances.size(), 1u);
    EXPECT_EQ(first->widgetInstances[0].typeId, QStringLiteral("clock"));
    EXPECT_EQ(first->widgetInstances[0].contentScale, 1.0);
    // The old form has no settings, so the type's defaults are filled in, just as for a new clock.
    EXPECT_EQ(first->widgetInstances[0].builtInSettings, BuiltInWidgetSettings(ClockSettings{}));
    EXPECT_TRUE(first->widgetInstances[0].options.empty());
    // Instance ids are made while reading, so two reads of the same text give different ids until
    // the result is written back.
    EXPECT_NE(first->widgetInstances[0].id, second->widgetInstances[0].id);
    // A missing activeIndex turns into 0, whereas a missing name or primaryIndex stays absent, so
    // the two kinds of member must not be treated alike.
    EXPECT_EQ(first->activeIndex, 0);
    EXPECT_FALSE(first->name);
    EXPECT_FALSE(first->primaryIndex);
}

TEST(WidgetStackConfigTest, instances_win_over_widget_ids_and_unknown_sizes_read_as_double) {
    // Both lists are present and disagree on purpose: widgetIds names "a" and "b", widgetInstances
    // holds a single clock. The result must have one widget, with nothing merged in from the ids.
    const auto stack = WidgetStackConfig::fromJson(parse(R"({"id": "s", "slotSize": "quad", "widgetIds": ["a", "b"],
        "widgetInstances": [{"id": "i1", "typeId": "clock", "options": {"variant": {"string": "x"}},
                             "builtInSettings": {"kind": "clock", "clock": {"use24Hour": true}}}],
        "activeIndex": 2, "primaryIndex": 0, "name": "Mine"})"));
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->slotSize, WidgetStackConfig::SlotSize::double_);
    ASSERT_EQ(stack->widgetIds(), QStringList{QStringLiteral("clock")});
    // Index 2 is kept although the stack has one instance. Decoding does not hold the index to the
    // list, so code that uses it has to check the range itself.
    EXPECT_EQ(stack->activeIndex, 2);
    EXPECT_EQ(stack->primaryIndex, 0);
    ASSERT_TRUE(stack->widgetInstances[0].builtInSettings);
    // The stored payload names just use24Hour, so a settings object may leave out its other
    // members and still decode.
    EXPECT_TRUE(stack->widgetInstances[0].builtInSettings->as<ClockSettings>()->use24Hour);
    EXPECT_EQ(stack->widgetInstances[0].options.at(QStringLiteral("variant")), WidgetOptionValue::fromString("x"));
    EXPECT_EQ(WidgetStackConfig::fromJson(stack->toJson()), stack);
}

TEST(WidgetStackConfigTest, sizes_read_by_their_exact_names_and_anything_else_as_double) {
    const std::pair<const char*, WidgetStackConfig::SlotSize> cases[] = {
        {"single", WidgetStackConfig::SlotSize::single},
        {"double", WidgetStackConfig::SlotSize::double_},
        {"triple", WidgetStackConfig::SlotSize::triple},
        {"quad", WidgetStackConfig::SlotSize::double_},
        {"Single", WidgetStackConfig::SlotSize::double_}};
    for (const auto& [raw, size] : cases) {
        // The empty widgetIds is needed: a stack with neither widget list is refused, and the
        // result is dereferenced on the next line without a check.
        QJsonObject object{{"id", "s"}, {"slotSize", raw}, {"widgetIds", QJsonArray()}};
        EXPECT_EQ(WidgetStackConfig::fromJson(object)->slotSize, size) << raw;
    }
}

// A JSON text that must be refused as a whole. Each row breaks one thing and is otherwise
// acceptable, so that the refusal can be put down to the member its name points to.
struct BadStack {
    const char* name;
    const char* json;
};

class WidgetStackDecodingFailureTest : public testing::TestWithParam<BadStack> {};

TEST_P(WidgetStackDecodingFailureTest, refuses_the_stack) {
    EXPECT_FALSE(WidgetStackConfig::fromJson(parse(GetParam().json)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetStackDecodingFailureTest,
    testing::Values(
        BadStack{"NoId", R"({"slotSize": "single", "widgetIds": []})"},
        BadStack{"SizeNotAString", R"({"id": "s", "slotSize": 1, "widgetIds": []})"},
        BadStack{"NoWidgets", R"({"id": "s", "slotSize": "single"})"},
        BadStack{"WidgetIdsNotStrings", R"({"id": "s", "slotSize": "single", "widgetIds": [1]})"},
        BadStack{"BadInstance", R"({"id": "s", "slotSize": "single", "widgetInstances": [{"id": "i"}]})"},
        BadStack{"FractionalIndex", R"({"id": "s", "slotSize": "single", "widgetIds": [], "activeIndex": 1.5})"},
        BadStack{"HugeIndex", R"({"id": "s", "slotSize": "single", "widgetIds": [], "primaryIndex": 1e300})"},
        BadStack{"ScaleNotANumber", R"({"id": "s", "slotSize": "single",
                        "widgetInstances": [{"id": "i", "typeId": "t", "contentScale": "big"}]})"},
        BadStack{"OptionOfTheWrongType", R"({"id": "s", "slotSize": "single",
                        "widgetInstances": [{"id": "i", "typeId": "t", "options": {"n": {"number": "5"}}}]})"},
        BadStack{"OptionsNotAnObject", R"({"id": "s", "slotSize": "single",
                        "widgetInstances": [{"id": "i", "typeId": "t", "options": []}]})"},
        BadStack{"SettingsOfNoKind", R"({"id": "s", "slotSize": "single",
                        "widgetInstances": [{"id": "i", "typeId": "clock", "builtInSettings": {"k": 1}}]})"},
        BadStack{"SettingsWithABadPayload", R"({"id": "s", "slotSize": "single", "widgetInstances": [{"id": "i",
                        "typeId": "clock", "builtInSettings": {"kind": "clock", "clock": {"showDate": 1}}}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetStackConfigTest, writes_widget_ids_always_and_leaves_absent_optionals_out) {
    // The pair is chosen for contrast: a clock has built-in settings and cpu has none, so one
    // stack shows the member both written and left out.
    WidgetStackConfig stack = stackOf(WidgetStackConfig::SlotSize::triple, {"clock", "cpu"});
    const QJsonObject json = stack.toJson();
    EXPECT_EQ(json.value("slotSize").toString(), QStringLiteral("triple"));
    // The ids repeat what the instances already say, in the same order, which keeps the older list
    // form available to its readers.
    EXPECT_EQ(json.value("widgetIds").toArray(), QJsonArray({"clock", "cpu"}));
    EXPECT_FALSE(json.contains("name"));
    EXPECT_FALSE(json.contains("primaryIndex"));
    const QJsonArray instances = json.value("widgetInstances").toArray();
    // An empty options map is left out, not written as {}, and must read back as empty for the
    // round trip at the end to hold.
    EXPECT_FALSE(instances.at(0).toObject().contains("options"));
    EXPECT_TRUE(instances.at(0).toObject().contains("builtInSettings"));
    EXPECT_FALSE(instances.at(1).toObject().contains("builtInSettings"));
    EXPECT_EQ(WidgetStackConfig::fromJson(json), stack);
}

TEST(WidgetStackConfigTest, an_instance_stored_without_settings_comes_back_with_its_types_defaults) {
    WidgetStackConfig stack = stackOf(WidgetStackConfig::SlotSize::single, {"weather", "battery"});
    // Puts the weather instance in a state that make would not give it, as if it had been stored
    // without settings.
    stack.widgetInstances[0].builtInSettings.reset();
    auto read = WidgetStackConfig::fromJson(stack.toJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->widgetInstances[0].builtInSettings, BuiltInWidgetSettings(WeatherSettings{}));
    // Battery has no built-in settings, so there is no default to fill in and the optional stays
    // empty.
    EXPECT_FALSE(read->widgetInstances[1].builtInSettings);
    // Taking the filled-in settings away again must give back the starting stack, which proves
    // that reading changed nothing else, instance ids included.
    read->widgetInstances[0].builtInSettings.reset();
    EXPECT_EQ(read, stack);
}

TEST(WidgetStackConfigTest, the_stored_library_is_one_json_text_per_stack_that_python_reads) {
    test::TemporarySettingsStore store;
    WidgetStackConfig named = stackOf(WidgetStackConfig::SlotSize::double_, {"clock", "cpu"});
    named.id = QStringLiteral("mine");
    // A letter outside ASCII, a slash and quotation marks: the name has to survive both JSON
    // escaping and the UTF-8 encoding.
    named.name = QStringLiteral("Désk / \"work\"");
    named.primaryIndex = 1;
    named.activeIndex = 1;
    named.widgetInstances[1].contentScale = 0.75;
    named.widgetInstances[1].options.insert_or_assign(QStringLiteral("cores"), WidgetOptionValue::fromNumber(4));
    // The counterpart to the full stack: no widgets, no name and no primary index, so the smallest
    // stored form is covered too.
    WidgetStackConfig bare = stackOf(WidgetStackConfig::SlotSize::single, {});
    SettingsStore::write(SettingsKeys::widgetStackLibrary(), {named, bare});

    // Reads the raw value under its plain key, past the typed key's decoding, because the test is
    // about the form on disk and not about what the model makes of it.
    const auto stored = store.domain().persistentValue(QStringLiteral("widgetStackLibrary"));
    ASSERT_TRUE(stored && stored->array());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("library.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const platform::PlistValue& text : *stored->array()) {
        ASSERT_TRUE(text.toString());
        // One stack per line works because the JSON text holds no raw line break. Indented output
        // would be cut into pieces by the line loop in the script.
        file.write(text.toString()->toUtf8() + '\n');
    }
    // Flushes the buffered text to disk before the other process opens the file. Without it the
    // script could see an empty or shortened file.
    file.close();
    // An independent reader: each line one JSON object; prints what a reader of the stored form relies on.
    QProcess python;
    // With -c the script's first argument is sys.argv[1], here the file name. Members read with
    // square brackets, such as widgetIds and contentScale, must exist or the script stops with an
    // error, while those read with get may be absent and come out as null.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys
out = []
for line in open(sys.argv[1], encoding="utf-8"):
    s = json.loads(line)
    out.append({"keys": sorted(s), "name": s.get("name"), "ids": s["widgetIds"], "primary": s.get("primaryIndex"),
                "instanceKeys": [sorted(i) for i in s["widgetInstances"]],
                "scales": [i["contentScale"] for i in s["widgetInstances"]],
                "options": [i.get("options") for i in s["widgetInstances"]],
                "clock": [i["builtInSettings"]["kind"] for i in s["widgetInstances"] if "builtInSettings" in i]})
print(json.dumps(out))
)"),
                                             file.fileName()});
    // Waits up to 30 seconds. It also fails if python3 could not be started, so this test needs
    // that program on the search path.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    // json.dumps escapes characters outside ASCII by default, so the accented name comes through
    // whatever encoding the process uses for its output.
    const QJsonArray read = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(read.size(), 2);
    const QJsonObject first = read[0].toObject();
    // The script sorts the keys, so this expected list is alphabetical and says nothing about the
    // order in the stored text.
    EXPECT_EQ(first.value("keys").toArray(),
              QJsonArray({"activeIndex", "id", "name", "primaryIndex", "slotSize", "widgetIds", "widgetInstances"}));
    EXPECT_EQ(first.value("name").toString(), QStringLiteral("Désk / \"work\""));
    EXPECT_EQ(first.value("ids").toArray(), QJsonArray({"clock", "cpu"}));
    EXPECT_EQ(first.value("primary").toInt(), 1);
    EXPECT_EQ(first.value("instanceKeys").toArray(),
              QJsonArray({QJsonArray({"builtInSettings", "contentScale", "id", "typeId"}),
                          QJsonArray({"contentScale", "id", "options", "typeId"})}));
    // The clock has no options member, which get turns into None and then null. The cpu options
    // show the wrapped form, where 4 is stored as {"number": 4}.
    EXPECT_EQ(first.value("options").toArray(),
              QJsonArray({QJsonValue(), QJsonObject{{"cores", QJsonObject{{"number", 4}}}}}));
    EXPECT_EQ(first.value("scales").toArray(), QJsonArray({1, 0.75}));
    // One entry for two widgets, because the script skips instances without built-in settings.
    EXPECT_EQ(first.value("clock").toArray(), QJsonArray({"clock"}));
    EXPECT_EQ(read[1].toObject().value("keys").toArray(),
              QJsonArray({"activeIndex", "id", "slotSize", "widgetIds", "widgetInstances"}));

    EXPECT_EQ(SettingsStore::read(SettingsKeys::widgetStackLibrary()), (std::vector{named, bare}));
}

TEST(WidgetStackConfigTest, a_migrated_stack_keeps_its_instance_ids_once_saved) {
    test::TemporarySettingsStore store;
    // The first entry is the older form with ids alone. The second has neither a size nor widgets
    // and cannot be decoded, but it must not take its neighbour down with it: one stack is left
    // out of two.
    store.domain().setValue(QStringLiteral("widgetStackLibrary"),
                            platform::PlistValue::Array{
                                QStringLiteral(R"({"id":"old","slotSize":"double","widgetIds":["clock","battery"]})"),
                                QStringLiteral(R"({"id":"broken"})")});
    const auto migrated = SettingsStore::read(SettingsKeys::widgetStackLibrary());
    ASSERT_EQ(migrated.size(), 1u);
    EXPECT_EQ(migrated[0].widgetIds(), (QStringList{"clock", "battery"}));
    // Reading does not write the new ids back, so a second read of the same old text makes others.
    // Whoever holds on to an instance id must save the library first.
    EXPECT_NE(SettingsStore::read(SettingsKeys::widgetStackLibrary())[0].widgetInstances[0].id,
              migrated[0].widgetInstances[0].id);

    // From here the instances themselves are stored, ids included, so repeated reads agree with
    // what was written.
    SettingsStore::write(SettingsKeys::widgetStackLibrary(), migrated);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::widgetStackLibrary()), migrated);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::widgetStackLibrary()), migrated);
}

TEST(WidgetStackConfigTest, titles_come_from_the_name_or_the_catalogue_names) {
    const CatalogueLookups lookups;
    WidgetStackConfig stack;
    EXPECT_EQ(stack.displayTitle(), QStringLiteral("Empty Stack"));
    EXPECT_EQ(stackOf(WidgetStackConfig::SlotSize::single, {"clock"}).generatedTitle(), QStringLiteral("Clock"));
    stack = stackOf(WidgetStackConfig::SlotSize::single, {"clock", "battery", "unknown"});
    EXPECT_EQ(stack.generatedTitle(), QStringLiteral("Clock + Battery + Widget"));
    stack = stackOf(WidgetStackConfig::SlotSize::single, {"clock", "battery", "weather", "clock", "x"});
    // Three widgets are all named, but with five the title names the first two and counts the
    // rest: 5 - 2 = 3 more. A type missing from the catalogue appears as "Widget" when it is
    // named.
    EXPECT_EQ(stack.generatedTitle(), QStringLiteral("Clock + Battery + 3 more"));
    // A name of nothing but white space counts as no name, so the generated title is used.
    // Otherwise the surrounding spaces are trimmed, as the next case shows.
    stack.name = QStringLiteral(" \n ");
    EXPECT_EQ(stack.displayTitle(), stack.generatedTitle());
    stack.name = QStringLiteral("  Focus ");
    EXPECT_EQ(stack.displayTitle(), QStringLiteral("Focus"));
}

TEST(WidgetStackConfigTest, the_symbol_is_the_first_widgets_or_a_fallback) {
    const CatalogueLookups lookups;
    EXPECT_EQ(stackOf(WidgetStackConfig::SlotSize::single, {}).iconSymbol(), QStringLiteral("square.dashed"));
    EXPECT_EQ(stackOf(WidgetStackConfig::SlotSize::single, {"clock", "x"}).iconSymbol(), QStringLiteral("clock"));
    // Only the first widget is asked. The clock in second place has a symbol, but the stack still
    // gets the general fallback, which differs from the one for an empty stack.
    EXPECT_EQ(stackOf(WidgetStackConfig::SlotSize::single, {"com.example.market", "clock"}).iconSymbol(),
              QStringLiteral("square.grid.2x2"));
}

TEST(WidgetStackConfigTest, the_library_defaults_to_the_four_built_in_stacks) {
    test::TemporarySettingsStore store;
    // Nothing has been written to this store, so the read returns the key's default value.
    const auto library = SettingsStore::read(SettingsKeys::widgetStackLibrary());
    QStringList ids, names, sizes;
    QList<QStringList> types;
    for (const auto& stack : library) {
        ids << stack.id;
        // A missing name turns into an empty string, so it shows up as a mismatch in the list
        // below instead of being dereferenced.
        names << stack.name.value_or(QString());
        sizes << WidgetStackConfig::slotSizeRawValue(stack.slotSize);
        types << stack.widgetIds();
        EXPECT_EQ(stack.activeIndex, 0);
        EXPECT_FALSE(stack.primaryIndex);
    }
    EXPECT_EQ(ids, (QStringList{"default-now-playing", "default-weather", "default-clock-battery", "default-trash"}));
    EXPECT_EQ(names, (QStringList{"Now Playing", "Weather", "Clock + Battery", "Trash"}));
    EXPECT_EQ(sizes, (QStringList{"single", "single", "double", "single"}));
    EXPECT_EQ(types, (QList<QStringList>{{"nowPlaying"}, {"weather"}, {"clock", "battery"}, {"trash"}}));
    EXPECT_EQ(library[2].widgetInstances[0].builtInSettings, BuiltInWidgetSettings(ClockSettings{}));
    ASSERT_TRUE(WidgetStackConfig::defaultStack(QStringLiteral("default-trash")));
    EXPECT_EQ(WidgetStackConfig::defaultStack(QStringLiteral("default-trash"))->widgetIds(), QStringList{"trash"});
    // The lookup covers the built-in stacks alone, and an id it does not know gives an empty
    // result.
    EXPECT_FALSE(WidgetStackConfig::defaultStack(QStringLiteral("mine")));

    // Once a library is stored it replaces the default completely: the three stacks left out here
    // must not come back on the next read.
    SettingsStore::write(SettingsKeys::widgetStackLibrary(), {library[3]});
    EXPECT_EQ(SettingsStore::read(SettingsKeys::widgetStackLibrary()), std::vector<WidgetStackConfig>{library[3]});
}

// The face's picture is drawn at the content scale: a number from outside is held to what the slider offers (0.5 to
// 1.5), and one that is not finite (only another writer's JSON value can be) reads as 1.
struct ContentScaleCase {
    const char* name;
    double stored;
    double read;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const ContentScaleCase& row, std::ostream* out) {
    *out << row.name;
}

class ContentScaleTest : public testing::TestWithParam<ContentScaleCase> {};

TEST_P(ContentScaleTest, reads_inside_the_sliders_range) {
    // Assembled as JSON objects and not parsed from text, because JSON text has no way to write
    // NaN and that row could not be expressed.
    const QJsonObject instance{{QStringLiteral("id"), QStringLiteral("i")},
                               {QStringLiteral("typeId"), QStringLiteral("clock")},
                               {QStringLiteral("contentScale"), GetParam().stored}};
    const auto stack =
        WidgetStackConfig::fromJson(QJsonObject{{QStringLiteral("id"), QStringLiteral("s")},
                                                {QStringLiteral("slotSize"), QStringLiteral("single")},
                                                {QStringLiteral("widgetInstances"), QJsonArray{instance}}});
    ASSERT_TRUE(stack);
    // Exact comparison is fine: 0.5, 0.75, 1 and 1.5 all have exact binary forms.
    EXPECT_EQ(stack->widgetInstances.at(0).contentScale, GetParam().read);
}

// 300 is cut to 1.5 and -4 is raised to 0.5, while 0.75 passes unchanged. 1e308 is huge but still
// finite, so it goes to the upper limit and not to 1 as NaN does.
INSTANTIATE_TEST_SUITE_P(Scales, ContentScaleTest,
                         testing::Values(ContentScaleCase{"Three_hundred", 300, 1.5},
                                         ContentScaleCase{"Near_the_limit", 1e308, 1.5},
                                         ContentScaleCase{"Not_a_number", std::nan(""), 1},
                                         ContentScaleCase{"Below", -4, 0.5}, ContentScaleCase{"Inside", 0.75, 0.75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetStackConfigTest, equality_takes_numbers_by_value_and_copies_are_independent) {
    WidgetStackConfig stack = stackOf(WidgetStackConfig::SlotSize::single, {"clock"});
    WidgetStackConfig copy = stack;
    // 0.0 and -0.0 compare equal but differ in their bits, so a hash taken over the raw bytes
    // would tell equal stacks apart. Both are set directly on the field, where the limits applied
    // on reading play no part.
    stack.widgetInstances[0].contentScale = 0.0;
    copy.widgetInstances[0].contentScale = -0.0;
    EXPECT_EQ(stack, copy);
    EXPECT_EQ(qHash(stack), qHash(copy));
    EXPECT_EQ(qHash(stack.widgetInstances[0]), qHash(copy.widgetInstances[0]));
    copy.widgetInstances[0].builtInSettings = BuiltInWidgetSettings(TrashSettings{});
    EXPECT_NE(stack, copy);
    // The original must still have its clock settings after the copy's were replaced, so no state
    // is shared between them.
    EXPECT_EQ(stack.widgetInstances[0].builtInSettings, BuiltInWidgetSettings(ClockSettings{}));
}

} // namespace
} // namespace quayline
