/*
 * Runs a pinned folder's shelf section against a simulated desktop and real files in a temporary
 * directory, checking what lands on disk, what stays in the tray and what the section shows. The
 * base fixture owns the desktop, content store, tray state and settings, and builds the section on
 * request; the derived fixtures add a second file system to move from and drops that go wrong part
 * way. A drop test lays out files, names them through tray state or mime data, calls handleDrop,
 * and then compares source, destination and stored entries. The content store and the test hooks
 * are set through static or free functions, so they outlast a test unless TearDown resets them.
 */
#include "panels/shelf/FileTrayPinnedFolderSection.h"
#include "panels/shelf/FooterZoneSectionShell.h"

#include "core/NoReplaceFileMove.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/PinnedFolderMoves.h"
#include "panels/action/FileTrayActionsPanel.h"
#include "panels/action/PanelFileManager.h"
#include "panels/shelf/FileTrayFolderScanner.h"
#include "panels/shelf/FileTrayPinnedFolderContentStore.h"
#include "panels/shelf/FileTrayTopFileIcon.h"
#include "panels/shelf/FooterZoneClippedScrollableStrip.h"
#include "panels/shelf/FooterZoneSectionShell.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

// Makes the missing parent folders first, because QFile creates none. An existing file is
// truncated, and a short write counts as failure.
bool makeFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A missing file and an empty one both give an empty array, so only a comparison with non-empty
// content also proves that the file exists.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives 0 when stat fails, so two unreadable paths compare as the same device.
dev_t deviceOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

// Hidden and system entries are included so that a dot file or a broken link left behind by a move
// also shows up. The order is by name, so expected lists have to be sorted too.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

class PinnedFolderSectionTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, while TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        FileTrayPinnedFolderContentStore::setShared(&store);
        pinnedPath = root.filePath(QStringLiteral("Pinned"));
        ASSERT_TRUE(QDir().mkpath(pinnedPath));
    }
    void TearDown() override {
        // The section goes first, while the store it was built with is still the shared one.
        section.reset();
        FileTrayPinnedFolderContentStore::setShared(nullptr);
        // A hook left set would act on the moves of the next test in the same process.
        failNoReplaceCopyAtEntryForTesting(0);
        setNoReplaceAfterCopyForTesting({});
        setBeforePinnedFolderMoveForTesting({});
    }

    // The section receives the addresses of state and targeted, so both must outlive it. Through
    // targeted a test can read the hover flag that the section writes.
    FileTrayPinnedFolderSection::Inputs inputs(int visibleSlots = 4) {
        FileTrayPinnedFolderSection::Inputs in;
        in.folder = {QStringLiteral("pinned-1"), pinnedPath, std::nullopt, QStringLiteral("Pinned"), std::nullopt};
        in.fileTrayState = &state;
        in.iconSize = 40;
        in.visibleSlotCount = visibleSlots;
        in.slotExtent = 44;
        in.isTargeted = &targeted;
        return in;
    }
    // The returned reference belongs to the current section. It goes stale when makeSection is
    // called again or when the section swaps its contents for the placeholder.
    FileTrayPinnedFolderContentsSection& makeSection(int visibleSlots = 4) {
        section = std::make_unique<FileTrayPinnedFolderSection>(desktop.platform(), inputs(visibleSlots));
        section->resize(400, 60);
        section->show();
        EXPECT_TRUE(section->contents());
        return *section->contents();
    }
    // Waits until the listing in flight and any rescan it waits for are applied.
    bool settled(FileTrayPinnedFolderContentsSection& contents) {
        // The scanner is fetched anew on each round, since a change of sort order can replace it;
        // having none counts as not settled.
        return test::waitUntil([&] {
            const auto scanner = contents.activeScanner();
            if (!scanner) return false;
            // The rescan delay runs on the simulated clock, so waiting in real time alone would
            // never end it. The clock is moved only when no scan is running.
            if (scanner->isRescanPending() && !scanner->isScanning()) desktop.advance(FileTrayFolderScanner::rescanDelay);
            return !scanner->isScanning() && !scanner->isRescanPending() && !scanner->needsRescan();
        });
    }
    // Appends by reading the stored list and writing it back whole. Each call makes a new id,
    // which is what the drag and the selection refer to, so the same path added twice gives two
    // distinct entries.
    FileItem trayEntry(const QString& path) {
        FileItem item{QUuid::createUuid(), QUrl::fromLocalFile(path)};
        QList<FileItem> files = state.storage().storedFiles();
        files.append(item);
        state.storage().setStoredFiles(files);
        return item;
    }

    test::TemporarySettingsStore settings;
    SimDesktop desktop;
    QTemporaryDir root;
    QString pinnedPath;
    // Declared after desktop, whose platform it is built from, and so destroyed before it.
    FileTrayPinnedFolderContentStore store{desktop.platform()};
    FileTrayState state;
    bool targeted = false;
    // Declared last, so that even without TearDown it would be destroyed before the state, store
    // and desktop it uses.
    std::unique_ptr<FileTrayPinnedFolderSection> section;
};

