/*
 * Checks how memo files are read, named and listed, and how the model records, plays and deletes
 * them, with a simulated recorder, player, microphone permission and clock. Small MPEG-4 files are
 * built byte by byte, and the same builders supply what the simulated recorder leaves behind, so a
 * memo recorded through the model has a known length. The model tests toggle recording, let the
 * simulated desktop settle so that the stop and the new listing are done, then compare the model's
 * state with the files in the memo folder. Those are real files on disk, which is why their
 * permission bits can be checked as well.
 */
#include "widgets/audio/VoiceMemoModel.h"

#include "platform/sim/SimAudioInputTap.h"
#include "platform/sim/SimAudioPlayer.h"
#include "platform/sim/SimAudioRecorder.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimPermissions.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// MPEG-4 boxes, as a recorder writes them.
QByteArray be32(quint32 value) {
    // MPEG-4 numbers are big-endian whatever the machine, so 8 becomes the bytes 00 00 00 08.
    QByteArray bytes(4, '\0');
    qToBigEndian(value, reinterpret_cast<uchar*>(bytes.data()));
    return bytes;
}
QByteArray be64(quint64 value) {
    QByteArray bytes(8, '\0');
    qToBigEndian(value, reinterpret_cast<uchar*>(bytes.data()));
    return bytes;
}
// The size in front counts its own four bytes and the four of the type as well as the body: an
// empty box has size 8, and the 4000 bytes of media give 4008. The type must have at least four
// characters, as exactly four are copied.
QByteArray box(const char* type, const QByteArray& body) {
    return be32(quint32(8 + body.size())) + QByteArray(type, 4) + body;
}
// Version 0 of the header: version and flags, two 32-bit times, the timescale in units per second,
// the duration in those units, then 80 bytes the tests leave at zero. Timescale 1000 with duration
// 1500 is 1.5 seconds.
QByteArray movieHeader(quint32 timescale, quint32 duration) {
    return box("mvhd", be32(0) + be32(0) + be32(0) + be32(timescale) + be32(duration) + QByteArray(80, '\0'));
}
// The leading byte 01 marks version 1, where both times and the duration take 64 bits while the
// timescale stays at 32. The timescale therefore sits 20 bytes into the body instead of 12, and a
// reader that ignored the version would take its numbers from the wrong place.
QByteArray movieHeader64(quint32 timescale, quint64 duration) {
    return box("mvhd", be32(0x01000000) + be64(0) + be64(0) + be32(timescale) + be64(duration) + QByteArray(80, '\0'));
}
const QByteArray fileType = box("ftyp", QByteArray("M4A ") + be32(0) + QByteArray("M4A mp42isom"));
const QByteArray media = box("mdat", QByteArray(4000, 'a'));
// The movie box comes after the media, and a track box precedes the header inside it, so a reader
// has to step over boxes at both levels to find the duration.
QByteArray memoFile(quint32 timescale, quint32 duration) {
    return fileType + media + box("moov", box("trak", QByteArray(40, '\0')) + movieHeader(timescale, duration));
}

// One file and the length to be read from it, where 0 stands for a file whose length can't be
// told. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct DurationCase {
    const char* name;
    QByteArray file;
    double seconds;
};

// Ten boxes more than the reader's limit, each an empty one of 8 bytes. The movie header put after
// them is a good one of 4 seconds, so a result of 0 shows that the limit ended the search and not
// a broken header.
QByteArray manySmallBoxes() {
    QByteArray boxes;
    for (int i = 0; i < VoiceMemoFiles::maximumBoxes + 10; ++i)
        boxes += box("free", {});
    return boxes;
}

class VoiceMemoDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(VoiceMemoDuration, reads_the_movie_header_or_gives_zero) {
    QTemporaryDir folder;
    const QString path = folder.filePath("memo.m4a");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().file);
    // Closing writes out what is still buffered; readDuration opens the file anew by its path and
    // would otherwise find it short.
    file.close();
    EXPECT_DOUBLE_EQ(VoiceMemoFiles::readDuration(path), GetParam().seconds);
}

