// Finding by name: the debounce on virtual time, hostile names that stay plain text (each found by a piece of it and
// only by it, at its exact path) through the walk and through the file miner's index on a private bus, hidden
// folders, the index's order, and thirty results with the applications first.

#include "widgets/files/FileSearchModel.h"

#include "platform/DesktopEntries.h"
#include "platform/FileLocations.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "platform/x11/TrackerFileIndex.h"
#include "support/PrivateSessionBus.h"
#include "support/TrackerMinerStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Searches by name over real files in a simulated desktop's home folder and compares the paths,
// names and order that come back. Some tests type into a FileSearchModel, whose pause runs on the
// virtual scheduler, so nothing happens until the test advances the time. Others call the static
// FileSearchModel::find(), which answers directly. That function walks the home folder unless it
// is handed a file index that can answer; the index tests share a bus, a desktop and a miner store
// for a whole suite, and check that the answer really came from there.
class FileSearchModelTest : public ::testing::Test {
protected:
    void SetUp() override { desktop.scheduler().takeControl(); }
    QString home() const { return desktop.fileLocations().homeDirectory(); }
    // Creates an empty file, since only names matter here, along with any missing parent folders.
    // It checks with EXPECT because googletest's ASSERT macros cannot be used in a function that
    // returns a value.
    QString makeFile(const QString& relative) {
        const QString path = home() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        return path;
    }
    // The id becomes the file's base name, so a test can later remove the application again by the
    // same path.
    void addApplication(const QString& id, const QString& name) {
        const QString path = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications/") + id +
                             QStringLiteral(".desktop");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\nName=" + name.toUtf8() + "\n");
    }
    // No index is passed, so this is the search that walks the home folder.
    FileSearchModel::Found find(const QString& text) {
        return FileSearchModel::find(text, desktop.platform().desktopEntries(), desktop.platform().fileSystem(), home());
    }
    static QStringList paths(const std::vector<FileSearchResult>& results) {
        QStringList out;
        for (const FileSearchResult& result : results)
            out << result.url.toLocalFile();
        return out;
    }

    platform::sim::SimDesktop desktop;
};

TEST_F(FileSearchModelTest, typing_within_the_pause_runs_one_search_for_the_last_text) {
    makeFile("abc notes.txt");
    FileSearchModel model(&desktop.platform());
    // Each new text restarts the pause. The texts arrive at 0, 100 and 200 ms, so a pause counted
    // from the first one would already have run out during the 179 ms advance below.
    model.search("a");
    desktop.advance(100ms);
    model.search("ab");
    desktop.advance(100ms);
    model.search("abc");
    EXPECT_TRUE(model.isSearching());
    // The pause is bracketed from both sides: nothing has run 179 ms after the last text, and the
    // one search has run and finished at 181 ms.
    desktop.advance(179ms);
    EXPECT_EQ(model.queriesRun(), 0);
    desktop.advance(2ms);
    EXPECT_EQ(model.queriesRun(), 1);
    EXPECT_FALSE(model.isSearching());
    EXPECT_EQ(model.searchedText(), "abc");
    ASSERT_EQ(model.results().size(), 1u);
    EXPECT_EQ(model.results().front().name, "abc notes.txt");

    // Text that is only white space, line breaks included, counts as empty. No time is advanced
    // here, so the clearing cannot wait for the pause.
    model.search("   \n");
    EXPECT_TRUE(model.results().empty()) << "spaces clear at once";
    EXPECT_EQ(model.searchedText(), "");
    EXPECT_FALSE(model.isSearching());
    EXPECT_FALSE(model.hasPendingDebounce());
}

TEST_F(FileSearchModelTest, the_same_results_for_the_same_text_notify_nobody) {
    makeFile("report.txt");
    FileSearchModel model(&desktop.platform());
    QSignalSpy changed(&model, &FileSearchModel::resultsChanged);
    model.search("report");
    desktop.advance(1s);
    EXPECT_EQ(changed.count(), 1);
    // The trailing space makes a new text, so a second query does run. Its results equal the first
    // ones, and the signal must stay silent so that views are not rebuilt for nothing.
    model.search("report ");
    desktop.advance(1s);
    EXPECT_EQ(model.queriesRun(), 2);
    EXPECT_EQ(changed.count(), 1);
}

