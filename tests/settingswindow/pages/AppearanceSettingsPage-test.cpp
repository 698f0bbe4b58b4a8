/*
 * Drives the real appearance settings page over a temporary settings store and checks which rows
 * show, which card is selected and what ends up stored. A test may write settings first, then
 * calls open() to build the page, acts through a card, picker, toggle or slider, and calls
 * settle() so that the page can catch up before it is examined. Alerts, relaunches and the color
 * and image panels are replaced by callbacks, so no test waits for a person. Those callbacks are
 * global state, installed by the fixture or by a single test and removed again in the fixture's
 * destructor.
 */
#include "settingswindow/pages/AppearanceSettingsPage.h"

#include "kit/Dialogs.h"
#include "kit/LiquidGlass.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimGlassVariants.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/SettingsChoiceCard.h"
#include "settingswindow/controls/SettingsChoiceCardsView.h"
#include "settingswindow/controls/SettingsColorWell.h"
#include "settingswindow/pages/AppearanceColorRow.h"
#include "settingswindow/pages/BackgroundImageSettingsRows.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRestartDialog.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QSlider>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

// Settings can be changed from both sides here: through the page's own controls, or by writing to
// the store directly, which the open page must follow as well. Rows are looked up by id, blocks
// and card rows by the title shown on screen, so a renamed title breaks a lookup just as a renamed
// id does.
class AppearancePageTest : public testing::Test {
protected:
    AppearancePageTest() {
        // Both callbacks capture `this`, so they must not outlive the fixture; the destructor
        // uninstalls them while the members they use still exist.
        tunewell::SettingsKit::install({.alertRunner =
                                            [this](QMessageBox& alert) {
                                                alerts << alert.text();
                                                // The runner returns 0 whatever was pressed, so the
                                                // choice reaches the dialog's owner through the
                                                // button's own click. An `answer` that matches no
                                                // button presses nothing, and the alert is then only
                                                // recorded.
                                                for (QAbstractButton* button : alert.buttons())
                                                    if (button->text() == answer) button->click();
                                                return 0;
                                            },
                                        .relaunch = [this] { ++relaunches; }});
    }
    // A test's panel callbacks may capture its locals by reference, and those are gone by the time
    // this runs. Replacing the callbacks with empty ones keeps the next test from reaching them.
    ~AppearancePageTest() override {
        tunewell::SettingsKit::uninstall();
        Dialogs::setColorPanel({});
        Dialogs::setImagePanel({});
    }

