/*
 * Tests the two excluded-app lists, the ungrouped windows section and the group icon thumbnail
 * against a simulated desktop. Both app lists and the ungrouped section are worked by mouse clicks
 * through the app picker, and the outcome is read from a temporary settings store. Thumbnails are
 * rendered into a transparent image instead and judged by the colour of their pixels. Where a
 * widget has to follow a store change, desktop.settle() runs between the change and the check.
 */
#include "settingswindow/pages/ExcludedAppsSection.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/SettingsAppGroupIconThumbnail.h"
#include "settingswindow/pages/SettingsAppListRows.h"
#include "settingswindow/pages/UngroupedWindowAppsSection.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using Ids = std::set<QString>;

// The one path fills two fields of the result. The bundle identifier is the part the tests expect
// to find in the settings.
AppLauncherResult app(const QString& name, const QString& bundleIdentifier) {
    const QString path = QStringLiteral("/apps/") + name + QStringLiteral(".desktop");
    return {path, name, path, bundleIdentifier, {}};
}

// Adds the app through the rows' picker as a user does: "Add Apps...", a tick, "Add App".
void pickThrough(SettingsAppListRows& rows, const AppLauncherResult& result) {
    QTest::mouseClick(&rows.addAppsButton(), Qt::LeftButton);
    // A fatal assertion in a helper returns from the helper alone, so callers wrap this function
    // in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(rows.appPicker(), nullptr);
    rows.appPicker()->clickRow(result);
    QTest::mouseClick(&rows.appPicker()->addButton(), Qt::LeftButton);
}

// One of the section's two lists.
struct ListCase {
    const char* label;
    // Picks the list in both rows() and sectionAt(): 0 is the running apps list, any other value
    // the isolated one.
    int index;
    const char* sectionTitle;
    const char* rowTitle;
    const char* rowId;
    const char* pickerTitle;
    // Function pointers, so a key is fetched when the test runs and not while the parameter table
    // is built. The second one names the setting that must stay untouched.
    const SettingsKey<std::set<QString>>& (*key)();
    const SettingsKey<std::set<QString>>& (*otherKey)();
};

// GoogleTest finds this by argument type and prints the label in its messages; without it a
// parameter would appear as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.label;
}

class ExcludedAppsSectionTest : public testing::TestWithParam<ListCase> {
protected:
    ExcludedAppsSectionTest() {
        // The section is given a pointer to the desktop's platform, so the desktop has to be
        // constructed before it and outlive it.
        section = std::make_unique<ExcludedAppsSection>(&desktop.platform());
        section->resize(640, 600);
        section->show();
        desktop.settle();
    }
    ~ExcludedAppsSectionTest() override {
        // Destroyed ahead of the settle, so that anything its teardown leaves pending runs while
        // the desktop is still there.
        section.reset();
        desktop.settle();
    }
    SettingsAppListRows& rows(int index) const {
        return index == 0 ? section->excludedRunningApps() : section->isolatedApps();
    }
    tunewell::SettingsSection& sectionAt(int index) const {
        return index == 0 ? section->runningAppsSection() : section->isolationSection();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<ExcludedAppsSection> section;
};

TEST_P(ExcludedAppsSectionTest, each_list_is_titled_marked_and_fills_only_its_own_setting_from_the_picker) {
    const ListCase& c = GetParam();
    EXPECT_EQ(sectionAt(c.index).title(), c.sectionTitle);
    SettingsAppListRows& list = rows(c.index);
    EXPECT_EQ(list.row().title(), c.rowTitle);
    // Search target and "new" badge are both attached to the row under the same id.
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&list.row()), c.rowId);
    EXPECT_EQ(tunewell::settingsNewBadgeOf(&list.row()), c.rowId);
    // isVisibleTo asks whether the button would show if the section did, so the answer depends on
    // hiding inside the section and not on the state of the window. An empty list has nothing to
    // clear, hence no button.
    EXPECT_FALSE(list.clearAllButton()->isVisibleTo(section.get()));

    ASSERT_NO_FATAL_FAILURE(pickThrough(list, app("Editor", "org.example.Editor")));
    EXPECT_EQ(SettingsStore::read(c.key()), Ids{"org.example.Editor"});
    // The two lists hold the same kind of value, so a list wired to the wrong key would only be
    // caught by looking at the other setting too.
    EXPECT_TRUE(SettingsStore::read(c.otherKey()).empty());
    desktop.settle();
    EXPECT_TRUE(list.clearAllButton()->isVisibleTo(section.get()));

    // Added and cleared again, the setting is as it was.
    QTest::mouseClick(list.clearAllButton(), Qt::LeftButton);
    EXPECT_TRUE(SettingsStore::read(c.key()).empty());
    desktop.settle();
    EXPECT_FALSE(list.clearAllButton()->isVisibleTo(section.get()));
}

