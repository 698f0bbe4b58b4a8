#include "settingswindow/pages/DockProfilesPanel.h"

#include "AppsProfilesPageTest.h"
#include "kit/CustomIconPickerRow.h"
#include "kit/Dialogs.h"
#include "settingswindow/pages/BackgroundImageSettingsRows.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Answers the custom icon's open panel once it is up with `path`.
void answerIconPanelWith(const QString& path) {
    QTimer::singleShot(0, [path] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<QFileDialog*>(window); panel && panel->isVisible()) {
                panel->selectFile(path);
                QMetaObject::invokeMethod(panel, "accept");
            }
    });
}

// The Apps & Profiles page showing "work".
class ProfilePictureRowsTest : public test::AppsProfilesPageTest {
protected:
    ProfilePictureRowsTest() { openWork(); }
    ~ProfilePictureRowsTest() override { Dialogs::setImagePanel(nullptr); }
    DockProfilesPanel& panel() const { return page->profilesPanel(); }
};

TEST_F(ProfilePictureRowsTest, a_chosen_icon_is_copied_for_the_shown_profile_alone_and_reset_takes_it_away) {
    CustomIconPickerRow* row = panel().profileCustomIconRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(tunewell::settingsSearchTargetOf(row), QStringLiteral("dock.profileCustomIcon"));
    EXPECT_EQ(row->configuredIconPath(), std::nullopt);
    const QString chosen = picture("mark.png");
    answerIconPanelWith(chosen);
    row->chooseButton().click();
    ASSERT_TRUE(test::waitUntil([&] { return stored("work").customIconPath.has_value(); }));
    const QString copy = *stored("work").customIconPath;
    EXPECT_NE(copy, chosen) << "the profile keeps a copy of its own";
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(stored("default").customIconPath, std::nullopt);
    desktop.settle();
    EXPECT_EQ(row->configuredIconPath(), copy);

    // Another profile shown: its own (none); back on "work", its copy again.
    page->setProfileListSelection(QStringLiteral("default"));
    desktop.settle();
    EXPECT_EQ(row->configuredIconPath(), std::nullopt);
    page->setProfileListSelection(QStringLiteral("work"));
    desktop.settle();
    EXPECT_EQ(row->configuredIconPath(), copy);

    row->resetButton().click();
    desktop.settle();
    EXPECT_EQ(stored("work").customIconPath, std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(copy)) << "no profile uses the copy any more";
    EXPECT_EQ(row->configuredIconPath(), std::nullopt);
}

TEST_F(ProfilePictureRowsTest, the_background_picture_its_opacity_and_scale_are_the_shown_profiles) {
    BackgroundImageSettingsRows& rows = panel().backgroundImageRows();
    EXPECT_FALSE(rows.opacityRow().isVisibleTo(page.get())) << "no picture yet";
    const QString backdrop = picture("backdrop.png");
    Dialogs::setImagePanel([&backdrop](const Dialogs::ImageRequest& request) {
        EXPECT_EQ(request.message, QStringLiteral("Select an image for the dock background"));
        return std::optional<QString>(backdrop);
    });
    rows.chooseButton().click();
    desktop.settle();
    EXPECT_EQ(stored("work").backgroundImagePath, backdrop) << "the picture is used where it is";
    EXPECT_EQ(stored("default").backgroundImagePath, std::nullopt);
    ASSERT_TRUE(rows.opacityRow().isVisibleTo(page.get()));
    EXPECT_EQ(rows.opacityText(), QStringLiteral("30%"));

    rows.opacitySlider().setValue(rows.opacitySlider().maximum());
    rows.scaleSlider().setValue(rows.scaleSlider().minimum());
    desktop.settle();
    EXPECT_DOUBLE_EQ(stored("work").backgroundImageOpacity, BackgroundImageSettingsRows::opacityMaximum);
    EXPECT_DOUBLE_EQ(stored("work").backgroundImageScale, BackgroundImageSettingsRows::scaleMinimum);
    EXPECT_DOUBLE_EQ(stored("default").backgroundImageOpacity, 0.3);

    // Changed elsewhere (a profile import, a script): the rows show the stored value.
    manager.setBackgroundImageOpacity(QStringLiteral("work"), 0.5);
    desktop.settle();
    EXPECT_EQ(rows.opacityText(), QStringLiteral("50%"));
    page->setProfileListSelection(QStringLiteral("default"));
    desktop.settle();
    EXPECT_FALSE(rows.opacityRow().isVisibleTo(page.get()));

    page->setProfileListSelection(QStringLiteral("work"));
    desktop.settle();
    static_cast<QAbstractButton&>(rows.clearButton()).click();
    desktop.settle();
    EXPECT_EQ(stored("work").backgroundImagePath, std::nullopt);
    EXPECT_DOUBLE_EQ(stored("work").backgroundImageOpacity, 0.5) << "forgetting the picture keeps its opacity";
}

} // namespace
} // namespace quayline
