#pragma once

#include "kit/PanelSearchTextField.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace quayline {

class DrawerContainer;

// The search row at the top of the Control Center: a magnifier and the search field on a darkened card. The
// drawer owns the query; the row writes each edit back through `onQueryChange` and hands the field's editing
// commands (Escape, Return, page keys) to `onCommand`, which answers whether it took them.
class ControlPanelSearchRow : public QWidget {
    Q_OBJECT
public:
    using Command = PanelSearchTextField::Command;

    static constexpr double symbolSide = 22;
    static constexpr double spacing = 8;
    static constexpr double horizontalPadding = 10;
    static constexpr double verticalPadding = 7;

    ControlPanelSearchRow(const QString& query, std::function<void(const QString&)> onQueryChange,
                          std::function<bool(Command)> onCommand, QWidget* parent = nullptr);
    ~ControlPanelSearchRow() override;

    // The drawer's query changed: the field shows it, left alone when it already does so that typing keeps its
    // caret and selection.
    void setQuery(const QString& query);

    PanelSearchTextField* field() const { return m_field; }
    DrawerContainer* card() const { return m_card; }

private:
    PanelSearchTextField* m_field = nullptr;
    DrawerContainer* m_card = nullptr;
};

} // namespace quayline