// --- moves into the folder

enum class Source { trayEntry, dragSource, selectionOfThree };
// Within one file system a file can be moved by a rename. Across two a rename fails, so the move
// has to copy and then remove the source, which brings its own ways to fail.
enum class Place { oneFileSystem, twoFileSystems };

// The name becomes part of the generated test name, so it must be unique within its suite and hold
// only letters, digits and underscores.
struct MoveCase {
    const char* name;
    Source source;
    Place place;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class PinnedFolderMoveTest : public PinnedFolderSectionTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    void SetUp() override {
        PinnedFolderSectionTest::SetUp();
        // If the temporary root lies on the same device as /dev/shm, the case is skipped, as it
        // would only repeat the move within one file system. A directory that could not be made is
        // skipped as well.
        if (GetParam().place == Place::twoFileSystems) {
            other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quayline-pinned-XXXXXX"));
            if (!other->isValid() || deviceOf(other->path()) == deviceOf(root.path()))
                GTEST_SKIP() << "no second file system to move across";
        }
    }
    // Without a second file system, a.txt becomes elsewhere/a.txt under the root, beside the
    // pinned folder and on the same device. makeFile creates the elsewhere folder when it is first
    // needed.
    QString sourcePath(const QString& name) const {
        return (other ? other->path() : root.filePath(QStringLiteral("elsewhere"))) + QLatin1Char('/') + name;
    }
    // Null for a move within one file system; sourcePath chooses its base folder by this.
    std::unique_ptr<QTemporaryDir> other;
};

