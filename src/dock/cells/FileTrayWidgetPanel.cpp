/*
 * Builds the panel's rows once from the count passed in: one to open the tray and, from one file
 * up, a destructive one to clear it. Each callback is wrapped so that the dismissal follows the
 * action, and the finished column is nested in a section and a panel that fills this widget. Later
 * changes of the tray do not reach the rows, so a new count needs a new panel.
 */
#include "dock/cells/FileTrayWidgetPanel.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelSpacingMetrics.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quayline {

FileTrayWidgetPanel::FileTrayWidgetPanel(int fileCount, std::function<void()> onOpenTray,
                                         std::function<void()> onClearAll, std::function<void()> onDismiss,
                                         QWidget* parent)
    : QWidget(parent)
    , m_fileCount(fileCount) {
    PanelSpacingMetrics metrics;
    // Only the spacing is taken over from the current metrics.
    metrics.spacing = PanelSpacingMetrics::current().spacing;
    metrics.isNativeMenu = false;
    metrics.reservesIconColumn = false;
    DrawerActionRow::Options options;
    options.panelTextStyle = DrawerActionRow::currentPanelTextStyle();
    // Each wrapper holds its own copy of onDismiss; an empty action or dismissal is skipped.
    const auto thenDismiss = [onDismiss](std::function<void()> action) {
        return [action = std::move(action), onDismiss] {
            if (action) action();
            if (onDismiss) onDismiss();
        };
    };

    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    //: Action to expand dock and show file tray
    m_openTray = new DrawerActionRow(QCoreApplication::translate("Quayline", "Open Tray"), QStringLiteral("tray"),
                                     metrics, thenDismiss(std::move(onOpenTray)), options);
    // The layout makes `rows` the parent of the row, so the member pointers do not own their rows.
    column->addWidget(m_openTray);
    // For a count of 0 the row is not made and m_clearAll stays null.
    if (fileCount >= 1) {
        // A copy, so that the shared options stay plain.
        DrawerActionRow::Options destructive = options;
        destructive.isDestructive = true;
        m_clearAll = new DrawerActionRow(SafeLocalizedFormat::format("Clear All (%lld)", qlonglong(fileCount)),
                                         QStringLiteral("trash.slash"), metrics, thenDismiss(std::move(onClearAll)),
                                         destructive);
        column->addWidget(m_clearAll);
    }

    auto* section = new WidgetPanelSection(std::nullopt, false, rows);
    auto* panel = new WidgetPanel(240, 360, std::nullopt, std::nullopt, {section}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

FileTrayWidgetPanel::~FileTrayWidgetPanel() = default;

} // namespace quayline
