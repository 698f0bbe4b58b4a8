#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>

namespace quayline {

class DockProfileManager;

// Calls back when the profile a display shows changes: another profile mapped to it, or its mapped profile
// disabled so that the fallback shows. A mapping change that keeps the same profile calls nothing. Main thread.
class ProfileChangeObserver final : public QObject {
    Q_OBJECT
public:
    ProfileChangeObserver(DockProfileManager& manager, QString screenIdentifier,
                          std::map<QString, QString> displayProfileMapping, std::function<void()> onProfileChanged);

    void setDisplayProfileMapping(std::map<QString, QString> mapping);
    const QString& profileID() const { return m_profileID; }

private:
    QString resolve() const;
    void reread();

    QPointer<DockProfileManager> m_manager;
    QString m_screenIdentifier;
    std::map<QString, QString> m_mapping;
    std::function<void()> m_onProfileChanged;
    QString m_profileID;
};

} // namespace quayline
