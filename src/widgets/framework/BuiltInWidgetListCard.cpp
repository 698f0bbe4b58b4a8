/*
 * Nests a list editor's parts: the titled column goes into a content widget, that into a styled
 * card, and the card into the editor's layout. The editor must not have a layout yet, as Qt does
 * not install a second one.
 */
#include "widgets/framework/BuiltInWidgetListCard.h"

#include "tunewell/SettingsCard.h"
#include "widgets/framework/BuiltInWidgetListHeader.h"

#include <QVBoxLayout>

namespace quayline {

namespace {
constexpr int entrySpacing = 6;
}

QVBoxLayout* layOutBuiltInWidgetListCard(QWidget& editor, const QString& title) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(entrySpacing);
    column->addWidget(new BuiltInWidgetListHeader(title));
    auto* layout = new QVBoxLayout(&editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tunewell::settingsStyle(content, tunewell::SettingsStyle{}));
    return column;
}

void setUpBuiltInWidgetListRows(QVBoxLayout& rows) {
    rows.setContentsMargins(0, 0, 0, 0);
    rows.setSpacing(entrySpacing);
}

} // namespace quayline
