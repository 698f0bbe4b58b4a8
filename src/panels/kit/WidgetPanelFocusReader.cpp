/*
 * An empty widget that, a short delay after it is shown, asks for key focus for its window and
 * runs its own callback if that is granted. The request is one function shared by all readers;
 * while none is installed, the callback does not run.
 */
#include "panels/kit/WidgetPanelFocusReader.h"

#include <QTimer>

namespace quayline {

namespace {

WidgetPanelFocusReader::KeyFocusRequest& installedRequest() {
    static WidgetPanelFocusReader::KeyFocusRequest request;
    return request;
}

} // namespace

void WidgetPanelFocusReader::installKeyFocusRequest(KeyFocusRequest request) {
    installedRequest() = std::move(request);
}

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
    // The panel or the reader may have been hidden again during the delay; then focus is not
    // requested.
    if (!panel || !panel->isVisible() || !isVisible()) return;
    const KeyFocusRequest& request = installedRequest();
    if (!request || !request(panel)) return;
    if (m_focus) m_focus();
}

} // namespace quayline
