/*
 * Tests the group of rows that picks a background image and sets its opacity and scale, separately
 * from the page that holds it. The rows are tied to three settings keys through a bindings object,
 * so the checks compare what is shown with what is stored. Most tests replace the image panel with
 * a callback that answers at once; one opens the real file dialog to show that choosing does not
 * block.
 */
#include "settingswindow/pages/BackgroundImageSettingsRows.h"

#include "kit/Dialogs.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsViewMarks.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoreApplication>
#include <QSlider>

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

class ImageRowsTest : public testing::Test {
protected:
    // The panel callback is global, so it is emptied both before and after a test. With it empty,
    // choosing opens the real dialog, which one test below depends on.
    ImageRowsTest() { Dialogs::setImagePanel({}); }
    ~ImageRowsTest() override { Dialogs::setImagePanel({}); }

    // The view is bound first, then the bindings are started and the events processed, so callers
    // get rows that already show the stored values. The search ids can be left out, as they are
    // optional.
    std::unique_ptr<BackgroundImageSettingsRows> open(bool withIds = true) {
        BackgroundImageSettingsRows::Rows rows{.title = QStringLiteral("Widget Image"),
                                               .emptyDescription = QStringLiteral("No image"),
                                               .panelMessage = QStringLiteral("Pick one"),
                                               .path = &Keys::widgetCardBackgroundImagePath(),
                                               .opacity = &Keys::widgetCardCustomBackgroundOpacity(),
                                               .scale = &Keys::widgetCardBackgroundImageScale()};
        if (withIds) {
            rows.chooseRowId = "appearance.widgetCardImage";
            rows.opacityRowId = "appearance.widgetCardCustomOpacity";
            rows.scaleRowId = "appearance.widgetCardImageScale";
        }
        auto view = std::make_unique<BackgroundImageSettingsRows>(bindings, rows);
        bindings.start();
        view->show();
        settle();
        return view;
    }
    static void settle() { QCoreApplication::processEvents(); }
    // Asks whether the widget would show within its window, so the answer depends on the rows' own
    // hiding and not on the state of the window.
    static bool shown(const QWidget& widget) { return widget.isVisibleTo(widget.window()); }

    test::TemporarySettingsStore store;
    // Outlives the views: they are locals of the tests, destroyed before the fixture's members.
    AppearanceBindings bindings;
};

TEST_F(ImageRowsTest, the_trash_and_the_sliders_come_with_a_path_and_go_with_it_keeping_their_values) {
    const auto rows = open();
    EXPECT_EQ(rows->chooseRow().description(), "No image");
    EXPECT_FALSE(shown(rows->clearButton()));
    EXPECT_FALSE(shown(rows->opacityRow()));
    EXPECT_FALSE(shown(rows->scaleRow()));

    QString message;
    int asked = 0;
    Dialogs::setImagePanel([&](const Dialogs::ImageRequest& request) {
        message = request.message;
        ++asked;
        return std::optional<QString>(QStringLiteral("/pictures/a.png"));
    });
    rows->chooseButton().click();
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(message, "Pick one");
    EXPECT_EQ(SettingsStore::read(Keys::widgetCardBackgroundImagePath()), QStringLiteral("/pictures/a.png"));
    EXPECT_EQ(rows->chooseRow().description(), "Custom image set");
    EXPECT_TRUE(shown(rows->clearButton()));
    EXPECT_TRUE(shown(rows->opacityRow()));
    EXPECT_TRUE(shown(rows->scaleRow()));

    // Three steps of 5 percent above the minimum of 5 percent make the 0.2 expected below; the end
    // of the scale slider is 3.0.
    rows->opacitySlider().setValue(rows->opacitySlider().minimum() + 3);
    rows->scaleSlider().setValue(rows->scaleSlider().maximum());
    settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(Keys::widgetCardCustomBackgroundOpacity()), 0.2);
    EXPECT_DOUBLE_EQ(SettingsStore::read(Keys::widgetCardBackgroundImageScale()), 3.0);

    // Clearing removes only the path. Opacity and scale keep their values, so the next image
    // starts with them.
    static_cast<QAbstractButton&>(rows->clearButton()).click();
    settle();
    EXPECT_FALSE(SettingsStore::read(Keys::widgetCardBackgroundImagePath()));
    EXPECT_EQ(rows->chooseRow().description(), "No image");
    EXPECT_FALSE(shown(rows->opacityRow()));
    EXPECT_DOUBLE_EQ(SettingsStore::read(Keys::widgetCardCustomBackgroundOpacity()), 0.2) << "kept";
    EXPECT_DOUBLE_EQ(SettingsStore::read(Keys::widgetCardBackgroundImageScale()), 3.0) << "kept";
}

TEST_F(ImageRowsTest, a_cancelled_panel_changes_nothing) {
    SettingsStore::write(Keys::widgetCardBackgroundImagePath(), QStringLiteral("/pictures/old.png"));
    const auto rows = open();
    // Replaced after opening, with a path already stored, so a cancel that cleared the path would
    // be noticed.
    Dialogs::setImagePanel([](const Dialogs::ImageRequest&) { return std::optional<QString>(); });
    rows->choose();
    settle();
    EXPECT_EQ(SettingsStore::read(Keys::widgetCardBackgroundImagePath()), QStringLiteral("/pictures/old.png"));
}

