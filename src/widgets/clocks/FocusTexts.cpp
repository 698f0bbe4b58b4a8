#include "widgets/clocks/FocusTexts.h"

#include "core/SharedFormatting.h"

#include <cmath>
#include <limits>

namespace quayline {

qint64 wholeSecondsUp(double seconds) {
    if (std::isnan(seconds) || seconds <= 0) return 0;
    const double up = std::ceil(seconds);
    if (up >= double(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
    return qint64(up);
}

QString focusCountdownText(double seconds) {
    const qint64 whole = wholeSecondsUp(seconds);
    if (whole < 3600) return formatClockDuration(whole, true);
    return QString::asprintf("%lld:%02lld", whole / 3600, (whole % 3600) / 60);
}

} // namespace quayline