TEST_P(PinnedFolderMoveTest, moves_the_dropped_files_into_the_folder_and_confirms) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    // Connected before the drop, so a signal sent from inside handleDrop is counted too.
    QSignalSpy handled(&contents, &FileTrayPinnedFolderContentsSection::dropHandled);
    QStringList names;
    QHash<QString, QByteArray> content{{QStringLiteral("a.txt"), "a"}, {QStringLiteral("b.txt"), "b"}};
    // Stays empty for tray drags: there the dragged id in the tray state tells which files are
    // meant, not the mime data.
    QMimeData mime;
    FileItem unselected;
    switch (GetParam().source) {
    case Source::trayEntry: {
        ASSERT_TRUE(makeFile(sourcePath(QStringLiteral("a.txt")), "a"));
        names = {QStringLiteral("a.txt")};
        state.setDraggingFromTrayId(trayEntry(sourcePath(names[0])).id);
        break;
    }
    case Source::dragSource: {
        ASSERT_TRUE(makeFile(sourcePath(QStringLiteral("b.txt")), "b"));
        names = {QStringLiteral("b.txt")};
        mime.setUrls({QUrl::fromLocalFile(sourcePath(names[0]))});
        break;
    }
    // Dragging one selected entry must take the whole selection along. Four entries are stored and
    // three selected, so left.txt shows that an unselected one stays behind.
    case Source::selectionOfThree: {
        QSet<QUuid> selected;
        QUuid dragged;
        for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
            ASSERT_TRUE(makeFile(sourcePath(QLatin1String(name)), name));
            names << QLatin1String(name);
            content.insert(QLatin1String(name), name);
            // Ends up as the id of three.txt, the last one added.
            dragged = trayEntry(sourcePath(QLatin1String(name))).id;
            selected.insert(dragged);
        }
        ASSERT_TRUE(makeFile(sourcePath(QStringLiteral("left.txt"))));
        unselected = trayEntry(sourcePath(QStringLiteral("left.txt")));
        state.setSelectedFileIds(selected);
        state.setDraggingFromTrayId(dragged);
        break;
    }
    }
    contents.handleDrop(mime);
    ASSERT_TRUE(test::waitUntil([&] { return !handled.isEmpty(); }));
    // The signal carries the number of files moved: 1 for a single source, 3 for the selection.
    EXPECT_EQ(handled.first().first().toInt(), names.size());
    for (const QString& name : names) {
        EXPECT_FALSE(QFileInfo::exists(sourcePath(name))) << name.toStdString();
        EXPECT_EQ(read(pinnedPath + QLatin1Char('/') + name), content.value(name)) << name.toStdString();
    }
    QStringList expected = names;
    // entriesOf sorts by name, so one, two, three has to become one, three, two before the
    // comparison.
    expected.sort();
    EXPECT_EQ(entriesOf(pinnedPath), expected);
    // Tray entries that moved are gone; nothing was added for a file from elsewhere.
    if (GetParam().source == Source::selectionOfThree)
        EXPECT_EQ(state.storage().storedFiles(), QList<FileItem>{unselected});
    else
        EXPECT_TRUE(state.storage().storedFiles().isEmpty());
    // The drag must be over once the drop is handled, or a later drop from elsewhere could still
    // be taken for this tray entry.
    EXPECT_FALSE(state.draggingFromTrayId());
    EXPECT_TRUE(contents.showsConfirmation());
    // The section lists what arrived.
    ASSERT_TRUE(settled(contents));
    EXPECT_EQ(contents.fileSlotCount(), names.size());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PinnedFolderMoveTest,
    ::testing::Values(MoveCase{"trayEntry_oneFileSystem", Source::trayEntry, Place::oneFileSystem},
                      MoveCase{"trayEntry_twoFileSystems", Source::trayEntry, Place::twoFileSystems},
                      MoveCase{"dragSource_oneFileSystem", Source::dragSource, Place::oneFileSystem},
                      MoveCase{"dragSource_twoFileSystems", Source::dragSource, Place::twoFileSystems},
                      MoveCase{"selection_oneFileSystem", Source::selectionOfThree, Place::oneFileSystem},
                      MoveCase{"selection_twoFileSystems", Source::selectionOfThree, Place::twoFileSystems}),
    [](const auto& info) { return std::string(info.param.name); });

// Its cases all cross file systems, because the failures tested here arise while copying or while
// removing the source afterwards, steps that a plain rename does not have.
class PinnedFolderCopyFailureTest : public PinnedFolderMoveTest {
protected:
    // Lays out what the case drops: the folder Project with a.txt and b.txt, and for the selection two files
    // beside it; then starts the drag. The tray entries made, in order.
    QList<FileItem> prepareDrop(QMimeData& mime) {
        EXPECT_TRUE(makeFile(sourcePath(QStringLiteral("Project/a.txt")), "a"));
        EXPECT_TRUE(makeFile(sourcePath(QStringLiteral("Project/b.txt")), "b"));
        QList<FileItem> entries;
        switch (GetParam().source) {
        case Source::dragSource: mime.setUrls({QUrl::fromLocalFile(sourcePath(QStringLiteral("Project")))}); break;
        case Source::trayEntry:
            entries.append(trayEntry(sourcePath(QStringLiteral("Project"))));
            state.setDraggingFromTrayId(entries.first().id);
            break;
        case Source::selectionOfThree: {
            QSet<QUuid> selected;
            // Project comes first, so entries.last() below is two.txt: the drag starts on a plain
            // file and the folder comes along through the selection.
            for (const char* name : {"Project", "one.txt", "two.txt"}) {
                // Project was already laid out above as a folder, so only the two plain files are
                // made here.
                if (QLatin1String(name) != QLatin1String("Project"))
                    EXPECT_TRUE(makeFile(sourcePath(QLatin1String(name)), name));
                entries.append(trayEntry(sourcePath(QLatin1String(name))));
                selected.insert(entries.last().id);
            }
            state.setSelectedFileIds(selected);
            state.setDraggingFromTrayId(entries.last().id);
            break;
        }
        }
        // Empty for a drag from elsewhere, which matches the empty tray, so callers can compare it
        // with the stored files in every case.
        return entries;
    }
    void drop(FileTrayPinnedFolderContentsSection& contents, const QMimeData& mime) {
        QSignalSpy handled(&contents, &FileTrayPinnedFolderContentsSection::dropHandled);
        contents.handleDrop(mime);
        ASSERT_TRUE(test::waitUntil([&] { return !handled.isEmpty(); }));
    }
};

