#pragma once

#include "core/SpringValueAnimation.h"
#include "dock/DockWorkItem.h"
#include "dock/icon/DockIcon.h"
#include "dock/icon/DraggableURL.h"
#include "kit/ChildSlotMotion.h"
#include "model/FileItem.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"

#include <QHash>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class BrushMaskEffect;
class DockExpansionController;
class DockHoverStatusState;
class FileThumbnailCache;
class FileTrayState;
class FooterFileIconCore;
class FooterZoneCubbySlot;
class FooterZoneFileSlot;
class MagnificationCoordinator;

// The file tray's strip on the shelf: one slot per entry along the dock's axis (at most a dozen drawn), dashed
// placeholders for the visible slots left over, the end faded and the rest counted in a badge when more entries
// than slots are stored. It takes drops into the tray, selects entries by click and rubber band, opens or reveals
// an entry on a click, lets one be dragged out (it leaves once the pointer has been off every drop zone of the
// page for a moment) and opens the tray's actions on a secondary click. The entries, the selection and the drag
// live in the tray state. Main thread.
class FileTrayView : public QWidget {
    Q_OBJECT
public:
    static constexpr double untargetDelay = 0.1;       // seconds
    static constexpr double rubberBandDistance = 3;    // points
    static constexpr double overflowFadeIconSizes = 1.2;
    static constexpr double badgeInset = 3;            // points from the trailing edge
    static constexpr double fadeResponse = 0.15;       // seconds, of the overflow fade and the drop highlight
    static constexpr double slotSpringResponse = 0.3;  // seconds, of the slots when entries come and go
    static constexpr double entryTransitionScale = 0.85; // an entry's icon grows in from and shrinks out to

    struct Inputs {
        QPointer<FileTrayState> fileTrayState;
        DockExpansionController* expansionController = nullptr;
        double cardRadius = 0;
        double iconSize = 48;
        double adornmentTextSize = 12;
        DockPosition dockPosition = DockPosition::bottom;
        int visibleSlotCount = 5;
        double slotExtent = 48;
        bool keepMagnificationWithPanels = false;
        QPointer<DockHoverStatusState> hoverStatusState;
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        // A drag hovers over another drop zone of the page (the AirDrop zone or a pinned folder).
        bool externalZoneTargeted = false;
        bool showsThumbnails = true;
        bool showsBackground = false;
        double slotSpacing = 2;
        double trayContentPadding = 4;
        int maxRenderedTrayFileCount = 12;
        // What the icons take from the dock: frame registry, panel host, and the screen of its panels.
        DockIcon::Environment environment;
        std::optional<platform::DisplayInfo> panelScreen;
        // How an entry's drag runs, with the action its target took; none: Qt's drag from the icon.
        std::function<Qt::DropAction(QWidget* source, std::unique_ptr<QMimeData> data)> runDrag;
        FileThumbnailCache* thumbnailCache = nullptr; // none: the application's
    };

    FileTrayView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~FileTrayView() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    void setExternalZoneTargeted(bool targeted);

    // The slot of the entry at `index` of the tray's list, in the strip's coordinates, from the layout's formula.
    static QRectF slotRect(const Inputs& inputs, int index);
    // The strip's extent across the dock's axis: an icon and the padding on both sides.
    static double crossExtent(const Inputs& inputs) { return inputs.iconSize + 2 * inputs.trayContentPadding; }

    // What is drawn now (slots and placeholders on their way out not counted).
    int renderedCount() const { return int(m_rendered.size()); }
    int placeholderCount() const { return int(m_placeholders.size()); }
    // Stored entries beyond the visible slots; 0 without overflow (no badge, no fade).
    int overflowCount() const;
    QString badgeText() const;
    // How far the trailing fade is in: 1 while entries overflow, 0 otherwise, moving between the two.
    double overflowFadeAmount() const { return m_overflowFade.value(); }
    FooterFileIconCore* icon(const QUuid& id) const;
    FooterZoneFileSlot* slotOf(const QUuid& id) const;
    const std::vector<FooterZoneCubbySlot*>& placeholders() const { return m_placeholders; }
    // The rubber band, while one is dragged.
    std::optional<QRectF> selectionRect() const;
    const ChildSlotMotion& slotMotion() const { return m_slotMotion; }

    bool isFileTrayTargeted() const { return m_fileTrayTargeted; }
    // True while a drag hovers over the strip or another zone of the page, and for a moment after it leaves.
    bool isAnyZoneTargeted() const { return m_anyZoneTargeted; }

    // A click on an entry's icon with these modifiers: Meta toggles it in the selection; anything else clears the
    // selection and opens the entry (or reveals a file when the tap action says so).
    void tap(const FileItem& item, Qt::KeyboardModifiers modifiers);
    // The secondary-click panel of an entry: the bulk actions while it is one of several selected.
    QWidget* panelContent(const FileItem& item, std::function<void()> dismiss) const;

Q_SIGNALS:
    void anyZoneTargetedChanged(bool targeted);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Overlay;
    struct Entry {
        QUuid id;
        FooterZoneFileSlot* slot = nullptr;
        FooterFileIconCore* icon = nullptr;
    };

    void watchState();
    void render();
    void refreshSelectionLooks();
    void layOut(const std::vector<ChildSlotMotion::Departure>& departures = {}, bool animated = false);
    void applyOverflowFade();
    QRectF contentRect() const;
    void setFileTrayTargeted(bool targeted);
    void targetingChanged(bool targeted);
    void setAnyZoneTargeted(bool targeted);
    void updateRubberBand(const QPointF& at);
    bool isSelected(const QUuid& id) const;
    std::function<QUrl()> startDrag(const FileItem& item);
    std::function<void()> endDrag(const FileItem& item);
    DraggableURL::DragStarter dragStarter(const QUuid& id);

    platform::Platform& m_platform;
    Inputs m_inputs;
    QWidget* m_content = nullptr; // the slots, clipped to the strip and faded at the end
    BrushMaskEffect* m_fade = nullptr;
    Overlay* m_overlay = nullptr;
    std::vector<Entry> m_rendered;
    std::vector<FooterZoneCubbySlot*> m_placeholders;
    std::vector<QUuid> m_renderedIds;
    bool m_hasRendered = false;
    ChildSlotMotion m_slotMotion{slotSpringResponse};
    QMetaObject::Connection m_stateConnections[3];
    SpringValueAnimation m_overflowFade; // 0: no trailing fade, 1: the overflow's
    SpringValueAnimation m_highlight;    // the drop highlight's opacity
    bool m_fileTrayTargeted = false;
    bool m_anyZoneTargeted = false;
    DockWorkItem m_untarget;
    std::optional<QPointF> m_pressAt;
    std::optional<QPointF> m_dragOrigin;
    std::optional<QPointF> m_dragCurrent;
    // The action the last drag of each entry ended with.
    // Shared with the drags' closures, which may outlive this view.
    std::shared_ptr<QHash<QUuid, Qt::DropAction>> m_dragResults = std::make_shared<QHash<QUuid, Qt::DropAction>>();
    std::optional<QUuid> m_runningDrag;
    std::vector<QWidget*> m_retired; // slots of entries gone during their own drag
};

} // namespace quayline
