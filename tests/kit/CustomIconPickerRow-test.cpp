/*
 * Drives a real picker row through choosing, scaling and resetting an icon, with source images in
 * a temporary folder and copies kept where a simulated desktop's file locations point. The row
 * hands a chosen path to its owner, played here by the fixture, which records it; a test then
 * gives it back through `setConfiguredIconPath`. Scales travel through the settings instead, and
 * the row also picks up from there what others write. A second, parameterised fixture offers files
 * that cannot be used and checks that the configured icon stays.
 */
#include "kit/CustomIconPickerRow.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/AppearancePalettes.h"
#include "support/ScopedFilePermissionsObeyed.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace quayline {
namespace {

// The callbacks given to a row capture the fixture, so a row must not outlive it. The tests keep
// rows in locals, which are gone before the fixture is destroyed.
class CustomIconPickerRowTest : public testing::Test {
protected:
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir files;
    std::vector<QString> chosen;
    int resets = 0;

    // The manager is reached through static functions, so it does not end with the fixture. Both
    // resets run while the store and the desktop exist: a constructor's body follows its members'
    // construction, and a destructor's body precedes their destruction.
    CustomIconPickerRowTest() { CustomIconManager::reset(); }
    ~CustomIconPickerRowTest() override { CustomIconManager::reset(); }

    // The format is named outright, so the bytes are PNG whatever extension `name` carries.
    QString image(const QString& name) {
        QImage pixels(64, 64, QImage::Format_ARGB32);
        pixels.fill(Qt::darkCyan);
        const QString path = files.filePath(name);
        EXPECT_TRUE(pixels.save(path, "PNG"));
        return path;
    }
    // `out` closes as the function returns, so the bytes are written out before the caller opens
    // the path.
    QString file(const QString& name, const QByteArray& bytes) {
        QFile out(files.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    std::unique_ptr<CustomIconPickerRow> row(std::optional<QString> path, bool showsScaleSlider = true,
                                             std::optional<QString> searchTarget = std::nullopt) {
        auto made = std::make_unique<CustomIconPickerRow>(
            CustomIconPickerRow::Options{QStringLiteral("Custom Icon"), QStringLiteral("Uses the app's own icon"),
                                         std::move(path), QStringLiteral("Size inside the tile"), searchTarget,
                                         showsScaleSlider},
            [this](const QString& path) { chosen.push_back(path); }, [this] { ++resets; },
            [this](QWidget* parent, std::function<void(const IconChoice&)> done) {
                // Goes to the manager's own chooser, so a pick in a test runs the same checking
                // and copying as a direct call, with the simulated desktop's folders.
                CustomIconManager::chooseIcon(desktop.fileLocations(), parent, std::move(done));
            });
        made->show();
        // Lets the events posted by showing the row run, so that a test starts from a settled row.
        QCoreApplication::processEvents();
        return made;
    }
    // Picks `path` in the real image picker, as a user typing it would.
    void pickInChooser(CustomIconPickerRow& row, const QString& path) {
        QTest::mouseClick(&row.chooseButton(), Qt::LeftButton);
        QFileDialog* dialog = nullptr;
        // A failed ASSERT returns from this helper alone, and the calling test carries on; its own
        // checks of `chosen` or the error message then fail in turn.
        ASSERT_TRUE(test::waitUntil([&] {
            dialog = row.findChild<QFileDialog*>();
            return dialog && dialog->isVisible();
        }));
        dialog->selectFile(path);
        // `accept` is protected in QFileDialog, but it is a slot and can be invoked by name.
        QMetaObject::invokeMethod(dialog, "accept"); // as the Open button does
        QCoreApplication::processEvents();
    }
    // A folder that does not exist lists as empty, so this also works before a first copy has
    // created it.
    QStringList copies() const {
        return QDir(CustomIconManager::iconsFolder(desktop.fileLocations())).entryList(QDir::Files);
    }
};

TEST_F(CustomIconPickerRowTest, without_an_icon_shows_the_unset_description_and_choose_alone) {
    const auto shown = row(std::nullopt);
    EXPECT_EQ(shown->description(), QStringLiteral("Uses the app's own icon"));
    // `isVisibleTo` asks whether the button is hidden within the row, whatever the state of the
    // window around it.
    EXPECT_FALSE(shown->resetButton().isVisibleTo(shown.get()));
    EXPECT_FALSE(shown->showsScaleSlider());
}

TEST_F(CustomIconPickerRowTest, a_chosen_image_is_copied_and_handed_over_then_scaled_and_reset) {
    const auto shown = row(std::nullopt);
    pickInChooser(*shown, image(QStringLiteral("icon.png")));
    // Fatal, because `chosen[0]` is read from here on.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(chosen[0].startsWith(CustomIconManager::iconsFolder(desktop.fileLocations())));
    EXPECT_EQ(copies().size(), 1);
    EXPECT_FALSE(shown->errorMessage());

    // The owner stores it and hands the path back.
    shown->setConfiguredIconPath(chosen[0]);
    EXPECT_EQ(shown->description(), QStringLiteral("Custom icon set"));
    EXPECT_TRUE(shown->resetButton().isVisibleTo(shown.get()));
    ASSERT_TRUE(shown->showsScaleSlider());
    EXPECT_EQ(shown->scaleSlider().valueText(), QStringLiteral("1.00×"));

    shown->scaleSlider().slideTo(1.25);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::customIconScales()),
              (SettingsKeys::CustomIconScales{{chosen[0], 1.25}}));
    // A scale of 1 is kept as no entry at all: sliding back from 1.25 has to empty the map, not
    // leave the path in it with 1.0.
    shown->scaleSlider().slideTo(1.0);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::customIconScales()).empty());
    // A scale written elsewhere, on another thread too, shows on the row's own thread.
    CustomIconManager::setIconScale(chosen[0], 0.75);
    ASSERT_TRUE(test::waitUntil([&] { return shown->scaleSlider().valueText() == QStringLiteral("0.75×"); }));
    std::thread writer([&] { CustomIconManager::setIconScale(chosen[0], 0.5); });
    writer.join();
    // After `join` the new scale is written, but this thread has not run its event loop since, so
    // the label still reads 0.75. The wait below runs the loop and lets the change arrive.
    EXPECT_EQ(shown->scaleSlider().valueText(), QStringLiteral("0.75×")) << "nothing touched from the writer";
    ASSERT_TRUE(test::waitUntil([&] { return shown->scaleSlider().valueText() == QStringLiteral("0.50×"); }));

    QTest::mouseClick(&shown->resetButton(), Qt::LeftButton);
    EXPECT_EQ(resets, 1);
    test::renderOnWindow(*shown).save(QStringLiteral("custom-icon-row-set.png"));
}

