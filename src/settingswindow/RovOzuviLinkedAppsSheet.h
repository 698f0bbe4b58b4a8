#pragma once

#include "settingswindow/LinkedAppInfo.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QStackedLayout;
class QVBoxLayout;

namespace platform {
class Platform;
}

namespace quayline {

class LinkedAppRow;

// The content of the "Linked Apps" sheet: the linked apps in a list box (or an empty state), a
// "Clear All" button while there are any, and "Done".
class RovOzuviLinkedAppsSheet : public QWidget {
    Q_OBJECT
public:
    RovOzuviLinkedAppsSheet(const platform::Platform& platform, const QStringList& linkedAppBundleIds,
                            std::function<void(const QString&)> onRemove, std::function<void()> onClearAll,
                            std::function<void()> onDone, QWidget* parent = nullptr);

    // The profile changed: the list follows.
    void setLinkedAppBundleIds(const QStringList& bundleIds);
    const QStringList& linkedAppBundleIds() const { return m_linkedAppBundleIds; }
    std::vector<LinkedAppInfo> linkedAppInfos() const;

    QList<LinkedAppRow*> rows() const;
    bool showsEmptyState() const;
    QWidget* clearAllButton() const { return m_clearAll; }
    QWidget* doneButton() const { return m_done; }

private:
    void rebuild();

    const platform::Platform& m_platform;
    QStringList m_linkedAppBundleIds;
    std::function<void(const QString&)> m_onRemove;
    QStackedLayout* m_box;
    QWidget* m_listPage;
    QWidget* m_emptyPage;
    QVBoxLayout* m_list;
    QWidget* m_clearAll;
    QWidget* m_done;
};

} // namespace quayline
