/*
 * Checks the preview settings pages and the sections they are built from, on a simulated desktop
 * with a temporary settings store. A typical test writes settings, opens a section or page, moves
 * a control or writes a key from outside, settles, then compares the stored value with what the
 * widgets show. The appearance rows exist for three contexts with separate keys, so several tests
 * also check that the other contexts stay untouched. The shared page additionally passes capture
 * settings on to the window facade. Tables of cases feed the parameterised tests, and small
 * helpers find rows by search id.
 */
#include "settingswindow/PreviewsSettingsPage.h"

#include "core/ScreenIdentity.h"
#include "kit/SettingsRelatedLink.h"
#include "model/WindowAction.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Displays.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimPermissions.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/DockPreviewSettings.h"
#include "settingswindow/PreviewActionPickerMenu.h"
#include "settingswindow/PreviewAppearanceActionPreview.h"
#include "settingswindow/PreviewAppearanceLivePreview.h"
#include "settingswindow/PreviewAppearanceSettings.h"
#include "settingswindow/PreviewCompactAppearanceSettings.h"
#include "settingswindow/PreviewContextKey.h"
#include "settingswindow/PreviewSharedAppearanceSettings.h"
#include "settingswindow/WindowSwitcherPreviewSettings.h"
#include "settingswindow/pages/PreviewExcludedAppsSection.h"
#include "settingswindow/pages/SettingsAppListRows.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"
#include <QComboBox>
#include <QMenu>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

// Opens the page in its shared pane with a window facade installed as the process-wide instance,
// so tests can compare what the page stores with what reaches that facade.
class SharedStylePageTest : public testing::Test {
protected:
    SharedStylePageTest() {
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
    }
    // The page goes while the facade is still registered. The shared pointer is then cleared
    // before the facade is destroyed, so it is not left dangling, and the final settle lets
    // remaining queued work run while the desktop still exists.
    ~SharedStylePageTest() override {
        page.reset();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
    }
    // The fixture keeps the page, and the returned section is a child of it, valid until the page
    // is replaced or torn down. Null is passed for the service, as this pane is opened here
    // without one. The lookup is dereferenced directly, so it counts on the shared pane containing
    // the section.
    PreviewSharedAppearanceSettings& open() {
        page = std::make_unique<PreviewsSettingsPage>(PreviewsSettingsPage::Pane::shared, nullptr, &desktop.platform());
        page->resize(700, 900);
        page->show();
        desktop.settle();
        return *page->findChild<PreviewSharedAppearanceSettings*>();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<PreviewsSettingsPage> page;
};

TEST_F(SharedStylePageTest, shows_the_shared_settings_then_the_excluded_apps_and_no_mock) {
    open();
    std::vector<QWidget*> sections;
    for (QWidget* child : page->findChildren<QWidget*>())
        if (qobject_cast<PreviewSharedAppearanceSettings*>(child) || qobject_cast<PreviewExcludedAppsSection*>(child))
            sections.push_back(child);
    ASSERT_EQ(sections.size(), 2u);
    // Positions are mapped into page coordinates first, because the y of a nested widget is
    // relative to its own parent and could not be compared across sections.
    const auto top = [&](QWidget* w) { return w->mapTo(page.get(), QPoint(0, 0)).y(); };
    EXPECT_LT(top(page->findChild<PreviewSharedAppearanceSettings*>()),
              top(page->findChild<PreviewExcludedAppsSection*>()));
    EXPECT_EQ(page->findChild<PreviewAppearanceLivePreview*>(), nullptr);
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&page->findChild<PreviewExcludedAppsSection*>()->apps().row()),
              QStringLiteral("previews.excludedApps"));
}

// One bound slider: what sliding it stores, and how a write from elsewhere shows.
struct SliderCase {
    // Doubles as the suffix of the generated test name, so it may hold letters, digits and
    // underscores and has to be unique within the table.
    const char* label;
    // A pointer to the accessor rather than to a slider, since the table is built before a view
    // exists; the test applies it to the section it opens.
    tunewell::SettingsCGFloatSlider& (PreviewSharedAppearanceSettings::*slider)() const;
    const SettingsKey<double>& (*key)();
    const char* id;
    // The value handed to the slider, which can differ from what ends up stored: 233 is stored as
    // 230.
    double slidTo;
    double stored;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the bytes of the struct.
void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.label;
}

class SharedStyleSliderTest : public SharedStylePageTest, public testing::WithParamInterface<SliderCase> {};

// Follows one slider through four stages: the declared default at opening, a slide that stores, a
// write from outside that moves the slider back, and a reset.
TEST_P(SharedStyleSliderTest, stores_the_slid_value_follows_other_writes_and_resets_to_the_declared_default) {
    const SliderCase& c = GetParam();
    tunewell::SettingsCGFloatSlider& slider = (open().*c.slider)();
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&slider), QLatin1String(c.id));
    EXPECT_DOUBLE_EQ(slider.value(), c.key().defaultValue());
    slider.slideTo(c.slidTo);
    EXPECT_DOUBLE_EQ(SettingsStore::read(c.key()), c.stored);
    SettingsStore::write(c.key(), c.key().defaultValue());
    desktop.settle();
    EXPECT_DOUBLE_EQ(slider.value(), c.key().defaultValue());
    // The outside write has put the slider at its default, so it is slid away again; otherwise the
    // reset would have nothing to undo and the last check would hold regardless.
    slider.slideTo(c.slidTo);
    ASSERT_NE(slider.resetButton(), nullptr);
    slider.resetButton()->click();
    EXPECT_DOUBLE_EQ(SettingsStore::read(c.key()), c.key().defaultValue());
}