TEST_F(CustomIconPickerRowTest, a_file_gone_behind_its_back_shows_as_missing_when_shown_again) {
    const QString path = image(QStringLiteral("gone.png"));
    const auto shown = row(path);
    ASSERT_TRUE(shown->showsScaleSlider());
    QFile::remove(path);
    // The row is already visible, and `show()` on a visible widget sends no show event. Hiding it
    // first makes the next call a real showing, at which the file is looked for again.
    shown->hide();
    shown->show();
    EXPECT_EQ(shown->description(), QStringLiteral("Custom icon file missing. Choose a new image or reset it."));
    EXPECT_TRUE(shown->resetButton().isVisibleTo(shown.get()));
    EXPECT_FALSE(shown->showsScaleSlider());
}

TEST_F(CustomIconPickerRowTest, offers_no_slider_when_asked_not_to_and_marks_it_for_the_search) {
    const QString path = image(QStringLiteral("icon.png"));
    EXPECT_FALSE(row(path, false)->showsScaleSlider());
    const auto searched = row(path, true, QStringLiteral("dock.customIconScale"));
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&searched->scaleSlider()), QStringLiteral("dock.customIconScale"));
    EXPECT_EQ(tunewell::settingsNewBadgeOf(&searched->scaleSlider()), QStringLiteral("dock.customIconScale"));
    // The temporary row lives until the end of the full expression, so the slider's address is
    // still good while its mark is read.
    EXPECT_TRUE(tunewell::settingsSearchTargetOf(&row(path)->scaleSlider()).isEmpty());
}

// `problem` both picks the file that `make` prepares and is the answer expected for it; `name`
// tells apart the two rows that share `notAnImage`.
struct BadFile {
    const char* name;
    IconFileProblem problem;
};

// The base fixture already derives from `testing::Test`, so the parameter comes from
// `WithParamInterface`; `TestWithParam` would bring in `Test` a second time.
class CustomIconBadFileTest : public CustomIconPickerRowTest, public testing::WithParamInterface<BadFile> {
protected:
    QString make() {
        switch (GetParam().problem) {
        case IconFileProblem::notAnImage:
            // The damaged file opens with the PNG signature and goes on with 40 filler bytes, so a
            // look at its first bytes alone would take it for a picture. The other is plain text
            // behind a .png name.
            return QLatin1String(GetParam().name) == QLatin1String("damaged")
                       ? file(QStringLiteral("damaged.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'))
                       : file(QStringLiteral("notes.png"), "plain text, not an image\n");
        case IconFileProblem::unreadable: {
            const QString path = image(QStringLiteral("locked.png"));
            // A valid picture with no permission bits left: it exists, but opening it has to fail.
            QFile::setPermissions(path, {});
            return path;
        }
        case IconFileProblem::missing:
            break;
        }
        return files.filePath(QStringLiteral("never-there.png"));
    }
};

TEST_P(CustomIconBadFileTest, is_refused_with_a_clear_message_and_changes_nothing) {
    // Held for the whole test, and set up before `make`: a process with root rights can read a
    // file whatever its permission bits say, and the locked case depends on those bits.
    const test::ScopedFilePermissionsObeyed asAnyUser;
    const QString path = make();
    // A picture that really exists, so that "Custom icon set" below shows the old icon still in
    // use; a path without a file would read as missing.
    const QString configured = image(QStringLiteral("current.png"));
    const auto shown = row(configured);
    // The picker itself refuses a name that is not there (the file may still go after it closed).
    const IconChoice choice = CustomIconManager::acceptChosenIcon(desktop.fileLocations(), path);
    EXPECT_EQ(choice, (IconChoice{std::nullopt, GetParam().problem}));
    if (GetParam().problem != IconFileProblem::missing) {
        pickInChooser(*shown, path);
        ASSERT_TRUE(shown->errorMessage());
        EXPECT_EQ(*shown->errorMessage(), CustomIconManager::problemMessage(GetParam().problem));
        test::renderOnWindow(*shown).save(QStringLiteral("custom-icon-row-refused-%1.png").arg(GetParam().name));
    }
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(shown->configuredIconPath(), configured);
    EXPECT_EQ(shown->description(), QStringLiteral("Custom icon set"));

    // A good file afterwards is taken and clears the message.
    pickInChooser(*shown, image(QStringLiteral("good.png")));
    // `chosen` was empty up to here, so exactly one entry means that the good file alone reached
    // the owner.
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_FALSE(shown->errorMessage());
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, CustomIconBadFileTest,
                         testing::Values(BadFile{"text", IconFileProblem::notAnImage},
                                         BadFile{"damaged", IconFileProblem::notAnImage},
                                         BadFile{"unreadable", IconFileProblem::unreadable},
                                         BadFile{"missing", IconFileProblem::missing}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
