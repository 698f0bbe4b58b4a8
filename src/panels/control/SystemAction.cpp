/*
 * Maps each power action to its key, symbol and tooltip, and carries it out through the power
 * facility passed in. Each method switches over the same kind, so a new kind needs a case in all
 * of them as well as an entry in allCases().
 */
#include "panels/control/SystemAction.h"

#include "model/ActionButtonPerformer.h"
#include "platform/SystemPower.h"
#include "settings/store/OptionEnumeration.h"

namespace quayline {

std::vector<SystemAction> SystemAction::allCases() {
    return {SystemAction(Kind::lockScreen), SystemAction(Kind::restart), SystemAction(Kind::shutDown)};
}

// Plain literals, not translated like the tooltip, so the value is the same in every language.
QString SystemAction::rawValue() const {
    switch (m_kind) {
    case Kind::lockScreen:
        return QStringLiteral("lockScreen");
    case Kind::restart:
        return QStringLiteral("restart");
    case Kind::shutDown:
        return QStringLiteral("shutDown");
    }
    // Reached only if the kind holds none of the listed values. As the switch has no default, a
    // compiler can warn when a new kind lacks its case.
    return {};
}

QString SystemAction::symbolName() const {
    switch (m_kind) {
    case Kind::lockScreen:
        return QStringLiteral("lock.fill");
    case Kind::restart:
        return QStringLiteral("arrow.clockwise");
    case Kind::shutDown:
        return QStringLiteral("power");
    }
    return {};
}

QString SystemAction::tooltip() const {
    switch (m_kind) {
    case Kind::lockScreen:
        //: System action tooltip: lock screen
        return translatedText("Lock");
    case Kind::restart:
        //: System action tooltip: restart computer
        return translatedText("Restart");
    case Kind::shutDown:
        //: System action tooltip: shut down computer
        return translatedText("Power Off");
    }
    return {};
}

// The facility is used only during the call and no reference to it is kept.
void SystemAction::perform(platform::SystemPower& power) const {
    switch (m_kind) {
    case Kind::lockScreen:
        power.lockScreen();
        return;
    // The request hangs on the answer: when confirm() returns false, control falls to the return
    // and the power facility is never called.
    case Kind::restart:
        //: Restart confirmation title
        if (ActionButtonPerformer::confirm(translatedText("Restart?"),
                                           //: Restart confirmation message
                                           translatedText("Are you sure you want to restart your computer?"),
                                           //: Restart confirmation button
                                           translatedText("Restart")))
            power.request(platform::SystemPower::Action::restart);
        return;
    // Same flow as restart, with its own wording; the action requested is powerOff.
    case Kind::shutDown:
        //: Shut down confirmation title
        if (ActionButtonPerformer::confirm(translatedText("Shut Down?"),
                                           //: Shut down confirmation message
                                           translatedText("Are you sure you want to shut down your computer?"),
                                           //: Shut down confirmation button
                                           translatedText("Shut Down")))
            power.request(platform::SystemPower::Action::powerOff);
        return;
    }
}

} // namespace quayline
