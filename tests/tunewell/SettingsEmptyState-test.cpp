/*
 * Checks the placeholder made of a symbol, a title and an optional subtitle, through the labels
 * found among its children. One test looks at the texts and the number of labels, the other at the
 * spacing and at the title's colour before and after the window's palette changes.
 */
#include "tunewell/SettingsEmptyState.h"

#include "support/AppearancePalettes.h"
#include "tunewell/SettingsAppearance.h"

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
    // The symbol's label has no text and is passed over. The others must be plain text, or the
    // title's tags would be taken as markup and vanish from view.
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

TEST(SettingsEmptyStateTest, stacks_symbol_title_and_subtitle_8_apart_between_20_points_in_the_secondary_tints) {
    QWidget window;
    window.setPalette(quayline::test::appearancePalette(quayline::test::Appearance::light));
    auto* bare = new SettingsEmptyState(QStringLiteral("tray"), QStringLiteral("No Apps"), std::nullopt, &window);
    bare->resize(300, bare->sizeHint().height());
    window.show();
    const QList<QLabel*> labels = bare->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    // Tells the two labels apart by the symbol's empty text, so the order in which they were
    // created does not matter.
    QLabel* symbol = labels.at(0)->text().isEmpty() ? labels.at(0) : labels.at(1);
    QLabel* title = symbol == labels.at(0) ? labels.at(1) : labels.at(0);
    EXPECT_EQ(symbol->geometry().top(), 20);
    EXPECT_EQ(symbol->height(), 28);
    // QRect::bottom() is top plus height minus 1, hence the extra 1: a symbol at 20 with height 28
    // has its bottom at 47, and a title at 56 gives 56 - 47 - 1 = 8.
    EXPECT_EQ(title->geometry().top() - symbol->geometry().bottom() - 1, 8);
    EXPECT_EQ(bare->height() - title->geometry().bottom() - 1, 20);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), primaryColor(window.palette(), 0.76));
    // The appearance changes: the tint follows.
    window.setPalette(quayline::test::appearancePalette(quayline::test::Appearance::dark));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), primaryColor(window.palette(), 0.76));
}

} // namespace
} // namespace tunewell
