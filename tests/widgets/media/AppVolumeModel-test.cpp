/*
 * Tests per-application volume against simulated audio hardware, processes and applications. The
 * catalog turns audio streams into entries, grouped by the application that owns them; the model
 * keeps those entries, stores volumes away from 100 % and gives a changed application a gain
 * engine, which sets the volume of its streams. Engines are built on a later turn and list changes
 * are read after a delay, so tests call settle() or advance() before they look at the result.
 * Going back to 100 %, a reset and the end of the model act at once on installed engines.
 */
#include "widgets/media/AppVolumeModel.h"

#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/media/AppVolumeCatalog.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

constexpr std::uint32_t speakers = 10;
constexpr pid_t ownPID = 500;
const platform::AudioPropertyAddress mainVolume{audio::virtualMainVolume, audio::outputScope, 0};
const platform::AudioPropertyAddress mute{audio::mute, audio::outputScope, 0};
const platform::AudioPropertyAddress defaultOutput{audio::defaultOutputDevice, audio::globalScope, 0};
const platform::AudioPropertyAddress streamVolume{audio::processVolume, audio::globalScope, 0};

// A desktop with a speaker, and a store of its own for the mixer's volumes.
class AppVolumeTest : public ::testing::Test {
protected:
    AppVolumeTest() {
        // The volume store outlasts a single model, so it is emptied before and after a test to
        // keep its volumes out of the next one.
        WidgetStateStoreBase::removeOrphanedKeys({});
        m_hardware.addDevice(speakers, "speakers", "Speakers");
        m_hardware.setProperty(speakers, mainVolume, 0.5f);
        m_hardware.setProperty(speakers, mute, std::uint32_t(0));
        m_hardware.setProperty(audio::systemObject, defaultOutput, std::uint32_t(speakers));
        m_desktop.settle();
    }
    ~AppVolumeTest() override { WidgetStateStoreBase::removeOrphanedKeys({}); }

    // A regular application with one stream of its own process.
    void addApp(pid_t pid, const QString& identifier, const QString& name, std::uint32_t stream, bool playing = true,
                pid_t parent = 1) {
        m_desktop.processTable().addProcess({.pid = pid, .parent = parent});
        m_desktop.addApp({.pid = pid, .bundleIdentifier = identifier, .name = name});
        // Stream 0 stands for an app without audio. The stream itself carries no identifier, so
        // the entry's key has to come from the application.
        if (stream) m_hardware.addProcessObject(stream, pid, QString(), playing);
    }
    // A helper process under `parent` that plays a stream.
    void addHelper(pid_t pid, pid_t parent, std::uint32_t stream, bool playing = true) {
        // The helper is entered as a process and not as an application, so its stream can reach an
        // entry through its parents alone.
        m_desktop.processTable().addProcess({.pid = pid, .parent = parent});
        m_hardware.addProcessObject(stream, pid, QString(), playing);
    }
    float volumeOf(std::uint32_t stream) const { return std::get<float>(*m_hardware.value(stream, streamVolume)); }

