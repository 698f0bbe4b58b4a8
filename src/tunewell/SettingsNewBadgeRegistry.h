#pragma once

#include "tunewell/SettingsSearch.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace tunewell {

// Which settings are new since the last update and which of them have been seen. A new setting keeps its dot
// until the user leaves its page; `onSeen` hears of each one once, when its row first comes on screen or, for rows
// never shown, when the page is left.
class SettingsNewBadgeRegistry : public QObject {
    Q_OBJECT
public:
    // An id and its page, for callers that have no catalog entries at hand.
    struct Item {
        QString id;
        qint64 page;
    };

    // Of each item only its id and its page (`tab`) count.
    SettingsNewBadgeRegistry(const std::vector<SettingsSearchItem>& items, std::function<void(const QString&)> onSeen,
                             QObject* parent = nullptr);
    SettingsNewBadgeRegistry(const std::vector<Item>& items, std::function<void(const QString&)> onSeen,
                             QObject* parent = nullptr);

    // The registry of the settings window on screen; none while no window shows one.
    static SettingsNewBadgeRegistry* current();
    static void setCurrent(SettingsNewBadgeRegistry* registry);

    bool isNew(const QString& id) const { return m_newItemIDs.contains(id); }
    bool hasNewItems(qint64 page) const;
    void markSeen(const QString& id);
    void markPageSeen(qint64 page);
    bool wasSeenThisSession(const QString& id) const { return m_seenItemIDsThisSession.contains(id); }

Q_SIGNALS:
    // The set of ids shown with a dot got smaller: the dots, and the sidebar's, follow without a rebuild.
    void newItemsChanged();

private:
    QSet<QString> m_newItemIDs;
    std::map<qint64, QSet<QString>> m_newItemsByPage;
    QSet<QString> m_seenItemIDsThisSession;
    std::function<void(const QString&)> m_onSeen;
};

} // namespace tunewell