TEST_P(ExcludedAppsSectionTest, the_picker_is_titled_for_its_list_and_marks_no_app_as_placed) {
    const ListCase& c = GetParam();
    rows(c.index).setShowingAppPicker(true);
    SearchableAppPickerView* picker = rows(c.index).appPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), c.pickerTitle);
    // The app is one that no setting mentions, and its row must carry no badge at all.
    EXPECT_EQ(picker->row(app("Editor", "org.example.Editor")).badge, std::nullopt);
    rows(c.index).setShowingAppPicker(false);
}

// The two cases mirror each other: the key one of them writes is the key the other expects to stay
// empty.
INSTANTIATE_TEST_SUITE_P(Lists, ExcludedAppsSectionTest,
                         testing::Values(ListCase{"RunningApps", 0, "Excluded Running Apps", "Excluded Apps",
                                                  "dock.excludedApps", "Exclude Running Apps", &Keys::hiddenRunningApps,
                                                  &Keys::accessibilityExcludedApps},
                                         ListCase{"Isolation", 1, "Accessibility Isolation", "Isolated Apps",
                                                  "dock.axExcludedApps", "Isolate Apps From Accessibility",
                                                  &Keys::accessibilityExcludedApps, &Keys::hiddenRunningApps}),
                         [](const auto& info) { return std::string(info.param.label); });

class UngroupedWindowAppsSectionTest : public testing::Test {
protected:
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_F(UngroupedWindowAppsSectionTest, the_list_and_the_title_switch_stand_apart_and_write_their_own_settings) {
    // A local variable, so it is destroyed at the end of the test body, before the fixture's
    // desktop whose platform it was given.
    UngroupedWindowAppsSection section(&desktop.platform());
    section.show();
    EXPECT_EQ(section.title(), "Ungrouped Windows");
    // Empty, the list still shows its row with "Add Apps..." and the switch stands below it.
    EXPECT_TRUE(section.apps().addAppsButton().isVisibleTo(&section));
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&section.apps().row()), "dock.ungroupedWindowApps");
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&section.titleLabelsToggle()), "dock.ungroupedWindowTitleLabels");
    // The switch starts on in a fresh store, which is why the single click below has to store
    // false.
    EXPECT_TRUE(section.titleLabelsToggle().isChecked());
    // Both origins are mapped into the section's coordinates, as positions relative to different
    // parents could not be compared.
    EXPECT_GT(section.titleLabelsToggle().mapTo(&section, QPoint()).y(), section.apps().mapTo(&section, QPoint()).y());

    section.titleLabelsToggle().click();
    EXPECT_FALSE(SettingsStore::read(Keys::ungroupedWindowTitleLabels()));
    ASSERT_NO_FATAL_FAILURE(pickThrough(section.apps(), app("Term", "org.example.Term")));
    EXPECT_EQ(SettingsStore::read(Keys::ungroupedWindowApps()), Ids{"org.example.Term"});
    // Read a second time to show that adding an app did not disturb the title switch.
    EXPECT_FALSE(SettingsStore::read(Keys::ungroupedWindowTitleLabels()));
    // A change from elsewhere shows.
    SettingsStore::write(Keys::ungroupedWindowTitleLabels(), true);
    desktop.settle();
    EXPECT_TRUE(section.titleLabelsToggle().isChecked());
    desktop.settle();
}

