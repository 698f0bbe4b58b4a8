#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace quayline {

// The card every list editor of a widget option is laid out in: `title` above a column that the editor fills
// with its lists, fields and add button. The editor's own layout holds only the card. Returns the column.
QVBoxLayout* layOutBuiltInWidgetListCard(QWidget& editor, const QString& title);

// Sets up a list of rows inside that card: no margins, rows as far apart as the card's entries.
void setUpBuiltInWidgetListRows(QVBoxLayout& rows);

} // namespace quayline
