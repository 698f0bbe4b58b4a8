#include "dock/magnification/DockHoverStatusLabel.h"

#include <gtest/gtest.h>

namespace {

using namespace quayline;

TEST(DockHoverStatusLabelTest, keeps_the_value_space_only_when_asked_and_shows_the_placeholder_instead_of_nothing) {
    DockHoverStatusLabel label;
    label.title = QStringLiteral("Group");
    EXPECT_LT(label.width(300), 300) << "dot and title only";
    label.reservesValueSpace = true;
    EXPECT_EQ(label.width(300), 300);
    label.reservesValueSpace = false;
    label.placeholder = QStringLiteral("Hover an app");
    EXPECT_EQ(label.shownValue(), QStringLiteral("Hover an app"));
    EXPECT_EQ(label.width(300), 300);
    label.value = QStringLiteral("Notes");
    EXPECT_EQ(label.shownValue(), QStringLiteral("Notes"));
    EXPECT_EQ(DockHoverStatusLabel::dotColor(true, Qt::red, Qt::black), QColor(Qt::red));
    EXPECT_NEAR(DockHoverStatusLabel::dotColor(false, Qt::red, Qt::black).alphaF(), 0.55, 0.01);
    EXPECT_DOUBLE_EQ(DockHoverStatusLabel::dotScale(0), 0.82);
}

} // namespace