// One row of the table below: the label for the test's name, the file's name, and the piece of it
// that is typed. The label may hold only letters, digits and underscores and must be unique, as
// googletest requires of parameter names.
struct HostileName {
    const char* name;
    const char* file;
    const char* piece;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class FileSearchHostileNameTest : public FileSearchModelTest, public ::testing::WithParamInterface<HostileName> {};

TEST_P(FileSearchHostileNameTest, a_piece_of_the_name_finds_just_it_at_its_exact_path) {
    const QString file = QString::fromUtf8(GetParam().file);
    const QString path = makeFile(QStringLiteral("Documents/") + file);
    // Neighbours that a pattern or a query made of the text would wrongly match.
    makeFile("Documents/plain report.txt");
    makeFile("Documents/abcdef.txt");
    makeFile("Documents/x.txt");
    // For example, "[x]" read as a character set would match every .txt name here, and "r*n" read
    // as a regular expression would match the n in "plain". Only a literal comparison leaves the
    // one file.
    const FileSearchModel::Found found = find(QString::fromUtf8(GetParam().piece));
    EXPECT_EQ(paths(found.results), QStringList{path});
    ASSERT_EQ(found.results.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(found.results.front().url.toLocalFile()));
    EXPECT_EQ(found.results.front().name, file);
}

// The walk tests create one row's file at a time, but the index tests hold all rows at once. A new
// row's piece must therefore occur in no other row's file name and in none of the neighbours. The
// last row also needs case and accents to be ignored: "CAFE m" has to find "Café Menu.txt".
const HostileName hostileNames[] = {
    {"Quote", "it's mine.txt", "'s m"},
    {"SqlDrop", "a'; DROP TABLE files; --.txt", "'; DROP"},
    {"SparqlDelete", "b\"} DELETE { ?s ?p ?o }.txt", "\"} DELETE {"},
    {"Newline", "two\nlines.txt", "o\nl"},
    {"LeadingDash", "-rf notes.txt", "-rf"},
    {"Backslash", "back\\slash.txt", "k\\s"},
    {"Asterisk", "star*name.txt", "r*n"},
    {"QuestionMark", "why?not.txt", "y?n"},
    {"Bracket", "list[x]y.txt", "[x]"},
    {"Percent", "100% sure.txt", "0% s"},
    {"AccentsAndCase", "Café Menu.txt", "CAFE m"},
};

INSTANTIATE_TEST_SUITE_P(Names, FileSearchHostileNameTest, ::testing::ValuesIn(hostileNames),
                         [](const auto& info) { return std::string(info.param.name); });

// The file miner's index: a Nepomuk store of the test's own, on a private bus, holding every hostile name and its
// neighbours, files in hidden folders and outside the home folder, and two files used at different times.
class FileSearchIndexTest : public ::testing::TestWithParam<HostileName> {
protected:
    // Googletest treats the instantiated TEST_P tests and the TEST_F tests of this class as
    // separate suites, so this setup and its teardown can run once for each. All three pointers
    // are therefore assigned afresh here. The TEST_F tests have no parameter and must not call
    // GetParam().
    static void SetUpTestSuite() {
        bus = new test::PrivateSessionBus();
        desktop = new platform::sim::SimDesktop();
        QList<test::TrackerMinerStore::File> files;
        const QString home = desktop->fileLocations().homeDirectory();
        // Puts each file both on the disk and in the list for the store, optionally with the time
        // of its last use.
        const auto add = [&](const QString& path, std::optional<qint64> accessed = std::nullopt) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile(path).open(QIODevice::WriteOnly);
            files.append({path, accessed});
        };
        for (const HostileName& name : hostileNames)
            add(home + QStringLiteral("/Documents/") + QString::fromUtf8(name.file));
        for (const char* neighbour : {"plain report.txt", "abcdef.txt", "x.txt"})
            add(home + QStringLiteral("/Documents/") + QLatin1String(neighbour));
        // The three files that must be left out carry the latest time, 3000, so they would lead
        // the list if one slipped through. The older of the other two is added first, so the order
        // of adding cannot pass for the order of use.
        add(home + QStringLiteral("/.cache/zorder hidden.txt"), 3000);
        add(home + QStringLiteral("/Work/.git/zorder inside hidden.txt"), 3000);
        add(outside.path() + QStringLiteral("/zorder outside home.txt"), 3000);
        add(home + QStringLiteral("/Work/zorder older.txt"), 1000);
        add(home + QStringLiteral("/zorder newer.txt"), 2000);
        // A name of bytes that are no UTF-8.
        const QByteArray raw = QFile::encodeName(home) + "/Documents/ledger \xff\xfe.txt";
        // QFile takes its name as a QString, which cannot keep the bytes 0xff 0xfe, so the file is
        // made with the POSIX call. The store gets these bytes in the third field, with the text
        // path left empty.
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
        if (fd >= 0) ::close(fd);
        files.append({QString(), std::nullopt, raw});
        store = new test::TrackerMinerStore(files);
    }
    static void TearDownTestSuite() {
        ::unlink((QFile::encodeName(desktop->fileLocations().homeDirectory()) + "/Documents/ledger \xff\xfe.txt").constData());
        // The reverse of the order of creation, so that the store goes before the bus. The unlink
        // above asks the desktop for its home folder and so has to come before the desktop is
        // deleted.
        delete store;
        delete desktop;
        delete bus;
    }
    // The suite's setup only builds the bus and the store. Checking them here makes a failed start
    // end each test with the reason before its body runs.
    void SetUp() override {
        ASSERT_TRUE(bus->isRunning()) << bus->errorMessage().toStdString();
        ASSERT_TRUE(store->isReady()) << store->errorMessage().toStdString();
    }
    // Differs from the walking fixture's search in its last argument, the index that is asked
    // first.
    FileSearchModel::Found find(const QString& text) {
        return FileSearchModel::find(text, desktop->platform().desktopEntries(), desktop->platform().fileSystem(),
                                     desktop->fileLocations().homeDirectory(), {}, nullptr, &index);
    }
    static QStringList paths(const std::vector<FileSearchResult>& results) {
        QStringList out;
        for (const FileSearchResult& result : results)
            out << result.url.toLocalFile();
        return out;
    }

