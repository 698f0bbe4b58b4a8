/*
 * Checks hiding, restoring, moving and importing the native Dock against a simulated desktop whose
 * Dock keeps its preferences as a dictionary and logs the commands it receives. The fixture-based
 * tests seed that dictionary or point the Dock at a property list, call the functions with a
 * platform, then compare the dictionary, the log or the returned items. Hiding leaves the previous
 * autohide value in the settings store and restoring takes it from there, so the two share state
 * beyond the Dock and their order matters. The parameterised suites cover the text and tile
 * parsing case by case.
 */
#include "app/SystemDockPreferences.h"

#include "platform/PropertyListCoding.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/x11/X11SystemDock.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUuid>

namespace {

using namespace quayline;
using platform::PlistValue;
using Dictionary = PlistValue::Dictionary;
using Array = PlistValue::Array;

// APP_FIXTURES must be a string literal at compile time, because QStringLiteral builds its data
// from the literal itself.
const QString fixtures = QStringLiteral(APP_FIXTURES);

// `name` becomes the test's suffix, so it must be unique within the suite and free of spaces and
// punctuation. `reading` tells an absent preference (std::nullopt) from one that reads as empty
// text.
struct DelayCase {
    const char* name;
    std::optional<QString> reading;
    bool keepsItHidden;
};

class NativeDockAutohideDelay : public ::testing::TestWithParam<DelayCase> {};

// The limit is inclusive and compared as a number: "1000" and "1e3" pass, "999.5" does not.
TEST_P(NativeDockAutohideDelay, counts_as_hidden_only_from_1000_up) {
    EXPECT_EQ(nativeDockAutohideDelayKeepsItHidden(GetParam().reading), GetParam().keepsItHidden);
}

// The whole text must be a number, so "1000s" and " 1000" are refused rather than read up to the
// first odd character. Padding around a stored value is stripped earlier, by
// readNativeDockPreference, which is why " 2000\n" counts as hidden in the reading cases further
// down.
INSTANTIATE_TEST_SUITE_P(Readings, NativeDockAutohideDelay,
                         ::testing::Values(DelayCase{"Integer1000", QStringLiteral("1000"), true},
                                           DelayCase{"Real1000", QStringLiteral("1000.0"), true},
                                           DelayCase{"Above", QStringLiteral("1500"), true},
                                           DelayCase{"Exponent", QStringLiteral("1e3"), true},
                                           DelayCase{"JustBelow", QStringLiteral("999.5"), false},
                                           DelayCase{"NotANumber", QStringLiteral("soon"), false},
                                           DelayCase{"TrailingText", QStringLiteral("1000s"), false},
                                           DelayCase{"LeadingSpace", QStringLiteral(" 1000"), false},
                                           DelayCase{"Empty", QString(), false},
                                           DelayCase{"Missing", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// GoogleTest builds a fresh fixture for each test, so the Dock's command log and restart count
// start from zero every time.
class SystemDockTest : public ::testing::Test {
protected:
    // The cast is unchecked and relies on m_desktop's platform holding the simulated Dock. A test
    // that builds its own Platform must not expect this accessor to reach that platform's Dock.
    platform::sim::SimSystemDock& dock() {
        return static_cast<platform::sim::SimSystemDock&>(m_desktop.platform().systemDock());
    }
    platform::Platform& platform() { return m_desktop.platform(); }
    QString applicationsFolder() const { return m_desktop.fileLocations().roots().dataHome + "/applications"; }

    // A desktop entry in the simulated desktop's application folder; its path.
    QString addApplication(const QString& id, const std::optional<QString>& name) {
        QDir().mkpath(applicationsFolder());
        const QString path = applicationsFolder() + "/" + id + ".desktop";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text = "[Desktop Entry]\nType=Application\nExec=/usr/bin/true\n";
        // Without a name the entry has no Name line at all, which makes the display name fall back
        // to the id: "org.example.Unnamed" in the factory layout test.
        if (name) text += "Name=" + name->toUtf8() + "\n";
        file.write(text);
        // The QFile is closed and flushed as it goes out of scope here, so the entry is complete
        // on disk before the caller uses the path.
        return path;
    }

    QString writePropertyList(const QString& fileName, const Dictionary& contents) {
        const QString path = m_desktop.fileLocations().roots().tmpRoot + "/" + fileName;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*platform::PropertyListCoding::encodeBinary(PlistValue(contents)));
        return path;
    }

    platform::sim::SimDesktop m_desktop;
    // SettingsStore::read and write are static and name no store, so the temporary one has to live
    // as long as the test that uses them.
    test::TemporarySettingsStore m_store;
};

// Leaving out `tileType` omits the key instead of storing an empty one; app tiles built that way
// still convert in the tests below.
Dictionary tile(Dictionary tileData, std::optional<QString> tileType = std::nullopt) {
    Dictionary tile{{"tile-data", PlistValue(std::move(tileData))}};
    if (tileType) tile["tile-type"] = *tileType;
    return tile;
}

// The default of 15 marks `location` as a URL. std::nullopt leaves the type key out and another
// number, such as 0, is stored as given; in both cases `location` is read as a plain path.
Dictionary fileData(const QString& location, std::optional<int> urlType = 15) {
    Dictionary data{{"_CFURLString", location}};
    if (urlType) data["_CFURLStringType"] = *urlType;
    return data;
}

TEST_F(SystemDockTest, hiding_remembers_autohide_off_and_restoring_brings_the_dock_back_at_once) {
    // The orientation has nothing to do with hiding; it is there to show that unrelated keys
    // survive both operations.
    dock().setDomain({{"autohide", false}, {"orientation", "left"}});

    hideNativeDock(platform());

    // Hiding has to read autohide before it writes true, or the user's "off" would be lost.
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::nativeDockWasAutohidden()));
    EXPECT_EQ(
        dock().domain(),
        (Dictionary{{"autohide", true}, {"autohide-delay", 1000.0}, {"no-bouncing", true}, {"orientation", "left"}}));
    EXPECT_EQ(dock().commands(),
              QStringList({"write autohide", "write autohide-delay", "write no-bouncing", "restart"}));
    // The delay is stored as the real 1000.0 but reads back as "1000", and that text must still
    // pass the hidden check.
    EXPECT_EQ(readNativeDockPreference(platform(), "autohide-delay"), QStringLiteral("1000"));
    EXPECT_TRUE(nativeDockAutohideDelayKeepsItHidden(readNativeDockPreference(platform(), "autohide-delay")));

    restoreNativeDock(platform());

    // Restoring removes the two keys that hiding added instead of writing neutral values, so the
    // domain equals the one set at the start.
    EXPECT_EQ(dock().domain(), (Dictionary{{"autohide", false}, {"orientation", "left"}}));
    // The log is cumulative: the first four entries belong to hiding, so mid(4) leaves those of
    // restoring.
    EXPECT_EQ(dock().commands().mid(4),
              QStringList({"remove autohide-delay", "remove no-bouncing", "write autohide", "restart"}));
    EXPECT_EQ(dock().restartCount(), 2);
}

TEST_F(SystemDockTest, hiding_twice_remembers_autohide_on_so_restoring_leaves_it_on) {
    hideNativeDock(platform());
    // The second call finds the autohide that the first one wrote and remembers that, replacing
    // the "off" recorded for the empty domain.
    hideNativeDock(platform());
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::nativeDockWasAutohidden()));

    restoreNativeDock(platform());

    EXPECT_EQ(dock().domain(), (Dictionary{{"autohide", true}}));
    // Restoring does not forget the remembered choice.
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::nativeDockWasAutohidden()));
}