// Each case pairs a slider with its key and search id. The width rows cover 500 stored as it is
// and 233 rounded to 230, the cache row covers a stored 0, and the opacity row a fraction.
INSTANTIATE_TEST_SUITE_P(
    Rows, SharedStyleSliderTest,
    testing::Values(SliderCase{"width_to_the_top", &PreviewSharedAppearanceSettings::cardWidth, &Keys::previewCardWidth,
                               "previews.previewWidth", 500, 500},
                    SliderCase{"width_rounds_to_its_step", &PreviewSharedAppearanceSettings::cardWidth,
                               &Keys::previewCardWidth, "previews.previewWidth", 233, 230},
                    SliderCase{"selection_opacity", &PreviewSharedAppearanceSettings::selectionOpacity,
                               &Keys::previewSelectionOpacity, "previews.selectionOpacity", 0.8, 0.8},
                    SliderCase{"cache_duration_reaches_zero", &PreviewSharedAppearanceSettings::cacheDuration,
                               &Keys::windowPreviewCacheDuration, "previews.thumbnailCacheDuration", 0, 0},
                    SliderCase{"image_scale", &PreviewSharedAppearanceSettings::imageScale,
                               &Keys::windowPreviewImageScale, "previews.imageResolutionScale", 3, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// Clicking is checked first as a write from the widget, then the animations key is written from
// outside to check the opposite direction. The background toggle starts checked, so one click has
// to store false.
TEST_F(SharedStylePageTest, toggles_and_the_quality_picker_write_their_keys_and_follow_them) {
    PreviewSharedAppearanceSettings& view = open();
    EXPECT_TRUE(view.showBackground().isChecked());
    view.showBackground().click();
    EXPECT_FALSE(SettingsStore::read(Keys::previewShowPanelBackground()));
    view.animations().click();
    EXPECT_FALSE(SettingsStore::read(Keys::previewAnimationsEnabled()));
    SettingsStore::write(Keys::previewAnimationsEnabled(), true);
    desktop.settle();
    EXPECT_TRUE(view.animations().isChecked());

    EXPECT_EQ(view.captureQuality().optionTexts(), QStringList({QStringLiteral("Improved performance (nominal)"),
                                                                QStringLiteral("Best quality (full resolution)")}));
    view.captureQuality().choose(int(WindowCaptureQuality::best));
    EXPECT_EQ(SettingsStore::read(Keys::windowImageCaptureQuality()), WindowCaptureQuality::best);
}

// The facade is given values of its own before the page opens. A page that pushed its stored
// settings on opening would overwrite the 77 and fail here.
TEST_F(SharedStylePageTest, opening_the_page_leaves_the_window_package_as_it_is) {
    facade->setPreviewCacheDuration(77);
    facade->setPreviewResolutionScale(2);
    facade->setPreviewCaptureQuality(paneforge::WindowCaptureQuality::best);
    open();
    EXPECT_DOUBLE_EQ(facade->previewCacheDuration(), 77);
    EXPECT_EQ(facade->previewResolutionScale(), 2);
    EXPECT_EQ(facade->previewCaptureQuality(), paneforge::WindowCaptureQuality::best);
}

// Forwarding happens when the page's own control is moved, and the facade is read without a settle
// in between, so it has to happen within the call.
TEST_F(SharedStylePageTest, a_change_of_the_three_capture_settings_reaches_the_window_package) {
    PreviewSharedAppearanceSettings& view = open();
    view.cacheDuration().slideTo(0);
    EXPECT_DOUBLE_EQ(facade->previewCacheDuration(), 0);
    view.imageScale().slideTo(3);
    EXPECT_EQ(facade->previewResolutionScale(), 3);
    EXPECT_EQ(facade->previewCaptureQuality(), paneforge::WindowCaptureQuality::nominal);
    // Only the quality changes: the scale goes along unchanged.
    facade->setPreviewResolutionScale(1);
    // The facade's scale was set to 1 behind the page, so reading 3 again below shows that
    // choosing a quality passes on the stored scale together with the new quality.
    view.captureQuality().choose(int(WindowCaptureQuality::best));
    EXPECT_EQ(facade->previewCaptureQuality(), paneforge::WindowCaptureQuality::best);
    EXPECT_EQ(facade->previewResolutionScale(), 3);
    // A change made elsewhere is the writer's to apply.
    SettingsStore::write(Keys::windowPreviewCacheDuration(), 60.0);
    // The store now holds 60, yet the facade stays at the 0 the slider passed on earlier: the page
    // does not forward a value it did not change itself.
    desktop.settle();
    EXPECT_DOUBLE_EQ(facade->previewCacheDuration(), 0);
}

// ---- the appearance of one preview surface ----

QWidget* controlIn(const QWidget& view, const QString& id) {
    // Walks all descendants, hidden ones included, and returns the first whose search id matches
    // exactly, or null when there is none.
    for (QWidget* child : view.findChildren<QWidget*>())
        if (tunewell::settingsSearchTargetOf(child) == id) return child;
    return nullptr;
}

// Climbs from the row to the view and looks for a widget that is itself hidden. Unlike isVisible
// this does not depend on the window being on screen, and a row hidden through an enclosing
// container counts as hidden too. A null row gives false, and the view's own state is not looked
// at.
bool shownIn(const QWidget& view, const QWidget* row) {
    for (const QWidget* around = row; around && around != &view; around = around->parentWidget())
        if (around->isHidden()) return false;
    return row != nullptr;
}

// Moves the control as a user would, to a value other than the one it shows.
void changeControl(QWidget& control) {
    if (auto* toggle = qobject_cast<tunewell::SettingsToggle*>(&control)) return toggle->click();
    // A picker showing 0 goes to 1 and one showing something else goes to 0, so the choice differs
    // from the current one as long as both values are offered.
    if (auto* picker = qobject_cast<tunewell::SettingsPicker*>(&control))
        return picker->choose(picker->selection().toInt() == 0 ? 1 : 0);
    // The top of the range is the target unless the slider already stands there, in which case the
    // bottom is used, so that the value really moves.
    if (auto* slider = qobject_cast<tunewell::SettingsCGFloatSlider*>(&control))
        return slider->slideTo(slider->value() == slider->range().maximum ? slider->range().minimum
                                                                          : slider->range().maximum);
    // findChild looks at descendants and not at the widget itself, so the second half of the
    // condition covers a row whose content is the slider. QSlider reports a change just when the
    // value differs, so 3 must not be the value already shown.
    if (auto* row = qobject_cast<tunewell::SettingsRow*>(&control))
        if (auto* slider = row->content()->findChild<QSlider*>();
            slider || (slider = qobject_cast<QSlider*>(row->content())))
            return slider->setValue(3);
    ADD_FAILURE() << "no control to move";
}

// One family of three keys and the ids of its row: whether the key of a context holds something else than its
// default.
struct Family {
    const char* dockId;
    const char* switcherId;
    // Hides the value type behind a common signature, so families over bool, int, double and enum
    // keys fit in one vector.
    std::function<bool(PreviewContext)> written;
};

// Packs three keys of one type into a check by context. The accessors are plain function pointers
// and are copied into the closure, which can therefore outlive this call; the keys are fetched
// when it runs, so nothing is read while the table is built.
template <class T>
Family family(const char* dockId, const char* switcherId, const SettingsKey<T>& (*dock)(),
              const SettingsKey<T>& (*switcher)(), const SettingsKey<T>& (*reride)()) {
    return {dockId, switcherId, [=](PreviewContext context) {
                const SettingsKey<T>& key = previewContextKey(context, dock(), switcher(), reride());
                return !(SettingsStore::read(key) == key.defaultValue());
            }};
}

// The rows the three contexts share, in the argument order dock id, switcher id, dock key,
// switcher key, reride key. Two keys of one type swapped by mistake would still compile and would
// show up as a failing context in the test that walks this table. Reride rows carry no id here, as
// previewContextRowId derives it.
std::vector<Family> families() {
    namespace K = SettingsKeys;
    return {
        family("previews.dynamicImageSizing", "previews.windowSwitcherDynamicImageSizing",
               &K::previewDynamicImageSizing, &K::windowSwitcherPreviewDynamicImageSizing,
               &K::reridePreviewDynamicImageSizing),
        family("previews.compactThreshold", "previews.switcherCompactThreshold", &K::previewCompactThreshold,
               &K::windowSwitcherPreviewCompactThreshold, &K::reridePreviewCompactThreshold),
        family("previews.showTitle", "previews.windowSwitcherShowTitle", &K::previewShowTitle,
               &K::windowSwitcherPreviewShowTitle, &K::reridePreviewShowTitle),
        family("previews.titleVisibility", "previews.windowSwitcherTitleVisibility", &K::previewTitleVisibility,
               &K::windowSwitcherPreviewTitleVisibility, &K::reridePreviewTitleVisibility),
        family("previews.titlePosition", "previews.windowSwitcherTitlePosition", &K::previewTitlePosition,
               &K::windowSwitcherPreviewTitlePosition, &K::reridePreviewTitlePosition),
        family("previews.titlePillStyle", "previews.windowSwitcherTitlePillStyle", &K::previewTitlePillStyle,
               &K::windowSwitcherPreviewTitlePillStyle, &K::reridePreviewTitlePillStyle),
        family("previews.buttonVisibility", "previews.windowSwitcherButtonVisibility", &K::previewButtonVisibility,
               &K::windowSwitcherPreviewButtonVisibility, &K::reridePreviewButtonVisibility),
        family("previews.monochromeButtons", "previews.windowSwitcherMonochromeButtons", &K::previewMonochromeButtons,
               &K::windowSwitcherPreviewMonochromeButtons, &K::reridePreviewMonochromeButtons),
        family("previews.pillStyle", "previews.windowSwitcherPillStyle", &K::previewButtonPillStyle,
               &K::windowSwitcherPreviewButtonPillStyle, &K::reridePreviewButtonPillStyle),
        family("previews.buttonSize", "previews.windowSwitcherButtonSize", &K::previewButtonSize,
               &K::windowSwitcherPreviewButtonSize, &K::reridePreviewButtonSize),
        family("previews.buttonPosition", "previews.windowSwitcherButtonPosition", &K::previewButtonPosition,
               &K::windowSwitcherPreviewButtonPosition, &K::reridePreviewButtonPosition),
        family("previews.embedControls", "previews.windowSwitcherEmbedControls", &K::previewEmbedControls,
               &K::windowSwitcherPreviewEmbedControls, &K::reridePreviewEmbedControls),
        family("previews.compactShowAppIcon", "previews.windowSwitcherCompactShowAppIcon",
               &K::previewCompactShowAppIcon, &K::windowSwitcherPreviewCompactShowAppIcon,
               &K::reridePreviewCompactShowAppIcon),
        family("previews.compactIconSize", "previews.windowSwitcherCompactIconSize", &K::previewCompactIconSize,
               &K::windowSwitcherPreviewCompactIconSize, &K::reridePreviewCompactIconSize),
        family("previews.compactTitleFormat", "previews.windowSwitcherCompactTitleFormat",
               &K::previewCompactTitleFormat, &K::windowSwitcherPreviewCompactTitleFormat,
               &K::reridePreviewCompactTitleFormat),
        family("previews.compactItemSize", "previews.windowSwitcherCompactItemSize", &K::previewCompactItemSize,
               &K::windowSwitcherPreviewCompactItemSize, &K::reridePreviewCompactItemSize),
        family("previews.compactTitleTextSize", "previews.windowSwitcherCompactTitleTextSize",
               &K::previewCompactTitleTextSize, &K::windowSwitcherPreviewCompactTitleTextSize,
               &K::reridePreviewCompactTitleTextSize),
        family("previews.compactHideControls", "previews.windowSwitcherCompactHideControls",
               &K::previewCompactHideControls, &K::windowSwitcherPreviewCompactHideControls,
               &K::reridePreviewCompactHideControls),
    };
}

// Base for tests of one appearance section in its settings mode. It keeps the store, the simulated
// desktop and a service, and open() replaces the view for the context asked for.
class AppearanceSettingsTest : public testing::Test {
protected:
    // Screen capture is allowed from the start because without it the section shows the compact
    // settings whatever the threshold is, and disables the threshold slider.
    AppearanceSettingsTest() { desktop.permissions().setScreenCaptureAllowed(true); }
    PreviewAppearanceSettings& open(PreviewContext context) {
        view = std::make_unique<PreviewAppearanceSettings>(service, context,
                                                           PreviewAppearanceSettings::ContentMode::settings);
        view->resize(700, 1600);
        view->show();
        desktop.settle();
        return *view;
    }
    QWidget* control(const QString& id) const { return controlIn(*view, id); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared after the desktop, whose platform it is built from, and before the view that uses
    // it. Members are destroyed in reverse order, so the view goes first and the store last.
    QuaylineService service{desktop.platform()};
    std::unique_ptr<PreviewAppearanceSettings> view;
};

class AppearanceContextTest : public AppearanceSettingsTest, public testing::WithParamInterface<PreviewContext> {};

// For a row of the table, moves its control in one context and then asks all three contexts
// whether their key left its default. With dockPreview under test the answers have to be true,
// false, false. The store is not reset between rows, which does not matter because a family looks
// at its own three keys and nothing else.
TEST_P(AppearanceContextTest, every_row_carries_its_contexts_id_and_writes_only_its_contexts_key) {
    const PreviewContext context = GetParam();
    open(context);
    for (const Family& row : families()) {
        const QString id = previewContextRowId(context, row.dockId, row.switcherId);
        SCOPED_TRACE(id.toStdString());
        QWidget* found = control(id);
        ASSERT_NE(found, nullptr);
        changeControl(*found);
        desktop.settle();
        for (const PreviewContext other :
             {PreviewContext::dockPreview, PreviewContext::altTabWindowSwitcher, PreviewContext::reride})
            EXPECT_EQ(row.written(other), other == context) << "context " << int(other);
    }
    // A reride row that kept a dock or switcher id would make two contexts answer to one search
    // target, so any id found in this view has to end in ".reride".
    if (context == PreviewContext::reride) {
        for (QWidget* child : view->findChildren<QWidget*>()) {
            const QString target = tunewell::settingsSearchTargetOf(child);
            if (!target.isEmpty()) EXPECT_TRUE(target.endsWith(QLatin1String(".reride"))) << target.toStdString();
        }
    }
    EXPECT_EQ(control(QStringLiteral("previews.browserProfileBadge")) != nullptr,
              context == PreviewContext::dockPreview);
}

INSTANTIATE_TEST_SUITE_P(Contexts, AppearanceContextTest,
                         testing::Values(PreviewContext::dockPreview, PreviewContext::altTabWindowSwitcher,
                                         PreviewContext::reride),
                         [](const auto& info) {
                             return OptionEnumeration<PreviewContext>::rawValue(info.param).toStdString();
                         });

// Eight stored actions are reduced on opening: the second close and the second minimize go as
// duplicates, leaving six, and maximize falls off as the sixth. The first occurrence keeps its
// place.
TEST_F(AppearanceSettingsTest, shown_it_trims_the_action_order_to_five_distinct_and_leaves_a_trimmed_one_alone) {
    namespace K = SettingsKeys;
    using A = PreviewAction;
    SettingsStore::write(
        K::windowSwitcherPreviewEnabledActionOrder(),
        std::vector<A>{A::close, A::minimize, A::close, A::quit, A::fullscreen, A::hide, A::minimize, A::maximize});
    open(PreviewContext::altTabWindowSwitcher);
    EXPECT_EQ(SettingsStore::read(K::windowSwitcherPreviewEnabledActionOrder()),
              (std::vector<A>{A::close, A::minimize, A::quit, A::fullscreen, A::hide}));
    // Counts writes to the dock order from here on. An order already in form has to be left alone,
    // since rewriting it on opening would announce a change that is none.
    const auto changes = SettingsStore::changes({&K::previewEnabledActionOrder()}, false);
    int written = 0;
    QObject::connect(changes.get(), &SettingsChanges::changed, [&] { ++written; });
    view.reset();
    open(PreviewContext::dockPreview);
    desktop.settle();
    EXPECT_EQ(written, 0) << "the default order is already in form";
    // A duplicate written elsewhere while the view is open goes at once.
    SettingsStore::write(K::previewEnabledActionOrder(), std::vector<A>{A::quit, A::quit});
    // The open view answers the change by writing the trimmed order itself, so {quit, quit} is
    // stored as {quit} once the desktop has settled.
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(K::previewEnabledActionOrder()), std::vector<A>{A::quit});
}

// Two states are told apart. With button visibility set to hidden, the preview of the controls
// stays but fades to 0.35; with no actions at all it gives way to the mark.
TEST_F(AppearanceSettingsTest, the_controls_preview_follows_the_actions_and_their_visibility) {
    namespace K = SettingsKeys;
    PreviewAppearanceSettings& shown = open(PreviewContext::dockPreview);
    EXPECT_TRUE(shownIn(shown, shown.actionPreview()));
    EXPECT_FALSE(shownIn(shown, shown.noActionsMark()));
    EXPECT_EQ(shown.actionPreview()->style().actions.size(), 4u);
    SettingsStore::write(K::previewButtonVisibility(), PreviewElementVisibility::hidden);
    desktop.settle();
    EXPECT_TRUE(shownIn(shown, shown.actionPreview()));
    EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(shown.actionPreview()->graphicsEffect())->opacity(), 0.35);
    for (const char* id : {"previews.enabledActions", "previews.monochromeButtons", "previews.pillStyle",
                           "previews.buttonSize", "previews.buttonPosition", "previews.embedControls"})
        EXPECT_FALSE(shownIn(shown, control(QLatin1String(id)))) << id;
    // An empty list is a valid stored order and is not replaced by the default; it switches the
    // preview off, even though the visibility key still says hidden.
    SettingsStore::write(K::previewEnabledActionOrder(), std::vector<PreviewAction>{});
    desktop.settle();
    EXPECT_FALSE(shownIn(shown, shown.actionPreview()));
    EXPECT_TRUE(shownIn(shown, shown.noActionsMark()));
}

// Runs in the reride context and keeps copies of the other two orders taken beforehand, so a click
// that wrote to the wrong key would show.
TEST_F(AppearanceSettingsTest, each_context_picker_writes_its_own_order_and_follows_monochrome) {
    namespace K = SettingsKeys;
    using A = PreviewAction;
    open(PreviewContext::reride);
    PreviewActionPickerMenu* picker = view->actionPicker();
    ASSERT_TRUE(picker);
    const std::vector<A> dock = SettingsStore::read(K::previewEnabledActionOrder());
    const std::vector<A> switcher = SettingsStore::read(K::windowSwitcherPreviewEnabledActionOrder());
    SettingsStore::write(K::reridePreviewEnabledActionOrder(), std::vector<A>{A::close});
    desktop.settle();
    EXPECT_EQ(picker->summary(), QStringLiteral("1/5"));
    picker->row(A::hide)->click();
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(K::reridePreviewEnabledActionOrder()), (std::vector<A>{A::close, A::hide}));
    EXPECT_EQ(SettingsStore::read(K::previewEnabledActionOrder()), dock);
    EXPECT_EQ(SettingsStore::read(K::windowSwitcherPreviewEnabledActionOrder()), switcher);
    EXPECT_FALSE(picker->monochromeButtons());
    SettingsStore::write(K::reridePreviewMonochromeButtons(), true);
    desktop.settle();
    EXPECT_TRUE(picker->monochromeButtons());
    EXPECT_EQ(view->browserProfileSettings(), nullptr) << "dock previews only";
}

// The compact threshold's text: context, stored threshold, whether screen capture is allowed.
struct ThresholdCase {
    const char* label;
    PreviewContext context;
    // 0 turns the compact list off, 1 means it is used for any number of windows, and a larger
    // number such as 4 is the window count at which the list takes over.
    int threshold;
    // When false, the text about the missing permission replaces the threshold's own, as the last
    // case with threshold 0 shows.
    bool granted;
    const char* description;
};

class ThresholdTextTest : public testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdTextTest, reads_as_the_threshold_and_the_permission_say) {
    const ThresholdCase& c = GetParam();
    EXPECT_EQ(PreviewAppearanceSettings::compactThresholdDescription(c.context, c.threshold, c.granted),
              QString::fromUtf8(c.description));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ThresholdTextTest,
    testing::Values(
        ThresholdCase{"off", PreviewContext::dockPreview, 0, true, "Disabled - use thumbnail view when available"},
        ThresholdCase{"always", PreviewContext::altTabWindowSwitcher, 1, true, "Always use compact list mode"},
        ThresholdCase{"from_four_on_the_dock", PreviewContext::dockPreview, 4, true,
                      "Switch dock previews to compact list at 4+ windows"},
        ThresholdCase{"from_seven_in_reride", PreviewContext::reride, 7, true,
                      "Switch Reride to compact list at 7+ windows"},
        ThresholdCase{"no_capture_in_the_switcher", PreviewContext::altTabWindowSwitcher, 0, false,
                      "Screen Recording is off, so Alt-Tab uses compact mode automatically. Grant Screen Recording to "
                      "use thumbnail previews."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AppearanceSettingsTest, the_compact_section_shows_from_a_threshold_on_or_without_screen_capture) {
    namespace K = SettingsKeys;
    PreviewAppearanceSettings& shown = open(PreviewContext::dockPreview);
    EXPECT_FALSE(shownIn(shown, shown.compactSettings()));
    shown.compactThresholdSlider()->setValue(1);
    EXPECT_EQ(SettingsStore::read(K::previewCompactThreshold()), 1);
    desktop.settle();
    EXPECT_TRUE(shownIn(shown, shown.compactSettings()));
    EXPECT_EQ(shown.compactThresholdRow()->description(), QStringLiteral("Always use compact list mode"));
    SettingsStore::write(K::previewCompactThreshold(), 0);
    desktop.settle();
    EXPECT_FALSE(shownIn(shown, shown.compactSettings()));

    // The permission changes first and the view is built anew, so the second half tests what a
    // freshly opened section reads and not whether an open one follows.
    desktop.permissions().setScreenCaptureAllowed(false);
    view.reset();
    PreviewAppearanceSettings& withoutCapture = open(PreviewContext::dockPreview);
    EXPECT_TRUE(shownIn(withoutCapture, withoutCapture.compactSettings()));
    EXPECT_FALSE(withoutCapture.compactThresholdSlider()->isEnabled());
    // Without capture the slider is locked at 1 to match the compact mode in force. That is
    // display alone: the 0 in the store must survive it.
    EXPECT_EQ(withoutCapture.compactThresholdSlider()->value(), 1);
    EXPECT_EQ(SettingsStore::read(K::previewCompactThreshold()), 0) << "showing 1 stores nothing";
}

// Follows the icon size through both directions. 0 in the store means automatic; turning automatic
// off with a large item size stores 26, a later change to xSmall leaves 26 in place but makes 16
// the slider's reset value, and turning automatic on writes 0 again.
TEST_F(AppearanceSettingsTest, automatic_icon_size_off_takes_the_item_sizes_icon_and_on_gives_it_back) {
    namespace K = SettingsKeys;
    // A threshold of 2 brings the compact section into view, without which the later visibility
    // checks of the slider would fail.
    SettingsStore::write(K::windowSwitcherPreviewCompactThreshold(), 2);
    PreviewAppearanceSettings& shown = open(PreviewContext::altTabWindowSwitcher);
    auto& automatic =
        *qobject_cast<tunewell::SettingsToggle*>(control(QStringLiteral("previews.windowSwitcherCompactIconSize")));
    PreviewCompactAppearanceSettings& compact = *shown.compactSettings();
    EXPECT_TRUE(automatic.isChecked());
    EXPECT_FALSE(shownIn(shown, &compact.iconSizeSlider()));
    SettingsStore::write(K::windowSwitcherPreviewCompactItemSize(), PreviewCompactItemSize::large);
    desktop.settle();
    automatic.click();
    desktop.settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::windowSwitcherPreviewCompactIconSize()), 26);
    EXPECT_TRUE(shownIn(shown, &compact.iconSizeSlider()));
    EXPECT_DOUBLE_EQ(compact.iconSizeSlider().value(), 26);
    // A new item size keeps the stored size; only the reset follows it.
    SettingsStore::write(K::windowSwitcherPreviewCompactItemSize(), PreviewCompactItemSize::xSmall);
    desktop.settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::windowSwitcherPreviewCompactIconSize()), 26);
    EXPECT_EQ(compact.iconSizeSlider().defaultValue(), 16.0);
    automatic.click();
    desktop.settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::windowSwitcherPreviewCompactIconSize()), 0);
    EXPECT_FALSE(shownIn(shown, &compact.iconSizeSlider()));
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::previewCompactIconSize()), 0);
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::reridePreviewCompactIconSize()), 0);
}

