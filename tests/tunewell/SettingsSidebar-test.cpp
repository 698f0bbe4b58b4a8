/*
 * Exercises the sidebar as a user would, with clicks and arrow keys on a shown widget, and checks
 * the signals it sends, the state it reports and the roles its model gives. The first tests cover
 * how a table of tabs is split into sections. The rest share a fixture with ordinary, action and
 * danger tabs, whose callbacks count their runs. A test calls sidebar() first, because the
 * fixture's click, key and query helpers work on the widget it creates.
 */
#include "tunewell/SettingsSidebar.h"

#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsNewBadgeRegistry.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

SettingsTab tab(qint64 id, std::optional<QString> group = std::nullopt) {
    return {.id = id, .title = QStringLiteral("Tab %1").arg(id), .icon = QStringLiteral("gearshape"), .group = group};
}

// Flattens sections to strings such as "T:1,2" or "-:3", so a whole split can be compared at once
// and a failure prints readably.
QStringList shape(const QList<SettingsSidebarSection>& sections) {
    QStringList result;
    for (const SettingsSidebarSection& section : sections) {
        QStringList ids;
        for (const SettingsTab& t : section.tabs)
            ids << QString::number(t.id);
        result << section.key.value_or(QStringLiteral("-")) + QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    return result;
}

struct SectionCase {
    const char* name;
    QList<std::optional<QString>> groups;
    QStringList expected; // key:ids per section, "-" for no header
};

class SettingsSidebarSectionsTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SettingsSidebarSectionsTest, splits_the_table_into_runs_of_one_group) {
    QList<SettingsTab> tabs;
    for (int i = 0; i < GetParam().groups.size(); ++i)
        tabs.append(tab(i + 1, GetParam().groups.at(i)));
    EXPECT_EQ(shape(settingsSidebarSections(tabs)), GetParam().expected);

    // The model shows a header exactly where a section has a title.
    SettingsSidebarModel model(tabs, nullptr);
    // The expected strings give the header count too: T:1,2, -:3 and T:4 have two titled sections,
    // so four tabs make six rows.
    int headers = 0;
    for (const QString& section : GetParam().expected)
        if (!section.startsWith(QLatin1Char('-'))) ++headers;
    EXPECT_EQ(model.rowCount(), tabs.size() + headers);
}

