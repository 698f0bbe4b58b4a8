#pragma once

#include "platform/Scheduler.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// What the dock row's debounced observers share: a change of what they watch calls `onChanged` once, 0.15 s
// after the last change of a burst. Main thread.
class DockRowObserver : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounceDelay{150};

    ~DockRowObserver() override;

    bool isChangePending() const { return m_debounceWork.has_value(); }

protected:
    DockRowObserver(platform::Scheduler& scheduler, std::function<void()> onChanged);
    // Cancels the pending call and schedules a new one.
    void changed();

private:
    platform::Scheduler& m_scheduler;
    std::function<void()> m_onChanged;
    std::optional<platform::Scheduler::Token> m_debounceWork;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