// ---- the dock-preview section and page ----

class DockPreviewSettingsTest : public AppearanceSettingsTest {
protected:
    // The section takes a factory for the widget it inserts, here a plain label; tests reach it
    // again as insertedContent(). The view of the base class stays empty unless a test calls
    // open().
    DockPreviewSettings& openSection() {
        section = std::make_unique<DockPreviewSettings>([] { return new QLabel(QStringLiteral("inserted")); });
        section->resize(700, 1600);
        section->show();
        desktop.settle();
        return *section;
    }
    bool shows(const char* id) const { return section->showsRow(section->control(QLatin1String(id))); }
    std::unique_ptr<DockPreviewSettings> section;
};

// Starts with previews off, which is the default as nothing is written first. Turning them on from
// outside has to bring the rows into the open section, and the link's title then changes with
// hoverToActivate.
TEST_F(DockPreviewSettingsTest, off_shows_the_switch_and_the_inserted_content_and_on_brings_the_rest) {
    namespace K = SettingsKeys;
    DockPreviewSettings& shown = openSection();
    EXPECT_TRUE(shows("previews.enableWindowPreviews"));
    EXPECT_TRUE(shown.showsRow(shown.insertedContent()));
    EXPECT_FALSE(shown.showsRow(&shown.hoverLink()));
    EXPECT_FALSE(shown.showsRow(&shown.windowsShown()));
    EXPECT_FALSE(shown.showsRow(&shown.previewCard()));
    SettingsStore::write(K::enableWindowPreviews(), true);
    desktop.settle();
    EXPECT_TRUE(shown.showsRow(&shown.hoverLink()));
    EXPECT_TRUE(shown.showsRow(&shown.windowsShown()));
    EXPECT_TRUE(shown.showsRow(&shown.previewCard()));
    EXPECT_EQ(shown.hoverLink().title(), QStringLiteral("Want previews to open on hover? Set up Activate on Hover"));
    SettingsStore::write(K::hoverToActivate(), true);
    desktop.settle();
    EXPECT_EQ(shown.hoverLink().title(),
              QString::fromUtf8("Activate on Hover is on \u2014 icons open previews on hover. Adjust it"));
}

