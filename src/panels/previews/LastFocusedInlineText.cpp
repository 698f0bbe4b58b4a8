/*
 * Derives the label from three inputs: the enabled flag, the last interaction time and the clock.
 * Either setter ends in refresh, which computes the text anew and passes it to the base class for
 * fading.
 */
#include "panels/previews/LastFocusedInlineText.h"

#include "core/SafeLocalizedFormat.h"

#include <QCoreApplication>

namespace quayline {

LastFocusedInlineText::LastFocusedInlineText(Now now, QWidget* parent)
    : InlineHeaderText(parent)
    , m_now(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); })) {}

void LastFocusedInlineText::setTextEnabled(bool enabled) {
    m_isEnabled = enabled;
    refresh();
}

void LastFocusedInlineText::setLastInteractionTime(std::optional<QDateTime> time) {
    m_lastInteractionTime = std::move(time);
    refresh();
}

void LastFocusedInlineText::refresh() {
    // At 61 and 119 seconds the text is "1m" both times, so the base class sees no change.
    setText(text(m_isEnabled, m_lastInteractionTime, m_now()));
}

std::optional<QString> LastFocusedInlineText::abbreviatedElapsed(qint64 seconds) {
    constexpr qint64 minute = 60, hour = 60 * minute, day = 24 * hour;
    // Largest unit first, with integer division: 5400 seconds fail the day test and give 5400 /
    // 3600 = 1, so "1h".
    if (seconds >= day) return SafeLocalizedFormat::format("%lldd", seconds / day);
    if (seconds >= hour) return SafeLocalizedFormat::format("%lldh", seconds / hour);
    if (seconds >= minute) return SafeLocalizedFormat::format("%lldm", seconds / minute);
    return std::nullopt;
}

std::optional<QString> LastFocusedInlineText::text(bool isEnabled, const std::optional<QDateTime>& lastInteractionTime,
                                                   const QDateTime& now) {
    if (!isEnabled || !lastInteractionTime || !lastInteractionTime->isValid()) return std::nullopt;
    const qint64 elapsed = lastInteractionTime->secsTo(now);
    // 59 seconds fall through to "now", 60 give "1m", and a negative difference also falls
    // through.
    if (elapsed >= 60) return abbreviatedElapsed(elapsed);
    // Also a time ahead of the clock.
    //: Window switcher last focused label for under a minute
    return QCoreApplication::translate("Quayline", "now");
}

} // namespace quayline
