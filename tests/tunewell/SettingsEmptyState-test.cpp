#include "tunewell/SettingsEmptyState.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

TEST(SettingsEmptyStateTest, shows_title_and_subtitle_as_plain_text_and_no_second_line_without_subtitle) {
    SettingsEmptyState withSubtitle(QStringLiteral("shippingbox"), QStringLiteral("<b>None</b>"),
                                    QStringLiteral("Add one"));
    EXPECT_EQ(withSubtitle.systemImage(), QStringLiteral("shippingbox"));
    EXPECT_EQ(withSubtitle.title(), QStringLiteral("<b>None</b>"));
    EXPECT_EQ(withSubtitle.subtitle(), QStringLiteral("Add one"));
    for (const QLabel* label : withSubtitle.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_EQ(withSubtitle.findChildren<QLabel*>().size(), 3);

    SettingsEmptyState bare(QStringLiteral("tray"), QStringLiteral("Empty"), std::nullopt);
    EXPECT_FALSE(bare.subtitle().has_value());
    EXPECT_EQ(bare.findChildren<QLabel*>().size(), 2);
}

} // namespace
} // namespace tunewell