// A row that comes and goes with another setting.
struct DependentCase {
    const char* id;
    std::function<void()> hide;
    std::function<void()> show;
};

TEST_F(DockPreviewSettingsTest, dependent_rows_follow_the_settings_they_depend_on_and_keep_their_values) {
    namespace K = SettingsKeys;
    SettingsStore::write(K::enableWindowPreviews(), true);
    // This value is compared at the end, after the delay row has gone and come back, to show that
    // hiding a row does not reset its setting.
    SettingsStore::write(K::previewHoverActionDelay(), 0.7);
    openSection();
    // Both groups are unfolded first, so that a missing row can be put down to its setting and not
    // to a folded group.
    section->windowsShown().setExpanded(true, false);
    section->previewCard().setExpanded(true, false);
    desktop.settle();
    const DependentCase cases[] = {
        {"previews.dockPreviewMinimizedHiddenLabels",
         [] { SettingsStore::write(K::dockPreviewIncludeHiddenWindows(), false); },
         [] { SettingsStore::write(K::dockPreviewIncludeHiddenWindows(), true); }},
        {"previews.dockShowProcessStats", [] { SettingsStore::write(K::previewShowAppName(), false); },
         [] { SettingsStore::write(K::previewShowAppName(), true); }},
        {"previews.hoverActionDelay", [] { SettingsStore::write(K::previewHoverAction(), PreviewHoverAction::none); },
         [] { SettingsStore::write(K::previewHoverAction(), PreviewHoverAction::previewFullSize); }},
        {"previews.fullSizeDimPanel", [] { SettingsStore::write(K::previewHoverAction(), PreviewHoverAction::none); },
         [] { SettingsStore::write(K::previewHoverAction(), PreviewHoverAction::previewFullSize); }},
    };
    for (const DependentCase& c : cases) {
        SCOPED_TRACE(c.id);
        c.hide();
        desktop.settle();
        EXPECT_FALSE(shows(c.id));
        c.show();
        desktop.settle();
        EXPECT_TRUE(shows(c.id));
    }
    EXPECT_DOUBLE_EQ(
        qobject_cast<tunewell::SettingsCGFloatSlider*>(section->control(QStringLiteral("previews.hoverActionDelay")))
            ->value(),
        0.7);
    for (const char* always : {"previews.windowPreviewSortReversed", "previews.windowPreviewKeepFocusedFirst"})
        EXPECT_TRUE(shows(always)) << always;
}

