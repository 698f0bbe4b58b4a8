#include "kit/SettingsAddItemMenu.h"

#include "kit/ActionMenuItem.h"
#include "kit/SettingsListAddMenu.h"
#include "platform/FileViewer.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsListAddLabel.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The entries of a menu by title, a separator as "-".
QStringList entries(const QMenu& menu) {
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

class SettingsAddItemMenuTest : public testing::Test {
protected:
    // Filled by the add callback, one push per call, so its size also tells how many calls were
    // made.
    std::vector<DockItem> added;
    // What the app chooser returns. Empty stands for a cancelled chooser, as does an unset
    // chosenFolder.
    std::vector<DockItem> chosenApps;
    std::optional<DockItem> chosenFolder;
    // Counts the calls of all three choosers together.
    int chooserCalls = 0;

    SettingsAddItemMenu menuOf(bool showAllTypes) {
        // The callbacks capture the fixture and not copies of its answers, so a test may change
        // chosenApps or chosenFolder after the menu is built. The tests call buildMenu on the
        // temporary returned here, so the entries must still work once that object is gone.
        return SettingsAddItemMenu(QStringLiteral("Add Item"), showAllTypes,
                                   [this](const DockItem& item) { added.push_back(item); },
                                   {[this] {
                                        ++chooserCalls;
                                        return chosenApps;
                                    },
                                    [this] {
                                        ++chooserCalls;
                                        return chosenFolder;
                                    },
                                    [this] {
                                        ++chooserCalls;
                                        // The file chooser has no preset answer: "File..." is
                                        // tested only as cancelled.
                                        return std::optional<DockItem>();
                                    }});
    }
    // Chooses the entry titled `title` as the user does.
    void choose(QMenu& menu, const QString& title) {
        // Stops at the first entry with that title. A missing title is recorded as a failure but
        // does not end the calling test.
        for (QAction* action : menu.actions())
            if (action->text() == title) return action->trigger();
        ADD_FAILURE() << "no entry " << title.toStdString();
    }
};

TEST_F(SettingsAddItemMenuTest, offers_the_file_viewer_and_apps_and_with_all_types_the_rest_in_order) {
    QMenu brief;
    menuOf(false).buildMenu(brief);
    EXPECT_EQ(entries(brief), (QStringList{QStringLiteral("Files"), QStringLiteral("Browse Apps...")}));
    QMenu full;
    menuOf(true).buildMenu(full);
    // The "-" is the menu's own dividing line, while "Separator" is an entry that adds an item to
    // the dock.
    EXPECT_EQ(entries(full), (QStringList{QStringLiteral("Files"), QStringLiteral("Browse Apps..."),
                                          QStringLiteral("Folder..."), QStringLiteral("File..."), QStringLiteral("URL"),
                                          QStringLiteral("-"), QStringLiteral("Separator"), QStringLiteral("Spacer")}));
    // Its row builds the same menu at a click.
    const std::unique_ptr<SettingsListAddMenu> row(menuOf(false).makeRow());
    // No layout sizes the row here, so it gets its size by hand before the click at its centre.
    row->resize(300, row->sizeHint().height());
    row->show();
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(row->shownMenu());
    EXPECT_EQ(entries(*row->shownMenu()), entries(brief));
    EXPECT_EQ(row->label().title(), QStringLiteral("Add Item"));
    // The cast gives null for a plain QAction, so an entry added without ActionMenuItem fails here
    // and is named in the message.
    for (const QAction* action : full.actions())
        EXPECT_TRUE(action->isSeparator() || qobject_cast<const ActionMenuItem*>(action))
            << action->text().toStdString();
}

TEST_F(SettingsAddItemMenuTest, each_entry_hands_over_its_items_one_call_each) {
    QMenu menu;
    menuOf(true).buildMenu(menu);
    choose(menu, QStringLiteral("Files"));
    choose(menu, QStringLiteral("Files")); // no duplicate check: the caller decides
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], DockItem::app(platform::FileViewer::fileViewerBundleIdentifier(), QStringLiteral("Files")));
    EXPECT_EQ(added[0], added[1]);

    added.clear();
    // One call of the chooser returns three apps, and the add callback takes a single item, so
    // three calls are expected, in the chooser's order.
    chosenApps = {DockItem::app(QStringLiteral("org.example.a"), QStringLiteral("A")),
                  DockItem::app(QStringLiteral("org.example.b"), QStringLiteral("B")),
                  DockItem::app(QStringLiteral("org.example.c"), QStringLiteral("C"))};
    choose(menu, QStringLiteral("Browse Apps..."));
    EXPECT_EQ(added, chosenApps);

    // Cancelled choosers add nothing.
    added.clear();
    chosenApps.clear();
    choose(menu, QStringLiteral("Browse Apps..."));
    choose(menu, QStringLiteral("Folder..."));
    choose(menu, QStringLiteral("File..."));
    EXPECT_TRUE(added.empty());
    // One call for the three apps above plus three cancelled ones make 4. "Files" was chosen twice
    // and asked no chooser.
    EXPECT_EQ(chooserCalls, 4);

    chosenFolder = DockItem::folder(QStringLiteral("/tmp"), QStringLiteral("tmp"));
    choose(menu, QStringLiteral("Folder..."));
    EXPECT_EQ(added, std::vector<DockItem>{*chosenFolder});
}

