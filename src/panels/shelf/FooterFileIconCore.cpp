#include "panels/shelf/FooterFileIconCore.h"

#include "dock/icon/RightClickPanelModifier.h"
#include "dock/icon/UtilityDockIcon.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "panelhost/AnchorProbe.h"
#include "panels/shelf/FileThumbnailCache.h"
#include "panels/shelf/FileThumbnailView.h"
#include "platform/FileViewer.h"

#include <QFileInfo>
#include <QMimeData>
#include <QPixmap>

namespace quayline {

namespace {

QIcon fallbackIcon(const IconImage& icon) {
    if (!icon.source.isNull()) return icon.source;
    if (icon.isNull()) return {};
    return QIcon(QPixmap::fromImage(icon.pixels));
}

// Sees each press before the click does: a press begins a new gesture, which no earlier drag spoils.
class PressWatcher final : public DockPointerModifier {
public:
    explicit PressWatcher(std::function<void()> onPress)
        : m_onPress(std::move(onPress)) {}
    bool pointerEvent(const DockPointerEvent& event) override {
        if (event.kind == DockPointerEvent::Kind::press) m_onPress();
        return false;
    }

private:
    std::function<void()> m_onPress;
};

} // namespace

QString FooterFileIconCore::displayName(const QUrl& url) {
    if (platform::FileViewer::isLocalFileURL(url)) return QFileInfo(url.toLocalFile()).fileName();
    QString host = url.host();
    if (!host.isEmpty()) {
        if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
        return host;
    }
    return url.toString();
}

DockIcon::Inputs FooterFileIconCore::iconInputs(const Inputs& inputs) {
    const QString name = displayName(inputs.file.originalURL);
    DockIcon::Inputs in;
    in.id = inputs.iconId;
    in.name = name;
    in.state = inputs.state;
    in.insetIcon = true;
    in.clipIcon = false;
    in.indicatorLabel = name;
    in.isSubdued = false;
    in.isDraggable = true;
    in.hoverToActivate = false;
    in.mediaInfo.reset();
    in.showsTooltip = false;
    in.tooltipAnimationStyle = TooltipAnimationStyle::local;
    in.iconSize = inputs.iconSize;
    in.adornmentTextSize = inputs.adornmentTextSize;
    in.dockPosition = inputs.dockPosition;
    in.indicatorStyle = RunningAppIndicatorStyle::dot;
    // The shelf's icons never magnify, whatever the dock's settings.
    in.enableMagnification = false;
    in.magnificationScale = 1;
    in.magnificationCoordinator = nullptr;
    in.magnificationRegion = MagnificationCoordinator::SlotRegion::content;
    in.hoverIntentCoordinator = inputs.hoverIntentCoordinator;
    in.iconInsetPadding = 0;
    in.iconScale = 1;
    in.hoverActivateDelay = hoverActivateDelay;
    in.hoverCommitDelay = hoverCommitDelay;
    in.instantHoverWhenPanelOpen = false;
    in.longPressDelay = longPressDelay;
    in.enhancedRunningIndicators = false;
    in.showSingleWindowDot = false;
    in.collapseLabelWhenMagnified = false;
    in.cardTintColors.clear();
    in.onTap = inputs.onTap;
    return UtilityDockIcon::iconInputs(std::move(in));
}

FooterFileIconCore::FooterFileIconCore(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : DockNodeCanvas(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    m_icon = &root().emplaceChild<UtilityDockIcon>(m_platform, iconInputs(m_inputs), m_inputs.environment);
    m_icon->addPointerModifier(std::make_unique<PressWatcher>([this] { m_dragged = false; }));

    auto drag = std::make_unique<DraggableURL>(
        m_inputs.file.originalURL,
        [this] {
            // The drag runs a turn later, when this view may be gone or have new inputs: it ends with the
            // closures of its start.
            m_pendingDrag->start = m_inputs.dragStarter ? m_inputs.dragStarter : DraggableURL::qtDrag(window());
            m_pendingDrag->ended = m_inputs.onDragEnded;
            if (m_inputs.onDrag) m_drag->setURL(m_inputs.onDrag());
        },
        dragStarter(), m_inputs.environment.panels);
    m_drag = drag.get();
    m_icon->addPointerModifier(std::move(drag));

    auto rightClick = std::make_unique<RightClickPanelModifier>(RightClickPanelModifier::Inputs{},
                                                                m_inputs.environment.panels);
    m_rightClick = rightClick.get();
    m_icon->addPointerModifier(std::move(rightClick));

    m_thumbnail = new FileThumbnailView(m_platform, {}, m_inputs.thumbnailCache, this);
    m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anchor = new AnchorProbe(this, m_inputs.environment.frameRegistry, m_inputs.iconId);
    applyInputs();
}

FooterFileIconCore::~FooterFileIconCore() {
    clearHoverNow();
    // The icon's pointer pieces call back into this view.
    root().clearChildren();
}

DraggableURL::DragStarter FooterFileIconCore::dragStarter() {
    QPointer<FooterFileIconCore> self = this;
    return [self, pending = m_pendingDrag](std::unique_ptr<QMimeData> data) {
        DraggableURL::DragStarter start = std::exchange(pending->start, {});
        const std::function<void()> ended = std::exchange(pending->ended, {});
        // A target on X11 fetches the data after the drag's loop has returned: the drag belongs to the window, which
        // outlives an icon that goes with its entry. With the icon gone before it began, no drag runs.
        if (start && self) start(std::move(data));
        if (self) self->m_dragged = true; // the release that ends this gesture is no click
        // The drag's loop has returned (the target has what it took, or nothing), also when this icon went
        // meanwhile: whoever began with the drag hears of its end.
        if (ended) ended();
    };
}

void FooterFileIconCore::setInputs(Inputs inputs) {
    const QString oldId = m_inputs.iconId;
    const QPointer<DockHoverStatusState> oldStatus = m_inputs.hoverStatusState;
    if (oldId != inputs.iconId || oldStatus != inputs.hoverStatusState) clearHoverNow();
    m_inputs = std::move(inputs);
    applyInputs();
}

void FooterFileIconCore::applyInputs() {
    DockIcon::Inputs in = iconInputs(m_inputs);
    QPointer<FooterFileIconCore> self = this;
    in.onTap = [self] {
        if (!self || self->m_dragged) return;
        // The tap may hand this view new inputs: the closure runs from a copy.
        if (const std::function<void()> tap = self->m_inputs.onTap) tap();
    };
    in.onHoverActivated = [self] {
        if (self) self->hoverBegan();
    };
    in.onHoverDeactivated = [self] {
        if (self) self->hoverEnded();
    };
    m_icon->setEnvironment(m_inputs.environment);
    m_icon->setInputs(std::move(in));

    m_drag->setURL(m_inputs.file.originalURL);

    RightClickPanelModifier::Inputs panel;
    panel.anchorId = m_inputs.iconId;
    panel.dockPosition = m_inputs.dockPosition;
    panel.expansionController = m_inputs.expansionController;
    panel.magnificationCoordinator = m_inputs.hoverIntentCoordinator;
    panel.keepsMagnificationLive = m_inputs.keepMagnificationWithPanels;
    panel.panelContent = m_inputs.panelContent;
    panel.frameRegistry = m_inputs.environment.frameRegistry;
    panel.panelScreen = m_inputs.panelScreen;
    m_rightClick->setInputs(std::move(panel));

    m_anchor->setRegistry(m_inputs.environment.frameRegistry);
    m_anchor->setAnchorId(m_inputs.iconId);

    FileThumbnailView::Inputs picture;
    picture.url = m_inputs.file.originalURL;
    picture.fallbackIcon = fallbackIcon(m_inputs.file.icon);
    picture.size = m_inputs.iconSize;
    picture.showsThumbnail = m_inputs.showsThumbnail;
    picture.thumbnailLoadDelay = thumbnailLoadDelay;
    // A preview already made shows at once after scrolling or paging.
    if (m_inputs.showsThumbnail) {
        FileThumbnailCache& cache = m_inputs.thumbnailCache ? *m_inputs.thumbnailCache : FileThumbnailCache::shared();
        picture.thumbnail = cache.cached(FileThumbnailCache::cacheKey(m_inputs.file.originalURL));
    }
    if (m_thumbnail->url() != picture.url || m_thumbnail->showsThumbnail() != picture.showsThumbnail) {
        delete m_thumbnail;
        m_thumbnail = new FileThumbnailView(m_platform, std::move(picture), m_inputs.thumbnailCache, this);
        m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (isVisible()) m_thumbnail->show();
    }
    place();
}

void FooterFileIconCore::place() {
    const QSizeF cell = DockIcon::cellSize(m_icon->inputs());
    setContentSize(cell);
    m_icon->setFrame(QRectF(QPointF(0, 0), cell));
    const QRectF image = m_icon->currentLayout().image;
    m_thumbnail->setGeometry(image.toAlignedRect());
    m_anchor->raise();
}

void FooterFileIconCore::hoverBegan() {
    if (DockHoverStatusState* status = m_inputs.hoverStatusState)
        status->show(m_inputs.iconId, displayName(m_inputs.file.originalURL));
}

void FooterFileIconCore::hoverEnded() {
    if (DockHoverStatusState* status = m_inputs.hoverStatusState) status->clear(m_inputs.iconId, false);
}

void FooterFileIconCore::clearHoverNow() {
    if (DockHoverStatusState* status = m_inputs.hoverStatusState) status->clear(m_inputs.iconId, true);
}

void FooterFileIconCore::hideEvent(QHideEvent* event) {
    DockNodeCanvas::hideEvent(event);
    clearHoverNow();
}

} // namespace quayline
