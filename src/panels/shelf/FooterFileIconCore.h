#pragma once

#include "dock/bar/DockNodeCanvas.h"
#include "dock/icon/DockIcon.h"
#include "dock/icon/DraggableURL.h"
#include "model/FileItem.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class AnchorProbe;
class DockExpansionController;
class DockHoverStatusState;
class FileThumbnailCache;
class FileThumbnailView;
class MagnificationCoordinator;
class RightClickPanelModifier;
class UtilityDockIcon;

// The shelf's icon of one file or web link: a utility icon with the file's preview as its picture and its name as
// its label, that never magnifies. It reports hover to the section's status, registers its place as an anchor,
// drags out through the dock's file drag and opens the caller's panel on a secondary click. What a click does,
// what a drag carries and which panel opens are the caller's. Main thread.
class FooterFileIconCore : public DockNodeCanvas {
    Q_OBJECT
public:
    static constexpr double thumbnailLoadDelay = 0.35; // seconds
    static constexpr double hoverActivateDelay = 0.3;  // seconds
    static constexpr double hoverCommitDelay = 0.16;   // seconds
    static constexpr double longPressDelay = 0.3;      // seconds

    struct Inputs {
        FileItem file;
        // The icon's id, its anchor's key and the panel's anchor id.
        QString iconId;
        DockIconState state = DockIconState::running;
        double iconSize = 48;
        double adornmentTextSize = 12;
        DockPosition dockPosition = DockPosition::bottom;
        DockExpansionController* expansionController = nullptr;
        bool keepMagnificationWithPanels = false;
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        QPointer<DockHoverStatusState> hoverStatusState; // none: no hover status
        bool showsThumbnail = true;
        std::function<void()> onTap;
        // Called as a drag begins: the URL it carries (none: the entry's own).
        std::function<QUrl()> onDrag;
        // Called once the drag has ended, whatever became of it.
        std::function<void()> onDragEnded;
        // Builds the secondary-click panel; the argument closes it.
        std::function<QWidget*(std::function<void()> dismiss)> panelContent;
        // The frame registry, the panel host and the rest the dock gives its icons.
        DockIcon::Environment environment;
        std::optional<platform::DisplayInfo> panelScreen;
        // How the drag runs; none: Qt's drag, owned by this view's window.
        DraggableURL::DragStarter dragStarter;
        // None: the application's.
        FileThumbnailCache* thumbnailCache = nullptr;
    };

    // The label of an entry: a file's last path component, else the host less a leading "www.", else the
    // whole address.
    static QString displayName(const QUrl& url);
    // The utility icon these inputs make (its picture is the thumbnail view over it).
    static DockIcon::Inputs iconInputs(const Inputs& inputs);

    FooterFileIconCore(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~FooterFileIconCore() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

    UtilityDockIcon& icon() const { return *m_icon; }
    FileThumbnailView& thumbnailView() const { return *m_thumbnail; }
    RightClickPanelModifier& rightClick() const { return *m_rightClick; }
    DraggableURL& drag() const { return *m_drag; }
    AnchorProbe& anchor() const { return *m_anchor; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void hoverBegan();
    void hoverEnded();
    void clearHoverNow();
    void applyInputs();
    void place();
    DraggableURL::DragStarter dragStarter();

    platform::Platform& m_platform;
    Inputs m_inputs;
    UtilityDockIcon* m_icon = nullptr;
    FileThumbnailView* m_thumbnail = nullptr;
    RightClickPanelModifier* m_rightClick = nullptr;
    DraggableURL* m_drag = nullptr;
    AnchorProbe* m_anchor = nullptr;
    bool m_dragged = false; // a drag began since the last press
    // How the drag that began runs and whom it tells of its end, taken as it began.
    struct PendingDrag {
        DraggableURL::DragStarter start;
        std::function<void()> ended;
    };
    std::shared_ptr<PendingDrag> m_pendingDrag = std::make_shared<PendingDrag>();
};

} // namespace quayline