// Thumbnails of groups drawn into a clear picture, with member and group pictures of plain colours.
class SettingsAppGroupIconThumbnailTest : public testing::Test {
protected:
    // Writes a 64 by 64 picture of one colour into the temporary folder and returns its path. The
    // name is also the file name, so reusing one within a test replaces the earlier picture.
    QString picture(const char* name, const QColor& colour) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = folder.filePath(QLatin1String(name));
        image.save(path, "PNG");
        return path;
    }
    QImage drawn(SettingsAppGroupIconThumbnail& thumbnail) {
        QImage image(thumbnail.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground leaves the widget's own background out, so
        // pixels nobody paints stay transparent. The default flags would fill them and spoil the
        // alpha checks.
        thumbnail.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    static int pixelsNear(const QImage& image, const QRect& area, const QColor& colour) {
        int count = 0;
        // bottom() and right() of a QRect are the last row and column inside it, hence the
        // inclusive comparisons. The area must lie within the image.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor seen = image.pixelColor(x, y);
                // pixelColor undoes the premultiplied alpha, so a faint edge pixel can still read
                // as full red; the alpha limit keeps it out of the count. The margin of 40 per
                // channel allows for scaling: a green of 200 matches from 161 to 239.
                if (seen.alpha() > 200 && std::abs(seen.red() - colour.red()) < 40 &&
                    std::abs(seen.green() - colour.green()) < 40 && std::abs(seen.blue() - colour.blue()) < 40)
                    ++count;
            }
        return count;
    }

    QTemporaryDir folder;
    platform::sim::SimDesktop desktop;
};

TEST_F(SettingsAppGroupIconThumbnailTest, an_empty_group_without_a_custom_icon_draws_the_empty_grid_in_its_square) {
    SettingsAppGroupIconThumbnail thumbnail(desktop.platform(),
                                            {DockItem::appGroup("group:empty", "Empty", {}), {}, {}, 40});
    EXPECT_EQ(thumbnail.size(), QSize(40, 40));
    EXPECT_FALSE(thumbnail.drawsCustomIcon());
    const QImage image = drawn(thumbnail);
    // An empty group must paint nothing at all, so each pixel has to be fully transparent; the
    // first one that is not ends the test with its position.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

TEST_F(SettingsAppGroupIconThumbnailTest, members_fill_the_grid_and_a_custom_icon_takes_their_place) {
    const std::vector<DockItem> members{DockItem::app("org.example.Red", "Red", picture("red.png", Qt::red)),
                                        DockItem::app("org.example.Blue", "Blue", picture("blue.png", Qt::blue))};
    SettingsAppGroupIconThumbnail grid(desktop.platform(),
                                       {DockItem::appGroup("group:two", "Two", members), members, {}, 48});
    ASSERT_FALSE(grid.drawsCustomIcon());
    const QImage cells = drawn(grid);
    // First member top left, second top right, the lower half clear.
    EXPECT_GT(pixelsNear(cells, QRect(4, 4, 20, 20), Qt::red), 100);
    EXPECT_GT(pixelsNear(cells, QRect(24, 4, 20, 20), Qt::blue), 100);
    EXPECT_EQ(pixelsNear(cells, QRect(0, 28, 48, 20), Qt::red) + pixelsNear(cells, QRect(0, 28, 48, 20), Qt::blue), 0);

    const QColor green(0, 200, 0);
    // Same group id, name and members as before; the added picture is the one difference, so any
    // change in the drawing comes from it.
    SettingsAppGroupIconThumbnail custom(
        desktop.platform(),
        {DockItem::appGroup("group:two", "Two", members, picture("green.png", green)), members, {}, 48});
    ASSERT_TRUE(custom.drawsCustomIcon());
    const QImage own = drawn(custom);
    // The middle 16 by 16 square has 256 pixels, and more than 200 of them must be green: here the
    // icon is expected to cover nearly everything, where a grid cell was not.
    EXPECT_GT(pixelsNear(own, QRect(16, 16, 16, 16), green), 200);
    EXPECT_EQ(pixelsNear(own, own.rect(), Qt::red), 0);
}

} // namespace
} // namespace quayline
