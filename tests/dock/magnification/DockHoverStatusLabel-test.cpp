/*
 * Checks the hover label's layout, colours, painting and dot animation without opening a window.
 * Layout and colour checks ask the label directly for widths, texts and colours. Painting checks
 * render it into a transparent image through paintLabel and scan the pixels, comparing alpha and
 * colour balance so that no reference picture is needed. The animation takes its time as an
 * argument, so its test runs without a clock. The application's layout direction is shared by the
 * whole process, and the test that changes it puts it back.
 */
#include "dock/magnification/DockHoverStatusLabel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace quayline;

TEST(DockHoverStatusLabelTest, keeps_the_value_space_only_when_asked_and_shows_the_placeholder_instead_of_nothing) {
    DockHoverStatusLabel label;
    label.title = QStringLiteral("Group");
    EXPECT_LT(label.width(300), 300) << "dot and title only";
    label.reservesValueSpace = true;
    EXPECT_EQ(label.width(300), 300);
    // Switched off again so that the full width below can come from the placeholder alone.
    label.reservesValueSpace = false;
    label.placeholder = QStringLiteral("Hover an app");
    EXPECT_EQ(label.shownValue(), QStringLiteral("Hover an app"));
    EXPECT_EQ(label.width(300), 300);
    // The placeholder is still set here, so this shows that a value takes precedence over it.
    label.value = QStringLiteral("Notes");
    EXPECT_EQ(label.shownValue(), QStringLiteral("Notes"));
    EXPECT_EQ(DockHoverStatusLabel::dotColor(1, Qt::red, Qt::black), QColor(Qt::red));
    EXPECT_NEAR(DockHoverStatusLabel::dotColor(0, Qt::red, Qt::black).alphaF(), 0.55, 0.01);
    // Part of the way, the colour is part of the way too: it follows the animated progress, not the flag.
    const QColor halfway = DockHoverStatusLabel::dotColor(0.5, Qt::red, Qt::black);
    // Halfway from black to red gives red 0.5, and alpha (0.55 + 1) / 2 = 0.775.
    EXPECT_NEAR(halfway.redF(), 0.5, 0.01);
    EXPECT_NEAR(halfway.alphaF(), (0.55 + 1) / 2, 0.01);
    EXPECT_DOUBLE_EQ(DockHoverStatusLabel::dotScale(0), 0.82);
}

} // namespace

namespace {

using namespace quayline;

// Passes progress 1 or 0, the two ends of the animation, so a picture never shows a dot in
// between.
QImage paintLabel(const DockHoverStatusLabel& label) {
    QImage image(240, int(DockHoverStatusLabel::height), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; clearing it means that alpha found later was
    // painted by the label.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    label.paint(painter, QRectF(0, 0, image.width(), image.height()), label.isActive ? 1 : 0);
    return image;
}

// The covered pixels right of `fromX`: the strongest alpha, and the colours of the leftmost and rightmost.
struct Ink {
    int alpha = 0;
    // Stays an invalid colour when no pixel reaches the alpha threshold in inkFrom.
    QColor first;
    QColor last;
};

Ink inkFrom(const QImage& image, int fromX) {
    Ink ink;
    // Both start outside the image, so the first strong pixel sets first and last alike.
    int firstX = image.width(), lastX = -1;
    for (int x = fromX; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            ink.alpha = std::max(ink.alpha, c.alpha());
            // Faint pixels, such as antialiased glyph edges, count towards the strongest alpha but
            // not towards the end colours.
            if (c.alpha() < 160) continue;
            if (x < firstX) firstX = x, ink.first = c;
            if (x > lastX) lastX = x, ink.last = c;
        }
    return ink;
}

TEST(DockHoverStatusLabelTest, draws_a_value_in_primary_or_gradient_text_and_a_placeholder_in_secondary) {
    DockHoverStatusLabel label; // no title: the value starts after the dot and two gaps
    const int valueX = int(DockHoverStatusLabel::dotSize + 2 * DockHoverStatusLabel::spacing);
    label.value = QStringLiteral("Notes and more notes");
    label.isActive = true;
    const Ink primary = inkFrom(paintLabel(label), valueX);
    EXPECT_GT(primary.alpha, 230);

    label.valueColors = {QColor(Qt::red), QColor(Qt::blue)};
    const Ink gradient = inkFrom(paintLabel(label), valueX);
    // The channels are compared rather than matched exactly, because glyphs need not reach the
    // very ends of the gradient.
    EXPECT_GT(gradient.first.red(), gradient.first.blue());
    EXPECT_GT(gradient.last.blue(), gradient.last.red());

    label.value.reset();
    label.placeholder = QStringLiteral("Hover an app");
    label.isActive = false;
    const Ink placeholder = inkFrom(paintLabel(label), valueX); // colours apply to a value only
    EXPECT_GT(placeholder.alpha, 60);
    // Well below the 230 demanded of a value, so the two text strengths cannot be confused.
    EXPECT_LT(placeholder.alpha, 170);
}

} // namespace

namespace {

using namespace quayline;

// The label lays its parts out left to right in either direction: a value keeps its place when it gains colours.
TEST(DockHoverStatusLabelTest, a_value_in_gradient_text_starts_where_the_plain_value_does_in_either_direction) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QGuiApplication::setLayoutDirection(direction);
        DockHoverStatusLabel label;
        const int valueX = int(DockHoverStatusLabel::dotSize + 2 * DockHoverStatusLabel::spacing);
        label.value = QStringLiteral("Notes");
        label.isActive = true;
        const QImage plain = paintLabel(label);
        label.valueColors = {QColor(Qt::red), QColor(Qt::blue)};
        const QImage gradient = paintLabel(label);
        const auto leftmost = [valueX](const QImage& image) {
            for (int x = valueX; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (image.pixelColor(x, y).alpha() > 160) return x;
            return -1;
        };
        // Two blank pictures would both give -1 and pass the comparison below.
        EXPECT_GE(leftmost(plain), 0);
        EXPECT_NEAR(leftmost(gradient), leftmost(plain), 1) << int(direction);
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(DockHoverStatusLabelTest, the_dot_springs_in_over_the_animation_speed_and_snaps_with_animations_off) {
    DockHoverStatusLabel::ActiveAnimation animation;
    animation.setActive(true, 10, 1);
    EXPECT_DOUBLE_EQ(animation.progress(10), 0);
    EXPECT_GT(animation.progress(10.05), 0.2);
    EXPECT_NEAR(animation.progress(10.4), 1, 1e-3);
    // By 11 the dot has sprung fully in, so this run goes from about 1 back to 0.
    animation.setActive(false, 11, 2); // twice as fast
    EXPECT_LT(animation.progress(11.1), 0.05);
    // With 4 the change takes effect at the very instant it is set, leaving nothing to animate.
    animation.setActive(true, 12, 4);
    EXPECT_DOUBLE_EQ(animation.progress(12), 1);
    EXPECT_FALSE(animation.isMoving(12));
}

} // namespace
