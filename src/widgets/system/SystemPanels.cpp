#include "widgets/system/SystemPanels.h"

#include "core/PermissionNames.h"
#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "core/SymbolCatalog.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/system/CPUWidget.h"
#include "widgets/system/MemoryWidget.h"
#include "widgets/system/NetworkSampler.h"
#include "widgets/system/NetworkWidget.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanelViews.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/TemperatureWidget.h"

#include <QPixmap>
#include <QPointer>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace quayline {

namespace {

QString text(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

QWidget* column(const QList<QWidget*>& rows, int spacing) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* row : rows) layout->addWidget(row);
    return widget;
}

void holdInLayout(QWidget* owner, WidgetPanel* panel) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

// Where "Open Activity Monitor" goes once the panel shows, and only where the desktop has a system monitor: a
// panel that is only built (to learn that the widget has one) reads no desktop entry.
class ActivityMonitorSlot : public QWidget {
public:
    ActivityMonitorSlot() {
        setObjectName(QStringLiteral("activityMonitorSlot"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        hide();
    }
    void fill() {
        if (m_filled) return;
        m_filled = true;
        const std::optional<QString> monitor = activityMonitorApplicationId();
        if (!monitor) return;
        auto* button = new SystemPanelActionRow(
            QStringLiteral("gauge.with.dots.needle.33percent"), text("SystemWidgetPanel", "Open Activity Monitor"),
            [id = *monitor] {
                if (const platform::Platform* platform = SystemSamplerRegistry::platform())
                    openApplicationByBundleID(const_cast<platform::Platform&>(*platform), id);
            });
        layout()->addWidget(new WidgetPanelSection(std::nullopt, true, button));
        show();
    }

private:
    bool m_filled = false;
};

QWidget* activityMonitorSection() {
    return new ActivityMonitorSlot;
}

void fillActivityMonitorSlot(QWidget* panel) {
    for (QWidget* found : panel->findChildren<QWidget*>(QStringLiteral("activityMonitorSlot")))
        if (auto* slot = dynamic_cast<ActivityMonitorSlot*>(found)) slot->fill();
}

QList<QWidget*> withoutNull(QList<QWidget*> sections) {
    sections.removeAll(nullptr);
    return sections;
}

} // namespace

SystemTitledSection::SystemTitledSection(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setHeader(QString());
}

void SystemTitledSection::setHeader(const QString& header) {
    if (m_section && header == m_header) return;
    m_header = header;
    if (m_section) {
        m_content->setParent(nullptr);
        delete m_section;
    }
    m_section = new WidgetPanelSection(header, false, m_content);
    layout()->addWidget(m_section);
}

CPUPanel::CPUPanel(QWidget* parent)
    : QWidget(parent) {
    m_headline = new SystemPanelHeadline(text("CPUPanel", "CPU Load"));
    m_rows[0] = new SystemPanelRow(text("CPUPanel", "User"), systemWidgetAccentColor());
    m_rows[1] = new SystemPanelRow(text("CPUPanel", "System"), SystemTints::red());
    QColor idle = widgetForeground(palette(), WidgetForeground::primary);
    idle.setAlphaF(0.2);
    m_rows[2] = new SystemPanelRow(text("CPUPanel", "Idle"), idle);
    m_coreBars = new SystemCoreBarsView;
    m_cores = new SystemTitledSection(m_coreBars);
    auto* loads = new QWidget;
    auto* loadRow = new QHBoxLayout(loads);
    loadRow->setContentsMargins(0, 0, 0, 0);
    loadRow->setSpacing(0);
    const char* const labels[] = {QT_TRANSLATE_NOOP("CPUPanel", "1 min"), QT_TRANSLATE_NOOP("CPUPanel", "5 min"),
                                  QT_TRANSLATE_NOOP("CPUPanel", "15 min")};
    for (int i = 0; i < 3; ++i) {
        m_loadValues[i] = new QLabel;
        m_loadValues[i]->setFont(widgetFont(WidgetTextStyle::callout, QFont::DemiBold));
        m_loadValues[i]->setAlignment(Qt::AlignHCenter);
        auto* label = new QLabel(text("CPUPanel", labels[i]));
        label->setFont(widgetFont(WidgetTextStyle::caption2));
        label->setAlignment(Qt::AlignHCenter);
        loadRow->addWidget(column({m_loadValues[i], label}, 1), 1);
    }
    m_loads = new WidgetPanelSection(text("CPUPanel", "Load Average"), false, loads);
    holdInLayout(this, new WidgetPanel(280, 360, std::nullopt, std::nullopt,
                                       withoutNull({new WidgetPanelSection(std::nullopt, false, m_headline),
                                                    new WidgetPanelSection(std::nullopt, false,
                                                                           column({m_rows[0], m_rows[1], m_rows[2]}, 4)),
                                                    m_cores, m_loads, activityMonitorSection()})));
    show(std::nullopt, {}, {});
}

void CPUPanel::show(const std::optional<SystemCPUUsage>& usage, const std::vector<double>& history,
                    const std::vector<double>& loadAverages) {
    const double t = usage ? CPUWidget::total(*usage) : 0;
    m_headline->setValue(usage ? formatPercent(t) : QStringLiteral("\u2013"));
    m_headline->setChart({history, systemWidgetAccentColor(), 1.0, std::nullopt, SystemTints::orange()});
    m_rows[0]->setValue(formatPercent(usage ? usage->user : 0));
    m_rows[1]->setValue(formatPercent(usage ? usage->system : 0));
    m_rows[2]->setValue(formatPercent(usage ? 1 - t : 1));
    const bool cores = usage && !usage->cores.empty();
    m_cores->setVisible(cores);
    if (cores) {
        m_cores->setHeader(CPUWidget::countText(qint64(usage->cores.size()), "%lld Core", "%lld Cores"));
        m_coreBars->setBars({usage->cores, systemWidgetAccentColor()});
    }
    m_loads->setVisible(loadAverages.size() == 3);
    for (int i = 0; i < 3 && loadAverages.size() == 3; ++i)
        m_loadValues[i]->setText(QLocale().toString(loadAverages[std::size_t(i)], 'f', 2));
}

bool CPUPanel::showsCores() const {
    return !m_cores->isHidden();
}

bool CPUPanel::showsLoadAverages() const {
    return !m_loads->isHidden();
}

QString CPUPanel::loadAverageText(int index) const {
    return m_loadValues[index]->text();
}

MemoryPanel::MemoryPanel(QWidget* parent)
    : QWidget(parent) {
    m_headline = new SystemPanelHeadline(QString());
    m_rows[0] = new SystemPanelRow(text("MemoryPanel", "App Memory"), SystemTints::green());
    m_rows[1] = new SystemPanelRow(text("MemoryPanel", "Wired Memory"), SystemTints::orange());
    m_rows[2] = new SystemPanelRow(text("MemoryPanel", "Compressed"), SystemTints::pink());
    m_rows[3] = new SystemPanelRow(text("MemoryPanel", "Cached Files"), std::nullopt);
    m_rows[4] = new SystemPanelRow(text("MemoryPanel", "Swap Used"), std::nullopt);
    m_rows[5] = new SystemPanelRow(text("MemoryPanel", "Memory Pressure"), SystemTints::green());
    holdInLayout(this,
                 new WidgetPanel(280, 360, std::nullopt, std::nullopt,
                                 withoutNull({new WidgetPanelSection(std::nullopt, false, m_headline),
                                              new WidgetPanelSection(std::nullopt, false,
                                                                     column({m_rows[0], m_rows[1], m_rows[2], m_rows[3],
                                                                             m_rows[4]},
                                                                            4)),
                                              new WidgetPanelSection(std::nullopt, false, m_rows[5]),
                                              activityMonitorSection()})));
    show(std::nullopt, {});
}

void MemoryPanel::show(const std::optional<SystemMemoryUsage>& reading, const std::vector<double>& history) {
    const SystemMemoryUsage usage = reading.value_or(SystemMemoryUsage{});
    const QColor pressure = MemoryWidget::pressureColor(usage.pressure);
    m_headline->setValue(memoryAmountText(systemMemoryUsed(usage)));
    m_headline->setCaption(SafeLocalizedFormat::format("of %@", memoryAmountText(usage.total)));
    m_headline->setChart({history, pressure, 1.0, std::nullopt, SystemTints::orange()});
    const double amounts[] = {usage.app, usage.wired, usage.compressed, usage.cached, usage.swapUsed};
    for (int i = 0; i < 5; ++i) m_rows[i]->setValue(memoryAmountText(amounts[i]));
    m_rows[5]->setValue(systemMemoryPressureTitle(usage.pressure));
    m_rows[5]->setDot(pressure);
}

TemperaturePanel::TemperaturePanel(WidgetTemperatureUnit unit, QWidget* parent)
    : QWidget(parent)
    , m_unit(unit) {
    m_headline = new SystemPanelHeadline(text("TemperaturePanel", "CPU Temperature"));
    m_hottest = new SystemPanelRow(text("TemperaturePanel", "Hottest Core"), SystemTints::green());
    m_thermal = new SystemPanelRow(text("TemperaturePanel", "Thermal State"), SystemTints::green());
    auto* unavailable = new QLabel(text("TemperaturePanel", "This computer has no temperature sensor that can be read."));
    unavailable->setWordWrap(true);
    unavailable->setFont(widgetFont(WidgetTextStyle::callout));
    unavailable->setContentsMargins(4, 0, 4, 0);
    m_unavailable = new WidgetPanelSection(std::nullopt, false, unavailable);
    m_sensorRows = new QWidget;
    auto* rows = new QVBoxLayout(m_sensorRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto* scroll = new QScrollArea;
    m_sensorScroll = scroll;
    scroll->setWidget(m_sensorRows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows sit on the section's card.
    scroll->viewport()->setAutoFillBackground(false);
    m_sensorRows->setAutoFillBackground(false);
    m_sensors = new SystemTitledSection(scroll);
    holdInLayout(this, new WidgetPanel(280, 360, std::nullopt, std::nullopt,
                                       {new WidgetPanelSection(std::nullopt, false, m_headline),
                                        new WidgetPanelSection(std::nullopt, false, column({m_hottest, m_thermal}, 4)),
                                        m_unavailable, m_sensors}));
    show(std::nullopt, {}, 0, false);
}

QString TemperaturePanel::sensorLabel(const QString& name) {
    QStringList words = name.trimmed().split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        if (word == word.toLower()) word[0] = word[0].toUpper();
    return words.join(u' ');
}

int TemperaturePanel::listHeight(int count) {
    const int shown = std::min(count, 8);
    return count >= 2 ? shown * 20 + (shown - 1) * 4 : shown * 20;
}

void TemperaturePanel::show(const std::optional<SystemTemperatureReading>& reading, const std::vector<double>& history,
                            int thermalState, bool isUnavailable) {
    m_headline->setValue(reading ? temperatureText(reading->cpu, m_unit) : QStringLiteral("\u2013"));
    m_headline->setChart({TemperatureWidget::normalizedHistory(history),
                          TemperatureWidget::temperatureTint(reading ? reading->cpu : 0), 1.0, std::nullopt,
                          SystemTints::orange()});
    m_hottest->setVisible(reading.has_value());
    if (reading) {
        m_hottest->setValue(temperatureText(reading->peak, m_unit));
        m_hottest->setDot(TemperatureWidget::temperatureTint(reading->peak));
    }
    m_thermal->setValue(thermalStateTitle(thermalState));
    const QColor dots[] = {SystemTints::green(), SystemTints::yellow(), SystemTints::orange(), SystemTints::red()};
    m_thermal->setDot(thermalState >= 0 && thermalState <= 3 ? dots[thermalState]
                                                             : widgetForeground(palette(), WidgetForeground::secondary));
    m_unavailable->setVisible(isUnavailable);
    const bool listed = !isUnavailable && reading && !reading->sensors.empty();
    m_sensors->setVisible(listed);
    if (!listed) return;
    // Rows in the reading's order (by name, numbers by value); made again only when the sensors changed.
    std::vector<std::pair<QString, double>> rows;
    for (const SystemTemperatureSensor& sensor : reading->sensors)
        rows.emplace_back(reading->isFallback ? text("TemperaturePanel", "CPU Proximity") : sensorLabel(sensor.name),
                          sensor.celsius);
    const bool same = rows.size() == m_sensorList.size() &&
                      std::equal(rows.begin(), rows.end(), m_sensorList.begin(),
                                 [](const auto& row, const auto& shown) { return row.first == shown.first; });
    if (!same) {
        for (auto& [label, row] : m_sensorList) delete row;
        m_sensorList.clear();
        for (const auto& [label, celsius] : rows) {
            auto* row = new SystemPanelRow(label, std::nullopt);
            row->setFixedHeight(20);
            m_sensorRows->layout()->addWidget(row);
            m_sensorList.emplace_back(label, row);
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) m_sensorList[i].second->setValue(temperatureText(rows[i].second, m_unit));
    m_sensors->setHeader(SafeLocalizedFormat::format(rows.size() == 1 ? "%lld Sensor" : "%lld Sensors",
                                                         qlonglong(rows.size())));
    m_sensorScroll->setFixedHeight(listHeight(int(rows.size())));
}

bool TemperaturePanel::showsHottest() const {
    return !m_hottest->isHidden();
}

bool TemperaturePanel::showsUnavailable() const {
    return !m_unavailable->isHidden();
}

QStringList TemperaturePanel::sensorLabels() const {
    QStringList labels;
    for (const auto& [label, row] : m_sensorList) labels << label;
    return labels;
}

NetworkPanel::NetworkPanel(QWidget* parent)
    : QWidget(parent) {
    const auto rateRow = [](const QString& arrow, const QColor& tint, QLabel*& value) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* symbol = new QLabel;
        symbol->setPixmap(QPixmap::fromImage(SymbolCatalog::render(arrow, QSize(20, 20), tint, row->devicePixelRatioF())));
        value = new QLabel;
        value->setTextFormat(Qt::PlainText);
        value->setFont(widgetFont(WidgetTextStyle::title3, QFont::Bold));
        layout->addWidget(symbol);
        layout->addWidget(value, 1);
        return row;
    };
    auto* rates = new QWidget;
    auto* ratesRow = new QHBoxLayout(rates);
    ratesRow->setContentsMargins(0, 0, 0, 0);
    ratesRow->setSpacing(12);
    ratesRow->addWidget(rateRow(QStringLiteral("arrow.down.circle.fill"), SystemTints::blue(), m_download), 1);
    ratesRow->addWidget(rateRow(QStringLiteral("arrow.up.circle.fill"), SystemTints::orange(), m_upload), 1);
    m_chart = new SystemChartView;
    m_chart->setFixedHeight(56);
    QWidget* traffic = column({rates, m_chart}, 6);
    traffic->layout()->setContentsMargins(4, 0, 4, 0);
    auto* notConnected = new QLabel(text("NetworkPanel", "Not connected"));
    notConnected->setAlignment(Qt::AlignHCenter);
    notConnected->setFont(widgetFont(WidgetTextStyle::callout));
    m_notConnected = new WidgetPanelSection(std::nullopt, false, notConnected);
    m_interfaceColumn = column({}, 0);
    holdInLayout(this, new WidgetPanel(290, 360, std::nullopt, std::nullopt,
                                       {new WidgetPanelSection(std::nullopt, false, traffic), m_notConnected,
                                        m_interfaceColumn}));
    show(std::nullopt, std::nullopt, {}, {}, NetworkSampler::minimumPeak);
    setInterfaces({});
}

void NetworkPanel::show(const std::optional<double>& download, const std::optional<double>& upload,
                        const std::vector<double>& downloadHistory, const std::vector<double>& uploadHistory,
                        double peak) {
    m_download->setText(NetworkWidget::rateText(download));
    m_upload->setText(NetworkWidget::rateText(upload));
    m_chart->setChart({downloadHistory, SystemTints::blue(), peak, uploadHistory, SystemTints::orange()});
}

QString NetworkPanel::interfaceHeader(const platform::SystemNetworkInterface& interface) {
    QString kind = interface.name;
    if (interface.kind == platform::SystemNetworkInterface::Kind::wifi) kind = text("NetworkPanel", "Wi-Fi");
    else if (interface.kind == platform::SystemNetworkInterface::Kind::ethernet) kind = text("NetworkPanel", "Ethernet");
    return SafeLocalizedFormat::format("%@ (%@)", kind, interface.name);
}

void NetworkPanel::setInterfaces(const std::vector<platform::SystemNetworkInterface>& interfaces) {
    if (m_listed && interfaces == m_interfaces) return;
    m_listed = true;
    m_interfaces = interfaces;
    m_notConnected->setVisible(interfaces.empty());
    auto* layout = static_cast<QVBoxLayout*>(m_interfaceColumn->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setSpacing(interfaces.empty() ? 0 : 8);
    // A total past the signed range is shown as its largest value.
    const auto amount = [](std::uint64_t bytes) {
        return byteCountText(qint64(std::min<std::uint64_t>(bytes, std::uint64_t(std::numeric_limits<qint64>::max()))));
    };
    for (const platform::SystemNetworkInterface& interface : interfaces) {
        QList<QWidget*> rows;
        const auto add = [&rows](const QString& title, const QString& value) {
            auto* row = new SystemPanelRow(title, std::nullopt);
            row->setValue(value);
            rows << row;
        };
        for (const QString& address : interface.ipv4) add(text("NetworkPanel", "IPv4"), address);
        for (const QString& address : interface.ipv6.mid(0, 2)) add(text("NetworkPanel", "IPv6"), address);
        add(text("NetworkPanel", "Received"), amount(interface.received));
        add(text("NetworkPanel", "Sent"), amount(interface.sent));
        layout->addWidget(new WidgetPanelSection(interfaceHeader(interface), false, column(rows, 4)));
    }
}

QString NetworkPanel::downloadText() const {
    return m_download->text();
}

bool NetworkPanel::showsNotConnected() const {
    return !m_notConnected->isHidden();
}

QStringList NetworkPanel::interfaceTexts() const {
    QStringList texts;
    for (const platform::SystemNetworkInterface& interface : m_interfaces) texts << interfaceHeader(interface);
    for (SystemPanelRow* row : m_interfaceColumn->findChildren<SystemPanelRow*>()) texts << row->value();
    return texts;
}

namespace {

// Feeds a panel from its sampler while the lease holds.
template <class Panel, class Sampler>
QWidget* livePanel(Panel* panel, SystemSamplerKey key, double interval, std::shared_ptr<Sampler> (*sampler)(),
                   std::function<void(Panel&, const Sampler&)> show, std::vector<void (Sampler::*)()> signals) {
    auto* lease = new SystemPanelLease(*panel, {key}, interval, [sampler, interval](std::function<void()> done) {
        const std::shared_ptr<Sampler> shared = sampler();
        if (!shared) return done();
        shared->refresh(interval, [shared, done = std::move(done)] { done(); });
    });
    // Shown again after a hide, the panel follows the sampler it leases then, once.
    auto followed = std::make_shared<std::vector<QMetaObject::Connection>>();
    QObject::connect(lease, &SystemPanelLease::leased, panel, [panel, sampler, show, signals, followed] {
        fillActivityMonitorSlot(panel);
        for (const QMetaObject::Connection& connection : *followed) QObject::disconnect(connection);
        followed->clear();
        const std::shared_ptr<Sampler> shared = sampler();
        if (!shared) return;
        show(*panel, *shared);
        for (auto signal : signals)
            followed->push_back(
                QObject::connect(shared.get(), signal, panel, [panel, weak = std::weak_ptr<Sampler>(shared), show] {
                    if (const std::shared_ptr<Sampler> held = weak.lock()) show(*panel, *held);
                }));
    });
    return panel;
}

} // namespace

QWidget* makeCPUPanel() {
    return livePanel<CPUPanel, CPUSampler>(
        new CPUPanel, SystemSamplerKey::cpu, 1, &SystemSamplerRegistry::cpuSampler,
        [](CPUPanel& panel, const CPUSampler& s) { panel.show(s.usage(), s.history(), s.loadAverages()); },
        {&CPUSampler::usageChanged, &CPUSampler::historyChanged, &CPUSampler::loadAveragesChanged});
}

QWidget* makeMemoryPanel() {
    return livePanel<MemoryPanel, MemorySampler>(
        new MemoryPanel, SystemSamplerKey::memory, 2, &SystemSamplerRegistry::memorySampler,
        [](MemoryPanel& panel, const MemorySampler& s) { panel.show(s.usage(), s.history()); },
        {&MemorySampler::usageChanged, &MemorySampler::historyChanged});
}

QWidget* makeNetworkPanel() {
    auto* panel = new NetworkPanel;
    QPointer<NetworkPanel> guarded(panel);
    auto* lease = new SystemPanelLease(*panel, {SystemSamplerKey::network}, 1, [guarded](std::function<void()> done) {
        const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
        const platform::Platform* platform = SystemSamplerRegistry::platform();
        if (!sampler || !platform) return done();
        sampler->refresh(1, [guarded, done = std::move(done)]() mutable {
            auto read = std::make_shared<std::vector<platform::SystemNetworkInterface>>();
            SystemSamplerRegistry::read(
                [monitors = SystemSamplerRegistry::monitors(), read, guarded, done = std::move(done)]() mutable {
                    *read = monitors->readNetworkInterfaces();
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [read, guarded, done = std::move(done)] {
                            if (guarded) guarded->setInterfaces(*read);
                            done();
                        },
                        Qt::QueuedConnection);
                });
        });
    });
    auto followed = std::make_shared<std::vector<QMetaObject::Connection>>();
    QObject::connect(lease, &SystemPanelLease::leased, panel, [panel, followed] {
        for (const QMetaObject::Connection& connection : *followed) QObject::disconnect(connection);
        followed->clear();
        const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
        if (!sampler) return;
        const auto show = [panel, weak = std::weak_ptr<NetworkSampler>(sampler)] {
            if (const std::shared_ptr<NetworkSampler> s = weak.lock())
                panel->show(s->download(), s->upload(), s->downloadHistory(), s->uploadHistory(), s->peak());
        };
        show();
        for (auto signal : {&NetworkSampler::downloadChanged, &NetworkSampler::uploadChanged, &NetworkSampler::historyChanged})
            followed->push_back(QObject::connect(sampler.get(), signal, panel, show));
    });
    return panel;
}

QWidget* makeTemperaturePanel(WidgetTemperatureUnit unit) {
    return livePanel<TemperaturePanel, TemperatureSampler>(
        new TemperaturePanel(unit), SystemSamplerKey::temperature, 2, &SystemSamplerRegistry::temperatureSampler,
        [](TemperaturePanel& panel, const TemperatureSampler& s) {
            panel.show(s.reading(), s.history(), s.thermalState(), s.isUnavailable());
        },
        {&TemperatureSampler::readingChanged, &TemperatureSampler::historyChanged,
         &TemperatureSampler::thermalStateChanged, &TemperatureSampler::isUnavailableChanged});
}

} // namespace quayline
