/*
 * Unfolds and folds the shelf by one animated progress value between 0 and 1. A state change of
 * the expansion controller sets the value's target, a frame ticker samples it, and each changed
 * depth is announced through crossExtentChanged. The paged content is built when the shelf is
 * inserted and deleted when a close settles; it is placed from this widget's size, so it follows
 * as the owner resizes the view. Elastic stretch from the magnification coordinator lengthens the
 * content without changing the depth.
 */
#include "panels/shelf/FooterZoneExpansionView.h"

#include "core/FreedMemoryRelease.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/cells/FileTrayState.h"
#include "dock/magnification/DockFrameTicker.h"
#include "model/ShelfKeys.h"
#include "panels/shelf/FooterZonePagedContentView.h"
#include "panels/shelf/FooterZoneScrollController.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

using State = DockExpansionController::ExpansionState;

// One hook shared by all views; being a function-local static, it is created on first use. It is
// empty until setPinnedFolderPrewarm fills it.
std::function<void(const FooterZoneExpansionView::PinnedFolderPrewarm&)>& pinnedFolderPrewarm() {
    static std::function<void(const FooterZoneExpansionView::PinnedFolderPrewarm&)> prewarm;
    return prewarm;
}

constexpr double sectionLabelDepth = 22 + 3;

} // namespace

void FooterZoneExpansionView::setPinnedFolderPrewarm(std::function<void(const PinnedFolderPrewarm&)> prewarm) {
    pinnedFolderPrewarm() = std::move(prewarm);
}

FooterZoneExpansionView::FooterZoneExpansionView(const DockShelfInputs& inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs) {
    setAttribute(Qt::WA_NoSystemBackground);
    // With this view as the connection's context, Qt drops the connection when the view is
    // destroyed.
    if (DockExpansionController* controller = m_inputs.expansionController)
        connect(controller, &DockExpansionController::stateChanged, this, [this] { stateChanged(); });
    observeSettings();
    registerStretch();
    // Coming on screen: an open shelf shows fully revealed at once, a closed one waits at 0 for its opening.
    prewarmPinnedFolders();
    const bool open = m_inputs.expansionController && m_inputs.expansionController->state() == State::superExpanded;
    m_reveal.jumpTo(open ? 1 : 0);
    if (open) {
        // The pages are synced before the footer is shown, because showing it builds the content
        // from the pager.
        if (FooterZoneScrollController* pages = pager()) pages->syncPages();
        setShowFooter(true);
    }
    // The bar asks for the depth once it holds the shelf.
    m_lastDepth = crossExtent();
    // Until this is set extentChanged stays silent, so the setShowFooter call above cannot run the
    // owner's callback from inside the constructor.
    m_announcesExtent = true;
}

FooterZoneExpansionView::~FooterZoneExpansionView() {
    if (m_inputs.platform) {
        platform::Scheduler& scheduler = m_inputs.platform->scheduler();
        // The scheduled grow step captures this view as a bare pointer, so it must be cancelled
        // before the view goes.
        for (const auto& work : {m_growWork, m_closeWork})
            if (work) scheduler.cancel(*work);
    }
    if (m_unregisterStretch && m_stretchCoordinator) m_unregisterStretch();
}

FooterZonePagedContentView* FooterZoneExpansionView::pagedContent() const {
    return m_content;
}

FooterZoneScrollController* FooterZoneExpansionView::pager() const {
    return qobject_cast<FooterZoneScrollController*>(m_inputs.pager);
}

double FooterZoneExpansionView::fullCrossExtent(DockPosition position, double iconSize) {
    return iconSize + 8 + (isHorizontal(position) ? sectionLabelDepth : 0);
}

// Works out the depth to ask for and where the content lies. On a bottom dock with icon size 48
// the full content depth is 48 + 8 + 25 = 81; at progress 0.5 with a seam of 6 the depth is 40.5 +
// 3 = 43.5. The content rectangle depends on the given size and not on the progress, so it moves
// only as the view is resized.
FooterZoneExpansionView::Reveal FooterZoneExpansionView::reveal(double progress, const QSizeF& size,
                                                                DockPosition position, double iconSize,
                                                                double seamPadding, double stretchLeading,
                                                                double stretchTrailing) {
    const double p = std::clamp(progress, 0.0, 1.0);
    const double e = fullCrossExtent(position, iconSize);
    Reveal placed;
    placed.depth = p * e + seamPadding * p;
    const bool horizontal = isHorizontal(position);
    // Both stretches add to the length and the leading one also shifts the start back: a length of
    // 300 stretched by 10 and 5 runs from -10 to 305.
    const double length = (horizontal ? size.width() : size.height()) + stretchLeading + stretchTrailing;
    const double along = -stretchLeading;
    const double depth = horizontal ? size.height() : size.width();
    // The content keeps its whole depth against the screen edge; the seam lies on the icons' side.
    double across = 0;
    // At a view height of 43.5 and a content depth of 81 this gives -37.5, so the content's far
    // edge meets the view's edge at 43.5 and the overhang is clipped on the other side.
    if (position == DockPosition::bottom || position == DockPosition::right) across = depth - e;
    placed.content = horizontal ? QRectF(along, across, length, e) : QRectF(across, along, e, length);
    return placed;
}

