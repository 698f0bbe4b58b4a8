#pragma once

#include "platform/ScreenPicker.h"

#include <QList>

#include <deque>

namespace platform::sim {

// Scripted picks: each pick takes the next scripted answer, delivered on a later turn of the event loop; with none
// scripted it stays under way until finish() or cancel(). Main thread.
class SimScreenPicker : public ScreenPicker {
    Q_OBJECT
public:
    SimScreenPicker() = default;

    bool pick(Mode mode, std::function<void(const ScreenPick&)> done) override;
    bool isPicking() const override { return bool(m_done); }
    void cancel() override { finish(ScreenPick::cancelled()); }

    // Scripting.
    void scriptPick(ScreenPick answer) { m_script.push_back(std::move(answer)); }
    // Ends the running pick with `answer`, on a later turn; nothing when none runs.
    void finish(ScreenPick answer);
    // The modes of the picks begun, in order.
    const QList<Mode>& startedModes() const { return m_started; }

private:
    std::function<void(const ScreenPick&)> m_done;
    std::deque<ScreenPick> m_script;
    QList<Mode> m_started;
};

} // namespace platform::sim
