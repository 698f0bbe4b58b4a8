#pragma once

#include "dock/cells/DrawerActionRow.h"

namespace quayline {

// A panel menu row on the drawer action row: a check mark when checked (its column kept when the
// metrics reserve it), drawn at opacity 0.4 and deaf to the pointer when disabled.
class MenuItemActionRow : public QWidget {
    Q_OBJECT
public:
    MenuItemActionRow(PanelSpacingMetrics spacingMetrics, std::optional<QString> iconName, QString title,
                      bool isChecked, bool isEnabled, std::function<void()> action, QWidget* trailing = nullptr,
                      QWidget* parent = nullptr);

    const QString& title() const { return m_row->title(); }
    bool isChecked() const { return m_isChecked; }
    bool isItemEnabled() const { return m_isItemEnabled; }
    bool showsCheckColumn() const { return m_showsCheckColumn; }
    double opacity() const { return m_isItemEnabled ? 1.0 : 0.4; }
    const PanelSpacingMetrics& spacingMetrics() const { return m_spacingMetrics; }
    // As a click does; nothing while disabled.
    void trigger() { m_row->trigger(); }

private:
    PanelSpacingMetrics m_spacingMetrics;
    DrawerActionRow* m_row = nullptr;
    bool m_isChecked = false;
    bool m_isItemEnabled = true;
    bool m_showsCheckColumn = false;
};

} // namespace quayline
