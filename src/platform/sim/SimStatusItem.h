#pragma once

#include "platform/StatusItem.h"

#include <QString>
#include <QStringList>

namespace platform::sim {

// A status item in memory: tests click it and read back the menus it showed.
class SimStatusItem : public StatusItem {
    Q_OBJECT
public:
    SimStatusItem() = default;

    bool isAvailable() const override { return m_available; }
    bool isInstalled() const override { return m_installed; }
    bool install() override;
    void remove() override;
    void showMenu(QMenu* menu) override;

    // Scripting.
    // Whether a tray exists (true by default).
    void setAvailable(bool available) { m_available = available; }
    // A click on the item: clicked() when it is installed.
    void click();
    // The next menu shown triggers its action with this text (none when no action has it).
    void chooseOnNextMenu(const QString& actionText) { m_nextChoice = actionText; }

    int installCount() const { return m_installCount; }
    int removeCount() const { return m_removeCount; }
    int menusShown() const { return m_menusShown; }
    // The texts of the last menu's actions (separators as empty texts).
    const QStringList& lastMenuActionTexts() const { return m_lastMenuActionTexts; }

private:
    bool m_available = true;
    bool m_installed = false;
    int m_installCount = 0;
    int m_removeCount = 0;
    int m_menusShown = 0;
    QStringList m_lastMenuActionTexts;
    QString m_nextChoice;
};

} // namespace platform::sim
