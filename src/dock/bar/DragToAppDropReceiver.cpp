#include "dock/bar/DragToAppDropReceiver.h"

#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/bar/DragOnlyDropReceiver.h"
#include "dock/bar/DragToAppExposeSpring.h"
#include "dock/bar/SegmentedDragDropReceiverView.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "platform/FileViewer.h"
#include "platform/Geometry.h"
#include "platform/Input.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMimeData>

namespace quayline {

namespace {

DragOnlyDropReceiver receiverValue(const std::optional<DropReceiverExclusion>& exclusion) {
    DragOnlyDropReceiver receiver;
    receiver.pasteboardTypes = {QStringLiteral("text/uri-list")};
    receiver.exclusion = exclusion;
    return receiver;
}

} // namespace

DragToAppDropReceiver::DragToAppDropReceiver(platform::Platform& platform, QWidget* host,
                                             std::function<std::optional<QRectF>()> frame, Inputs inputs,
                                             QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_host(host)
    , m_frame(std::move(frame))
    , m_inputs(std::move(inputs))
    , m_exposeSpring(std::make_shared<DragToAppExposeSpring>(platform.scheduler(), m_inputs.externalDropBehavior,
                                                             m_inputs.showAppExpose)) {
    m_view = receiverValue(m_inputs.exclusion).makeView(host, m_frame);
    setExclusion(m_inputs.exclusion);
}

DragToAppDropReceiver::~DragToAppDropReceiver() {
    DragOnlyDropReceiver::dismantleView(*m_view);
}

void DragToAppDropReceiver::setExclusion(std::optional<DropReceiverExclusion> exclusion) {
    m_inputs.exclusion = std::move(exclusion);
    DragOnlyDropReceiver receiver = receiverValue(m_inputs.exclusion);
    receiver.callbacks.onEntered = [this](const QPointF& location) {
        if (m_inputs.magnificationCoordinator) m_inputs.magnificationCoordinator->beginFileDrag();
        return track(targetUnderPointer(location));
    };
    receiver.callbacks.onUpdated = [this](const QPointF& location) { return track(targetUnderPointer(location)); };
    // Reported later when the receiver goes during a drag: everything it reaches is held weakly.
    receiver.callbacks.onExited = [onTargetChanged = m_inputs.onTargetChanged,
                                   spring = std::weak_ptr<DragToAppExposeSpring>(m_exposeSpring),
                                   magnification = m_inputs.magnificationCoordinator](const QPointF&) {
        if (onTargetChanged) onTargetChanged(std::nullopt);
        if (const auto alive = spring.lock()) alive->reset();
        if (magnification) magnification->endFileDrag();
    };
    receiver.callbacks.onPerform = [this](const QPointF& location) {
        const std::optional<DockAppState> target = targetUnderPointer(location);
        if (m_inputs.onTargetChanged) m_inputs.onTargetChanged(std::nullopt);
        m_exposeSpring->reset();
        if (m_inputs.magnificationCoordinator) m_inputs.magnificationCoordinator->cancelFileDrag();
        return target && openDroppedFiles(*target);
    };
    receiver.updateView(*m_view);
}

std::optional<DockAppState> DragToAppDropReceiver::targetUnderPointer(const QPointF& location) const {
    if (!m_inputs.targetAtScreenPoint) return std::nullopt;
    // Where the pointer is now; the drag's own location where the pointer cannot be read.
    std::optional<QPointF> pointer = m_platform.input().pointerPosition();
    if (!pointer && m_host) {
        const std::optional<QRectF> frame = m_frame ? m_frame() : std::nullopt;
        pointer = m_host->mapToGlobal(location + (frame ? frame->topLeft() : QPointF()));
    }
    if (!pointer) return std::nullopt;
    return m_inputs.targetAtScreenPoint(platform::toBottomLeftOrigin(
        *pointer, paneforge::ScreenCoordinates::primaryScreenHeight(m_platform.displays())));
}

Qt::DropAction DragToAppDropReceiver::track(const std::optional<DockAppState>& target) {
    if (m_inputs.onTargetChanged) m_inputs.onTargetChanged(target);
    m_exposeSpring->update(target);
    return target ? Qt::CopyAction : Qt::IgnoreAction;
}

bool DragToAppDropReceiver::openDroppedFiles(const DockAppState& target) {
    platform::FileViewer& viewer = m_platform.fileViewer();
    std::optional<platform::InstalledApplication> application;
    if (target.runningApp && !target.runningApp->bundlePath.isEmpty())
        application = viewer.applicationAt(target.runningApp->bundlePath);
    else
        application = viewer.applicationWithIdentifier(target.bundleIdentifier);
    if (!application) return false;
    const QMimeData* mime = m_view->dragMimeData();
    const QList<QUrl> files = mime ? draggedFileURLs(*mime) : QList<QUrl>{};
    if (files.isEmpty()) return false;
    // The drop is answered first; a failed open is not reported.
    QMetaObject::invokeMethod(
        &viewer,
        [viewer = QPointer<platform::FileViewer>(&viewer), files, application = *application] {
            if (viewer) viewer->openWithApplication(files, application, {});
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace quayline
