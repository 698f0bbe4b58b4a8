#pragma once

#include "widgets/clocks/CountdownTimerWidget.h"
#include "widgets/framework/BuiltInWidgetServices.h"

#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

namespace quayline {

class CountdownTimerPanelContent;

// The timer's panel over the instance's store: its content follows the stored state, its buttons run the timer's
// operations, and it syncs the timer when shown and whenever the end time changes.
class CountdownTimerPanel : public QWidget {
    Q_OBJECT
public:
    CountdownTimerPanel(std::shared_ptr<CountdownTimerStore> store, QString instanceId, double defaultDuration,
                        const BuiltInWidgetServices& services, QWidget* parent = nullptr);
    ~CountdownTimerPanel() override;

    CountdownTimerPanelContent* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncSoon();

    std::shared_ptr<CountdownTimerStore> m_store;
    QString m_instanceId;
    CountdownTimerPanelContent* m_content = nullptr;
    std::optional<QDateTime> m_syncedEnd;
};

} // namespace quayline
