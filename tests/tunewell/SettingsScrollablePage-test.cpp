#include "tunewell/SettingsScrollablePage.h"

#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsViewMarks.h"

#include "support/WaitUntil.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

QWidget* row(int height, const QString& target = {}) {
    auto* view = new QWidget;
    view->setFixedHeight(height);
    if (!target.isEmpty()) settingsSearchTarget(view, target);
    return view;
}

TEST(SettingsAdvancedSectionTest, starts_collapsed_and_opens_and_closes_from_its_header) {
    auto* inner = row(40);
    SettingsAdvancedSection section(QStringLiteral("Windows Shown"), QStringLiteral("Filters."), true, true, 24, inner);
    section.resize(400, 300);
    section.show();
    EXPECT_FALSE(section.isExpanded());
    EXPECT_FALSE(inner->isVisible());
    int changes = 0;
    QObject::connect(&section, &SettingsAdvancedSection::expandedChanged, [&] { ++changes; });

    QTest::mouseClick(section.header(), Qt::LeftButton);
    EXPECT_TRUE(section.isExpanded());
    EXPECT_TRUE(inner->isVisible());
    // Indented content stands in from the indented header by the same width.
    EXPECT_EQ(inner->mapTo(&section, QPoint(0, 0)).x(), 48);
    EXPECT_EQ(section.header()->mapTo(&section, QPoint(0, 0)).x(), 24);

    QTest::mouseClick(section.header(), Qt::LeftButton);
    EXPECT_FALSE(inner->isVisible());
    section.setExpanded(false);
    EXPECT_EQ(changes, 2) << "an unchanged state tells nothing";
}

class SettingsScrollablePageTest : public ::testing::Test {
protected:
    SettingsScrollablePageTest() {
        page.resize(400, 300);
        page.addRow(row(200, QStringLiteral("first")));
        page.addRow(row(200));
        auto* hidden = new QWidget;
        auto* rows = new QVBoxLayout(hidden);
        rows->addWidget(row(60, QStringLiteral("deep")));
        advanced = new SettingsAdvancedSection(QStringLiteral("More"), QString(), true, false, 24, hidden);
        page.addRow(advanced);
        page.addRow(row(400));
        page.show();
        QCoreApplication::processEvents();
    }
    SettingsScrollablePage page{10, 8};
    SettingsAdvancedSection* advanced = nullptr;
};

TEST_F(SettingsScrollablePageTest, a_search_opens_the_block_around_its_target_scrolls_to_it_and_highlights_it) {
    EXPECT_EQ(page.spacing(), 8);
    EXPECT_EQ(page.verticalScrollBar()->value(), 0);
    ASSERT_TRUE(page.scrollToSearchTarget(QStringLiteral("deep")));
    EXPECT_TRUE(advanced->isExpanded());
    EXPECT_GT(page.verticalScrollBar()->value(), 0);
    QWidget* deep = nullptr;
    for (QWidget* view : page.widget()->findChildren<QWidget*>())
        if (settingsSearchTargetOf(view) == QStringLiteral("deep")) deep = view;
    ASSERT_TRUE(deep);
    const QRect inViewport(deep->mapTo(page.viewport(), QPoint(0, 0)), deep->size());
    EXPECT_TRUE(page.viewport()->rect().contains(inViewport)) << "the row is in sight";
    EXPECT_EQ(page.highlightedTarget(), QStringLiteral("deep"));

    EXPECT_FALSE(page.scrollToSearchTarget(QStringLiteral("nowhere")));
    EXPECT_EQ(page.highlightedTarget(), QStringLiteral("deep"));
    EXPECT_TRUE(quayline::test::waitUntil([&] { return page.highlightedTarget().isEmpty(); }, std::chrono::seconds(5)));
}

TEST_F(SettingsScrollablePageTest, fades_the_edges_only_where_more_content_lies_beyond) {
    EXPECT_FALSE(page.showsTopFade());
    EXPECT_TRUE(page.showsBottomFade());
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    EXPECT_TRUE(page.showsTopFade());
    EXPECT_FALSE(page.showsBottomFade());
}

} // namespace
} // namespace tunewell