    // Builds the page as the window does, after the settings the test stored.
    AppearanceSettingsPage& open() {
        // Built here and not in the constructor, because the first values the page reads must be
        // those a test wrote beforehand.
        page = std::make_unique<AppearanceSettingsPage>(&appearance);
        page->resize(560, 900);
        page->show();
        // Open every block, so that a row's presence is its own condition's.
        for (auto* section : page->findChildren<tunewell::SettingsAdvancedSection*>()) {
            // Read before the next line expands the section. One section found open makes the flag
            // false for good, because each result is combined with the earlier ones.
            collapsedAtFirst = collapsedAtFirst && !section->isExpanded();
            section->setExpanded(true, false);
        }
        return *page;
    }
    // The page answers a change on the next turn.
    void settle() {
        // Work handled in one turn can queue more for the next, so a single pass could stop
        // halfway through a chain of updates. The count is fixed: this does not wait for a timer
        // that is due later.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
    // An unknown id is reported with its name, but the null pointer is still returned, since a
    // function with a result cannot use a fatal assertion.
    QWidget* control(const char* id) const {
        QWidget* found = page->control(QString::fromLatin1(id));
        EXPECT_TRUE(found) << id;
        return found;
    }
    // Unlike control(), this records no failure of its own for an id, so it fits rows that are
    // expected to be hidden.
    bool shows(const char* id) const { return page->showsRow(page->control(QString::fromLatin1(id))); }
    // The id must belong to a control of type T, because the result is dereferenced. A wrong type
    // is recorded as a failure under the id first.
    template <class T> T& as(const char* id) const {
        auto* typed = dynamic_cast<T*>(control(id));
        EXPECT_TRUE(typed) << id;
        return *typed;
    }
    // Titles are compared exactly, and null means that no block has this title.
    tunewell::SettingsAdvancedSection* advanced(const QString& title) const {
        for (auto* section : page->findChildren<tunewell::SettingsAdvancedSection*>())
            if (section->title() == title) return section;
        return nullptr;
    }
    bool showsBlock(const char* title) const { return page->showsRow(advanced(QString::fromUtf8(title))); }
    // The card rows by their title, and the titles of their cards.
    SettingsChoiceCardsView* cards(const char* title) const {
        for (auto* view : page->findChildren<SettingsChoiceCardsView*>())
            if (view->titleLabel() && view->titleLabel()->text() == QString::fromUtf8(title)) return view;
        ADD_FAILURE() << title;
        return nullptr;
    }
    static QStringList cardTitles(const SettingsChoiceCardsView& row) {
        QStringList titles;
        for (const SettingsChoiceCard* card : row.cards())
            titles << card->titleLabel()->text();
        return titles;
    }
    // An empty result means that no card is selected, which is a proper state of the page: the
    // stored values then match none of the cards on offer.
    static std::optional<QString> selected(const SettingsChoiceCardsView& row) {
        const std::optional<std::size_t> index = row.selectedIndex();
        if (!index) return std::nullopt;
        return row.cards()[*index]->titleLabel()->text();
    }
    // Settles after the click, so callers can check the page and the store straight away. The
    // fatal assertion leaves only this helper; the calling test runs on.
    void click(const char* cardsTitle, const char* cardTitle) {
        SettingsChoiceCardsView* row = cards(cardsTitle);
        ASSERT_TRUE(row);
        for (SettingsChoiceCard* card : row->cards())
            if (card->titleLabel()->text() == QString::fromUtf8(cardTitle)) {
                card->click();
                settle();
                return;
            }
        ADD_FAILURE() << cardTitle;
    }

    // Declaration order matters: the store is created first and destroyed last, and the page,
    // which holds a pointer to `appearance`, is destroyed before it.
    test::TemporarySettingsStore store;
    platform::sim::SimAppearance appearance;
    std::unique_ptr<AppearanceSettingsPage> page;
    // Text of the alert button to press. With the default a test can change the dock style without
    // triggering a relaunch.
    QString answer = QStringLiteral("Later");
    QStringList alerts;
    int relaunches = 0;
    bool collapsedAtFirst = true;
};

// Two levels of dependence are covered. The page-dot rows need the inline scroll mode, the shelf's
// dots need the file tray as well, and the whole block goes away with the profile button.
TEST_F(AppearancePageTest, style_rows_follow_the_profile_button_and_its_scroll_mode) {
    open();
    for (const char* id : {"appearance.dockStyle", "appearance.reflectiveShelf", "appearance.showProfileButton"})
        EXPECT_TRUE(shows(id)) << id;
    EXPECT_TRUE(showsBlock("Adjust dock controls"));
    EXPECT_TRUE(collapsedAtFirst);
    EXPECT_TRUE(tunewell::settingsNewBadgeOf(control("appearance.reflectiveShelf")).isEmpty()) << "never badged";
    EXPECT_EQ(tunewell::settingsNewBadgeOf(control("appearance.showProfileButton")),
              QStringLiteral("appearance.showProfileButton"));
    EXPECT_FALSE(shows("appearance.profilePageDots"));
    EXPECT_FALSE(shows("appearance.shelfPageDots"));

    // Pickers take the enum's integer value, not the position of the option in the list.
    as<tunewell::SettingsPicker>("appearance.profileScrollMode").choose(int(ProfileButtonMode::inline_));
    settle();
    EXPECT_EQ(SettingsStore::read(Keys::profileButtonMode()), ProfileButtonMode::inline_);
    EXPECT_TRUE(shows("appearance.profilePageDots"));
    EXPECT_TRUE(shows("appearance.shelfPageDots"));
    // Written straight to the store, so the row can disappear only if the page also follows
    // changes that did not come from its own controls.
    SettingsStore::write(Keys::enableFileTray(), false);
    settle();
    EXPECT_FALSE(shows("appearance.shelfPageDots"));

    // The button is on by default, so this one click turns it off.
    as<tunewell::SettingsToggle>("appearance.showProfileButton").click();
    settle();
    EXPECT_FALSE(showsBlock("Adjust dock controls"));
}

TEST_F(AppearancePageTest, a_new_dock_style_offers_a_restart_that_runs_the_relaunch_once) {
    SettingsStore::write(Keys::dockStyle(), DockStyle::taskbar);
    open();
    // Gives an alert queued while the page was being built the chance to appear; without these
    // turns the check below could pass too early.
    settle();
    EXPECT_TRUE(alerts.isEmpty()) << "the style found on opening is not a change";
    EXPECT_EQ(selected(*cards("Dock Style")), QStringLiteral("Taskbar"));

    click("Dock Style", "Floating");
    EXPECT_EQ(alerts, QStringList{"Restart Required"});
    EXPECT_EQ(relaunches, 0) << "Later only closes";
    EXPECT_EQ(SettingsStore::read(Keys::dockStyle()), DockStyle::floating);
    // Answering has to close the dialog as well. The later switch to Taskbar relies on it being
    // presented a second time.
    EXPECT_FALSE(page->restartDialog().isPresented());

    click("Dock Style", "Floating");
    EXPECT_EQ(alerts.size(), 1) << "the same style again is no change";

    // From here the alert count goes from 1 to 2 and the relaunch count from 0 to 1, so the
    // relaunch belongs to this answer and not to the earlier "Later".
    answer = QStringLiteral("Restart");
    click("Dock Style", "Taskbar");
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(relaunches, 1);
}

// The simulated appearance records what the page asks of the application. An empty value there
// means that no scheme is forced, which is different from forcing light or dark.
TEST_F(AppearancePageTest, the_color_scheme_sets_the_application_look_and_system_clears_it) {
    open();
    click("Color Scheme", "Dark");
    EXPECT_EQ(appearance.applicationColorScheme(), platform::ColorScheme::dark);
    click("Color Scheme", "Light");
    EXPECT_EQ(appearance.applicationColorScheme(), platform::ColorScheme::light);
    // Dark is chosen for the panels while the application is set to light, so a mix-up between the
    // two settings would show in the next check.
    as<tunewell::SettingsPicker>("appearance.panelColorScheme").choose(int(PanelColorSchemeOverride::dark));
    settle();
    EXPECT_EQ(appearance.applicationColorScheme(), platform::ColorScheme::light) << "the panels' scheme is theirs";
    click("Color Scheme", "System");
    EXPECT_EQ(appearance.applicationColorScheme(), std::nullopt);
}

TEST_F(AppearancePageTest, an_accent_picked_is_stored_opaque_in_srgb_and_reset_stores_none) {
    open();
    auto& row = as<AppearanceColorRow>("appearance.accentColor");
    EXPECT_FALSE(page->showsRow(row.resetButton()));
    QColor highlight = row.palette().color(QPalette::Highlight);
    // The well shows opaque colors, so the palette's highlight is made opaque too before the two
    // are compared.
    highlight.setAlphaF(1);
    EXPECT_EQ(row.well().color(), highlight) << "the system accent while none is stored";

    QColor offered;
    Dialogs::setColorPanel([&](const Dialogs::ColorRequest& request) {
        offered = request.initial;
        return std::optional<QColor>(QColor::fromHsvF(0.6f, 0.5f, 0.8f, 0.3f));
    });
    row.well().choose();
    settle();
    EXPECT_EQ(offered, highlight);
    // The same color without the alpha, converted to RGB: hue 0.6, saturation 0.5 and value 0.8
    // give about red 0.40, green 0.56 and blue 0.80. The tolerance below leaves room for rounding
    // in the conversion.
    const QColor picked = QColor::fromHsvF(0.6f, 0.5f, 0.8f).toRgb();
    const std::optional<CodableColor> stored = SettingsStore::read(Keys::customAccentColor());
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->red, picked.redF(), 1e-4);
    EXPECT_NEAR(stored->green, picked.greenF(), 1e-4);
    EXPECT_NEAR(stored->blue, picked.blueF(), 1e-4);
    EXPECT_EQ(row.well().color().alphaF(), 1.0f);
    EXPECT_TRUE(page->showsRow(row.resetButton()));

