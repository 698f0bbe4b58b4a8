/*
 * Assembles the drawer from a leading column, which holds a search row above one replaceable page,
 * and an optional trailing column of running apps. Changes to the query, the settings, the
 * profiles or the update status end in evaluate, which picks the page, rebuilds it if needed,
 * applies the height lock and reports the measured height back to it. The lock can ask for another
 * evaluation in turn, so evaluate guards against re-entry and repeats a bounded number of times.
 * Page numbers, the expansion flags and the search results are kept in the drawer, so they outlast
 * the page views.
 */
#include "panels/control/ControlPanelDrawer.h"

#include "core/SafeLocalizedFormat.h"
#include "core/ScreenIdentity.h"
#include "core/SpringValueAnimation.h"
#include "core/UpdaterState.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/icon/DockAppSearchIcons.h"
#include "dock/icon/TooltipOverlay.h"
#include "kit/BooleanBinding.h"
#include "kit/CapsuleButton.h"
#include "kit/DockAccentColor.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelPagedRegion.h"
#include "kit/ScrollEdgeFeatherModifier.h"
#include "kit/TooltipAnchorCollector.h"
#include "model/ActionButtonConfiguration.h"
#include "model/ActionButtonKeys.h"
#include "model/ActionButtonPerformer.h"
#include "model/ControlPanelSectionKeys.h"
#include "model/DockExpansionProtocol.h"
#include "model/DockProfileManager.h"
#include "model/DrawerAppKeys.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PanelEnvironment.h"
#include "panels/control/ControlPanelActionsPage.h"
#include "panels/control/ControlPanelPinnedGrid.h"
#include "panels/control/ControlPanelPinnedSection.h"
#include "panels/control/ControlPanelQuickActionsStrip.h"
#include "panels/control/ControlPanelSearchCommands.h"
#include "panels/control/ControlPanelSearchRow.h"
#include "panels/control/ControlPanelSystemSection.h"
#include "panels/control/DockProfilesSection.h"
#include "panels/control/DrawerAppsList.h"
#include "panels/control/RunningAppsSection.h"
#include "panels/control/SystemAction.h"
#include "platform/Platform.h"
#include "services/search/AppSearchService.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr double drawerSpringResponse = 0.2;
constexpr double drawerSpringDamping = 0.85;

// Keeps this class's strings in one translation context.
QString translated(const char* text, const char* note) {
    return QCoreApplication::translate("ControlPanelDrawer", text, note);
}

} // namespace

// The quick actions reach the dock's shelf through the lower folders' protocol.
class ControlPanelDrawer::Expansion final : public DockExpansionProtocol {
public:
    explicit Expansion(DockExpansionController* controller)
        : m_controller(controller) {}
    bool isDrawerOpen() const override {
        // Only the superExpanded state counts as open; with no controller the answer is false.
        return m_controller && m_controller->state() == DockExpansionController::ExpansionState::superExpanded;
    }
    void collapse() override {
        if (m_controller) m_controller->collapse();
    }
    void expand(bool focusFileTray) override {
        if (m_controller) m_controller->expand(focusFileTray);
    }

private:
    // Becomes null when the controller is destroyed, which turns the calls above into no-ops.
    QPointer<DockExpansionController> m_controller;
};

