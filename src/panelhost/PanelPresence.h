#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace quayline {

// Which panel is open, for dock icons and the switcher's companion to watch; notifies only on a change.
class PanelPresence : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& displayedID() const { return m_displayedID; }
    void setDisplayedID(const std::optional<QString>& id) {
        if (id == m_displayedID) return;
        m_displayedID = id;
        Q_EMIT displayedIDChanged();
    }

Q_SIGNALS:
    void displayedIDChanged();

private:
    std::optional<QString> m_displayedID;
};

} // namespace quayline
