// The file search panel offscreen: the hint, the progress while searching, the rows and their keyboard selection,
// Return opening the top result, "No results", and the face's tile.

#include "widgets/files/FileSearchViews.h"
#include "widgets/files/FileSearchWidget.h"
#include "widgets/files/FilesFileRow.h"
#include "widgets/files/FilesToolkit.h"

#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetSearchField.h"
#include "platform/FileLocations.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QScrollArea>
#include <QTest>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Content = FileSearchPanel::Content;

// Drives the search panel as a user would, by setting text and pressing keys, and reads back which
// content it shows, its rows and its selection. The panel comes from the widget's own panelView(),
// with a callback that counts how often it asks to be closed. Time is virtual: right after a text
// is set the panel is still searching, and type() advances far enough for the results to be in. A
// derived fixture adds a small icon theme, so that a test can tell icons apart by colour.
class FileSearchViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.scheduler().takeControl();
        FilesPlatform::install(&desktop.platform());
    }
    // Runs before the fixture's members are destroyed, so the installed pointer is withdrawn while
    // the desktop still exists. Without it the next user of FilesPlatform would find a dangling
    // one.
    void TearDown() override { FilesPlatform::install(nullptr); }
    QString makeFile(const QString& relative) {
        const QString path = desktop.fileLocations().homeDirectory() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // The caller owns the panel, which outlives the widget that made it. The callback refers to
    // the fixture, so the panel must not outlive the test. The cast is right only as long as this
    // widget's panelView() returns a FileSearchPanel.
    std::unique_ptr<FileSearchPanel> shownPanel() {
        const FileSearchWidget widget;
        BuiltInWidgetContext context;
        context.size = {60, 60};
        std::unique_ptr<FileSearchPanel> panel(
            static_cast<FileSearchPanel*>(widget.panelView(context, [this] { ++dismissed; })));
        panel->show();
        return panel;
    }
    // Sets the whole text in one change, then advances a full second, well past the pause before a
    // search.
    void type(FileSearchPanel& panel, const QString& text) {
        panel.searchField()->setText(text);
        desktop.advance(1s);
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    int dismissed = 0;
};

TEST_F(FileSearchViewsTest, the_hint_then_progress_then_rows_and_return_opens_the_top_result) {
    const QString first = makeFile("Documents/budget 2026.txt");
    makeFile("Documents/budget draft.txt");
    std::unique_ptr<FileSearchPanel> panel = shownPanel();
    EXPECT_EQ(panel->content(), Content::hint);
    EXPECT_EQ(panel->searchField()->text(), "");

    panel->searchField()->setText("budget");
    // No time has been advanced since the text was set, so this is the state during the pause,
    // before any file has been looked at.
    EXPECT_EQ(panel->content(), Content::searching) << "a small progress indicator until the first batch";
    desktop.advance(1s);
    ASSERT_EQ(panel->content(), Content::rows);
    ASSERT_EQ(panel->rows().size(), 2);
    // The second line of a row names the folder, not the file, with the home folder shortened to a
    // tilde.
    EXPECT_EQ(FileSearchPanel::detailOf(panel->rows().front()->url(), desktop.fileLocations().homeDirectory()),
              "~/Documents");
    EXPECT_TRUE(panel->rows().front()->isSelected());

    // Both files match and the test does not fix which comes first, so it notes the top address
    // before pressing Return. The last check accepts either file.
    const QUrl top = panel->model()->results().front().url;
    QTest::keyClick(panel->searchField()->lineEdit(), Qt::Key_Return);
    // Lets the request reach the simulated viewer before its calls are read.
    desktop.settle();
    const auto& calls = desktop.fileViewer().calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().request, platform::sim::SimFileViewer::Request::openWithDefaultApplication);
    EXPECT_EQ(calls.back().urls, QList<QUrl>{top});
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(top == QUrl::fromLocalFile(first) || top.toLocalFile().endsWith("budget draft.txt"));
}

// An icon theme of two pictures: a red folder and a blue text file.
class FileSearchIconsTest : public FileSearchViewsTest {
protected:
    // The constructor runs before SetUp(), so the theme is in place before a test builds its
    // panel.
    FileSearchIconsTest() {
        const QString theme = themes.filePath(QStringLiteral("search-test"));
        for (const char* folder : {"128x128/places", "128x128/mimetypes"})
            QDir().mkpath(theme + QLatin1Char('/') + QLatin1String(folder));
        QFile index(theme + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=search-test\nDirectories=128x128/places,128x128/mimetypes\n\n"
                        "[128x128/places]\nSize=128\n\n[128x128/mimetypes]\nSize=128\n");
        // Closing writes the buffered text out, so the theme's index is complete before Qt looks
        // for it.
        index.close();
        // Each picture is one solid colour, so the colour alone tells which was drawn. There is no
        // picture for plain text itself, only the generic one for text, which the .txt file has to
        // fall back to.
        for (const auto& [name, colour] :
             {std::pair{"places/folder", QColor(Qt::red)}, std::pair{"mimetypes/text-x-generic", QColor(Qt::blue)}}) {
            QImage picture(128, 128, QImage::Format_ARGB32);
            picture.fill(colour);
            picture.save(theme + QStringLiteral("/128x128/%1.png").arg(QLatin1String(name)));
        }
        // Search paths and theme name belong to the whole process. They are saved before the
        // change and put back in the destructor, or later tests would draw with this theme after
        // its folder is gone.
        savedPaths = QIcon::themeSearchPaths();
        savedTheme = QIcon::themeName();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("search-test"));
    }
    ~FileSearchIconsTest() override {
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedTheme);
    }
    QTemporaryDir themes;
    QStringList savedPaths;
    QString savedTheme;
};

