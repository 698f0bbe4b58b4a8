/*
 * Takes the app's previews from the service and filters them by the bound window; without a
 * service there are none.
 */
#include "panels/previews/LiveWindowPreviewReader.h"

#include "dock/cells/PreviewsMatchingBoundWindow.h"
#include "services/window/QuaylineService.h"

namespace quayline {

QList<WindowPreview> LiveWindowPreviewReader::read() const {
    if (!quaylineService) return {};
    return previewsMatchingBoundWindow(boundWindowID, quaylineService->windowPreviews(runningApp));
}

} // namespace quayline
