#pragma once

#include "platform/Displays.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace quayline {

// What the switcher's panel draws, as the controller tells it. Setters publish only a real change, except the
// previews, which publish on every assignment. Main thread.
class WindowSwitcherPanelState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<qint64>& selectedWindowId() const { return m_selectedWindowId; }
    void setSelectedWindowId(std::optional<qint64> id);
    // Already narrowed by the search query.
    const QList<WindowPreview>& previews() const { return m_previews; }
    void setPreviews(QList<WindowPreview> previews);
    // While none, the panel draws nothing.
    const std::optional<platform::DisplayInfo>& screen() const { return m_screen; }
    void setScreen(std::optional<platform::DisplayInfo> screen);
    // Previews the session dropped already: the panel hides them at once.
    const QSet<QString>& removingPreviewIds() const { return m_removingPreviewIds; }
    void setRemovingPreviewIds(QSet<QString> ids);
    const QString& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);

Q_SIGNALS:
    void selectedWindowIdChanged();
    void previewsChanged();
    void screenChanged();
    void removingPreviewIdsChanged();
    void searchQueryChanged();

private:
    std::optional<qint64> m_selectedWindowId;
    QList<WindowPreview> m_previews;
    std::optional<platform::DisplayInfo> m_screen;
    QSet<QString> m_removingPreviewIds;
    QString m_searchQuery;
};

} // namespace quayline