TEST_F(DockPreviewSettingsTest, max_preview_rows_shows_the_stored_number_and_writes_whole_rows) {
    namespace K = SettingsKeys;
    SettingsStore::write(K::enableWindowPreviews(), true);
    DockPreviewSettings& shown = openSection();
    EXPECT_EQ(shown.maxRowsValue().text(), QStringLiteral("3"));
    EXPECT_EQ(shown.maxRowsSlider().minimum(), 1);
    EXPECT_EQ(shown.maxRowsSlider().maximum(), 8);
    shown.maxRowsSlider().setValue(7);
    EXPECT_EQ(SettingsStore::read(K::previewMaxGridRows()), 7);
    desktop.settle();
    EXPECT_EQ(shown.maxRowsValue().text(), QStringLiteral("7"));
}

// Two appearance sections share the page and the dock context. One sits inside the dock section
// and runs as the live preview, the other stands outside and carries the settings, so ancestry
// decides which mode is expected.
TEST_F(DockPreviewSettingsTest, the_window_previews_page_shows_the_dock_section_then_the_dock_appearance) {
    PreviewsSettingsPage page(PreviewsSettingsPage::Pane::dockPreviews, &service, &desktop.platform());
    page.resize(760, 900);
    page.show();
    desktop.settle();
    auto* dock = page.findChild<DockPreviewSettings*>();
    ASSERT_NE(dock, nullptr);
    const QList<PreviewAppearanceSettings*> appearances = page.findChildren<PreviewAppearanceSettings*>();
    ASSERT_EQ(appearances.size(), 2);
    for (const PreviewAppearanceSettings* appearance : appearances) {
        EXPECT_EQ(appearance->context(), PreviewContext::dockPreview);
        const bool inside = dock->isAncestorOf(appearance);
        EXPECT_EQ(appearance->mode(), inside ? PreviewAppearanceSettings::ContentMode::livePreview
                                             : PreviewAppearanceSettings::ContentMode::settings);
    }
    EXPECT_EQ(page.findChild<PreviewSharedAppearanceSettings*>(), nullptr);
    EXPECT_EQ(page.findChild<PreviewExcludedAppsSection*>(), nullptr);
}

