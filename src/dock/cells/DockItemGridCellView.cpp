/*
 * Draws an icon above its name and runs a hover preview in stages: a delayed task, a file-type
 * check on a pool thread, then a thumbnail request. A scheduler token stands for the first stage
 * and a shared job for the other two, so a single cancel covers whichever is under way. Late
 * results check the job's flag before they touch the cell. Layout runs again on every input
 * change, and painting places the name by the icon frame it sets.
 */
#include "dock/cells/DockItemGridCellView.h"

#include "core/QuickLookThumbnail.h"
#include "dock/cells/FilePreviewRules.h"
#include "dock/icon/ClickOrDragGesture.h"
#include "dock/icon/DraggableURL.h"
#include "dock/icon/MemoizedDockItemIcon.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QThreadPool>

#include <atomic>
#include <chrono>

namespace quayline {
namespace {

constexpr double nameGap = 4;

MemoizedDockItemIcon::Inputs iconInputs(const DockItemGridCellView::Inputs& in) {
    return {in.item, in.iconSize, in.iconMetrics, in.colorScheme};
}

QColor primary(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

// A preview on its way; the cell drops its interest by marking it cancelled.
struct DockItemGridCellView::PreviewJob {
    std::atomic<bool> cancelled = false;
};

// The base class is built first and reads the id before the inputs are moved; the body has to use
// `m_inputs`, since the parameter is moved-from by then.
DockItemGridCellView::DockItemGridCellView(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.item.id())
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    m_icon = &emplaceChild<MemoizedDockItemIcon>(platform, iconInputs(m_inputs));
    layout();
}

DockItemGridCellView::~DockItemGridCellView() {
    cancelPreview();
}

void DockItemGridCellView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.item.id());
    m_icon->setInputs(iconInputs(m_inputs));
    layout();
    update();
}

void DockItemGridCellView::layout() {
    setFrame(QRectF(frame().topLeft(), QSizeF(m_inputs.cellWidth, m_inputs.cellHeight)));
    // The icon and its name, centred together in the cell.
    const double nameHeight = QFontMetricsF(QFont()).height();
    // With a 64 by 80 cell, a 40 point icon and a font 16 high, top is (80 - 40 - 4 - 16) / 2 = 10
    // and the icon's x is (64 - 40) / 2 = 12. A cell too short for both keeps the icon at top 0.
    const double top = std::max(0.0, (m_inputs.cellHeight - m_inputs.iconSize - nameGap - nameHeight) / 2);
    m_icon->setFrame(QRectF((m_inputs.cellWidth - m_inputs.iconSize) / 2, top, m_inputs.iconSize, m_inputs.iconSize));
    ClickOrDragGesture::sync(m_drag, m_inputs.dragURL, m_inputs.onDragStarted, m_inputs.dragStarter, bounds());
}

// Stops either stage and does nothing when none is pending. A preview already on show stays;
// hoverChanged() hides that.
void DockItemGridCellView::cancelPreview() {
    if (m_hoverTask) m_platform.scheduler().cancel(*m_hoverTask);
    m_hoverTask.reset();
    if (m_previewJob) m_previewJob->cancelled = true;
    m_previewJob.reset();
}

void DockItemGridCellView::hoverChanged(bool hovered) {
    m_hovered = hovered;
    update();
    if (m_inputs.onHoverChanged) {
        m_inputs.onHoverChanged(hovered);
        return;
    }
    cancelPreview();
    if (!hovered) {
        // The host is told only when a preview was on show, and after both fields are cleared, so
        // it reads the hidden state.
        const bool wasShown = m_showPreview;
        m_showPreview = false;
        m_thumbnail.reset();
        if (wasShown && m_inputs.onPreviewChanged) m_inputs.onPreviewChanged(*this);
        return;
    }
    if (!SettingsStore::read(SettingsKeys::enableFolderHoverPreview()) || m_inputs.isFolder) return;
    // Apps and links never preview.
    if (m_inputs.item.kind != DockItem::Kind::folder && m_inputs.item.kind != DockItem::Kind::file) return;
    m_hoverTask = m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(previewDelay)), [this] {
            // The token is dropped as the task fires, so that cancelPreview() does not later
            // cancel a finished task.
            m_hoverTask.reset();
            startPreview();
        });
}