ControlPanelDrawer::ControlPanelDrawer(Services services, ControlPanelDrawerSource source, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_source(std::move(source))
    , m_expansion(std::make_unique<Expansion>(m_source.expansionController))
    , m_heightLock([this] { return heightLockInputs(); },
                   [this](std::function<void()> step) {
                       // The lock's steps run from the event loop rather than inside the call that
                       // asked for them, and are dropped if the drawer is destroyed first.
                       QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
                   },
                   [this] { evaluate(); }) {
    // Read once: this drawer keeps the spacing it was built with, and the column margins and
    // content widths are all derived from it.
    m_spacingMetrics.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    m_spacingMetrics.isNativeMenu = false;
    m_spacingMetrics.reservesIconColumn = false;
    m_spacingMetrics.menuMaxWidth = std::nullopt;
    m_pinnedCollapsed = SettingsStore::read(SettingsKeys::controlPanelPinnedCollapsed());
    m_showDockSets = new BooleanBinding(false, this);
    // The binding says expanded while the setting says collapsed, so the value is inverted here
    // and again when it is written back.
    m_pinnedExpanded = new BooleanBinding(!m_pinnedCollapsed, this);
    connect(m_pinnedExpanded, &BooleanBinding::valueChanged, this, [this](bool expanded) {
        // The member must change before evaluate, because heightLockInputs reads it and not the
        // setting.
        m_pinnedCollapsed = !expanded;
        SettingsStore::write(SettingsKeys::controlPanelPinnedCollapsed(), !expanded);
        evaluate();
    });
    // Stays null without a platform, so its users check for that.
    if (m_services.platform) m_appSearch = std::make_unique<AppSearchService>(*m_services.platform, DockAppSearchIcons::shared());

    const double s = m_spacingMetrics.spacing;
    m_root = new QHBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    m_leading = new QWidget(this);
    m_leading->setObjectName(QStringLiteral("controlPanelLeadingColumn"));
    m_leadingLayout = new QVBoxLayout(m_leading);
    // leadingContentWidth subtracts this same margin of spacing + 2 on both sides; the two must
    // stay equal or the sections are sized for the wrong width.
    m_leadingLayout->setContentsMargins(s + 2, s + 2, s + 2, s + 2);
    m_leadingLayout->setSpacing(int(s + 2));
    m_searchRow = makeSearchRow();
    m_leadingLayout->addWidget(m_searchRow);
    // From here on, layout requests, resizes and new children of the column reach eventFilter.
    m_leading->installEventFilter(this);
    m_root->addWidget(m_leading, 0, Qt::AlignTop);
    makeNamePill();

    // Changing how wide the columns are or how the pinned apps are drawn measures the home page again.
    m_lockSettingsChanges =
        SettingsStore::changes({&SettingsKeys::controlPanelPinnedStyle(), &SettingsKeys::controlPanelLeadingWidth(),
                                &SettingsKeys::controlPanelTrailingWidth()},
                               false);
    connect(m_lockSettingsChanges.get(), &SettingsChanges::changed, this, [this] {
        // Marked before the reset, so a pass that the lock asks for meanwhile also rebuilds the
        // page.
        m_pageStale = true;
        m_heightLock.resetHeightLock();
        evaluate();
    });
    m_settingsChanges =
        SettingsStore::changes({&SettingsKeys::controlPanelSections(), &SettingsKeys::drawerApps(),
                                &SettingsKeys::drawerAppSortOrder(), &SettingsKeys::actionButtonConfiguration()},
                               false);
    // These settings change what the page contains, so it is rebuilt, but the height lock is not
    // reset as it is above.
    connect(m_settingsChanges.get(), &SettingsChanges::changed, this, [this] {
        m_pageStale = true;
        evaluate();
    });
    // Without drawer apps of their own, the pinned items are the profiles' apps.
    if (DockProfileManager* profiles = DockProfileManager::shared())
        connect(profiles, &DockProfileManager::profilesChanged, this, [this] {
            if (!DrawerAppsList::canRemove()) {
                m_pageStale = true;
                evaluate();
            }
        });
    if (UpdaterState* updates = UpdaterState::shared())
        connect(updates, &UpdaterState::updateStatusChanged, this, [this] {
            m_pageStale = true;
            evaluate();
        });
    // Has to come last: it sizes the columns, creates the first page and probes the height, for
    // which everything above must exist.
    evaluate();
}

ControlPanelDrawer::~ControlPanelDrawer() = default;

void ControlPanelDrawer::registerWith(PanelCoordinator& host, Services services) {
    // The factory holds its own copy of the services, but the pointers in it must stay valid for
    // as long as drawers can be created.
    host.registerContentFor<ControlPanelDrawerSource>(
        QString::fromLatin1(ControlPanelDrawerSource::panelKind),
        [services](const ControlPanelDrawerSource& source) { return new ControlPanelDrawer(services, source); });
}

// Widths.

double ControlPanelDrawer::leadingColumnWidth(std::optional<double> stored, ControlPanelPinnedStyle style) {
    // The default depends on the style, 320 for the grid and 300 otherwise, and a stored width
    // goes through the same clamp.
    const double width = stored.value_or(style == ControlPanelPinnedStyle::grid ? 320 : 300);
    return std::clamp(width, leadingColumnMinimumWidth, leadingColumnMaximumWidth);
}

double ControlPanelDrawer::leadingContentWidth(double columnWidth, double spacing) {
    // A column of 320 with a spacing of 6 leaves 320 − 16 = 304.
    return columnWidth - 2 * (spacing + 2);
}

double ControlPanelDrawer::trailingColumnWidth(std::optional<double> stored) {
    return std::clamp(stored.value_or(300), trailingColumnMinimumWidth, trailingColumnMaximumWidth);
}

double ControlPanelDrawer::leadingColumnWidth() const {
    return leadingColumnWidth(SettingsStore::read(SettingsKeys::controlPanelLeadingWidth()),
                              SettingsStore::read(SettingsKeys::controlPanelPinnedStyle()));
}

double ControlPanelDrawer::leadingContentWidth() const {
    return leadingContentWidth(leadingColumnWidth(), m_spacingMetrics.spacing);
}

double ControlPanelDrawer::trailingColumnWidth() const {
    return trailingColumnWidth(SettingsStore::read(SettingsKeys::controlPanelTrailingWidth()));
}

std::vector<ActionButtonItem> ControlPanelDrawer::controlPanelButtons() const {
    return SettingsStore::read(SettingsKeys::actionButtonConfiguration()).controlPanelButtons();
}

std::vector<ControlPanelSection> ControlPanelDrawer::visibleSections() const {
    return ControlPanelSection::visibleSections(SettingsStore::read(SettingsKeys::controlPanelSections()));
}

bool ControlPanelDrawer::isSectionVisible(ControlPanelSection::Kind kind) const {
    const std::vector<ControlPanelSection> sections = visibleSections();
    return std::any_of(sections.begin(), sections.end(),
                       [kind](const ControlPanelSection& section) { return section.kind == kind; });
}

std::vector<DockItem> ControlPanelDrawer::drawerItems() const {
    const DockProfileManager* profiles = DockProfileManager::shared();
    // Without a profile manager the list is worked out from no profiles.
    return DrawerAppsList::drawerItems(profiles ? profiles->profiles() : std::vector<DockProfile>{});
}

// True when quick actions are all the leading column would have to show and they do not fit its
// strip. A visible apps section without items does not count against it, and the running section
// is not asked about because it has a column of its own.
bool ControlPanelDrawer::actionsPageIsHome() const {
    using Kind = ControlPanelSection::Kind;
    const std::vector<ActionButtonItem> buttons = controlPanelButtons();
    if (!isSectionVisible(Kind::quickActions) || buttons.empty()) return false;
    if (isSectionVisible(Kind::apps) && !drawerItems().empty()) return false;
    if (isSectionVisible(Kind::system) || isSectionVisible(Kind::profiles) || isSectionVisible(Kind::power))
        return false;
    // If the strip can hold all the buttons, the ordinary home page with the strip is used
    // instead.
    return ControlPanelQuickActionsStrip::capacity(int(buttons.size()), leadingContentWidth()).overflows;
}

bool ControlPanelDrawer::showsHomeSections() const {
    return m_query.isEmpty() && !m_showsActionsPage && !actionsPageIsHome();
}

ControlPanelDrawer::Page ControlPanelDrawer::currentPage() const {
    // A query wins over the actions page, whose flag stays set meanwhile, so clearing the query
    // leads back to it.
    if (!m_query.isEmpty()) return Page::searchResults;
    if (m_showsActionsPage || actionsPageIsHome()) return Page::actionsPage;
    return Page::home;
}

// Collected afresh on each call from the settings and the drawer's state, so a caller that changes
// something must ask again.
DrawerHeightLock::Inputs ControlPanelDrawer::heightLockInputs() const {
    using Kind = ControlPanelSection::Kind;
    DrawerHeightLock::Inputs inputs;
    inputs.showsHomeSections = showsHomeSections();
    inputs.runningVisible = isSectionVisible(Kind::running);
    inputs.appsVisible = isSectionVisible(Kind::apps);
    inputs.systemVisible = isSectionVisible(Kind::system);
    inputs.profilesVisible = isSectionVisible(Kind::profiles);
    inputs.drawerItemCount = int(drawerItems().size());
    inputs.pinnedCollapsed = m_pinnedCollapsed;
    inputs.pinnedStyle = SettingsStore::read(SettingsKeys::controlPanelPinnedStyle());
    inputs.leadingContentWidth = leadingContentWidth();
    inputs.minimumDrawerHeight = DrawerHeightLock::minimumDrawerHeight(
        isSectionVisible(Kind::quickActions), int(controlPanelButtons().size()), inputs.leadingContentWidth);
    inputs.panelMaxContentHeight = PanelEnvironment::panelMaxContentHeight(this);
    return inputs;
}

// State.

void ControlPanelDrawer::setQuery(const QString& query) {
    if (query == m_query) return;
    // Stored before it is handed to the row, whose callback leads back here: the same text then
    // ends at the guard above.
    m_query = query;
    m_searchRow->setQuery(query);
    if (m_appSearch) m_appSearch->search(query, false);
    // An open results view is updated in place; if there is none yet, evaluate builds one with the
    // stored query.
    if (m_searchResultsView) m_searchResultsView->setQuery(query);
    evaluate();
}

void ControlPanelDrawer::setShowsActionsPage(bool shows) {
    if (shows == m_showsActionsPage) return;
    // The flag changes inside the animation helper, so the page that evaluate builds is the one
    // that fades in.
    withDrawerAnimation([this, shows] {
        m_showsActionsPage = shows;
        evaluate();
    });
}

// Returns whether the step was taken up: false while searching, with fewer than two pages, or
// while the pinned apps are collapsed.
bool ControlPanelDrawer::movePage(int step) {
    if (!m_query.isEmpty()) return false;
    if (m_showsActionsPage || actionsPageIsHome()) {
        const int count = m_actionsPageCount->value;
        if (count < 2) return false;
        // The ends hold: on the last of 3 pages a step of 1 stays at index 2 and still returns
        // true.
        m_actionsPage = std::clamp(m_actionsPage + step, 0, count - 1);
        // The region reads the index through its binding, so it has to be told to look again.
        if (m_actionsPageView && m_actionsPageView->region()) m_actionsPageView->region()->refresh();
        return true;
    }
    const int count = m_pinnedPageCount->value;
    // The home page's steps turn the pages of the pinned apps.
    if (count < 2 || m_pinnedCollapsed) return false;
    m_pinnedPage = std::clamp(m_pinnedPage + step, 0, count - 1);
    if (m_pinnedSection && m_pinnedSection->grid() && m_pinnedSection->grid()->region())
        m_pinnedSection->grid()->region()->refresh();
    return true;
}

bool ControlPanelDrawer::handleSearchCommand(PanelSearchTextField::Command command) {
    return ControlPanelSearchCommands::handleSearchCommand(searchCommandsDrawer(), command);
}

void ControlPanelDrawer::openSearchResult(const ControlPanelSearchResult& result) {
    ControlPanelSearchCommands::openSearchResult(searchCommandsDrawer(), result);
}

// Bundles what the search commands need as callbacks into this drawer. They capture this, so the
// bundle must not outlive the drawer; it is made anew for each command.
ControlPanelSearchCommands::Drawer ControlPanelDrawer::searchCommandsDrawer() {
    ControlPanelSearchCommands::Drawer drawer;
    drawer.platform = m_services.platform;
    drawer.query = [this] { return m_query; };
    drawer.clearQuery = [this] { setQuery({}); };
    drawer.showsActionsPage = [this] { return m_showsActionsPage; };
    drawer.leaveActionsPage = [this] { setShowsActionsPage(false); };
    drawer.movePage = [this](int step) { return movePage(step); };
    drawer.expansionController = m_expansion.get();
    drawer.quaylineService = m_source.quaylineService;
    drawer.openItem = [this](const DockItem& item) { openItem(item); };
    drawer.onDismiss = [this] { dismiss(); };
    // The same store is given to the results view, so commands and view work on one list.
    drawer.results = m_searchResults;
    return drawer;
}

std::optional<double> ControlPanelDrawer::drawerAnimationResponse() {
    // An empty result here makes withDrawerAnimation skip the fade.
    return SpringValueAnimation::scaledResponse(drawerSpringResponse);
}

void ControlPanelDrawer::withDrawerAnimation(const std::function<void()>& change) {
    // The change runs first because it may replace m_page, and the fade belongs on the new one.
    // Without a response the page simply appears at full opacity.
    change();
    const std::optional<double> response = drawerAnimationResponse();
    if (!response || !m_page) return;
    // The new page fades in on the drawer's spring.
    auto* effect = new QGraphicsOpacityEffect(m_page);
    effect->setOpacity(0);
    m_page->setGraphicsEffect(effect);
    // The page owns the effect and the effect owns the animation, so both go with the page, or
    // when a later fade installs another effect.
    auto* fade = new SpringValueAnimation(0, effect);
    connect(fade, &SpringValueAnimation::valueChanged, effect, [effect, fade](double value) {
        // The spring may run past 1, and an opacity must stay between 0 and 1.
        effect->setOpacity(std::clamp(value, 0.0, 1.0));
        // The effect is switched off rather than deleted, since deleting it would destroy the
        // animation whose signal is being handled. Once off, the page paints directly again.
        if (!fade->isMoving() && value >= 1) effect->setEnabled(false);
    });
    fade->animateTo(1, response, drawerSpringDamping);
}

void ControlPanelDrawer::dismiss() {
    if (m_source.onDismiss) m_source.onDismiss();
}

// Launches without closing the drawer; the pinned section's handler calls dismiss itself
// afterwards.
void ControlPanelDrawer::openItem(const DockItem& item) {
    ActionButtonPerformer::perform(ActionButtonAction::launchItem(item), m_expansion.get(), false);
}

std::vector<QWidget*> ControlPanelDrawer::homeViews() const {
    return m_homeViews;
}

// Evaluation.

void ControlPanelDrawer::evaluateLater() {
    // Many requests before the next turn of the event loop collapse into one evaluation.
    if (std::exchange(m_evaluateQueued, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the call, so a request made while evaluating queues another one.
            m_evaluateQueued = false;
            evaluate();
        },
        Qt::QueuedConnection);
}

// Brings the widgets in line with the current state: column width, page, running column, then
// heights. It is cheap to call when nothing changed, because the page and the running column are
// rebuilt only on a difference.
void ControlPanelDrawer::evaluate() {
    // A call from within a pass only leaves a note, and the loop below picks it up; a nested pass
    // could replace the page while the outer one is still using it.
    if (m_evaluating) {
        m_evaluateAgain = true;
        return;
    }
    m_evaluating = true;
    // A change of the lock inside a pass asks for one more; the lock settles within two.
    for (int pass = 0; pass < 4; ++pass) {
        // Cleared at the start of the pass, so whatever is set by its end was asked for during it.
        m_evaluateAgain = false;
        const DrawerHeightLock::Inputs inputs = heightLockInputs();
        // The width is set before the page is built and measured, since the natural height can
        // depend on it.
        m_leading->setFixedWidth(int(std::round(leadingColumnWidth())));
        m_leading->setMinimumHeight(int(std::ceil(inputs.minimumDrawerHeight)));

        const Page page = currentPage();
        // Only the home page can stretch to the locked height, and a change of this alone also
        // forces a rebuild, because the stretch factors are chosen while the page is built.
        const bool fills = page == Page::home && m_heightLock.usesAdjustedLockedHeight(inputs);
        if (m_pageStale || m_pageShown != page || fills != m_pageFillsHeight) {
            // Must be stored before the rebuild: makeHomePage reads it.
            m_pageFillsHeight = fills;
            rebuildPage(page);
        }

        if (!inputs.runningVisible && m_trailing) {
            // The running section is a child of this column and dies with it, so its pointer is
            // cleared too.
            delete std::exchange(m_trailing, nullptr);
            m_runningApps = nullptr;
        }
        if (inputs.runningVisible && !m_trailing) {
            m_trailing = makeRunningColumn();
            m_root->addWidget(m_trailing, 0, Qt::AlignTop);
            if (isVisible()) m_trailing->show();
        }
        m_pageStale = false;
        // Heights are applied before the probe. The probe may change the lock, which then asks for
        // another pass.
        applyHeights();
        probeHeight();
        if (!m_evaluateAgain) break;
    }
    m_evaluating = false;
}

void ControlPanelDrawer::applyHeights() {
    const DrawerHeightLock::Inputs inputs = heightLockInputs();
    if (const std::optional<double> fixed = m_heightLock.lockedFrameHeight(inputs)) {
        // Drawer and leading column get the same fixed height while the lock holds one.
        setFixedHeight(int(std::round(*fixed)));
        m_leading->setFixedHeight(int(std::round(*fixed)));
    } else {
        // A fixed height sets both the minimum and the maximum, so both have to be released here
        // or the drawer would stay at its former height.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        m_leading->setMaximumHeight(QWIDGETSIZE_MAX);
        m_leading->setMinimumHeight(int(std::ceil(inputs.minimumDrawerHeight)));
    }
    if (m_runningApps) {
        // The running column takes the drawer's height less its insets; a new size keeps what it shows.
        const double height = std::max(0.0, m_heightLock.contentMaxHeight(inputs) - 2 * (m_spacingMetrics.spacing + 2));
        const double width = trailingColumnWidth();
        // Compared with the rounded-up size, so an unchanged section is not resized on each pass.
        // A width of 300.4 is compared as 301.
        if (m_runningApps->width() != int(std::ceil(width)) || m_runningApps->height() != int(std::ceil(height)))
            m_runningApps->setSize(width, height);
    }
}

// The leading column's natural height, as its layout asks for it, within its minimum.
void ControlPanelDrawer::probeHeight() {
    // The layout's hint includes the column margins and the search row, not just the page.
    const double natural =
        std::max<double>(heightLockInputs().minimumDrawerHeight, m_leadingLayout->totalSizeHint().height());
    // The probe also records whether a height is locked, so the same height is reported again once
    // the lock is taken or dropped.
    const DrawerHeightLock::HeightLockProbe probe{natural, m_heightLock.lockedHeight().has_value()};
    // An unchanged probe is not reported twice; this is what lets the passes in evaluate come to
    // rest.
    if (m_lastProbe == probe) return;
    m_lastProbe = probe;
    m_heightLock.handleHeightProbe(probe);
}

void ControlPanelDrawer::makeNamePill() {
    // What the column's capsule buttons and quick-action cells publish, shown by the dock's name pill over them.
    m_namePillCollector = new TooltipAnchorCollector(m_leading);
    if (!m_services.platform) return;
    std::optional<platform::DisplayInfo> screen = m_source.screen;
    // The drawer's own screen is preferred, then the main display, and at last a default
    // description.
    if (!screen) screen = m_services.platform->displays().mainDisplay();
    m_namePillCanvas = new DockNodeCanvas(m_leading);
    m_namePillCanvas->setObjectName(QStringLiteral("controlPanelNamePill"));
    // The canvas covers the whole column, so it must let the mouse through or nothing beneath
    // could be clicked.
    m_namePillCanvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_namePillCanvas->setFocusPolicy(Qt::NoFocus);
    // The overlay sits in the canvas's node tree, and m_namePill merely points at it.
    m_namePill = &static_cast<TooltipOverlay&>(m_namePillCanvas->root().addChild(
        TooltipOverlay::forPanel(*m_services.platform, std::nullopt, screen.value_or(platform::DisplayInfo{}))));
    connect(m_namePillCollector, &TooltipAnchorCollector::tooltipChanged, this,
            [this](const std::optional<TooltipData>& tooltip) { m_namePill->setTooltip(tooltip); });
    placeNamePill();
}

void ControlPanelDrawer::placeNamePill() {
    // Also reached through eventFilter while the canvas is being created: it joins the column
    // before the member is assigned, and this check ends that call.
    if (!m_namePillCanvas || !m_namePill) return;
    const QSizeF size(m_leading->size());
    m_namePillCanvas->setContentSize(size);
    m_namePill->setFrame(QRectF(QPointF(0, 0), size));
    // Qt stacks newer children on top, so a page added later would cover the pill.
    m_namePillCanvas->raise();
}

bool ControlPanelDrawer::eventFilter(QObject* watched, QEvent* event) {
    // A section that grows or shrinks asks its column for a new layout: measure again once it has one.
    if (watched == m_leading && event->type() == QEvent::LayoutRequest) evaluateLater();
    // The pill covers the column and lies above whatever joins it.
    if (watched == m_leading && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        placeNamePill();
    // Events are only observed here and go on to the column as usual.
    return QWidget::eventFilter(watched, event);
}

// The panel tells its content how tall it may be only once the drawer is placed in it.
void ControlPanelDrawer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    evaluateLater();
}

void ControlPanelDrawer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden drawer stops its running search, empties the result list and gives the key focus
    // back.
    if (m_appSearch) m_appSearch->cancel();
    m_searchResults->value.clear();
    if (PanelCoordinator* host = PanelCoordinator::shared()) host->relinquishKeyFocus();
}