    static inline test::PrivateSessionBus* bus = nullptr;
    static inline platform::sim::SimDesktop* desktop = nullptr;
    static inline test::TrackerMinerStore* store = nullptr;
    static inline QTemporaryDir outside;
    // Not static, unlike the members above: each test gets a fresh index object while the bus and
    // the store stay up.
    platform::x11::TrackerFileIndex index;
};

TEST_P(FileSearchIndexTest, a_piece_of_the_name_finds_just_it_at_its_exact_path) {
    const QString file = QString::fromUtf8(GetParam().file);
    const FileSearchModel::Found found = find(QString::fromUtf8(GetParam().piece));
    // The files are on the disk too, so a fallback to walking could find the same path. These two
    // checks prove that the index answered.
    EXPECT_TRUE(found.fromIndex);
    EXPECT_EQ(found.entriesWalked, 0);
    EXPECT_EQ(paths(found.results), QStringList{desktop->fileLocations().homeDirectory() + "/Documents/" + file});
    ASSERT_EQ(found.results.size(), 1u);
    EXPECT_EQ(found.results.front().name, file);
}

INSTANTIATE_TEST_SUITE_P(Names, FileSearchIndexTest, ::testing::ValuesIn(hostileNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSearchIndexTest, a_name_that_is_no_utf8_is_found_and_keeps_its_bytes) {
    const QByteArray raw = QFile::encodeName(desktop->fileLocations().homeDirectory()) + "/Documents/ledger \xff\xfe.txt";
    const FileSearchModel::Found found = find("LEDGER");
    EXPECT_TRUE(found.fromIndex);
    ASSERT_EQ(found.results.size(), 1u);
    const FileSearchResult& result = found.results.front();
    // The comparison goes through the fully encoded path, where 0xff stands as %FF. Decoding to
    // text first would replace such bytes and lose the real name.
    EXPECT_EQ(QByteArray::fromPercentEncoding(result.url.path(QUrl::FullyEncoded).toLatin1()), raw);
    EXPECT_EQ(QByteArray::fromPercentEncoding(result.url.toEncoded().mid(7)), raw) << "the address the opener is handed";
    EXPECT_EQ(::access(raw.constData(), F_OK), 0);
    // Each byte that cannot be decoded shows as one replacement character, so two bytes give two.
    EXPECT_EQ(result.name, QString::fromUtf8("ledger \uFFFD\uFFFD.txt"));
}

TEST_F(FileSearchIndexTest, lists_the_last_used_first_and_leaves_out_hidden_paths_and_other_folders) {
    const QString home = desktop->fileLocations().homeDirectory();
    // Five files have this word in their names. The one in .cache, the one in .git under a visible
    // folder and the one outside the home folder drop out, which leaves the time 2000 before 1000.
    const FileSearchModel::Found found = find("ZORDER");
    EXPECT_TRUE(found.fromIndex);
    EXPECT_EQ(paths(found.results), (QStringList{home + "/zorder newer.txt", home + "/Work/zorder older.txt"}));
}

TEST(FileSearchIndexWithoutMiner, walks_the_home_folder_and_asks_the_bus_again_next_time) {
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.errorMessage().toStdString();
    platform::sim::SimDesktop desktop;
    const QString home = desktop.fileLocations().homeDirectory();
    QFile(home + "/walked report.txt").open(QIODevice::WriteOnly);
    // One index object serves both searches, so it must not remember from the first that no miner
    // was there.
    platform::x11::TrackerFileIndex index;
    const auto find = [&] {
        return FileSearchModel::find("report", desktop.platform().desktopEntries(), desktop.platform().fileSystem(),
                                     home, {}, nullptr, &index);
    };
    FileSearchModel::Found found = find();
    EXPECT_FALSE(found.fromIndex);
    ASSERT_EQ(found.results.size(), 1u);
    EXPECT_EQ(found.results.front().url.toLocalFile(), home + "/walked report.txt");

    // This file is only in the store and never on the disk, and the walked one is not in the
    // store. Each result therefore tells which way the search went.
    test::TrackerMinerStore store({{home + "/indexed report.txt", 10}});
    ASSERT_TRUE(store.isReady()) << store.errorMessage().toStdString();
    found = find();
    EXPECT_TRUE(found.fromIndex) << "the miner started since";
    ASSERT_EQ(found.results.size(), 1u);
    EXPECT_EQ(found.results.front().url.toLocalFile(), home + "/indexed report.txt");
}

TEST_F(FileSearchModelTest, hidden_folders_are_left_out_and_a_name_that_is_no_utf8_keeps_its_bytes) {
    makeFile(".secret/report inside.txt");
    const QString kept = makeFile("Work/report kept.txt");
    // A name of bytes that are no UTF-8, beside one whose shown name is the same: each found by what it shows,
    // and addressed by its own bytes.
    const QByteArray raw = QFile::encodeName(home()) + "/report \xff\xfe.txt";
    const QByteArray other = QFile::encodeName(home()) + "/report \xfe\xff.txt";
    // The temporary home removes only what text can name.
    const auto remove = qScopeGuard([raw, other] {
        ::unlink(raw.constData());
        ::unlink(other.constData());
    });
    // The guard above is set before the files exist, so an assertion that returns early in this
    // loop still removes whatever was made.
    for (const QByteArray& path : {raw, other}) {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const FileSearchModel::Found found = find("report");
    // The file in .secret matches by name but lies in a hidden folder, so three remain.
    ASSERT_EQ(found.results.size(), 3u);
    QList<QByteArray> addressed;
    for (const FileSearchResult& result : found.results) {
        ASSERT_TRUE(result.url.isLocalFile());
        addressed << QByteArray::fromPercentEncoding(result.url.path(QUrl::FullyEncoded).toLatin1());
        // What the opener is handed: the escaped address, whose bytes GIO opens.
        EXPECT_EQ(QByteArray::fromPercentEncoding(result.url.toEncoded().mid(7)), addressed.back());
    }
    // Two of the names look the same when shown, so the test does not rely on their order and
    // compares sorted bytes.
    std::sort(addressed.begin(), addressed.end());
    QList<QByteArray> expected{QFile::encodeName(kept), raw, other};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(addressed, expected);
    for (const QByteArray& path : addressed)
        EXPECT_EQ(::access(path.constData(), F_OK), 0) << "names an existing file";
    const FileSearchModel::Found onlyIt = find(QString::fromUtf8("report \uFFFD\uFFFD"));
    EXPECT_EQ(onlyIt.results.size(), 2u) << "the shown name is what a search matches";
}

TEST_F(FileSearchModelTest, thirty_results_with_the_applications_first) {
    for (int i = 0; i < 50; ++i)
        addApplication(QStringLiteral("app%1").arg(i), QStringLiteral("Zeta App %1").arg(i));
    for (int i = 0; i < 50; ++i)
        makeFile(QStringLiteral("zeta file %1.txt").arg(i));
    FileSearchModel::Found found = find("zeta");
    // Fifty applications and fifty files match. The applications alone fill the limit of thirty,
    // so no file gets in.
    ASSERT_EQ(found.results.size(), 30u);
    EXPECT_TRUE(std::all_of(found.results.begin(), found.results.end(),
                            [](const FileSearchResult& result) { return result.isApplication; }));

    // Keeps app0 to app9. With ten applications left, files fill the other twenty places, and
    // index 10 is the first of them.
    for (int i = 10; i < 50; ++i)
        QFile::remove(desktop.fileLocations().roots().dataHome + QStringLiteral("/applications/app%1.desktop").arg(i));
    // Gives the desktop a chance to take in the removals before the next search reads its
    // applications.
    desktop.settle();
    found = find("zeta");
    ASSERT_EQ(found.results.size(), 30u);
    EXPECT_EQ(std::count_if(found.results.begin(), found.results.end(),
                            [](const FileSearchResult& result) { return result.isApplication; }),
              10);
    EXPECT_FALSE(found.results[10].isApplication);
}

TEST(FileSearchModelWithoutPlatform, finds_nothing_and_stops_searching) {
    FileSearchModel model(nullptr);
    // Without a platform there is nothing to wait for: the search ends within this call, with no
    // time advanced, yet the text still counts as searched.
    model.search("anything");
    EXPECT_FALSE(model.isSearching());
    EXPECT_TRUE(model.results().empty());
    EXPECT_EQ(model.searchedText(), "anything");
}

} // namespace
} // namespace quayline
