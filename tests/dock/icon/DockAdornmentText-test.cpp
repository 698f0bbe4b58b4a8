/*
 * Checks how a dock icon's text is sized, fitted and faded, partly from computed frames and partly
 * from painted pixels. The pixel tests draw into a transparent image and read back the alpha, so
 * they depend on where ink lands and not on the shape of the glyphs. The last test drives a whole
 * icon on a simulated desktop, where time passes only when the test advances it.
 */
#include "dock/icon/DockAdornmentText.h"
#include "dock/icon/DockIcon.h"

#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// The largest alpha inside `rect` and outside it.
std::pair<int, int> alphaInAndOut(const QImage& image, const QRect& rect) {
    // Both start at 0, so an untouched image, or a rectangle outside it, gives 0.
    int in = 0, out = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int& largest = rect.contains(x, y) ? in : out;
            largest = std::max(largest, image.pixelColor(x, y).alpha());
        }
    return {in, out};
}

TEST(DockAdornmentTextTest, the_fitted_frame_follows_the_clamped_size_and_a_render_scale_of_at_least_one) {
    // The render scale of 0.5 counts as 1, so the height is 11 × 1.18 = 12.98. At scale 2 it
    // becomes 11 × 2 × 1.18 = 25.96.
    DockAdornmentText text{QStringLiteral("Files"), 11, DockAdornmentFontWeight::regular, 0.5, 40.0};
    EXPECT_NEAR(text.fittedFrame()->height(), 11 * 1.18, 1e-9);
    text.renderScale = 2;
    EXPECT_NEAR(text.fittedFrame()->height(), 25.96, 1e-9);
    // 30 is above the largest size and is cut to 18, giving 18 × 2 × 1.18 = 42.48.
    text.size = 30;
    EXPECT_NEAR(text.fittedFrame()->height(), 18 * 2 * 1.18, 1e-9);
    text.fitWidth.reset();
    EXPECT_FALSE(text.fittedFrame()) << "free size";
    // Comparing addresses shows that repeated calls return one shared font and don't build a new
    // one.
    EXPECT_EQ(&DockAdornmentText::fittedFont(DockAdornmentFontWeight::bold),
              &DockAdornmentText::fittedFont(DockAdornmentFontWeight::bold))
        << "one fitted font per weight";
    EXPECT_EQ(DockAdornmentText::fittedFont(DockAdornmentFontWeight::bold).pixelSize(), 500);
}

TEST(DockAdornmentTextTest, a_long_fitted_text_shrinks_into_its_frame_on_one_line) {
    const DockAdornmentText text{QStringLiteral("A rather long application name"), 12, DockAdornmentFontWeight::regular,
                                 1, 40.0};
    QImage image(80, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    text.paint(painter, QRectF(0, 0, 80, 40), Qt::black);
    painter.end();
    // The frame is centred on (40, 20), the middle of the 80 by 40 image. One more pixel on each
    // side leaves room for antialiased edges; ink beyond that means the text wasn't shrunk or was
    // broken into lines.
    const QSizeF frame = *text.fittedFrame();
    const QRect box =
        QRectF(QPointF(40 - frame.width() / 2, 20 - frame.height() / 2), frame).toAlignedRect().adjusted(-1, -1, 1, 1);
    const auto [in, out] = alphaInAndOut(image, box);
    EXPECT_GT(in, 100);
    EXPECT_EQ(out, 0);
}

TEST(DockAdornmentTextTest, a_label_for_a_tiny_icon_still_has_a_point_to_fit_into) {
    // The width is the icon's size times its magnification, less 16. 8 × 1 - 16 would be -8, so
    // the lower limit of 1 applies, while 48 × 2 - 16 gives 80.
    const DockIconHoverLabel label{QStringLiteral("X"), 8, 12, 1};
    EXPECT_DOUBLE_EQ(label.fitWidth(), 1);
    const DockIconHoverLabel magnified{QStringLiteral("X"), 48, 12, 2};
    EXPECT_DOUBLE_EQ(magnified.fitWidth(), 96 - 16);
}

TEST(DockAdornmentTextTest, an_icon_label_fades_out_while_the_icon_is_hovered_and_back_after) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockIcon::Inputs in;
    in.id = QStringLiteral("folder.docs");
    in.name = QStringLiteral("Documents");
    in.state = DockIconState::idle;
    in.iconSize = 60;
    in.indicatorLabel = QStringLiteral("Documents");
    in.indicatorStyle = RunningAppIndicatorStyle::none;
    // With no delay the hover counts at once, so the second advanced below is all left for the
    // fade.
    in.hoverCommitDelay = 0;
    DockIcon icon(desktop.platform(), in);
    // Paints the icon anew on each call and returns the strongest alpha within the label's current
    // rectangle, so each call sees the state at that moment.
    const auto labelAlpha = [&] {
        QImage image(icon.frame().size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paintTree(painter);
        painter.end();
        return alphaInAndOut(image, icon.currentLayout().label.toAlignedRect()).first;
    };
    ASSERT_FALSE(icon.currentLayout().label.isEmpty());
    EXPECT_GT(labelAlpha(), 60);
    icon.handleHover(true);
    desktop.advance(1s);
    EXPECT_EQ(labelAlpha(), 0);
    icon.handleHover(false);
    desktop.advance(1s);
    EXPECT_GT(labelAlpha(), 60);
}

} // namespace
