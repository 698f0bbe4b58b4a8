// The preview settings' mock in the settings window of the built `quayline` program on a private X display: drawn
// with the made-up window's picture under the previews' switch, and drawn again when a setting it shows changes.

#include "SettingsWindowRun.h"

#include "support/OutsidePreferencesEdit.h"

namespace quayline::test {
namespace {

// Pixels of the dock mock's thumbnail: on the gradient from the desktop's blue (0, 122, 255) to its purple
// (175, 82, 222), which nothing else on the page draws.
int mockThumbnailPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180) continue;
            const double t = c.red() / 175.0;
            if (std::abs(c.green() - (122 - 40 * t)) <= 14 && std::abs(c.blue() - (255 - 33 * t)) <= 14) ++count;
        }
    return count;
}

TEST_F(SettingsWindowRun, the_dock_previews_mock_shows_its_window_and_narrows_with_the_card_width) {
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'enableWindowPreviews': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("window previews"), inside, row));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));
    int wide = 0;
    ASSERT_TRUE(waitUntil([&] { return (wide = mockThumbnailPixels(grabFramebuffer(session()).copy(inside))) >= 2000; },
                          helperStartTimeout))
        << "no mock thumbnail under the previews' switch: " << wide << " of its pixels";

    QString error;
    ASSERT_TRUE(editPreferencesOutside(preferencesFile(configHome()), QStringLiteral("prefs['previewCardWidth'] = 150.0"),
                                       {}, &error))
        << error.toStdString();
    int narrow = wide;
    EXPECT_TRUE(waitUntil(
        [&] { return (narrow = mockThumbnailPixels(grabFramebuffer(session()).copy(inside))) <= wide * 6 / 10; },
        helperStartTimeout))
        << "the mock kept its size: " << wide << " pixels of its thumbnail before, " << narrow << " now";
    EXPECT_GT(narrow, 200) << "the mock went away";
}

} // namespace
} // namespace quayline::test