void DockItemGridCellView::startPreview() {
    auto job = std::make_shared<PreviewJob>();
    m_previewJob = job;
    const QUrl url = QUrl::fromLocalFile(m_inputs.item.path);
    // The type is read off the main thread; the preview shows once the file is known to have one. The job is
    // cancelled when the pointer leaves or the cell goes, so a live job means a live cell.
    auto* receiver = new QObject;
    // Runs on the thread that created the receiver, through the queued call below; the pool thread
    // copies the captured cell pointer but does not follow it.
    const auto shown = [this, job, url, receiver](bool previewable) {
        receiver->deleteLater();
        // A cancelled job must not touch any member: the cell may be gone, or `m_previewJob` may
        // belong to a newer hover. A live job for a file without a preview is cleared so that
        // hasPendingPreview() turns false.
        if (job->cancelled || !previewable) {
            if (!job->cancelled) m_previewJob.reset();
            return;
        }
        m_showPreview = true;
        if (m_inputs.onPreviewChanged) m_inputs.onPreviewChanged(*this);
        generateQuickLookThumbnail(url, QSizeF(previewSide, previewSide), m_inputs.backingScale,
                                   [this, job](const std::optional<QImage>& thumbnail, const QString&) {
                                       if (job->cancelled) return;
                                       m_previewJob.reset();
                                       if (!thumbnail) return; // the indicator stays until the pointer leaves
                                       m_thumbnail = thumbnail;
                                       if (m_inputs.onPreviewChanged) m_inputs.onPreviewChanged(*this);
                                   });
    };
    QThreadPool::globalInstance()->start([url, receiver, shown, fs = m_platform.sharedFileSystem()] {
        const bool previewable = fs && isPreviewableFile(*fs, url);
        QMetaObject::invokeMethod(
            receiver, [shown, previewable] { shown(previewable); }, Qt::QueuedConnection);
    });
}

bool DockItemGridCellView::pointerEvent(const DockPointerEvent& event) {
    return m_gesture.cellPointerEvent(
        event, m_drag.get(), contains(event.position), m_hovered, [this](bool hovered) { hoverChanged(hovered); },
        [this] {
            if (m_inputs.onRightClick)
                m_inputs.onRightClick();
            else if (hasContextMenu())
                m_inputs.onContextMenuAction();
        },
        m_inputs.onAction);
}

void DockItemGridCellView::paint(QPainter& painter) const {
    const QColor ink = primary(m_inputs.colorScheme);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        QColor fill = ink;
        fill.setAlphaF(0.1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(bounds(), 8, 8);
    }
    const QRectF iconFrame = m_icon->frame();
    if (m_inputs.showsRunningIndicator) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        // The dot fills the 4 point gap: with the icon's bottom at 50 it spans 50 to 54, where the
        // name starts.
        painter.drawEllipse(QRectF(iconFrame.center().x() - 2, iconFrame.bottom() + 4 - 4, 4, 4));
    }
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    const QRectF nameRect(2, iconFrame.bottom() + nameGap, m_inputs.cellWidth - 4,
                          std::max(0.0, m_inputs.cellHeight - iconFrame.bottom() - nameGap));
    // Names come from the file system and other programs: plain text, elided in the middle.
    painter.setPen(ink);
    // Measured in the font set on the painter; a 64 point cell leaves the name 60 points.
    const QString name = QFontMetricsF(font).elidedText(m_inputs.item.displayName(), Qt::ElideMiddle, nameRect.width());
    painter.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);
    painter.restore();
}

} // namespace quayline