TEST_P(PinnedFolderCopyFailureTest, a_failed_copy_leaves_the_source_whole_and_the_entry_in_the_tray) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    QMimeData mime;
    const QList<FileItem> entries = prepareDrop(mime);
    // The folder and its first file are copied, then it fails; a single file fails at once.
    failNoReplaceCopyAtEntryForTesting(GetParam().source == Source::selectionOfThree ? 1 : 3);
    drop(contents, mime);
    EXPECT_EQ(read(sourcePath(QStringLiteral("Project/a.txt"))), "a");
    EXPECT_EQ(read(sourcePath(QStringLiteral("Project/b.txt"))), "b");
    if (GetParam().source == Source::selectionOfThree) {
        EXPECT_EQ(read(sourcePath(QStringLiteral("one.txt"))), "one.txt");
        EXPECT_EQ(read(sourcePath(QStringLiteral("two.txt"))), "two.txt");
    }
    // The folder and file copied before the failure must be cleared away again. Since hidden
    // entries are listed, a leftover partial copy under a dot name would fail this too.
    EXPECT_TRUE(entriesOf(pinnedPath).isEmpty());
    // Compares whole lists, so the entries must also keep their order.
    EXPECT_EQ(state.storage().storedFiles(), entries);
    EXPECT_FALSE(contents.showsConfirmation());
}

// The whole copy arrived, but part of the source had to stay: it counts as moved, and what stayed stays.
TEST_P(PinnedFolderCopyFailureTest, a_copy_that_arrived_counts_as_moved_though_something_was_written_meanwhile) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    QMimeData mime;
    prepareDrop(mime);
    // Writes into the source folder once it has been copied but before it is removed. Running more
    // than once does no harm, as it writes the same file with the same content.
    setNoReplaceAfterCopyForTesting([this] { makeFile(sourcePath(QStringLiteral("Project/late.txt")), "late"); });
    drop(contents, mime);
    EXPECT_EQ(read(pinnedPath + QStringLiteral("/Project/a.txt")), "a");
    EXPECT_EQ(read(pinnedPath + QStringLiteral("/Project/b.txt")), "b");
    // This file was not in the copy, so removing the source folder wholesale would lose its only
    // instance.
    EXPECT_EQ(read(sourcePath(QStringLiteral("Project/late.txt"))), "late");
    // What did arrive is removed from the source, even though its folder has to stay for late.txt.
    EXPECT_FALSE(QFileInfo::exists(sourcePath(QStringLiteral("Project/a.txt"))));
    EXPECT_TRUE(contents.showsConfirmation());
    // The entries that arrived are gone from the tray, so dropping again makes no duplicate.
    EXPECT_TRUE(state.storage().storedFiles().isEmpty());
}

