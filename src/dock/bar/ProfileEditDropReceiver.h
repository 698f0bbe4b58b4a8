#pragma once

#include "dock/bar/DropReceiverExclusionStore.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace platform {
class DesktopEntries;
}

namespace quayline {

class ProfileEditController;

// Takes drags from other applications (drag and drop through the window system) over a dock bar's pinned drop
// area and hands them to its ProfileEditController: file addresses, desktop entries and web links are
// previewed among the pinned cells and pinned on the drop. Works only while the bar's external drop behaviour
// inserts into the dock; over a tile listed in the exclusion store it leaves the drag alone. Filters the drag
// events of the host widget (the bar), whose drops it switches on. Main thread.
class ProfileEditDropReceiver : public QObject {
    Q_OBJECT
public:
    ProfileEditDropReceiver(ProfileEditController& controller, const platform::DesktopEntries& entries, QWidget* host,
                            DropReceiverExclusionStore* exclusionStore = nullptr, QObject* parent = nullptr);
    ~ProfileEditDropReceiver() override;

    // A point of the host widget in the drop area's coordinates; none while the area is not registered.
    std::optional<QPointF> dropAreaLocation(const QPointF& hostPoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropReceiverExclusion exclusion() const;

    ProfileEditController& m_controller;
    const platform::DesktopEntries& m_entries;
    QPointer<QWidget> m_host;
    DropReceiverExclusionStore* m_exclusionStore;
    bool m_inDrag = false;
};

} // namespace quayline
