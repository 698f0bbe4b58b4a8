#include "dock/windows/ElasticDockBackground.h"

#include "dock/bar/DockNode.h"
#include "dock/magnification/ElasticStretchLayerHost.h"
#include "platform/sim/SimDesktop.h"
#include "support/PartialRepaint.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quayline {
namespace {

struct StretchRepaintCase {
    const char* name;
    DockPosition position;
    double cornerRadius;
    double devicePixelRatio;
    bool withImage;
    double borderWidth = 0; // none: the default's
};

// A window keeps its pixels between paints and draws again only what the background asks for: after every change
// of the stretch that must look like drawing it all.
class ElasticDockBackgroundRepaintTest : public testing::TestWithParam<StretchRepaintCase> {
protected:
    static constexpr QPoint origin{120, 90};

    ElasticDockBackgroundRepaintTest()
        : m_background(m_desktop.platform(), [this](const QRectF& area) {
            m_asked += QRegion(DockNode::repaintRect(area)).translated(origin);
        }) {
        const StretchRepaintCase& c = GetParam();
        ElasticDockBackground::Inputs inputs;
        inputs.position = c.position;
        inputs.surface.cornerRadius = c.cornerRadius;
        if (c.borderWidth > 0) {
            inputs.surface.configuration.borderWidth = c.borderWidth;
            inputs.surface.configuration.borderOpacity = 1;
        }
        if (c.withImage) {
            QImage picture(40, 30, QImage::Format_ARGB32);
            for (int x = 0; x < picture.width(); ++x)
                for (int y = 0; y < picture.height(); ++y)
                    picture.setPixelColor(x, y, QColor(6 * x, 8 * y, 90));
            const QString path = m_folder.filePath(QStringLiteral("background.png"));
            EXPECT_TRUE(picture.save(path));
            inputs.backgroundImagePath = path;
            inputs.backgroundImageOpacity = 0.8;
        }
        m_background.setInputs(inputs);
        m_background.setSize(isHorizontal(c.position) ? QSizeF(520, 64) : QSizeF(64, 520));
        // The picture is read off this thread; once it is in, the background asks to be drawn again.
        m_asked = {};
        if (c.withImage) EXPECT_TRUE(test::waitUntil([&] { return !m_asked.isEmpty(); }));
        m_window = drawnWhole();
        m_asked = {};
    }
    QImage blank() const {
        const double ratio = GetParam().devicePixelRatio;
        QImage image(QSize(800, 800) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        return image;
    }
    QImage drawnWhole() const {
        QImage image = blank();
        QPainter painter(&image);
        m_background.paint(painter, origin);
        return image;
    }
    void repaintAsked() {
        test::repaintInto(m_window, m_asked, [this](QPainter& painter) { m_background.paint(painter, origin); });
        m_asked = {};
    }
    void stretch(double leading, double trailing) {
        m_background.host().applyElasticStretch(leading, trailing, GetParam().position, false);
    }
    static qint64 area(const QRegion& region) {
        qint64 sum = 0;
        for (const QRect& rect : region)
            sum += qint64(rect.width()) * rect.height();
        return sum;
    }

    platform::sim::SimDesktop m_desktop;
    QTemporaryDir m_folder;
    QRegion m_asked;
    ElasticDockBackground m_background;
    QImage m_window;
};

TEST_P(ElasticDockBackgroundRepaintTest, a_change_of_the_stretch_repaints_what_it_changes_and_nothing_else_shows) {
    const StretchRepaintCase& c = GetParam();
    // Growing at both ends by fractions, leaning to one, easing back, and to rest.
    const std::vector<std::pair<double, double>> steps = {{3.25, 0.5}, {9.7, 4.1}, {17.33, 12.9}, {24, 30.45},
                                                          {6.5, 41.2}, {0.75, 12}, {0.2, 0.1},    {0, 0}};
    const qint64 whole = area(QRegion(m_background.displayedRect().toAlignedRect().adjusted(-60, -60, 60, 60)));
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto [leading, trailing] = steps[i];
        SCOPED_TRACE(testing::Message() << "stretch " << leading << ", " << trailing);
        stretch(leading, trailing);
        ASSERT_FALSE(m_asked.isEmpty());
        // Between two stretches only the ends change; to and from rest (a point or less) all of it may.
        const auto stretched = [&](size_t step) { return steps[step].first + steps[step].second > 1; };
        if (i > 0 && stretched(i - 1) && stretched(i) && !c.withImage)
            EXPECT_LT(area(m_asked), whole / 3) << "only the ends are repainted";
        repaintAsked();
        ASSERT_LE(test::largestDifference(m_window, drawnWhole()), 2) << "the window shows what a whole repaint draws";
    }
}

TEST_P(ElasticDockBackgroundRepaintTest, a_stretch_looks_as_when_the_whole_background_is_resampled) {
    const StretchRepaintCase& c = GetParam();
    ElasticStretchLayerHost& host = m_background.host();
    const ElasticStretchLayerHost::Inputs uniform = host.inputs();
    ElasticStretchLayerHost::Inputs resampled = uniform;
    resampled.uniformBetweenEnds.reset();
    const bool alongX = isHorizontal(c.position);
    for (const auto& [leading, trailing] :
         std::vector<std::pair<double, double>>{{3.25, 0.5}, {24, 30.45}, {6.5, 41.2}}) {
        SCOPED_TRACE(testing::Message() << "stretch " << leading << ", " << trailing);
        stretch(leading, trailing);
        host.refresh(uniform);
        const QImage drawn = drawnWhole();
        host.refresh(resampled);
        const QImage filtered = drawnWhole();
        ASSERT_LE(test::largestDifference(drawn, filtered), 2);
        // The filter steps along a row in fixed point from where its span starts: drawn from its seam, the
        // trailing end lands a hair off a span from the leading end, as it does under a repaint's clip.
        const QRectF shown = m_background.displayedRect();
        const double scale = (alongX ? shown.width() : shown.height()) / 520;
        const double trailingEnd = ((alongX ? shown.right() + origin.x() : shown.bottom() + origin.y()) -
                                    scale * (uniform.uniformBetweenEnds.value_or(0) + 2)) *
                                   c.devicePixelRatio;
        // Elsewhere, lines across the dock axis that differ by more than the filter's rounding: at most the
        // seam at each end.
        std::vector<int> differing;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const int line = alongX ? x : y;
                if (line >= trailingEnd) continue;
                const QRgb p = drawn.pixel(x, y);
                const QRgb q = filtered.pixel(x, y);
                const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                           std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                if (most > 1 && std::find(differing.begin(), differing.end(), line) == differing.end())
                    differing.push_back(line);
            }
        EXPECT_LE(differing.size(), 2u) << "first differing line " << (differing.empty() ? -1 : differing.front());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ElasticDockBackgroundRepaintTest,
    testing::Values(StretchRepaintCase{"bottom", DockPosition::bottom, 16, 1, false},
                    StretchRepaintCase{"bottom_at_twice_the_density", DockPosition::bottom, 16, 2, false},
                    StretchRepaintCase{"left", DockPosition::left, 16, 1, false},
                    StretchRepaintCase{"left_at_twice_the_density_with_a_border", DockPosition::left, 16, 2, false, 3},
                    StretchRepaintCase{"square_corners_on_the_right", DockPosition::right, 0, 1, false},
                    StretchRepaintCase{"radius_past_the_cross_extent", DockPosition::top, 50, 1, false},
                    StretchRepaintCase{"with_an_image_over_it", DockPosition::bottom, 16, 1, true},
                    // The border runs along the ends past corners narrower than it.
                    StretchRepaintCase{"a_border_wider_than_its_corners", DockPosition::bottom, 2, 1, false, 7}),
    [](const testing::TestParamInfo<StretchRepaintCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
