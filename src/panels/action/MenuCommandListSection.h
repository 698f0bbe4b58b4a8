#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "panels/action/CommandRowStyle.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

namespace quayline {

class MenuCommandRow;
class MenuCommandsModel;
class PanelSection;

// The section of an app's pinned commands, or else its few most used, as command rows. It takes no room while the
// model has none to show, and follows the model's snapshots: a pin toggle alone changes only the pins.
class MenuCommandListSection : public QWidget {
    Q_OBJECT
public:
    MenuCommandListSection(PanelSpacingMetrics spacingMetrics, MenuCommandsModel& commands, QSet<QString> hiddenTitles,
                           CommandRowStyle style, std::function<void()> onDismiss, QWidget* parent = nullptr);

    // Null while nothing is listed.
    PanelSection* section() const { return m_section; }
    const std::vector<MenuCommandRow*>& rows() const { return m_rows; }
    // "Pinned Commands" or "Recent Commands"; empty while nothing is listed.
    QString headerText() const;
    void setHiddenTitles(QSet<QString> hiddenTitles);

private:
    void rebuild();

    PanelSpacingMetrics m_spacingMetrics;
    QPointer<MenuCommandsModel> m_commands;
    QSet<QString> m_hiddenTitles;
    CommandRowStyle m_style;
    std::function<void()> m_onDismiss;
    PanelSection* m_section = nullptr;
    std::vector<MenuCommandRow*> m_rows;
};

} // namespace quayline
