#pragma once

#include <QLabel>

namespace quayline {

// The title above the rows of a widget option's list editor, in the headline font.
class BuiltInWidgetListHeader : public QLabel {
    Q_OBJECT
public:
    explicit BuiltInWidgetListHeader(const QString& title, QWidget* parent = nullptr);
};

} // namespace quayline
