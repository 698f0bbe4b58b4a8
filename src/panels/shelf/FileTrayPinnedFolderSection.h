#pragma once

#include "model/FileItem.h"
#include "model/FileTrayPinnedFolder.h"
#include "panels/shelf/FileTrayPinnedFolderContentKey.h"
#include "platform/Scheduler.h"
#include "settings/store/DockPosition.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QMimeData;

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockHoverStatusState;
class FileTrayFolderScanner;
class FileTrayPinnedFolderContentsSection;
class FileTrayState;
class FooterZoneClippedScrollableStrip;
class FooterZoneSectionShell;
class MagnificationCoordinator;
class SettingsChanges;

// One pinned folder's section on the file tray page: the folder's first files while it can be found, else the
// "Folder not found" placeholder, decided anew at every evaluation. Main thread.
class FileTrayPinnedFolderSection : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        FileTrayPinnedFolder folder;
        QPointer<FileTrayState> fileTrayState;
        double iconSize = 48;
        double adornmentTextSize = 0;
        DockPosition dockPosition = DockPosition::bottom;
        int visibleSlotCount = 0;
        double slotExtent = 48;
        DockExpansionController* expansionController = nullptr;
        bool keepMagnificationWithPanels = false;
        DockHoverStatusState* hoverStatusState = nullptr;
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        bool showsThumbnails = true;
        bool showsBackground = true;
        // Set while a drag hovers over the section; the page's own flag (may be null).
        bool* isTargeted = nullptr;
    };

    FileTrayPinnedFolderSection(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~FileTrayPinnedFolderSection() override;

    const Inputs& inputs() const { return m_inputs; }
    // Takes new values and evaluates the section again.
    void setInputs(Inputs inputs);
    // Asks the folder again whether it is there, and shows its contents or the placeholder.
    void reevaluate();

    // The contents while the folder is available, else null.
    FileTrayPinnedFolderContentsSection* contents() const;
    // The placeholder's shell while the folder cannot be found, else null.
    FooterZoneSectionShell* placeholder() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The section's targeted flag changed (a drag came over it or left it, or the drop ended).
    void targetedChanged(bool targeted);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    platform::Platform& m_platform;
    Inputs m_inputs;
    QPointer<FileTrayPinnedFolderContentsSection> m_contents;
    QPointer<FooterZoneSectionShell> m_placeholder;
};

// The placeholder's content: the "questionmark.folder" symbol over "Folder not found", centred, in the tertiary
// style. Takes no drop.
class FileTrayPinnedFolderPlaceholder : public QWidget {
    Q_OBJECT

public:
    FileTrayPinnedFolderPlaceholder(double iconSize, DockPosition dockPosition, QWidget* parent = nullptr);

    static QString message();
    double symbolSize() const { return 0.3 * m_iconSize; }
    QRectF symbolRect() const;
    QRectF messageRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_iconSize;
};

// The section of an available pinned folder: its listing from the shared scanner of its key as a strip of file
// icons padded with empty slots, a drop target for files that moves them into the folder, and the green
// confirmation for 0.9 s after a drop that moved something.
class FileTrayPinnedFolderContentsSection : public QWidget {
    Q_OBJECT

public:
    static constexpr double slotSpacing = 2;
    static constexpr int displayLimit = 12;
    static constexpr std::chrono::milliseconds confirmationDuration{900};
    static constexpr double filesSpringResponse = 0.2;

    FileTrayPinnedFolderContentsSection(platform::Platform& platform, FileTrayPinnedFolderSection::Inputs inputs,
                                        QWidget* parent = nullptr);
    ~FileTrayPinnedFolderContentsSection() override;

    const FileTrayPinnedFolderSection::Inputs& inputs() const { return m_inputs; }
    // New values: a change of the folder's location obtains the scanner of the new key.
    void setInputs(FileTrayPinnedFolderSection::Inputs inputs);

    // The folder's sort from the per-folder settings, by its resolved path.
    FolderSortOrder sortOrder() const;
    bool sortReversed() const;
    bool sortDisabled() const;
    // The listing request: the folder, its sort and the display limit 12; what the store's prewarm asks for.
    FileTrayPinnedFolderContentKey contentKey() const;
    // The scanner whose listing shows: the one obtained for the current key, else the store's for it, if any.
    std::shared_ptr<FileTrayFolderScanner> activeScanner() const;
    QList<FileItem> listedFiles() const;

    // Obtains the shared scanner of the current key (made and started by the store when there is none).
    void prepareScanner();
    // Moves the tray entries being dragged, or else the dropped files, into the folder.
    void handleDrop(const QMimeData& data);
    void moveTrayItemsIntoFolder(const QList<FileItem>& items);
    void moveDroppedURLsIntoFolder(const QList<QUrl>& urls);
    void flashConfirmation();

    bool showsConfirmation() const { return m_showConfirmation; }
    bool isTargeted() const { return m_targeted; }
    // Whether a drag carrying `data` is taken: a file of the tray, or file addresses.
    bool acceptsDrag(const QMimeData& data) const;

    FooterZoneSectionShell* shell() const { return m_shell; }
    FooterZoneClippedScrollableStrip* strip() const { return m_strip; }
    // The strip's file slots in order, then its empty slots.
    int fileSlotCount() const { return m_fileSlotCount; }
    int emptySlotCount() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void targetedChanged(bool targeted);
    void confirmationChanged(bool shown);
    // A drop's moves are done (at once for tray entries, after the load for other files).
    void dropHandled(int movedCount);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setTargeted(bool targeted);
    void afterMoves(int movedCount);
    void updateShell();
    void refreshStrip();
    void connectListing();
    QWidget* makeFileSlot(const FileItem& file);
    QWidget* makeEmptySlot();

    platform::Platform& m_platform;
    FileTrayPinnedFolderSection::Inputs m_inputs;
    std::shared_ptr<FileTrayFolderScanner> m_scanner;
    std::optional<FileTrayPinnedFolderContentKey> m_scannerKeyInUse;
    bool m_showConfirmation = false;
    std::optional<platform::Scheduler::Token> m_confirmationReset;
    std::unique_ptr<SettingsChanges> m_sortSettings;
    bool m_targeted = false;
    bool m_appeared = false;
    FooterZoneSectionShell* m_shell = nullptr;
    FooterZoneClippedScrollableStrip* m_strip = nullptr;
    // The slots shown, by file URL; empty slots are kept in order.
    QHash<QUrl, QPointer<QWidget>> m_fileSlots;
    QList<QPointer<QWidget>> m_emptySlots;
    int m_fileSlotCount = 0;
    QPointer<FileTrayFolderScanner> m_listened;
    QMetaObject::Connection m_listing;
};

} // namespace quayline
