#include "panels/action/PanelFileManager.h"

#include "core/SafeLocalizedFormat.h"
#include "platform/FileViewer.h"

namespace quayline {

namespace {

PanelFileManager& shared() {
    static PanelFileManager fileManager;
    return fileManager;
}

} // namespace

void PanelFileManager::install(PanelFileManager fileManager) {
    shared() = std::move(fileManager);
}

const PanelFileManager& PanelFileManager::installed() {
    return shared();
}

QString PanelFileManager::currentRevealTitle() {
    if (shared().revealTitle) return shared().revealTitle();
    //: Menu item and button that reveal a file; %@ is the file manager's name, such as "Files"
    return SafeLocalizedFormat::format("Show in %@", platform::FileViewer::fileViewerDisplayName());
}

} // namespace quayline
