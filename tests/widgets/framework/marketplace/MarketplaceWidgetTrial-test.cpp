// The widget try-out over a real engine, installer and profile manager: bundles of built plug-ins served by an
// https server on loopback, the temporary stack on the active profile, and what is left after each step.

#include "widgets/framework/MarketplaceWidgetTrial.h"

#include "BundleArchiveMaker.h"
#include "MarketplaceServerFixture.h"
#include "core/DebugLogger.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "widgets/framework/marketplace/WidgetPluginBundle.h"

#include <QDir>
#include <QFile>

#include <map>

namespace quayline {
namespace {

using Case = MarketplaceError::Case;
using SlotSize = WidgetStackConfig::SlotSize;

const QString probeId = QStringLiteral("com.vovudidazov.test.probe");

// The catalogue the tests try from, each served as its own archive.
enum class Widget {
    probe,      // ProbeWidget
    hello,      // the SDK's example
    broken,     // a bundle whose code is no library
    mismatched, // ProbeWidget's bundle offered under another id
    levelTwo,   // ProbeWidget, needing this client's level
    levelThree, // ProbeWidget, needing a newer client
    missing,    // an archive the server does not have
};

// A test takes a catalogue entry from entry(), passes it to start() or install(), which wait for
// the result, and then checks what is left with expectConsistent(). The base class brings the
// server, the marketplace and the profiles.
class MarketplaceWidgetTrialTest : public test::MarketplaceServerFixture {
protected:
    void SetUp() override {
        MarketplaceServerFixture::SetUp();
        // A fatal assertion in the base's SetUp returns from that function alone, so this one has
        // to stop by itself before it uses a desktop that may not be ready.
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
    }
    // The logger goes first, because it was given the scheduler and clock of the desktop that the
    // base class tears down.
    void TearDown() override {
        DebugLogger::uninstall();
        MarketplaceServerFixture::TearDown();
    }

    // Zips the bundle (a built one, or the fake kind "good") once and serves it as `file`.
    MarketplaceWidgetEntry serve(const QString& id, const QString& name, const QString& builtName,
                                 const QString& file) {
        const QString archive = archives.filePath(file);
        QString output;
        // Cuts ".zip" off, so "Probe.bundle.zip" holds the folder "Probe.bundle". The file name
        // must therefore end in those four characters.
        const QString folder = file.chopped(4);
        // An empty builtName asks for the fake bundle, whose code cannot be loaded; otherwise the
        // built plug-in's folder is packed. EXPECT is used because a fatal assertion cannot return
        // from a function that has a result.
        EXPECT_TRUE(builtName.isEmpty()
                        ? test::makeBundleArchive(QStringLiteral("good"), archive, folder, id, {}, {}, &output)
                        : test::makeBundleArchive(QStringLiteral("folder"), archive, folder, id, QStringLiteral("1"),
                                                  test::builtBundle(builtName), &output))
            << output.toStdString();
        server.serveFile(QStringLiteral("/bundles/") + file, archive);
        MarketplaceWidgetEntry entry;
        entry.id = id;
        entry.name = name;
        entry.bundleFilename = file;
        // Hashed from the finished archive, so the entry describes exactly the bytes being served.
        entry.sha256 = test::archiveSha256(archive);
        EXPECT_FALSE(entry.sha256.isEmpty());
        return entry;
    }
    MarketplaceWidgetEntry entry(Widget widget) {
        // Returns a copy, so a test can change its entry, such as the slot span, without affecting
        // later calls. The cache also keeps a widget's archive from being packed and served again.
        if (const auto known = m_entries.find(widget); known != m_entries.end()) return known->second;
        MarketplaceWidgetEntry made;
        switch (widget) {
        case Widget::probe:
            made = serve(probeId, QStringLiteral("Probe"), QStringLiteral("ProbeWidget"),
                         QStringLiteral("Probe.bundle.zip"));
            break;
        case Widget::hello:
            made = serve(test::exampleId, QStringLiteral("Hello"), QStringLiteral("HelloWidget"),
                         QStringLiteral("Hello.bundle.zip"));
            break;
        case Widget::broken:
            made = serve(QStringLiteral("com.vovudidazov.test.broken"), QStringLiteral("Broken"), {},
                         QStringLiteral("Broken.bundle.zip"));
            break;
        case Widget::mismatched:
            // The entry promises one id while the code inside is ProbeWidget's, which is what the
            // loader has to notice.
            made = serve(QStringLiteral("com.vovudidazov.test.other"), QStringLiteral("Other"),
                         QStringLiteral("ProbeWidget"), QStringLiteral("Other.bundle.zip"));
            break;
        case Widget::levelTwo:
        case Widget::levelThree:
            // Takes the probe's archive and id and changes just the required level: 2 is accepted
            // and 3 is refused with clientOutdated. While either is tried, the id to look for is
            // the probe's.
            made = entry(Widget::probe);
            made.requiresFeatureLevel = widget == Widget::levelTwo ? 2 : 3;
            break;
        case Widget::missing:
            // No archive is served under this file name, so the download fails. The id has to
            // change too: with the probe's id, a start while the probe is on trial would return at
            // once without a download.
            made = entry(Widget::probe);
            made.id = QStringLiteral("com.vovudidazov.test.missing");
            made.bundleFilename = QStringLiteral("Missing.bundle.zip");
            break;
        }
        return m_entries[widget] = made;
    }

