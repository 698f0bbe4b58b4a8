#pragma once

#include "kit/DrawerActionRow.h"
#include "services/window/NativeDockMenuItem.h"
#include "services/window/NativeDockMenuModel.h"

#include <QPointer>

namespace quayline {

// Wraps one of the panel's own rows: while Option is held and there is an alternate, the Dock's
// alternate item takes the row's place (the panel's Hide becomes the Dock's Hide Others).
class NativeDockMenuAlternateRow : public QWidget {
    Q_OBJECT
public:
    using Perform = std::function<void(const NativeDockMenuItem&)>;

    NativeDockMenuAlternateRow(PanelSpacingMetrics spacingMetrics, std::optional<NativeDockMenuItem> alternate,
                               std::optional<QString> iconName, PanelOptionKeyState& optionKey, Perform perform,
                               QWidget* content, QWidget* parent = nullptr);

    bool showsAlternate() const;
    QWidget* content() const { return m_content; }
    DrawerActionRow* alternateRow() const { return m_alternateRow; }
    QStringList accessibilityActionNames() const;
    void performAccessibilityAction(const QString& name);

private:
    void refresh();

    PanelSpacingMetrics m_spacingMetrics;
    std::optional<NativeDockMenuItem> m_alternate;
    std::optional<QString> m_iconName;
    QPointer<PanelOptionKeyState> m_optionKey;
    Perform m_perform;
    QWidget* m_content = nullptr;
    DrawerActionRow* m_alternateRow = nullptr;
};

} // namespace quayline
