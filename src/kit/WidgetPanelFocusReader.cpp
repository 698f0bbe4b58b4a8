#include "kit/WidgetPanelFocusReader.h"

#include "kit/PanelKeyboardRequest.h"

#include <QTimer>

namespace quayline {

WidgetPanelFocusReader::WidgetPanelFocusReader(std::function<void()> focus, QWidget* parent)
    : QWidget(parent)
    , m_focus(std::move(focus)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
}

void WidgetPanelFocusReader::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Bound to the reader: nothing runs when it is gone by then (its panel closed).
    QTimer::singleShot(checkDelayMs, this, [this] { check(); });
}

void WidgetPanelFocusReader::check() {
    QWidget* panel = window();
    if (!panel || !panel->isVisible() || !isVisible()) return;
    if (!PanelKeyboardRequest::send(this)) return;
    if (m_focus) m_focus();
}

} // namespace quayline
