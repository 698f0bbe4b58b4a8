/*
 * Builds the shelf icon for a file listed under a pinned folder and the slot that holds it. The
 * constructor passes the base class one set of inputs, in which click, drag and panel are
 * closures, so this class keeps no state of its own. The closures hold the platform by reference,
 * so it must outlive the icon.
 */
#include "panels/shelf/FileTrayTopFileIcon.h"

#include "dock/cells/FileTrayState.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "kit/PanelSpacingMetrics.h"
#include "panels/action/FileTrayActionsPanel.h"
#include "panels/action/PanelFileManager.h"
#include "panels/shelf/FooterZoneSlots.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QDir>

namespace quayline {

FileTrayTopFileIcon::FileTrayTopFileIcon(platform::Platform& platform, const FileItem& file,
                                         const FileTrayPinnedFolderSection::Inputs& section, QWidget* parent)
    : FooterFileIconCore(platform, iconInputs(platform, file, section), parent) {}

// Cleaning the path gives two spellings of a file one id: "/a//b/../c.txt" becomes
// "top-file-/a/c.txt".
QString FileTrayTopFileIcon::iconIdFor(const FileItem& file) {
    return QStringLiteral("top-file-") + QDir::cleanPath(file.originalURL.path());
}

void FileTrayTopFileIcon::tap(platform::Platform& platform, const QUrl& url) {
    if (SettingsStore::read(SettingsKeys::fileTrayTapAction()) == FileTrayTapAction::showInFinder) {
        // With no reveal handler installed the click does nothing; it does not fall back to
        // opening the file.
        if (const auto& reveal = PanelFileManager::installed().reveal) reveal(url);
        return;
    }
    platform.fileViewer().openWithDefaultApplication(url, {});
}

FooterFileIconCore::Inputs FileTrayTopFileIcon::iconInputs(platform::Platform& platform, const FileItem& file,
                                                           const FileTrayPinnedFolderSection::Inputs& section) {
    FooterFileIconCore::Inputs inputs;
    inputs.file = file;
    inputs.iconId = iconIdFor(file);
    inputs.state = DockIconState::running;
    inputs.iconSize = section.iconSize;
    inputs.adornmentTextSize = section.adornmentTextSize;
    inputs.dockPosition = section.dockPosition;
    inputs.expansionController = section.expansionController;
    inputs.keepMagnificationWithPanels = section.keepMagnificationWithPanels;
    inputs.hoverIntentCoordinator = section.hoverIntentCoordinator;
    inputs.hoverStatusState = section.hoverStatusState;
    inputs.showsThumbnail = section.showsThumbnails;
    // The closures outlive this call and the `file` reference, so they capture copies of the URL
    // or the item.
    const QUrl url = file.originalURL;
    inputs.onTap = [&platform, url] { tap(platform, url); };
    // The tray's drag id stays unset: targets take the file like one from anywhere else.
    inputs.onDrag = [url] { return url; };
    // A new panel is made on each call, without a parent, so whoever asks for it must take
    // ownership.
    inputs.panelContent = [&platform, file, state = section.fileTrayState](std::function<void()> dismiss) -> QWidget* {
        return new FileTrayActionsPanel(
            platform, {PanelSpacingMetrics::current(), file, state, std::move(dismiss), /*allowsRemoveFromTray*/ false});
    };
    return inputs;
}

QWidget* FileTrayTopFileIcon::makeSlot(platform::Platform& platform, const FileItem& file,
                                       const FileTrayPinnedFolderSection::Inputs& section) {
    // The slot has no parent yet: the caller must put it in a widget tree or delete it.
    return new FooterZoneFileSlot({section.slotExtent, section.iconSize, section.dockPosition},
                                  new FileTrayTopFileIcon(platform, file, section));
}

QWidget* FileTrayTopFileIcon::makeEmptySlot(const FileTrayPinnedFolderSection::Inputs& section) {
    return new FooterZoneCubbySlot({section.slotExtent, section.iconSize, section.dockPosition});
}

} // namespace quayline