    // An empty optional is how a panel reports that it was cancelled. A color is already stored at
    // this point, so the check would notice it being cleared.
    Dialogs::setColorPanel([](const Dialogs::ColorRequest&) { return std::optional<QColor>(); });
    row.well().choose();
    settle();
    EXPECT_TRUE(SettingsStore::read(Keys::customAccentColor())) << "a cancelled panel changes nothing";

    row.resetButton()->click();
    settle();
    EXPECT_FALSE(SettingsStore::read(Keys::customAccentColor()));
    EXPECT_FALSE(page->showsRow(row.resetButton()));
}

// Cards and dots each have their own block of settings. At most one of the two shows, and with
// "None" neither does.
TEST_F(AppearancePageTest, indicator_blocks_follow_the_style_and_dimming_keeps_its_opacity) {
    open();
    EXPECT_EQ(selected(*cards("Open App Indicator")), QStringLiteral("Card"));
    EXPECT_TRUE(showsBlock("Adjust app cards"));
    EXPECT_FALSE(showsBlock("Adjust app dots"));
    EXPECT_EQ(as<tunewell::SettingsCGFloatSlider>("appearance.minimizedIconDimOpacity").valueText(),
              QStringLiteral("0.60"));
    click("Open App Indicator", "Dot");
    EXPECT_FALSE(showsBlock("Adjust app cards"));
    EXPECT_TRUE(showsBlock("Adjust app dots"));
    click("Open App Indicator", "None");
    EXPECT_FALSE(showsBlock("Adjust app cards"));
    EXPECT_FALSE(showsBlock("Adjust app dots"));

    // A value other than the default 0.60, so that keeping it can be told apart from resetting it
    // while dimming is switched off and on again.
    SettingsStore::write(Keys::minimizedIconDimOpacity(), 0.35);
    as<tunewell::SettingsToggle>("appearance.dimMinimizedIcons").click();
    settle();
    EXPECT_FALSE(shows("appearance.minimizedIconDimOpacity"));
    as<tunewell::SettingsToggle>("appearance.dimMinimizedIcons").click();
    settle();
    EXPECT_TRUE(shows("appearance.minimizedIconDimOpacity"));
    EXPECT_EQ(SettingsStore::read(Keys::minimizedIconDimOpacity()), 0.35);
}