double FooterZoneExpansionView::revealProgress() const {
    // Without a platform there is no clock to sample the animation with, so the target counts as
    // reached.
    if (!m_inputs.platform) return m_reveal.target();
    return std::clamp(m_reveal.value(m_inputs.platform->clock().monotonicSeconds()), 0.0, 1.0);
}

double FooterZoneExpansionView::crossExtent() const {
    if (!m_showFooter) return 0;
    // The stretches are left out here because they affect only the content's rectangle, not the
    // depth.
    return reveal(revealProgress(), QSizeF(size()), m_inputs.dockPosition, m_inputs.iconSize, m_inputs.seamPadding)
        .depth;
}

void FooterZoneExpansionView::update(const DockShelfInputs& inputs) {
    // The comparison must come before the assignment below, which overwrites the old coordinator
    // and position.
    const bool restretch = inputs.magnificationCoordinator != m_inputs.magnificationCoordinator ||
                           inputs.dockPosition != m_inputs.dockPosition;
    m_inputs = inputs;
    if (restretch) registerStretch();
    if (m_content) m_content->setInputs(m_inputs);
    placeContent();
    extentChanged();
}

void FooterZoneExpansionView::stateChanged() {
    if (!m_inputs.expansionController) return;
    if (m_inputs.expansionController->state() == State::superExpanded)
        opened();
    else
        closed();
}

void FooterZoneExpansionView::opened() {
    prewarmPinnedFolders();
    FooterZoneScrollController* pages = pager();
    if (pages) pages->syncPages();
    if (m_inputs.expansionController->focusFileTrayOnOpen()) {
        // The focus request is cleared once handled, so the next opening does not focus the file
        // tray again by itself.
        if (pages) pages->focusFileTray();
        m_inputs.expansionController->setFocusFileTrayOnOpen(false);
    }
    // Still inserted means a close was under way: the same content stays and the animation turns
    // back towards 1.
    if (m_showFooter) {
        animateReveal(1);
        return;
    }
    // Inserted fully hidden, then grown on the next turn: it never flashes at full size.
    m_reveal.jumpTo(0);
    setShowFooter(true);
    if (!m_inputs.platform) return;
    platform::Scheduler& scheduler = m_inputs.platform->scheduler();
    // Cancelling an earlier grow step leaves at most one waiting.
    if (m_growWork) scheduler.cancel(*m_growWork);
    m_growWork = scheduler.scheduleAfter(std::chrono::nanoseconds(0), [this] {
        m_growWork.reset();
        // The shelf may have been closed again before this turn came; growing then would undo the
        // close.
        if (m_inputs.expansionController && m_inputs.expansionController->state() == State::superExpanded)
            animateReveal(1);
    });
}

void FooterZoneExpansionView::closed() {
    if (FileTrayState* tray = m_inputs.fileTrayState) {
        tray->setSelectedFileIds({});
        tray->setDragSelectedIds({});
    }
    animateReveal(0);
    // Its pages' pictures go as it folds away.
    if (m_inputs.platform) FreedMemoryRelease::soon(m_inputs.platform->scheduler());
}

void FooterZoneExpansionView::animateReveal(double target) {
    const std::optional<double> response =
        m_inputs.platform ? DockAnimationSpeed::response(revealResponse, DockAnimationSpeed::current()) : std::nullopt;
    // No usable response means no animation: the value jumps, and a close settles at once. A
    // missing platform also ends here, which is why the code below may use the clock without a
    // check.
    if (!response || *response <= 0) {
        if (m_ticker) m_ticker->stop();
        m_reveal.jumpTo(target);
        extentChanged();
        revealSettled();
        return;
    }
    const double now = m_inputs.platform->clock().monotonicSeconds();
    m_reveal.animateTo(target, *response, 1, now);
    // The ticker is made on the first animation and kept for later ones.
    if (!m_ticker)
        m_ticker = std::make_unique<DockFrameTicker>(m_inputs.platform->frameClock(m_inputs.displayName),
                                                     [this] { return revealFrame(); });
    m_ticker->start();
    extentChanged();
}

// Runs once per frame; the result tells the ticker whether to go on. A close asks for frames until
// its logical completion, where revealSettled takes the footer out.
bool FooterZoneExpansionView::revealFrame() {
    const double now = m_inputs.platform->clock().monotonicSeconds();
    extentChanged();
    // A close completes when its animation is logically done, a little before the spring rests.
    const bool closing = m_reveal.target() <= 0 && m_showFooter;
    if (closing && now >= m_reveal.logicalCompletionTime()) revealSettled();
    return m_reveal.isMoving(now) || (closing && m_showFooter);
}

void FooterZoneExpansionView::revealSettled() {
    // Only a finished close has anything to settle; a finished opening leaves the footer as it is.
    if (m_reveal.target() > 0) return;
    // A shelf opened again during its close stays inserted.
    if (m_inputs.expansionController && m_inputs.expansionController->state() == State::superExpanded) return;
    setShowFooter(false);
}

