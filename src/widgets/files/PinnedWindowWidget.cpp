/*
 * Binds the pinned-window widget's click, panel and tooltip to the store found under the context's
 * instance id, and hands that context to the live face. The store is looked up afresh in each of
 * the three, so they follow what is pinned at that moment.
 */
#include "widgets/files/PinnedWindowWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "widgets/files/PinnedWindowViews.h"

#include <QCoreApplication>

namespace quayline {

namespace {

} // namespace

QString PinnedWindowWidget::name() const {
    //: Widget name
    return pinText("Pinned Window");
}

QStringList PinnedWindowWidget::keywords() const {
    //: Widget search keyword
    return {pinText("window"), pinText("thumbnail"), pinText("preview")};
}

std::unique_ptr<BuiltInWidgetFace> PinnedWindowWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<PinnedWindowLiveDockView>(context);
}

BuiltInWidgetTap PinnedWindowWidget::tap(const BuiltInWidgetContext& context) const {
    std::shared_ptr<PinnedWindowStore> store = pinnedWindowStore(context.instanceId);
    // With nothing pinned, or no window service to focus it, the click opens the panel instead.
    if (!store->value() || !context.services.windows) return BuiltInWidgetTap::showPanel();
    // The closure holds its own copies, so it does not depend on the context's lifetime.
    return BuiltInWidgetTap::perform([source = context.services.windows, store] { focusPinnedWindow(source, store); });
}

QWidget* PinnedWindowWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    return new PinnedWindowPanel(context.services, pinnedWindowStore(context.instanceId), std::move(dismiss));
}

std::optional<QString> PinnedWindowWidget::tooltip(const BuiltInWidgetContext& context) const {
    const std::optional<PinnedWindowReference> pinned = pinnedWindowStore(context.instanceId)->value();
    if (!pinned) return pinText("Choose a Window");
    // Avoids a tooltip that begins with a bare comma.
    if (pinned->title.isEmpty()) return pinned->appName;
    return SafeLocalizedFormat::format("%@, %@", pinned->title, pinned->appName);
}

} // namespace quayline