// Each slider's reset returns its key to the registered default.
TEST_F(AppearancePageTest, slider_resets_write_the_registered_defaults) {
    const struct {
        const char* id;
        const SettingsKey<double>& key;
        // Each value lies within its slider's range; otherwise the comparison made before the
        // reset would fail.
        double moved;
    } sliders[] = {{"appearance.iconSize", Keys::dockIconSize(), 96},
                   {"appearance.dockTextSize", Keys::dockAdornmentTextSize(), 15},
                   {"appearance.panelTextSize", Keys::panelTextScale(), 1.3},
                   {"appearance.iconInset", Keys::iconInsetPadding(), -4},
                   {"appearance.cardOpacity", Keys::cardBackgroundOpacity(), 2.5},
                   {"appearance.magnificationRange", Keys::magnificationDistance(), 60}};
    // Stored before the page opens, which also tests that the sliders load their first value from
    // the store.
    for (const auto& slider : sliders)
        SettingsStore::write(slider.key, slider.moved);
    open();
    for (const auto& slider : sliders) {
        SCOPED_TRACE(slider.id);
        auto& control = as<tunewell::SettingsCGFloatSlider>(slider.id);
        EXPECT_DOUBLE_EQ(control.value(), slider.moved);
        control.resetButton()->click();
        settle();
        // Compared with the key's own default rather than a number, so a changed default needs no
        // change here.
        EXPECT_DOUBLE_EQ(SettingsStore::read(slider.key), slider.key.defaultValue());
    }
}

