#pragma once

#include "widgets/clocks/PomodoroWidget.h"
#include "widgets/framework/BuiltInWidgetServices.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace quayline {

class PomodoroPanelContent;

// The Pomodoro panel over the instance's store: its content follows the stored state, its buttons run the
// operations, and it syncs the instance when shown and whenever the end changes.
class PomodoroPanel : public QWidget {
    Q_OBJECT
public:
    PomodoroPanel(std::shared_ptr<PomodoroStore> store, PomodoroConfig config, QString instanceId,
                  const BuiltInWidgetServices& services, QWidget* parent = nullptr);
    ~PomodoroPanel() override;

    PomodoroPanelContent* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncSoon();

    std::shared_ptr<PomodoroStore> m_store;
    PomodoroConfig m_config;
    QString m_instanceId;
    PomodoroPanelContent* m_content = nullptr;
    std::optional<QDateTime> m_syncedEnd;
};

} // namespace quayline
