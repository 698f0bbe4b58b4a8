#pragma once

#include "settings/store/WidgetTemperatureUnit.h"
#include "widgets/system/CPUSampler.h"
#include "widgets/system/DeviceBatteryReader.h"
#include "widgets/system/MemorySampler.h"
#include "widgets/system/TemperatureSampler.h"
#include "widgets/system/TopAppsWidget.h"

#include <QWidget>

class QLabel;

namespace quayline {

class SystemChartView;
class SystemCoreBarsView;
class SystemPanelHeadline;
class SystemPanelLease;
class SystemPanelRow;
class WidgetPanelSection;

// A panel section whose header changes with what it holds ("8 Cores", "3 Sensors"): the section is made again
// around the same content when the header does.
class SystemTitledSection : public QWidget {
    Q_OBJECT
public:
    explicit SystemTitledSection(QWidget* content, QWidget* parent = nullptr);
    void setHeader(const QString& header);
    const QString& header() const { return m_header; }

private:
    QWidget* m_content;
    QString m_header;
    WidgetPanelSection* m_section = nullptr;
};

// The processor panel: the usage headline and chart, the user, system and idle shares, a bar per processor and the
// load averages, and the system monitor's button where the desktop has one. Leases the processor sampler at 1 s
// while shown.
class CPUPanel : public QWidget {
    Q_OBJECT
public:
    explicit CPUPanel(QWidget* parent = nullptr);
    void show(const std::optional<SystemCPUUsage>& usage, const std::vector<double>& history,
              const std::vector<double>& loadAverages);

    SystemPanelHeadline* headline() const { return m_headline; }
    SystemPanelRow* row(int index) const { return m_rows[index]; }
    bool showsCores() const;
    bool showsLoadAverages() const;
    QString loadAverageText(int index) const;

private:
    SystemPanelHeadline* m_headline = nullptr;
    SystemPanelRow* m_rows[3] = {};
    SystemTitledSection* m_cores = nullptr;
    SystemCoreBarsView* m_coreBars = nullptr;
    WidgetPanelSection* m_loads = nullptr;
    QLabel* m_loadValues[3] = {};
};

// The memory panel: the used amount over its chart, the breakdown, the pressure and the system monitor's button.
class MemoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit MemoryPanel(QWidget* parent = nullptr);
    void show(const std::optional<SystemMemoryUsage>& usage, const std::vector<double>& history);

    SystemPanelHeadline* headline() const { return m_headline; }
    // App, Wired, Compressed, Cached Files, Swap Used, Memory Pressure.
    SystemPanelRow* row(int index) const { return m_rows[index]; }

private:
    SystemPanelHeadline* m_headline = nullptr;
    SystemPanelRow* m_rows[6] = {};
};

// The temperature panel: the processor's temperature over its chart, the hottest sensor, the thermal state and the
// sensors' list; without a sensor, only the tile's "No temperature sensor" and why.
class TemperaturePanel : public QWidget {
    Q_OBJECT
public:
    explicit TemperaturePanel(WidgetTemperatureUnit unit, QWidget* parent = nullptr);
    void show(const std::optional<SystemTemperatureReading>& reading, const std::vector<double>& history,
              int thermalState, bool isUnavailable);

    SystemPanelHeadline* headline() const { return m_headline; }
    bool showsHottest() const;
    bool showsHeadline() const;
    bool showsThermalState() const;
    bool showsUnavailable() const;
    QStringList sensorLabels() const;

    // A sensor's name as the list shows it: each word that has no capital gets one.
    static QString sensorLabel(const QString& name);
    // The list's height for n sensors: 20 points a row, 4 between, at most 8 rows.
    static int listHeight(int count);

private:
    WidgetTemperatureUnit m_unit;
    SystemPanelHeadline* m_headline = nullptr;
    WidgetPanelSection* m_headlineSection = nullptr;
    WidgetPanelSection* m_rowsSection = nullptr;
    SystemPanelRow* m_hottest = nullptr;
    SystemPanelRow* m_thermal = nullptr;
    WidgetPanelSection* m_unavailable = nullptr;
    SystemTitledSection* m_sensors = nullptr;
    QWidget* m_sensorRows = nullptr;
    QWidget* m_sensorScroll = nullptr;
    std::vector<std::pair<QString, SystemPanelRow*>> m_sensorList;
};

// The network panel: both rates over the traffic chart, then a section per connected interface with its addresses
// and byte totals, or "Not connected".
class NetworkPanel : public QWidget {
    Q_OBJECT
public:
    explicit NetworkPanel(QWidget* parent = nullptr);
    void show(const std::optional<double>& download, const std::optional<double>& upload,
              const std::vector<double>& downloadHistory, const std::vector<double>& uploadHistory, double peak);
    // Rebuilds the interface sections only when the list changed.
    void setInterfaces(const std::vector<platform::SystemNetworkInterface>& interfaces);

    QString downloadText() const;
    bool showsNotConnected() const;
    // The interface sections' headers, then their rows' values in order.
    QStringList interfaceTexts() const;

    // "Wi-Fi (wlan0)"
    static QString interfaceHeader(const platform::SystemNetworkInterface& interface);

private:
    QLabel* m_download = nullptr;
    QLabel* m_upload = nullptr;
    SystemChartView* m_chart = nullptr;
    QWidget* m_notConnected = nullptr;
    QWidget* m_interfaceColumn = nullptr;
    std::vector<platform::SystemNetworkInterface> m_interfaces;
    bool m_listed = false;
};

// The top apps panel: a table of up to eight apps with their memory and processor share (a busy indicator until a
// list came), and the system monitor's button.
class TopAppsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TopAppsPanel(QWidget* parent = nullptr);
    void show(const std::optional<std::vector<TopAppItem>>& items);

    // Each shown row's name, memory and share.
    QList<QStringList> rowTexts() const;
    bool showsIndicator() const;

    static constexpr int maximumRows = 8;
    static constexpr int rowSpacing = 8;

private:
    // The names' font, or the shares'.
    static QFont rowFont(bool share);

    QWidget* m_rows = nullptr;
    QLabel* m_memoryHeader = nullptr;
    QLabel* m_shareHeader = nullptr;
    int m_memoryWidth = 0; // the widest figure each column foresees
    int m_shareWidth = 0;
    QWidget* m_indicator = nullptr;
    std::vector<TopAppItem> m_items;
    bool m_shown = false;
};

// The device batteries panel: every connected accessory in display order with its level and bars (one per battery
// of a device with several), a busy indicator until the first pass, or why there is nothing.
class DeviceBatteriesPanel : public QWidget {
    Q_OBJECT
public:
    explicit DeviceBatteriesPanel(QWidget* parent = nullptr);
    void show(const std::vector<DeviceBattery>& devices, bool isLoading);

    // Per device shown: its name, its level text (empty when it has several batteries), then each battery's label
    // and level.
    QList<QStringList> rowTexts() const;
    bool showsIndicator() const;
    bool showsEmptyText() const;

private:
    QWidget* m_indicator = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    std::optional<std::vector<DeviceBattery>> m_devices;
};

// The live panels: the panel above, fed by its sampler once shown.
QWidget* makeCPUPanel();
QWidget* makeMemoryPanel();
QWidget* makeTemperaturePanel(WidgetTemperatureUnit unit);
// Also reads the interfaces after each refresh, once a second while shown.
QWidget* makeNetworkPanel();
QWidget* makeTopAppsPanel();
// Its first refresh once shown is forced, which asks the Bluetooth service again.
QWidget* makeDeviceBatteriesPanel();

} // namespace quayline
