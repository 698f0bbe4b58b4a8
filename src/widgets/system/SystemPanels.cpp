/*
 * Builds the panels for top apps, device batteries, CPU, memory, network and temperature, and
 * connects them to their samplers. A panel class makes its widgets once and has a show method that
 * puts a reading into them; its constructor ends with a call for the state before any reading. The
 * make functions pair a panel with a SystemPanelLease: the lease's action refreshes the sampler,
 * and its leased signal fills the program rows, shows what the sampler already holds and follows
 * the sampler's change signals. The network panel also gets its interface list from a separate
 * read that comes back through the event loop. Panels know nothing of samplers, so they can be
 * driven with plain values.
 */
#include "widgets/system/SystemPanels.h"

#include "core/PermissionNames.h"
#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "core/SymbolCatalog.h"
#include "kit/TailTruncatedLabel.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "tunewell/SettingsShownText.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetProgressBar.h"
#include "widgets/system/CPUWidget.h"
#include "widgets/system/DeviceBatteriesWidget.h"
#include "widgets/system/DeviceBatterySampler.h"
#include "widgets/system/MemoryWidget.h"
#include "widgets/system/NetworkSampler.h"
#include "widgets/system/NetworkWidget.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanelViews.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/TemperatureWidget.h"
#include "widgets/system/TopAppsSampler.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quayline {

namespace {

// Looks the source up in the installed translators at run time, under the given context. Where no
// translation is found, Qt returns the source itself, so an English string is the fallback.
QString text(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

// The layout takes the rows in as children of the new widget, so deleting the column deletes them
// too. An empty list is a valid start: the panels make an empty column and later add to it through
// layout().
QWidget* column(const QList<QWidget*>& rows, int spacing) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* row : rows)
        layout->addWidget(row);
    return widget;
}

// The owner must not have a layout yet, since a widget holds one and Qt refuses a second. Zero
// margins let the panel reach the owner's edges, and the layout makes the panel a child of the
// owner.
void holdInLayout(QWidget* owner, WidgetPanel* panel) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

// A row that opens a program of the desktop, added once the panel shows and only where the desktop has that program:
// a panel that is only built (to learn that the widget has one) reads no desktop entry.
class ProgramRowSlot : public QWidget {
public:
    // Answers with what the row's click does; none, and no row, where the desktop has nothing to open.
    using Lookup = std::function<void(QObject* context, std::function<void(std::function<void()> open)>)>;

