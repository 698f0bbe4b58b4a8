/*
 * Checks a dock background that stretches with the magnified icon row: first the size calculation
 * as a table, then the live host in a node tree. The fixture's tests move the pointer, run frames
 * and compare the host's transform with what the coordinator reports or with the painted pixels.
 * The first draw has to come before the paint count is read, since it fills the cached layer that
 * later stretches reuse. A separate drawing test applies a fixed stretch without a coordinator and
 * tells copied pixels from resampled ones.
 */
#include "dock/magnification/ElasticStretchLayerHost.h"

#include "MagnificationFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace quayline {
namespace {

using Host = ElasticStretchLayerHost;

// One row of the size table. Proposal and ideal leave a side empty where nothing is offered or the
// content has no size, so {400, {}} offers a width and an open height.
struct FitCase {
    const char* name;
    Host::Inputs inputs;
    Host::Proposal proposal;
    Host::Proposal ideal;
    QSizeF expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name on failure, so it has to
// stay in the namespace of FitCase.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class ElasticStretchSizeThatFits : public ::testing::TestWithParam<FitCase> {};

TEST_P(ElasticStretchSizeThatFits, follows_the_offer_along_the_dock_and_the_content_or_fixed_extent_across) {
    const FitCase& c = GetParam();
    EXPECT_EQ(Host::sizeThatFits(c.inputs, c.proposal, c.ideal), c.expected);
}

constexpr DockPosition bottom = DockPosition::bottom;
constexpr DockPosition left = DockPosition::left;

Host::Inputs fills(MagnificationCoordinator* coordinator = nullptr) {
    Host::Inputs inputs;
    inputs.coordinator = coordinator;
    inputs.fillsBothAxes = true;
    return inputs;
}
Host::Inputs along(DockPosition position, std::optional<double> fixedCrossExtent = std::nullopt) {
    Host::Inputs inputs;
    inputs.dockPosition = position;
    inputs.fixedCrossExtent = fixedCrossExtent;
    return inputs;
}

// Along the dock the offer beats the content: a width of 400 against an ideal of 120 gives 400.
// Across it the content's 44 beats the offered 90. Without an offer the ideal steps in, without an
// ideal the offer does, and with neither the side is 0. A host that fills both axes ignores the
// ideal of 30 × 20 when the offer is open and answers 10 × 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElasticStretchSizeThatFits,
    ::testing::Values(FitCase{"fills_both_axes_open_offer", fills(), {}, {30, 20}, {10, 10}},
                      FitCase{"fills_both_axes_takes_the_offer", fills(), {400, 60}, {30, 20}, {400, 60}},
                      FitCase{"fixed_extent_bottom", along(bottom, 30), {400, {}}, {}, {400, 30}},
                      FitCase{"fixed_extent_left", along(left, 30), {{}, 500}, {}, {30, 500}},
                      FitCase{"fixed_extent_open_axis", along(bottom, 30), {}, {}, {0, 30}},
                      FitCase{"bottom_offer_width_content_height", along(bottom), {400, 90}, {120, 44}, {400, 44}},
                      FitCase{"left_content_width_offer_height", along(left), {90, 500}, {44, 120}, {44, 500}},
                      FitCase{"bottom_open_offer_takes_the_content", along(bottom), {}, {120, 44}, {120, 44}},
                      FitCase{"content_without_size_takes_the_offer", along(left), {90, 500}, {}, {90, 500}},
                      FitCase{"nothing_known_is_zero", along(bottom), {}, {}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A piece that paints itself in one colour, counting its paints.
class Fill : public DockNode {
public:
    mutable int paints = 0;
    void paint(QPainter& painter) const override {
        ++paints;
        painter.fillRect(bounds(), Qt::red);
    }
};

// A 400 × 60 background under a row of six icons on the fixture's coordinator.
class ElasticStretchLayerHostTest : public test::MagnificationFixture, public ::testing::Test {
protected:
    void SetUp() override {
        configure();
        addRow(6, 24, 52);
        // The raw pointer is taken before the move, which hands the node to the host and leaves
        // the local pointer null.
        auto fill = std::make_unique<Fill>();
        m_fill = fill.get();
        m_host = &m_root.emplaceChild<Host>(m_desktop.platform(), fills(&m_coordinator), std::move(fill));
        m_host->setFrame(QRectF(0, 0, 400, 60));
    }
    // Draws the tree into a clear 600 × 60 image, the background at x = 100.
    QImage draw() const {
        QImage image(600, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(100, 0);
        m_root.paintTree(painter);
        return image;
    }
    static bool red(const QImage& image, int x) { return image.pixelColor(x, 30).red() > 200; }

    // Destroyed before the fixture base that holds the coordinator, so at teardown the host can
    // still take itself off the coordinator's list.
    DockNode m_root;
    Host* m_host = nullptr;
    Fill* m_fill = nullptr;
};

TEST_F(ElasticStretchLayerHostTest, stretches_its_cached_layer_with_the_row_and_never_draws_it_again) {
    EXPECT_TRUE(m_host->isRegistered());
    ASSERT_TRUE(red(draw(), 101));
    ASSERT_FALSE(red(draw(), 502));
    // Read after the first draw, which renders the layer; any later increase means the content was
    // painted again.
    const int paints = m_fill->paints;
    // The last icon under the pointer grows past the row's trailing end.
    m_coordinator.updatePointerPosition(24 + 52 * 5);
    frames(20);
    const double leading = m_coordinator.smoothedLeadingExpansion();
    const double trailing = m_coordinator.smoothedTrailingExpansion();
    // Guards the pixel checks below: with hardly any growth, the stretched and the resting edge
    // would fall on the same pixels.
    ASSERT_GT(trailing, 4);
    ASSERT_TRUE(std::holds_alternative<Host::Stretch>(m_host->appliedTransform()));
    EXPECT_NEAR(std::get<Host::Stretch>(m_host->appliedTransform()).trailing, trailing, 1e-9);
    EXPECT_NEAR(m_host->rootPaintedFrame().right(), 400 + trailing, 1e-6);
    EXPECT_NEAR(m_host->rootPaintedFrame().left(), -leading, 1e-6);
    const QImage stretched = draw();
    // The samples leave out the partly covered pixel at the edge: a trailing growth of 20.6 puts
    // the edge at 520.6, and columns 519 and 522 are read.
    EXPECT_TRUE(red(stretched, 500 + int(trailing) - 1));
    EXPECT_FALSE(red(stretched, 500 + int(trailing) + 2));
    EXPECT_TRUE(red(stretched, 100 - int(leading) + 1));
    EXPECT_FALSE(red(stretched, 100 - int(leading) - 2));
    EXPECT_EQ(m_fill->paints, paints) << "a stretch composes the cached layer";
    EXPECT_EQ(m_host->layerRenderCount(), 1u);

    // Back at rest with the row.
    m_coordinator.easeToRest();
    framesUntilIdle();
    m_desktop.advance(std::chrono::seconds(1));
    EXPECT_TRUE(m_host->transform().isIdentity());
    EXPECT_EQ(m_host->layerRenderCount(), 1u);
}

TEST_F(ElasticStretchLayerHostTest, registers_once_and_leaves_the_coordinator_when_dismantled) {
    m_host->refresh(m_host->inputs());
    m_coordinator.registerStretchHost(*m_host, DockPosition::bottom);
    EXPECT_EQ(m_coordinator.stretchHostCount(), 1u) << "refreshed and registered again, it is kept once";
    m_coordinator.updatePointerPosition(24 + 52 * 5);
    frames(20);
    const QTransform stretched = m_host->transform();
    // A scale above 1 shows the host is stretched when it is dismantled; with an identity the
    // comparison below would prove nothing.
    ASSERT_GT(stretched.m11(), 1);
    m_host->dismantle();
    EXPECT_FALSE(m_host->isRegistered());
    m_coordinator.easeToRest();
    m_desktop.advance(std::chrono::seconds(1));
    EXPECT_EQ(m_host->transform(), stretched) << "nothing reaches a dismantled host";
    EXPECT_EQ(m_coordinator.stretchHostCount(), 0u);

    // A host that goes before the coordinator takes itself off its list: the frames after it reach nothing.
    m_host->refresh(m_host->inputs());
    ASSERT_EQ(m_coordinator.stretchHostCount(), 1u);
    // Destroys the host and its content, so m_host and m_fill dangle from here on and must not be
    // used.
    m_root.clearChildren();
    EXPECT_EQ(m_coordinator.stretchHostCount(), 0u);
    m_coordinator.updatePointerPosition(24 + 52 * 5);
    frames(20);
}

// White with black columns one point apart between ends of 20 points.
class Stripes : public DockNode {
public:
    void paint(QPainter& painter) const override {
        painter.fillRect(bounds(), Qt::white);
        for (int x = 20; x < bounds().width() - 20; x += 2)
            painter.fillRect(QRectF(x, 0, 1, bounds().height()), Qt::black);
    }
};

// Told that the stripes are uniform, the host shows what it draws of the middle: resampled, a stretch of 1.2
// greys them; copied, every pixel stays black or white, the columns as the raster has them.
TEST(ElasticStretchLayerHostDrawing, copies_the_middle_one_device_pixel_for_one_and_resamples_the_ends) {
    platform::sim::SimDesktop desktop;
    for (const bool uniform : {true, false}) {
        SCOPED_TRACE(uniform ? "uniform between its ends" : "resampled all along");
        DockNode root;
        Host::Inputs inputs = fills();
        // 16 is less than the 20 white points at each end, so the stripes lie wholly in the part
        // declared uniform.
        if (uniform) inputs.uniformBetweenEnds = 16;
        Host& host = root.emplaceChild<Host>(desktop.platform(), inputs, std::make_unique<Stripes>());
        host.setFrame(QRectF(0, 0, 400, 10));
        // 30 points more before and 50 after turn 400 into 480, a stretch of 1.2; the picture then
        // runs from column 70 to 550.
        host.applyElasticStretch(30, 50, DockPosition::bottom, false);
        QImage image(600, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(100, 0);
        root.paintTree(painter);
        painter.end();
        int grey = 0;
        int blackRun = 0;
        // Reads columns 110 to 509, 40 in from each stretched edge. The white ends of 20 points
        // grow to 24 and stay out of the count.
        for (int x = 100 - 30 + 40; x < 500 + 50 - 40; ++x) {
            const int red = qRed(image.pixel(x, 5));
            grey += red > 2 && red < 253;
            // Scaling by the nearest pixel would leave no grey but make some columns two pixels
            // wide, which this second counter catches.
            if (red <= 2 && qRed(image.pixel(x - 1, 5)) <= 2) ++blackRun;
        }
        if (uniform) {
            EXPECT_EQ(grey, 0) << "the middle is copied, not filtered";
            EXPECT_EQ(blackRun, 0) << "the columns are one device pixel wide, as in the raster";
            // The ends are the stretched picture: white from the stretched left edge on.
            EXPECT_EQ(qRed(image.pixel(100 - 30 + 2, 5)), 255);
            EXPECT_EQ(qAlpha(image.pixel(100 - 30 - 2, 5)), 0);
            EXPECT_EQ(qAlpha(image.pixel(500 + 50 + 1, 5)), 0);
            EXPECT_EQ(qRed(image.pixel(500 + 50 - 2, 5)), 255);
        } else {
            EXPECT_GT(grey, 100) << "a stretch resamples the stripes";
        }
    }
}

TEST_F(ElasticStretchLayerHostTest, without_a_coordinator_it_only_hosts_its_content) {
    Host plain(m_desktop.platform(), fills(), std::make_unique<Fill>());
    plain.setFrame(QRectF(0, 0, 200, 40));
    EXPECT_FALSE(plain.isRegistered());
    EXPECT_EQ(plain.content()->frame(), QRectF(0, 0, 200, 40)) << "the content fills the host";
    m_coordinator.updatePointerPosition(24 + 52 * 5);
    frames(20);
    EXPECT_TRUE(plain.transform().isIdentity());
}

} // namespace
} // namespace quayline
