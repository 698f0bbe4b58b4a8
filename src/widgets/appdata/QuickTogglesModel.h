#pragma once

#include "platform/Scheduler.h"
#include "widgets/appdata/QuickToggleKind.h"

#include <QObject>

#include <map>
#include <set>

namespace quayline {

// What one face or one panel shows of the switches: the last states read, the switches whose change is being
// carried out, and whether a dark-mode change was refused for lack of permission. A click shows the new state at
// once; the change runs in the background and the state is read back after a short settle wait. Main thread.
class QuickTogglesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool automationDenied READ automationDenied NOTIFY automationDeniedChanged)

public:
    explicit QuickTogglesModel(QObject* parent = nullptr);
    ~QuickTogglesModel() override;

    // No property: std::map is no meta type; statesChanged tells each change.
    const QuickToggleStates& states() const { return m_states; }
    const std::set<QuickToggleKind>& pending() const { return m_pending; }
    bool automationDenied() const { return m_automationDenied; }

    // Reads every switch once the desktop's first answers are in; a pending one keeps what the screen shows. Tells
    // statesChanged only on a difference; `done` after.
    void refresh(std::function<void()> done = {});
    // Flips one switch; nothing for a switch that is not available, or while it is pending. A click before the first
    // read is kept (a second one takes it back) and carried out once the states are in.
    void toggle(QuickToggleKind kind);

    // How long a change settles before its state is read back, in seconds.
    static double settleSeconds(QuickToggleKind kind);

Q_SIGNALS:
    void statesChanged();
    void pendingChanged();
    void automationDeniedChanged();

private:
    void apply(QuickToggleKind kind, bool on);
    void settled(QuickToggleKind kind);
    void readNow();
    void setStates(QuickToggleStates states);
    void setAutomationDenied(bool denied);

    QuickToggleStates m_states;
    std::set<QuickToggleKind> m_pending;
    bool m_firstReadDone = false; // the switches' first reads are in: later refreshes read memory at once
    std::set<QuickToggleKind> m_clickedBeforeRead;
    bool m_automationDenied = false;
    std::map<QuickToggleKind, platform::Scheduler::Token> m_settleWaits;
};

} // namespace quayline
