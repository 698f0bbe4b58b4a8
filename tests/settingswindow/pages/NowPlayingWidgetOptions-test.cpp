/*
 * Checks that the options pane of the now playing widget shows the settings it is given and writes
 * each change back through a binding. The binding reads and replaces one WidgetInstance held by
 * the fixture, so whatever the pane writes can be read straight from that member. A parameterised
 * test drives the controls against an instance without settings and then against custom settings,
 * comparing the whole struct so that a change leaking into another field fails. Two plain tests
 * cover what shows before anything is written and how one toggle dims the idle icon row.
 */
#include "settingswindow/pages/NowPlayingWidgetOptions.h"

#include "kit/SymbolPickerButton.h"
#include "platform/FileViewer.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"

#include <QGraphicsOpacityEffect>

#include <gtest/gtest.h>

#include <functional>

namespace quayline {
namespace {

// Music and Spotify are installed, Safari is not.
class NowPlayingWidgetOptionsFixture {
protected:
    NowPlayingWidgetOptionsFixture() {
        // Set through a static function rather than on an object, so it would outlast the test if
        // the destructor did not clear it. It has to be in place before a pane is built.
        MediaSourceApplication::setApplicationLookup(
            [](const QString& id) -> std::optional<platform::InstalledApplication> {
                if (id != QLatin1String("com.apple.Music") && id != QLatin1String("com.spotify.client"))
                    return std::nullopt;
                // The path is built from the id: "com.spotify.client" gives
                // "/apps/com.spotify.client.desktop".
                return platform::InstalledApplication{id, QStringLiteral("/apps/%1.desktop").arg(id), id};
            });
    }
    ~NowPlayingWidgetOptionsFixture() { MediaSourceApplication::setApplicationLookup({}); }

    // Both lambdas capture the fixture, so a pane must not outlive it. The tests keep their panes
    // as locals.
    WidgetBinding<WidgetInstance> binding() {
        return {[this] { return instance; }, [this](const WidgetInstance& changed) { instance = changed; }};
    }
    // Empty in two cases: the instance has no settings at all, or it holds those of another
    // widget, for which as() gives null. The result is a copy that later changes do not reach.
    std::optional<NowPlayingSettings> stored() const {
        const auto* settings = instance.builtInSettings ? instance.builtInSettings->as<NowPlayingSettings>() : nullptr;
        return settings ? std::optional<NowPlayingSettings>(*settings) : std::nullopt;
    }
    static std::vector<QString> ids(const std::vector<MediaSourceApplication>& sources) {
        std::vector<QString> list;
        for (const auto& source : sources)
            list.push_back(source.bundleIdentifier);
        return list;
    }

