#pragma once

#include "dock/icon/DockIcon.h"
#include "model/FileTrayPinnedFolder.h"
#include "panels/shelf/FileTrayPinnedFolderSection.h"
#include "panels/shelf/FileTrayView.h"
#include "settings/store/DockPosition.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockHoverStatusState;
class FileTrayState;
class FooterZoneSection;
class MagnificationCoordinator;
class SettingsChanges;

// Fixes a section's content to `extent` across the dock: its width on a left or right dock, its height on a
// bottom or top one; the length stays free.
struct SectionContentCrossExtent {
    double extent = 0;
    DockPosition dockPosition = DockPosition::bottom;

    void apply(QWidget& content) const;
};

// The shelf's file tray page: along the dock, the "File Tray" section with the tray strip, the optional
// "AirDrop" section and one section for each of the first three pinned folders. It divides its length among
// them, gives each a number of slots, and keeps the shelf open (`setAnyZoneTargeted`) while a drag is over any of
// its zones. The strip and the folder sections come from builders the application installs; without them the
// page puts plain stand-ins in their place (the tray's still takes drops). Main thread.
class FileTrayPageView : public QWidget {
    Q_OBJECT

public:
    static constexpr int preferredAirDropSlotCount = 2;
    static constexpr int maximumSectionSlotCount = 12;
    static constexpr double sectionSlotSpacing = 2;
    static constexpr double sectionInnerPadding = 8;
    static constexpr int shownFolderCount = 3;
    // A left or right dock's section label stands above its content and takes this much of its length.
    static constexpr double verticalLabelLength = 25;
    static constexpr double minimumAirDropLength = 72;
    // How long the tray stand-in waits before it lets go of its targeted flag.
    static constexpr double untargetDelay = 0.1;

    struct Inputs {
        FileTrayState* fileTrayState = nullptr;
        DockExpansionController* expansionController = nullptr;
        double spacing = 0;
        double cardRadius = 0;
        double iconSize = 48;
        double referenceLength = 0; // 0 or less: the page takes its smallest lengths
        double adornmentTextSize = 12;
        DockPosition dockPosition = DockPosition::bottom;
        bool showBackgrounds = true;
        // The shelf's "a drop zone is targeted" flag, kept open while true.
        std::function<bool()> isAnyZoneTargeted;
        std::function<void(bool)> setAnyZoneTargeted;
        bool keepMagnificationWithPanels = false;
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        QString displayName; // whose frame clock the AirDrop zone's rings run on
        // What the tray's icons take from the dock: frame registry, panel host, the screen of its panels.
        DockIcon::Environment iconEnvironment;

        // The shared objects by identity and the measures by value; the bindings take no part.
        bool operator==(const Inputs& other) const;
    };

    // One section of the page along the dock.
    struct Section {
        enum class Kind { fileTray, airDrop, folder };
        Kind kind = Kind::fileTray;
        QString folderId;  // for a folder
        double length = 0; // framed length along the dock
        double contentLength = 0;
        int slotCount = 1;
        double slotLength = 0;
    };

    struct Lengths {
        double flexible = 0;
        double airDrop = 0;
    };

    // Fixed folders (a positive `maxZoneSlots`, at most 12 counted) take their slots' length; the rest share.
    static bool isFixedLength(const FileTrayPinnedFolder& folder);
    static double fixedFolderLength(const FileTrayPinnedFolder& folder, double iconSize, DockPosition position);
    // `folders` are the ones shown (the first three).
    static Lengths sectionLengths(const Inputs& inputs, const std::vector<FileTrayPinnedFolder>& folders,
                                  bool showAirDrop);
    static int slotCount(double contentLength, double iconSize);
    static double slotLength(double contentLength, int slotCount, double iconSize);
    static std::vector<Section> sections(const Inputs& inputs, const std::vector<FileTrayPinnedFolder>& folders,
                                         bool showAirDrop);

    struct TrayStrip {
        QWidget* widget = nullptr;
        // The AirDrop zone or a folder section is targeted now, or no longer.
        std::function<void(bool)> setExternalZoneTargeted;
    };
    // The tray strip from its inputs, handing the shelf's "a drop zone is targeted" flag on as it changes.
    using TrayStripBuilder =
        std::function<TrayStrip(platform::Platform& platform, const FileTrayView::Inputs& inputs,
                                const std::function<void(bool)>& setAnyZoneTargeted, QWidget* parent)>;
    // A pinned folder's section content from its inputs, reporting through `setTargeted` whether a drag is over it.
    using PinnedSectionBuilder =
        std::function<QWidget*(platform::Platform& platform, const FileTrayPinnedFolderSection::Inputs& inputs,
                               const std::function<void(bool)>& setTargeted, QWidget* parent)>;

    // Installed by the application at start; empty puts the stand-in back.
    static void setTrayStripBuilder(TrayStripBuilder builder);
    static void setPinnedSectionBuilder(PinnedSectionBuilder builder);

    FileTrayPageView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~FileTrayPageView() override;

    const Inputs& inputs() const { return m_inputs; }
    // Lays the page out again when the values differ.
    void setInputs(Inputs inputs);

    const std::vector<Section>& currentSections() const { return m_sections; }
    // The frame of each section, in the order of currentSections().
    std::vector<QWidget*> sectionWidgets() const;
    QWidget* trayStrip() const { return m_trayStrip; }
    // The drop target around the AirDrop zone; null while the zone is hidden.
    QWidget* airDropTarget() const { return m_airDropTarget; }

    bool isAirDropTargeted() const { return m_airDropTargeted; }
    const QSet<QString>& targetedFolderIds() const { return m_targetedFolderIds; }
    bool isExternalZoneTargeted() const { return m_airDropTargeted || !m_targetedFolderIds.isEmpty(); }
    void setAirDropTargeted(bool targeted);
    void setFolderTargeted(const QString& folderId, bool targeted);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class AirDropTarget;

    void readSettings();
    std::vector<FileTrayPinnedFolder> shownFolders() const;
    void rebuild();
    void placeSections();
    void externalTargetingChanged(bool wasTargeted);

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::vector<FileTrayPinnedFolder> m_pinnedFolders;
    bool m_showAirDropZone = true;
    bool m_showThumbnails = true;
    std::vector<Section> m_sections;
    std::vector<QPointer<QWidget>> m_sectionWidgets;
    QPointer<QWidget> m_trayStrip;
    QPointer<QWidget> m_airDropTarget;
    std::function<void(bool)> m_setStripExternalTargeted;
    bool m_airDropTargeted = false;
    QSet<QString> m_targetedFolderIds;
    DockHoverStatusState* m_fileTrayHoverState = nullptr;
    std::unique_ptr<SettingsChanges> m_settingsChanges;
};

} // namespace quayline
