#pragma once

#include <QDate>
#include <QObject>

namespace platform {

// The local calendar day (Qt's Gregorian calendar in the local zone). `dayChanged` comes on the main thread when the
// day turns at local midnight, and whenever a clock set, a wake from sleep or a change of time zone leaves the local
// date other than the one last seen (also backwards). It comes once per change, never on a timer of its own between.
class DayChange : public QObject {
    Q_OBJECT
public:
    ~DayChange() override = default;

    // The local date as last seen.
    QDate today() const { return m_today; }

Q_SIGNALS:
    void dayChanged();

protected:
    explicit DayChange(QDate today)
        : m_today(today) {}

    // Called with the local date whenever the backend looks: a change is reported.
    void noteToday(QDate today) {
        if (!today.isValid() || today == m_today) return;
        m_today = today;
        Q_EMIT dayChanged();
    }

private:
    QDate m_today;
};

} // namespace platform
