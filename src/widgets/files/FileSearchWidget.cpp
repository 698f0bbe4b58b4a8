/*
 * Connects the file search to the widget framework: it makes the dock face and the panel, and
 * fills the panel's callbacks with actions on the installed platform. The panel gets the platform
 * as it stands when the panel is built, while opening a result looks it up again. Applications are
 * opened by bundle identifier, everything else by URL through the file viewer.
 */
#include "widgets/files/FileSearchWidget.h"

#include "core/PermissionNames.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/files/FileSearchViews.h"
#include "widgets/files/FilesToolkit.h"

#include <QCoreApplication>

namespace quayline {

namespace {

} // namespace

QString FileSearchWidget::name() const {
    //: Widget name
    return searchText("File Search");
}

QStringList FileSearchWidget::keywords() const {
    //: Widget search keyword
    // This desktop's words for finding files.
    return {searchText("search"), searchText("find"), searchText("locate")};
}

std::unique_ptr<BuiltInWidgetFace> FileSearchWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<FileSearchLiveDockView>(context);
}

QWidget* FileSearchWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    FileSearchPanel::Services services;
    services.platform = FilesPlatform::installed();
    services.dismiss = std::move(dismiss);
    // A found file is handed to its default application by its absolute path, never run.
    services.open = [](const FileSearchResult& result) {
        // Looked up at each opening rather than captured, so after FilesPlatform::install(nullptr)
        // a panel that is still there opens nothing.
        platform::Platform* platform = FilesPlatform::installed();
        if (!platform) return;
        if (result.isApplication)
            openApplicationByBundleID(*platform, result.bundleIdentifier);
        else
            platform->fileViewer().openWithDefaultApplication(result.url, {});
    };
    // The reveal action decides alone: without it both fields stay unset, and with it a missing
    // title function only gives an empty title.
    if (context.services.revealInFileManager) {
        services.reveal = context.services.revealInFileManager;
        services.revealTitle =
            context.services.fileManagerRevealTitle ? context.services.fileManagerRevealTitle() : QString();
    }
    return new FileSearchPanel(std::move(services));
}

} // namespace quayline