// One row of cards stands for both whether icons magnify and how. Which sliders show, and what
// they are called, depends on the card and, for Bounce, on the chosen motion too.
TEST_F(AppearancePageTest, magnification_rows_follow_the_mode_style_and_bounce_motion) {
    open();
    EXPECT_EQ(cardTitles(*cards("Magnification")), QStringList({"None", "Normal", "Wavy", "Bounce"}));
    EXPECT_EQ(selected(*cards("Magnification")), QStringLiteral("Normal"));
    EXPECT_FALSE(shows("appearance.liquidCrest")) << "no glass here";
    // Wavy is chosen first so that the style differs from the one at the start. "None" then has to
    // switch magnification off without touching that stored style.
    click("Magnification", "Wavy");
    click("Magnification", "None");
    EXPECT_EQ(SettingsStore::read(Keys::magnificationStyle()), MagnificationStyle::wave);
    EXPECT_FALSE(showsBlock("Adjust magnification"));
    click("Magnification", "Bounce");
    EXPECT_TRUE(showsBlock("Adjust magnification"));
    EXPECT_TRUE(shows("appearance.bounceMotion"));
    EXPECT_FALSE(shows("appearance.magnificationRange"));
    // These references are taken once and read again after the motion changes, so the page must
    // relabel the same controls instead of building new ones.
    auto& scale = as<tunewell::SettingsCGFloatSlider>("appearance.magnificationScale");
    auto& motion = as<tunewell::SettingsPicker>("appearance.bounceMotion");
    EXPECT_EQ(scale.title(), QStringLiteral("Bounce Height"));
    EXPECT_EQ(motion.description(), QStringLiteral("The icon hops away from the dock edge and lands again."));
    motion.choose(int(BounceMotion::breathe));
    settle();
    EXPECT_EQ(scale.title(), QStringLiteral("Max Size"));
    EXPECT_EQ(motion.description(), QStringLiteral("The icon grows and shrinks in place, like breathing."));
    click("Magnification", "Normal");
    EXPECT_FALSE(shows("appearance.bounceMotion"));
    EXPECT_TRUE(shows("appearance.magnificationRange"));
}

// No glass runtime is installed here, so the page has to leave out what depends on it. The stored
// style is not rewritten to fit: it stays at Liquid Glass, and no card is marked for it.
TEST_F(AppearancePageTest, without_the_desktops_glass_the_styles_start_at_frosted_and_glass_rows_stay_away) {
    open();
    EXPECT_EQ(cardTitles(*cards("Style")), QStringList({"Frosted", "Solid", "Clear"}));
    EXPECT_EQ(selected(*cards("Style")), std::nullopt) << "a stored Liquid Glass selects no card";
    for (const char* id : {"appearance.glassFlavor", "appearance.dockRefraction", "appearance.panelRefraction",
                           "appearance.glassBacking", "appearance.widgetGlassFlavor", "appearance.widgetRefraction"})
        EXPECT_FALSE(shows(id)) << id;
    // The block's description changes along with its rows; here it names only what can be adjusted
    // without the glass.
    EXPECT_EQ(advanced(QStringLiteral("Fine-tune background & panels"))->description(),
              QStringLiteral("Glass backing, panel border, and light-mode overlay."));
    EXPECT_EQ(as<tunewell::SettingsPicker>("appearance.panelStyle").optionTexts(),
              QStringList({"Same as Dock", "Frosted", "Solid", "Clear"}));
}

TEST_F(AppearancePageTest, the_background_style_brings_its_material_and_solid_colour_rows) {
    open();
    // Finds the picker by its search target instead of through control(), and counts a missing
    // picker as not shown.
    const auto material = [&] {
        for (auto* picker : page->findChildren<tunewell::SettingsPicker*>())
            if (tunewell::settingsSearchTargetOf(picker) == u"appearance.blurStyle") return page->showsRow(picker);
        return false;
    };
    EXPECT_FALSE(material());
    click("Style", "Frosted");
    EXPECT_TRUE(material());
    EXPECT_FALSE(shows("appearance.solidBackgroundColor"));

    // The panels' own Solid brings the colour while the dock stays frosted.
    auto& panels = as<tunewell::SettingsPicker>("appearance.panelStyle");
    panels.choose(int(DockBackgroundStyle::solidColor));
    settle();
    EXPECT_TRUE(SettingsStore::read(Keys::dockBackgroundStyleDockOnly()));
    EXPECT_TRUE(shows("appearance.solidBackgroundColor"));
    EXPECT_TRUE(material());

    panels.choose(int(DockBackgroundStyle::clear));
    // -1 is the choice to follow the dock again. It clears the dock-only flag but leaves the panel
    // style at the value picked just before, so that style is there when the flag returns.
    panels.choose(-1);
    settle();
    EXPECT_FALSE(SettingsStore::read(Keys::dockBackgroundStyleDockOnly()));
    EXPECT_EQ(SettingsStore::read(Keys::panelBackgroundStyle()), DockBackgroundStyle::clear) << "kept for later";
    EXPECT_FALSE(shows("appearance.solidBackgroundColor"));

    click("Style", "Solid");
    EXPECT_FALSE(material());
    EXPECT_TRUE(shows("appearance.solidBackgroundColor"));
    // No settle() follows this choice: the color must be in the store as soon as choose() returns.
    Dialogs::setColorPanel([](const Dialogs::ColorRequest&) { return std::optional<QColor>(QColor(200, 30, 40)); });
    as<AppearanceColorRow>("appearance.solidBackgroundColor").well().choose();
    const CodableColor solid = SettingsStore::read(Keys::solidBackgroundColor());
    EXPECT_NEAR(solid.red, 200 / 255.0, 1e-6);
    EXPECT_NEAR(solid.green, 30 / 255.0, 1e-6);
    EXPECT_NEAR(solid.blue, 40 / 255.0, 1e-6);
}

