/*
 * Builds one row from text that looks like markup plus a symbol icon, then checks that the texts,
 * chevron flag and icon read back unchanged and that no label would interpret the tags.
 */
#include "tunewell/SettingsItemRow.h"

#include "tunewell/SettingsItemIcon.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

TEST(SettingsItemRowTest, keeps_its_texts_icon_and_chevron) {
    // Read again after the row takes it, so the row must keep this object alive.
    auto* icon = SettingsItemIcon::symbol(QStringLiteral("bolt.fill"), Qt::red);
    SettingsItemRow row(QStringLiteral("<b>Quick Actions</b>"), QString(), true, icon);
    EXPECT_EQ(row.title(), QStringLiteral("<b>Quick Actions</b>"));
    EXPECT_EQ(row.subtitle(), QString());
    EXPECT_TRUE(row.showsChevron());
    EXPECT_EQ(icon->symbolName(), QStringLiteral("bolt.fill"));
    EXPECT_EQ(icon->size(), QSize(22, 22));
    // Names from elsewhere show as typed.
    for (QLabel* label : row.findChildren<QLabel*>())
        EXPECT_TRUE(label->text().isEmpty() || label->textFormat() == Qt::PlainText) << label->text().toStdString();
}

} // namespace
} // namespace tunewell
