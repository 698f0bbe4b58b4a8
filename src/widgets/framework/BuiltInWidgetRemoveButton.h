#pragma once

#include <QToolButton>

#include <functional>

namespace quayline {

// The borderless minus button at the end of a row of a widget option's list editor; a click runs `action`.
class BuiltInWidgetRemoveButton : public QToolButton {
    Q_OBJECT
public:
    explicit BuiltInWidgetRemoveButton(std::function<void()> action, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateSymbol();
};

} // namespace quayline