TEST_P(PinnedFolderCopyFailureTest, a_copy_that_arrived_counts_as_moved_though_the_source_could_not_go) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    QMimeData mime;
    prepareDrop(mime);
    // A folder inside that belongs to someone else is not removed, so neither is the source.
    const QByteArray inner = QFile::encodeName(sourcePath(QStringLiteral("Project/inner")));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(inner)));
    // Permission bits do not hold root back, so root hands the folder to another owner, and any
    // other user takes away its write permission. The mode is set to 0700 after the drop so that
    // the temporary directory can be cleaned up.
    if (::getuid() == 0)
        ASSERT_EQ(::chown(inner.constData(), 65534, 65534), 0);
    else
        ASSERT_EQ(::chmod(inner.constData(), 0500), 0);
    drop(contents, mime);
    ::chmod(inner.constData(), 0700);
    EXPECT_EQ(read(pinnedPath + QStringLiteral("/Project/a.txt")), "a");
    // The inner folder now exists on both sides. The confirmation and the tray follow what
    // arrived, not whether the source could be removed.
    EXPECT_TRUE(QFileInfo(pinnedPath + QStringLiteral("/Project/inner")).isDir());
    EXPECT_TRUE(QFileInfo(QFile::decodeName(inner)).isDir());
    EXPECT_TRUE(contents.showsConfirmation());
    EXPECT_TRUE(state.storage().storedFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Moves, PinnedFolderCopyFailureTest,
                         ::testing::Values(MoveCase{"trayEntry", Source::trayEntry, Place::twoFileSystems},
                                           MoveCase{"dragSource", Source::dragSource, Place::twoFileSystems},
                                           MoveCase{"selectionOfThree", Source::selectionOfThree,
                                                    Place::twoFileSystems}),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbering starts at 2 and goes before the extension: report.pdf and report 2.pdf are taken, so
// the new file becomes report 3.pdf.
TEST_F(PinnedFolderSectionTest, a_taken_name_gets_the_next_free_number) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    ASSERT_TRUE(makeFile(pinnedPath + QStringLiteral("/report.pdf"), "old"));
    ASSERT_TRUE(makeFile(pinnedPath + QStringLiteral("/report 2.pdf"), "older"));
    const QString dropped = root.filePath(QStringLiteral("Desktop/report.pdf"));
    ASSERT_TRUE(makeFile(dropped, "new"));
    QSignalSpy handled(&contents, &FileTrayPinnedFolderContentsSection::dropHandled);
    QMimeData mime;
    // No tray id is being dragged, so the files come from these URLs.
    mime.setUrls({QUrl::fromLocalFile(dropped)});
    contents.handleDrop(mime);
    ASSERT_TRUE(test::waitUntil([&] { return !handled.isEmpty(); }));
    EXPECT_EQ(read(pinnedPath + QStringLiteral("/report 3.pdf")), "new");
    EXPECT_EQ(read(pinnedPath + QStringLiteral("/report.pdf")), "old");
    EXPECT_EQ(read(pinnedPath + QStringLiteral("/report 2.pdf")), "older");
}

TEST_F(PinnedFolderSectionTest, a_name_taken_during_the_move_is_never_overwritten) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    const QString source = root.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(makeFile(source, "mine"));
    const FileItem entry = trayEntry(source);
    state.setDraggingFromTrayId(entry.id);
    // The hook gets the destination after it was chosen as free and puts a file there. A check
    // made beforehand can't catch this, so the move itself has to refuse to replace.
    setBeforePinnedFolderMoveForTesting([](const QString& destination) { makeFile(destination, "theirs"); });
    contents.handleDrop(QMimeData());
    EXPECT_EQ(read(pinnedPath + QStringLiteral("/notes.txt")), "theirs");
    EXPECT_EQ(read(source), "mine");
    // A refused move must keep the entry, since its file is still at the source.
    EXPECT_EQ(state.storage().storedFiles(), QList<FileItem>{entry});
    EXPECT_FALSE(contents.showsConfirmation());
}

