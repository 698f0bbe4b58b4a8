/*
 * Checks the application search end to end: desktop entry files in a temporary folder go through
 * DesktopEntries into the service, and the tests read back its results, state flags and build
 * count. Time is virtual, so a search does nothing until a test moves the clock past the 150 ms
 * wait. desktop.advance() runs the timers and lets the answers land, while
 * desktop.scheduler().advance() followed by desktop.settle() splits the two, which is how a test
 * acts in the middle of a pass. Drawn icons go to a process-wide memo, so the fixture empties it
 * before and after each test.
 */
#include "services/search/AppSearchService.h"

#include "dock/icon/DockAppSearchIcons.h"
#include "dock/icon/DockItemIconMemo.h"
#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Installed applications in a private XDG_DATA_DIRS: a hidden helper, one in a subfolder, an accented name, a
// name in the user's language, one named like a bundle and one whose icon is a picture file.
class AppSearchServiceTest : public testing::Test {
protected:
    // Declared before dataDirs, whose initializer reads this path, and so destroyed after the
    // service, the entries and the desktop.
    QTemporaryDir data;
    test::ScopedEnvironmentVariable dataDirs{"XDG_DATA_DIRS", QFile::encodeName(data.path())};
    // Comes after dataDirs, so the variable is already set when the desktop is built and asked for
    // its application folders.
    platform::sim::SimDesktop desktop;
    std::shared_ptr<platform::DesktopEntries> entries;
    std::unique_ptr<AppSearchService> service;
    QString calculatorIcon;

    AppSearchServiceTest() {
        DockItemIconMemo::clear();
        QImage red(48, 48, QImage::Format_ARGB32);
        red.fill(Qt::red);
        calculatorIcon = data.filePath(QStringLiteral("calculator.png"));
        red.save(calculatorIcon, "PNG");
        write("calculator.desktop", "Name=calculator\nIcon=" + calculatorIcon.toUtf8() + "\n");
        // The entries are read below with the languages de_DE and de, so this one is listed as
        // "Schach" and its English name finds nothing.
        write("chess.desktop", "Name=Chess\nName[de]=Schach\n");
        write("chess-helper.desktop", "Name=Chess Helper\nNoDisplay=true\n");
        write("tools/gadget.desktop", "Name=Gadget\nIcon=no-such-icon\n");
        write("cafe.desktop", "Name=Café Tunes\n");
        write("thing.desktop", "Name=Thing.app\nIcon=" + data.filePath("broken.png").toUtf8() + "\n");
        // The text is buffered until this QFile is destroyed at the end of the constructor, which
        // is early enough because no search starts before the test body.
        QFile broken(data.filePath("broken.png"));
        broken.open(QIODevice::WriteOnly);
        broken.write("not a picture");
        entries = std::make_shared<platform::DesktopEntries>(
            platform::DesktopEntries::standardApplicationFolders(desktop.fileLocations()), QStringList{"de_DE", "de"});
        service = std::make_unique<AppSearchService>(desktop.platform(), DockAppSearchIcons::shared(), entries);
    }
    // The service goes first, then settling lets work still under way finish while the desktop
    // exists. The memo is cleared last, so an icon that lands late cannot reach the next test.
    ~AppSearchServiceTest() override {
        service.reset();
        desktop.settle();
        DockItemIconMemo::clear();
    }