// The sizes that are not plain lengths follow the MPEG-4 rules: 1 means that the real size follows
// the type in 64 bits, here 16 bytes of header plus 100 of media, and 0 means that the box runs to
// the end of the file, so no movie box can follow it. The box larger than the file claims 100000
// bytes where 28 are left. A duration of all ones means unknown, and a timescale of 0 would divide
// by zero; both must give 0.
INSTANTIATE_TEST_SUITE_P(
    Files, VoiceMemoDuration,
    ::testing::Values(
        DurationCase{"header_after_the_media", memoFile(44100, 88200), 2.0},
        DurationCase{"header_before_the_media", fileType + box("moov", movieHeader(1000, 1500)) + media, 1.5},
        DurationCase{"version_one_header", fileType + media + box("moov", movieHeader64(1000, 2500)), 2.5},
        DurationCase{"media_with_a_64_bit_size",
                     fileType + be32(1) + QByteArray("mdat") + be64(16 + 100) + QByteArray(100, 'a') +
                         box("moov", movieHeader(10, 35)),
                     3.5},
        DurationCase{"media_to_the_end_of_the_file", fileType + be32(0) + QByteArray("mdat") + QByteArray(64, 'a'), 0},
        DurationCase{"no_movie_box", fileType + media, 0},
        DurationCase{"header_cut_short", fileType + box("moov", box("mvhd", be32(0) + be32(0))), 0},
        DurationCase{"box_larger_than_the_file", fileType + be32(100000) + QByteArray("moov") + QByteArray(20, '\0'),
                     0},
        DurationCase{"zero_timescale", memoFile(0, 100), 0},
        DurationCase{"unknown_duration", memoFile(1000, 0xffffffffu), 0},
        DurationCase{"more_boxes_than_are_read", manySmallBoxes() + box("moov", movieHeader(1, 4)), 0},
        DurationCase{"text", QByteArray("not a recording at all"), 0}, DurationCase{"empty", QByteArray(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceMemoFiles, names_count_copies_of_one_second_before_the_extension) {
    const QDateTime start(QDate(2026, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(VoiceMemoFiles::memoFileName(start, 1), "Memo 2026-03-07 at 14.05.09.m4a");
    EXPECT_EQ(VoiceMemoFiles::memoFileName(start, 2), "Memo 2026-03-07 at 14.05.09 2.m4a");
    EXPECT_EQ(VoiceMemoFiles::memoFileName(start, 3), "Memo 2026-03-07 at 14.05.09 3.m4a");
}

TEST(VoiceMemoFiles, lists_memos_newest_first_and_skips_other_files) {
    QTemporaryDir folder;
    const QDateTime base(QDate(2026, 1, 1), QTime(9, 0));
    // The one number sets both the file's time and its length: 3 minutes after the base goes with
    // 4000 units at 1000 a second, the 4.0 seconds expected of the first memo below.
    const auto write = [&](const QString& name, int minutes) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(memoFile(1000, 1000 * (minutes + 1)));
        file.setFileTime(base.addSecs(60 * minutes), QFileDevice::FileModificationTime);
    };
    write("older.m4a", 1);
    write("CAPITALS.M4A", 2);
    write("newest.m4a", 3);
    // The two files to be skipped get the latest times, so either would head the list if it were
    // let in. The second has the right extension and is left out for its leading dot, the mark of
    // a recording still under way.
    write("notes.txt", 4);
    write(".recording-1-0.m4a", 5);
    // A link to a memo isn't listed: counting it would show the same recording twice and make four
    // entries.
    ASSERT_TRUE(QFile::link(folder.filePath("newest.m4a"), folder.filePath("link.m4a")));
    const std::vector<VoiceMemo> memos = VoiceMemoFiles::listMemos(folder.path());
    ASSERT_EQ(memos.size(), 3u);
    EXPECT_EQ(QFileInfo(memos[0].url.toLocalFile()).fileName(), "newest.m4a");
    EXPECT_EQ(QFileInfo(memos[1].url.toLocalFile()).fileName(), "CAPITALS.M4A");
    EXPECT_EQ(QFileInfo(memos[2].url.toLocalFile()).fileName(), "older.m4a");
    EXPECT_DOUBLE_EQ(memos[0].duration, 4.0);
    EXPECT_TRUE(VoiceMemoFiles::listMemos(folder.filePath("missing")).empty());
}

// The values lie on a straight line from -50 dB at 0 to 0 dB at 1, that is (power + 50) / 50, held
// within that range: -25 gives 0.5, and 6 stays at 1. A power that is not a number counts as
// silence.
TEST(VoiceMemoLevel, follows_the_power_in_decibels) {
    EXPECT_DOUBLE_EQ(VoiceMemoModel::levelFromPower(-80), 0);
    EXPECT_DOUBLE_EQ(VoiceMemoModel::levelFromPower(-50), 0);
    EXPECT_DOUBLE_EQ(VoiceMemoModel::levelFromPower(-25), 0.5);
    EXPECT_DOUBLE_EQ(VoiceMemoModel::levelFromPower(0), 1);
    EXPECT_DOUBLE_EQ(VoiceMemoModel::levelFromPower(6), 1);
    EXPECT_DOUBLE_EQ(VoiceMemoModel::levelFromPower(std::nan("")), 0);
}

class VoiceMemoModelTest : public ::testing::Test {
protected:
    VoiceMemoModelTest() {
        // Status 3 is access already granted, so recording starts without a prompt unless a test
        // sets another status.
        m_permissions.setMicrophoneStatus(3);
        // 2000 units at 1000 a second: each recording reads as 2.0 seconds unless a test sets
        // other content.
        m_recorder.setContent(memoFile(1000, 2000));
    }

    QString folder() const { return m_desktop.fileLocations().voiceMemosDirectory(); }
    // Hidden files are left out by this filter, so a recording still under its dotted name doesn't
    // count as a memo here.
    QStringList memoNames() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    static int mode(const QString& path) {
        struct stat status {};
        // A missing file gives -1, which equals no permission bits, so a check against 0600 also
        // proves that the file exists.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }
    // The stop only begins with the second toggle; settling lets it end, and the memo is in its
    // place and listed on return. A failed assertion in here leaves this helper but not the test
    // that called it.
    void record(VoiceMemoModel& model) {
        model.toggleRecording();
        ASSERT_TRUE(model.isRecording());
        model.toggleRecording();
        m_desktop.settle();
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // These references point into m_desktop, so it has to be declared before them. The casts below
    // are unchecked and hold because the simulated desktop's platform hands out the simulated
    // recorder, player and tap.
    platform::sim::SimPermissions& m_permissions = m_desktop.permissions();
    platform::sim::SimAudioRecorder& m_recorder =
        static_cast<platform::sim::SimAudioRecorder&>(m_desktop.platform().audioRecorder());
    platform::sim::SimAudioPlayer& m_player =
        static_cast<platform::sim::SimAudioPlayer&>(m_desktop.platform().audioPlayer());
    platform::sim::SimAudioInputTap& m_tap =
        static_cast<platform::sim::SimAudioInputTap&>(m_desktop.platform().recordingInputTap());
};

// A recorder that takes a while to reach the sound server: the button shows recording, and the time runs, only
// once the input reaches the file, so that nothing said after it shows is lost.
TEST_F(VoiceMemoModelTest, the_button_shows_recording_only_once_the_input_reaches_the_file) {
    VoiceMemoModel model(m_desktop.platform());
    // Holds back the notice that input has arrived, so the model stays between asking for a
    // recording and showing it. In that state isRecording() is already true, and a further toggle
    // would stop, while the snapshot that the button shows still says idle.
    m_recorder.holdCapture(true);
    m_recorder.setCurrentTime(0);
    model.toggleRecording();
    m_desktop.settle();
    EXPECT_TRUE(model.isRecording());
    EXPECT_FALSE(model.snapshot().isRecording);
    EXPECT_EQ(model.snapshot().elapsed, 0);

    // The elapsed time comes from the recorder's own position, so the snapshot jumps from 0 to 1.5
    // as soon as the input is reported.
    m_recorder.setCurrentTime(1.5);
    m_recorder.beginCapture();
    EXPECT_TRUE(model.snapshot().isRecording);
    EXPECT_EQ(model.snapshot().elapsed, 1.5);
    model.toggleRecording();
    EXPECT_FALSE(model.snapshot().isRecording);

    // Stopped before the input came: the late notice of that recording shows nothing.
    model.toggleRecording();
    // The path tells recordings apart. It is kept so that the notice can be sent by hand after the
    // stop, as if it had been on its way already.
    const QString waiting = m_recorder.recordedPaths().back();
    model.toggleRecording();
    Q_EMIT m_recorder.capturing(waiting);
    EXPECT_FALSE(model.isRecording());
    EXPECT_FALSE(model.snapshot().isRecording);
    m_desktop.settle();
    EXPECT_EQ(m_recorder.stoppingCount(), 0);
}

TEST_F(VoiceMemoModelTest, a_recording_becomes_a_private_memo_at_the_top_of_the_list) {
    VoiceMemoModel model(m_desktop.platform());
    model.reload();
    m_desktop.settle();
    EXPECT_TRUE(model.memos().empty());
    // The path checked is the parent of the memo folder, so neither of the two may have been made.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder()).path())) << "listing never makes the folder";

    // The simulated clock doesn't run on by itself, so the time read here is exactly the one the
    // recording starts at, and the memo's name can be worked out from it.
    const QDateTime start = m_desktop.platform().clock().wallNow();
    model.toggleRecording();
    ASSERT_TRUE(model.isRecording());
    EXPECT_EQ(model.recordingStart(), start);
    ASSERT_EQ(m_recorder.recordedPaths().size(), 1);
    // The recorder writes under a dotted name, which the listing skips, so a half-written file
    // doesn't show up as a memo.
    EXPECT_TRUE(QFileInfo(m_recorder.recordedPaths().front()).fileName().startsWith('.'));
    EXPECT_EQ(mode(folder()), 0700);
    // The parent folder is made along with the memo folder and has to be just as private.
    EXPECT_EQ(mode(QFileInfo(folder()).path()), 0700);

    model.toggleRecording();
    EXPECT_FALSE(model.isRecording());
    EXPECT_FALSE(model.recordingStart());
    EXPECT_EQ(model.level(), 0);
    m_desktop.settle();
    const QString name = VoiceMemoFiles::memoFileName(start, 1);
    EXPECT_EQ(memoNames(), QStringList{name});
    EXPECT_EQ(mode(folder() + '/' + name), 0600);
    ASSERT_EQ(model.memos().size(), 1u);
    EXPECT_EQ(model.memos().front().url, QUrl::fromLocalFile(folder() + '/' + name));
    EXPECT_DOUBLE_EQ(model.memos().front().duration, 2.0);
}

TEST_F(VoiceMemoModelTest, recordings_of_one_second_never_replace_each_other) {
    VoiceMemoModel model(m_desktop.platform());
    // The recorder adds its own extension to what it is asked for.
    m_recorder.setAddedExtension(".mp4");
    const QDateTime start = m_desktop.platform().clock().wallNow();
    for (int i = 0; i < 3; ++i) {
        // The lengths of 1, 2 and 3 seconds tell the files apart: the first name still reading 1.0
        // at the end shows that no later recording was written over it.
        m_recorder.setContent(memoFile(1000, 1000 * (i + 1)));
        record(model);
    }
    QStringList expected{VoiceMemoFiles::memoFileName(start, 1), VoiceMemoFiles::memoFileName(start, 2),
                         VoiceMemoFiles::memoFileName(start, 3)};
    QStringList names = memoNames();
    // The plain name doesn't sort first: a space comes before a full stop, so "09 2.m4a" precedes
    // "09.m4a". Both lists are sorted to leave that order out of the comparison.
    expected.sort();
    names.sort();
    EXPECT_EQ(names, expected);
    EXPECT_DOUBLE_EQ(VoiceMemoFiles::readDuration(folder() + '/' + VoiceMemoFiles::memoFileName(start, 1)), 1.0);
    EXPECT_DOUBLE_EQ(VoiceMemoFiles::readDuration(folder() + '/' + VoiceMemoFiles::memoFileName(start, 3)), 3.0);
    EXPECT_EQ(model.memos().size(), 3u);
}

TEST_F(VoiceMemoModelTest, a_memo_whose_every_name_is_taken_is_still_listed) {
    VoiceMemoModel model(m_desktop.platform());
    const QDateTime start = m_desktop.platform().clock().wallNow();
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Empty files take each name the model may try for this second. The recording must then be
    // kept under some other visible name, neither lost nor left hidden.
    for (int copy = 1; copy <= VoiceMemoModel::maximumCopies; ++copy) {
        QFile taken(folder() + '/' + VoiceMemoFiles::memoFileName(start, copy));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    record(model);
    const QStringList hidden = QDir(folder()).entryList({".*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
    EXPECT_FALSE(model.failed());
    // The files that take the names are empty and read as 0 seconds, so the length of 2.0 finds
    // the recording without knowing what it was called.
    const auto spoken = std::find_if(model.memos().begin(), model.memos().end(),
                                     [](const VoiceMemo& memo) { return memo.duration == 2.0; });
    ASSERT_NE(spoken, model.memos().end()) << "the recording is not among the memos";
    EXPECT_EQ(mode(spoken->url.toLocalFile()), 0600);
}

TEST_F(VoiceMemoModelTest, quitting_while_recording_waits_until_the_memo_is_in_place) {
    VoiceMemoModel model(m_desktop.platform());
    m_recorder.holdStops(true);
    // The first recording is stopped but its stop is held, and a third toggle starts a second one
    // beside it. Quitting has to finish both, the pending stop and the running recording.
    model.toggleRecording();
    model.toggleRecording();
    EXPECT_TRUE(memoNames().isEmpty()) << "the stop is still under way";
    model.toggleRecording();
    m_recorder.holdStops(false);
    model.finishForQuit();
    EXPECT_FALSE(model.isRecording());
    // Nothing settles the desktop in between, so both memos must be in place by the time
    // finishForQuit returns.
    EXPECT_EQ(memoNames().size(), 2);
    EXPECT_EQ(m_recorder.stoppingCount(), 0);
}

TEST_F(VoiceMemoModelTest, a_failed_start_leaves_it_idle_and_the_next_attempt_clears_the_failure) {
    VoiceMemoModel model(m_desktop.platform());
    m_recorder.setFailsToStart(true);
    model.toggleRecording();
    EXPECT_FALSE(model.isRecording());
    EXPECT_TRUE(model.failed());
    m_recorder.setFailsToStart(false);
    // After a failed start the model is idle, so the same toggle tries to start again and doesn't
    // count as a stop.
    model.toggleRecording();
    EXPECT_TRUE(model.isRecording());
    EXPECT_FALSE(model.failed());
}

TEST_F(VoiceMemoModelTest, a_folder_that_cannot_be_made_fails_the_start) {
    const QString parent = QFileInfo(folder()).path();
    // A plain file where the parent folder belongs makes creating the folder fail. The recorder
    // must not have been asked for anything by then, which the empty list of paths shows.
    QFile blocker(parent);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VoiceMemoModel model(m_desktop.platform());
    model.toggleRecording();
    EXPECT_FALSE(model.isRecording());
    EXPECT_TRUE(model.failed());
    EXPECT_TRUE(m_recorder.recordedPaths().isEmpty());
}

// The statuses are 0 for not asked yet, 1 for restricted, 2 for denied and 3 for allowed. An
// answer is given only for status 0, the one that leads to a prompt.
struct PermissionCase {
    const char* name;
    int status;
    std::optional<bool> answer; // the prompt's answer, when one shows
    bool records;
    int permissionAfter;
    bool opensPrivacyPane;
};

class VoiceMemoPermission : public VoiceMemoModelTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(VoiceMemoPermission, records_only_with_access) {
    const PermissionCase& row = GetParam();
    m_permissions.setMicrophoneStatus(row.status);
    VoiceMemoModel model(m_desktop.platform());
    model.toggleRecording();
    // This tests whether there is an answer, not what it is: a refusal holds false and still
    // counts as one prompt.
    EXPECT_EQ(m_permissions.microphonePrompts(), row.answer ? 1 : 0);
    if (row.answer) {
        EXPECT_FALSE(model.isRecording());
        // Granting access starts the recording that was asked for, with no second toggle. A
        // refusal leaves the model idle with status 2.
        m_permissions.answerMicrophonePrompt(*row.answer);
        m_desktop.settle();
    }
    EXPECT_EQ(model.isRecording(), row.records);
    EXPECT_EQ(model.permission(), row.permissionAfter);
    // The settings open only when access had been refused or restricted beforehand, where no
    // prompt can show. Someone who has just refused at the prompt isn't sent there.
    EXPECT_EQ(m_permissions.openedPanes().contains("com.apple.preference.security?Privacy_Microphone"),
              row.opensPrivacyPane);
}

INSTANTIATE_TEST_SUITE_P(Statuses, VoiceMemoPermission,
                         ::testing::Values(PermissionCase{"allowed", 3, std::nullopt, true, 3, false},
                                           PermissionCase{"asked_and_granted", 0, true, true, 3, false},
                                           PermissionCase{"asked_and_refused", 0, false, false, 2, false},
                                           PermissionCase{"restricted", 1, std::nullopt, false, 1, true},
                                           PermissionCase{"denied", 2, std::nullopt, false, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceMemoModelTest, plays_one_memo_at_a_time_until_it_ends) {
    VoiceMemoModel model(m_desktop.platform());
    record(model);
    // Puts the second recording into a second of its own, so its name carries its own time and not
    // a copy number.
    m_desktop.advance(1s);
    record(model);
    ASSERT_EQ(model.memos().size(), 2u);
    const QUrl newer = model.memos()[0].url;
    const QUrl older = model.memos()[1].url;
    model.togglePlayback(older);
    EXPECT_EQ(model.playingURL(), older);
    // Choosing another memo switches straight to it, whereas choosing the one that plays, as
    // happens next, stops it.
    model.togglePlayback(newer);
    EXPECT_EQ(model.playingURL(), newer);
    EXPECT_EQ(m_player.playingPath(), newer.toLocalFile());
    model.togglePlayback(newer);
    EXPECT_FALSE(model.playingURL());
    EXPECT_FALSE(m_player.isPlaying());

    model.togglePlayback(older);
    // The memo ends by itself here, and the model has to learn of it from the player, as nothing
    // is toggled.
    m_player.finishPlaying();
    EXPECT_FALSE(model.playingURL());

    // A file that cannot be played leaves nothing playing.
    m_player.setFailsToPlay(true);
    model.togglePlayback(older);
    EXPECT_FALSE(model.playingURL());
    m_player.setFailsToPlay(false);

    // Recording stops the playback; playing while recording leaves the recording running.
    model.togglePlayback(older);
    model.toggleRecording();
    EXPECT_FALSE(model.playingURL());
    model.togglePlayback(older);
    EXPECT_TRUE(model.isRecording());
    EXPECT_EQ(model.playingURL(), older);
}

TEST_F(VoiceMemoModelTest, deleting_goes_to_the_trash_else_removes_the_file) {
    VoiceMemoModel model(m_desktop.platform());
    record(model);
    m_desktop.advance(1s);
    record(model);
    // Copies, not references: deleting changes the model's list, and the addresses are still
    // needed afterwards.
    const QUrl playing = model.memos()[0].url;
    const QUrl other = model.memos()[1].url;
    model.togglePlayback(playing);
    model.delete_(playing);
    EXPECT_FALSE(model.playingURL());
    EXPECT_EQ(m_desktop.fileViewer().trashedURLs(), QList<QUrl>{playing});
    // The list is shorter at once, without waiting for a new listing.
    ASSERT_EQ(model.memos().size(), 1u);

    m_desktop.fileViewer().setTrashAvailable(false);
    // With no trash to move it to, the file itself is removed, so the memo is gone for good.
    model.delete_(other);
    EXPECT_FALSE(QFileInfo::exists(other.toLocalFile()));
    EXPECT_TRUE(model.memos().empty());
}

TEST_F(VoiceMemoModelTest, the_level_reads_the_input_while_recording) {
    VoiceMemoModel model(m_desktop.platform());
    // The tap is opened by the first level update during a recording and closed by the stop; an
    // update while idle must not open the microphone.
    model.updateLevel();
    EXPECT_FALSE(m_tap.isRunning()) << "nothing meters while idle";
    model.toggleRecording();
    model.updateLevel();
    ASSERT_TRUE(m_tap.isRunning());
    // A square wave of amplitude 0.1: -20 dBFS.
    std::vector<float> block(platform::AudioInputTap::blockFrames);
    // The samples alternate between -0.1 and 0.1, so their root mean square is 0.1 and 20 *
    // log10(0.1) is -20 dB. The level is then (-20 + 50) / 50 = 0.6, with a small tolerance
    // because 0.1 has no exact float.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = i % 2 ? 0.1f : -0.1f;
    ASSERT_TRUE(m_tap.deliver(block));
    model.updateLevel();
    EXPECT_NEAR(model.level(), 0.6, 1e-4);
    model.toggleRecording();
    EXPECT_FALSE(m_tap.isRunning());
    EXPECT_EQ(model.level(), 0);
}

TEST_F(VoiceMemoModelTest, opening_the_folder_makes_it_first) {
    VoiceMemoModel model(m_desktop.platform());
    QUrl opened;
    // The callback must run before openFolder returns, since the address it stores is checked on
    // the next line with nothing settled in between.
    model.openFolder([&](const QUrl& url) { opened = url; });
    EXPECT_EQ(opened, QUrl::fromLocalFile(folder()));
    EXPECT_EQ(mode(folder()), 0700);
}

} // namespace
