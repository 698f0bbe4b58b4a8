/*
 * Checks the progress fill of the dock from the number it shows to the pixels it paints. An
 * UpdateStatus goes into the shared UpdaterState, DockProgressFill turns it into a share between 0
 * and 1 and moves towards it on the frame clock. The drawing tests render into a transparent image
 * and look at single pixels. The last tests place the fill inside its two surroundings, a cached
 * layer and the overlay of a bar, and check that a change of colour or corner radius gets through
 * to the painted result.
 */
#include "dock/DockProgressFill.h"

#include "core/UpdaterState.h"
#include "dock/bar/UpdateOverlayModifier.h"
#include "dock/magnification/ElasticStretchLayerHost.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cmath>

namespace {

using namespace quayline;

struct FractionCase {
    const char* name;
    UpdateStatus status;
    double fraction;
};

class DockProgressFillFraction : public ::testing::TestWithParam<FractionCase> {};

// A download at p fills p/2 and an extraction at p fills 0.5 + p/2, so 0.4 gives 0.2 and 0.7.
// Progress is held between 0 and 1 first: downloading(-0.5) gives 0 and extracting(3) gives 1. NaN
// counts as 0.
TEST_P(DockProgressFillFraction, download_fills_the_first_half_and_extraction_the_second) {
    EXPECT_DOUBLE_EQ(DockProgressFill::progressFraction(GetParam().status), GetParam().fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, DockProgressFillFraction,
    ::testing::Values(FractionCase{"Downloading", UpdateStatus::downloading(0.4), 0.2},
                      FractionCase{"Extracting", UpdateStatus::extracting(0.4), 0.7},
                      FractionCase{"ReadyToInstall", UpdateStatus::readyToInstall(), 1.0},
                      FractionCase{"Installing", UpdateStatus::installing(), 1.0},
                      FractionCase{"Error", UpdateStatus::error(QStringLiteral("x")), 0},
                      FractionCase{"Checking", UpdateStatus::checking(), 0},
                      FractionCase{"Available", UpdateStatus::available(QStringLiteral("2"), {}, {}), 0},
                      FractionCase{"NoUpdates", UpdateStatus::noUpdates(), 0},
                      FractionCase{"ProgressBelowZero", UpdateStatus::downloading(-0.5), 0},
                      FractionCase{"ProgressAboveOne", UpdateStatus::extracting(3), 1.0},
                      FractionCase{"ProgressNaN", UpdateStatus::downloading(std::nan("")), 0}),
    [](const ::testing::TestParamInfo<FractionCase>& info) { return std::string(info.param.name); });

class DockProgressFillTest : public ::testing::Test {
protected:
    // The fill is not handed a state when it is made, so the shared one has to be in place before
    // a test builds a fill.
    DockProgressFillTest() { UpdaterState::setShared(&m_state); }

    // Renders a fill made while the status already stands (so nothing animates).
    QImage render(Qt::Orientation orientation, QSize size, const UpdateStatus& status) {
        // The status is set before the fill exists. Setting it afterwards would start a move, and
        // the image would catch the fill on its way.
        m_state.setUpdateStatus(status);
        DockProgressFill fill(orientation);
        QPalette palette;
        palette.setColor(QPalette::Highlight, accent);
        fill.setPalette(palette);
        fill.setFrame(QRectF(QPointF(0, 0), QSizeF(size)));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before empty() can mean
        // anything.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        fill.paintTree(painter);
        return image;
    }
    // The alpha band, 61 to 94 of 255, is roughly 24 to 37 percent, so an opaque fill fails as
    // well as a missing one. pixelColor undoes the premultiplication, which is why red still reads
    // near 255 in a translucent pixel.
    static bool filled(const QImage& image, int x, int y) {
        const QColor pixel = image.pixelColor(x, y);
        return pixel.alpha() > 60 && pixel.alpha() < 95 && pixel.red() > 200 && pixel.green() < 30;
    }
    static bool empty(const QImage& image, int x, int y) { return image.pixelColor(x, y).alpha() == 0; }
    // The same alpha band as filled, for any colour. Each channel may be off by up to 29, which
    // leaves room for the rounding that premultiplied storage causes at low alpha.
    static bool filledIn(const QImage& image, int x, int y, QColor colour) {
        const QColor pixel = image.pixelColor(x, y);
        const auto near = [](int a, int b) { return std::abs(a - b) < 30; };
        return pixel.alpha() > 60 && pixel.alpha() < 95 && near(pixel.red(), colour.red()) &&
               near(pixel.green(), colour.green()) && near(pixel.blue(), colour.blue());
    }
    // Runs the given drawing on a cleared image, for the tests that paint through a host or a
    // modifier instead of a bare fill.
    template <class Draw> static QImage drawn(QSize size, Draw draw) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(painter);
        return image;
    }

    const QColor accent = QColor(255, 0, 0);
    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    UpdaterState m_state{m_desktop.platform()};
};

TEST_F(DockProgressFillTest, a_left_dock_at_half_is_filled_in_its_lower_half_in_the_translucent_accent) {
    // extracting(0) is a share of 0.5, so in a height of 500 the edge lies at y = 250. The samples
    // at 253 and 247 sit three pixels to either side of it, clear of any smoothing at the edge.
    const QImage image = render(Qt::Vertical, QSize(60, 500), UpdateStatus::extracting(0));
    EXPECT_TRUE(filled(image, 30, 375));
    EXPECT_TRUE(filled(image, 30, 253));
    EXPECT_TRUE(empty(image, 30, 247));
    EXPECT_TRUE(empty(image, 30, 125));
}

TEST_F(DockProgressFillTest, a_bottom_dock_fills_from_its_left_edge) {
    // A share of 0.2 in a width of 500 puts the edge at x = 100, sampled at 97 and 103.
    const QImage image = render(Qt::Horizontal, QSize(500, 60), UpdateStatus::downloading(0.4)); // 20 %
    EXPECT_TRUE(filled(image, 50, 30));
    EXPECT_TRUE(filled(image, 97, 30));
    EXPECT_TRUE(empty(image, 103, 30));
    EXPECT_TRUE(empty(image, 400, 30));
    // The corners stay rounded.
    EXPECT_TRUE(empty(image, 0, 0));
}

TEST_F(DockProgressFillTest, any_other_status_draws_nothing) {
    const QImage image = render(Qt::Horizontal, QSize(200, 40), UpdateStatus::available(QStringLiteral("2"), {}, {}));
    // Samples every tenth pixel along the middle row, so a fill of any noticeable width would be
    // hit.
    for (int x = 0; x < 200; x += 10)
        EXPECT_TRUE(empty(image, x, 20)) << x;
}

// The stored animation speed; a damaged one (0, below, not a number) plays as designed.
struct StoredSpeed {
    const char* name;
    double speed;
};

class DockProgressFillMove : public DockProgressFillTest, public ::testing::WithParamInterface<StoredSpeed> {};

// Linear over a quarter of a second on the frames of its clock, sampled on virtual time.
TEST_P(DockProgressFillMove, a_change_of_status_moves_the_fill_to_its_new_share_on_the_frame_clock) {
    // Stored before the fill is made, so the whole move runs with it. All four rows expect the
    // same timing, which shows that 0, -2 and NaN play like speed 1.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam().speed);
    DockProgressFill fill(Qt::Horizontal, &m_desktop.platform());
    EXPECT_EQ(fill.displayedFraction(), 0);
    m_state.setUpdateStatus(UpdateStatus::readyToInstall());
    EXPECT_EQ(fill.targetFraction(), 1.0);
    EXPECT_TRUE(fill.isAnimating());
    ASSERT_TRUE(m_desktop.advance(std::chrono::milliseconds(100)));
    // 100 of 250 ms is 0.4. The margin of 0.07 is 17.5 ms of the move, just over one frame at 60
    // Hz.
    EXPECT_NEAR(fill.displayedFraction(), 0.4, 0.07) << "a frame at most behind";
    // The total is now 300 ms, past the end of the move, so the share is exactly 1 and the
    // animation has stopped.
    ASSERT_TRUE(m_desktop.advance(std::chrono::milliseconds(200)));
    EXPECT_EQ(fill.displayedFraction(), 1.0);
    EXPECT_FALSE(fill.isAnimating()) << "nothing ticks once it is there";
}

INSTANTIATE_TEST_SUITE_P(StoredSpeeds, DockProgressFillMove,
                         ::testing::Values(StoredSpeed{"One", 1}, StoredSpeed{"Zero", 0}, StoredSpeed{"Negative", -2},
                                           StoredSpeed{"NaN", std::nan("")}),
                         [](const ::testing::TestParamInfo<StoredSpeed>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DockProgressFillTest, with_animations_off_the_fill_moves_at_once) {
    // At this stored speed the move is skipped: no virtual time passes before the check, yet the
    // fill already shows 0.5, the share of a finished download.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    DockProgressFill fill(Qt::Vertical, &m_desktop.platform());
    m_state.setUpdateStatus(UpdateStatus::downloading(1.0));
    EXPECT_EQ(fill.displayedFraction(), 0.5);
}

// The fill is drawn into the cached layer of the stretching background: what it reads while painting must draw
// that layer again when it changes.
TEST_F(DockProgressFillTest, in_its_cached_layer_a_new_accent_or_corner_radius_draws_it_again) {
    // Set before the fill is made, so it starts full and later differences in the image come from
    // the colour or the radius, not from a move.
    m_state.setUpdateStatus(UpdateStatus::readyToInstall());
    auto fill = std::make_unique<DockProgressFill>(Qt::Horizontal);
    QPalette palette;
    palette.setColor(QPalette::Highlight, accent);
    fill->setPalette(palette);
    ElasticStretchLayerHost::Inputs inputs;
    inputs.fillsBothAxes = true;
    // The host takes ownership of the fill, so from here on it can be reached just through the
    // host's painting.
    ElasticStretchLayerHost host(m_desktop.platform(), inputs, std::move(fill));
    host.setFrame(QRectF(0, 0, 200, 40));
    const auto draw = [&] { return drawn(QSize(200, 40), [&](QPainter& painter) { host.paintTree(painter); }); };
    QImage image = draw();
    ASSERT_TRUE(filled(image, 100, 20));
    ASSERT_TRUE(empty(image, 0, 0));

    // A custom accent in the settings takes precedence over the palette's highlight, so the red
    // set above gives way to blue. The corner stays empty, since the radius has not changed yet.
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{0, 0, 1});
    m_desktop.settle();
    image = draw();
    EXPECT_TRUE(filledIn(image, 100, 20, Qt::blue));
    EXPECT_TRUE(empty(image, 0, 0));

    SettingsStore::write(SettingsKeys::dockBackgroundRadius(), 0.0);
    // The notice of the change arrives on a later turn; only then is the cached layer marked to be
    // drawn again.
    m_desktop.settle();
    image = draw();
    // With radius 0 the fill reaches the very corner, the pixel that was empty in both earlier
    // images.
    EXPECT_TRUE(filledIn(image, 0, 0, Qt::blue)) << "square corners";
}

TEST_F(DockProgressFillTest, over_a_bar_it_follows_a_change_of_the_applications_palette) {
    // The palette belongs to the whole application, so the old one is kept to be put back for the
    // tests that follow.
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Highlight, accent);
    QApplication::setPalette(palette);
    QWidget content;
    content.resize(200, 40);
    DockNode contentNode;
    UpdateOverlayModifier modifier(&m_desktop.platform(), content, contentNode, DockPosition::bottom, false);
    m_state.setUpdateStatus(UpdateStatus::readyToInstall());
    // One second is well past the quarter of a second the fill needs, so it covers the whole bar
    // when it is sampled.
    ASSERT_TRUE(m_desktop.advance(std::chrono::seconds(1)));
    const auto draw = [&] { return drawn(QSize(200, 40), [&](QPainter& painter) { modifier.paint(painter); }); };
    ASSERT_TRUE(filled(draw(), 100, 20));

    palette.setColor(QPalette::Highlight, Qt::blue);
    QApplication::setPalette(palette);
    m_desktop.settle();
    // Drawn before the original palette returns, and checked after, so a failed expectation cannot
    // leave the blue palette behind.
    const QImage image = draw();
    QApplication::setPalette(original);
    EXPECT_TRUE(filledIn(image, 100, 20, Qt::blue));
}

} // namespace