TEST_F(PinnedFolderSectionTest, a_file_already_in_the_folder_or_a_web_link_changes_nothing) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    ASSERT_TRUE(makeFile(pinnedPath + QStringLiteral("/here.txt")));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/page"))});
    EXPECT_FALSE(contents.acceptsDrag(web));
    QMimeData here;
    here.setUrls({QUrl::fromLocalFile(pinnedPath + QStringLiteral("/here.txt"))});
    // A file that is already here is accepted as a drag, but dropping it moves nothing; in
    // particular it must not become a numbered second copy.
    EXPECT_TRUE(contents.acceptsDrag(here));
    QSignalSpy handled(&contents, &FileTrayPinnedFolderContentsSection::dropHandled);
    contents.handleDrop(here);
    contents.handleDrop(web);
    // A drop that moves nothing still reports, with a count of 0, so two signals are expected.
    ASSERT_TRUE(test::waitUntil([&] { return handled.size() == 2; }));
    EXPECT_EQ(handled[0].first().toInt(), 0);
    EXPECT_EQ(handled[1].first().toInt(), 0);
    EXPECT_FALSE(contents.showsConfirmation());
    EXPECT_EQ(entriesOf(pinnedPath), QStringList{QStringLiteral("here.txt")});
}

// --- the confirmation

TEST_F(PinnedFolderSectionTest, the_confirmation_lasts_0_9_s_after_the_last_drop) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    contents.flashConfirmation();
    EXPECT_TRUE(contents.showsConfirmation());
    // Compared through rgb(), which leaves out the alpha, because the stroke is drawn partly
    // transparent.
    EXPECT_EQ(contents.shell()->restingBackground()->stroke.rgb(), QColor(0x34, 0xc7, 0x59).rgb());
    desktop.advance(500ms);
    contents.flashConfirmation();
    // This is 1300 ms after the first flash but 800 ms after the second, so only a restarted timer
    // still shows the confirmation. Another 100 ms completes the 900.
    desktop.advance(800ms);
    EXPECT_TRUE(contents.showsConfirmation()) << "restarted by the second drop";
    desktop.advance(100ms);
    EXPECT_FALSE(contents.showsConfirmation());
}

// --- the look

struct LookCase {
    const char* name;
    // In the cases below the first flag means targeted and the third confirmed; the last one turns
    // on the idle background when neither of those holds.
    FooterZoneSectionShell::Inputs inputs;
    // Empty when no background is to be drawn.
    std::optional<DockZoneBackground> expected;
};

void PrintTo(const LookCase& c, std::ostream* out) {
    *out << c.name;
}

const QColor accent(10, 20, 200);
const QColor primary(0, 0, 0);
const QColor green(0x34, 0xc7, 0x59);

// The backgrounds are compared for equality, alpha included, so the expected colours get their
// opacity through QColor's own rounding.
QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(float(opacity));
    return colour;
}

class ShellLookTest : public ::testing::TestWithParam<LookCase> {};

// Confirmation wins over targeting, and targeting over the idle look. The function is static, so
// neither a widget nor a desktop is needed.
TEST_P(ShellLookTest, the_first_matching_state_chooses_the_background) {
    EXPECT_EQ(FooterZoneSectionShell::restingBackground(GetParam().inputs, accent, primary), GetParam().expected);
}

