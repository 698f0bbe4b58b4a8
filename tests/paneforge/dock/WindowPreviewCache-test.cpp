/*
 * Tests a picture cache bounded both by count and by bytes, which drops the least recently used
 * picture first. It also remembers which windows lost their picture, until a new one is stored or
 * the window is pruned.
 */
#include "paneforge/dock/WindowPreviewCache.h"

#include <gtest/gtest.h>

namespace paneforge {
namespace {

// The format takes 4 bytes a pixel, so a 100 by 100 picture is 40,000 bytes.
QImage pictureOf(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    return image;
}

TEST(WindowPreviewCacheTest, many_windows_pictures_stay_under_the_count_and_byte_bounds) {
    const QImage small = pictureOf(100, 100);
    // In each cache only one bound can be reached: 8 pictures here, 200,000 bytes in the next.
    WindowPreviewCache byCount(8, qsizetype(1) << 30);
    WindowPreviewCache byBytes(1000, small.sizeInBytes() * 5);
    for (platform::WindowId window = 1; window <= 500; ++window) {
        byCount.insert(window, small);
        byBytes.insert(window, small);
        ASSERT_LE(byCount.count(), 8);
        ASSERT_LE(byBytes.bytes(), small.sizeInBytes() * 5);
    }
    EXPECT_EQ(byCount.count(), 8);
    EXPECT_EQ(byCount.bytes(), small.sizeInBytes() * 8);
    EXPECT_EQ(byBytes.count(), 5);
    // The newest stay; the dropped are known as dropped, the stored are not.
    EXPECT_TRUE(byCount.contains(500) && byCount.contains(493));
    // With 8 places, 493 to 500 remain, so 492 is the newest one dropped.
    EXPECT_FALSE(byCount.contains(492));
    EXPECT_TRUE(byCount.wasDropped(1) && byCount.wasDropped(492));
    EXPECT_FALSE(byCount.wasDropped(500));
}

TEST(WindowPreviewCacheTest, a_picture_used_again_outlives_older_uses_and_a_new_picture_clears_its_drop) {
    WindowPreviewCache cache(3, qsizetype(1) << 30);
    for (platform::WindowId window : {1u, 2u, 3u})
        cache.insert(window, pictureOf(10, 10));
    // Taking a picture leaves it in the cache and marks it as used. The order of use becomes 2, 3,
    // 1, so storing 4 drops 2.
    ASSERT_TRUE(cache.take(1).has_value());
    cache.insert(4, pictureOf(10, 10));
    EXPECT_TRUE(cache.contains(1)) << "used since it was stored";
    EXPECT_FALSE(cache.contains(2)) << "the least recently used";
    EXPECT_FALSE(cache.take(2).has_value());
    EXPECT_TRUE(cache.wasDropped(2));
    cache.insert(2, pictureOf(10, 10));
    EXPECT_FALSE(cache.wasDropped(2));
    EXPECT_TRUE(cache.contains(2));
    // A window's picture replaced counts its bytes once.
    cache.insert(2, pictureOf(20, 10));
    // Two pictures of 400 bytes and one of 800 make 1,600; counting the replaced one as well would
    // give 2,000.
    EXPECT_EQ(cache.bytes(), pictureOf(10, 10).sizeInBytes() * 2 + pictureOf(20, 10).sizeInBytes());
}

TEST(WindowPreviewCacheTest, a_picture_larger_than_the_bound_is_not_kept_and_pruning_forgets_windows_gone) {
    const QImage small = pictureOf(10, 10);
    WindowPreviewCache cache(10, small.sizeInBytes() * 4);
    cache.insert(1, small);
    // 40,000 bytes against a bound of 1,600. It is recorded as dropped at once, and picture 1 is
    // not pushed out for it.
    cache.insert(2, pictureOf(100, 100));
    EXPECT_FALSE(cache.contains(2));
    EXPECT_TRUE(cache.wasDropped(2));
    EXPECT_LE(cache.bytes(), small.sizeInBytes() * 4);
    cache.keepOnly({1});
    EXPECT_FALSE(cache.wasDropped(2)) << "a window no longer shown is forgotten";
    EXPECT_TRUE(cache.contains(1));
    // An empty set keeps nothing, and the byte count must return to 0 with it.
    cache.keepOnly({});
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.bytes(), 0);
}

} // namespace
} // namespace paneforge
