/*
 * Builds either the live mock panel or the controls for one preview context, and ties each control
 * to that context's settings key. ContextKeys picks the keys, AppearanceBindings makes most of the
 * rows, and refresh callbacks copy stored values into the widgets made by hand here. Data runs in
 * a circle: a control writes its key, and a refresh redraws from the store. The handmade widgets
 * must therefore tell a user's move from a refresh, or a refresh would store what it merely shows.
 * The action order is the one value the block also corrects in the store by itself.
 */
#include "settingswindow/PreviewAppearanceSettings.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "model/WindowAction.h"
#include "paneforge/SystemPermissions.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settingswindow/PreviewAppearanceActionPreview.h"
#include "settingswindow/PreviewAppearanceLivePreview.h"
#include "settingswindow/PreviewCompactAppearanceSettings.h"
#include "settingswindow/PreviewContextKey.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

// The comment is passed as Qt's disambiguation, so it is part of the lookup and not just a note
// for translators: rewording it can lose an existing translation. The same English text may carry
// different comments, as "Preview" and "Visibility" style labels need.
QString text(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}
QString title(const char* english) {
    return text(english, "Settings control title");
}
QString described(const char* english) {
    return text(english, "Settings control description");
}

// The keys of one context's card settings.
struct ContextKeys {
    // The members are references, so a ContextKeys copies no key and can be made afresh wherever
    // one is needed. Their order must match the initializer in of(): several neighbours have the
    // same type, for instance monochromeButtons and buttonPillStyle, and a swap of those would
    // compile and bind the wrong setting.
    const SettingsKey<bool>& showTitle;
    const SettingsKey<PreviewElementVisibility>& titleVisibility;
    const SettingsKey<PreviewElementPosition>& titlePosition;
    const SettingsKey<bool>& titlePillStyle;
    const SettingsKey<PreviewElementVisibility>& buttonVisibility;
    const SettingsKey<std::vector<PreviewAction>>& enabledActionOrder;
    const SettingsKey<bool>& monochromeButtons;
    const SettingsKey<bool>& buttonPillStyle;
    const SettingsKey<double>& buttonSize;
    const SettingsKey<PreviewElementPosition>& buttonPosition;
    const SettingsKey<bool>& embedControls;
    const SettingsKey<bool>& dynamicImageSizing;
    const SettingsKey<int>& compactThreshold;

    // Each entry names the dock, Alt-Tab and Reride variants in that order, and previewContextKey
    // selects by context. Code that goes through the result needs no switch of its own on the
    // context.
    static ContextKeys of(PreviewContext c) {
        return {previewContextKey(c, Keys::previewShowTitle(), Keys::windowSwitcherPreviewShowTitle(),
                                  Keys::reridePreviewShowTitle()),
                previewContextKey(c, Keys::previewTitleVisibility(), Keys::windowSwitcherPreviewTitleVisibility(),
                                  Keys::reridePreviewTitleVisibility()),
                previewContextKey(c, Keys::previewTitlePosition(), Keys::windowSwitcherPreviewTitlePosition(),
                                  Keys::reridePreviewTitlePosition()),
                previewContextKey(c, Keys::previewTitlePillStyle(), Keys::windowSwitcherPreviewTitlePillStyle(),
                                  Keys::reridePreviewTitlePillStyle()),
                previewContextKey(c, Keys::previewButtonVisibility(), Keys::windowSwitcherPreviewButtonVisibility(),
                                  Keys::reridePreviewButtonVisibility()),
                previewContextKey(c, Keys::previewEnabledActionOrder(), Keys::windowSwitcherPreviewEnabledActionOrder(),
                                  Keys::reridePreviewEnabledActionOrder()),
                previewContextKey(c, Keys::previewMonochromeButtons(), Keys::windowSwitcherPreviewMonochromeButtons(),
                                  Keys::reridePreviewMonochromeButtons()),
                previewContextKey(c, Keys::previewButtonPillStyle(), Keys::windowSwitcherPreviewButtonPillStyle(),
                                  Keys::reridePreviewButtonPillStyle()),
                previewContextKey(c, Keys::previewButtonSize(), Keys::windowSwitcherPreviewButtonSize(),
                                  Keys::reridePreviewButtonSize()),
                previewContextKey(c, Keys::previewButtonPosition(), Keys::windowSwitcherPreviewButtonPosition(),
                                  Keys::reridePreviewButtonPosition()),
                previewContextKey(c, Keys::previewEmbedControls(), Keys::windowSwitcherPreviewEmbedControls(),
                                  Keys::reridePreviewEmbedControls()),
                previewContextKey(c, Keys::previewDynamicImageSizing(), Keys::windowSwitcherPreviewDynamicImageSizing(),
                                  Keys::reridePreviewDynamicImageSizing()),
                previewContextKey(c, Keys::previewCompactThreshold(), Keys::windowSwitcherPreviewCompactThreshold(),
                                  Keys::reridePreviewCompactThreshold())};
    }
};

} // namespace