    // Turns the callback into a return value by waiting for it. Success is an empty optional, so a
    // separate flag has to say that the callback has run; a timeout is reported by the
    // expectation.
    std::optional<MarketplaceError> start(const MarketplaceWidgetEntry& tried) {
        bool finished = false;
        std::optional<MarketplaceError> outcome;
        trial.start(tried, [&](std::optional<MarketplaceError> error) {
            finished = true;
            outcome = error;
        });
        EXPECT_TRUE(test::waitUntil([&] { return finished; }, std::chrono::seconds(60)));
        return outcome;
    }
    std::optional<MarketplaceError> install(const MarketplaceWidgetEntry& installed) {
        return installAndWait(installer, installed);
    }

    QStringList trialStackIds() const {
        QStringList ids;
        // The prefix counts at the start of the id alone: "trial-a-1" is listed and "mine-trial-"
        // is not.
        for (const WidgetStackConfig& stack : profiles.widgetStackLibrary())
            if (stack.id.startsWith(QStringLiteral("trial-"))) ids << stack.id;
        return ids;
    }
    QStringList trialFolders() const {
        // Hidden folders are included, so a leftover with a leading dot is found too. A trials
        // folder that does not exist gives an empty list.
        return QDir(trial.trialsDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // What a download leaves in the temporary folder: the logger's file aside, nothing.
    QStringList downloadLeftovers() const {
        // The trials folder is left out along with the log file, as trialFolders() checks its
        // contents. Whatever else remains counts as a leftover.
        QStringList left = QDir(temporaryDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.removeAll(QStringLiteral("VovudidaZovWidgetTrials"));
        left.removeAll(QStringLiteral("VovudidaZov-Debug.log"));
        return left;
    }
    // Filtering by the tag keeps lines from other parts of the program out of the tests that
    // compare line counts.
    QStringList logLines() { return test::debugLogLines(desktop, QStringLiteral("[Marketplace]")); }
    // Null when no stack has the id. The result points at the library's element and is no copy, so
    // look it up again after the library has changed.
    const WidgetStackConfig* stack(const QString& id) const {
        for (const WidgetStackConfig& candidate : profiles.widgetStackLibrary())
            if (candidate.id == id) return &candidate;
        return nullptr;
    }

    // The one-try-out rule, checked after every step: a current try-out has its stack in the library and on
    // the active profile, its provider registered as a trial, and the only folder of the trials folder;
    // without one there is none of these. No download leaves anything behind.
    void expectConsistent(const std::optional<QString>& currentId) {
        // Takes the id expected on trial, or nothing. Each part is checked from its own source
        // (library, profile, marketplace, disk), so a step that cleans up one and forgets another
        // is caught.
        const QStringList stacks = trialStackIds();
        EXPECT_TRUE(downloadLeftovers().isEmpty()) << downloadLeftovers().join(' ').toStdString();
        if (!currentId) {
            EXPECT_FALSE(trial.current().has_value());
            EXPECT_TRUE(stacks.isEmpty()) << stacks.join(' ').toStdString();
            EXPECT_TRUE(trialFolders().isEmpty()) << trialFolders().join(' ').toStdString();
            return;
        }
        // A fatal failure leaves this helper but not the test that called it; its purpose is to
        // protect the dereference below.
        ASSERT_TRUE(trial.current().has_value());
        const MarketplaceWidgetTrial::Trial& current = *trial.current();
        EXPECT_EQ(current.entry.id, *currentId);
        EXPECT_EQ(stacks, QStringList{current.stackId});
        EXPECT_TRUE(profiles.profileContainsWidgetStack(profiles.activeProfileId(), current.stackId));
        EXPECT_TRUE(marketplace.isTrialWidget(*currentId));
        EXPECT_NE(marketplace.provider(*currentId), nullptr);
        // Comparing the whole list proves two things: the current folder is there, and no folder
        // of an earlier try-out is.
        EXPECT_EQ(trialFolders(), QStringList{QDir(current.directory).dirName()});
        EXPECT_TRUE(QDir(current.directory).exists());
    }

    // The order of these two members matters: the try-out refers to the installer, so the
    // installer has to be built before it and destroyed after it.
    MarketplaceInstaller installer{marketplace, configuration()};
    MarketplaceWidgetTrial trial{desktop.platform(), marketplace, installer, profiles};

private:
    // Lives as long as the fixture, which GoogleTest creates anew for each test, so no entry
    // refers to another test's server.
    std::map<Widget, MarketplaceWidgetEntry> m_entries;
};

// ---- The states, one step after another

struct Step {
    // Fields left out of a step mean no error and nothing on trial afterwards. So {Step::end}
    // expects a clean state, and {Step::start, probe, {}, probe} expects success with the probe on
    // trial. An end step does not look at its widget.
    enum Kind { start, end, install } kind;
    Widget widget = Widget::probe;
    std::optional<Case> error = std::nullopt;
    // The widget on trial afterwards.
    std::optional<Widget> current = std::nullopt;
};

struct StatesCase {
    const char* name;
    std::vector<Step> steps;
};

class MarketplaceWidgetTrialStatesTest : public MarketplaceWidgetTrialTest,
                                         public ::testing::WithParamInterface<StatesCase> {};

TEST_P(MarketplaceWidgetTrialStatesTest, each_step_leaves_at_most_one_try_out_and_nothing_else) {
    // Checks the clean state first, so a leftover found later comes from one of the steps.
    expectConsistent(std::nullopt);
    for (std::size_t index = 0; index < GetParam().steps.size(); ++index) {
        // Adds the step number to a failure, including one raised inside expectConsistent(), which
        // could not tell the steps apart by itself.
        SCOPED_TRACE(::testing::Message() << "step " << index);
        const Step& step = GetParam().steps[index];
        std::optional<MarketplaceError> error;
        switch (step.kind) {
        case Step::start:
            error = start(entry(step.widget));
            break;
        case Step::end:
            // Reports no result, so `error` stays empty and the step has to expect none.
            trial.end();
            break;
        case Step::install:
            error = install(entry(step.widget));
            break;
        }
        // Both sides are optionals, so an unexpected error, a missing one and one of the wrong
        // kind all fail. The description is printed to explain which it was.
        EXPECT_EQ(error ? std::optional<Case>(error->errorCase()) : std::nullopt, step.error)
            << (error ? error->localizedDescription().toStdString() : std::string());
        // Widgets are compared by id, so a step with levelTwo looks for the probe's id.
        expectConsistent(step.current ? std::optional<QString>(entry(*step.current).id) : std::nullopt);
    }
}

const Widget probe = Widget::probe;
const Widget hello = Widget::hello;

// The cases fix when the current try-out ends. A widget that needs a newer client is refused first
// and leaves the current one alone. One that is already installed, cannot be downloaded or fails
// to load takes the current one down with it. The same widget again is a success that changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarketplaceWidgetTrialStatesTest,
    ::testing::Values(
        StatesCase{"none_then_on_trial_then_ended", {{Step::start, probe, {}, probe}, {Step::end}}},
        StatesCase{"the_same_widget_again_stays_on_trial",
                   {{Step::start, probe, {}, probe}, {Step::start, probe, {}, probe}}},
        StatesCase{"another_widget_takes_its_place",
                   {{Step::start, probe, {}, probe}, {Step::start, hello, {}, hello}}},
        StatesCase{"another_widget_that_fails_to_load_leaves_none",
                   {{Step::start, probe, {}, probe}, {Step::start, Widget::broken, Case::loadFailed}}},
        StatesCase{"another_widget_that_cannot_be_downloaded_leaves_none",
                   {{Step::start, probe, {}, probe}, {Step::start, Widget::missing, Case::downloadFailed}}},
        StatesCase{
            "an_installed_widget_ends_the_try_out_and_is_refused",
            {{Step::install, hello}, {Step::start, probe, {}, probe}, {Step::start, hello, Case::alreadyInstalled}}},
        StatesCase{"a_widget_for_a_newer_client_keeps_the_current_one",
                   {{Step::start, hello, {}, hello}, {Step::start, Widget::levelThree, Case::clientOutdated, hello}}},
        StatesCase{"a_widget_for_this_client_level_is_tried", {{Step::start, Widget::levelTwo, {}, Widget::levelTwo}}},
        StatesCase{"a_bundle_that_claims_another_id_is_refused", {{Step::start, Widget::mismatched, Case::loadFailed}}},
        StatesCase{"get_while_on_trial_ends_it_then_installs",
                   {{Step::start, hello, {}, hello}, {Step::end}, {Step::install, hello}}}),
    [](const ::testing::TestParamInfo<StatesCase>& info) { return std::string(info.param.name); });

// ---- One behaviour each

TEST_F(MarketplaceWidgetTrialTest, a_try_out_is_a_stack_of_one_instance_on_the_active_profile_only) {
    // Made before the start, so that its lack of the stack shows the try-out kept to the active
    // profile, and not that the profile came too late.
    DockProfile other = profiles.createProfile(QStringLiteral("Other"), {});
    ASSERT_FALSE(start(entry(Widget::probe)));

    const WidgetStackConfig* shown = stack(trial.current()->stackId);
    ASSERT_NE(shown, nullptr);
    // The id is "trial-", the widget's id, a dash and a further part that differs between two
    // try-outs of the same widget.
    EXPECT_TRUE(shown->id.startsWith(QStringLiteral("trial-") + probeId + QLatin1Char('-')));
    EXPECT_EQ(shown->name, QStringLiteral("Probe Trial"));
    ASSERT_EQ(shown->widgetInstances.size(), 1u);
    EXPECT_EQ(shown->widgetInstances[0].typeId, probeId);
    EXPECT_EQ(shown->activeIndex, 0);
    EXPECT_FALSE(shown->primaryIndex.has_value());
    EXPECT_FALSE(profiles.profileContainsWidgetStack(other.id, shown->id)) << "another display's profile";
    // Drops the last part of the path: a directory "T/x" gives "T". The try-out's folder must thus
    // lie directly in the trials folder.
    EXPECT_EQ(trial.current()->directory.section(QLatin1Char('/'), 0, -2), trial.trialsDirectory());
    EXPECT_TRUE(QFile::exists(trial.current()->directory + QStringLiteral("/Probe.bundle/Contents/Info.plist")));
    // In Qt's permission flags the lowest hex digit holds the rights of others and the next one
    // those of the group. The mask 0x0077 covers both, so zero means neither can read, write or
    // enter the folder.
    EXPECT_EQ(QFileInfo(trial.trialsDirectory()).permissions() & 0x0077, 0) << "the user's own";
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("[Marketplace] Starting trial - id=") + probeId));
    EXPECT_TRUE(lines.contains(QStringLiteral("[Marketplace] Trial started - id=%1 stack=%2").arg(probeId, shown->id)));
}

struct SpanCase {
    // Empty stands for an entry that gives no span. It is treated like 2 or 3 and gets the double
    // slot; just a span of 1 gives the single one.
    std::optional<int> maxSlotSpan;
    SlotSize slotSize;
};

class MarketplaceWidgetTrialSpanTest : public MarketplaceWidgetTrialTest,
                                       public ::testing::WithParamInterface<SpanCase> {};

TEST_P(MarketplaceWidgetTrialSpanTest, the_stack_spans_two_slots_unless_the_widget_fits_in_one) {
    // Changes a copy of the entry; the archive and its hash stay those of the probe.
    MarketplaceWidgetEntry tried = entry(Widget::probe);
    tried.maxSlotSpan = GetParam().maxSlotSpan;
    ASSERT_FALSE(start(tried));
    EXPECT_EQ(stack(trial.current()->stackId)->slotSize, GetParam().slotSize);
}

INSTANTIATE_TEST_SUITE_P(Spans, MarketplaceWidgetTrialSpanTest,
                         ::testing::Values(SpanCase{1, SlotSize::single}, SpanCase{std::nullopt, SlotSize::double_},
                                           SpanCase{2, SlotSize::double_}, SpanCase{3, SlotSize::double_}));

TEST_F(MarketplaceWidgetTrialTest, the_widget_already_on_trial_returns_at_once_without_a_download) {
    ASSERT_FALSE(start(entry(Widget::probe)));
    // Copied, because the object behind current() may be replaced by the second start.
    const MarketplaceWidgetTrial::Trial before = *trial.current();
    const int generationBefore = generation();
    const qsizetype linesBefore = logLines().size();
    // Makes the later comparison meaningful: with logging off both counts would be 0 and would
    // match without proving anything.
    ASSERT_GT(linesBefore, 0);

    EXPECT_FALSE(start(entry(Widget::probe)));
    // The one request belongs to the first start, so the second asked the server for nothing.
    EXPECT_EQ(server.requestCount(QStringLiteral("/bundles/Probe.bundle.zip")), 1);
    EXPECT_EQ(generation(), generationBefore);
    EXPECT_EQ(logLines().size(), linesBefore);
    EXPECT_EQ(trial.current()->stackId, before.stackId);
    EXPECT_EQ(trial.current()->directory, before.directory);
}

TEST_F(MarketplaceWidgetTrialTest, another_widget_ends_the_first_before_its_download_starts) {
    ASSERT_FALSE(start(entry(Widget::probe)));
    const QString firstStack = trial.current()->stackId;
    // Packed before the start, so nothing but the call itself lies between it and the checks
    // below.
    const MarketplaceWidgetEntry second = entry(Widget::hello);
    bool finished = false;
    // Called without waiting. The checks up to the request count look at the state when the call
    // returns: the probe is already gone from library and marketplace, while the server has not
    // yet been asked for the new bundle.
    trial.start(second, [&](std::optional<MarketplaceError>) { finished = true; });

    EXPECT_FALSE(trial.current().has_value());
    EXPECT_TRUE(trialStackIds().isEmpty()) << "gone from the dock at once";
    EXPECT_EQ(marketplace.provider(probeId), nullptr);
    EXPECT_EQ(server.requestCount(QStringLiteral("/bundles/Hello.bundle.zip")), 0);
    ASSERT_TRUE(test::waitUntil([&] { return finished; }, std::chrono::seconds(60)));
    EXPECT_NE(trial.current()->stackId, firstStack);
}

TEST_F(MarketplaceWidgetTrialTest, a_second_try_out_of_the_same_widget_gets_its_own_stack_and_folder) {
    ASSERT_FALSE(start(entry(Widget::probe)));
    // Kept as a copy, because ending the try-out clears current().
    const MarketplaceWidgetTrial::Trial first = *trial.current();
    trial.end();
    EXPECT_FALSE(QDir(first.directory).exists());
    ASSERT_FALSE(start(entry(Widget::probe)));
    // Both names have to be new even though the first try-out has been removed completely and its
    // names would be free again.
    EXPECT_NE(trial.current()->stackId, first.stackId);
    EXPECT_NE(trial.current()->directory, first.directory);
    expectConsistent(probeId);
}

TEST_F(MarketplaceWidgetTrialTest, two_overlapping_starts_leave_the_later_one_alone_on_the_dock) {
    std::vector<std::optional<MarketplaceError>> outcomes;
    // The second start follows without waiting for the first callback. Both callbacks must still
    // arrive, or the wait below runs out.
    trial.start(entry(Widget::probe), [&](std::optional<MarketplaceError> error) { outcomes.push_back(error); });
    trial.start(entry(Widget::hello), [&](std::optional<MarketplaceError> error) { outcomes.push_back(error); });
    ASSERT_TRUE(test::waitUntil([&] { return outcomes.size() == 2; }, std::chrono::seconds(60)));
    // The earlier start counts as a success although its widget was replaced. Since both results
    // have to be empty, the order in which they arrive does not matter.
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(outcomes[1]);
    expectConsistent(test::exampleId);
    EXPECT_EQ(marketplace.provider(probeId), nullptr);
}

TEST_F(MarketplaceWidgetTrialTest, ending_without_a_try_out_writes_nothing) {
    // A full copy to compare with, so a change to any stack shows and not just a different number
    // of them.
    const std::vector<WidgetStackConfig> library = profiles.widgetStackLibrary();
    const qsizetype linesBefore = logLines().size();
    trial.end();
    EXPECT_EQ(generation(), 0);
    EXPECT_EQ(profiles.widgetStackLibrary(), library);
    EXPECT_EQ(logLines().size(), linesBefore);
}

TEST_F(MarketplaceWidgetTrialTest, a_failed_load_and_a_foreign_bundle_remove_both_folders_and_run_no_code) {
    const std::optional<MarketplaceError> broken = start(entry(Widget::broken));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->errorCase(), Case::loadFailed);
    // Exactly one line: the failure is logged, and not repeated during the clean-up.
    EXPECT_TRUE(logLines().filter(QStringLiteral("[Marketplace] Trial bundle failed to load - ")).size() == 1);