// ---- the window switcher section and page ----

class SwitcherSettingsTest : public AppearanceSettingsTest {
protected:
    // Besides the inserted widget the section gets the simulated displays, from which the
    // pinned-screen list is filled. Both groups are unfolded before the settle, so the tests can
    // look at the rows in them directly.
    WindowSwitcherPreviewSettings& openSection() {
        section = std::make_unique<WindowSwitcherPreviewSettings>([] { return new QLabel(QStringLiteral("inserted")); },
                                                                  &desktop.platform().displays());
        section->resize(700, 2000);
        section->show();
        section->windowsShown().setExpanded(true, false);
        section->placementAndLayout().setExpanded(true, false);
        desktop.settle();
        return *section;
    }
    bool shows(const char* id) const { return section->showsRow(section->control(QLatin1String(id))); }
    tunewell::SettingsToggle& toggle(const char* id) const {
        return *qobject_cast<tunewell::SettingsToggle*>(section->control(QLatin1String(id)));
    }
    std::unique_ptr<WindowSwitcherPreviewSettings> section;
};

TEST_F(SwitcherSettingsTest, off_shows_the_switch_and_the_inserted_content_and_on_brings_the_rest) {
    namespace K = SettingsKeys;
    WindowSwitcherPreviewSettings& shown = openSection();
    EXPECT_TRUE(shows("previews.altTabWindowSwitcher"));
    EXPECT_TRUE(shown.showsRow(shown.insertedContent()));
    for (const QWidget* hidden : std::initializer_list<const QWidget*>{
             shown.control(QStringLiteral("previews.windowSwitcherTiming")), &shown.keyboardLink(),
             &shown.windowsShown(), &shown.placementAndLayout()})
        EXPECT_FALSE(shown.showsRow(hidden));
    SettingsStore::write(K::enableAltTabWindowSwitcher(), true);
    desktop.settle();
    EXPECT_TRUE(shows("previews.windowSwitcherTiming"));
    EXPECT_TRUE(shown.showsRow(&shown.keyboardLink()));
    EXPECT_TRUE(shown.showsRow(&shown.windowsShown()));
    EXPECT_TRUE(shown.showsRow(&shown.placementAndLayout()));
    EXPECT_EQ(shown.keyboardLink().title(),
              QStringLiteral("Want Super-Tab instead of Alt-Tab? Customize the switcher keybind"));
    SettingsStore::write(K::keyboardInitializerModifier(), KeyboardInitializerModifier::command);
    desktop.settle();
    EXPECT_EQ(shown.keyboardLink().title(), QStringLiteral("Using Super-Tab. Customize the switcher keybind"));
}

// A row of the switcher section that comes and goes with another setting, and the value it holds meanwhile.
struct SwitcherDependentCase {
    const char* name;
    // Finds the row in an opened section. A function is needed as the table exists before a
    // section does, and some rows have an id while others are reached through an accessor or by
    // their title.
    std::function<QWidget*(const WindowSwitcherPreviewSettings&)> row;
    std::function<void()> hide;
    std::function<void()> show;
    // Gives the row a value of its own before the section opens; none for rows that hold no setting.
    std::function<void()> keep;
    // The value is still stored, and the row shows it, once it is back.
    std::function<bool(const WindowSwitcherPreviewSettings&)> kept;
};

void PrintTo(const SwitcherDependentCase& c, std::ostream* os) {
    *os << c.name;
}

class SwitcherDependentRowsTest : public SwitcherSettingsTest,
                                  public testing::WithParamInterface<SwitcherDependentCase> {};

// Turns the switcher on first, as the section's other rows depend on it. The case's show step and
// own value are stored before opening, so the row starts visible and hiding it is a real change.
TEST_P(SwitcherDependentRowsTest, a_row_follows_the_setting_it_depends_on_and_keeps_its_value_while_hidden) {
    SettingsStore::write(Keys::enableAltTabWindowSwitcher(), true);
    const SwitcherDependentCase& c = GetParam();
    c.show();
    if (c.keep) c.keep();
    WindowSwitcherPreviewSettings& shown = openSection();
    QWidget* row = c.row(shown);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(shown.showsRow(row));
    c.hide();
    desktop.settle();
    EXPECT_FALSE(shown.showsRow(c.row(shown)));
    c.show();
    desktop.settle();
    EXPECT_TRUE(shown.showsRow(c.row(shown)));
    // An empty function means there is nothing to compare for this case; calling it would throw
    // std::bad_function_call.
    if (c.kept) {
        EXPECT_TRUE(c.kept(shown));
    }
}

// Makes a step that writes later, when called. The key is captured by reference and has to outlive
// the step, while the value is copied in. Nothing touches the store at the time the table is
// built, before a fixture has set up its temporary store.
template <typename Key, typename Value>
std::function<void()> writing(const Key& key, Value value) {
    return [&key, value] { SettingsStore::write(key, value); };
}

std::function<QWidget*(const WindowSwitcherPreviewSettings&)> controlRow(const char* id) {
    return [id](const WindowSwitcherPreviewSettings& section) { return section.control(QLatin1String(id)); };
}

// A toggle row that kept `on` in its setting and shows it.
std::function<bool(const WindowSwitcherPreviewSettings&)> toggleKept(const char* id,
                                                                     const SettingsKey<bool>& key, bool on) {
    // Compares the store and the widget with the same expected value, so a toggle that shows the
    // right state over a wrong key, or the reverse, fails. A missing or different widget gives
    // false instead of crashing.
    return [id, &key, on](const WindowSwitcherPreviewSettings& section) {
        const auto* toggle = qobject_cast<const tunewell::SettingsToggle*>(section.control(QLatin1String(id)));
        return SettingsStore::read(key) == on && toggle && toggle->isChecked() == on;
    };
}

QWidget* searchTriggerLink(const WindowSwitcherPreviewSettings& section) {
    // The link is recognised by its full title instead of a search id; a changed wording gives
    // null and fails the test's first assertion.
    for (SettingsRelatedLink* link : section.findChildren<SettingsRelatedLink*>())
        if (link->title() == QStringLiteral("Want a different search trigger key? Customize the keybind")) return link;
    return nullptr;
}

const auto switcherOff = writing(Keys::enableAltTabWindowSwitcher(), false);
const auto switcherOn = writing(Keys::enableAltTabWindowSwitcher(), true);
const auto searchOff = writing(Keys::windowSwitcherSearchEnabled(), false);
const auto searchOn = writing(Keys::windowSwitcherSearchEnabled(), true);
const auto headerOff = writing(Keys::windowSwitcherShowAppHeader(), false);
const auto headerOn = writing(Keys::windowSwitcherShowAppHeader(), true);