// Just one of the two contents is built, so the accessors of the other mode's parts keep returning
// null. The layout is installed before the switch because buildSettings() fetches it again through
// layout().
PreviewAppearanceSettings::PreviewAppearanceSettings(QuaylineService& quaylineService, PreviewContext context,
                                                     ContentMode mode, QWidget* parent)
    : QWidget(parent)
    , m_quaylineService(&quaylineService)
    , m_context(context)
    , m_mode(mode) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    switch (mode) {
    case ContentMode::livePreview:
        m_livePreview = new PreviewAppearanceLivePreview(context, quaylineService, this);
        rows->addWidget(m_livePreview);
        break;
    case ContentMode::settings:
        buildSettings();
        break;
    }
}

PreviewAppearanceSettings::~PreviewAppearanceSettings() = default;

// Capture permission is tested before the threshold, since without it the threshold has no say:
// even a stored 0, "Disabled", yields the text that compact mode is used. With permission, 1 and 0
// have sentences of their own, and another number is put into the context's sentence: 4 for
// Alt-Tab gives "Switch Alt-Tab to compact list at 4+ windows".
QString PreviewAppearanceSettings::compactThresholdDescription(PreviewContext context, int threshold,
                                                               bool screenCaptureGranted) {
    if (!screenCaptureGranted) {
        QString off;
        switch (context) {
        case PreviewContext::dockPreview:
            off = text("Screen Recording is off, so dock previews use compact mode automatically.",
                       "Dock preview compact threshold description");
            break;
        case PreviewContext::altTabWindowSwitcher:
            off = text("Screen Recording is off, so Alt-Tab uses compact mode automatically.",
                       "Alt-Tab compact threshold description");
            break;
        case PreviewContext::reride:
            off = text("Screen Recording is off, so Reride uses compact mode automatically.",
                       "Reride compact threshold description");
            break;
        }
        // The sentence chosen above replaces %@, so the advice to grant the permission is written
        // once for the three contexts.
        return SafeLocalizedFormat::format("%@ Grant Screen Recording to use thumbnail previews.", off);
    }
    if (threshold == 1) return text("Always use compact list mode", "Preview compact threshold description");
    if (threshold == 0)
        return text("Disabled - use thumbnail view when available", "Preview compact threshold description");
    // %lld reads a 64-bit argument, so the int is widened before it is passed on.
    const qint64 count = threshold;
    switch (context) {
    case PreviewContext::dockPreview:
        return SafeLocalizedFormat::format("Switch dock previews to compact list at %lld+ windows", count);
    case PreviewContext::altTabWindowSwitcher:
        return SafeLocalizedFormat::format("Switch Alt-Tab to compact list at %lld+ windows", count);
    // Reride leaves the switch for the return below it, which also gives the function a result on
    // every path.
    case PreviewContext::reride:
        break;
    }
    return SafeLocalizedFormat::format("Switch Reride to compact list at %lld+ windows", count);
}

