/*
 * Presents one widget in two styles, and the face, the click and the tooltip each ask
 * isCaptureStyle so that they agree on which one is active; the panel is the same for both.
 * Opening the newest screenshot crosses threads: the main thread gathers what the scan needs, a
 * pool thread scans the folder, and a queued call brings the resulting URL back to the main
 * thread, which opens it or starts a capture.
 */
#include "widgets/files/ScreenshotsWidget.h"

#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/ScreenshotsViews.h"
#include "widgets/files/FilesWidgetTexts.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace quayline {

namespace {

// The option is declared and read back under this one key; if the two places differed, the stored
// choice would never be found.
const QString styleKey = QStringLiteral("style");
const QString captureStyle = QStringLiteral("capture");

// The desktop has no screenshot application of its own to open: the selection capture stands for it.
void openScreenshotTool() {
    captureScreenshot(ScreenshotCaptureMode::selection);
}

} // namespace

QString ScreenshotsWidget::name() const {
    //: Widget name
    return screenshotsText("Screenshots");
}

QStringList ScreenshotsWidget::keywords() const {
    //: Widget search keyword
    return {screenshotsText("screen capture"), screenshotsText("snapshot"), screenshotsText("screenshot")};
}

std::vector<WidgetOptionDescriptor> ScreenshotsWidget::optionDescriptors() const {
    //: The screenshots widget's option
    return {{styleKey,
             screenshotsText("Style"),
             WidgetOptionDescriptor::Choice{{{QStringLiteral("recent"), screenshotsText("Latest Screenshot")},
                                             {captureStyle, screenshotsText("Capture Buttons")}},
                                            QStringLiteral("recent")},
             std::nullopt,
             {}}};
}

// An option that is missing, or whose value holds no string, compares unequal to the capture style
// and so gives false.
bool ScreenshotsWidget::isCaptureStyle(const BuiltInWidgetContext& context) {
    const std::optional<WidgetOptionValue> value = context.options.value(styleKey);
    return value && value->stringValue() == captureStyle;
}

std::unique_ptr<BuiltInWidgetFace> ScreenshotsWidget::dockView(const BuiltInWidgetContext& context) const {
    if (isCaptureStyle(context))
        return std::make_unique<ScreenshotCaptureFace>(context, [](ScreenshotCaptureMode mode) { captureScreenshot(mode); });
    return std::make_unique<ScreenshotsLiveDockView>(context);
}

BuiltInWidgetTap ScreenshotsWidget::tap(const BuiltInWidgetContext& context) const {
    if (isCaptureStyle(context)) return BuiltInWidgetTap::perform(openScreenshotTool);
    return BuiltInWidgetTap::perform(openLatestScreenshot);
}

QWidget* ScreenshotsWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    return new ScreenshotsLivePanel(context, std::move(dismiss));
}

// Under the recent style the text follows the last known answer about existing screenshots, which
// mirrors the click: with none to open, openLatestScreenshot takes a capture instead.
std::optional<QString> ScreenshotsWidget::tooltip(const BuiltInWidgetContext& context) const {
    //: The screenshots widget's tooltip
    if (isCaptureStyle(context) || ScreenshotsModel::lastKnownHasScreenshots() == false)
        return screenshotsText("Take a screenshot");
    //: The screenshots widget's tooltip
    return screenshotsText("Open the latest screenshot");
}

void ScreenshotsWidget::openLatestScreenshot() {
    platform::Platform* platform = FilesPlatform::installed();
    if (!platform) return;
    // The shared pointer is copied into the pool task, so the file system outlives the scan even
    // if the platform goes away meanwhile.
    std::shared_ptr<const platform::FileSystem> fileSystem = platform->sharedFileSystem();
    const platform::UserFolders folders = FilesPlatform::userFolders();
    QThreadPool::globalInstance()->start([fileSystem, folders] {
        // One item is enough here, hence the limit of 1.
        const std::optional<std::vector<ScreenshotItem>> newest =
            ScreenshotsModel::scanScreenshots(*fileSystem, ScreenshotsModel::screenshotFolder(folders), 1);
        // A scan that failed and a scan that found nothing both end as an empty URL, and so both
        // lead to a capture below.
        const std::optional<QUrl> url = newest && !newest->empty() ? std::optional<QUrl>(newest->front().url)
                                                                    : std::nullopt;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [url] {
                // The platform is looked up again instead of being captured, because it may have
                // been uninstalled while the scan ran.
                platform::Platform* platform = FilesPlatform::installed();
                if (!platform) return;
                if (url)
                    platform->fileViewer().openWithDefaultApplication(*url, {});
                else
                    openScreenshotTool();
            },
            Qt::QueuedConnection);
    });
}

} // namespace quayline