const QString T = QStringLiteral("T");
// Grouping goes by neighbours, not by key: in the first table the ungrouped tab 3 ends the first
// run of T, so tab 4 opens a second section with the same title.
INSTANTIATE_TEST_SUITE_P(
    Tables, SettingsSidebarSectionsTest,
    ::testing::Values(SectionCase{"RepeatedGroupOpensASecondSection", {T, T, std::nullopt, T}, {"T:1,2", "-:3", "T:4"}},
                      SectionCase{"NoGroupsNoHeaders", {std::nullopt, std::nullopt}, {"-:1,2"}},
                      SectionCase{"Empty", {}, {}},
                      SectionCase{"TwoGroups", {T, QStringLiteral("U"), QStringLiteral("U")}, {"T:1", "U:2,3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds seven tabs in three sections: 1 and 2 under Dock, 3 and 4 without a group, 5 to 7 under
// Danger. With the two headers that puts tab 3 at row 3 and tab 5 at row 6. Tab 4 runs an action,
// 5 and 6 are danger tabs with actions, 7 is one without.
class SettingsSidebarTest : public ::testing::Test {
protected:
    SettingsSidebarTest() {
        tabs = {tab(1, QStringLiteral("Dock")), tab(2, QStringLiteral("Dock")), tab(3)};
        SettingsTab action = tab(4);
        action.action = [this] { ++actionRuns; };
        SettingsTab danger = tab(5, QStringLiteral("Danger"));
        danger.isDanger = true;
        danger.action = [this] { ++dangerXRuns; };
        SettingsTab otherDanger = tab(6, QStringLiteral("Danger"));
        otherDanger.isDanger = true;
        otherDanger.action = [this] { ++dangerYRuns; };
        SettingsTab dangerWithoutAction = tab(7, QStringLiteral("Danger"));
        dangerWithoutAction.isDanger = true;
        tabs << action << danger << otherDanger << dangerWithoutAction;
    }

    // Creates the sidebar with page 1 selected; a second call replaces it and ends the reference
    // from the first. Sizing and showing it gives the rows the rectangles that click() aims at.
    SettingsSidebar& sidebar(SettingsNewBadgeRegistry* registry = nullptr) {
        m_sidebar = std::make_unique<SettingsSidebar>(1, tabs, registry);
        QObject::connect(m_sidebar.get(), &SettingsSidebar::tabSelected, [this](qint64 id) { selected << id; });
        m_sidebar->resize(220, 400);
        m_sidebar->show();
        return *m_sidebar;
    }

    bool isArmed(qint64 id) const {
        return m_sidebar->sidebarModel()
            ->data(m_sidebar->sidebarModel()->indexOfTab(id), SettingsSidebarModel::IsArmedRole)
            .toBool();
    }
    // Gives the id of the one selected row, or -1 when none or several are selected.
    qint64 highlighted() const {
        const QModelIndexList rows = m_sidebar->selectionModel()->selectedIndexes();
        return rows.size() == 1 ? rows.first().data(SettingsSidebarModel::TabIDRole).toLongLong() : -1;
    }
    // visualRect() is in viewport coordinates, so the click goes to the viewport. Events are then
    // processed so that work the sidebar may have queued is done before the checks.
    void click(qint64 id) {
        const QRect row = m_sidebar->visualRect(m_sidebar->sidebarModel()->indexOfTab(id));
        QTest::mouseClick(m_sidebar->viewport(), Qt::LeftButton, {}, row.center());
        QCoreApplication::processEvents();
    }
    void press(Qt::Key key) {
        QTest::keyClick(m_sidebar.get(), key);
        QCoreApplication::processEvents();
    }

    QList<SettingsTab> tabs;
    int actionRuns = 0;
    int dangerXRuns = 0;
    int dangerYRuns = 0;
    QList<qint64> selected;
    // Declared last and so destroyed first, while the list and counters its callbacks write to
    // still exist.
    std::unique_ptr<SettingsSidebar> m_sidebar;
};

TEST_F(SettingsSidebarTest, its_model_passes_the_model_tester_through_selection_arming_and_dots) {
    SettingsNewBadgeRegistry registry({{QStringLiteral("x"), 2}}, {});
    SettingsSidebar& bar = sidebar(&registry);
    // Fatal mode aborts at the first broken model rule, so the clicks and the badge change below
    // need few checks of their own.
    QAbstractItemModelTester tester(bar.sidebarModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    click(2);
    click(5);
    registry.markPageSeen(2);
    click(3);
    EXPECT_EQ(bar.sidebarModel()->rowCount(), 9); // 7 tabs under "Dock", none, "Danger"
}

TEST_F(SettingsSidebarTest, a_click_on_an_ordinary_tab_selects_its_page_and_the_current_one_changes_nothing) {
    SettingsSidebar& bar = sidebar();
    click(1);
    EXPECT_TRUE(selected.isEmpty());
    click(3);
    EXPECT_EQ(selected, QList<qint64>{3});
    EXPECT_EQ(bar.selectedTab(), 3);
    EXPECT_EQ(highlighted(), 3);
    // A header is no row to choose.
    const QModelIndex header = bar.sidebarModel()->index(0);
    EXPECT_TRUE(header.data(SettingsSidebarModel::IsHeaderRole).toBool());
    EXPECT_EQ(header.data().toString(), QStringLiteral("DOCK"));
    EXPECT_FALSE(header.flags() & Qt::ItemIsSelectable);
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, {}, bar.visualRect(header).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(highlighted(), 3);
}

TEST_F(SettingsSidebarTest, the_arrow_keys_go_through_the_same_activation) {
    SettingsSidebar& bar = sidebar();
    bar.setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(selected, QList<qint64>{2});
    // Tab 4 runs its action and the highlight stays on the page.
    press(Qt::Key_Down);
    // This press moves from tab 3 onto tab 4; the current index then has to go back to 3 along
    // with the highlight, or keyboard and page would part.
    press(Qt::Key_Down);
    EXPECT_EQ(selected, (QList<qint64>{2, 3}));
    EXPECT_EQ(actionRuns, 1);
    EXPECT_EQ(highlighted(), 3);
    EXPECT_EQ(bar.currentIndex(), bar.sidebarModel()->indexOfTab(3)) << "the next arrow starts from the page";
}

TEST_F(SettingsSidebarTest, an_action_tab_runs_on_every_click_and_the_highlight_stays_on_the_page) {
    SettingsSidebar& bar = sidebar();
    click(4);
    click(4);
    EXPECT_EQ(actionRuns, 2);
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(bar.selectedTab(), 1);
    EXPECT_EQ(highlighted(), 1);
}

TEST_F(SettingsSidebarTest, a_danger_tab_arms_on_the_first_click_and_runs_once_on_the_second) {
    SettingsSidebar& bar = sidebar();
    click(5);
    EXPECT_EQ(bar.armedDangerAction(), 5);
    EXPECT_TRUE(isArmed(5));
    EXPECT_EQ(dangerXRuns, 0);
    EXPECT_EQ(highlighted(), 1);
    click(5);
    EXPECT_EQ(dangerXRuns, 1);
    EXPECT_EQ(bar.armedDangerAction(), std::nullopt);
    EXPECT_FALSE(isArmed(5));
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(bar.selectedTab(), 1);
}

TEST_F(SettingsSidebarTest, another_danger_tab_or_an_ordinary_tab_disarms_without_running) {
    SettingsSidebar& bar = sidebar();
    click(5);
    // Arming is a single slot: arming 6 takes it from 5, so 5 would need two clicks again before
    // it runs.
    click(6);
    EXPECT_EQ(bar.armedDangerAction(), 6);
    EXPECT_FALSE(isArmed(5));
    click(2);
    EXPECT_EQ(bar.armedDangerAction(), std::nullopt);
    click(5);
    click(4); // an action tab disarms too
    EXPECT_EQ(bar.armedDangerAction(), std::nullopt);
    EXPECT_EQ(dangerXRuns + dangerYRuns, 0);
    // Without an action the second click only disarms.
    click(7);
    click(7);
    EXPECT_EQ(bar.armedDangerAction(), std::nullopt);
}

TEST_F(SettingsSidebarTest, a_pages_dot_goes_when_its_badges_are_cleared_without_a_rebuild) {
    SettingsNewBadgeRegistry registry({{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}}, {});
    SettingsSidebar& bar = sidebar(&registry);
    SettingsSidebarModel& model = *bar.sidebarModel();
    const auto dot = [&](qint64 id) {
        return model.data(model.indexOfTab(id), SettingsSidebarModel::HasNewItemsRole).toBool();
    };
    EXPECT_TRUE(dot(2));
    EXPECT_TRUE(dot(3));
    EXPECT_FALSE(dot(1));
    // Both spies start after the first reads and before the change, so they see just what
    // markPageSeen() causes: one dataChanged and no reset.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    registry.markPageSeen(2);
    EXPECT_FALSE(dot(2));
    EXPECT_TRUE(dot(3));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().at(2).value<QList<int>>(), QList<int>{SettingsSidebarModel::HasNewItemsRole});

    // The dot overhangs the icon's top-trailing corner, into the row's leading room.
    const QRect row = bar.visualRect(model.indexOfTab(3));
    const QImage shot = bar.viewport()->grab(row).toImage();
    // Start values that no pixel gives: redRight stays at -1 when no red is found, which the check
    // below catches.
    int redTop = shot.height(), redRight = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (const QColor c = shot.pixelColor(x, y); c.red() > 200 && c.green() < 120 && c.blue() < 120) {
                redTop = std::min(redTop, y);
                redRight = std::max(redRight, x);
            }
    ASSERT_GE(redRight, 0) << "no dot drawn";
    // The icon is centred in the row, which may put its top on a half pixel; the tolerance of 1
    // below takes that up.
    const double iconTop = row.height() / 2.0 - SettingsSidebarDelegate::iconSize / 2.0;
    EXPECT_NEAR(redTop, iconTop - SettingsNewBadgeDot::overhang, 1);

    // Without a registry no row has a dot.
    SettingsSidebarModel bare(tabs, nullptr);
    EXPECT_FALSE(bare.data(bare.indexOfTab(2), SettingsSidebarModel::HasNewItemsRole).toBool());
}

} // namespace
} // namespace tunewell
