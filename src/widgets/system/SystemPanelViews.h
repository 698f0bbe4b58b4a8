#pragma once

#include "tunewell/SettingsShownText.h"
#include "widgets/system/SystemMetricRecords.h"
#include "widgets/system/SystemMetricViews.h"

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// A label and its value on one line, after an optional coloured dot; the value can be selected and copied. Both
// elide to the row's width.
class SystemPanelRow : public QWidget {
    Q_OBJECT
public:
    SystemPanelRow(const QString& title, std::optional<QColor> dot, QWidget* parent = nullptr);
    void setValue(const QString& value);
    void setDot(const QColor& dot);
    QString value() const;
    tunewell::SettingsElidedLabel* titleLabel() const { return m_title; }
    tunewell::SettingsElidedLabel* valueLabel() const { return m_value; }

private:
    QWidget* m_dot = nullptr;
    tunewell::SettingsElidedLabel* m_title = nullptr;
    tunewell::SettingsElidedLabel* m_value = nullptr;
};

// A chart, drawn at whatever size it is given.
class SystemChartView : public QWidget {
    Q_OBJECT
public:
    explicit SystemChartView(QWidget* parent = nullptr);
    void setChart(SystemChart chart);
    const SystemChart& chart() const { return m_chart; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SystemChart m_chart;
};

class SystemCoreBarsView : public QWidget {
    Q_OBJECT
public:
    explicit SystemCoreBarsView(QWidget* parent = nullptr);
    void setBars(SystemCoreBars bars);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SystemCoreBars m_bars;
};

// The big reading with its caption, over a chart 56 points high.
class SystemPanelHeadline : public QWidget {
    Q_OBJECT
public:
    SystemPanelHeadline(const QString& caption, QWidget* parent = nullptr);
    void setValue(const QString& value);
    void setCaption(const QString& caption);
    void setChart(SystemChart chart);
    QString value() const;

private:
    QLabel* m_value = nullptr;
    QLabel* m_caption = nullptr;
    SystemChartView* m_chart = nullptr;
};

// A plain button: symbol, title and a chevron, the whole row clickable. It asks for its title's whole width; given
// less, the title elides and the tooltip holds it whole.
class SystemPanelActionRow : public QAbstractButton {
    Q_OBJECT
public:
    SystemPanelActionRow(QString symbol, const QString& title, std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The title as it is drawn at the row's width.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF titleRect() const;

    QString m_symbol;
};

// A panel's samplers: leased from the panel's show to its hide (never while it is only built), and refreshed by
// `action` every `interval` seconds while shown.
class SystemPanelLease : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(std::function<void()> done)>;
    SystemPanelLease(QWidget& panel, std::vector<SystemSamplerKey> keys, double interval, Action action);
    ~SystemPanelLease() override;

    bool isLeasing() const { return m_leasing; }

Q_SIGNALS:
    void leased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void stop();
    void run(quint64 generation);

    std::vector<SystemSamplerKey> m_keys;
    double m_interval;
    Action m_action;
    bool m_leasing = false;
    quint64 m_generation = 0;
    quint64 m_pending = 0;
};

} // namespace quayline
