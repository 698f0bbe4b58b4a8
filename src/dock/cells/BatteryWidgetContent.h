#pragma once

#include "widgets/framework/BuiltInWidgetFace.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace platform {
class Batteries;
}

namespace quayline {

class PowerSourceObserver;

// The face of the built-in battery widget: a battery filled to the charge level with the percentage inside, a bolt
// while charging, and in longer slots the time left or to full and a status word. It reads the power source when
// it comes into sight and follows its changes while it can be seen; before the first reading it shows level 0.
class BatteryWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    // What the face draws from.
    struct Reading {
        int level = 0; // percent
        bool isCharging = false;
        std::optional<int> timeToEmpty; // minutes
        std::optional<int> timeToFull;  // minutes
        bool operator==(const Reading&) const = default;

        QColor levelColor() const;
        QString symbolName() const;
        // The time that matters now (to full while charging, else to empty), when known and above 0.
        std::optional<int> relevantTime() const;
        // 45m, 2:05.
        std::optional<QString> compactTimeText() const;
        // Hours and minutes, two digits each.
        std::optional<std::pair<QString, QString>> timeParts() const;
        QString statusWord() const;
        QString percentageText() const;
    };

    BatteryWidgetContent(platform::Batteries& batteries, QSizeF size, bool isVertical, QObject* parent = nullptr);
    ~BatteryWidgetContent() override;

    const Reading& reading() const { return m_reading; }
    bool isObserving() const { return m_observer != nullptr; }
    // Reads the first power source into the reading; a missing source or field leaves what was there.
    void refresh();

    // Longer along the dock than 1.5 (long) or 2.5 (very long) times its thickness.
    static bool isLong(QSizeF size, bool isVertical);
    static bool isVeryLong(QSizeF size, bool isVertical);

    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void setVisible(bool visible);
    void paintGauge(QPainter& painter, const QRectF& frame) const;

    platform::Batteries& m_batteries;
    QSizeF m_size;
    bool m_isVertical = false;
    Reading m_reading;
    std::unique_ptr<PowerSourceObserver> m_observer;
};

} // namespace quayline