    const std::optional<MarketplaceError> foreign = start(entry(Widget::mismatched));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->errorCase(), Case::loadFailed);
    // The witnesses are traces left by plug-in code that has run. None may exist here, so a bundle
    // with a foreign id has to be refused before its library is loaded, not after.
    EXPECT_TRUE(witnesses().isEmpty()) << "refused before its code ran: " << witnesses().join(' ').toStdString();
    expectConsistent(std::nullopt);
    EXPECT_EQ(generation(), 0);
}

TEST_F(MarketplaceWidgetTrialTest, stale_trial_stacks_leave_the_library_and_every_profile_at_launch) {
    DockProfile other = profiles.createProfile(QStringLiteral("Other"), {});
    WidgetStackConfig kept = profiles.createWidgetStack();
    // Has "trial-" inside the id but not at its start, so a clean-up that searched for the text
    // anywhere would wrongly delete this stack.
    kept.id = QStringLiteral("mine-trial-");
    profiles.saveWidgetStack(kept);
    QStringList staleIds;
    // Plays the part of an earlier run that did not end its try-outs: each stack is in the library
    // and on two profiles, one of them not active, and all three places have to be cleaned.
    for (const QString& id : {QStringLiteral("trial-a-1"), QStringLiteral("trial-b-2")}) {
        WidgetStackConfig stale;
        stale.id = id;
        stale.widgetInstances = {WidgetInstance::make(probeId)};
        profiles.saveWidgetStack(stale);
        profiles.addWidgetStack(profiles.activeProfileId(), stale);
        profiles.addWidgetStack(other.id, stale);
        staleIds << id;
    }
    // A leftover folder that belongs to neither stale stack, so folders have to be removed without
    // looking for a matching stack.
    ASSERT_TRUE(QDir().mkpath(trial.trialsDirectory() + QStringLiteral("/OLD/Probe.bundle")));

    trial.removeStaleTrials();

    EXPECT_TRUE(trialStackIds().isEmpty());
    EXPECT_NE(stack(kept.id), nullptr);
    for (const QString& id : staleIds) {
        EXPECT_FALSE(profiles.profileContainsWidgetStack(profiles.activeProfileId(), id));
        EXPECT_FALSE(profiles.profileContainsWidgetStack(other.id, id));
    }
    // The trials folder itself goes, not just what is in it.
    EXPECT_FALSE(QFileInfo::exists(trial.trialsDirectory()));
    EXPECT_TRUE(
        logLines().contains(QStringLiteral("[Marketplace] Removed stale trial stacks - ") + staleIds.join(", ")));
}

TEST_F(MarketplaceWidgetTrialTest, without_stale_stacks_the_trials_folder_still_goes_and_nothing_is_logged) {
    // With no stale stack in the library, the clean-up has to reach the folder all the same
    // instead of stopping early.
    ASSERT_TRUE(QDir().mkpath(trial.trialsDirectory() + QStringLiteral("/EMPTY")));
    trial.removeStaleTrials();
    EXPECT_FALSE(QFileInfo::exists(trial.trialsDirectory()));
    // The log line names removed stacks, so deleting a folder alone must not produce one.
    EXPECT_TRUE(logLines().filter(QStringLiteral("stale")).isEmpty());
}

} // namespace
} // namespace quayline
