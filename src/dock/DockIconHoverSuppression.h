#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace quayline {

// Hover changes of dock icons that wait while the icon row scrolls: one parked change per channel
// ("dockIconVisual", "appIconInteraction"), the latest one. Application-wide, main thread only.
class DockIconHoverSuppression {
public:
    struct DeferredResume {
        QString key;
        std::function<void()> action;
    };

    DockIconHoverSuppression() = delete;

    // Parks the item's change in the channel, replacing what was parked there.
    static void defer(const QString& channel, const QString& itemKey, std::function<void()> action);
    // Runs and removes the channel's parked change, when there is one.
    static void resume(const QString& channel);
    // Drops the channel's parked change when it belongs to the item; another item's change stays.
    static void cancelDeferredResume(const QString& channel, const QString& itemKey);
    static bool hasDeferredResume(const QString& channel);

private:
    static QHash<QString, DeferredResume>& table();
};

} // namespace quayline