// Views.

void ControlPanelDrawer::rebuildPage(Page page) {
    // These point into the page that is about to go, so they are cleared before any new view is
    // made; the make functions set again those that apply.
    m_updateBanner = nullptr;
    m_pinnedSection = nullptr;
    m_actionsPageView = nullptr;
    m_quickActionsStrip = nullptr;
    // The results view lets go of its results now, since the view itself lives on until the
    // deferred deletion.
    if (m_searchResultsView) std::exchange(m_searchResultsView, nullptr)->releaseResults();
    m_powerButtons.clear();
    m_homeViews.clear();
    if (m_page) {
        // Taken out of the layout and hidden at once, so the old page no longer counts in the
        // height measured next.
        m_leadingLayout->removeWidget(m_page);
        m_page->hide();
        // Deletion is deferred because the rebuild can start from a click inside this very page,
        // such as the back row's, whose handler is still running.
        m_page->deleteLater();
    }
    switch (page) {
    case Page::searchResults:
        m_page = makeSearchResults();
        break;
    case Page::actionsPage:
        m_page = makeActionsPage();
        break;
    case Page::home:
        m_page = makeHomePage();
        break;
    }
    m_pageShown = page;
    m_leadingLayout->addWidget(m_page, 1);
    // In a shown column Qt keeps a new child hidden until a queued show, and a hidden page measures as
    // nothing: show it now so the height measured next is the page's own.
    if (m_leading->isVisible()) m_page->show();
}

