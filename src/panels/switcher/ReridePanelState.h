#pragma once

#include "model/DockItemIconPresentation.h"
#include "platform/Displays.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quayline {

// What the Reride panel shows: the highlighted app's previews, its icon and name, the chosen card and the
// screen. Every setter but setPreviews returns early on an unchanged value (the icon by identity); every
// write of the previews notifies. The optional members have change signals but no property: no binding
// reads those plain C++ values.
class ReridePanelState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString appName READ appName WRITE setAppName NOTIFY appNameChanged)
    Q_PROPERTY(bool showsHeader READ showsHeader WRITE setShowsHeader NOTIFY showsHeaderChanged)
public:
    explicit ReridePanelState(QObject* parent = nullptr)
        : QObject(parent) {}

    const QList<WindowPreview>& previews() const { return m_previews; }
    void setPreviews(QList<WindowPreview> previews);
    std::optional<qint64> selectedWindowId() const { return m_selectedWindowId; }
    void setSelectedWindowId(std::optional<qint64> windowId);
    // The panel content draws nothing while there is none.
    const std::optional<platform::DisplayInfo>& screen() const { return m_screen; }
    void setScreen(const std::optional<platform::DisplayInfo>& screen);
    const SharedIconImage& appIcon() const { return m_appIcon; }
    void setAppIcon(SharedIconImage icon);
    QString appName() const { return m_appName; }
    void setAppName(const QString& name);
    bool showsHeader() const { return m_showsHeader; }
    void setShowsHeader(bool shows);

Q_SIGNALS:
    void previewsChanged();
    void selectedWindowIdChanged();
    void screenChanged();
    void appIconChanged();
    void appNameChanged();
    void showsHeaderChanged();

private:
    QList<WindowPreview> m_previews;
    std::optional<qint64> m_selectedWindowId;
    std::optional<platform::DisplayInfo> m_screen;
    SharedIconImage m_appIcon;
    QString m_appName;
    bool m_showsHeader = false;
};

} // namespace quayline
