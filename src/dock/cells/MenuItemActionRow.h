#pragma once

#include "kit/DrawerActionRow.h"

namespace quayline {

class DrawerSelectionCheckmark;

// A panel menu row on the drawer action row. A checked row without a symbol of its own shows "checkmark" in the
// icon column in the panel style; every other checked row shows a check mark after its trailing content. Disabled,
// it is drawn at opacity 0.4 and its click does nothing; hover still shows.
class MenuItemActionRow : public QWidget {
    Q_OBJECT
public:
    MenuItemActionRow(PanelSpacingMetrics spacingMetrics, std::optional<QString> iconName, QString title,
                      bool isChecked, bool isEnabled, std::function<void()> action, QWidget* trailing = nullptr,
                      QWidget* parent = nullptr);

    const QString& title() const { return m_row->title(); }
    // The symbol drawn in the icon column, the check mark's included.
    const std::optional<QString>& shownIconName() const { return m_row->iconName(); }
    // The icon column is drawn: a symbol shows, or the metrics keep the column.
    bool showsCheckColumn() const { return m_spacingMetrics.reservesIconColumn || shownIconName().has_value(); }
    bool isChecked() const { return m_isChecked; }
    bool isItemEnabled() const { return m_isItemEnabled; }
    // The check mark at the trailing end; null when there is none.
    DrawerSelectionCheckmark* trailingCheckmark() const { return m_trailingCheckmark; }
    double opacity() const { return m_isItemEnabled ? 1.0 : 0.4; }
    const PanelSpacingMetrics& spacingMetrics() const { return m_spacingMetrics; }
    DrawerActionRow* row() const { return m_row; }
    // As a click does; nothing while disabled.
    void trigger() { m_row->trigger(); }

private:
    PanelSpacingMetrics m_spacingMetrics;
    DrawerActionRow* m_row = nullptr;
    DrawerSelectionCheckmark* m_trailingCheckmark = nullptr;
    bool m_isChecked = false;
    bool m_isItemEnabled = true;
};

} // namespace quayline
