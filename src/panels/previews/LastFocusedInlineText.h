#pragma once

#include "panels/previews/InlineHeaderText.h"

#include <QDateTime>

#include <functional>

namespace quayline {

// How long ago a window was last focused, in one abbreviated unit ("5m", "2h", "3d"), or "now" under a minute.
class LastFocusedInlineText : public InlineHeaderText {
    Q_OBJECT
public:
    using Now = std::function<QDateTime()>;

    // `now` defaults to the wall clock.
    explicit LastFocusedInlineText(Now now = {}, QWidget* parent = nullptr);

    // Not isEnabled: QWidget's means input.
    bool isTextEnabled() const { return m_isEnabled; }
    void setTextEnabled(bool enabled);
    void setLastInteractionTime(std::optional<QDateTime> time);
    // Reads the clock again (the text ages while shown).
    void refresh();

    static std::optional<QString> text(bool isEnabled, const std::optional<QDateTime>& lastInteractionTime,
                                       const QDateTime& now);
    // Whole minutes, hours or days, the largest that fits, rounded down; none for less than a minute.
    static std::optional<QString> abbreviatedElapsed(qint64 seconds);

private:
    Now m_now;
    bool m_isEnabled = true;
    std::optional<QDateTime> m_lastInteractionTime;
};

} // namespace quayline
