// The widget card picture on the Appearance page of the built `quayline` program on a private X display: found by
// search, chosen through its open panel as a user does, while the program keeps running under the panel.

#include "SettingsWindowRun.h"

#include <QDir>
#include <QImage>

namespace quayline::test {
namespace {

TEST_F(SettingsWindowRun, a_picture_chosen_through_the_widget_image_panel_is_stored_by_its_path) {
    const QString picture = m_folder.fileLocations().roots().dataHome + QStringLiteral("/backdrop.png");
    ASSERT_TRUE(QDir().mkpath(m_folder.fileLocations().roots().dataHome));
    QImage pixels(64, 64, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    ASSERT_TRUE(pixels.save(picture));
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, "
                                                              "'widgetCardBackgroundFill': 'image'}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openSettingsAndLightTheRowOf(QStringLiteral("widget image"), inside, row, &settingsWindow));
    ASSERT_TRUE(
        waitUntil([&] { return litBand(grabFramebuffer(session()).copy(inside)).isEmpty(); }, helperStartTimeout));

    // "Choose..." stands at the row's trailing end while no picture is set.
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + QPoint(row.right() - 44, row.center().y())));
    ASSERT_NO_FATAL_FAILURE(chooseInFilePanel(QStringLiteral("Select an image for widget backgrounds"), picture));
    EXPECT_TRUE(waitUntil([&] { return stored("widgetCardBackgroundImagePath", qPrintable(picture)); },
                          helperStartTimeout))
        << storedPreference(configHome(), QStringLiteral("widgetCardBackgroundImagePath")).toStdString();
}

} // namespace
} // namespace quayline::test