    // Puts the group header and the common keys in front, so keys holds only whole lines, each
    // with its own newline. A failed open ends this helper alone: the constructor, which cannot
    // hold an ASSERT itself, carries on.
    void write(const QString& relative, const QByteArray& keys) {
        const QString path = data.filePath(QStringLiteral("applications/") + relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\n" + keys);
    }
    QString entryPath(const QString& relative) const {
        return data.filePath(QStringLiteral("applications/") + relative);
    }
    // Keeps the order of the results, so comparing with a list checks the sorting as well.
    QStringList names() const {
        QStringList names;
        for (const AppLauncherResult& result : service->results())
            names << result.name;
        return names;
    }
    // Compares the whole displayed name, with case. It gives null when nothing matches, so callers
    // assert the pointer before they use it.
    const AppLauncherResult* result(const QString& name) const {
        for (const AppLauncherResult& result : service->results())
            if (result.name == name) return &result;
        return nullptr;
    }
};

// Each keystroke restarts the wait. The last comes at 100 ms, so the search is due at 250 ms:
// nothing has run at 100 + 149 = 249 ms, and one build follows a millisecond later. A wait that
// did not restart would have fired for "c" at 150 ms.
TEST_F(AppSearchServiceTest, three_keystrokes_within_the_debounce_make_one_search_for_the_last_text) {
    service->search("c", false);
    desktop.advance(50ms);
    service->search("ca", false);
    desktop.advance(50ms);
    service->search("cafe", false);
    desktop.advance(149ms);
    EXPECT_EQ(service->buildGeneration(), 0);
    EXPECT_TRUE(service->isSearching());
    EXPECT_TRUE(service->results().isEmpty());

    desktop.advance(1ms);
    EXPECT_EQ(service->buildGeneration(), 1);
    EXPECT_EQ(service->activeSearchText(), QString("cafe"));
    EXPECT_EQ(names(), QStringList{"Café Tunes"});
    EXPECT_FALSE(service->isSearching());
}

TEST_F(AppSearchServiceTest, the_picker_lists_every_shown_application_in_name_order_regardless_of_case) {
    service->search("", true);
    // The flag is up from the call on, during the wait and not just during the build.
    EXPECT_TRUE(service->isSearching());
    desktop.advance(150ms);
    // calculator before Chess; the hidden helper is left out; "Thing.app" loses its suffix.
    EXPECT_EQ(names(), (QStringList{"Café Tunes", "calculator", "Gadget", "Schach", "Thing"}));
    EXPECT_FALSE(service->activeSearchText().has_value());
    const AppLauncherResult* gadget = result("Gadget");
    ASSERT_NE(gadget, nullptr);
    EXPECT_EQ(gadget->bundlePath, entryPath("tools/gadget.desktop"));
    EXPECT_EQ(gadget->id, gadget->bundlePath);
    // The identifier is the path below the applications folder with the slash turned into a dash
    // and ".desktop" dropped: tools/gadget.desktop gives tools-gadget.
    EXPECT_EQ(gadget->bundleIdentifier, QString("tools-gadget"));
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores.
struct QueryCase {
    const char* label;
    QString text;
    QStringList names;
};

// GoogleTest finds this through the parameter's namespace, so it has to stay beside QueryCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.label;
}

class AppSearchQueryTest : public AppSearchServiceTest, public testing::WithParamInterface<QueryCase> {};

TEST_P(AppSearchQueryTest, finds_names_containing_the_text_without_regard_to_case_or_accents) {
    service->search(GetParam().text, false);
    desktop.advance(150ms);
    EXPECT_EQ(names(), GetParam().names);
}

// Matching looks anywhere in the name, so "c" also finds "Schach". It runs on the full name before
// the suffix is cut: "thing.app" matches although the result reads "Thing".
INSTANTIATE_TEST_SUITE_P(
    Queries, AppSearchQueryTest,
    testing::Values(QueryCase{"UpperCase", "CALC", {"calculator"}}, QueryCase{"AccentTyped", "CAFÉ", {"Café Tunes"}},
                    QueryCase{"AccentOmitted", "cafe tu", {"Café Tunes"}},
                    QueryCase{"UserLanguageName", "schach", {"Schach"}},
                    QueryCase{"EnglishNameOfALocalizedEntry", "chess", {}},
                    QueryCase{"NoDisplayEntryLeftOut", "helper", {}}, QueryCase{"EntryInASubfolder", "gad", {"Gadget"}},
                    QueryCase{"BundleSuffixStrippedAfterMatching", "thing.app", {"Thing"}},
                    QueryCase{"SpacesAndTabsTrimmed", " \tgadget  ", {"Gadget"}},
                    QueryCase{"SeveralMatchesInOrder", "c", {"Café Tunes", "calculator", "Schach"}},
                    QueryCase{"NothingMatches", "zz", {}}),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.label); });

TEST_F(AppSearchServiceTest, a_text_of_spaces_empties_the_drawer_at_once_and_lists_all_in_the_picker) {
    service->search("chess", false);
    // Replaces "chess" before its wait is over, so only this text is searched.
    service->search("schach", false);
    desktop.advance(150ms);
    ASSERT_EQ(names(), QStringList{"Schach"});
    const int generation = service->buildGeneration();

    QSignalSpy resultsChanged(service.get(), &AppSearchService::resultsChanged);
    // No time passes before the checks: a blank text in the drawer skips the wait, yet it still
    // counts as one build and sends one signal.
    service->search(" \t ", false);
    EXPECT_TRUE(service->results().isEmpty());
    EXPECT_FALSE(service->isSearching());
    EXPECT_EQ(service->buildGeneration(), generation + 1);
    EXPECT_EQ(resultsChanged.count(), 1);

    service->search("  ", true);
    EXPECT_TRUE(service->isSearching());
    desktop.advance(150ms);
    EXPECT_EQ(service->results().size(), 5);
}

