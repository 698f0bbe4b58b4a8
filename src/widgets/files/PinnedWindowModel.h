#pragma once

#include "model/IconImage.h"
#include "widgets/framework/WidgetStateStore.h"
#include "widgets/framework/WidgetWindowInfo.h"

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

class WidgetWindowSource;

// The window a pinned window widget holds, enough to find it again after its number changed.
struct PinnedWindowReference {
    quint32 windowID = 0;
    std::optional<QString> bundleIdentifier;
    QString title;
    QString appName;

    static PinnedWindowReference of(const WidgetWindowInfo& window) {
        return {window.id, window.bundleIdentifier, window.title, window.appName};
    }
    // The title, else the application's name.
    QString displayName() const { return title.isEmpty() ? appName : title; }

    QJsonObject toJson() const;
    static std::optional<PinnedWindowReference> fromJson(const QJsonObject& object);
    bool operator==(const PinnedWindowReference&) const = default;
};

using PinnedWindowStore = WidgetStateStore<std::optional<PinnedWindowReference>>;

// The instance's store: "builtInWidget.<instance>.pinnedWindow", nothing pinned by default.
std::shared_ptr<PinnedWindowStore> pinnedWindowStore(const QString& instanceId);

// The window of the list (most recently used first) the reference stands for: the one with its number, else the
// first of its application with its exact title. A reference without an application matches by number only.
std::optional<WidgetWindowInfo> matchingWindow(const PinnedWindowReference& reference,
                                               const std::vector<WidgetWindowInfo>& windows);

// The title, else the application's name.
inline QString windowDisplayName(const WidgetWindowInfo& window) {
    return window.title.isEmpty() ? window.appName : window.title;
}

// The key of a window's application icon: its bundle identifier, else "pid:" and its pid.
QString windowIconKey(const WidgetWindowInfo& window);

// Brings the pinned window to the front when it can be found; `done` hears whether it asked. Main thread.
void focusPinnedWindow(const std::shared_ptr<WidgetWindowSource>& source, const std::shared_ptr<PinnedWindowStore>& store,
                       std::function<void(bool)> done = {});

// What a pinned window face shows: the live record of the pinned window and a reduced picture of it. Each
// assignment notifies only when the value changes. A refresh that a newer one overtook (the user pinned another
// window meanwhile) drops what it learnt. Main thread.
class PinnedWindowModel : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, unset, missing, ready };
    Q_ENUM(Status)

    explicit PinnedWindowModel(QObject* parent = nullptr);

    Status status() const { return m_status; }
    const std::optional<QImage>& thumbnail() const { return m_thumbnail; }
    const std::optional<WidgetWindowInfo>& window() const { return m_window; }
    // The icon of the current window's application, looked up once per application.
    IconImage icon();
    int refreshesStarted() const { return m_generation; }

    // Reads the store and the source; `done` runs once when it has finished (also when overtaken).
    void refresh(std::shared_ptr<WidgetWindowSource> source, std::shared_ptr<PinnedWindowStore> store,
                 int maxPixelSize, std::function<void()> done = {});

Q_SIGNALS:
    void changed();

private:
    void setStatus(Status status);
    void setThumbnail(std::optional<QImage> thumbnail);
    void setWindow(std::optional<WidgetWindowInfo> window);

    Status m_status = Status::loading;
    std::optional<QImage> m_thumbnail;
    std::optional<WidgetWindowInfo> m_window;
    std::optional<std::pair<QString, IconImage>> m_cachedIcon;
    int m_generation = 0;
};

// The open windows a panel offers, loaded once when it is shown. Main thread.
class OpenWindowsModel : public QObject {
    Q_OBJECT
public:
    explicit OpenWindowsModel(QObject* parent = nullptr);

    const std::vector<WidgetWindowInfo>& windows() const { return m_windows; }
    bool isLoaded() const { return m_isLoaded; }
    IconImage icon(const WidgetWindowInfo& window);

    void refresh(const std::shared_ptr<WidgetWindowSource>& source);

Q_SIGNALS:
    void changed();

private:
    std::vector<WidgetWindowInfo> m_windows;
    bool m_isLoaded = false;
    QHash<QString, IconImage> m_icons;
};

} // namespace quayline