// The shared permission object is asked first, because its change signal is what buildSettings()
// connects to the refresh. The platform is asked only when there is no shared object, and a
// service that is already gone counts as not granted.
bool PreviewAppearanceSettings::screenCaptureGranted() const {
    if (const paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        return shared->currentState().screenCaptureGranted;
    return m_quaylineService && m_quaylineService->platform().permissions().isScreenCaptureAllowed();
}

// Runs once, from the constructor in settings mode. The pattern repeats for each section: make the
// rows, name the keys to watch, add the refresh that draws them. bind.start() stands at the end,
// when all widgets and callbacks are in place.
void PreviewAppearanceSettings::buildSettings() {
    m_bindings = new AppearanceBindings(this);
    AppearanceBindings& bind = *m_bindings;
    const PreviewContext context = m_context;
    const ContextKeys keys = ContextKeys::of(context);
    // Takes the dock row's name and the switcher row's name and lets previewContextRowId settle
    // the id for this context. The names are plain ASCII, so the conversion to Latin-1 loses
    // nothing.
    const auto id = [context](const char* dock, const char* switcher) {
        return previewContextRowId(context, dock, switcher).toLatin1();
    };
    // The cast is unchecked and relies on the constructor having installed a QVBoxLayout. Another
    // kind of layout there would make this undefined behaviour.
    auto* rows = static_cast<QVBoxLayout*>(layout());

    auto* sizing = new tunewell::SettingsSection(text("Image Sizing", "Settings section title"));
    sizing->addRow(bind.toggle(
        keys.dynamicImageSizing, id("previews.dynamicImageSizing", "previews.windowSwitcherDynamicImageSizing"),
        title("Dynamic Image Sizing"),
        described("Size each preview card to match the window's actual aspect ratio instead of a fixed frame")));
    rows->addWidget(sizing);

    auto* compactList = new tunewell::SettingsSection(text("Compact List", "Settings section title"));
    m_threshold = new QSlider(Qt::Horizontal);
    // 0 turns the compact list off, 1 means always, and 2 to 10 are window counts. QSlider clamps
    // what it is given: a stored 15 would show as 10, while the description, made from the stored
    // value, would still say 15+.
    m_threshold->setRange(0, 10);
    m_threshold->setSingleStep(1);
    m_threshold->setPageStep(1);
    m_threshold->setMinimumWidth(160);
    // Names the key itself and not the local `keys`. The callbacks below outlive this function, so
    // they capture references like this one; a capture of `keys` by reference would dangle.
    const SettingsKey<int>& threshold = keys.compactThreshold;
    connect(m_threshold, &QSlider::valueChanged, this, [this, &threshold](int value) {
        // The slider shows at least 1 while capture is off; only the user's moves are stored.
        if (!m_threshold->isEnabled() || SettingsStore::read(threshold) == value) return;
        SettingsStore::write(threshold, value);
    });
    m_thresholdRow = new tunewell::SettingsRow(text("Compact Threshold", "Preview compact threshold setting title"),
                                               QString(), m_threshold);
    AppearanceBindings::mark(m_thresholdRow, id("previews.compactThreshold", "previews.switcherCompactThreshold"));
    compactList->addRow(m_thresholdRow);
    rows->addWidget(compactList);
    m_compact = new PreviewCompactAppearanceSettings(context);
    rows->addWidget(m_compact);
    bind.watch({&threshold});
    // Runs for a changed threshold and for a changed capture permission. With capture off and 0
    // stored, the slider shows 1 and is greyed, the compact settings are visible, and the store
    // still holds 0, so the user's choice returns once capture is granted.
    bind.onRefresh([this, &threshold, context] {
        const bool granted = screenCaptureGranted();
        const int stored = SettingsStore::read(threshold);
        m_thresholdRow->setDescription(compactThresholdDescription(context, stored, granted));
        // Must come before setValue(): the valueChanged handler ignores a disabled slider. Were it
        // still enabled when capture goes away, showing 1 for a stored 0 would write that 1 to the
        // store.
        m_threshold->setEnabled(false);
        m_threshold->setValue(granted ? stored : std::max(stored, 1));
        m_threshold->setEnabled(granted);
        // The compact list's own settings matter only if the list can appear: when capture is off,
        // or from a threshold of 1 upwards.
        m_compact->setVisible(!granted || stored > 0);
    });

    auto* windowTitle = new tunewell::SettingsSection(text("Window Title", "Settings section title"));
    // The toggle is a row of the section itself and not one of the indented rows, so it stays
    // reachable after it has hidden them.
    windowTitle->addRow(bind.toggle(keys.showTitle, id("previews.showTitle", "previews.windowSwitcherShowTitle"),
                                    title("Show Title"), described("Display the window title on each preview card")));
    QWidget* titleRows = AppearanceBindings::indented(AppearanceBindings::column(
        {bind.picker(keys.titleVisibility, id("previews.titleVisibility", "previews.windowSwitcherTitleVisibility"),
                     title("Visibility"), described("When the window title appears")),
         bind.picker(keys.titlePosition, id("previews.titlePosition", "previews.windowSwitcherTitlePosition"),
                     title("Title Position"), described("Where the window title appears")),
         bind.toggle(keys.titlePillStyle, id("previews.titlePillStyle", "previews.windowSwitcherTitlePillStyle"),
                     title("Pill Style"), described("Wrap the title in a frosted pill background"))}));
    const SettingsKey<bool>& showTitle = keys.showTitle;
    // Hiding the rows leaves their settings untouched; the earlier title choices are back when the
    // title is switched on again.
    bind.showWhen(titleRows, [&showTitle] { return SettingsStore::read(showTitle); });
    windowTitle->addRow(titleRows);
    rows->addWidget(windowTitle);

    auto* controls = new tunewell::SettingsSection(text("Window Controls", "Settings section title"));
    auto* preview = new QWidget;
    auto* previewLine = new QHBoxLayout(preview);
    previewLine->setContentsMargins(6, 6, 6, 6);
    m_actionPreview = new PreviewAppearanceActionPreview;
    auto* fade = new QGraphicsOpacityEffect(m_actionPreview);
    // The widget takes ownership of the effect. The refresh below keeps the bare pointer in its
    // capture to change the opacity later, so the effect must not be replaced on this widget.
    m_actionPreview->setGraphicsEffect(fade);
    auto* noActions = new QLabel;
    noActions->setPixmap(SymbolCatalog::icon(QStringLiteral("circle.slash"),
                                             tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph))
                             .pixmap(14, 14));
    noActions->setContentsMargins(2, 2, 2, 2);
    m_noActions = noActions;
    // At most one of the two widgets is visible after a refresh, and a hidden widget takes no room
    // in a layout, so the equal stretches centre whichever is shown.
    previewLine->addStretch(1);
    previewLine->addWidget(m_actionPreview);
    previewLine->addWidget(m_noActions);
    previewLine->addStretch(1);
    auto* previewRow = new tunewell::SettingsRow(
        text("Preview", "Settings row title for preview window controls"),
        text("Current window control appearance", "Settings row description for preview window controls"), preview);
    AppearanceBindings::mark(previewRow,
                             id("previews.windowControlsPreview", "previews.windowSwitcherWindowControlsPreview"));
    controls->addRow(previewRow);
    // Stays outside the indented rows for the same reason as the title toggle: choosing hidden
    // here removes those rows, and this picker is the way to get them back.
    controls->addRow(bind.picker(keys.buttonVisibility,
                                 id("previews.buttonVisibility", "previews.windowSwitcherButtonVisibility"),
                                 title("Visibility"), QString()));

    // Until the action picker's popover comes, a menu of every action: ticking one appends it, at most five.
    m_actionPicker = new QToolButton;
    m_actionPicker->setPopupMode(QToolButton::InstantPopup);
    m_actionPicker->setText(text("Choose Actions", "Preview action picker button"));
    auto* menu = new QMenu(m_actionPicker);
    const SettingsKey<std::vector<PreviewAction>>& order = keys.enabledActionOrder;
    // The menu holds one item per action, in the order of WindowAction::all(), and nothing else.
    // The refresh pairs items with actions by index, so a separator or an extra item would shift
    // the ticks.
    for (const WindowAction& action : WindowAction::all()) {
        QAction* item = menu->addAction(action.title());
        item->setCheckable(true);
        const PreviewAction value = action.action();
        // triggered comes from the user's activation and not from setChecked(), so the ticks set
        // by the refresh write nothing.
        connect(item, &QAction::triggered, this, [&order, value](bool on) {
            // The list is read anew at each click, then the action is erased before it may be
            // appended, which rules out duplicates and puts a newly ticked action last. From A, B,
            // C, unticking B stores A, C; ticking it again stores A, C, B. If the list is already
            // full, the new action is not added.
            std::vector<PreviewAction> chosen = WindowAction::buttonActions(SettingsStore::read(order));
            std::erase(chosen, value);
            if (on && chosen.size() < WindowAction::maximumButtonCount) chosen.push_back(value);
            SettingsStore::write(order, chosen);
        });
    }
    m_actionPicker->setMenu(menu);
    auto* enabledActions = new tunewell::SettingsRow(
        text("Enabled Actions", "Settings row title for choosing preview window actions"),
        text("Choose up to five window controls", "Settings row description for preview window actions"),
        m_actionPicker);
    AppearanceBindings::mark(enabledActions, id("previews.enabledActions", "previews.windowSwitcherEnabledActions"));
    QWidget* buttonRows = AppearanceBindings::indented(AppearanceBindings::column(
        {enabledActions,
         bind.toggle(keys.monochromeButtons,
                     id("previews.monochromeButtons", "previews.windowSwitcherMonochromeButtons"), title("Monochrome"),
                     described("Use gray buttons instead of colored")),
         bind.toggle(keys.buttonPillStyle, id("previews.pillStyle", "previews.windowSwitcherPillStyle"),
                     title("Pill Style"), described("Wrap buttons in a frosted pill background")),
         bind.slider(keys.buttonSize, id("previews.buttonSize", "previews.windowSwitcherButtonSize"),
                     title("Button Size"), described("Size of the window control buttons on preview cards"),
                     {12, 32, 1}, "%.0fpt"),
         bind.picker(keys.buttonPosition, id("previews.buttonPosition", "previews.windowSwitcherButtonPosition"),
                     title("Button Position"), described("Where window controls appear")),
         bind.toggle(keys.embedControls, id("previews.embedControls", "previews.windowSwitcherEmbedControls"),
                     title("Embed Controls"), described("Overlay controls on the preview image instead of outside"))}));
    const SettingsKey<PreviewElementVisibility>& buttonVisibility = keys.buttonVisibility;
    // The preview row and the visibility picker are not affected, so the section is never empty
    // while the buttons are hidden.
    bind.showWhen(buttonRows, [&buttonVisibility] {
        return SettingsStore::read(buttonVisibility) != PreviewElementVisibility::hidden;
    });
    controls->addRow(buttonRows);
    rows->addWidget(controls);

    const SettingsKey<bool>& monochrome = keys.monochromeButtons;
    const SettingsKey<bool>& pill = keys.buttonPillStyle;
    const SettingsKey<double>& size = keys.buttonSize;
    // These keys are what the handmade preview and the menu ticks are drawn from; a further
    // setting shown in the preview has to be listed here too.
    bind.watch({&order, &monochrome, &pill, &size, &buttonVisibility});
    bind.onRefresh([this, menu, fade, &order, &monochrome, &pill, &size, &buttonVisibility] {
        const std::vector<PreviewAction> actions = WindowAction::buttonActions(SettingsStore::read(order));
        // The sample buttons are drawn at 78 percent of the stored size: a setting of 20 gives
        // 15.6, and the slider's range of 12 to 32 becomes 9.36 to 24.96.
        m_actionPreview->setStyle({.actions = actions,
                                   .monochrome = SettingsStore::read(monochrome),
                                   .pillStyle = SettingsStore::read(pill),
                                   .buttonSize = SettingsStore::read(size) * 0.78});
        m_actionPreview->setVisible(!actions.empty());
        m_noActions->setVisible(actions.empty());
        // Hidden buttons are faded, not removed, so the user can still see how they are styled.
        fade->setOpacity(SettingsStore::read(buttonVisibility) == PreviewElementVisibility::hidden ? 0.35 : 1.0);
        const std::vector<WindowAction> all = WindowAction::all();
        const QList<QAction*> items = menu->actions();
        // Bounded by both lists, so a difference in length can't read past either end.
        for (int index = 0; index < items.size() && index < int(all.size()); ++index) {
            const bool chosen = std::find(actions.begin(), actions.end(), all[index].action()) != actions.end();
            items[index]->setChecked(chosen);
            // With the maximum chosen, the unticked items are greyed, but the ticked ones stay
            // enabled; otherwise a full list could not be shortened.
            items[index]->setEnabled(chosen || actions.size() < WindowAction::maximumButtonCount);
        }
    });
    // A new order is trimmed as it arrives; the refresh after the trim shows the trimmed one.
    bind.onRefresh([this] {
        // A block that is not visible leaves the stored order alone; showEvent() does the trim
        // when it appears.
        if (isVisible()) normalizeActionOrder();
    });

    // The badge has a single key, used directly and not through ContextKeys, so the toggle is
    // offered in the dock block and not repeated for the other contexts.
    if (context == PreviewContext::dockPreview) {
        auto* browser =
            new tunewell::SettingsSection(text("Browser Profile", "Settings section for browser profile badges"));
        browser->addRow(
            bind.toggle(Keys::showBrowserProfileBadge(), "previews.browserProfileBadge",
                        text("Show Profile Badge", "Toggle to show browser profile icon on window previews"),
                        text("Display the browser profile icon on window previews when multiple profiles are active",
                             "Description for browser profile badge toggle")));
        rows->addWidget(browser);
    }

    // The permission is no settings key, so bind.watch() can't cover it; this signal brings the
    // slider, its description and the compact settings up to date. With the bindings as receiver,
    // the connection ends when they are destroyed.
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        connect(shared, &paneforge::SystemPermissions::currentStateChanged, m_bindings, &AppearanceBindings::refresh);
    bind.start();
}

// Runs in both modes, so showing the live panel trims the stored order as well. Repeated show
// events cost a read and a comparison, as an order already trimmed is not written again.
void PreviewAppearanceSettings::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    normalizeActionOrder();
}

// Writes only when the trim changed something. The refresh calls this method and a write to the
// order can bring on another refresh, so the comparison is what lets the round come to an end.
void PreviewAppearanceSettings::normalizeActionOrder() {
    // The temporary ContextKeys is gone after this statement, but its member is itself a
    // reference, so `order` still names the key.
    const SettingsKey<std::vector<PreviewAction>>& order = ContextKeys::of(m_context).enabledActionOrder;
    const std::vector<PreviewAction> stored = SettingsStore::read(order);
    const std::vector<PreviewAction> trimmed = WindowAction::buttonActions(stored);
    if (trimmed != stored) SettingsStore::write(order, trimmed);
}

} // namespace quayline
