/*
 * Builds a panel with one row for each mounted volume and keeps it current while it is on screen.
 * The show event starts a read on the panel's own sampler; a changed list comes back through
 * volumesChanged and rebuilds the rows, and the end of the read books the next one 30 seconds
 * later. The hide event breaks that chain. A generation number, raised at both events, tells a
 * late callback that its chain is over.
 */
#include "widgets/system/StoragePanel.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Platform.h"
#include "tunewell/SettingsShownText.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetProgressBar.h"
#include "widgets/system/StorageWidget.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanelViews.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quayline {

namespace {

QString storageText(const char* source) {
    return QCoreApplication::translate("StoragePanel", source);
}

class Bar : public QWidget {
public:
    // The fixed height equals the 6 handed to the painted bar, so change both together; the width
    // follows the row.
    Bar(double progress, QColor tint)
        : m_bar{progress, std::move(tint), 6} {
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_bar.paint(painter, rect(), palette());
    }

private:
    WidgetProgressBar m_bar;
};

QLabel* label(const QString& content, WidgetTextStyle style, QFont::Weight weight) {
    auto* shown = new QLabel(content);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(widgetFont(style, weight));
    return shown;
}

} // namespace

StoragePanel::StoragePanel(std::function<void(const QUrl&)> revealInFileManager, QWidget* parent)
    : QWidget(parent) {
    m_rows = new QWidget;
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    auto* noVolumes =
        label(QCoreApplication::translate("StorageWidget", "No volumes"), WidgetTextStyle::callout, QFont::Normal);
    noVolumes->setAlignment(Qt::AlignHCenter);
    m_noVolumes = noVolumes;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_noVolumes);
    column->addWidget(m_rows);
    QList<QWidget*> sections{new WidgetPanelSection(storageText("Volumes"), false, content)};
    if (revealInFileManager)
        sections << new WidgetPanelSection(
            std::nullopt, true,
            new SystemPanelActionRow(QStringLiteral("folder"), storageText("Show Startup Disk in the File Manager"),
                                     [reveal = std::move(revealInFileManager)] { reveal(QUrl::fromLocalFile("/")); }));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(290, 360, std::nullopt, std::nullopt, sections));
    connect(&m_sampler, &StorageSampler::volumesChanged, this, [this] { show(m_sampler.volumes()); });
    // The sampler starts with an empty list and signals only a change, so a system without volumes
    // would never call show(). This sets that first state: the "No volumes" text and no rows.
    show({});
}

// A read still in flight is not cancelled here; its callback finds the QPointer from refresh()
// empty and stops.
StoragePanel::~StoragePanel() {
    if (m_pending)
        if (const platform::Platform* platform = SystemSamplerRegistry::platform())
            platform->scheduler().cancel(m_pending);
}

bool StoragePanel::event(QEvent* event) {
    // Refreshed from its show to its hide: a panel that is only built reads nothing.
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        refresh(++m_generation);
    } else if (event->type() == QEvent::Hide && m_shown) {
        m_shown = false;
        // Raised on hiding too: a read in flight has no pending id to cancel, so only the number
        // keeps its callback from booking another one.
        ++m_generation;
        if (m_pending)
            if (const platform::Platform* platform = SystemSamplerRegistry::platform())
                platform->scheduler().cancel(m_pending);
        m_pending = 0;
    }
    return QWidget::event(event);
}

// One link of the chain: read, wait 30 seconds, then call itself with the same generation. If the
// panel is shown as 1, hidden as 2 and shown again as 3, a read begun under 1 ends without
// booking, so only the chain of 3 goes on.
void StoragePanel::refresh(quint64 generation) {
    QPointer<StoragePanel> self(this);
    m_sampler.refresh(true, [self, generation] {
        const platform::Platform* platform = SystemSamplerRegistry::platform();
        if (!self || generation != self->m_generation || !platform) return;
        self->m_pending = platform->scheduler().scheduleAfterContinuous(std::chrono::seconds(30), [self, generation] {
            if (!self || generation != self->m_generation) return;
            self->m_pending = 0;
            self->refresh(generation);
        });
    });
}

// Rebuilds the rows from scratch. The name hides QWidget::show() for a StoragePanel, so showing
// the widget itself goes through a QWidget pointer or setVisible().
void StoragePanel::show(const std::vector<SystemVolume>& volumes) {
    m_noVolumes->setVisible(volumes.empty());
    auto* rows = static_cast<QVBoxLayout*>(m_rows->layout());
    while (QLayoutItem* item = rows->takeAt(0)) {
        // Deleting a row takes its labels, bar and layouts along as children; the layout item is
        // separate and belongs to the caller after takeAt().
        delete item->widget();
        delete item;
    }
    m_texts.clear();
    for (const SystemVolume& volume : volumes) {
        const QColor tint = volumeUsageTint(volume.total, volume.available);
        const qint64 used = std::max<qint64>(volume.total - volume.available, 0);
        auto* row = new QWidget;
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(4, 0, 4, 0);
        column->setSpacing(4);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        const QString free = SafeLocalizedFormat::format("%@ available", byteCountText(volume.available));
        const QString usedText =
            SafeLocalizedFormat::format("%@ used of %@", byteCountText(used), byteCountText(volume.total));
        // A volume's label is its maker's: a long one elides.
        auto* name = new tunewell::SettingsElidedLabel(volume.name);
        name->setFont(widgetFont(WidgetTextStyle::callout, QFont::Medium));
        line->addWidget(name, 1);
        line->addWidget(label(free, WidgetTextStyle::callout, QFont::Normal));
        column->addLayout(line);
        column->addWidget(new Bar(StorageWidgetView::usedFraction(volume), tint));
        column->addWidget(label(usedText, WidgetTextStyle::caption, QFont::Normal));
        rows->addWidget(row);
        m_texts << volume.name << free << usedText;
    }
}

QStringList StoragePanel::rowTexts() const {
    return m_texts;
}

bool StoragePanel::showsNoVolumes() const {
    // isHidden() asks for the label's own flag; isVisible() would be false whenever the panel
    // itself is not on screen.
    return !m_noVolumes->isHidden();
}

} // namespace quayline
