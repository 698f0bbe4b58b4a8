#include "tunewell/SettingsCard.h"

#include "support/AppearancePalettes.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::Appearance;

QColor over(QColor below, QColor above) {
    const float a = above.alphaF();
    return QColor::fromRgbF(above.redF() * a + below.redF() * (1 - a), above.greenF() * a + below.greenF() * (1 - a),
                            above.blueF() * a + below.blueF() * (1 - a));
}

void expectNear(QColor actual, QColor expected) {
    EXPECT_NEAR(actual.red(), expected.red(), 2)
        << actual.name().toStdString() << " vs " << expected.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), 2);
    EXPECT_NEAR(actual.blue(), expected.blue(), 2);
}

struct StyleCase {
    const char* name;
    Appearance appearance;
    bool highlighted;
    double fillOpacity; // of the primary colour
    QColor outline;     // the hairline, before it is blended
};

class SettingsStyleTest : public testing::TestWithParam<StyleCase> {};

TEST_P(SettingsStyleTest, fills_outlines_and_highlights_per_appearance) {
    const StyleCase& row = GetParam();
    const QPalette palette = quayline::test::appearancePalette(row.appearance);
    auto* label = new QLabel(QStringLiteral("Show the dock on every display"));
    std::unique_ptr<SettingsCard> card(settingsStyle(label, {14, row.highlighted, 10, 8}));
    card->setPalette(palette);
    card->resize(320, 48);
    const QImage image = quayline::test::renderOnWindow(*card);
    image.save(QStringLiteral("settings-style-%1.png").arg(QLatin1String(row.name)));

    EXPECT_EQ(label->geometry().topLeft(), QPoint(10, 8)); // the paddings
    QColor fill = over(palette.color(QPalette::Window), [&] {
        QColor primary = palette.color(QPalette::WindowText);
        primary.setAlphaF(float(row.fillOpacity));
        return primary;
    }());
    if (row.highlighted) {
        QColor accent = palette.color(QPalette::Highlight);
        accent.setAlphaF(0.45f);
        fill = over(fill, accent);
    }
    expectNear(image.pixelColor(310, 24), fill);                         // inside, clear of the label's text
    expectNear(image.pixelColor(0, 0), palette.color(QPalette::Window)); // outside the rounded corner
    // The 0.5-point line covers about half of the edge pixel, inside the card.
    const QColor full = over(fill, row.outline);
    const double share = double(image.pixelColor(160, 47).red() - fill.red()) / (full.red() - fill.red());
    EXPECT_GT(share, 0.25);
    EXPECT_LT(share, 0.75);
}

const QColor whiteLine = QColor::fromRgbF(1, 1, 1, 0.24f);
const QColor blackLine = QColor::fromRgbF(0, 0, 0, 0.18f);

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsStyleTest,
                         testing::Values(StyleCase{"light", Appearance::light, false, 0.05, blackLine},
                                         StyleCase{"light-highlighted", Appearance::light, true, 0.05, blackLine},
                                         StyleCase{"dark", Appearance::dark, false, 0.1, whiteLine},
                                         StyleCase{"dark-highlighted", Appearance::dark, true, 0.1, whiteLine}),
                         [](const auto& info) {
                             QString name = QLatin1String(info.param.name);
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

} // namespace
} // namespace tunewell