TEST_F(AppearancePageTest, with_the_desktops_glass_liquid_crest_dims_dock_refraction_without_changing_it) {
    platform::sim::SimGlassVariants runtime;
    runtime.installPrivateGlassRuntime();
    // The runtime is a local variable and only its address is handed over, so it has to be taken
    // out again before this test returns.
    LiquidGlass::install(&runtime);
    ASSERT_TRUE(LiquidGlass::isPrivateGlassAvailable());
    open();
    EXPECT_EQ(cardTitles(*cards("Style")), QStringList({"Liquid Glass", "Frosted", "Solid", "Clear"}));
    EXPECT_EQ(selected(*cards("Style")), QStringLiteral("Liquid Glass"));
    EXPECT_TRUE(shows("appearance.liquidCrest"));
    EXPECT_TRUE(shows("appearance.glassBacking"));
    // Having the glass does not imply that refraction is supported, so these checks run only where
    // it is.
    if (LiquidGlass::supportsRefraction()) {
        QWidget* refraction = control("appearance.dockRefraction");
        EXPECT_TRUE(refraction->isEnabled());
        as<tunewell::SettingsToggle>("appearance.liquidCrest").click();
        settle();
        // Liquid crest disables the refraction control while its setting stays true, so the user's
        // choice survives. With Bounce the crest no longer stands in the way, and the control is
        // enabled again although the crest was not switched off.
        EXPECT_FALSE(refraction->isEnabled());
        EXPECT_TRUE(SettingsStore::read(Keys::dockGlassRefraction()));
        click("Magnification", "Bounce");
        EXPECT_TRUE(refraction->isEnabled());
    }
    click("Style", "Frosted");
    EXPECT_FALSE(shows("appearance.liquidCrest"));
    // The page goes first because it was built with this runtime in place; only then is the
    // runtime removed, still ahead of its own destruction at the end of the test.
    page.reset();
    LiquidGlass::install(nullptr);
}

// A preset card counts as selected only while the sliders agree with it. An icon spacing of 5
// leaves no spacing card selected, while a panel spacing of 3 still reads as Cozy.
TEST_F(AppearancePageTest, spacing_and_corner_cards_follow_the_sliders) {
    open();
    EXPECT_EQ(selected(*cards("Spacing")), QStringLiteral("Cozy"));
    EXPECT_EQ(selected(*cards("Corners")), QStringLiteral("Rounded"));
    EXPECT_EQ(selected(*cards("Border")), QStringLiteral("Thin"));
    as<tunewell::SettingsCGFloatSlider>("appearance.panelSpacing").slideTo(3);
    settle();
    EXPECT_EQ(selected(*cards("Spacing")), QStringLiteral("Cozy"));
    as<tunewell::SettingsCGFloatSlider>("appearance.iconSpacing").slideTo(5);
    settle();
    EXPECT_EQ(selected(*cards("Spacing")), std::nullopt);
    // One card sets several values: "Round" gives the dock a radius of 28 and the app cards a
    // radius of 6. Moving either away is enough to lose the selection, as the slide to 0 shows for
    // the app cards.
    click("Corners", "Round");
    EXPECT_EQ(SettingsStore::read(Keys::dockBackgroundRadius()), 28);
    EXPECT_EQ(as<tunewell::SettingsCGFloatSlider>("appearance.cardCornerRadius").value(), 6);
    as<tunewell::SettingsCGFloatSlider>("appearance.cardCornerRadius").slideTo(0);
    settle();
    EXPECT_EQ(selected(*cards("Corners")), std::nullopt);
}

