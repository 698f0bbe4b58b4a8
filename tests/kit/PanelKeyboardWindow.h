#pragma once

#include "kit/PanelKeyboardRequest.h"

#include <QWidget>

#include <vector>

namespace quayline::test {

// A window that answers its views' keyboard requests as a panel does, with `grants`, and remembers who asked.
class PanelKeyboardWindow : public QWidget {
public:
    explicit PanelKeyboardWindow(bool grants = true)
        : grants(grants) {}

    bool grants;
    int requests = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != PanelKeyboardRequest::type()) return QWidget::event(event);
        ++requests;
        event->setAccepted(grants);
        return true;
    }
};

} // namespace quayline::test