// Each case names a row, the write that hides it and the write that brings it back, then
// optionally a value stored beforehand and a check that it survived. The conditions covered are
// the switcher, the search, the app header, hidden windows, the icon size and the placement; the
// last-focused setting appears under two of them, first as content of a whole group.
INSTANTIATE_TEST_SUITE_P(
    Rules, SwitcherDependentRowsTest,
    testing::Values(
        SwitcherDependentCase{"timing_with_the_switcher", controlRow("previews.windowSwitcherTiming"), switcherOff,
                              switcherOn,
                              writing(Keys::windowSwitcherPreviewTiming(), WindowSwitcherPreviewTiming::immediate),
                              [](const WindowSwitcherPreviewSettings&) {
                                  return SettingsStore::read(Keys::windowSwitcherPreviewTiming()) ==
                                         WindowSwitcherPreviewTiming::immediate;
                              }},
        SwitcherDependentCase{"keyboard_link_with_the_switcher",
                              [](const WindowSwitcherPreviewSettings& s) -> QWidget* { return &s.keyboardLink(); },
                              switcherOff, switcherOn, {}, {}},
        SwitcherDependentCase{"windows_shown_with_the_switcher",
                              [](const WindowSwitcherPreviewSettings& s) -> QWidget* { return &s.windowsShown(); },
                              switcherOff, switcherOn,
                              writing(Keys::windowSwitcherShowLastFocused(), true),
                              toggleKept("previews.windowSwitcherShowLastFocused",
                                         Keys::windowSwitcherShowLastFocused(), true)},
        SwitcherDependentCase{"placement_and_layout_with_the_switcher",
                              [](const WindowSwitcherPreviewSettings& s) -> QWidget* {
                                  return &s.placementAndLayout();
                              },
                              switcherOff, switcherOn, {}, {}},
        SwitcherDependentCase{"mark_hidden_with_hidden_windows",
                              controlRow("previews.windowSwitcherMinimizedHiddenLabels"),
                              writing(Keys::windowSwitcherIncludeHiddenWindows(), false),
                              writing(Keys::windowSwitcherIncludeHiddenWindows(), true),
                              writing(Keys::windowSwitcherShowMinimizedHiddenLabels(), false),
                              toggleKept("previews.windowSwitcherMinimizedHiddenLabels",
                                         Keys::windowSwitcherShowMinimizedHiddenLabels(), false)},
        SwitcherDependentCase{"search_trigger_link_with_search", searchTriggerLink, searchOff, searchOn, {}, {}},
        SwitcherDependentCase{"fuzziness_with_search", controlRow("previews.windowSwitcherSearchFuzziness"), searchOff,
                              searchOn, writing(Keys::windowSwitcherSearchFuzziness(), 4),
                              [](const WindowSwitcherPreviewSettings& s) {
                                  // The level 4 has to agree in three places: the store, the
                                  // slider and the number shown as text.
                                  return SettingsStore::read(Keys::windowSwitcherSearchFuzziness()) == 4 &&
                                         s.fuzzinessSlider().value() == 4 &&
                                         s.fuzzinessValue().text() == QStringLiteral("4");
                              }},
        SwitcherDependentCase{"focus_search_with_search", controlRow("previews.windowSwitcherFocusSearchOnOpen"),
                              searchOff, searchOn, writing(Keys::windowSwitcherFocusSearchOnOpen(), true),
                              toggleKept("previews.windowSwitcherFocusSearchOnOpen",
                                         Keys::windowSwitcherFocusSearchOnOpen(), true)},
        SwitcherDependentCase{"automatic_icon_size_with_the_app_header",
                              controlRow("previews.windowSwitcherAppIconSize"), headerOff, headerOn, {}, {}},
        SwitcherDependentCase{"icon_size_slider_with_the_app_header",
                              [](const WindowSwitcherPreviewSettings& s) { return &s.appIconSizeSlider(); },
                              headerOff, headerOn, writing(Keys::windowSwitcherAppIconSize(), 40.0),
                              [](const WindowSwitcherPreviewSettings& s) {
                                  // 40 serves two ends here. It is the value to be kept, and being
                                  // other than 0 it switches automatic sizing off, without which
                                  // the slider would stay hidden even with the app header on.
                                  return SettingsStore::read(Keys::windowSwitcherAppIconSize()) == 40 &&
                                         qobject_cast<tunewell::SettingsCGFloatSlider*>(&s.appIconSizeSlider())
                                                 ->value() == 40;
                              }},
        SwitcherDependentCase{"last_focused_with_the_app_header", controlRow("previews.windowSwitcherShowLastFocused"),
                              headerOff, headerOn, writing(Keys::windowSwitcherShowLastFocused(), true),
                              toggleKept("previews.windowSwitcherShowLastFocused",
                                         Keys::windowSwitcherShowLastFocused(), true)},
        SwitcherDependentCase{"icon_size_slider_with_a_manual_size",
                              [](const WindowSwitcherPreviewSettings& s) { return &s.appIconSizeSlider(); },
                              writing(Keys::windowSwitcherAppIconSize(), 0.0),
                              writing(Keys::windowSwitcherAppIconSize(), 40.0), {}, {}},
        SwitcherDependentCase{"pinned_screen_with_pinned_placement",
                              [](const WindowSwitcherPreviewSettings& s) { return &s.pinnedScreenRow(); },
                              writing(Keys::windowSwitcherPlacementStrategy(),
                                      PreviewPanelPlacementStrategy::screenWithMouse),
                              writing(Keys::windowSwitcherPlacementStrategy(),
                                      PreviewPanelPlacementStrategy::pinnedToScreen),
                              writing(Keys::windowSwitcherPinnedScreenIdentifier(), QStringLiteral("screen-elsewhere")),
                              [](const WindowSwitcherPreviewSettings&) {
                                  // The stored identifier matches no display, as the case adds
                                  // none. It has to stay as it is through hiding and showing, so
                                  // the row must not replace it with a screen that exists.
                                  return SettingsStore::read(Keys::windowSwitcherPinnedScreenIdentifier()) ==
                                         QStringLiteral("screen-elsewhere");
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherSettingsTest, search_fuzziness_reads_level_3_by_default_and_stores_the_sliders_level) {
    namespace K = SettingsKeys;
    SettingsStore::write(K::enableAltTabWindowSwitcher(), true);
    SettingsStore::write(K::windowSwitcherSearchEnabled(), true);
    WindowSwitcherPreviewSettings& shown = openSection();
    EXPECT_EQ(shown.fuzzinessValue().text(), QStringLiteral("3"));
    EXPECT_EQ(shown.fuzzinessSlider().minimum(), 1);
    EXPECT_EQ(shown.fuzzinessSlider().maximum(), 5);
    shown.fuzzinessSlider().setValue(5);
    EXPECT_EQ(SettingsStore::read(K::windowSwitcherSearchFuzziness()), 5);
}

// The one double key holds both states: 0 stands for automatic and a positive number is the size.
// Turning automatic off starts from 34, and turning it back on writes 0, so the store no longer
// holds the manual size.
TEST_F(SwitcherSettingsTest, automatic_icon_size_off_stores_34_and_on_stores_0) {
    namespace K = SettingsKeys;
    SettingsStore::write(K::enableAltTabWindowSwitcher(), true);
    WindowSwitcherPreviewSettings& shown = openSection();
    tunewell::SettingsToggle& automatic = toggle("previews.windowSwitcherAppIconSize");
    EXPECT_TRUE(automatic.isChecked());
    EXPECT_FALSE(shown.showsRow(&shown.appIconSizeSlider()));
    automatic.click();
    desktop.settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::windowSwitcherAppIconSize()), 34);
    EXPECT_TRUE(shown.showsRow(&shown.appIconSizeSlider()));
    EXPECT_DOUBLE_EQ(qobject_cast<tunewell::SettingsCGFloatSlider*>(&shown.appIconSizeSlider())->value(), 34);
    automatic.click();
    desktop.settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::windowSwitcherAppIconSize()), 0);
    EXPECT_FALSE(shown.showsRow(&shown.appIconSizeSlider()));
}

