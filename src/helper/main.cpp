#include "helper/HelperProgram.h"
#include "platform/x11/XcbHoldDesktop.h"

// The hold helper: started by the application with a pipe on its standard input, no arguments and no
// output of its own.
int main() {
    platform::x11::XcbHoldDesktop desktop;
    return fendrel::helperMain(desktop);
}
