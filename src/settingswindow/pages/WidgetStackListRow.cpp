#include "settingswindow/pages/WidgetStackListRow.h"

#include "core/SafeLocalizedFormat.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsItemIcon.h"

#include <QCoreApplication>
#include <QPalette>

namespace quayline {
namespace {

QWidget* stackIcon() {
    auto* icon = tunewell::SettingsItemIcon::symbol(QStringLiteral("square.grid.2x2"),
                                                    tunewell::primaryColor(QPalette(), tunewell::SettingsTint::glyph));
    icon->setFixedSize(22, 22);
    return icon;
}

} // namespace

QString WidgetStackListRow::widgetCount(int count) {
    if (count == 1) return QCoreApplication::translate("Quayline", "1 widget", "Widget stack row widget count");
    return SafeLocalizedFormat::format("%lld widgets", qint64(count));
}

WidgetStackListRow::WidgetStackListRow(const WidgetStackConfig& stack, bool showsChevron, QWidget* parent)
    : tunewell::SettingsItemRow(stack.displayTitle(), widgetCount(int(stack.widgetInstances.size())), showsChevron,
                                stackIcon(), nullptr, parent) {}

} // namespace quayline