    ProgramRowSlot(QString symbol, QString title, bool borderless, Lookup lookup)
        : m_symbol(std::move(symbol))
        , m_title(std::move(title))
        , m_borderless(borderless)
        , m_lookup(std::move(lookup)) {
        // fillProgramRowSlots finds the slots by this name, so both strings must stay the same.
        setObjectName(QStringLiteral("programRowSlot"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // An explicit hide keeps the slot out of sight when its parent is shown; without it an
        // empty slot could still take up spacing in the panel. addRow undoes it once there is
        // something to open.
        hide();
    }
    // Called each time the panel is leased, but the lookup runs on the first call alone. The flag
    // is set before the lookup, so an answer that comes at once and one that comes later are
    // treated alike, and an answer of nothing is not asked for again.
    void fill() {
        if (m_filled) return;
        m_filled = true;
        m_lookup(this, [this](std::function<void()> open) { addRow(std::move(open)); });
    }

private:
    // An empty function is the lookup's way to say that there is nothing to open; the slot then
    // stays hidden and holds no button. Otherwise the click action moves into the button, and the
    // button into a section of its own.
    void addRow(std::function<void()> open) {
        if (!open) return;
        auto* button = new SystemPanelActionRow(m_symbol, m_title, std::move(open));
        // The slot's own layout was made in the constructor, so the section can be added at
        // whatever moment the answer arrives.
        layout()->addWidget(new WidgetPanelSection(std::nullopt, m_borderless, button));
        show();
    }

    QString m_symbol;
    QString m_title;
    bool m_borderless;
    Lookup m_lookup;
    bool m_filled = false;
};

// Returns the slot at once, still empty; the desktop is asked when the slot is filled. An absent
// id becomes an empty function, which leaves the slot hidden. A found id is copied into the click
// action, because the optional it came in belongs to the callback's caller.
QWidget* activityMonitorSection() {
    return new ProgramRowSlot(
        QStringLiteral("gauge.with.dots.needle.33percent"), text("SystemWidgetPanel", "Open Activity Monitor"), true,
        [](QObject* context, std::function<void(std::function<void()>)> then) {
            whenActivityMonitorKnown(context, [then = std::move(then)](const std::optional<QString>& id) {
                if (!id) return then(nullptr);
                then([id = *id] {
                    // The platform is fetched at the click, not kept from the lookup, so a click
                    // when the registry has no platform does nothing.
                    if (const platform::Platform* platform = SystemSamplerRegistry::platform())
                        openApplicationByBundleID(const_cast<platform::Platform&>(*platform), id);
                });
            });
        });
}

// Works as activityMonitorSection does, but for one settings page: the page is captured for the
// lookup, and the route found is copied for the click. A route that does not open anything gives
// no row.
QWidget* settingsSection(SystemSettingsPage page, const QString& title) {
    return new ProgramRowSlot(
        QStringLiteral("gearshape"), title, true,
        [page](QObject* context, std::function<void(std::function<void()>)> then) {
            whenSystemSettingsKnown(context, page, [then = std::move(then)](const SystemSettingsRoute& route) {
                if (!route.opens()) return then(nullptr);
                then([route] {
                    if (const platform::Platform* platform = SystemSamplerRegistry::platform())
                        openSystemSettingsRoute(const_cast<platform::Platform&>(*platform), route);
                });
            });
        });
}

void fillProgramRowSlots(QWidget* panel) {
    // The slot class has no Q_OBJECT macro, so findChildren cannot look for it by type. The search
    // goes by object name over plain widgets at any depth, and the dynamic_cast confirms the type
    // before fill is called.
    for (QWidget* found : panel->findChildren<QWidget*>(QStringLiteral("programRowSlot")))
        if (auto* slot = dynamic_cast<ProgramRowSlot*>(found)) slot->fill();
}

QList<QWidget*> withoutNull(QList<QWidget*> sections) {
    sections.removeAll(nullptr);
    return sections;
}

// An app's icon at 20 points, as the face draws it.
class TopAppIconView : public QWidget {
public:
    // An app without an icon is passed on as an empty optional, and the view still takes its 20 by
    // 20 points, so the names in all rows begin at the same place.
    explicit TopAppIconView(std::optional<QImage> icon)
        : m_icon(std::move(icon)) {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintTopAppIcon(painter, m_icon, QRectF(rect()), palette());
    }

private:
    std::optional<QImage> m_icon;
};

// A width of 0 leaves the label at its natural size with the default alignment, as for the "App"
// header. A positive width fixes it and aligns the text right, so that figures line up under one
// another. Plain text keeps Qt from reading markup in the string.
QLabel* columnLabel(const QString& text, const QFont& font, int width, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    if (width > 0) {
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The width a column of right-aligned figures in `font` needs so that none of `texts` is cut.
int figureColumnWidth(const QFont& font, const QStringList& texts) {
    // The texts are measured, not counted in characters, so the font passed must be the one the
    // labels are drawn with. An empty list gives 0, which leaves the choice to the other side of
    // the callers' std::max.
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    return width;
}

// The widest shares the top apps column shows, in each digit (a font's digits need not be of one width): one
// decimal below 10 %, then whole up to every processor of the machine busy.
QStringList widestShareTexts() {
    const int processors = std::max(QThread::idealThreadCount(), 1);
    // The number of digits follows the highest possible sum of shares: 8 threads give 800, three
    // digits, and 16 threads give 1600, four. Three is the least, so a machine with one thread
    // still gets room for 999.
    const qsizetype wholeDigits = std::max<qsizetype>(3, QString::number(100 * processors).size());
    QStringList texts;
    for (char digit = '1'; digit <= '9'; ++digit) {
        // Each digit is tried as d.d, from 1.1 to 9.9, and on the next line as a run of whole
        // digits: with three digits, 7 gives 777. cpuText does the formatting, so the measured
        // strings have the same form as the shown ones.
        texts << TopAppItem{.cpuPercent = (digit - '0') * 1.1}.cpuText();
        texts << TopAppItem{.cpuPercent = QString(wholeDigits, QLatin1Char(digit)).toDouble()}.cpuText();
    }
    return texts;
}

// The widest memory amounts of each unit, in each digit: "99.9 MB", "999 MB", "1,022 MB".
QStringList widestMemoryTexts() {
    QStringList texts;
    for (int unit = 1; unit <= 4; ++unit) {
        // Unit 1 is 1024 bytes and unit 4 is 1024 to the fourth power. Within a unit the loop
        // tries 11.1 to 99.9 and 111 to 999.
        const double scale = std::pow(1024.0, unit);
        for (int digit = 1; digit <= 9; ++digit)
            texts << memoryAmountText(digit * 11.1 * scale) << memoryAmountText(digit * 111 * scale);
        // Amounts from 1000 up to 1023 still belong to the smaller unit and have four digits, with
        // a group separator in many locales, so they can be wider than 999. These two stand for
        // that range.
        texts << memoryAmountText(1011 * scale) << memoryAmountText(1022 * scale);
    }
    return texts;
}

// A level bar across the width it is given.
class LevelBar : public QWidget {
public:
    // The fraction and tint are fixed here and there is no setter, so a changed level needs a new
    // bar; DeviceBatteriesPanel::show makes its rows anew for that. The height is the thickness
    // rounded up plus 2: a bar of 5 takes 7, one of 4 takes 6.
    LevelBar(int percent, double thickness)
        : m_bar{percent / 100.0, DeviceBatteryStyle::levelTint(percent), thickness} {
        setFixedHeight(int(std::ceil(thickness)) + 2);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_bar.paint(painter, QRectF(rect()), palette());
    }

private:
    WidgetProgressBar m_bar;
};

// Puts the leading space in a holder's margin, so the content itself needs to know nothing of it.
// The holder becomes the content's parent.
QWidget* indented(QWidget* content, int leading) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(leading, 0, 0, 0);
    layout->addWidget(content);
    return holder;
}

} // namespace

DeviceBatteriesPanel::DeviceBatteriesPanel(QWidget* parent)
    : QWidget(parent) {
    auto* indicator = new QProgressBar;
    // An equal minimum and maximum of 0 turns a QProgressBar into a busy indicator without an
    // amount. It sits in a holder 44 high, the same minimum as the empty text, so switching
    // between the two need not move the panel's edge.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setMaximumHeight(6);
    m_indicator = new QWidget;
    m_indicator->setMinimumHeight(44);
    (new QVBoxLayout(m_indicator))->addWidget(indicator, 0, Qt::AlignVCenter);
    auto* empty = new QLabel(QCoreApplication::translate("DeviceBatteriesPanel",
                                                         "No Bluetooth devices with a battery are connected.",
                                                         "Device batteries panel empty state"));
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    empty->setFont(widgetFont(WidgetTextStyle::callout));
    empty->setMinimumHeight(44);
    QPalette secondary = empty->palette();
    secondary.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
    empty->setPalette(secondary);
    m_empty = empty;
    // Starts without rows; show fills it. It has its layout before it goes into the scroll area,
    // which Qt requires, because a layout added after setWidget would leave the contents unseen.
    m_rows = column({}, 10);
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_rows);
    scroll->setWidgetResizable(true);
    // With the frame and both scroll bars off, a long list still scrolls by wheel or touchpad. The
    // list grows with its rows up to the maximum height of 300 set below.
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(300);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches the background fill of its widget on, so this has to come
    // after that call. Moved above it, the rows would paint a plain rectangle over the section's
    // card.
    m_rows->setAutoFillBackground(false);
    m_scroll = scroll;
    holdInLayout(
        this,
        new WidgetPanel(
            290, 360, std::nullopt, std::nullopt,
            {new WidgetPanelSection(
                 QCoreApplication::translate("DeviceBatteriesPanel", "Connected Devices", "Battery widget style"),
                 false, column({m_indicator, m_empty, m_scroll}, 0)),
             settingsSection(SystemSettingsPage::bluetooth, text("DeviceBatteriesPanel", "Bluetooth Settings"))}));
    // Must stay last, as it sets widgets made above. It starts the panel in its loading state,
    // with the indicator in view.
    show({}, true);
}

// One of the three parts is visible at a time: the indicator for an empty list still loading, the
// text for an empty list that has loaded, and the rows for any list with devices, loading or not.
void DeviceBatteriesPanel::show(const std::vector<DeviceBattery>& devices, bool isLoading) {
    m_indicator->setVisible(devices.empty() && isLoading);
    m_empty->setVisible(devices.empty() && !isLoading);
    m_scroll->setVisible(!devices.empty());
    const std::vector<DeviceBattery> ordered = DeviceBatteryStyle::sorted(devices);
    // The visibility is set before this return because isLoading can change while the list stays
    // empty. The stored list is the sorted one, so it is compared with the sorted new one.
    // m_devices has no value before the first call, so even an empty first list is taken in.
    if (m_devices == ordered) return;
    m_devices = ordered;
    // Direct children are the whole rows, and deleting a row deletes what is in it. A search at
    // all depths would also return the labels inside, which would be gone by the time the loop
    // came to them. Deleting a row also takes it out of the layout.
    for (QWidget* row : m_rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete row;
    const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
    const QColor secondaryColour = widgetForeground(palette(), WidgetForeground::secondary);
    for (const DeviceBattery& device : ordered) {
        const int p = device.displayPercent();
        auto* head = new QWidget;
        auto* headRow = new QHBoxLayout(head);
        headRow->setContentsMargins(0, 0, 0, 0);
        headRow->setSpacing(8);
        auto* symbol = new WidgetSymbolView(DeviceBatteryStyle::deviceSymbol(device.name, device.kind),
                                            WidgetTextStyle::title3, WidgetForeground::primary);
        symbol->setFixedWidth(26);
        headRow->addWidget(symbol);
        // A device's name comes from the device: a long one is cut to the row.
        auto* name = new TailTruncatedLabel(device.name);
        name->setObjectName(QStringLiteral("deviceName"));
        name->setFont(widgetFont(WidgetTextStyle::callout, QFont::Medium));
        headRow->addWidget(name, 1);
        headRow->addSpacing(6);
        // A device with a single cell shows its level at the end of the name's line. With two or
        // more, the figures stand over the separate bars below; with none, there is a bar but no
        // figure.
        if (device.cells.size() == 1) {
            auto* level = new QLabel(DeviceBatteryStyle::percentText(p));
            level->setObjectName(QStringLiteral("level"));
            level->setFont(widgetFont(WidgetTextStyle::callout, QFont::DemiBold));
            QPalette tinted = level->palette();
            // Above 20 percent the figure is in the primary text colour, at 20 or below in the
            // colour of its bar: 21 is plain, 20 is tinted.
            tinted.setColor(QPalette::WindowText, p > 20 ? primary : DeviceBatteryStyle::levelTint(p));
            level->setPalette(tinted);
            headRow->addWidget(level);
        }
        QWidget* bars = nullptr;
        if (device.cells.size() < 2) {
            // The indent of 34 is the symbol's width of 26 plus the row's spacing of 8, so the bar
            // starts under the first letter of the name. The row of cells uses the same 34 as its
            // left margin; the numbers have to change together.
            bars = indented(new LevelBar(p, 5), 34);
        } else {
            bars = new QWidget;
            auto* cellsRow = new QHBoxLayout(bars);
            cellsRow->setContentsMargins(34, 0, 0, 0);
            cellsRow->setSpacing(10);
            for (const DeviceBattery::Cell& cell : device.cells) {
                auto* top = new QWidget;
                auto* topRow = new QHBoxLayout(top);
                topRow->setContentsMargins(0, 0, 0, 0);
                topRow->setSpacing(3);
                auto* label = new QLabel(DeviceBatteryStyle::cellLabel(cell.role));
                label->setFont(widgetFont(WidgetTextStyle::caption));
                QPalette muted = label->palette();
                muted.setColor(QPalette::WindowText, secondaryColour);
                label->setPalette(muted);
                auto* level = new QLabel(DeviceBatteryStyle::percentText(cell.percent));
                level->setFont(widgetFont(WidgetTextStyle::caption, QFont::DemiBold));
                topRow->addWidget(label);
                topRow->addStretch(1);
                topRow->addWidget(level);
                auto* cellColumn = column({top, new LevelBar(cell.percent, 4)}, 3);
                // Equal stretch divides the width evenly among the cells, whatever the length of
                // their labels.
                cellsRow->addWidget(cellColumn, 1);
            }
        }
        auto* row = column({head, bars}, 5);
        row->layout()->setContentsMargins(4, 0, 4, 0);
        m_rows->layout()->addWidget(row);
    }
}

// Gives the rows as text in the order shown. With one cell a row has two entries, the name and the
// level. With more, the second entry is empty and each cell adds its label and level, so two cells
// make six entries. Before the first show the list is empty.
QList<QStringList> DeviceBatteriesPanel::rowTexts() const {
    QList<QStringList> rows;
    for (const DeviceBattery& device : m_devices.value_or(std::vector<DeviceBattery>())) {
        QStringList row{device.name, device.cells.size() == 1 ? DeviceBatteryStyle::percentText(device.displayPercent())
                                                              : QString()};
        if (device.cells.size() > 1)
            for (const DeviceBattery::Cell& cell : device.cells)
                row << DeviceBatteryStyle::cellLabel(cell.role) << DeviceBatteryStyle::percentText(cell.percent);
        rows.append(row);
    }
    return rows;
}

bool DeviceBatteriesPanel::showsIndicator() const {
    // isHidden tells whether the widget itself was hidden, while isVisible would also be false
    // whenever the panel is not on screen. The answer therefore holds for a panel that is built
    // but not yet shown.
    return !m_indicator->isHidden();
}

bool DeviceBatteriesPanel::showsEmptyText() const {
    return !m_empty->isHidden();
}

TopAppsPanel::TopAppsPanel(QWidget* parent)
    : QWidget(parent) {
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    const QFont headerFont = widgetFont(WidgetTextStyle::caption, QFont::Medium);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(rowSpacing);
    headerRow->addWidget(columnLabel(QCoreApplication::translate("TopAppsPanel", "App", "Top apps panel column header"),
                                     headerFont, 0, secondary));
    headerRow->addStretch(1);
    // The width of 1 is a placeholder: being above 0 it gives the header right alignment, and show
    // sets the real width once the figures are known.
    m_memoryHeader = columnLabel(
        QCoreApplication::translate("TopAppsPanel", "Memory", "Top apps panel column header"), headerFont, 1, secondary);
    m_shareHeader = columnLabel(QCoreApplication::translate("TopAppsPanel", "CPU", "Top apps panel column header"),
                                headerFont, 1, secondary);
    headerRow->addWidget(m_memoryHeader);
    headerRow->addWidget(m_shareHeader);
    // The columns are as wide as their widest figure in the rows' font and the locale's digits and separators.
    m_memoryWidth = std::max(figureColumnWidth(rowFont(false), widestMemoryTexts()),
                             figureColumnWidth(headerFont, {m_memoryHeader->text()}));
    // Each column is measured in the font it is drawn in, and the share column is the heavier one.
    // The header's own text counts as well, since a translated title may be wider than any figure.
    // Widths fixed in advance keep the columns still while the readings change.
    m_shareWidth = std::max(figureColumnWidth(rowFont(true), widestShareTexts()),
                            figureColumnWidth(headerFont, {m_shareHeader->text()}));
    m_rows = column({}, 6);
    auto* indicator = new QProgressBar;
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setMaximumHeight(6);
    m_indicator = new QWidget;
    m_indicator->setMinimumHeight(60);
    auto* indicatorLayout = new QVBoxLayout(m_indicator);
    indicatorLayout->addWidget(indicator, 0, Qt::AlignVCenter);
    auto* table = column({header, m_rows, m_indicator}, 6);
    table->layout()->setContentsMargins(4, 0, 4, 0);
    holdInLayout(this, new WidgetPanel(300, 360, std::nullopt, std::nullopt,
                                       withoutNull({new WidgetPanelSection(std::nullopt, false, table),
                                                    activityMonitorSection()})));
    // This first call also gives the two headers their real widths. It is not skipped, because
    // m_shown is still false.
    show(std::nullopt);
}

// Both the measuring of the columns and the drawing of the rows take their font from here, so a
// change of style or weight cannot leave a column too narrow for its figures. With share set it is
// the heavier font of the CPU column.
QFont TopAppsPanel::rowFont(bool share) {
    return widgetFont(WidgetTextStyle::callout, share ? QFont::DemiBold : QFont::Normal);
}

// No list yet and an empty list look the same: no rows, and the indicator in view. A longer list
// is cut to its first maximumRows items, so the order the caller gives decides which apps are
// seen.
void TopAppsPanel::show(const std::optional<std::vector<TopAppItem>>& items) {
    std::vector<TopAppItem> shown;
    if (items)
        shown.assign(items->begin(), items->begin() + std::min<std::ptrdiff_t>(ptrdiff_t(items->size()), maximumRows));
    m_indicator->setVisible(shown.empty());
    // m_items starts empty and would equal an empty first list, so m_shown is what lets the first
    // call through. Later calls with equal items leave the widgets alone.
    if (m_shown && shown == m_items) return;
    m_shown = true;
    m_items = std::move(shown);
    for (QWidget* row : m_rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete row;
    // A figure past the widest foreseen (more processors busy than this machine has) widens its column.
    QStringList memories;
    QStringList shares;
    for (const TopAppItem& item : m_items) {
        memories << memoryAmountText(double(item.memory));
        shares << item.cpuText();
    }
    // The widths start from those measured in the constructor, so they go back to them once an
    // unusually wide figure is gone.
    const int memoryWidth = std::max(m_memoryWidth, figureColumnWidth(rowFont(false), memories));
    const int shareWidth = std::max(m_shareWidth, figureColumnWidth(rowFont(true), shares));
    m_memoryHeader->setFixedWidth(memoryWidth);
    m_shareHeader->setFixedWidth(shareWidth);
    const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    // memories and shares were filled from m_items in the same order, so one index serves all
    // three.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const TopAppItem& item = m_items[i];
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(rowSpacing);
        layout->addWidget(new TopAppIconView(item.icon));
        // A name that keeps its start and end, in the room the figures leave.
        auto* name = new tunewell::SettingsElidedLabel(item.name);
        name->setElideMode(Qt::ElideMiddle);
        name->setFont(rowFont(false));
        layout->addWidget(name, 1);
        layout->addSpacing(6);
        // Rows and header end in the same two fixed widths with the same spacing between them, so
        // each title stands over its figures however long the app's name is.
        layout->addWidget(columnLabel(memories[qsizetype(i)], rowFont(false), memoryWidth, secondary));
        QLabel* share = columnLabel(shares[qsizetype(i)], rowFont(true), shareWidth, primary);
        share->setObjectName(QStringLiteral("topAppsShare"));
        layout->addWidget(share);
        m_rows->layout()->addWidget(row);
    }
}

QList<QStringList> TopAppsPanel::rowTexts() const {
    QList<QStringList> rows;
    for (const TopAppItem& item : m_items)
        rows.append({item.name, memoryAmountText(double(item.memory)), item.cpuText()});
    return rows;
}

bool TopAppsPanel::showsIndicator() const {
    return !m_indicator->isHidden();
}

SystemTitledSection::SystemTitledSection(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The empty header makes the first section, so layout() holds the content from the start and
    // m_section is set before any caller uses it.
    setHeader(QString());
}

// WidgetPanelSection takes its header when it is built, so a new header means a new section around
// the same content. An unchanged header returns early. The test of m_section lets the
// constructor's call through, as its empty header equals the initial m_header.
void SystemTitledSection::setHeader(const QString& header) {
    if (m_section && header == m_header) return;
    m_header = header;
    if (m_section) {
        // The content is a descendant of the old section and would be deleted with it. Taking it
        // out first keeps m_content, and the pointers that panels hold into it, valid for the next
        // section.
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
    // QT_TRANSLATE_NOOP only marks the strings for translation and leaves them as they are; text()
    // translates them in the loop below.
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
    holdInLayout(this,
                 new WidgetPanel(280, 360, std::nullopt, std::nullopt,
                                 withoutNull({new WidgetPanelSection(std::nullopt, false, m_headline),
                                              new WidgetPanelSection(std::nullopt, false,
                                                                     column({m_rows[0], m_rows[1], m_rows[2]}, 4)),
                                              m_cores, m_loads, activityMonitorSection()})));
    show(std::nullopt, {}, {});
}

// Shares are fractions of 1. With a total of 0.35 the idle row gets 0.65. Without a reading the
// headline is a dash, and the rows read as a processor at rest: user 0, system 0, idle 1.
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
    // The core count goes into the section's header, which is built anew only when that text
    // changes. Without per-core figures the section is hidden and keeps its last bars.
    if (cores) {
        m_cores->setHeader(CPUWidget::countText(qint64(usage->cores.size()), "%lld Core", "%lld Cores"));
        m_coreBars->setBars({usage->cores, systemWidgetAccentColor()});
    }
    // The three labels stand for 1, 5 and 15 minutes, so a list of any other length cannot be
    // matched to them: the section is hidden and the labels keep their text. The values have two
    // decimals in the locale's form, so 1.5 reads 1.50 in English.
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

// The index is 0, 1 or 2, for the averages over 1, 5 and 15 minutes.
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
    holdInLayout(
        this,
        new WidgetPanel(
            280, 360, std::nullopt, std::nullopt,
            withoutNull({new WidgetPanelSection(std::nullopt, false, m_headline),
                         new WidgetPanelSection(std::nullopt, false,
                                                column({m_rows[0], m_rows[1], m_rows[2], m_rows[3], m_rows[4]}, 4)),
                         new WidgetPanelSection(std::nullopt, false, m_rows[5]), activityMonitorSection()})));
    show(std::nullopt, {});
}

void MemoryPanel::show(const std::optional<SystemMemoryUsage>& reading, const std::vector<double>& history) {
    // A default reading stands in for a missing one, so the lines below can read its fields
    // without a test each time. Whether a figure is shown is decided by `reading`, not by these
    // values.
    const SystemMemoryUsage usage = reading.value_or(SystemMemoryUsage{});
    const QColor pressure = MemoryWidget::pressureColor(usage.pressure);
    // Without a reading (none yet, or figures that cannot be right) the panel says so as the tile does: no amount,
    // and no pressure, rather than zeros that read as an empty, calm memory.
    const QString unavailable = QStringLiteral("\u2013");
    const auto amount = [&](double bytes) { return reading ? memoryAmountText(bytes) : unavailable; };
    m_headline->setValue(amount(systemMemoryUsed(usage)));
    m_headline->setCaption(reading ? SafeLocalizedFormat::format("of %@", memoryAmountText(usage.total)) : QString());
    m_headline->setChart({history, pressure, 1.0, std::nullopt, SystemTints::orange()});
    // The order has to match rows 0 to 4 as the constructor titles them: app, wired, compressed,
    // cached, swap. Row 5 holds the pressure, which is a word with a coloured dot and is set
    // separately.
    const double amounts[] = {usage.app, usage.wired, usage.compressed, usage.cached, usage.swapUsed};
    for (int i = 0; i < 5; ++i)
        m_rows[i]->setValue(amount(amounts[i]));
    m_rows[5]->setValue(reading ? systemMemoryPressureTitle(usage.pressure) : unavailable);
    // The row was built with a dot and setDot takes a colour, so a transparent one makes the dot
    // disappear while there is no reading.
    m_rows[5]->setDot(reading ? pressure : QColor(Qt::transparent));
}

TemperaturePanel::TemperaturePanel(WidgetTemperatureUnit unit, QWidget* parent)
    : QWidget(parent)
    , m_unit(unit) {
    m_headline = new SystemPanelHeadline(text("TemperaturePanel", "CPU Temperature"));
    m_hottest = new SystemPanelRow(text("TemperaturePanel", "Hottest Core"), SystemTints::green());
    m_thermal = new SystemPanelRow(text("TemperaturePanel", "Thermal State"), SystemTints::green());
    // What the tile says without a sensor, and why.
    m_unavailable = new WidgetPanelSection(
        std::nullopt, false,
        new WidgetPanelNotice({QStringLiteral("thermometer.medium.slash"),
                               QCoreApplication::translate("TemperatureWidget", "No temperature sensor"),
                               text("TemperaturePanel", "This computer has no temperature sensor that can be read."),
                               std::nullopt, nullptr, 8, 4}));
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
    // The scroll area, not the rows, is the titled section's content, so it moves along whenever a
    // new sensor count gives the section a new header.
    m_sensors = new SystemTitledSection(scroll);
    m_headlineSection = new WidgetPanelSection(std::nullopt, false, m_headline);
    m_rowsSection = new WidgetPanelSection(std::nullopt, false, column({m_hottest, m_thermal}, 4));
    holdInLayout(this, new WidgetPanel(280, 360, std::nullopt, std::nullopt,
                                       {m_headlineSection, m_rowsSection, m_unavailable, m_sensors}));
    show(std::nullopt, {}, 0, false);
}

// Raises the first letter of words that are wholly lower case and leaves the others as the sensor
// spells them: "package id 0" becomes "Package Id 0", while "CPU" and "Tctl" stay. Runs of spaces
// shrink to one. Skipping empty parts also ensures that word[0] exists.
QString TemperaturePanel::sensorLabel(const QString& name) {
    QStringList words = name.trimmed().split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        if (word == word.toLower()) word[0] = word[0].toUpper();
    return words.join(u' ');
}

// Fits the list to its rows of 20 with gaps of 4, up to 8 rows; more are scrolled. Three sensors
// give 3 * 20 + 2 * 4 = 68, twelve give 8 * 20 + 7 * 4 = 188. No sensors give 0, where the formula
// with gaps would give -4. The 20 and 4 repeat the row height and the layout's spacing, so they
// must change with them.
int TemperaturePanel::listHeight(int count) {
    const int shown = std::min(count, 8);
    return count >= 2 ? shown * 20 + (shown - 1) * 4 : shown * 20;
}

void TemperaturePanel::show(const std::optional<SystemTemperatureReading>& reading, const std::vector<double>& history,
                            int thermalState, bool isUnavailable) {
    // Without a sensor the panel says what the tile says, and nothing a sensor would tell: no figure, no chart
    // collecting, no thermal state (the state is the sensors' against their limits).
    m_headlineSection->setVisible(!isUnavailable);
    // The thermal state shares this section with the hottest core, so it too stays out of sight
    // until there is a reading, even though its value is set below in any case.
    m_rowsSection->setVisible(!isUnavailable && reading.has_value());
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
    // The range is tested before the state is used as an index into the four colours. Any other
    // value gets the secondary text colour.
    m_thermal->setDot(thermalState >= 0 && thermalState <= 3
                          ? dots[thermalState]
                          : widgetForeground(palette(), WidgetForeground::secondary));
    m_unavailable->setVisible(isUnavailable);
    const bool listed = !isUnavailable && reading && !reading->sensors.empty();
    m_sensors->setVisible(listed);
    // The rows of the last list stay in m_sensorList behind the hidden section, so they can be
    // used again if the same sensors come back.
    if (!listed) return;
    // Rows in the reading's order (by name, numbers by value); made again only when the sensors changed.
    std::vector<std::pair<QString, double>> rows;
    for (const SystemTemperatureSensor& sensor : reading->sensors)
        rows.emplace_back(reading->isFallback ? text("TemperaturePanel", "CPU Proximity") : sensorLabel(sensor.name),
                          sensor.celsius);
    // Labels alone are compared, in order, since temperatures differ from one reading to the next.
    // With the same labels the row widgets are kept, and so is the place the user has scrolled to.
    const bool same = rows.size() == m_sensorList.size() &&
                      std::equal(rows.begin(), rows.end(), m_sensorList.begin(),
                                 [](const auto& row, const auto& shown) { return row.first == shown.first; });
    if (!same) {
        // The list holds plain pointers to the rows, so they are deleted before it is cleared.
        // Each deleted row also leaves the layout, and the new ones fill it from the top.
        for (auto& [label, row] : m_sensorList)
            delete row;
        m_sensorList.clear();
        for (const auto& [label, celsius] : rows) {
            auto* row = new SystemPanelRow(label, std::nullopt);
            row->setFixedHeight(20);
            m_sensorRows->layout()->addWidget(row);
            m_sensorList.emplace_back(label, row);
        }
    }
    // Runs for new and kept rows alike. By now m_sensorList has as many entries as rows and in the
    // same order, so one index fits both.
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_sensorList[i].second->setValue(temperatureText(rows[i].second, m_unit));
    m_sensors->setHeader(
        SafeLocalizedFormat::format(rows.size() == 1 ? "%lld Sensor" : "%lld Sensors", qlonglong(rows.size())));
    m_sensorScroll->setFixedHeight(listHeight(int(rows.size())));
}

bool TemperaturePanel::showsHottest() const {
    return !m_hottest->isHidden();
}

bool TemperaturePanel::showsHeadline() const {
    return !m_headlineSection->isHidden();
}

bool TemperaturePanel::showsThermalState() const {
    // Hiding the section leaves the row's own hidden flag as it was, so both have to be asked.
    return !m_rowsSection->isHidden() && !m_thermal->isHidden();
}

bool TemperaturePanel::showsUnavailable() const {
    return !m_unavailable->isHidden();
}

QStringList TemperaturePanel::sensorLabels() const {
    QStringList labels;
    for (const auto& [label, row] : m_sensorList)
        labels << label;
    return labels;
}

NetworkPanel::NetworkPanel(QWidget* parent)
    : QWidget(parent) {
    // The value label comes back through a reference to a pointer, which is how m_download and
    // m_upload are set. The arrow is drawn once, at 20 points and the device's pixel ratio, so it
    // stays sharp on a dense screen.
    const auto rateRow = [](const QString& arrow, const QColor& tint, QLabel*& value) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* symbol = new QLabel;
        symbol->setPixmap(
            QPixmap::fromImage(SymbolCatalog::render(arrow, QSize(20, 20), tint, row->devicePixelRatioF())));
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
    // Left empty for setInterfaces, which puts one section per interface into it.
    m_interfaceColumn = column({}, 0);
    holdInLayout(this, new WidgetPanel(
                           290, 360, std::nullopt, std::nullopt,
                           {new WidgetPanelSection(std::nullopt, false, traffic), m_notConnected, m_interfaceColumn,
                            settingsSection(SystemSettingsPage::network, text("NetworkPanel", "Network Settings"))}));
    // Rates and interfaces arrive by separate ways, so both are given a first state. With no
    // interfaces the panel reads "Not connected" until a list has been read.
    show(std::nullopt, std::nullopt, {}, {}, NetworkSampler::minimumPeak);
    setInterfaces({});
}

void NetworkPanel::show(const std::optional<double>& download, const std::optional<double>& upload,
                        const std::vector<double>& downloadHistory, const std::vector<double>& uploadHistory,
                        double peak) {
    m_download->setText(NetworkWidget::rateText(download));
    m_upload->setText(NetworkWidget::rateText(upload));
    // Both directions share one chart and one peak, so their curves can be compared. Download is
    // the first series and upload the second, in the colours of the arrows above.
    m_chart->setChart({downloadHistory, SystemTints::blue(), peak, uploadHistory, SystemTints::orange()});
}

// The kind is translated and the system's name follows in brackets: a Wi-Fi interface called wlan0
// reads "Wi-Fi (wlan0)". A kind other than Wi-Fi or Ethernet has no word here, and the interface's
// name takes its place.
QString NetworkPanel::interfaceHeader(const platform::SystemNetworkInterface& interface) {
    QString kind = interface.name;
    if (interface.kind == platform::SystemNetworkInterface::Kind::wifi)
        kind = text("NetworkPanel", "Wi-Fi");
    else if (interface.kind == platform::SystemNetworkInterface::Kind::ethernet)
        kind = text("NetworkPanel", "Ethernet");
    return SafeLocalizedFormat::format("%@ (%@)", kind, interface.name);
}

void NetworkPanel::setInterfaces(const std::vector<platform::SystemNetworkInterface>& interfaces) {
    // The interfaces are read again at each refresh, so an equal list leaves the sections alone.
    // m_listed lets the first call through, since m_interfaces starts out equal to an empty list.
    if (m_listed && interfaces == m_interfaces) return;
    m_listed = true;
    m_interfaces = interfaces;
    m_notConnected->setVisible(interfaces.empty());
    // The cast holds because column() makes a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(m_interfaceColumn->layout());
    // takeAt hands over the layout item but not the widget in it, so both are deleted here, the
    // widget first because it is reached through the item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setSpacing(interfaces.empty() ? 0 : 8);
    // A total past the signed range is shown as its largest value.
    const auto amount = [](std::uint64_t bytes) {
        // Clamped while still unsigned: a count above 9,223,372,036,854,775,807 would turn
        // negative if it were cast directly.
        return byteCountText(qint64(std::min<std::uint64_t>(bytes, std::uint64_t(std::numeric_limits<qint64>::max()))));
    };
    for (const platform::SystemNetworkInterface& interface : interfaces) {
        QList<QWidget*> rows;
        const auto add = [&rows](const QString& title, const QString& value) {
            auto* row = new SystemPanelRow(title, std::nullopt);
            row->setValue(value);
            rows << row;
        };
        for (const QString& address : interface.ipv4)
            add(text("NetworkPanel", "IPv4"), address);
        // Shows the first two IPv6 addresses at most, while IPv4 addresses are all listed. One
        // IPv4 and three IPv6 addresses give five rows: one, two, and the two totals.
        for (const QString& address : interface.ipv6.mid(0, 2))
            add(text("NetworkPanel", "IPv6"), address);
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

// All headers come first, followed by the values of all rows, not grouped by interface. The
// headers are made from the stored list, the values are read from the widgets.
QStringList NetworkPanel::interfaceTexts() const {
    QStringList texts;
    for (const platform::SystemNetworkInterface& interface : m_interfaces)
        texts << interfaceHeader(interface);
    for (SystemPanelRow* row : m_interfaceColumn->findChildren<SystemPanelRow*>())
        texts << row->value();
    return texts;
}

namespace {

// Feeds a panel from its sampler while the lease holds.
template <class Panel, class Sampler>
QWidget* livePanel(Panel* panel, SystemSamplerKey key, double interval, std::shared_ptr<Sampler> (*sampler)(),
                   std::function<void(Panel&, const Sampler&)> show, std::vector<void (Sampler::*)()> signals) {
    // The lease hands over a `done` that the action has to call on each path, so without a sampler
    // it is called at once. The sampler is asked for at each refresh instead of being kept here,
    // and the callback holds it alive until that refresh has ended.
    auto* lease = new SystemPanelLease(*panel, {key}, interval, [sampler, interval](std::function<void()> done) {
        const std::shared_ptr<Sampler> shared = sampler();
        if (!shared) return done();
        shared->refresh(interval, [shared, done = std::move(done)] { done(); });
    });
    // Shown again after a hide, the panel follows the sampler it leases then, once.
    auto followed = std::make_shared<std::vector<QMetaObject::Connection>>();
    QObject::connect(lease, &SystemPanelLease::leased, panel, [panel, sampler, show, signals, followed] {
        fillProgramRowSlots(panel);
        // Connections from an earlier lease go first. If they stayed, each hide and show would add
        // another set, and one change would fill the panel several times. The list is shared
        // because the handler is a copy that must remember it from one lease to the next.
        for (const QMetaObject::Connection& connection : *followed)
            QObject::disconnect(connection);
        followed->clear();
        const std::shared_ptr<Sampler> shared = sampler();
        if (!shared) return;
        // Shows at once what the sampler already holds, so a panel opened again need not wait for
        // the next change.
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

QWidget* makeTopAppsPanel() {
    return livePanel<TopAppsPanel, TopAppsSampler>(
        new TopAppsPanel, SystemSamplerKey::topApps, TopAppsWidget::interval, &SystemSamplerRegistry::topAppsSampler,
        [](TopAppsPanel& panel, const TopAppsSampler& s) { panel.show(topAppItems(const_cast<TopAppsSampler&>(s))); },
        {&TopAppsSampler::appsChanged});
}

// Wired by hand instead of through livePanel because this sampler's refresh also takes a force
// flag. The order of steps on leased is the same.
QWidget* makeDeviceBatteriesPanel() {
    auto* panel = new DeviceBatteriesPanel;
    auto forced = std::make_shared<bool>(false);
    auto* lease = new SystemPanelLease(
        *panel, {SystemSamplerKey::deviceBatteries}, DeviceBatteriesWidget::interval,
        [forced](std::function<void()> done) {
            const std::shared_ptr<DeviceBatterySampler> sampler = SystemSamplerRegistry::deviceBatterySampler();
            if (!sampler) return done();
            // exchange returns the old value and stores true, so the first refresh that finds a
            // sampler is forced and later ones are not: !false, then !true. The flag lives as long
            // as the panel's action, so hiding and showing the panel does not force again.
            const bool force = !std::exchange(*forced, true);
            sampler->refresh(force, DeviceBatteriesWidget::interval, [sampler, done = std::move(done)] { done(); });
        });
    auto followed = std::make_shared<std::vector<QMetaObject::Connection>>();
    QObject::connect(lease, &SystemPanelLease::leased, panel, [panel, followed] {
        fillProgramRowSlots(panel);
        for (const QMetaObject::Connection& connection : *followed)
            QObject::disconnect(connection);
        followed->clear();
        const std::shared_ptr<DeviceBatterySampler> sampler = SystemSamplerRegistry::deviceBatterySampler();
        if (!sampler) return;
        const auto show = [panel, weak = std::weak_ptr<DeviceBatterySampler>(sampler)] {
            if (const std::shared_ptr<DeviceBatterySampler> held = weak.lock())
                panel->show(held->devices(), !held->hasLoaded());
        };
        show();
        followed->push_back(QObject::connect(sampler.get(), &DeviceBatterySampler::devicesChanged, panel, show));
        // When loading ends with no device found the list has not changed, so this signal is what
        // takes the panel from the indicator to the empty text.
        followed->push_back(QObject::connect(sampler.get(), &DeviceBatterySampler::hasLoadedChanged, panel, show));
    });
    return panel;
}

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
    // The interface read can end after the panel is gone; the guarded pointer turns null then,
    // where a plain one would dangle.
    QPointer<NetworkPanel> guarded(panel);
    auto* lease = new SystemPanelLease(*panel, {SystemSamplerKey::network}, 1, [guarded](std::function<void()> done) {
        const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
        const platform::Platform* platform = SystemSamplerRegistry::platform();
        if (!sampler || !platform) return done();
        // Works in steps: the rates are refreshed, then the interfaces are read, then the result
        // goes to the panel, and `done` is called last. The lambda is mutable so that `done` can
        // be moved on.
        sampler->refresh(1, [guarded, done = std::move(done)]() mutable {
            auto read = std::make_shared<std::vector<platform::SystemNetworkInterface>>();
            // Two places may call it, the queued step after the read or the line for a read that
            // was not posted. Sharing one function lets both hold it, and only one of them runs.
            auto finish = std::make_shared<std::function<void()>>(std::move(done));
            // The monitors are captured while this closure is made, before the read is posted, so
            // the read itself does not go back to the registry for them.
            const bool posted =
                SystemSamplerRegistry::read([monitors = SystemSamplerRegistry::monitors(), read, guarded, finish] {
                    *read = monitors->readNetworkInterfaces();
                    // Wherever the read runs, the queued call runs in the thread of the
                    // application object, where widgets may be touched. That is also why `guarded`
                    // is tested inside it and not before.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [read, guarded, finish] {
                            if (guarded) guarded->setInterfaces(*read);
                            (*finish)();
                        },
                        Qt::QueuedConnection);
                });
            // No queued call will come if the read was not accepted, so the refresh is ended here
            // and the panel keeps its last list.
            if (!posted) (*finish)();
        });
    });
    auto followed = std::make_shared<std::vector<QMetaObject::Connection>>();
    QObject::connect(lease, &SystemPanelLease::leased, panel, [panel, followed] {
        fillProgramRowSlots(panel);
        for (const QMetaObject::Connection& connection : *followed)
            QObject::disconnect(connection);
        followed->clear();
        const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
        if (!sampler) return;
        // Carries the rates and their histories alone; the interface list comes from the lease's
        // action above. The weak pointer keeps the handler from holding the sampler it is
        // connected to.
        const auto show = [panel, weak = std::weak_ptr<NetworkSampler>(sampler)] {
            if (const std::shared_ptr<NetworkSampler> s = weak.lock())
                panel->show(s->download(), s->upload(), s->downloadHistory(), s->uploadHistory(), s->peak());
        };
        show();
        for (auto signal :
             {&NetworkSampler::downloadChanged, &NetworkSampler::uploadChanged, &NetworkSampler::historyChanged})
            followed->push_back(QObject::connect(sampler.get(), signal, panel, show));
    });
    return panel;
}

// The unit is fixed when the panel is built and used for each figure it shows, so another unit
// takes a new panel. All four signals lead to the same full show, so the order in which the
// sampler sends them does not matter.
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