TEST_F(SettingsAddItemMenuTest, new_links_separators_and_spacers_are_each_their_own) {
    QMenu menu;
    menuOf(true).buildMenu(menu);
    // Each title comes twice to compare the two results: items 0 and 1 are links, 2 and 3
    // separators, 4 and 5 spacers.
    for (const char* title : {"URL", "URL", "Separator", "Separator", "Spacer", "Spacer"})
        choose(menu, QLatin1String(title));
    ASSERT_EQ(added.size(), 6u);
    const QString prefix = QLatin1String(SettingsAddItemMenu::placeholderAddress) + QLatin1Char('#');
    for (int i : {0, 1}) {
        EXPECT_EQ(added[i].kind, DockItem::Kind::url);
        EXPECT_TRUE(added[i].urlString.startsWith(prefix)) << added[i].urlString.toStdString();
        // Eight characters follow the '#'. Only their number is checked here; that the two links
        // differ is checked through their ids below.
        EXPECT_EQ(added[i].urlString.size(), prefix.size() + 8);
        EXPECT_EQ(added[i].name, QStringLiteral("New Link"));
        EXPECT_EQ(added[i].iconName, QStringLiteral("globe"));
        EXPECT_FALSE(added[i].customIconPath);
    }
    EXPECT_TRUE(QUrl(added[0].urlString).scheme() == QStringLiteral("https"));
    EXPECT_NE(added[0].id(), added[1].id());
    EXPECT_EQ(added[2].kind, DockItem::Kind::separator);
    EXPECT_NE(added[2].id(), added[3].id());
    EXPECT_EQ(added[4].kind, DockItem::Kind::spacer);
    EXPECT_NE(added[4].id(), added[5].id());
}

TEST(SettingsListAddMenuTest, builds_a_fresh_menu_at_each_click_at_the_labels_top_left_corner) {
    // The row under a list that grows, in a scrolled page.
    QScrollArea page;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* list = new QWidget;
    // Taller than the 240-point page, so the row starts out of view and has to be scrolled to.
    list->setFixedHeight(300);
    column->addWidget(list);
    int builds = 0;
    auto* row = new SettingsListAddMenu(QStringLiteral("Add Item"), [&](QMenu& menu) {
        ++builds;
        menu.addAction(QStringLiteral("Entry %1").arg(builds));
    });
    column->addWidget(row);
    // The page owns the content from here, and with it the list and the row, which the layout has
    // already made children of the content.
    page.setWidget(content);
    page.setWidgetResizable(true);
    page.resize(320, 240);
    page.show();
    // Lets the layout run, so that the scroll bar has its range before its maximum is read.
    QCoreApplication::processEvents();

    // A failed ASSERT leaves only this lambda; the test itself goes on.
    const auto clickAndCheck = [&](int expectedBuilds) {
        QTest::mouseClick(row, Qt::LeftButton, {}, row->label().geometry().center());
        ASSERT_TRUE(row->shownMenu());
        QMenu* menu = row->shownMenu();
        ASSERT_TRUE(test::waitUntil([&] { return menu->isVisible(); }));
        EXPECT_EQ(builds, expectedBuilds);
        // The title carries the build number, so a menu kept from the first click would show
        // "Entry 1" at the second.
        EXPECT_EQ(entries(*menu), QStringList{QStringLiteral("Entry %1").arg(expectedBuilds)});
        EXPECT_EQ(menu->geometry().topLeft(), row->label().mapToGlobal(QPoint(0, 0)));
        menu->close();
    };
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    clickAndCheck(1);
    // The list grows and the page stops short of the end, so the label stands elsewhere on the
    // screen than at the first click. A remembered position would fail the corner check.
    list->setFixedHeight(340);
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum() - 20);
    QCoreApplication::processEvents();
    clickAndCheck(2);

    // The 8-point padding around the label takes no click.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(builds, 2);
}

} // namespace
} // namespace quayline