void FooterZoneExpansionView::setShowFooter(bool show) {
    // Repeated calls must not pass: showing twice would build a second paged content over the
    // first.
    if (show == m_showFooter) return;
    m_showFooter = show;
    if (show) {
        // The paged content starts anew each time the shelf is inserted.
        if (FooterZoneScrollController* pages = pager()) {
            m_content = new FooterZonePagedContentView(m_inputs, *pages, this);
            placeContent();
            m_content->show();
        }
    } else {
        delete m_content.data();
    }
    setVisible(show);
    // Taking the footer out makes crossExtent 0 whatever the spring's last value, and this call
    // tells the owner so.
    extentChanged();
}

void FooterZoneExpansionView::extentChanged() {
    const double depth = crossExtent();
    if (!m_announcesExtent || depth == m_lastDepth) return;
    // The depth is stored before the callback, so if the owner comes back into this method at the
    // same depth, it returns at once instead of looping.
    m_lastDepth = depth;
    if (m_inputs.crossExtentChanged) m_inputs.crossExtentChanged();
}

void FooterZoneExpansionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

void FooterZoneExpansionView::placeContent() {
    if (!m_content) return;
    const Reveal placed = reveal(revealProgress(), QSizeF(size()), m_inputs.dockPosition, m_inputs.iconSize,
                                 m_inputs.seamPadding, m_stretchLeading, m_stretchTrailing);
    m_content->setGeometry(placed.content.toAlignedRect());
}

void FooterZoneExpansionView::applyElasticStretch(double leading, double trailing, DockPosition, bool) {
    // An unchanged stretch is dropped, which spares the content a needless placement.
    if (leading == m_stretchLeading && trailing == m_stretchTrailing) return;
    m_stretchLeading = leading;
    m_stretchTrailing = trailing;
    placeContent();
}

void FooterZoneExpansionView::registerStretch() {
    // The old registration is undone first, while m_stretchCoordinator still names the coordinator
    // it was made with. The dock position is passed at registration, so a new position needs a new
    // one.
    if (m_unregisterStretch && m_stretchCoordinator) m_unregisterStretch();
    m_unregisterStretch = nullptr;
    m_stretchCoordinator = m_inputs.magnificationCoordinator;
    if (m_stretchCoordinator)
        m_unregisterStretch = m_stretchCoordinator->registerStretchHost(*this, m_inputs.dockPosition);
}

void FooterZoneExpansionView::prewarmPinnedFolders() const {
    const auto& prewarm = pinnedFolderPrewarm();
    // With no hook set the settings are not even read.
    if (!prewarm) return;
    PinnedFolderPrewarm request;
    request.folders = SettingsStore::read(SettingsKeys::fileTrayPinnedFolders());
    // Only the first preparedPinnedFolders entries are kept, in their stored order; a shorter list
    // stays whole.
    if (request.folders.size() > preparedPinnedFolders) request.folders.resize(preparedPinnedFolders);
    request.sortOrders = SettingsStore::read(SettingsKeys::folderSortOrders());
    request.sortReversed = SettingsStore::read(SettingsKeys::folderSortReversed());
    request.sortDisabled = SettingsStore::read(SettingsKeys::folderSortDisabled());
    prewarm(request);
}

void FooterZoneExpansionView::observeSettings() {
    m_observations.push_back(
        SettingsStore::observe(SettingsKeys::enableFileTray(), {}, [this](const SettingsKeyChange<bool>& change) {
            // Acts only after the change and only when the tray was turned off; turning it on
            // needs nothing here.
            if (change.isPrior || change.newValue) return;
            // With this view as context, the work runs directly on the view's own thread or is
            // queued there from another, and a queued call is dropped if the view is destroyed
            // first.
            QMetaObject::invokeMethod(this, [this] {
                if (m_inputs.expansionController) m_inputs.expansionController->collapse();
            });
        }));
    m_observations.push_back(SettingsStore::observe(SettingsKeys::shelfPageList(), {}, [this](const auto& change) {
        if (change.isPrior) return;
        QMetaObject::invokeMethod(this, [this] {
            if (FooterZoneScrollController* pages = pager())
                pages->syncPages(DockAnimationSpeed::response(revealResponse, DockAnimationSpeed::current()));
        });
    }));
    // The generic parameter lets one closure serve settings of different value types. Any of them
    // changing sends the whole request again, since the hook takes folders and sort settings
    // together.
    const auto prewarmLater = [this](const auto& change) {
        if (change.isPrior) return;
        QMetaObject::invokeMethod(this, [this] { prewarmPinnedFolders(); });
    };
    m_observations.push_back(SettingsStore::observe(SettingsKeys::fileTrayPinnedFolders(), {}, prewarmLater));
    m_observations.push_back(SettingsStore::observe(SettingsKeys::folderSortOrders(), {}, prewarmLater));
    m_observations.push_back(SettingsStore::observe(SettingsKeys::folderSortReversed(), {}, prewarmLater));
    m_observations.push_back(SettingsStore::observe(SettingsKeys::folderSortDisabled(), {}, prewarmLater));
}

} // namespace quayline