TEST_F(AppearancePageTest, folder_fan_out_off_hides_its_dependents_but_not_the_icon_size) {
    // Set to true in advance, so that the last check can tell a hidden row from a setting that was
    // switched off.
    SettingsStore::write(Keys::folderClickShowsContents(), true);
    open();
    for (const char* id : {"folders.clickShowsContents", "appearance.folderHoverPreview", "appearance.fanOutIconSize"})
        EXPECT_TRUE(shows(id)) << id;
    as<tunewell::SettingsToggle>("appearance.folderFanOut").click();
    settle();
    EXPECT_FALSE(shows("folders.clickShowsContents"));
    EXPECT_FALSE(shows("appearance.folderHoverPreview"));
    EXPECT_TRUE(shows("appearance.fanOutIconSize"));
    EXPECT_TRUE(SettingsStore::read(Keys::folderClickShowsContents()));
}

TEST_F(AppearancePageTest, widget_fills_show_one_group_and_share_the_custom_opacity) {
    open();
    EXPECT_TRUE(shows("appearance.widgetCardOpacity"));
    EXPECT_FALSE(shows("appearance.widgetCardColor"));
    auto& fill = as<tunewell::SettingsPicker>("appearance.widgetCardFill");
    EXPECT_EQ(fill.optionTexts(), QStringList({"Glass", "Solid Color", "Image"}));
    fill.choose(int(WidgetCardBackgroundFill::solidColor));
    settle();
    EXPECT_FALSE(shows("appearance.widgetCardOpacity"));
    EXPECT_TRUE(shows("appearance.widgetCardColor"));
    // Collected by search target because the image rows mark their own opacity row with the same
    // one. Exactly one slider of this type may carry it.
    QList<tunewell::SettingsCGFloatSlider*> opacities;
    for (auto* slider : page->findChildren<tunewell::SettingsCGFloatSlider*>())
        if (tunewell::settingsSearchTargetOf(slider) == u"appearance.widgetCardCustomOpacity") opacities << slider;
    ASSERT_EQ(opacities.size(), 1);
    auto& imageRows = *page->findChild<BackgroundImageSettingsRows*>();
    opacities[0]->slideTo(0.5);
    settle();
    // The image slider counts in steps of 5 percent, so an opacity of 0.5 is position 10. It moves
    // although its row is hidden, because both sliders are bound to one key.
    EXPECT_EQ(imageRows.opacitySlider().value(), 10) << "the image's opacity is the same setting";
    EXPECT_EQ(imageRows.opacityText(), "50%");
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&imageRows.opacityRow()), u"appearance.widgetCardCustomOpacity");
    fill.choose(int(WidgetCardBackgroundFill::image));
    settle();
    EXPECT_FALSE(shows("appearance.widgetCardColor"));
    EXPECT_TRUE(shows("appearance.widgetCardImage"));
    // Choosing the image fill is not enough: the opacity row also needs a stored path, which the
    // next steps supply.
    EXPECT_FALSE(page->showsRow(&imageRows.opacityRow())) << "no image chosen yet";

    QString message;
    Dialogs::setImagePanel([&](const Dialogs::ImageRequest& request) {
        message = request.message;
        return std::optional<QString>(QStringLiteral("/pictures/backdrop.png"));
    });
    auto& rows = as<tunewell::SettingsRow>("appearance.widgetCardImage");
    EXPECT_EQ(rows.description(), QStringLiteral("Custom image behind every widget"));
    // Goes through the replaced panel above, which returns a path at once. The description, the
    // opacity row and the scale row all follow from that path being stored.
    page->findChild<BackgroundImageSettingsRows*>()->choose();
    settle();
    EXPECT_EQ(message, QStringLiteral("Select an image for widget backgrounds"));
    EXPECT_EQ(SettingsStore::read(Keys::widgetCardBackgroundImagePath()), QStringLiteral("/pictures/backdrop.png"));
    EXPECT_EQ(rows.description(), QStringLiteral("Custom image set"));
    EXPECT_TRUE(page->showsRow(&imageRows.opacityRow()));
    EXPECT_TRUE(shows("appearance.widgetCardImageScale"));
    // Going back to the standard fill hides nothing for good: the path stays stored although this
    // fill does not use it.
    fill.choose(int(WidgetCardBackgroundFill::standard));
    settle();
    EXPECT_TRUE(SettingsStore::read(Keys::widgetCardBackgroundImagePath())) << "the image stays for later";
}

} // namespace
} // namespace quayline
