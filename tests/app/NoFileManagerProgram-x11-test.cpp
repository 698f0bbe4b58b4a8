// The built program on a machine with no file manager: every way of showing something in the file manager (the file
// viewer's tile, the Trash tile, the Storage panel's button, the installed widgets' Open Folder) says that no file
// manager is set and how to choose one, with the one alert the settings offer.

#include "SettingsWindowRun.h"
#include "support/AccessibleTexts.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace quayline {
namespace {

using namespace std::chrono_literals;

const QString noFileManager = QStringLiteral("No File Manager Set");

class NoFileManagerRun;

struct NoFileManagerCase {
    const char* name;
    QString entries;                                               // the preferences beside the finished onboarding
    std::function<void(NoFileManagerRun&, const QRect& tile)> ask; // shows something in the file manager
};

void PrintTo(const NoFileManagerCase& row, std::ostream* out) {
    *out << row.name;
}

class NoFileManagerRun : public test::ProgramDockTest, public ::testing::WithParamInterface<NoFileManagerCase> {
public:
    void click(const QRect& tile) {
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        session().run("xdotool", {"click", "1"});
    }
    // Opens the tile's panel with a long press (a click may do something else) and presses its button `name`.
    void pressInPanel(const QRect& tile, const QString& name) {
        const QSet<QString> before = visibleWindows();
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        session().run("xdotool", {"mousedown", "1"});
        const QString panel = waitForNewWindow(before);
        session().run("xdotool", {"mouseup", "1"});
        ASSERT_FALSE(panel.isEmpty()) << "no panel";
        ASSERT_TRUE(m_texts.press(m_program.processId(), QString(), name)) << "no \"" << name.toStdString() << "\"";
    }

    test::AccessibleTexts m_texts;
};

// One single-slot stack of `typeId` first on the bar.
QString stackOf(const char* typeId) {
    return QStringLiteral("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                          "\"widgetInstances\": [{\"id\": \"w1\", \"typeId\": \"%1\"}]}']")
        .arg(QLatin1String(typeId));
}

TEST_P(NoFileManagerRun, says_that_no_file_manager_is_set_and_where_to_choose_one) {
    ASSERT_TRUE(m_texts.isRunning()) << m_texts.errorMessage().toStdString();
    session().run("xdotool", {"mousemove", "10", "10"});
    const QString window = launch(QStringLiteral("'showProfileButton': False, ") + GetParam().entries);
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen) && bar);
    const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
    ASSERT_NO_FATAL_FAILURE(GetParam().ask(*this, tile));
    const QStringList said = m_texts.textsOfWindow(m_program.processId(), noFileManager);
    ASSERT_FALSE(said.isEmpty()) << "nothing was said";
    EXPECT_TRUE(said.filter(QStringLiteral("Open Folders With")).size() == 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Open Settings"))) << said.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NoFileManagerRun,
    ::testing::Values(NoFileManagerCase{"TheFileViewersTile",
                                        test::defaultProfileEntry(QJsonArray{
                                            QJsonObject{{"app", QJsonObject{{"bundleIdentifier", "com.apple.finder"},
                                                                            {"name", "Files"}}}}}),
                                        [](NoFileManagerRun& run, const QRect& tile) { run.click(tile); }},
                      NoFileManagerCase{"TheTrashTile", stackOf("trash"),
                                        [](NoFileManagerRun& run, const QRect& tile) { run.click(tile); }},
                      NoFileManagerCase{"TheStoragePanelsButton", stackOf("storage"),
                                        [](NoFileManagerRun& run, const QRect& tile) {
                                            run.pressInPanel(tile,
                                                             QStringLiteral("Show Startup Disk in the File Manager"));
                                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings window's Widgets page: the installed widgets' Open Folder.
class NoFileManagerSettingsRun : public test::SettingsWindowRun {
protected:
    test::AccessibleTexts m_texts;
};

TEST_F(NoFileManagerSettingsRun, the_installed_widgets_open_folder_says_that_no_file_manager_is_set) {
    ASSERT_TRUE(m_texts.isRunning()) << m_texts.errorMessage().toStdString();
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<test::WindowGeometry> window;
    ASSERT_NO_FATAL_FAILURE(openTheWindowFromTheTray(window));
    const std::optional<QRect> inside = test::clientAreaOf(session(), window->window);
    ASSERT_TRUE(inside);
    const QString title = test::windowNameOf(session(), window->window);
    const QString openFolder = QStringLiteral("Open Folder");
    ASSERT_NO_FATAL_FAILURE(chooseTheOnlyHit(*inside, QStringLiteral("Installed Widgets"), [&] {
        return m_texts.shownTextsOfWindow(m_quayline.processId(), title, 2s).contains(openFolder);
    }));
    ASSERT_TRUE(m_texts.press(m_quayline.processId(), title, openFolder));
    const QStringList said = m_texts.textsOfWindow(m_quayline.processId(), noFileManager);
    ASSERT_FALSE(said.isEmpty()) << "nothing was said";
    EXPECT_EQ(said.filter(QStringLiteral("Open Folders With")).size(), 1) << said.join(u'|').toStdString();
}

} // namespace
} // namespace quayline
