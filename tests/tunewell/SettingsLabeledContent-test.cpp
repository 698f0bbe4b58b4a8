/*
 * Checks that a labelled block tells a missing description from an empty one, and that it stacks
 * title, description and content with exact gaps. Positions are read only after the resize and
 * show, because the layout has not placed the children before then.
 */
#include "tunewell/SettingsLabeledContent.h"

#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

TEST(SettingsLabeledContentTest, shows_a_description_only_when_given_and_the_content_below_the_texts) {
    auto* content = new QLabel(QStringLiteral("content"));
    SettingsLabeledContent labeled(QStringLiteral("Left Column Order"), QStringLiteral("Drag to reorder."), content);
    SettingsLabeledContent bare(QStringLiteral("Title"), std::nullopt, new QLabel(QStringLiteral("x")));
    // Present, even empty, is a description.
    SettingsLabeledContent empty(QStringLiteral("Title"), QString(), nullptr);
    labeled.resize(300, 200);
    labeled.show();
    EXPECT_EQ(labeled.description(), QStringLiteral("Drag to reorder."));
    EXPECT_FALSE(bare.description().has_value());
    EXPECT_EQ(empty.description(), QString());
    EXPECT_EQ(labeled.content(), content);
    const QList<QLabel*> labels = labeled.findChildren<QLabel*>();
    const auto description =
        std::find_if(labels.begin(), labels.end(), [](QLabel* label) { return label->text() == "Drag to reorder."; });
    // Stops the test here if the label is missing, since the lines below dereference the iterator.
    ASSERT_NE(description, labels.end());
    EXPECT_GT(content->geometry().top(), (*description)->geometry().bottom());
    // Padded once by the card's 10 and 8, not by the layout again on top of them.
    const auto title =
        std::find_if(labels.begin(), labels.end(), [](QLabel* label) { return label->text() == "Left Column Order"; });
    EXPECT_EQ((*title)->geometry().topLeft(), QPoint(10, 8));
    EXPECT_EQ(content->geometry().left(), 10);
    // QRect::bottom() is top + height - 1, so the extra 1 turns the difference into the real gap:
    // bottom 39 and top 48 give 48 - 39 - 1 = 8.
    EXPECT_EQ(content->geometry().top() - (*description)->geometry().bottom() - 1, 8);
}

} // namespace
} // namespace tunewell