// The stroke width follows targeting even when the colour does not: confirmed while targeted is
// green with width 2, confirmed alone is green with width 1. Only the idle stroke is dashed.
INSTANTIATE_TEST_SUITE_P(
    Looks, ShellLookTest,
    ::testing::Values(
        LookCase{"confirmedWhileTargeted", {true, DockPosition::bottom, true, true},
                 DockZoneBackground{faded(green, 0.18), faded(green, 0.7), 2, {}}},
        LookCase{"confirmed", {false, DockPosition::left, true, false},
                 DockZoneBackground{faded(green, 0.18), faded(green, 0.7), 1, {}}},
        LookCase{"targeted", {true, DockPosition::bottom, false, true},
                 DockZoneBackground{faded(accent, 0.16), faded(accent, 0.7), 2, {}}},
        LookCase{"idle", {false, DockPosition::bottom, false, true},
                 DockZoneBackground{faded(primary, 0.07), faded(primary, 0.3), 1, {6, 4}}},
        LookCase{"bare", {false, DockPosition::bottom, false, false}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PinnedFolderSectionTest, a_fixed_strip_sits_at_the_leading_end_or_the_top) {
    for (const DockPosition position : {DockPosition::bottom, DockPosition::left}) {
        auto* content = new QWidget;
        // The fixed policy keeps the shell from stretching the content, which leaves free space to
        // place it in.
        content->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        content->setFixedSize(50, 30);
        FooterZoneSectionShell shell({false, position, false, true}, content);
        shell.resize(200, 120);
        const QRect placed = shell.contentGeometry();
        EXPECT_EQ(placed.size(), QSize(50, 30));
        // Only the cross axis is centred: at the bottom y is (120 - 30) / 2 = 45, at the left x is
        // (200 - 50) / 2 = 75. The other coordinate stays 0.
        if (position == DockPosition::bottom)
            EXPECT_EQ(placed.topLeft(), QPoint(0, 45));
        else
            EXPECT_EQ(placed.topLeft(), QPoint(75, 0));
    }
}

// --- the strip and the listing

TEST_F(PinnedFolderSectionTest, the_strip_pads_the_listing_with_empty_slots_up_to_the_visible_count) {
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(makeFile(pinnedPath + QStringLiteral("/f%1").arg(i)));
    FileTrayPinnedFolderContentsSection& contents = makeSection(6);
    ASSERT_TRUE(settled(contents));
    // settled looks only at the scanner, so the slots are waited for on their own.
    ASSERT_TRUE(test::waitUntil([&] { return contents.fileSlotCount() == 2; }));
    // The padding is the visible count less the files, never below zero: 6 - 2 = 4 here, 0 once
    // ten files exceed the six slots, and 12 - 10 = 2 after widening.
    EXPECT_EQ(contents.emptySlotCount(), 4);
    for (int i = 2; i < 10; ++i)
        ASSERT_TRUE(makeFile(pinnedPath + QStringLiteral("/f%1").arg(i)));
    // Asks for the scan directly, so the test doesn't depend on a change notification.
    contents.activeScanner()->scan();
    ASSERT_TRUE(settled(contents));
    ASSERT_TRUE(test::waitUntil([&] { return contents.fileSlotCount() == 10; }));
    EXPECT_EQ(contents.emptySlotCount(), 0);
    EXPECT_EQ(contents.strip()->itemCount(), 10);
    // New sizes make new slots for the same listing.
    FileTrayPinnedFolderSection::Inputs wider = inputs(12);
    wider.iconSize = 36;
    section->setInputs(wider);
    // Checked without any wait, so the new slots must come from the listing already held and not
    // from another scan.
    EXPECT_EQ(contents.fileSlotCount(), 10);
    EXPECT_EQ(contents.emptySlotCount(), 2);
}

TEST_F(PinnedFolderSectionTest, its_key_is_the_prewarmed_one_and_a_sort_change_takes_a_new_scanner) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    // Prewarming helps only if both sides build the same key for a folder; with differing keys the
    // section would start a scanner of its own and the prewarmed one would go unused.
    store.prewarm({inputs().folder});
    EXPECT_EQ(store.cachedScanner(contents.contentKey()), contents.activeScanner());
    const auto before = contents.activeScanner();
    SettingsStore::write(SettingsKeys::folderSortReversed(), {{pinnedPath, true}});
    // There may be no active scanner for a moment during the switch, so being different from the
    // old one is not enough.
    ASSERT_TRUE(test::waitUntil([&] { return contents.activeScanner() != before && contents.activeScanner(); }));
    EXPECT_TRUE(contents.sortReversed());
    EXPECT_EQ(contents.activeScanner()->sortDirection(), FolderSortDirection::ascending);
}

// --- availability

TEST_F(PinnedFolderSectionTest, a_missing_folder_shows_the_placeholder_and_ends_a_hover) {
    FileTrayPinnedFolderContentsSection& contents = makeSection();
    QMimeData mime;
    // This file is never created; the URL alone is enough for the drag to be accepted.
    mime.setUrls({QUrl::fromLocalFile(root.filePath(QStringLiteral("x")))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&contents, &enter);
    EXPECT_TRUE(targeted);
    // Connected after the hover began, so the one signal expected below is the hover's end.
    QSignalSpy changed(section.get(), &FileTrayPinnedFolderSection::targetedChanged);

    ASSERT_TRUE(QDir(pinnedPath).removeRecursively());
    // Checks the folder at once, without waiting for a notice that it is gone. From here on the
    // contents reference taken above must not be used.
    section->reevaluate();
    EXPECT_FALSE(section->contents());
    ASSERT_TRUE(section->placeholder());
    EXPECT_FALSE(section->placeholder()->inputs().isTargeted);
    // No drag-leave event is sent, so replacing the contents must itself clear the flag, or the
    // section would stay highlighted.
    EXPECT_FALSE(targeted);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(section->placeholder()->acceptDrops());
    EXPECT_EQ(FileTrayPinnedFolderPlaceholder::message(), QStringLiteral("Folder not found"));

    ASSERT_TRUE(QDir().mkpath(pinnedPath));
    // The same section recovers when the folder returns; it need not be built again.
    section->reevaluate();
    EXPECT_TRUE(section->contents());
    EXPECT_FALSE(section->placeholder());
}

// --- a listed file

TEST_F(PinnedFolderSectionTest, a_click_on_a_listed_file_opens_or_reveals_it_as_set) {
    QUrl revealed;
    // Of the three callbacks only the second, which reveals a file, is set. It captures a local
    // variable by reference and so must be replaced before the test returns.
    PanelFileManager::install({{}, [&](const QUrl& url) { revealed = url; }, {}});
    const QUrl file = QUrl::fromLocalFile(pinnedPath + QStringLiteral("/a.txt"));
    FileTrayTopFileIcon::tap(desktop.platform(), file);
    ASSERT_FALSE(desktop.fileViewer().calls().empty());
    EXPECT_EQ(desktop.fileViewer().calls().back().urls, QList<QUrl>{file});
    EXPECT_TRUE(revealed.isEmpty());
    SettingsStore::write(SettingsKeys::fileTrayTapAction(), FileTrayTapAction::showInFinder);
    const std::size_t calls = desktop.fileViewer().calls().size();
    FileTrayTopFileIcon::tap(desktop.platform(), file);
    EXPECT_EQ(revealed, file);
    // Revealing must take the place of opening, so the viewer gets no further call.
    EXPECT_EQ(desktop.fileViewer().calls().size(), calls);
    PanelFileManager::install({});
}

TEST_F(PinnedFolderSectionTest, a_listed_file_is_never_selected_and_its_panel_keeps_it_in_the_tray) {
    // The extra /./ in the path tells the cleaned path from the original: the icon id uses the
    // cleaned one, while a drag hands out the URL as it was given. The id comes from the path and
    // not from the random UUID, so it stays the same when a file is listed again.
    const FileItem file{QUuid::createUuid(), QUrl::fromLocalFile(pinnedPath + QStringLiteral("/./a.txt"))};
    const FooterFileIconCore::Inputs icon = FileTrayTopFileIcon::iconInputs(desktop.platform(), file, inputs());
    EXPECT_EQ(icon.iconId, QStringLiteral("top-file-") + pinnedPath + QStringLiteral("/a.txt"));
    EXPECT_EQ(icon.state, DockIconState::running);
    EXPECT_EQ(icon.onDrag(), file.originalURL);
    // panelContent returns a bare pointer, which the test takes over and deletes.
    std::unique_ptr<QWidget> panel(icon.panelContent([] {}));
    auto* actions = qobject_cast<FileTrayActionsPanel*>(panel.get());
    ASSERT_TRUE(actions);
    // The listed file has no tray entry behind it, so there is nothing to remove from the tray.
    EXPECT_FALSE(actions->inputs().allowsRemoveFromTray);
}

} // namespace
} // namespace quayline