TEST_F(SystemDockTest, moving_the_dock_writes_its_orientation_and_restarts_it) {
    for (NativeDockPosition position : OptionEnumeration<NativeDockPosition>::allCases()) {
        setNativeDockOrientation(platform(), position);
        EXPECT_EQ(readNativeDockPreference(platform(), "orientation"),
                  OptionEnumeration<NativeDockPosition>::rawValue(position));
    }
    // One restart per position, so adding a case to NativeDockPosition changes this number.
    EXPECT_EQ(dock().restartCount(), 3);
    EXPECT_EQ(OptionEnumeration<NativeDockPosition>::fromRawValue(u"top"), std::nullopt);
}

TEST_F(SystemDockTest, commands_that_fail_change_nothing_and_the_rest_still_run) {
    // Both values would show a command that took effect: hiding would turn no-bouncing to true and
    // restoring would remove it.
    dock().setDomain({{"autohide", true}, {"no-bouncing", false}});
    dock().setCommandsFail(true);

    hideNativeDock(platform());
    restoreNativeDock(platform());

    // Reading still works while commands fail, so the existing autohide is remembered.
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::nativeDockWasAutohidden()));
    EXPECT_EQ(dock().domain(), (Dictionary{{"autohide", true}, {"no-bouncing", false}}));
    // Failed commands are logged too: four from hiding and four from restoring, with no early stop
    // after the first failure. The restart count, in contrast, leaves failed restarts out.
    EXPECT_EQ(dock().commands().size(), 8);
    EXPECT_EQ(dock().commands().last(), QStringLiteral("restart"));
    EXPECT_EQ(dock().restartCount(), 0);
}

