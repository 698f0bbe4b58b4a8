#include "tunewell/SettingsCard.h"

#include "SettingsPixels.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::Appearance;
using test::expectNear;
using test::over;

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
    // The 0.5-point line is centred on the edge: a quarter point of it lies in the edge pixel, the rest outside.
    const QColor full = over(fill, row.outline);
    const double share = double(image.pixelColor(160, 47).red() - fill.red()) / (full.red() - fill.red());
    EXPECT_GT(share, 0.1);
    EXPECT_LT(share, 0.4);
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

// An opaque child, so that what lies over the content shows on its own.
class Opaque : public QWidget {
public:
    explicit Opaque(QColor colour)
        : m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
    }

private:
    QColor m_colour;
};

TEST(SettingsCardTest, washes_the_accent_over_its_content_and_keeps_it_there_for_children_added_later) {
    const QPalette palette = quayline::test::appearancePalette(Appearance::light);
    SettingsCard card({14, true, 10, 8});
    card.setPalette(palette);
    auto* layout = new QVBoxLayout(&card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Opaque(QColor(255, 0, 0)));
    card.resize(200, 60);
    QColor accent = palette.color(QPalette::Highlight);
    accent.setAlphaF(0.45f);
    expectNear(quayline::test::renderOnWindow(card).pixelColor(100, 30), over(QColor(255, 0, 0), accent));
    // A child added once the card is built still lies under the wash.
    auto* later = new Opaque(QColor(0, 255, 0));
    layout->addWidget(later);
    card.resize(200, 120);
    card.layout()->activate();
    const QPoint inside = later->geometry().center();
    expectNear(quayline::test::renderOnWindow(card).pixelColor(inside), over(QColor(0, 255, 0), accent));
    // Without the highlight the content shows as it is.
    card.setHighlighted(false);
    expectNear(quayline::test::renderOnWindow(card).pixelColor(inside), QColor(0, 255, 0));
}

} // namespace
} // namespace tunewell
