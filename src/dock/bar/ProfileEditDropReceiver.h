#pragma once

#include "dock/bar/DropReceiverExclusionStore.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace platform {
class DesktopEntries;
}

namespace quayline {

class ProfileEditController;
class SegmentedDragDropReceiverView;

// Takes drags from other applications over a dock bar's pinned drop area and hands them to its
// ProfileEditController: file addresses, desktop entries and web links are previewed among the pinned cells and
// pinned on the drop. A drag-only receiver over the drop area of the host widget (the bar): clicks pass, and
// the tiles listed in the exclusion store keep their drags. Main thread.
class ProfileEditDropReceiver : public QObject {
    Q_OBJECT
public:
    ProfileEditDropReceiver(ProfileEditController& controller, const platform::DesktopEntries& entries, QWidget* host,
                            DropReceiverExclusionStore* exclusionStore = nullptr, QObject* parent = nullptr);
    ~ProfileEditDropReceiver() override;

    // A point of the host widget in the drop area's coordinates; none while the area is not registered.
    std::optional<QPointF> dropAreaLocation(const QPointF& hostPoint) const;
    SegmentedDragDropReceiverView& view() const { return *m_view; }
    // Takes the bar's edge again from the controller's context.
    void update();

private:
    std::optional<QRectF> dropAreaFrameInHost() const;
    DropReceiverExclusion exclusion() const;
    Qt::DropAction dragUpdated(const QPointF& location);

    ProfileEditController& m_controller;
    const platform::DesktopEntries& m_entries;
    QPointer<QWidget> m_host;
    DropReceiverExclusionStore* m_exclusionStore;
    std::unique_ptr<SegmentedDragDropReceiverView> m_view;
};

} // namespace quayline
