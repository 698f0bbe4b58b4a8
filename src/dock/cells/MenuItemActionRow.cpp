#include "dock/cells/MenuItemActionRow.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

namespace quayline {

MenuItemActionRow::MenuItemActionRow(PanelSpacingMetrics spacingMetrics, std::optional<QString> iconName, QString title,
                                     bool isChecked, bool isEnabled, std::function<void()> action, QWidget* trailing,
                                     QWidget* parent)
    : QWidget(parent)
    , m_spacingMetrics(spacingMetrics)
    , m_isChecked(isChecked)
    , m_isItemEnabled(isEnabled)
    , m_showsCheckColumn(isChecked || spacingMetrics.reservesIconColumn) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_showsCheckColumn) {
        auto* mark = new QLabel(isChecked ? QStringLiteral("✓") : QString(), this);
        mark->setFixedWidth(int(spacingMetrics.spacing) + 12);
        mark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(mark);
    }
    PanelSpacingMetrics rowMetrics = spacingMetrics;
    rowMetrics.reservesIconColumn = false; // the check column above takes that room
    m_row = new DrawerActionRow(std::move(title), std::move(iconName), rowMetrics, std::move(action),
                                {.trailing = trailing}, this);
    layout->addWidget(m_row, 1);
    setAccessibleName(m_row->title());
    if (!isEnabled) {
        setEnabled(false);
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.4);
        setGraphicsEffect(effect);
    }
}

} // namespace quayline