    // The model comes back attached once; tests that call detach() or count attachments build on
    // that.
    std::unique_ptr<AppVolumeModel> makeModel() {
        auto model = std::make_unique<AppVolumeModel>(m_desktop.platform(), ownPID);
        model->attach();
        m_desktop.settle();
        return model;
    }
    // The reference points into the model's own list, so tests look the entry up again for each
    // call instead of keeping it over a refresh.
    const AppVolumeEntry& entry(const AppVolumeModel& model, const QString& key) {
        for (const AppVolumeEntry& entry : model.entries())
            if (entry.key == key) return entry;
        // Static, so that the returned reference stays valid after a failed lookup; ADD_FAILURE
        // marks the test as failed and lets it go on.
        static const AppVolumeEntry none;
        ADD_FAILURE() << "no entry " << key.toStdString();
        return none;
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Must come after m_desktop, through which the hardware is reached.
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
};

TEST_F(AppVolumeTest, the_catalog_groups_streams_by_their_regular_owner_and_leaves_out_the_rest) {
    addApp(1000, "org.browser", "Browser", 100);
    addHelper(1001, 1000, 101);
    addHelper(1002, 1001, 102, false);
    addHelper(1003, 1002, 103);
    addApp(1100, "org.beta", "beta", 110, false);
    addApp(1200, "org.alpha", "Alpha", 120, false);
    // A daemon whose chain ends at pid 1, and this program's own helper.
    addHelper(1300, 1, 130);
    m_desktop.processTable().addProcess({.pid = ownPID, .parent = 1});
    addHelper(1400, ownPID, 140);
    // Even as a regular application with a playing helper, the program's own pid yields no entry,
    // because entries() is given that pid to leave out.
    m_desktop.addApp({.pid = ownPID, .bundleIdentifier = "own", .name = "Own"});
    // Deeper than four parents.
    addApp(1500, "org.deep", "Deep", 0);
    addHelper(1501, 1500, 151, false);
    m_desktop.processTable().addProcess({.pid = 1502, .parent = 1501});
    m_desktop.processTable().addProcess({.pid = 1503, .parent = 1502});
    m_desktop.processTable().addProcess({.pid = 1504, .parent = 1503});
    addHelper(1505, 1504, 155);
    m_desktop.settle();

    AppVolumeCatalog catalog(m_desktop.platform());
    const std::vector<AppVolumeEntry> entries = catalog.entries(ownPID);
    QStringList keys;
    for (const AppVolumeEntry& entry : entries)
        keys << entry.key;
    // Ordered by name without regard to case: beta stands between Alpha and Browser, where a plain
    // comparison of characters would put it last.
    EXPECT_EQ(keys, (QStringList{"org.alpha", "org.beta", "org.browser", "org.deep"}));
    const AppVolumeEntry& browser = entries[2];
    EXPECT_EQ(browser.audioObjects, (std::vector<platform::AudioObjectID>{100, 101, 102, 103}));
    // Stream 102 is silent, which does not make the whole entry silent.
    EXPECT_TRUE(browser.isPlaying);
    EXPECT_EQ(browser.pid, 1000);
    EXPECT_FALSE(entries[0].isPlaying);
    // Four steps up from 1505 reach 1501, not the app.
    EXPECT_EQ(entries[3].audioObjects, (std::vector<platform::AudioObjectID>{151}));
    // A list that differs only in icons is equal.
    std::vector<AppVolumeEntry> again = catalog.entries(ownPID);
    for (AppVolumeEntry& entry : again)
        entry.icon = QImage(4, 4, QImage::Format_ARGB32);
    EXPECT_EQ(again, entries);
}

TEST_F(AppVolumeTest, an_owner_without_a_desktop_identifier_takes_the_streams_one_and_names_merge_by_key) {
    addApp(1000, "", "Player", 0);
    m_hardware.addProcessObject(100, 1000, "org.player", true);
    addApp(1100, "org.player", "Player Two", 110, false);
    addApp(1200, "", "", 120);
    m_desktop.settle();
    AppVolumeCatalog catalog(m_desktop.platform());
    const std::vector<AppVolumeEntry> entries = catalog.entries(ownPID);
    // Three applications give two entries: 1000 takes org.player from its stream, 1100 has it
    // itself, and the shared key joins them. The joined entry plays because stream 100 does,
    // though 110 is silent. Without regard to case, "pid 1200" sorts before "Player".
    ASSERT_EQ(entries.size(), 2u);
    // The unnamed app is known by its pid.
    EXPECT_EQ(entries[0].key, "pid 1200");
    EXPECT_EQ(entries[0].name, "pid 1200");
    const AppVolumeEntry& player = entries[1];
    EXPECT_EQ(player.key, "org.player");
    EXPECT_EQ(player.audioObjects, (std::vector<platform::AudioObjectID>{100, 110}));
    EXPECT_TRUE(player.isPlaying);
}

struct BypassCase {
    const char* identifier;
    const char* name;
    bool bypassed;
};

class AppVolumeBypass : public ::testing::TestWithParam<BypassCase> {};

TEST_P(AppVolumeBypass, follows_the_prefix_list_and_then_the_name) {
    const BypassCase& c = GetParam();
    // The table writes a missing identifier as an empty string; it is passed on as no value.
    const std::optional<QString> identifier = *c.identifier ? std::optional<QString>(c.identifier) : std::nullopt;
    EXPECT_EQ(AppVolumeEntry::isBypassedApplication(identifier, c.name), c.bypassed);
}

// Capitals make no difference to identifier or name. A name can match with no identifier at all,
// and it need not match as a whole word, as the fifth row shows.
INSTANTIATE_TEST_SUITE_P(Cases, AppVolumeBypass,
                         ::testing::Values(BypassCase{"US.ZOOM.xos", "Meetings", true},
                                           BypassCase{"com.Ableton.live", "Live", true},
                                           BypassCase{"com.steinberg.cubase", "Cubase", true},
                                           BypassCase{"", "ZOOM Workplace", true},
                                           BypassCase{"org.zoomer", "Zoomer", true},
                                           BypassCase{"org.player", "Player", false}, BypassCase{"", "Player", false}));

// Volume rules: what is stored for a value set from 100 %, with boost on or off.
struct VolumeCase {
    const char* name;
    double set;
    bool boost;
    std::optional<double> stored;
    double read;
    friend void PrintTo(const VolumeCase& c, std::ostream* out) { *out << c.name; }
};

// The parameter comes in through WithParamInterface because AppVolumeTest already derives from
// ::testing::Test; TestWithParam would bring in a second such base.
class AppVolumeRules : public AppVolumeTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AppVolumeRules, store_only_volumes_away_from_unity_within_the_maximum) {
    const VolumeCase& c = GetParam();
    addApp(1000, "org.player", "Player", 100);
    auto model = makeModel();
    // Set first, because setVolume() cuts the value to the maximum in force at that moment.
    model->setAllowsBoost(c.boost);
    model->setVolume(c.set, entry(*model, "org.player"));
    const auto& stored = model->storedVolumes();
    if (c.stored) {
        ASSERT_TRUE(stored.contains("org.player"));
        EXPECT_DOUBLE_EQ(stored.at("org.player"), *c.stored);
    } else {
        EXPECT_FALSE(stored.contains("org.player"));
    }
    EXPECT_DOUBLE_EQ(model->volume(entry(*model, "org.player")), c.read);
    m_desktop.settle();
    // An engine exists exactly when a volume is stored; an app at 100 % needs none.
    EXPECT_EQ(model->engines().contains("org.player"), c.stored.has_value());
    EXPECT_FLOAT_EQ(volumeOf(100), float(c.read));
}

