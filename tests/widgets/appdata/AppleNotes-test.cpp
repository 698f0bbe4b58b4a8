// The app-reading runner over a scripted runner on the simulated desktop, and the Notes reader's parsing, snippets,
// titles and show-note script.

#include "widgets/appdata/AppleNotesReader.h"
#include "widgets/appdata/UtilityAppReading.h"

#include "core/AppleScriptRecords.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Status = UtilityAppReadStatus;
using ScriptKind = UtilityScriptResult::Kind;

// The installed script runner records its arguments and answers at once with whatever `answer`
// holds, so a test sets `answer` and `quitsWhileRunning` before it starts a reading. The second
// runner takes sources without a completion callback and just collects them in `detached`.
class AppReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.scheduler().takeControl();
        UtilityAppReading::install(
            &desktop.platform(),
            [this](const QString& source, std::chrono::milliseconds timeout,
                   std::function<void(UtilityScriptResult)> done) {
                runs.append(source);
                timeouts.append(timeout);
                // The application leaves after the script has started but before its answer is
                // delivered. With this order a failed answer arrives when Notes is already gone,
                // which the failed_as_it_quit case expects to be reported as notRunning. The pid
                // is the one notesRuns() adds.
                if (quitsWhileRunning) desktop.workspace().terminateApp(77);
                done(answer);
            },
            [this](const QString& source) { detached.append(source); });
    }
    // The installed lambdas capture this fixture and the reading holds the desktop's platform, so
    // the install is undone before those members are destroyed.
    void TearDown() override { UtilityAppReading::install(nullptr); }
    void notesRuns() {
        desktop.addApp({.pid = 77, .bundleIdentifier = QStringLiteral("com.apple.Notes"), .name = "Notes"});
    }
    // Starts a reading and settles the desktop so that the callback can fill `got`, a local it
    // captures by reference. If no answer has come by then, the expectation fails and the caller
    // gets `failed` with no records, rather than an access to an empty optional.
    std::pair<Status, QList<QStringList>> read(const QString& source = QStringLiteral("script")) {
        std::optional<std::pair<Status, QList<QStringList>>> got;
        UtilityAppReading::runAppReadingScript(
            source, QStringLiteral("com.apple.Notes"),
            [&](Status status, QList<QStringList> records) { got.emplace(status, records); });
        desktop.settle();
        EXPECT_TRUE(got);
        return got.value_or(std::pair<Status, QList<QStringList>>{Status::failed, {}});
    }

    platform::sim::SimDesktop desktop;
    UtilityScriptResult answer{ScriptKind::output, QString()};
    // Makes the runner end Notes in the middle of a script; it has an effect only if notesRuns()
    // was called first.
    bool quitsWhileRunning = false;
    QStringList runs;
    QList<std::chrono::milliseconds> timeouts;
    QStringList detached;
};

// notesRuns() is not called here, so the reading has to end before a script is run. Checking the
// launch requests as well matters because telling an application something in AppleScript can
// start it.
TEST_F(AppReadingTest, an_application_that_does_not_run_is_not_read_and_not_started) {
    EXPECT_EQ(read().first, Status::notRunning);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty());
}

// One scripted answer with the status and records it must become. `quits` is copied to
// quitsWhileRunning, so the same failed answer can be tried with Notes still there and with Notes
// gone.
struct AnswerCase {
    const char* name;
    UtilityScriptResult answer;
    bool quits;
    Status status;
    QList<QStringList> records;
};

