/*
 * Renders settings scroll views into images and reads single pixels and child geometry back, to
 * check fading, padding and highlighting. A plain red block serves as content, so the colour left
 * at a pixel tells how much of the block still shows there. Each view gets its options on
 * construction, then its content and size, and is measured after that.
 */
#include "tunewell/SettingsScrollView.h"

#include "SettingsPixels.h"
#include "tunewell/SettingsAppearance.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::Appearance;

// A tall block of one colour, to see the fading on.
class Block : public QWidget {
public:
    explicit Block(int height) { setFixedHeight(height); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::red);
    }
};

// Pure red gives 255 and any grey, white or black gives 0, so the value drops as the block fades
// into a neutral background. Red half blended with white is about (255, 128, 128), which gives
// 127.
int redness(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).red() - image.pixelColor(x, y).green();
}

TEST(SettingsScrollViewTest, fades_the_top_and_bottom_bands_of_the_visible_area_wherever_it_is_scrolled) {
    SettingsScrollView view({.fadeLength = 10, .spacing = 8, .padding = 0});
    view.setPalette(quayline::test::appearancePalette(Appearance::light));
    view.addView(new Block(1000));
    view.resize(200, 200);
    view.show();
    // At 0 nothing lies above the content, yet the top band must fade there just as it does at
    // 300.
    for (int scrolled : {0, 300}) {
        view.scrollArea()->verticalScrollBar()->setValue(scrolled);
        const QImage image = quayline::test::renderOnWindow(view);
        const int x = 60;
        EXPECT_LT(redness(image, x, 0), 40) << scrolled; // the edge: all background
        EXPECT_GT(redness(image, x, 5), 60) << scrolled; // half way in
        EXPECT_LT(redness(image, x, 5), 200) << scrolled;
        EXPECT_GT(redness(image, x, 12), 240) << scrolled; // past the band: the content as it is
        EXPECT_LT(redness(image, x, 199), 40) << scrolled; // the bottom edge
        // Mirrors the check at 12: row 187 lies 12 above the last row, 199, and so outside a band
        // of 10.
        EXPECT_GT(redness(image, x, 187), 240) << scrolled;
    }
}

TEST(SettingsScrollViewTest, without_a_fade_length_nothing_fades) {
    SettingsScrollView view({.fadeLength = 0, .spacing = 8, .padding = 0});
    view.addView(new Block(1000));
    view.resize(200, 200);
    view.show();
    const QImage image = quayline::test::renderOnWindow(view);
    EXPECT_GT(redness(image, 60, 0), 240);
    EXPECT_GT(redness(image, 60, 199), 240);
}

TEST(SettingsScrollViewTest, pads_the_content_and_keeps_a_14_point_gutter_only_while_scrollable) {
    auto* scrolled = new Block(50);
    SettingsScrollView scrolling({.fadeLength = 0, .spacing = 8, .padding = 8});
    scrolling.addView(scrolled);
    scrolling.resize(300, 200);
    scrolling.show();
    EXPECT_EQ(scrolled->geometry().left(), 8);
    EXPECT_EQ(scrolled->geometry().top(), 8);
    // QRect::right() is left + width - 1, hence the extra 1. The 22 left over are the padding of 8
    // and the gutter of 14.
    EXPECT_EQ(scrolling.column()->width() - scrolled->geometry().right() - 1, 22);

    auto* plain = new Block(50);
    SettingsScrollView stack({.fadeLength = 10, .spacing = 8, .padding = 8, .scrollable = false});
    stack.addView(plain);
    // 66 is the block's 50 with the padding of 8 above and below, so it fits exactly.
    stack.resize(300, 66);
    stack.show();
    EXPECT_EQ(stack.scrollArea(), nullptr);
    EXPECT_EQ(plain->geometry(), QRect(8, 8, 300 - 16, 50));
    // No fading either: the content shows right at its padding.
    EXPECT_GT(redness(quayline::test::renderOnWindow(stack), 20, 9), 240);
}

TEST(SettingsScrollViewTest, a_highlighted_area_shows_the_accent_at_025_instead_of_its_background) {
    const QPalette palette = quayline::test::appearancePalette(Appearance::dark);
    SettingsScrollView view({.fadeLength = 0, .padding = 8, .backgroundColor = Qt::green, .scrollable = false});
    view.setPalette(palette);
    view.resize(100, 60);
    test::expectNear(quayline::test::renderOnWindow(view).pixelColor(50, 30), Qt::green);
    view.setHighlighted(true);
    // The expected colour is mixed from the window colour and the accent alone; green left under
    // the accent would shift it.
    test::expectNear(quayline::test::renderOnWindow(view).pixelColor(50, 30),
                     test::over(palette.color(QPalette::Window), accentColor(palette, 0.25)));
}

} // namespace
} // namespace tunewell
