/*
 * Builds a panel from a list of row widgets: the rows go into one column, the column into a width
 * layout, and that into the PanelLayout base as its content. The width layout works with the
 * panel's limits less the padding, so padding and limits have to be updated together.
 * applySpacing() does this at construction and again when the panelSpacing setting changes, if
 * padding or spacing was left unset.
 */
#include "widgets/framework/WidgetPanel.h"

#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/WidgetPanelWidthLayout.h"

#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

// Called with the panel's padding, not with the gap between rows; that gap is set on the rows' own
// layout.
PanelSpacingMetrics metricsWithSpacing(double spacing) {
    PanelSpacingMetrics metrics;
    metrics.spacing = spacing;
    metrics.isNativeMenu = false;
    metrics.reservesIconColumn = false;
    metrics.menuMaxWidth = std::nullopt;
    return metrics;
}

double settingOr(std::optional<double> given) {
    return given.value_or(SettingsStore::read(SettingsKeys::panelSpacing()));
}

// The rows in one column, centred unless they grow; the width layout holds it.
WidgetPanelWidthLayout* makeWidthLayout(double width, double maxWidth, double padding, const QList<QWidget*>& content) {
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : content) {
        if (!widget) continue;
        const bool grows = widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
        // AlignHCenter holds a row to its hinted width, so a growing row gets no alignment and
        // fills the column.
        rows->addWidget(widget, 0, grows ? Qt::Alignment() : Qt::AlignHCenter);
    }
    // Padding comes off both sides: a width of 300 with a padding of 12 leaves the rows at least
    // 276.
    return new WidgetPanelWidthLayout(width - 2 * padding, maxWidth - 2 * padding, column);
}

} // namespace

WidgetPanel::WidgetPanel(double width, double maxWidth, std::optional<double> padding, std::optional<double> spacing,
                         QList<QWidget*> content, QWidget* parent)
    : PanelLayout(metricsWithSpacing(settingOr(padding)), width, maxWidth,
                  {makeWidthLayout(width, maxWidth, settingOr(padding), content)}, parent)
    , m_width(width)
    , m_maxWidth(maxWidth)
    , m_padding(padding)
    , m_spacing(spacing) {
    // The width layout was made inside the base-class arguments, before the members existed, so it
    // is fetched back here. This relies on PanelLayout making it a direct child.
    m_widthLayout = findChild<WidgetPanelWidthLayout*>(QString(), Qt::FindDirectChildrenOnly);
    m_rows = qobject_cast<QVBoxLayout*>(m_widthLayout->content()->layout());
    applySpacing();
    // When both values are given the setting has no effect on this panel, so nothing is observed.
    if (!m_padding || !m_spacing)
        // A change may come from another thread; the panel reads the setting again on its own.
        m_spacingObservation =
            SettingsStore::observe(SettingsKeys::panelSpacing(), {}, [this](const SettingsKeyChange<double>&) {
                QMetaObject::invokeMethod(this, [this] { applySpacing(); });
            });
}

WidgetPanel::~WidgetPanel() = default;

double WidgetPanel::padding() const {
    return settingOr(m_padding);
}

double WidgetPanel::spacing() const {
    return settingOr(m_spacing);
}

QWidget* WidgetPanel::column() const {
    return m_widthLayout->content();
}

void WidgetPanel::applySpacing() {
    const double p = padding();
    setSpacingMetrics(metricsWithSpacing(p));
    m_widthLayout->setWidths(m_width - 2 * p, m_maxWidth - 2 * p);
    // Box layouts take whole pixels, so a spacing of 7.5 becomes 8.
    m_rows->setSpacing(int(std::lround(spacing())));
}

} // namespace quayline
