/*
 * Drives a collapsible settings block whose content is a single row, marked both as a search
 * target and as a new setting. The fixture makes its own registry the current one, marks the row,
 * then builds and shows the block. The tests open and close it by code, by click or by search. Ids
 * reported as seen collect in a list, which is checked alongside the dot on the header.
 */
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include "SettingsControlsSim.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

class SettingsAdvancedSectionTest : public testing::Test {
protected:
    QStringList seen;
    // The callback writes to `seen`, so `seen` has to stay declared above the registry: it is then
    // built first and destroyed last.
    SettingsNewBadgeRegistry registry{{{QStringLiteral("inner.new"), 1}}, [this](const QString& id) { seen << id; }};
    QWidget* row = new QWidget;
    QWidget* content = new QWidget;
    std::unique_ptr<SettingsAdvancedSection> section;

    SettingsAdvancedSectionTest() {
        SettingsNewBadgeRegistry::setCurrent(&registry);
        row->setFixedHeight(30);
        settingsSearchTarget(row, QStringLiteral("inner.new"));
        settingsNewBadge(row, QStringLiteral("inner.new"));
        auto* rows = new QVBoxLayout(content);
        rows->addWidget(row);
        section = std::make_unique<SettingsAdvancedSection>(QStringLiteral("Advanced"), QStringLiteral("More options"),
                                                            true, true, 24, content);
        section->resize(400, 200);
        section->show();
        QCoreApplication::processEvents();
    }
    // This body runs before the members are destroyed, so the current registry is cleared while it
    // still exists and a later test can't reach a dead one.
    ~SettingsAdvancedSectionTest() override { SettingsNewBadgeRegistry::setCurrent(nullptr); }
};

// The constructor was given an indent of 24, so the header starts at 24 and the content at 24 + 24
// = 48. Both are mapped to the section, which keeps the numbers independent of the widgets in
// between.
TEST_F(SettingsAdvancedSectionTest, indents_the_header_once_and_the_content_twice) {
    section->setExpanded(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(section->header()->mapTo(section.get(), QPoint()).x(), 24);
    EXPECT_EQ(content->mapTo(section.get(), QPoint()).x(), 48);
}

// The label names what the next click will do, not the present state.
TEST_F(SettingsAdvancedSectionTest, the_button_reads_show_then_hide_and_flips_the_block) {
    EXPECT_EQ(section->toggleButton()->text(), QStringLiteral("Show"));
    QTest::mouseClick(section->toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(section->isExpanded());
    EXPECT_EQ(section->toggleButton()->text(), QStringLiteral("Hide"));
    QTest::mouseClick(section->toggleButton(), Qt::LeftButton);
    EXPECT_FALSE(section->isExpanded());
}

TEST_F(SettingsAdvancedSectionTest, a_collapsed_block_hides_its_new_setting_behind_the_header_dot_until_opened) {
    // Built but hidden: not seen, still a target.
    EXPECT_FALSE(row->isVisible());
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(section->holdsSearchTarget(QStringLiteral("inner.new")));
    EXPECT_TRUE(section->showsNewBadge());
    section->setExpanded(true);
    EXPECT_FALSE(section->showsNewBadge());
    EXPECT_EQ(seen, QStringList{QStringLiteral("inner.new")});
    // Clearing the registry before closing covers a collapsed block that has no registry to ask.
    // The destructor then clears it a second time.
    SettingsNewBadgeRegistry::setCurrent(nullptr);
    section->setExpanded(false);
    EXPECT_FALSE(section->showsNewBadge());
}

TEST_F(SettingsAdvancedSectionTest, a_search_opens_it_only_for_a_target_inside) {
    EXPECT_FALSE(section->expandForSearchTarget(QStringLiteral("elsewhere")));
    // An empty id has to count as no match, just like an unknown one. The check below confirms
    // that neither refusal opened the block.
    EXPECT_FALSE(section->expandForSearchTarget(QString()));
    EXPECT_FALSE(section->isExpanded());
    EXPECT_TRUE(section->expandForSearchTarget(QStringLiteral("inner.new")));
    EXPECT_TRUE(section->isExpanded());
}

} // namespace
} // namespace tunewell