ControlPanelSearchRow* ControlPanelDrawer::makeSearchRow() {
    return new ControlPanelSearchRow(
        m_query, [this](const QString& text) { setQuery(text); },
        [this](PanelSearchTextField::Command command) { return handleSearchCommand(command); }, m_leading);
}

// The results scroll inside the locked height, their ends feathered.
QWidget* ControlPanelDrawer::makeSearchResults() {
    auto* scroll = new QScrollArea(m_leading);
    scroll->setObjectName(QStringLiteral("controlPanelSearchResults"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The vertical hint is ignored, so a long result list scrolls and does not raise the column's
    // natural height.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    scroll->viewport()->setAutoFillBackground(false);
    ControlPanelSearchResults::Inputs in;
    in.query = m_query;
    in.drawerItems = drawerItems();
    in.actions = controlPanelButtons();
    in.appSearch = m_appSearch.get();
    in.quaylineService = m_source.quaylineService;
    in.fileTrayState = m_source.fileTrayState;
    in.resultsStore = m_searchResults;
    in.onOpen = [this](const ControlPanelSearchResult& result) { openSearchResult(result); };
    m_searchResultsView = new ControlPanelSearchResults(*m_services.platform, std::move(in));
    m_searchResultsView->setAutoFillBackground(false);
    // The scroll area takes ownership of the view, so deleting the page deletes both.
    scroll->setWidget(m_searchResultsView);
    new ScrollEdgeFeatherModifier(scroll, 0);
    return scroll;
}

QWidget* ControlPanelDrawer::makeActionsPage() {
    ControlPanelActionsPage::Inputs in;
    in.items = controlPanelButtons();
    in.isHome = actionsPageIsHome();
    // The index lives in the drawer, so a rebuilt page opens where the last one stood.
    in.page = {[this] { return m_actionsPage; }, [this](int page) { m_actionsPage = page; }};
    // The page writes its page count into this shared store and movePage reads it from there.
    in.pageCountStore = m_actionsPageCount;
    in.fileTrayState = m_source.fileTrayState;
    in.expansion = m_expansion.get();
    in.onDismiss = [this] { dismiss(); };
    in.onBack = [this] { setShowsActionsPage(false); };
    m_actionsPageView = new ControlPanelActionsPage(std::move(in), m_leading);
    return m_actionsPageView;
}

QWidget* ControlPanelDrawer::makeHomePage() {
    using Kind = ControlPanelSection::Kind;
    auto* home = new QWidget(m_leading);
    home->setObjectName(QStringLiteral("controlPanelHome"));
    auto* stack = new QVBoxLayout(home);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(int(m_spacingMetrics.spacing + 2));
    // Adds a view below the earlier ones, owned by the page, and records it in the order shown.
    const auto add = [&](QWidget* view, int stretch = 0) {
        view->setParent(home);
        stack->addWidget(view, stretch);
        m_homeViews.push_back(view);
    };
    if (QWidget* banner = makeUpdateBanner()) add(banner);

    const std::vector<DockItem> items = drawerItems();
    const std::vector<ActionButtonItem> buttons = controlPanelButtons();
    const double contentWidth = leadingContentWidth();
    const bool actionsHome = actionsPageIsHome();
    // The sections follow the order of the visible list; one that has nothing to show or lacks a
    // needed service is left out without a gap.
    for (const ControlPanelSection& section : visibleSections()) {
        switch (section.kind) {
        case Kind::apps: {
            if (items.empty()) break;
            ControlPanelPinnedSection::Inputs in;
            in.items = items;
            in.style = SettingsStore::read(SettingsKeys::controlPanelPinnedStyle());
            in.contentWidth = contentWidth;
            in.fillsAvailableHeight = m_pageFillsHeight;
            // The binding belongs to the drawer, so the section keeps its expanded or collapsed
            // state across rebuilds.
            in.isExpanded = m_pinnedExpanded;
            in.page = {[this] { return m_pinnedPage; }, [this](int page) { m_pinnedPage = page; }};
            in.pageCountStore = m_pinnedPageCount;
            in.canRemove = DrawerAppsList::canRemove();
            in.onLaunch = [this](const DockItem& item) {
                // Launched before dismissing, since the dismissal callback may take the drawer
                // down.
                openItem(item);
                dismiss();
            };
            in.onRemove = [](const DockItem& item) { DrawerAppsList::removeDrawerItem(item); };
            // The measured content height goes to the lock, which calls evaluate if it wants
            // another pass. The profiles and system sections report their expansion in the same
            // way.
            in.onContentHeightChange = [this](double height) { m_heightLock.setPinnedContentHeight(height); };
            if (!m_services.platform) break;
            m_pinnedSection = new ControlPanelPinnedSection(*m_services.platform, std::move(in));
            // The stretch must agree with the end of this function: either this section takes the
            // spare height or the trailing stretch does.
            add(m_pinnedSection, m_pageFillsHeight ? 1 : 0);
            break;
        }
        case Kind::running:
            // Running apps stand in the trailing column, which evaluate creates and removes.
            break;
        case Kind::profiles: {
            QString display;
            if (m_source.screen && m_services.platform)
                display = ScreenIdentity::stableIdentifier(m_services.platform->displays(), *m_source.screen);
            // The drawer owns this flag too; it starts as false and lasts through page rebuilds.
            add(new DockProfilesSection(display, m_showDockSets,
                                        [this](double height) { m_heightLock.setProfilesExpansionHeight(height); }));
            break;
        }
        case Kind::system:
            // The section is given references to all of these, so it is left out if one is null.
            if (!m_services.platform || !m_services.audioService || !m_services.volumeController) break;
            add(new ControlPanelSystemSection(
                *m_services.audioService, m_services.platform->audioHardware(), *m_services.volumeController,
                [this](double height) { m_heightLock.setSystemExpansionHeight(height); }));
            break;
        case Kind::power:
            add(makePowerRow());
            break;
        case Kind::quickActions: {
            if (buttons.empty() || actionsHome) break;
            ControlPanelQuickActionsStrip::Inputs in;
            in.items = buttons;
            in.contentWidth = contentWidth;
            in.fileTrayState = m_source.fileTrayState;
            in.expansion = m_expansion.get();
            in.onDismiss = [this] { dismiss(); };
            // Leads to the full actions page, which replaces the page this strip stands in.
            in.onShowAll = [this] { setShowsActionsPage(true); };
            m_quickActionsStrip = new ControlPanelQuickActionsStrip(std::move(in));
            add(m_quickActionsStrip);
            break;
        }
        }
    }
    // The sections stand at the top; only a pinned section that fills the locked height takes what is left.
    if (!m_pageFillsHeight) stack->addStretch(1);
    return home;
}

QWidget* ControlPanelDrawer::makePowerRow() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("controlPanelPowerRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (const SystemAction& action : SystemAction::allCases()) {
        // The confirmation is modal and the panel may close while it shows, deleting this row and its button:
        // it runs after the click, from the drawer.
        auto* button = new CapsuleButton(action.symbolName(), action.tooltip(), [this, action] {
            QMetaObject::invokeMethod(this, [this, action] { performSystemAction(action); }, Qt::QueuedConnection);
        });
        // Equal stretch gives the buttons equal shares of the row.
        layout->addWidget(button, 1);
        m_powerButtons.push_back(button);
    }
    return row;
}

// The drawer closes after the action, whether or not its confirmation was accepted, unless it went away meanwhile.
void ControlPanelDrawer::performSystemAction(SystemAction action) {
    // Turns null if the drawer is deleted during the action, so dismiss is not called on a dead
    // object.
    const QPointer<ControlPanelDrawer> self(this);
    if (platform::Platform* platform = m_services.platform) action.perform(platform->systemPower());
    if (self) dismiss();
}

QWidget* ControlPanelDrawer::makeUpdateBanner() {
    UpdaterState* updates = UpdaterState::shared();
    // Gives null unless an update is available, and the home page then starts with its sections.
    if (!updates || updates->updateStatus().kind() != UpdateStatus::Case::available) return nullptr;
    const QColor accent = dockAccentColor(palette());
    auto* badge = new QLabel(translated("Install", "Update banner install button"));
    badge->setTextFormat(Qt::PlainText);
    QFont font = badge->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    badge->setFont(font);
    // Font and margins must be set before the style sheet, because the corner radius is computed
    // from the size hint they produce.
    badge->setContentsMargins(6, 2, 6, 2);
    QColor fill = accent;
    fill.setAlphaF(0.2);
    // Half the hinted height, rounded up, makes the ends round: a height of 19 gives a radius of
    // 10.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; }")
                             .arg(accent.name(QColor::HexArgb), fill.name(QColor::HexArgb))
                             .arg(int(std::ceil(badge->sizeHint().height() / 2.0))));
    DrawerActionRow::Options options;
    options.iconSize = 22;
    options.trailing = badge;
    // The updater may go away while the banner is shown; the click then just closes the drawer.
    QPointer<UpdaterState> weak(updates);
    m_updateBanner = new DrawerActionRow(
        SafeLocalizedFormat::format("Update v%@", updates->updateStatus().version()),
        QStringLiteral("arrow.down.circle.fill"), m_spacingMetrics,
        [this, weak] {
            if (weak) weak->checkForUpdatesNow();
            dismiss();
        },
        std::move(options));
    m_updateBanner->setObjectName(QStringLiteral("controlPanelUpdateBanner"));
    return m_updateBanner;
}

QWidget* ControlPanelDrawer::makeRunningColumn() {
    const double inset = m_spacingMetrics.spacing + 2;
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("controlPanelTrailingColumn"));
    auto* layout = new QVBoxLayout(column);
    // No inset on the left, because the leading column's right margin already separates the two.
    layout->setContentsMargins(0, int(inset), int(inset), int(inset));
    layout->setSpacing(0);
    // The same sum as in applyHeights; if they differed, the section would be resized right after
    // it is made. It stops at 0 when the insets exceed the height.
    const double height = std::max(0.0, m_heightLock.contentMaxHeight(heightLockInputs()) - 2 * inset);
    m_runningApps = new RunningAppsSection(
        m_source.quaylineService, trailingColumnWidth(), height, [this] { dismiss(); }, column);
    layout->addWidget(m_runningApps, 0, Qt::AlignTop);
    return column;
}

} // namespace quayline