// The limit counts columns or rows depending on the scroll direction, so the title changes with
// it. By default it reads "Max Columns" with 8; after the switch to horizontal it reads "Max
// Rows", and a stored 0 is shown as "Automatic".
TEST_F(SwitcherSettingsTest, the_grid_row_is_named_after_the_direction_and_reads_automatic_at_zero) {
    namespace K = SettingsKeys;
    SettingsStore::write(K::enableAltTabWindowSwitcher(), true);
    WindowSwitcherPreviewSettings& shown = openSection();
    EXPECT_EQ(shown.gridTracksRow().title(), QStringLiteral("Max Columns"));
    EXPECT_EQ(shown.gridTracksRow().description(), QStringLiteral("8"));
    SettingsStore::write(K::windowSwitcherScrollDirection(), PreviewPanelScrollDirection::horizontal);
    shown.gridTracksSlider().setValue(0);
    desktop.settle();
    EXPECT_EQ(SettingsStore::read(K::windowSwitcherMaxGridTracks()), 0);
    EXPECT_EQ(shown.gridTracksRow().title(), QStringLiteral("Max Rows"));
    EXPECT_EQ(shown.gridTracksRow().description(), QStringLiteral("Automatic"));
}

// Index 0 addresses the horizontal offset, as the key read after the slide shows. The reset button
// is enabled while there is something to reset: disabled at 0, enabled at 30.
TEST_F(SwitcherSettingsTest, an_offset_row_shows_its_percentage_and_resets_to_zero) {
    namespace K = SettingsKeys;
    SettingsStore::write(K::enableAltTabWindowSwitcher(), true);
    WindowSwitcherPreviewSettings& shown = openSection();
    EXPECT_EQ(shown.offsetValue(0).text(), QStringLiteral("0%"));
    EXPECT_FALSE(shown.offsetReset(0).isEnabled());
    shown.offsetSlider(0).setValue(30);
    desktop.settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::windowSwitcherHorizontalOffsetPercent()), 30);
    EXPECT_EQ(shown.offsetValue(0).text(), QStringLiteral("30%"));
    EXPECT_TRUE(shown.offsetReset(0).isEnabled());
    shown.offsetReset(0).click();
    desktop.settle();
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::windowSwitcherHorizontalOffsetPercent()), 0);
    EXPECT_DOUBLE_EQ(SettingsStore::read(K::windowSwitcherVerticalOffsetPercent()), 0);
    EXPECT_EQ(WindowSwitcherPreviewSettings::offsetText(25), QStringLiteral("25%"));
    // The text carries no decimals, and -12.5 is rounded away from zero, giving 13 and not 12.
    EXPECT_EQ(WindowSwitcherPreviewSettings::offsetText(-12.5), QStringLiteral("-13%"));
    // The text follows the default locale. Turkish puts the percent sign ahead of the number and
    // behind the minus sign, so -12.5 becomes -%13; a text built by appending the sign would fail
    // here.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(WindowSwitcherPreviewSettings::offsetText(25), QStringLiteral("%25"));
    EXPECT_EQ(WindowSwitcherPreviewSettings::offsetText(-12.5), QStringLiteral("-%13"));
    // The default locale belongs to the whole process, so it is put to C again for the tests that
    // run afterwards.
    QLocale::setDefault(QLocale::c());
}

TEST_F(SwitcherSettingsTest, a_vanished_pinned_screen_leaves_no_choice_and_its_identifier_stored) {
    namespace K = SettingsKeys;
    // The displays are added before the section opens; with these two the list has two entries, so
    // the simulated desktop brings none of its own.
    desktop.addDisplay(
        {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
    desktop.addDisplay({.name = QStringLiteral("External"), .frame = {1440, 0, 1920, 1080}, .displayID = 2});
    SettingsStore::write(K::enableAltTabWindowSwitcher(), true);
    WindowSwitcherPreviewSettings& shown = openSection();
    EXPECT_FALSE(shown.showsRow(&shown.pinnedScreenRow()));
    SettingsStore::write(K::windowSwitcherPlacementStrategy(), PreviewPanelPlacementStrategy::pinnedToScreen);
    desktop.settle();
    EXPECT_TRUE(shown.showsRow(&shown.pinnedScreenRow()));
    ASSERT_EQ(shown.pinnedScreen().count(), 2);
    EXPECT_EQ(shown.pinnedScreen().currentIndex(), -1) << "nothing is pinned yet";
    EXPECT_TRUE(SettingsStore::read(K::windowSwitcherPinnedScreenIdentifier()).isEmpty()) << "showing stores nothing";
    shown.pinnedScreen().setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which QComboBox reserves for user actions, so
    // the test sends it to have the choice stored.
    Q_EMIT shown.pinnedScreen().activated(1);
    const QString external = SettingsStore::read(K::windowSwitcherPinnedScreenIdentifier());
    EXPECT_EQ(external, shown.pinnedScreen().itemData(1).toString());
    desktop.displays().removeDisplay(QStringLiteral("External"));
    desktop.settle();
    EXPECT_EQ(shown.pinnedScreen().count(), 1);
    EXPECT_EQ(shown.pinnedScreen().currentIndex(), -1);
    // The entry is gone from the list but the identifier stays in the store, so the pin is not
    // lost together with the screen.
    EXPECT_EQ(SettingsStore::read(K::windowSwitcherPinnedScreenIdentifier()), external);
}

// The switcher section and the dock section each have a row for the same key. Clicking in one has
// to check the toggle in the other, which exists before the click and gets the change through the
// store.
TEST_F(SwitcherSettingsTest, both_center_mouse_rows_edit_the_one_setting) {
    namespace K = SettingsKeys;
    SettingsStore::write(K::enableAltTabWindowSwitcher(), true);
    SettingsStore::write(K::enableWindowPreviews(), true);
    openSection();
    DockPreviewSettings dock([] { return new QWidget; });
    toggle("previews.windowSwitcherCenterMouseInFocusedWindow").click();
    desktop.settle();
    EXPECT_TRUE(SettingsStore::read(K::centerMouseInFocusedWindow()));
    EXPECT_TRUE(
        qobject_cast<tunewell::SettingsToggle*>(dock.control(QStringLiteral("previews.centerMouseInFocusedWindow")))
            ->isChecked());
}

// Mirrors the dock page: two appearance sections of the switcher's context, the live preview
// inside the switcher section and the settings outside it. The closing checks make sure that
// neither the dock section nor the shared settings have slipped into this pane.
TEST_F(SwitcherSettingsTest, the_window_switcher_page_shows_the_switcher_section_then_the_switcher_appearance) {
    PreviewsSettingsPage page(PreviewsSettingsPage::Pane::windowSwitcher, &service, &desktop.platform());
    page.resize(760, 900);
    page.show();
    desktop.settle();
    auto* switcher = page.findChild<WindowSwitcherPreviewSettings*>();
    ASSERT_NE(switcher, nullptr);
    const QList<PreviewAppearanceSettings*> appearances = page.findChildren<PreviewAppearanceSettings*>();
    ASSERT_EQ(appearances.size(), 2);
    for (const PreviewAppearanceSettings* appearance : appearances) {
        EXPECT_EQ(appearance->context(), PreviewContext::altTabWindowSwitcher);
        EXPECT_EQ(appearance->mode(), switcher->isAncestorOf(appearance)
                                          ? PreviewAppearanceSettings::ContentMode::livePreview
                                          : PreviewAppearanceSettings::ContentMode::settings);
    }
    EXPECT_EQ(page.findChild<DockPreviewSettings*>(), nullptr);
    EXPECT_EQ(page.findChild<PreviewSharedAppearanceSettings*>(), nullptr);
}

} // namespace
} // namespace quayline
