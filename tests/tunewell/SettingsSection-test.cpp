/*
 * Renders and lays out the building blocks of a settings page (a section, an indented dependent
 * group and a spacer) and compares their geometry and single pixels with expected values. Widgets
 * are given a size by hand before they are measured, as no settings page surrounds them. Expected
 * colours are worked out from the palette under test, so the same checks serve light and dark.
 */
#include "tunewell/SettingsSection.h"

#include "SettingsPixels.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::Appearance;
using test::expectNear;
using test::over;
using test::primaryOnWindow;

// Opacities from 0 to 1. The border's is applied to the palette's text colour and laid over the
// body's fill, so both count in the edge pixel.
struct SectionCase {
    Appearance appearance;
    double fill;
    double border;
};

class SettingsSectionAppearanceTest : public testing::TestWithParam<SectionCase> {};

TEST_P(SettingsSectionAppearanceTest, draws_a_faint_body_with_its_border_inside_the_edge_around_padded_rows) {
    const SectionCase& row = GetParam();
    const QPalette palette = quayline::test::appearancePalette(row.appearance);
    SettingsSection section(QStringLiteral("Behaviour"));
    section.setPalette(palette);
    auto* first = new QLabel(QStringLiteral("first"));
    section.addRow(first);
    section.addRow(new QLabel(QStringLiteral("second")));
    section.resize(300, section.sizeHint().height());
    const QImage image = quayline::test::renderOnWindow(section);
    image.save(QStringLiteral("settings-section-%1.png").arg(quayline::test::appearanceName(row.appearance)));

    QWidget* body = section.body();
    EXPECT_EQ(first->geometry().topLeft(), QPoint(8, 8)); // the body's padding
    const QPoint centre = body->geometry().center();
    const QColor fill = primaryOnWindow(palette, row.fill);
    // Four pixels in from the right edge lies between the border and the rows, in the 8-pixel
    // padding, so no text can disturb the sample.
    expectNear(image.pixelColor(body->geometry().right() - 4, centre.y()), fill);
    // The whole 1-point border lies in the body's edge pixel.
    QColor border = palette.color(QPalette::WindowText);
    border.setAlphaF(float(row.border));
    expectNear(image.pixelColor(body->geometry().right(), centre.y()), over(fill, border), 3);
    expectNear(image.pixelColor(body->geometry().topLeft()), palette.color(QPalette::Window)); // rounded corner
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsSectionAppearanceTest,
                         testing::Values(SectionCase{Appearance::light, 0.03, 0.08},
                                         SectionCase{Appearance::dark, 0.05, 0.11}),
                         [](const auto& info) {
                             return std::string(quayline::test::appearanceName(info.param.appearance));
                         });

TEST(SettingsSectionTest, shows_a_header_only_for_a_present_title_and_starts_the_body_at_the_top_without_one) {
    SettingsSection untitled(std::nullopt);
    SettingsSection titled(QStringLiteral("Behaviour"));
    // Braces matter: with parentheses this would declare a function. The title is present but
    // empty, unlike std::nullopt above.
    SettingsSection emptyTitle{QString()};
    for (SettingsSection* section : {&untitled, &titled, &emptyTitle}) {
        section->addRow(new QLabel(QStringLiteral("row")));
        section->resize(300, section->sizeHint().height());
        section->show();
    }
    EXPECT_FALSE(untitled.hasTitle());
    EXPECT_EQ(untitled.body()->geometry().top(), 0);
    EXPECT_TRUE(emptyTitle.hasTitle()); // presence, not content
    EXPECT_GT(titled.body()->geometry().top(), 8);
    // The row is a QLabel too, so the text check that follows also confirms that the title was the
    // one found.
    const QLabel* title = titled.findChild<QLabel*>();
    EXPECT_EQ(title->text(), QStringLiteral("Behaviour"));
    // QRect::bottom() is the last pixel row inside the rectangle, hence the extra 1. A title 16
    // high at the top has bottom 15, and a body starting at 24 gives 24 - 15 - 1 = 8.
    EXPECT_EQ(titled.body()->geometry().top() - title->geometry().bottom() - 1, 8);
    EXPECT_EQ(title->contentsRect().left() + title->geometry().left(), 4);
}

TEST(SettingsSubsettingTest, starts_its_content_past_an_empty_gutter_of_the_indent) {
    const QPalette palette = quayline::test::appearancePalette(Appearance::dark);
    QWidget column;
    column.setPalette(palette);
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* above = new QLabel(QStringLiteral("above"));
    layout->addWidget(above);
    auto* dependent = new SettingsSubsetting(24);
    auto* card = new SettingsGroup(8, false);
    card->addView(new QLabel(QStringLiteral("dependent")));
    dependent->addView(card);
    layout->addWidget(dependent);
    column.resize(300, column.sizeHint().height());
    const QImage image = quayline::test::renderOnWindow(column);

    EXPECT_EQ(card->mapTo(&column, QPoint(0, 0)).x(), above->geometry().left() + 24);
    EXPECT_EQ(card->width(), 300 - 24);
    // Columns 0 to 23 are the gutter; the card starts at 24, which leaves it 300 - 24 = 276.
    for (int x = 0; x < 24; ++x)
        expectNear(image.pixelColor(x, dependent->geometry().center().y()), palette.color(QPalette::Window));
}

TEST(SettingsSpacerTest, never_shrinks_below_its_minimum_and_without_one_is_a_plain_stretch) {
    SettingsSpacer plain;
    SettingsSpacer kept(12);
    EXPECT_EQ(plain.minimumHeight(), 0);
    EXPECT_EQ(kept.minimumHeight(), 12);
    // Tests the flag rather than one policy, so Expanding and MinimumExpanding both pass.
    EXPECT_TRUE(kept.sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag);

    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QLabel(QStringLiteral("top")));
    auto* spacer = new SettingsSpacer(12);
    layout->addWidget(spacer);
    // Less than the spacer's 12 alone, so the minimum has to win over the requested size.
    column.resize(100, 10);
    column.show();
    EXPECT_GE(spacer->height(), 12);
    column.resize(100, 300);
    EXPECT_GT(spacer->height(), 200);
}

} // namespace
} // namespace tunewell