// 2.7 is cut to the boost maximum of 2, and 1.8 without boost is cut to 1, which is unity and so
// not stored. -0.3 becomes 0, which is stored because silence is away from unity.
INSTANTIATE_TEST_SUITE_P(Cases, AppVolumeRules,
                         ::testing::Values(VolumeCase{"within_tolerance_is_unity", 1.004, false, std::nullopt, 1.0},
                                           VolumeCase{"just_above_tolerance_is_kept", 1.006, true, 1.006, 1.006},
                                           VolumeCase{"boost_off_clamps_to_unity", 1.8, false, std::nullopt, 1.0},
                                           VolumeCase{"boost_on_reaches_two", 2.7, true, 2.0, 2.0},
                                           VolumeCase{"negative_is_silence", -0.3, false, 0.0, 0.0},
                                           VolumeCase{"forty_percent", 0.4, false, 0.4, 0.4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppVolumeTest, mute_remembers_the_audible_volume_and_unmute_without_one_gives_full_volume) {
    addApp(1000, "org.player", "Player", 100);
    auto model = makeModel();
    model->setVolume(0.4, entry(*model, "org.player"));
    model->toggleMute(entry(*model, "org.player"));
    EXPECT_DOUBLE_EQ(model->volume(entry(*model, "org.player")), 0);
    model->toggleMute(entry(*model, "org.player"));
    EXPECT_DOUBLE_EQ(model->volume(entry(*model, "org.player")), 0.4);

    // Muted before this model was made: nothing is remembered.
    model->setVolume(0, entry(*model, "org.player"));
    // The old model goes before the new one is made, so the two never work on the same stream and
    // the new one starts from the store. It reads the stored 0 there; had that been lost, the
    // volume would be 1 and the toggle would mute it instead of giving 1.
    model.reset();
    model = makeModel();
    model->toggleMute(entry(*model, "org.player"));
    EXPECT_DOUBLE_EQ(model->volume(entry(*model, "org.player")), 1);
}

TEST_F(AppVolumeTest, streams_get_their_earlier_volume_back_at_reset_at_unity_and_when_the_model_goes) {
    addApp(1000, "org.player", "Player", 100);
    addApp(1100, "org.radio", "Radio", 110);
    // A start value other than 1 tells two things apart: 0.5 must give 0.5 on the stream, not 0.5
    // times 0.7, and the way back must lead to 0.7, not to 1.
    m_hardware.setProperty(100, streamVolume, 0.7f);
    auto model = makeModel();
    model->setVolume(0.5, entry(*model, "org.player"));
    model->setVolume(1.5, entry(*model, "org.radio"));
    EXPECT_FLOAT_EQ(volumeOf(100), 0.7f) << "built on a later turn";
    m_desktop.settle();
    EXPECT_FLOAT_EQ(volumeOf(100), 0.5f);
    EXPECT_FLOAT_EQ(volumeOf(110), 1.0f) << "boost is off";
    EXPECT_TRUE(model->hasEngines());

    // A gain change is one write to the installed engine.
    const AppVolumeGainEngine* engine = model->engines().at("org.player").get();
    // No settle() follows: an engine already in place takes the new value at once.
    model->setVolume(0.25, entry(*model, "org.player"));
    EXPECT_EQ(model->engines().at("org.player").get(), engine);
    EXPECT_FLOAT_EQ(volumeOf(100), 0.25f);

    // Unity removes the engine and puts back what the stream had before. The radio has no engine
    // either, since its 1.5 was cut to 1, so none is left.
    model->setVolume(1.0, entry(*model, "org.player"));
    EXPECT_FLOAT_EQ(volumeOf(100), 0.7f);
    EXPECT_FALSE(model->hasEngines());

    model->setVolume(0.3, entry(*model, "org.player"));
    m_desktop.settle();
    model->resetAll();
    EXPECT_FLOAT_EQ(volumeOf(100), 0.7f);
    EXPECT_TRUE(model->storedVolumes().empty());
    EXPECT_FALSE(model->hasEngines());

    model->setVolume(0.3, entry(*model, "org.player"));
    m_desktop.settle();
    model.reset();
    EXPECT_FLOAT_EQ(volumeOf(100), 0.7f);
}

TEST_F(AppVolumeTest, a_new_stream_of_a_changed_app_gets_its_volume_and_the_old_ones_keep_theirs) {
    addApp(1000, "org.player", "Player", 100);
    auto model = makeModel();
    model->setVolume(0.5, entry(*model, "org.player"));
    m_desktop.settle();
    m_hardware.addProcessObject(101, 1000, QString(), true);
    m_desktop.advance(AppVolumeModel::refreshDebounce);
    EXPECT_EQ(entry(*model, "org.player").audioObjects, (std::vector<platform::AudioObjectID>{100, 101}));
    EXPECT_FLOAT_EQ(volumeOf(100), 0.5f);
    EXPECT_FLOAT_EQ(volumeOf(101), 0.5f);
    // Its stream ends: the engine goes with the app.
    m_hardware.removeProcessObject(100);
    m_hardware.removeProcessObject(101);
    m_desktop.advance(AppVolumeModel::refreshDebounce);
    EXPECT_TRUE(model->entries().empty());
    EXPECT_FALSE(model->hasEngines());
    EXPECT_EQ(model->storedVolumes().at("org.player"), 0.5) << "kept for its next stream";
}

TEST_F(AppVolumeTest, builds_in_flight_are_not_repeated_and_a_return_to_unity_discards_them) {
    addApp(1000, "org.player", "Player", 100);
    auto model = makeModel();
    model->setVolume(0.6, entry(*model, "org.player"));
    model->setVolume(0.5, entry(*model, "org.player"));
    // The second call finds a build under way and starts no other; the finished engine takes 0.5,
    // the volume stored by then.
    EXPECT_EQ(model->buildsInFlight().size(), 1u);
    m_desktop.settle();
    EXPECT_FLOAT_EQ(volumeOf(100), 0.5f) << "the installed engine has the latest value";

    model->setVolume(1.0, entry(*model, "org.player"));
    // Starts a new build that the next call makes pointless: by the time it is done the app is at
    // 100 % again, so no engine is installed.
    model->setVolume(0.4, entry(*model, "org.player"));
    model->setVolume(1.0, entry(*model, "org.player"));
    m_desktop.settle();
    EXPECT_FALSE(model->hasEngines());
    EXPECT_FLOAT_EQ(volumeOf(100), 1.0f);

    // After a reset, a build under way finds the app at 100 % and leaves it there.
    model->setVolume(0.4, entry(*model, "org.player"));
    model->resetAll();
    m_desktop.settle();
    EXPECT_FALSE(model->hasEngines());
    EXPECT_FLOAT_EQ(volumeOf(100), 1.0f);
}

TEST_F(AppVolumeTest, a_bypassed_app_is_listed_at_full_volume_and_never_changed) {
    addApp(1000, "us.zoom.xos", "Meetings", 100);
    auto model = makeModel();
    model->setVolume(0.3, entry(*model, "us.zoom.xos"));
    m_desktop.settle();
    EXPECT_FALSE(model->hasEngines());
    EXPECT_FLOAT_EQ(volumeOf(100), 1.0f);
    const AppVolumeSnapshot snapshot = model->snapshot(false);
    ASSERT_EQ(snapshot.rows.size(), 1u);
    EXPECT_TRUE(snapshot.rows[0].isBypassed);
    EXPECT_DOUBLE_EQ(snapshot.rows[0].volume, 1);
    EXPECT_FALSE(snapshot.hasChangedVolumes());
}

TEST_F(AppVolumeTest, the_snapshot_lists_playing_or_changed_apps_when_asked_and_caps_at_the_maximum) {
    addApp(1000, "org.quiet", "Quiet", 100, false);
    addApp(1100, "org.changed", "Changed", 110, false);
    addApp(1200, "org.playing", "Playing", 120, true);
    auto model = makeModel();
    model->setVolume(0.4, entry(*model, "org.changed"));
    model->setAllowsBoost(true);
    model->setVolume(1.5, entry(*model, "org.playing"));
    // Turning boost off caps what is read and leaves the stored 1.5 alone, so the same row reads 1
    // now and 1.5 once boost is on again.
    model->setAllowsBoost(false);

    QStringList all;
    for (const AppVolumeRow& row : model->snapshot(false).rows)
        all << row.key;
    EXPECT_EQ(all, (QStringList{"org.changed", "org.playing", "org.quiet"}));
    // Quiet is left out because it neither plays nor differs from 100 %; Changed is silent but has
    // 0.4 stored, so it stays.
    const AppVolumeSnapshot onlyPlaying = model->snapshot(true);
    ASSERT_EQ(onlyPlaying.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(onlyPlaying.maximumVolume, 1);
    EXPECT_DOUBLE_EQ(onlyPlaying.rows[1].volume, 1) << "a stored 150 % reads as 100 % without boost";
    model->setAllowsBoost(true);
    EXPECT_DOUBLE_EQ(model->snapshot(true).rows[1].volume, 1.5);
    EXPECT_DOUBLE_EQ(model->snapshot(true).maximumVolume, 2);
}

TEST_F(AppVolumeTest, listeners_live_while_a_view_is_attached) {
    addApp(1000, "org.player", "Player", 100);
    auto model = makeModel();
    // The second attachment, after the one from makeModel(). The first detach() below leaves one,
    // so the listeners stay; the second brings the count to 0 and with it drops the listeners and
    // the output device.
    model->attach();
    EXPECT_GT(model->listenerCount(), 3);
    model->detach();
    EXPECT_GT(model->listenerCount(), 3);
    EXPECT_EQ(model->outputDevice(), speakers);
    model->detach();
    EXPECT_EQ(model->listenerCount(), 0);
    EXPECT_EQ(model->outputDevice(), 0u);
    // One detach() too many must not take the count below 0, or the next attach() would bring it
    // to 0 instead of 1.
    model->detach();
    EXPECT_EQ(model->attachments(), 0);

    // Detached, a new stream goes unnoticed until a view attaches again.
    m_hardware.addProcessObject(101, 1000, QString(), true);
    m_desktop.advance(1s);
    EXPECT_EQ(entry(*model, "org.player").audioObjects.size(), 1u);
    model->attach();
    // attach() reads the streams at once, without settle() or a debounce, so a view that has just
    // attached sees the current list.
    EXPECT_EQ(entry(*model, "org.player").audioObjects.size(), 2u);
}

TEST_F(AppVolumeTest, a_burst_of_changes_refreshes_once_after_the_last) {
    addApp(1000, "org.player", "Player", 100);
    auto model = makeModel();
    // Made after the model is attached, so signals from the first reading are not counted.
    QSignalSpy entries(model.get(), &AppVolumeModel::entriesChanged);
    for (std::uint32_t stream = 101; stream <= 105; ++stream) {
        m_hardware.addProcessObject(stream, 1000, QString(), true);
        // These steps must stay shorter than refreshDebounce, as a further change starts the delay
        // anew; otherwise a refresh would come inside the burst.
        m_desktop.advance(20ms);
    }
    EXPECT_EQ(entries.count(), 0);
    m_desktop.advance(AppVolumeModel::refreshDebounce);
    EXPECT_EQ(entries.count(), 1);
    EXPECT_EQ(entry(*model, "org.player").audioObjects.size(), 6u);
}

TEST_F(AppVolumeTest, the_system_volume_follows_the_default_output_and_raising_it_unmutes) {
    auto model = makeModel();
    EXPECT_EQ(model->outputDeviceName(), "Speakers");
    EXPECT_EQ(model->outputDeviceUID(), "speakers");
    EXPECT_DOUBLE_EQ(model->systemVolume(), 0.5);
    EXPECT_TRUE(model->canSetSystemVolume());

    model->toggleSystemMute();
    EXPECT_TRUE(model->systemMuted());
    // Close enough to silence that the mute stays; 0.5 then lifts it.
    model->setSystemVolume(0.003);
    EXPECT_TRUE(model->systemMuted());
    model->setSystemVolume(0.5);
    EXPECT_FALSE(model->systemMuted());
    EXPECT_DOUBLE_EQ(model->snapshot(false).level(), 0.5);

    // Device 0 means that there is no default output. The model then has no name to give and
    // ignores the 0.9 below, so the speakers keep their 0.5.
    m_hardware.setProperty(audio::systemObject, defaultOutput, std::uint32_t(0));
    m_desktop.advance(AppVolumeModel::refreshDebounce);
    EXPECT_FALSE(model->outputDeviceName());
    EXPECT_FALSE(model->canSetSystemVolume());
    model->setSystemVolume(0.9);
    EXPECT_FLOAT_EQ(std::get<float>(*m_hardware.value(speakers, mainVolume)), 0.5f);
}

TEST_F(AppVolumeTest, an_app_whose_window_comes_after_its_stream_is_found_then) {
    m_desktop.processTable().addProcess({.pid = 1000, .parent = 1});
    m_hardware.addProcessObject(100, 1000, QString(), true);
    auto model = makeModel();
    // The process has a playing stream but is not an application yet, so it gives no entry.
    EXPECT_TRUE(model->entries().empty());
    m_desktop.addApp({.pid = 1000, .bundleIdentifier = "org.late", .name = "Late"});
    // No stream has changed since the model was made, so this refresh must come from the arrival
    // of the application.
    m_desktop.advance(AppVolumeModel::refreshDebounce);
    ASSERT_EQ(model->entries().size(), 1u);
    EXPECT_EQ(model->entries()[0].key, "org.late");
}

} // namespace