TEST_F(FileSearchIconsTest, a_folder_is_shown_with_the_folder_icon_and_a_file_with_its_types) {
    QDir().mkpath(desktop.fileLocations().homeDirectory() + QStringLiteral("/report drafts"));
    makeFile("report.txt");
    std::unique_ptr<FileSearchPanel> panel = shownPanel();
    type(*panel, "report");
    ASSERT_EQ(panel->model()->results().size(), 2u);
    // The expected colour follows from each result's name, so the loop does not depend on whether
    // the folder or the file comes first.
    for (const FileSearchResult& result : panel->model()->results()) {
        ASSERT_FALSE(result.icon.isNull()) << result.name.toStdString();
        const QColor drawn = result.icon.pixels.pixelColor(result.icon.pixels.rect().center());
        EXPECT_EQ(drawn, result.name == QStringLiteral("report drafts") ? QColor(Qt::red) : QColor(Qt::blue))
            << result.name.toStdString();
    }
}

TEST_F(FileSearchViewsTest, the_arrows_move_the_selection_within_the_results_and_new_text_resets_it) {
    makeFile("alpha one.txt");
    makeFile("alpha two.txt");
    std::unique_ptr<FileSearchPanel> panel = shownPanel();
    type(*panel, "alpha");
    ASSERT_EQ(panel->rows().size(), 2);
    // The selection is already on the first row, and Up keeps it there instead of wrapping to the
    // last.
    QTest::keyClick(panel->searchField()->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(panel->selection(), 0);
    // Three presses on two rows must not carry the selection past the last index, 1.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(panel->searchField()->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(panel->selection(), 1);
    EXPECT_TRUE(panel->rows().at(1)->isSelected());
    EXPECT_FALSE(panel->rows().at(0)->isSelected());
    // "alpha t" matches only the second file, so a single row is left. A selection kept at 1 would
    // point past the end.
    type(*panel, "alpha t");
    EXPECT_EQ(panel->selection(), 0);
}

TEST_F(FileSearchViewsTest, many_results_scroll_and_a_miss_says_so) {
    for (int i = 0; i < 20; ++i)
        makeFile(QStringLiteral("entry %1.txt").arg(i));
    std::unique_ptr<FileSearchPanel> panel = shownPanel();
    type(*panel, "entry");
    ASSERT_EQ(panel->rows().size(), 20);
    // Twenty rows are taller than the limit, so the list stops growing at that height and the rest
    // is reached by scrolling.
    EXPECT_EQ(panel->scrollArea()->height(), FileSearchPanel::listMaxHeight);

    type(*panel, "nothing is called this");
    EXPECT_EQ(panel->content(), Content::noResults);
    QTest::keyClick(panel->searchField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dismissed, 0) << "Return without results does nothing";

    // Spaces and an empty field are different states: spaces show neither the hint nor "No
    // results", and only an empty field brings the hint back. Both switch at once, with no time
    // advanced.
    panel->searchField()->setText("   ");
    EXPECT_EQ(panel->content(), Content::nothing);
    panel->searchField()->setText("");
    EXPECT_EQ(panel->content(), Content::hint);
}

TEST_F(FileSearchViewsTest, closing_the_panel_stops_its_search) {
    makeFile("late.txt");
    std::unique_ptr<FileSearchPanel> panel = shownPanel();
    panel->searchField()->setText("late");
    EXPECT_TRUE(panel->model()->hasPendingDebounce());
    // The panel is only hidden, not deleted, so its model can still be asked. The waiting search
    // is dropped at this moment.
    panel->hide();
    EXPECT_FALSE(panel->model()->hasPendingDebounce());
    // Long enough for the search to have run if hiding had only concealed it.
    desktop.advance(1s);
    EXPECT_EQ(panel->model()->queriesRun(), 0);
}

TEST(FileSearchWidgetModule, answers_as_the_file_search_widget) {
    const FileSearchWidget widget;
    EXPECT_EQ(widget.id(), "fileSearch");
    EXPECT_EQ(widget.name(), "File Search");
    EXPECT_EQ(widget.symbol(), "magnifyingglass");
    EXPECT_EQ(widget.keywords(), (QStringList{"search", "find", "locate"}));
    EXPECT_EQ(widget.tap({}).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_FALSE(widget.tooltip({}).has_value());
    // The title depends on the tile's shape: a tile of 160 by 60 has room for it beside the
    // symbol, while the square one of 60 by 60 leaves it out.
    const WidgetGlyphTile tile = (FileSearchDockView{{{160, 60}, false}}).tile();
    EXPECT_EQ(tile.title, "Search");
    EXPECT_EQ(tile.hint, QString("Find files and apps"));
    EXPECT_TRUE(tile.metrics().showsTitle);
    EXPECT_FALSE((FileSearchDockView{{{60, 60}, false}}).tile().metrics().showsTitle);
}

} // namespace
} // namespace quayline
