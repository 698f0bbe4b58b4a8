/*
 * Tests the settings row and the info row by their geometry, palettes and rendered pixels. A row
 * draws its own card, with its texts at the leading side and an optional control at the trailing
 * edge. Expected colours are worked out from the same palette the row is given, by laying the
 * primary colour at some opacity over the window colour. Labels are found by their text, so the
 * tests do not depend on how the row nests them.
 */
#include "tunewell/SettingsRow.h"

#include "SettingsPixels.h"
#include "tunewell/SettingsAppearance.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::Appearance;
using test::expectNear;
using test::primaryOnWindow;

// Returns the first label with exactly this text, or null. Several callers use the result
// unchecked, so the text has to match what the row was given.
QLabel* labelWithText(QWidget& widget, const QString& text) {
    for (QLabel* label : widget.findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

class SettingsRowAppearanceTest : public testing::TestWithParam<Appearance> {};

TEST_P(SettingsRowAppearanceTest, draws_its_own_card_around_the_texts_and_the_trailing_control) {
    const QPalette palette = quayline::test::appearancePalette(GetParam());
    // Kept as a raw pointer because its geometry is read after the row has laid it out.
    auto* control = new QPushButton(QStringLiteral("Choose"));
    SettingsRow row(QStringLiteral("Icon"), QStringLiteral("Shown in the dock"), control);
    row.setPalette(palette);
    row.resize(360, row.sizeHint().height());
    const QImage image = quayline::test::renderOnWindow(row);
    // Leaves the rendering in the working directory under the appearance's name, for looking at by
    // eye; no check depends on it.
    image.save(QStringLiteral("settings-row-%1.png").arg(quayline::test::appearanceName(GetParam())));

    // The card's fill is the primary colour at twice the opacity in dark, 0.1 against 0.05 in
    // light.
    const bool dark = GetParam() == Appearance::dark;
    // The card's fill between the texts and the control, and the window outside its rounded corner.
    expectNear(image.pixelColor(control->geometry().left() - 4, row.height() / 2),
               primaryOnWindow(palette, dark ? 0.1 : 0.05));
    expectNear(image.pixelColor(0, 0), palette.color(QPalette::Window));
    // Padded once by 10 and 8 (the card's margins, not the layout's on top of them).
    EXPECT_EQ(labelWithText(row, QStringLiteral("Icon"))->geometry().topLeft(), QPoint(10, 8));
    // QRect::right() is the last column inside the rectangle, one less than left plus width. In a
    // row 360 wide the control therefore ends at 360 - 1 - 10 = 349.
    EXPECT_EQ(control->geometry().right(), row.width() - 1 - 10);
    // The 16 is the padding of 8 above and 8 below; the rest of the height belongs to the layout
    // alone.
    EXPECT_EQ(row.sizeHint().height() - 16, row.layout()->sizeHint().height());
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsRowAppearanceTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(quayline::test::appearanceName(info.param)); });

TEST(SettingsRowTest, a_present_description_even_empty_is_a_second_line_and_an_absent_one_none) {
    SettingsRow oneLine(QStringLiteral("Title"), std::nullopt, new QPushButton(QStringLiteral("Go")));
    // An empty string is a description that is present, unlike std::nullopt above. The row must
    // keep the two cases apart.
    SettingsRow empty(QStringLiteral("Title"), QString(), new QPushButton(QStringLiteral("Go")));
    SettingsRow described(QStringLiteral("Title"), QStringLiteral("More"), new QPushButton(QStringLiteral("Go")));
    for (SettingsRow* row : {&oneLine, &empty, &described}) {
        row->resize(300, row->sizeHint().height());
        // Showing the rows activates their layouts and makes the child labels visible, which the
        // geometry and isVisible checks below rely on.
        row->show();
    }
    EXPECT_FALSE(oneLine.description().has_value());
    // An optional without a value would not equal a QString, so this also proves that the
    // description is present.
    EXPECT_EQ(empty.description(), QString());
    EXPECT_GT(described.height(), oneLine.height());
    // One line high: the title centred against the control.
    QLabel* title = labelWithText(oneLine, QStringLiteral("Title"));
    // A tolerance of 2 pixels absorbs the rounding when heights of different parity are centred.
    EXPECT_NEAR(title->geometry().center().y(), oneLine.content()->geometry().center().y(), 2);
    // The empty description still takes its place under the title.
    QLabel* second = labelWithText(described, QStringLiteral("More"));
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->geometry().top(), labelWithText(described, QStringLiteral("Title"))->geometry().bottom());
    bool emptyShown = false;
    // The label must be visible as well as empty, since a hidden one would take no room in the
    // layout.
    for (QLabel* label : empty.findChildren<QLabel*>())
        emptyShown |= label->text().isEmpty() && label->isVisible();
    EXPECT_TRUE(emptyShown);
}

TEST(SettingsRowTest, switching_the_appearance_recolours_the_card_and_the_secondary_text_at_once) {
    QWidget window;
    window.setPalette(quayline::test::appearancePalette(Appearance::light));
    // The row gets no palette of its own, so it inherits the window's, and the later change
    // reaches it through the parent. It also has no trailing control.
    auto* row = new SettingsRow(QStringLiteral("Title"), QStringLiteral("Secondary"), nullptr, &window);
    row->resize(300, row->sizeHint().height());
    window.resize(300, row->height());
    QLabel* description = labelWithText(*row, QStringLiteral("Secondary"));
    // The secondary text is the primary colour at 0.76, derived from the palette, so it has to be
    // worked out again when the palette changes.
    EXPECT_EQ(description->palette().color(QPalette::WindowText), primaryColor(window.palette(), 0.76));

    const QPalette dark = quayline::test::appearancePalette(Appearance::dark);
    window.setPalette(dark);
    // No events are processed after setPalette, so the new colour has to be in place by the time
    // that call returns.
    EXPECT_EQ(description->palette().color(QPalette::WindowText), primaryColor(dark, 0.76));
    // With no control in the row, a point 20 pixels from the right edge at mid height shows the
    // bare card.
    expectNear(quayline::test::renderOnWindow(window).pixelColor(row->width() - 20, row->height() / 2),
               primaryOnWindow(dark, 0.1));
}

TEST(SettingsInfoRowTest, shows_the_label_in_the_secondary_tint_and_the_value_at_the_trailing_edge) {
    SettingsInfoRow info(QStringLiteral("Version"), QStringLiteral("2.4"));
    info.setPalette(quayline::test::appearancePalette(Appearance::light));
    info.resize(300, info.sizeHint().height());
    info.show();
    QLabel* label = labelWithText(info, QStringLiteral("Version"));
    QLabel* value = labelWithText(info, QStringLiteral("2.4"));
    // The label has the same 0.76 tint as a row's description, while the value keeps the full text
    // colour.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), primaryColor(info.palette(), 0.76));
    EXPECT_EQ(value->palette().color(QPalette::WindowText), info.palette().color(QPalette::WindowText));
    // The value's last column is 300 - 1 - 10 = 289, the same trailing padding of 10 as in a row
    // with a control.
    EXPECT_EQ(value->geometry().right(), info.width() - 1 - 10);
}

} // namespace
} // namespace tunewell
