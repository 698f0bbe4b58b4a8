/*
 * Builds a menu row around a DrawerActionRow: the constructor settles where the check mark goes,
 * packs the trailing content, and hands both to the inner row with a click handler that tests the
 * enabled flag first. Title and icon are then read back from the inner row.
 */
#include "dock/cells/MenuItemActionRow.h"

#include "kit/DrawerSelectionCheckmark.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

namespace quayline {

MenuItemActionRow::MenuItemActionRow(PanelSpacingMetrics spacingMetrics, std::optional<QString> iconName, QString title,
                                     bool isChecked, bool isEnabled, std::function<void()> action, QWidget* trailing,
                                     QWidget* parent)
    : QWidget(parent)
    , m_spacingMetrics(spacingMetrics)
    , m_isChecked(isChecked)
    , m_isItemEnabled(isEnabled) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool checkInIconColumn = !iconName && isChecked && !spacingMetrics.isNativeMenu;
    if (checkInIconColumn) iconName = QStringLiteral("checkmark");
    QWidget* shownTrailing = trailing;
    // The inner row takes a single trailing widget, so the caller's widget and the check mark
    // share one holder. When the check is in the icon column, the caller's widget is passed on as
    // it is.
    if (!checkInIconColumn && (trailing || isChecked)) {
        shownTrailing = new QWidget;
        auto* stack = new QHBoxLayout(shownTrailing);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(6);
        if (trailing) stack->addWidget(trailing, 0, Qt::AlignVCenter);
        if (isChecked) {
            m_trailingCheckmark = new DrawerSelectionCheckmark(shownTrailing);
            stack->addWidget(m_trailingCheckmark, 0, Qt::AlignVCenter);
        }
    }
    m_row = new DrawerActionRow(
        std::move(title), std::move(iconName), spacingMetrics,
        [this, action = std::move(action)] {
            if (m_isItemEnabled && action) action();
        },
        {.trailing = shownTrailing}, this);
    layout->addWidget(m_row, 1);
    // The title parameter was moved into the row above, so the name is read back from the row.
    setAccessibleName(m_row->title());
    if (!isEnabled) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.4);
        setGraphicsEffect(effect);
    }
}

} // namespace quayline
