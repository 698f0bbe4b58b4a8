#pragma once

#include "helper/CommandBuffer.h"
#include "helper/FrontHold.h"
#include "helper/HoldCommand.h"

#include <string_view>

namespace fendrel {

// The helper's commands over the hold: what its standard input asks for, carried out in order.
class HelperProgram {
public:
    HelperProgram(platform::HoldDesktop& desktop, int32_t ownPID, FrontHold::Now now);

    FrontHold& hold() { return m_hold; }

    // Bytes of one read of standard input; every command they complete is carried out.
    void readCommands(std::string_view bytes);
    void perform(HoldCommand command);

    void engageHold();
    // Ends a hold in force and gives the front back; nothing when no hold is in force.
    void releaseHold();

private:
    int32_t frontProcessID();

    platform::HoldDesktop& m_desktop;
    FrontHold m_hold;
    CommandBuffer m_buffer;
};

// The program: one poll loop over standard input, the hold's timer and the parent process. Returns the
// exit status (0) once standard input ends or fails, or the parent exits, after releasing any hold.
int helperMain(platform::HoldDesktop& desktop);

} // namespace fendrel