TEST_F(AppSearchServiceTest, cancel_empties_the_results_and_drops_a_search_still_under_way) {
    service->search("c", false);
    desktop.advance(150ms);
    ASSERT_EQ(service->results().size(), 3);
    service->cancel();
    EXPECT_TRUE(service->results().isEmpty());
    EXPECT_FALSE(service->isSearching());

    // The pass is started but its answer has not come back when the search is cancelled.
    service->search("gad", false);
    desktop.scheduler().advance(150ms);
    service->cancel();
    // Lets the answer to the cancelled pass arrive, which must not fill the results again.
    desktop.settle();
    EXPECT_TRUE(service->results().isEmpty());
    EXPECT_FALSE(service->isSearching());

    // And cancelled while its icons are drawn.
    service->search("gad", false);
    desktop.scheduler().advance(150ms);
    ASSERT_TRUE(desktop.settle());
    service->search("cafe", false);
    desktop.advance(150ms);
    service->cancel();
    desktop.settle();
    EXPECT_TRUE(service->results().isEmpty());
}

TEST_F(AppSearchServiceTest, a_text_typed_while_a_build_runs_keeps_the_search_going_until_its_own_results) {
    service->search("gad", false);
    desktop.scheduler().advance(150ms); // the pass for "gad" is on its way
    service->search("cafe", false);
    // Lands the pass for "gad" without using up the wait of "cafe", which still needs its 150 ms
    // below.
    ASSERT_TRUE(desktop.settle());
    // The earlier build is shown, but "cafe" still waits for its turn.
    EXPECT_EQ(names(), QStringList{"Gadget"});
    EXPECT_TRUE(service->isSearching());
    desktop.advance(150ms);
    EXPECT_EQ(names(), QStringList{"Café Tunes"});
    EXPECT_FALSE(service->isSearching());
}

TEST_F(AppSearchServiceTest, icons_are_drawn_at_32_points_in_64_pixels_and_kept_in_the_icon_memo) {
    service->search("", true);
    desktop.advance(150ms);
    for (const AppLauncherResult& result : service->results()) {
        // 64 pixels over 32 points means a device pixel ratio of 2, so both sizes are checked.
        EXPECT_EQ(result.icon.size(), QSize(64, 64)) << result.name.toStdString();
        EXPECT_EQ(result.icon.deviceIndependentSize(), QSizeF(32, 32)) << result.name.toStdString();
    }
    const AppLauncherResult* calculator = result("calculator");
    ASSERT_NE(calculator, nullptr);
    // pixel() counts device pixels, so (32, 32) is the middle of the 64-pixel image.
    EXPECT_EQ(QColor(calculator->icon.pixel(32, 32)), QColor(Qt::red));
    // The key must be put together just as the service does it, from the prefixed path, the colour
    // scheme and the point size, or the lookup misses.
    DockItemIconMemo::Key key;
    key.itemID = "picker:" + calculator->bundlePath;
    key.colorScheme = desktop.platform().appearance().colorScheme();
    key.pointSize = 32;
    EXPECT_TRUE(DockItemIconMemo::contains(key));
    // One entry for each listed application, those with the generic icon included.
    EXPECT_EQ(DockItemIconMemo::count(), 5);
    // A picture that cannot be read gives the generic icon, as a missing one does.
    ASSERT_TRUE(result("Thing") && result("Gadget"));
    EXPECT_EQ(result("Thing")->icon, result("Gadget")->icon);
    // Rules out that the two icons above are equal only because every application got the same
    // one.
    EXPECT_NE(result("Gadget")->icon, calculator->icon);

    // A later search takes the icon from the memo, not from the file.
    QImage blue(48, 48, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // Overwrites the same path, so a second read of the file would show blue. The search below is
    // a drawer search and still finds the icon stored by the picker.
    blue.save(calculatorIcon, "PNG");
    service->search("calc", false);
    desktop.advance(150ms);
    ASSERT_EQ(names(), QStringList{"calculator"});
    EXPECT_EQ(QColor(service->results().first().icon.pixel(32, 32)), QColor(Qt::red));
}

TEST_F(AppSearchServiceTest, a_service_released_while_its_search_runs_publishes_nothing) {
    service->search("a", false);
    desktop.scheduler().advance(150ms);
    // The pass has started and its answer is still out. The memo outlives the service, so its
    // count shows whether the late answer went on to draw icons.
    service.reset();
    EXPECT_TRUE(desktop.settle());
    EXPECT_EQ(DockItemIconMemo::count(), 0);
}

} // namespace
} // namespace quayline