    test::TemporarySettingsStore store;
    // Has no builtInSettings yet, which is the "nothing stored" state the first half of the
    // parameterised test starts from.
    WidgetInstance instance{.id = QStringLiteral("w1"), .typeId = QStringLiteral("nowPlaying")};
};

// `change` works a control of the pane and `expected` makes the same edit on a plain struct, so
// the two must be kept in step.
struct NowPlayingControlCase {
    const char* name;
    std::function<void(NowPlayingWidgetOptions&)> change;
    std::function<void(NowPlayingSettings&)> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type.
void PrintTo(const NowPlayingControlCase& c, std::ostream* os) {
    *os << c.name;
}

// The toggles are expected to flip rather than to become true, because each case runs twice: from
// the default false to true, and from the custom true to false. The names end up in test names, so
// they must be unique and hold only letters, digits and underscores.
const NowPlayingControlCase nowPlayingControls[] = {
    {"panelModeFull", [](NowPlayingWidgetOptions& p) { p.panelMode().choose(int(NowPlayingPanelMode::full)); },
     [](NowPlayingSettings& s) { s.panelMode = NowPlayingPanelMode::full; }},
    {"showVolumeWhenIdle", [](NowPlayingWidgetOptions& p) { p.showVolumeWhenIdle().click(); },
     [](NowPlayingSettings& s) { s.showVolumeWhenIdle = !s.showVolumeWhenIdle; }},
    {"idleIcon", [](NowPlayingWidgetOptions& p) { p.idleIcon().setSymbol(QStringLiteral("headphones")); },
     [](NowPlayingSettings& s) { s.idleSymbol = QStringLiteral("headphones"); }},
    {"clickAlwaysTogglesPlayPause", [](NowPlayingWidgetOptions& p) { p.clickAlwaysTogglesPlayPause().click(); },
     [](NowPlayingSettings& s) { s.clickAlwaysTogglesPlayPause = !s.clickAlwaysTogglesPlayPause; }},
};

// The fixture does not derive from testing::Test, which lets it be combined with TestWithParam
// here and with Test below without a second Test base.
class NowPlayingControlTest : public NowPlayingWidgetOptionsFixture,
                              public testing::TestWithParam<NowPlayingControlCase> {};

// The first change fills the sources with the installed defaults; a stored case keeps its own list, even an empty
// one, whatever is changed.
TEST_P(NowPlayingControlTest, writes_a_complete_case_and_never_touches_a_stored_source_list) {
    {
        NowPlayingWidgetOptions pane(binding());
        GetParam().change(pane);
        NowPlayingSettings expected;
        expected.mediaSourceApplications = {{QStringLiteral("com.apple.Music"), QStringLiteral("Music")},
                                            {QStringLiteral("com.spotify.client"), QStringLiteral("Spotify")}};
        GetParam().expected(expected);
        ASSERT_TRUE(stored());
        EXPECT_EQ(ids(stored()->mediaSourceApplications), ids(expected.mediaSourceApplications));
        // Only the ids and their order are pinned down above. Taking over the stored list leaves
        // the remaining source fields out of the full comparison.
        expected.mediaSourceApplications = stored()->mediaSourceApplications;
        EXPECT_EQ(stored(), expected);
    }
    for (const std::vector<MediaSourceApplication>& sources :
         {std::vector<MediaSourceApplication>{},
          std::vector<MediaSourceApplication>{{"org.example.Player", "Player"}}}) {
        // Both toggles start on and the symbol is not the default one, so a pane that fell back to
        // defaults would be noticed. The mode is compact so that "panelModeFull" has something to
        // change.
        NowPlayingSettings custom{.idleSymbol = QStringLiteral("radio"),
                                  .showVolumeWhenIdle = true,
                                  .panelMode = NowPlayingPanelMode::compact,
                                  .mediaSourceApplications = sources,
                                  .clickAlwaysTogglesPlayPause = true};
        instance.builtInSettings = BuiltInWidgetSettings(custom);
        NowPlayingWidgetOptions pane(binding());
        GetParam().change(pane);
        GetParam().expected(custom);
        EXPECT_EQ(stored(), custom) << sources.size() << " sources";
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, NowPlayingControlTest, testing::ValuesIn(nowPlayingControls),
                         [](const auto& info) { return std::string(info.param.name); });

class NowPlayingWidgetOptionsTest : public NowPlayingWidgetOptionsFixture, public testing::Test {};

TEST_F(NowPlayingWidgetOptionsTest, without_a_case_shows_compact_both_toggles_off_and_the_quarter_note) {
    // Settings of another widget kind count as no case, so the pane has to fall back to its
    // defaults.
    instance.builtInSettings = BuiltInWidgetSettings(ClockSettings{});
    NowPlayingWidgetOptions pane(binding());
    EXPECT_EQ(pane.panelMode().selection().toInt(), int(NowPlayingPanelMode::compact));
    EXPECT_EQ(pane.panelMode().optionTexts(), QStringList({"Compact", "Full"}));
    EXPECT_FALSE(pane.showVolumeWhenIdle().isChecked());
    EXPECT_FALSE(pane.clickAlwaysTogglesPlayPause().isChecked());
    EXPECT_EQ(pane.idleIcon().symbol(), QStringLiteral("music.quarternote.3"));
    EXPECT_TRUE(pane.idleIconRow().isEnabled());
    EXPECT_FALSE(stored()) << "showing writes nothing";
}

TEST_F(NowPlayingWidgetOptionsTest, the_volume_when_idle_dims_the_idle_icon_and_keeps_its_symbol) {
    NowPlayingSettings settings;
    settings.idleSymbol = QStringLiteral("radio");
    instance.builtInSettings = BuiltInWidgetSettings(settings);
    NowPlayingWidgetOptions pane(binding());
    pane.showVolumeWhenIdle().click();
    EXPECT_FALSE(pane.idleIconRow().isEnabled());
    // The cast gives null for a missing effect or one of another type, hence the assertion before
    // it is used.
    const auto* fade = qobject_cast<QGraphicsOpacityEffect*>(pane.idleIconRow().graphicsEffect());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->opacity(), 0.5);
    EXPECT_EQ(stored()->idleSymbol, QStringLiteral("radio"));
    pane.showVolumeWhenIdle().click();
    EXPECT_TRUE(pane.idleIconRow().isEnabled());
    // Reads the effect fetched earlier, so the row must keep it and change only its opacity.
    // Setting a new effect on a widget deletes the old one.
    EXPECT_DOUBLE_EQ(fade->opacity(), 1.0);
}

} // namespace
} // namespace quayline