class AppReadingAnswerTest : public AppReadingTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AppReadingAnswerTest, maps_the_runners_answer_to_a_status_and_records) {
    notesRuns();
    answer = GetParam().answer;
    quitsWhileRunning = GetParam().quits;
    const auto [status, records] = read();
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(records, GetParam().records);
    // A single entry means the script ran once, also when its answer was a failure or a refusal: a
    // reading is not retried.
    ASSERT_EQ(timeouts.size(), 1);
    EXPECT_EQ(timeouts[0], std::chrono::milliseconds(30'000));
}

// The separators between records (RS) and between the fields of one record (FS) in a script's
// answer.
const QString RS(QChar(0x1E));
const QString FS(QChar(0x1F));

// The word NOTRUNNING counts only as an exact match; with a trailing blank or in lower case it is
// ordinary text. Empty records vanish but empty fields stay: RS RS a FS b RS gives the one record
// {a, b}, while x FS FS gives x and two empty fields.
INSTANTIATE_TEST_SUITE_P(
    Answers, AppReadingAnswerTest,
    ::testing::Values(
        AnswerCase{"not_running_word", {ScriptKind::output, "NOTRUNNING"}, false, Status::notRunning, {}},
        AnswerCase{"the_word_and_a_blank", {ScriptKind::output, "NOTRUNNING "}, false, Status::ok, {{"NOTRUNNING "}}},
        AnswerCase{"lower_case", {ScriptKind::output, "notrunning"}, false, Status::ok, {{"notrunning"}}},
        AnswerCase{
            "separators_around", {ScriptKind::output, RS + RS + "a" + FS + "b" + RS}, false, Status::ok, {{"a", "b"}}},
        AnswerCase{"empty_fields_kept", {ScriptKind::output, "x" + FS + FS}, false, Status::ok, {{"x", "", ""}}},
        AnswerCase{"empty_answer", {ScriptKind::output, ""}, false, Status::ok, {}},
        AnswerCase{"refused", {ScriptKind::notAuthorized, ""}, false, Status::notAuthorized, {}},
        AnswerCase{"failed_while_running", {ScriptKind::failed, "timed out"}, false, Status::failed, {}},
        AnswerCase{"failed_as_it_quit", {ScriptKind::failed, "gone"}, true, Status::notRunning, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// After the OK record come id, title, age in seconds and body. The age takes a comma or an
// exponent: 12,5 is 12500 ms before now and 1e2 is 100 s. The record with two fields is dropped,
// so four records give three notes. They keep the script's order: id3 ends up with the latest
// date, yet stays last.
TEST_F(AppReadingTest, reads_notes_newest_first_and_skips_short_records) {
    notesRuns();
    answer = {ScriptKind::output, "OK" + RS + "id1" + FS + "  First \n" + FS + "12,5" + FS + "First\nbody line" + RS +
                                      "short" + FS + "record" + RS + "id2" + FS + FS + "1e2" + FS + RS + "id3" + FS +
                                      "Third" + FS + " 7" + FS + "text"};
    std::optional<std::pair<Status, QList<AppleNote>>> got;
    AppleNotesReader::readRecentNotes([&](Status status, QList<AppleNote> notes) { got.emplace(status, notes); });
    desktop.settle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first, Status::ok);
    ASSERT_EQ(got->second.size(), 3);
    // The dates are compared exactly, so the simulated clock must not move between the reading and
    // this line.
    const QDateTime now = desktop.platform().clock().wallNow();
    EXPECT_EQ(got->second[0].title, QStringLiteral("First"));
    EXPECT_EQ(got->second[0].snippet, QStringLiteral("body line")) << "the first line repeats the title";
    EXPECT_EQ(got->second[0].date, now.addMSecs(-12'500));
    EXPECT_EQ(AppleNotesReader::displayTitle(got->second[1]), QStringLiteral("New Note"));
    EXPECT_EQ(got->second[1].date, now.addSecs(-100));
    EXPECT_EQ(got->second[2].date, now) << "an age with a leading blank does not parse";
    EXPECT_EQ(runs, QStringList{AppleNotesReader::recentNotesScript()});
}

// The marker is matched with its case, so {ok} fails just as an empty answer does, while OK alone
// is a good reading with no notes. A status other than ok passes through, even with the marker
// present.
TEST(AppleNotesReaderTest, an_answer_without_its_ok_record_is_a_failure) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(AppleNotesReader::parse(Status::ok, {}, now).first, Status::failed);
    EXPECT_EQ(AppleNotesReader::parse(Status::ok, {{"ok"}}, now).first, Status::failed);
    const auto onlyOk = AppleNotesReader::parse(Status::ok, {{"OK"}}, now);
    EXPECT_EQ(onlyOk.first, Status::ok);
    EXPECT_TRUE(onlyOk.second.isEmpty());
    EXPECT_EQ(AppleNotesReader::parse(Status::notAuthorized, {{"OK"}}, now).first, Status::notAuthorized);
    // A body holding the record separator ends its record there; the rest is skipped.
    const auto split = parseAppleScriptRecords("OK" + RS + "id" + FS + "T" + FS + "3" + FS + "be" + RS + "fore");
    EXPECT_EQ(AppleNotesReader::parse(Status::ok, split, now).second.size(), 1);
}

// The texts are UTF-8 because one body holds Unicode line and paragraph separators.
struct SnippetCase {
    const char* name;
    const char* body;
    const char* title;
    const char* snippet;
};

class NoteSnippetTest : public ::testing::TestWithParam<SnippetCase> {};

TEST_P(NoteSnippetTest, makes_the_body_one_clean_line) {
    EXPECT_EQ(
        AppleNotesReader::cleanNoteSnippet(QString::fromUtf8(GetParam().body), QString::fromUtf8(GetParam().title)),
        QString::fromUtf8(GetParam().snippet));
}

// Line breaks become single blanks, CR LF together giving one, and a first line equal to the title
// is dropped. Runs of blanks shrink only where the text has tags: "a <b>bold</b>  word" loses its
// double blank, but "milk and  eggs" keeps it.
INSTANTIATE_TEST_SUITE_P(
    Bodies, NoteSnippetTest,
    ::testing::Values(SnippetCase{"title_line_dropped", "Shopping\n\n  milk and  eggs \nbread", "Shopping",
                                  "milk and  eggs bread"},
                      SnippetCase{"tags_removed", "a <b>bold</b>  word", "x", "a bold word"},
                      SnippetCase{"blanks_kept_without_brackets", "two  blanks", "x", "two  blanks"},
                      SnippetCase{"breaks_of_every_kind", "one\r\ntwo\u2028three\u2029four", "x", "one two three four"},
                      SnippetCase{"only_the_title", "Title", "Title", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The quote and the backslash in the id each gain a backslash. Without that the quote would end
// the AppleScript string early and the script would name another id or not compile.
TEST(AppleNotesReaderTest, a_note_id_arrives_unchanged_in_the_show_note_script) {
    EXPECT_EQ(AppleNotesReader::showNoteScriptSource(QStringLiteral("x-coredata://a\"b\\c")),
              QStringLiteral("tell application id \"com.apple.Notes\"\n"
                             "    show note id \"x-coredata://a\\\"b\\\\c\"\n"
                             "    activate\n"
                             "end tell"));
}

// No settle is needed, as the script reaches the detached runner within the call. Notes is not
// running here, so showing a note does not depend on that.
TEST_F(AppReadingTest, showing_a_note_runs_its_script_without_waiting) {
    AppleNotesReader::showNoteScript(QStringLiteral("n1"));
    ASSERT_EQ(detached.size(), 1);
    EXPECT_TRUE(detached[0].contains(QStringLiteral("show note id \"n1\"")));
}

} // namespace
} // namespace quayline
