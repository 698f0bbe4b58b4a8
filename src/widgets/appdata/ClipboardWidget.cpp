/*
 * Ties the clipboard widget to one shared history: the dock face, the panel and the tooltip each
 * fetch ClipboardHistory::shared() when asked, so no clips are held here. The option values take
 * another way: when an instance enters a stack, limit() and keepHistory() turn them into plain
 * values for ClipboardMonitor, under the instance's id. The release uses that same id, so the two
 * calls belong together.
 */
#include "widgets/appdata/ClipboardWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "widgets/appdata/ClipboardHistory.h"
#include "widgets/appdata/ClipboardMonitor.h"
#include "widgets/appdata/ClipboardViews.h"

#include <QCoreApplication>

namespace quayline {

namespace {} // namespace

QString ClipboardWidget::name() const {
    //: Widget name
    return clipText("Clipboard");
}

QStringList ClipboardWidget::keywords() const {
    return {clipText("copy"), clipText("paste"), clipText("history"), clipText("pasteboard")};
}

std::vector<WidgetOptionDescriptor> ClipboardWidget::optionDescriptors() const {
    // The key and the bounds 10 and 100 stand again in limit(), so a change here needs the same
    // change there.
    WidgetOptionDescriptor limit{QStringLiteral("limit"),
                                 clipText("History Size"),
                                 WidgetOptionDescriptor::Number{10, 100, 5, 30, clipText(" clips")},
                                 std::nullopt,
                                 {}};
    WidgetOptionDescriptor keep{QStringLiteral("keepHistory"),
                                clipText("Keep History Across Restarts"),
                                WidgetOptionDescriptor::Toggle{true},
                                clipText("Passwords and other concealed clipboard content are never recorded."),
                                {}};
    return {limit, keep};
}

std::unique_ptr<BuiltInWidgetFace> ClipboardWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<ClipboardLiveView>(context, ClipboardHistory::shared());
}

QWidget* ClipboardWidget::panelView(const BuiltInWidgetContext&, std::function<void()> dismiss) const {
    // The panel is made without a parent, so the caller has to give it one or delete it.
    return new ClipboardPanel(ClipboardHistory::shared(), std::move(dismiss));
}

std::optional<QString> ClipboardWidget::tooltip(const BuiltInWidgetContext&) const {
    const ClipboardHistory* history = ClipboardHistory::shared();
    // A null history counts as empty; both give the bare name.
    const qint64 count = history ? qint64(history->clips().size()) : 0;
    if (count == 0) return clipText("Clipboard");
    // In English, one clip reads "Clipboard, 1 clip" and three read "Clipboard, 3 clips".
    return SafeLocalizedFormat::format(count == 1 ? "Clipboard, %lld clip" : "Clipboard, %lld clips", count);
}

int ClipboardWidget::limit(const WidgetOptionValues& options) {
    // The history is kept to this many clips: a number from outside never holds more than the slider offers.
    return int(options.boundedInteger(QStringLiteral("limit"), 10, 100));
}

bool ClipboardWidget::keepHistory(const WidgetOptionValues& options) {
    // Two optionals are unwrapped: the value may be missing, and boolValue() may hold nothing.
    const auto value = options.value(QStringLiteral("keepHistory"));
    return value && value->boolValue().value_or(false);
}

void ClipboardWidget::stackPresenceBegan(const QString& instanceId, const WidgetOptionValues& options) const {
    ClipboardMonitor::acquire(instanceId, limit(options), keepHistory(options));
}

void ClipboardWidget::stackPresenceEnded(const QString& instanceId) const {
    ClipboardMonitor::release(instanceId);
}

} // namespace quayline