// The real panel: "Choose" returns while the panel is still up, so the window's own events keep running under it.
TEST_F(ImageRowsTest, the_panel_opens_without_waiting_and_its_choice_is_stored_when_it_closes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString image = folder.filePath(QStringLiteral("a.png"));
    {
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    }
    const auto rows = open();
    // Looks among the top-level windows because the rows hand out no pointer to the dialog they
    // open.
    const auto openPanel = [&]() -> QFileDialog* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) return dialog;
        return nullptr;
    };
    // A panel that waited would still be up when this runs inside its loop: it is closed then, and the test fails.
    bool returned = false;
    bool closedInsideChoose = false;
    // A zero timer fires only once an event loop runs. If choose() ran one itself, this would fire
    // with `returned` still false, and rejecting the dialog keeps the test from hanging. If
    // choose() returns at once, the timer finds `returned` true and does nothing.
    QTimer::singleShot(0, [&] {
        if (returned) return;
        closedInsideChoose = true;
        if (QFileDialog* dialog = openPanel()) dialog->reject();
    });
    rows->choose();
    returned = true;
    EXPECT_FALSE(closedInsideChoose);
    QFileDialog* const dialog = openPanel();
    ASSERT_NE(dialog, nullptr);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    EXPECT_TRUE(test::waitUntil([&] { return ticks >= 3; })) << "the event loop runs on while the panel is open";
    EXPECT_TRUE(dialog->isVisible());
    // An open panel must not have stored anything yet; the path may arrive only after the dialog
    // is accepted.
    EXPECT_FALSE(SettingsStore::read(Keys::widgetCardBackgroundImagePath()));

    // Typed in, as a user may: the panel's folder view fills in later.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(image);
    // QFileDialog makes done() protected, so it is called through QDialog, where it is public. It
    // is virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    EXPECT_TRUE(test::waitUntil(
        [&] { return SettingsStore::read(Keys::widgetCardBackgroundImagePath()) == std::optional<QString>(image); }));
}

TEST_F(ImageRowsTest, rows_carry_search_ids_only_when_given_them) {
    const auto marked = open(true);
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&marked->chooseRow()), u"appearance.widgetCardImage");
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&marked->opacityRow()), u"appearance.widgetCardCustomOpacity");
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&marked->scaleRow()), u"appearance.widgetCardImageScale");
    // The second view shares the bindings with the first, which is still alive, so ids given to
    // one must not show up on the other.
    const auto plain = open(false);
    EXPECT_TRUE(tunewell::settingsSearchTargetOf(&plain->chooseRow()).isEmpty());
    EXPECT_TRUE(tunewell::settingsSearchTargetOf(&plain->opacityRow()).isEmpty());
    EXPECT_TRUE(tunewell::settingsSearchTargetOf(&plain->scaleRow()).isEmpty());
}

struct SliderCase {
    const char* name;
    double opacity;
    double scale;
    // Each step is 5 percent and the lowest position stands for 5 percent, so 0.4 is (40 - 5) / 5
    // = 7 and 1.0 is 19.
    int opacityPosition; // from the slider's minimum
    QString opacityText;
    QString scaleText;
};

class ImageSliders : public ImageRowsTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(ImageSliders, show_the_stored_values_as_percentages_within_their_ranges) {
    const SliderCase& c = GetParam();
    // A path is needed first, since the opacity and scale rows show only with an image.
    SettingsStore::write(Keys::widgetCardBackgroundImagePath(), QStringLiteral("/pictures/a.png"));
    SettingsStore::write(Keys::widgetCardCustomBackgroundOpacity(), c.opacity);
    SettingsStore::write(Keys::widgetCardBackgroundImageScale(), c.scale);
    const auto rows = open();
    EXPECT_EQ(rows->opacitySlider().value() - rows->opacitySlider().minimum(), c.opacityPosition);
    EXPECT_EQ(rows->opacityText(), c.opacityText);
    EXPECT_EQ(rows->scaleText(), c.scaleText);
}

// In the last case slider and text differ on purpose: the text gives the stored 0%, while the
// slider rests at its lowest position.
INSTANTIATE_TEST_SUITE_P(
    Values, ImageSliders,
    testing::Values(SliderCase{"lowest", 0.05, 3.0, 0, "5%", "300%"}, SliderCase{"middle", 0.4, 1.5, 7, "40%", "150%"},
                    SliderCase{"full", 1.0, 0.25, 19, "100%", "25%"},
                    // Stored by hand below the range: the slider stays at its end, which is never invisible.
                    SliderCase{"below_the_range", 0.0, 1.0, 0, "0%", "100%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageRowsTest, the_opacity_slider_cannot_go_below_five_percent) {
    SettingsStore::write(Keys::widgetCardBackgroundImagePath(), QStringLiteral("/pictures/a.png"));
    const auto rows = open();
    // Moves to 15 percent first, so that the next call is a real change. QSlider limits -100 to
    // its minimum, and that has to be stored as 0.05, not as zero or a negative opacity.
    rows->opacitySlider().setValue(rows->opacitySlider().minimum() + 2);
    rows->opacitySlider().setValue(-100);
    settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(Keys::widgetCardCustomBackgroundOpacity()), 0.05);
    EXPECT_EQ(rows->opacityText(), "5%");
}

} // namespace
} // namespace quayline
