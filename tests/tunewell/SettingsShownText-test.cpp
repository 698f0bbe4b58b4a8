/*
 * Checks that very long stored text reaches the screen bounded and readable. The shortening
 * function is tried by itself first, then labels and a picker are given long names and asked what
 * they show. The label cases share one body that lays a control out in a narrow window and
 * inspects the labels carrying the full name. A last group changes the application font and
 * compares the resolved sizes of a row's title and subtitle.
 */
#include "tunewell/SettingsShownText.h"

#include "core/ScaledFont.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

// Counted in UTF-16 units, so a QString of this length holds about 100 million bytes.
constexpr qsizetype fiftyMegabytes = 50 * 1000 * 1000;

TEST(SettingsShownTextTest, lays_out_a_bounded_prefix_and_never_splits_a_character) {
    const QString huge(fiftyMegabytes, u'W');
    const QString shown = shownText(huge);
    EXPECT_EQ(shown.size(), shownTextLength + 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // A pair of surrogates across the cut goes whole to the part left out.
    const QString emoji = QString(shownTextLength - 1, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + u'b';
    // The pair's first half sits at index shownTextLength - 1 and its second at shownTextLength.
    // Cutting at the limit would keep a lone half, so the result is shownTextLength - 1 letters
    // and the ellipsis.
    const QString cut = shownText(emoji);
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
    EXPECT_EQ(cut.size(), shownTextLength);
    // A usual name is shown as it is.
    EXPECT_EQ(shownText(QStringLiteral("Work")), QStringLiteral("Work"));
    EXPECT_LE(shownToolTip(huge).size(), shownTextLength + 100);
}

// The labels of the kit that show stored names, each given a name far wider than its room.
struct NamedLabelCase {
    // Becomes part of the test's name, where GoogleTest wants letters, digits and underscores and
    // no repeats.
    const char* name;
    // Returns a new control without a parent; adding it to the window's layout hands it over.
    std::function<QWidget*(const QString& text)> make;
};

class SettingsLabelsCutLongNames : public ::testing::TestWithParam<NamedLabelCase> {};

TEST_P(SettingsLabelsCutLongNames, to_one_line_inside_their_width_with_the_name_in_the_tooltip) {
    const QString name = QStringLiteral("Quick Toggles and Now Playing on the second display ") + QString(2000, u'x');
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    QWidget* control = GetParam().make(name);
    layout->addWidget(control);
    window.resize(240, 80);
    window.show();
    QCoreApplication::processEvents();
    // Guards against a loop that matches no label and so checks nothing.
    bool sawElided = false;
    QList<QLabel*> labels = control->findChildren<QLabel*>();
    // findChildren() leaves out the control itself, which in the elidedLabel case is the label to
    // check.
    if (auto* itself = qobject_cast<QLabel*>(control)) labels << itself;
    for (QLabel* label : labels) {
        auto* elided = qobject_cast<SettingsElidedLabel*>(label);
        // The item row gets the name as title and as subtitle, so more than one of its labels can
        // pass this filter.
        if (!elided || elided->fullText() != name) continue;
        sawElided = true;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
        EXPECT_TRUE(label->toolTip().contains(QStringLiteral("Quick Toggles and Now Playing")));
        // Nothing of it lies outside the window.
        EXPECT_TRUE(window.rect().contains(QRect(label->mapTo(&window, QPoint()), label->size())));
    }
    EXPECT_TRUE(sawElided);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, SettingsLabelsCutLongNames,
    ::testing::Values(
        NamedLabelCase{"itemRow",
                       [](const QString& text) -> QWidget* {
                           return new SettingsItemRow(text, text, true,
                                                      SettingsItemIcon::symbol(QStringLiteral("bolt.fill"), Qt::red));
                       }},
        NamedLabelCase{"settingsRow",
                       [](const QString& text) -> QWidget* { return new SettingsRow(text, {}, nullptr); }},
        NamedLabelCase{"elidedLabel", [](const QString& text) -> QWidget* { return new SettingsElidedLabel(text); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsShownTextTest, a_picker_measures_a_bounded_option) {
    SettingsPicker picker(QStringLiteral("Profile"), std::nullopt, std::nullopt);
    picker.addOption(QString(fiftyMegabytes, u'W'), 1);
    picker.addOption(QStringLiteral("Work"), 2);
    const auto* menu = picker.findChild<QComboBox*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->itemText(0).size(), shownTextLength + 1);
    EXPECT_EQ(menu->itemText(1), QStringLiteral("Work"));
    EXPECT_FALSE(menu->itemData(0, Qt::ToolTipRole).toString().isEmpty());
}

// The application's font set in points and in pixels: the subtitle under a row's title is smaller than the
// title either way, and no size computed from it comes out at nothing.
class SettingsItemRowFonts : public ::testing::TestWithParam<bool> {};

TEST_P(SettingsItemRowFonts, draw_the_subtitle_smaller_than_the_title) {
    const QFont before = QApplication::font();
    QFont font = before;
    // QFont keeps either a point or a pixel size and reports -1 for the other, so a size scaled
    // from the wrong one would be negative.
    if (GetParam())
        font.setPixelSize(13);
    else
        font.setPointSizeF(9);
    QApplication::setFont(font);
    {
        // Built after the font is set and destroyed before it is put back. The checks inside are
        // EXPECTs: an ASSERT would return early and leave the changed font to later tests.
        SettingsItemRow row(QStringLiteral("Weather"), QStringLiteral("Small \u00B7 1 widget"), false, nullptr);
        const int title = QFontInfo(row.titleLabel()->font()).pixelSize();
        const int subtitle = QFontInfo(row.subtitleLabel()->font()).pixelSize();
        EXPECT_LT(subtitle, title);
        EXPECT_GE(subtitle, 1);
        EXPECT_GE(title, QFontInfo(font).pixelSize());
        for (const double factor : {0.85, 1.1}) {
            const QFont scaled = quayline::scaledFont(row.titleLabel()->font(), factor);
            EXPECT_GT(QFontInfo(scaled).pixelSize(), 0);
            // For a 13 pixel title the factors ask for 11.05 and 14.3 pixels: the second must come
            // out larger, the first must not.
            EXPECT_EQ(QFontInfo(scaled).pixelSize() > title, factor > 1);
        }
    }
    QApplication::setFont(before);
}

INSTANTIATE_TEST_SUITE_P(AppFonts, SettingsItemRowFonts, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "inPixels" : "inPoints"; });

} // namespace
} // namespace tunewell