// `stored` is the value in the domain, with std::nullopt leaving the key unset; `text` is the
// expected reading, with std::nullopt meaning no value.
struct ReadingCase {
    const char* name;
    std::optional<PlistValue> stored;
    std::optional<QString> text;
    bool keepsItHidden;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class NativeDockPreferenceReading : public SystemDockTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(NativeDockPreferenceReading, reads_as_the_dock_prints_it) {
    if (GetParam().stored) dock().setDomain({{"autohide-delay", *GetParam().stored}});
    const auto text = readNativeDockPreference(platform(), "autohide-delay");
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(nativeDockAutohideDelayKeepsItHidden(text), GetParam().keepsItHidden);
}

// Whole reals lose their fraction (999.0 reads "999") and text is trimmed, so " \n" has nothing
// left and counts as missing. A boolean true reads "1", which is a number but far below 1000.
INSTANTIATE_TEST_SUITE_P(
    Values, NativeDockPreferenceReading,
    ::testing::Values(ReadingCase{"TheHidingDelay", PlistValue(1000.0), QStringLiteral("1000"), true},
                      ReadingCase{"IntegerAbove", PlistValue(1500), QStringLiteral("1500"), true},
                      ReadingCase{"RealBelow", PlistValue(999.0), QStringLiteral("999"), false},
                      ReadingCase{"Fraction", PlistValue(0.5), QStringLiteral("0.5"), false},
                      ReadingCase{"Text", PlistValue("soon"), QStringLiteral("soon"), false},
                      ReadingCase{"PaddedText", PlistValue(" 2000\n"), QStringLiteral("2000"), true},
                      ReadingCase{"Blank", PlistValue(" \n"), std::nullopt, false},
                      ReadingCase{"Boolean", PlistValue(true), QStringLiteral("1"), false},
                      ReadingCase{"Missing", std::nullopt, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The separator's id is new on every import: checked apart, then blanked.
std::vector<DockItem> withSeparatorIdsChecked(std::vector<DockItem> items) {
    for (DockItem& item : items) {
        if (item.kind != DockItem::Kind::separator) continue;
        // QUuid::fromString gives a null id for text it cannot parse, so this rejects empty and
        // malformed ids alike.
        EXPECT_FALSE(QUuid::fromString(item.itemId).isNull()) << item.itemId.toStdString();
        item.itemId.clear();
    }
    return items;
}

class NativeDockImport : public SystemDockTest, public ::testing::WithParamInterface<const char*> {};

// The XML and the binary fixture must give the same list, in this order: Finder, the apps, one
// separator, then the other tiles.
TEST_P(NativeDockImport, gives_finder_the_pinned_apps_a_separator_and_the_other_tiles_that_convert) {
    const QString finderPath = addApplication("com.apple.finder", QStringLiteral("Files"));
    dock().setUserPreferencesFile(fixtures + "/" + GetParam());

    const std::vector<DockItem> expected{
        DockItem::app("com.apple.finder", "Files", std::nullopt, finderPath),
        DockItem::app("org.example.Browser", "Browser", std::nullopt,
                      "/usr/share/applications/org.example.Browser.desktop"),
        DockItem::app("", "Scripts", std::nullopt, "/opt/tools/scripts.desktop"),
        // An empty label and no application at the location: no name.
        DockItem::app("org.example.Notes", "", std::nullopt, "/nonexistent/applications/org.example.Notes.desktop"),
        DockItem::separator(QString()),
        DockItem::url("https://wiki.example.org/", "Project Wiki"),
        DockItem::url("https://example.org/status", "https://example.org/status"),
        DockItem::folder("/home/user/Downloads", "Downloads"),
        DockItem::folder("/home/user/Projects", "Projects"),
        DockItem::file("/home/user/Documents/Report Q3.pdf", "Report Q3.pdf"),
        DockItem::file("/home/user/Notes.txt", "Notes.txt"),
    };
    EXPECT_EQ(withSeparatorIdsChecked(importNativeDockItems(platform())), expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NativeDockImport,
                         ::testing::Values("NativeDock.xml.plist", "NativeDock.binary.plist"), [](const auto& info) {
                             // "NativeDock." is 11 characters long, so the three from index 11 are
                             // "xml" or "bin". The file name itself cannot be the suffix because
                             // GoogleTest does not allow dots in test names.
                             return std::string(info.param).substr(11, 3) == "xml" ? "Xml" : "Binary";
                         });

TEST_F(SystemDockTest, import_without_other_tiles_has_no_separator) {
    dock().setUserPreferencesFile(fixtures + "/NativeDockAppsOnly.binary.plist");
    // No entry for com.apple.finder was added here, so Finder is absent as well and the app stands
    // alone.
    EXPECT_EQ(importNativeDockItems(platform()),
              std::vector<DockItem>{DockItem::app("org.example.Browser", "Browser", std::nullopt,
                                                  "/usr/share/applications/org.example.Browser.desktop")});
}

TEST_F(SystemDockTest, import_without_a_readable_property_list_gives_finder_alone) {
    dock().setUserPreferencesFile(m_desktop.fileLocations().roots().tmpRoot + "/missing.plist");
    // Finder comes from its desktop entry, which does not exist yet, so even that item is missing.
    EXPECT_TRUE(importNativeDockItems(platform()).empty());

    const QString damaged = m_desktop.fileLocations().roots().tmpRoot + "/damaged.plist";
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text begins with the binary property list signature but has no valid body, so it looks
    // like the right format and fails while being decoded.
    file.write("bplist00 not really");
    // The file object stays in scope during the import, so it must be closed explicitly for the
    // bytes to be on disk by then.
    file.close();
    dock().setUserPreferencesFile(damaged);
    const QString finderPath = addApplication("com.apple.finder", QStringLiteral("Files"));
    EXPECT_EQ(importNativeDockItems(platform()),
              std::vector<DockItem>{DockItem::app("com.apple.finder", "Files", std::nullopt, finderPath)});
}

// An empty "file-label" counts as no label, and the name then comes from the Name line of the
// desktop entry.
TEST_F(SystemDockTest, an_app_tile_without_a_label_takes_the_applications_display_name) {
    const QString editor = addApplication("org.example.Editor", QStringLiteral("Text Editor"));
    Dictionary data{{"bundle-identifier", "org.example.Editor"},
                    {"file-label", ""},
                    {"file-data", fileData(QUrl::fromLocalFile(editor).toString())}};
    dock().setUserPreferencesFile(writePropertyList("dock.plist", {{"persistent-apps", Array{tile(data)}}}));

    EXPECT_EQ(importNativeDockItems(platform()),
              std::vector<DockItem>{DockItem::app("org.example.Editor", "Text Editor", std::nullopt, editor)});
}

TEST_F(SystemDockTest, factory_layout_gives_the_app_tiles_that_open_as_applications_without_finder) {
    const QString mail = addApplication("org.example.Mail", QStringLiteral("Mail"));
    const QString terminal = addApplication("org.example.Terminal", QStringLiteral("Terminal"));
    const QString unnamed = addApplication("org.example.Unnamed", std::nullopt);
    const QString finder = addApplication("com.apple.finder", QStringLiteral("Files"));
    // Nine tiles give three items. The first three open as Mail, Terminal and Unnamed. The fourth
    // is a file URL taken as a path, so Terminal is not listed twice; Finder is dropped although
    // its entry exists; the Gone entry has no file. The last three have text that is no file URL,
    // a "file-data" that is not a dictionary, and no "tile-data" at all.
    const Array tiles{
        tile({{"file-data", fileData(QUrl::fromLocalFile(mail).toString())}}),
        // Without a URL type of 15 the text is a path.
        tile({{"file-data", fileData(terminal, std::nullopt)}}),
        tile({{"file-data", fileData(unnamed, 0)}}),
        tile({{"file-data", fileData(QUrl::fromLocalFile(terminal).toString(), std::nullopt)}}),
        tile({{"file-data", fileData(finder, std::nullopt)}}),
        tile({{"file-data", fileData(applicationsFolder() + "/org.example.Gone.desktop", std::nullopt)}}),
        tile({{"file-data", fileData("not a url")}}),
        tile({{"file-data", PlistValue("file:///elsewhere")}}),
        Dictionary{{"tile-type", "file-tile"}},
    };
    dock().setFactoryLayoutFile(writePropertyList("default.plist", {{"persistent-apps", tiles}}));

    EXPECT_EQ(
        nativeDockDefaultAppItems(platform()),
        (std::vector<DockItem>{DockItem::app("org.example.Mail", "Mail", std::nullopt, mail),
                               DockItem::app("org.example.Terminal", "Terminal", std::nullopt, terminal),
                               DockItem::app("org.example.Unnamed", "org.example.Unnamed", std::nullopt, unnamed)}));

    dock().setFactoryLayoutFile(applicationsFolder() + "/missing.plist");
    EXPECT_TRUE(nativeDockDefaultAppItems(platform()).empty());
}

// `tiles` is the expected number of tiles, and applies to both the app list and the list of other
// tiles.
struct TileListCase {
    const char* name;
    std::optional<Dictionary> preferences;
    std::size_t tiles;
};

class NativeDockTileLists : public ::testing::TestWithParam<TileListCase> {};

TEST_P(NativeDockTileLists, read_only_arrays_of_dictionaries) {
    EXPECT_EQ(nativeDockPersistentApps(GetParam().preferences).size(), GetParam().tiles);
    // The same preferences are copied with "persistent-apps" renamed to "persistent-others", so
    // one table of cases serves both readers.
    std::optional<Dictionary> others;
    if (const auto& preferences = GetParam().preferences) {
        // Creates an empty dictionary first, so that the MissingKey case stays distinct from
        // having no dictionary at all.
        others.emplace();
        for (const auto& [key, value] : *preferences)
            (*others)[key == "persistent-apps" ? QStringLiteral("persistent-others") : key] = value;
    }
    EXPECT_EQ(nativeDockPersistentOthers(others).size(), GetParam().tiles);
}

// A single element that is not a dictionary empties the whole list instead of being skipped: a
// dictionary beside "x" gives 0, not 1. The content of a tile is not judged here, so an empty
// dictionary still counts.
INSTANTIATE_TEST_SUITE_P(
    Preferences, NativeDockTileLists,
    ::testing::Values(
        TileListCase{"NoDictionary", std::nullopt, 0}, TileListCase{"MissingKey", Dictionary{}, 0},
        TileListCase{"NotAnArray", Dictionary{{"persistent-apps", "tiles"}}, 0},
        TileListCase{"ArrayWithAString",
                     Dictionary{{"persistent-apps", Array{PlistValue(Dictionary{}), PlistValue("x")}}}, 0},
        TileListCase{"TwoTiles",
                     Dictionary{{"persistent-apps", Array{PlistValue(Dictionary{}), PlistValue(Dictionary{{"a", 1}})}}},
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

// A desktop without a system Dock, as on x11: every operation takes its failure path.
TEST_F(SystemDockTest, without_a_system_dock_nothing_is_read_written_or_imported) {
    auto facilities = platform::sim::createFacilities(m_desktop.fileLocations());
    // The Dock has to be replaced before the facilities are moved into the Platform. Both
    // platforms share the same file locations, so addApplication also serves this one.
    facilities.systemDock = std::make_unique<platform::x11::X11SystemDock>();
    platform::Platform withoutDock(platform::Backend::x11, m_desktop.fileLocations(), std::move(facilities));
    // Starts from true so that the false expected after hiding proves the value was overwritten:
    // an unreadable autohide is remembered as off.
    SettingsStore::write(SettingsKeys::nativeDockWasAutohidden(), true);

    EXPECT_EQ(readNativeDockPreference(withoutDock, "autohide"), std::nullopt);
    EXPECT_FALSE(nativeDockAutohideDelayKeepsItHidden(readNativeDockPreference(withoutDock, "autohide-delay")));
    hideNativeDock(withoutDock);
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::nativeDockWasAutohidden()));
    // Nothing is compared after these two calls; they need to return normally with no Dock to
    // command.
    restoreNativeDock(withoutDock);
    setNativeDockOrientation(withoutDock, NativeDockPosition::left);

    EXPECT_TRUE(importNativeDockItems(withoutDock).empty());
    EXPECT_TRUE(nativeDockDefaultAppItems(withoutDock).empty());
    // Finder is looked up among the installed applications and not in the Dock, so it is imported
    // even here.
    const QString finderPath = addApplication("com.apple.finder", QStringLiteral("Files"));
    EXPECT_EQ(importNativeDockItems(withoutDock),
              std::vector<DockItem>{DockItem::app("com.apple.finder", "Files", std::nullopt, finderPath)});
}

} // namespace
