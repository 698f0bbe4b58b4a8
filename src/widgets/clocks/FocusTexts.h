#pragma once

#include <QString>

namespace quayline {

// The remaining time of a focus timer: the seconds rounded up (negative as 0); minutes and seconds below an hour,
// hours and minutes from an hour on.
QString focusCountdownText(double seconds);
// Whole seconds rounded up, for clock texts: negative, not a number or past the 64-bit range gives 0 or the range's
// end, never undefined behaviour.
qint64 wholeSecondsUp(double seconds);

} // namespace quayline
