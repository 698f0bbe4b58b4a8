#include "settingswindow/pages/TrashWidgetOptions.h"

#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class TrashWidgetOptionsTest : public testing::Test {
protected:
    // The manager's state is shared by the whole process, so it is reset before and after each
    // test to keep one test's icons out of the next.
    TrashWidgetOptionsTest() { CustomIconManager::reset(); }
    ~TrashWidgetOptionsTest() override { CustomIconManager::reset(); }

    WidgetBinding<WidgetInstance> binding() {
        return {[this] { return instance; }, [this](const WidgetInstance& changed) { instance = changed; }};
    }
    // Empty when there are no settings or when they are another widget's, so comparing it also
    // checks the kind that was stored.
    std::optional<TrashSettings> stored() const {
        const auto* settings = instance.builtInSettings ? instance.builtInSettings->as<TrashSettings>() : nullptr;
        return settings ? std::optional<TrashSettings>(*settings) : std::nullopt;
    }
    // A picture of ours in the custom-icon folder, as the row's chooser leaves it.
    QString importedIcon(const QString& name) {
        // Saves a picture in a separate folder and imports it from there. The path returned is the
        // imported one; a failed import gives an empty string.
        QImage pixels(32, 32, QImage::Format_ARGB32);
        pixels.fill(Qt::darkCyan);
        const QString source = files.filePath(name);
        EXPECT_TRUE(pixels.save(source, "PNG"));
        return CustomIconManager::importIcon(desktop.fileLocations(), source).value_or(QString());
    }
    // The chooser answers at once, inside the click, so results can be checked right after
    // press(). It reads `next` when it is called, so set that before pressing; the same pane can
    // be given several answers.
    std::unique_ptr<TrashWidgetOptions> pane() {
        auto made = std::make_unique<TrashWidgetOptions>(
            binding(), &desktop.fileLocations(),
            [this](QWidget*, std::function<void(const IconChoice&)> done) { done({.path = next, .problem = {}}); });
        made->show();
        return made;
    }
    // Clicks the choose button, or the reset button when `reset` is true.
    static void press(CustomIconPickerRow& row, bool reset = false) {
        QTest::mouseClick(reset ? &row.resetButton() : &row.chooseButton(), Qt::LeftButton);
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir files;
    WidgetInstance instance{.id = QStringLiteral("w1"), .typeId = QStringLiteral("trash")};
    std::optional<QString> next; // what the chooser hands back
};

TEST_F(TrashWidgetOptionsTest, choosing_an_empty_icon_stores_a_trash_case_without_a_full_icon) {
    // Clock settings stand for no icons at all, so both rows start without a path.
    instance.builtInSettings = BuiltInWidgetSettings(ClockSettings{});
    const auto view = pane();
    EXPECT_FALSE(view->emptyIcon().configuredIconPath());
    EXPECT_FALSE(view->fullIcon().configuredIconPath());
    next = importedIcon(QStringLiteral("empty.png"));
    press(view->emptyIcon());
    // The record is now a trash one, with the full icon left unset and not filled with an empty
    // path.
    EXPECT_EQ(stored(), (TrashSettings{.emptyIconPath = next, .fullIconPath = std::nullopt}));
    EXPECT_EQ(view->emptyIcon().configuredIconPath(), next);
    EXPECT_FALSE(view->fullIcon().showsScaleSlider()) << "the rows never offer a scale";
}

TEST_F(TrashWidgetOptionsTest, another_picture_deletes_only_the_rows_previous_one_and_the_same_one_deletes_nothing) {
    const QString empty = importedIcon(QStringLiteral("empty.png"));
    const QString full = importedIcon(QStringLiteral("full.png"));
    instance.builtInSettings = BuiltInWidgetSettings(TrashSettings{.emptyIconPath = empty, .fullIconPath = full});
    const auto view = pane();
    // Chooses the picture already in use. Deleting the previous one without comparing the paths
    // would remove the file the instance still points to.
    next = empty;
    press(view->emptyIcon());
    EXPECT_TRUE(QFile::exists(empty)) << "chosen again, it is still in use";
    next = importedIcon(QStringLiteral("other.png"));
    press(view->emptyIcon());
    EXPECT_FALSE(QFile::exists(empty));
    // The full row's picture survives, as a change cleans up after its own row only.
    EXPECT_TRUE(QFile::exists(full));
    EXPECT_EQ(stored(), (TrashSettings{.emptyIconPath = next, .fullIconPath = full}));
}

TEST_F(TrashWidgetOptionsTest, resetting_one_row_deletes_its_picture_and_keeps_the_other) {
    const QString empty = importedIcon(QStringLiteral("empty.png"));
    const QString full = importedIcon(QStringLiteral("full.png"));
    instance.builtInSettings = BuiltInWidgetSettings(TrashSettings{.emptyIconPath = empty, .fullIconPath = full});
    const auto view = pane();
    press(view->fullIcon(), true);
    EXPECT_FALSE(QFile::exists(full));
    EXPECT_EQ(stored(), (TrashSettings{.emptyIconPath = empty, .fullIconPath = std::nullopt}));
    // isHidden() looks at the button's own flag, so the result does not depend on whether the
    // window is on screen.
    EXPECT_TRUE(view->fullIcon().resetButton().isHidden());
    press(view->emptyIcon(), true);
    EXPECT_FALSE(QFile::exists(empty));
    // With both rows reset, the record equals a default one; it is not removed from the instance.
    EXPECT_EQ(stored(), TrashSettings{});
}

// The picture lies in the test's own folder and was never imported. Resetting forgets the path but
// must leave the user's file alone.
TEST_F(TrashWidgetOptionsTest, a_picture_outside_the_icon_folder_is_never_deleted) {
    const QString outside = files.filePath(QStringLiteral("mine.png"));
    QImage(8, 8, QImage::Format_ARGB32).save(outside, "PNG");
    instance.builtInSettings = BuiltInWidgetSettings(TrashSettings{.emptyIconPath = outside, .fullIconPath = {}});
    const auto view = pane();
    press(view->emptyIcon(), true);
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(stored(), TrashSettings{});
}

} // namespace
} // namespace quayline
