/*
 * Applies a minimum size to the window around a view, a turn later than the event that asks for
 * it. The constructor and the event filter both go through schedule(), which folds repeated
 * requests into one pending apply(). The configurator is a child of the view and the timer's
 * context, so a pending call ends with the view.
 */
#include "kit/SettingsSheetMinSize.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace quayline {

SettingsSheetWindowConfigurator::SettingsSheetWindowConfigurator(QWidget* view, QSize minSize)
    : QObject(view)
    , m_view(view)
    , m_minSize(minSize) {
    view->installEventFilter(this);
    schedule();
}

bool SettingsSheetWindowConfigurator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) schedule();
    return QObject::eventFilter(watched, event);
}

// Never during the view's own update: the window changes on the next turn, once per turn.
void SettingsSheetWindowConfigurator::schedule() {
    if (m_scheduled) return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before apply(), so that an event raised by the resize can ask for another turn.
        m_scheduled = false;
        apply();
    });
}

void SettingsSheetWindowConfigurator::apply() {
    QWidget* window = m_view->window();
    // A view that is still its own window is left alone; the ParentChange when it moves into a
    // sheet brings another try.
    if (!window || window == m_view || !window->isWindow()) return;
    // A fixed size is a minimum and a maximum at once, so the maximum has to go before the window
    // can grow.
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    window->setMinimumSize(m_minSize);
    const QSize current = window->size();
    // Each dimension grows by itself: 500 by 300 with a minimum of 400 by 400 becomes 500 by 400.
    const QSize grown(std::max(current.width(), m_minSize.width()), std::max(current.height(), m_minSize.height()));
    if (grown != current) window->resize(grown);
}

QWidget* settingsSheetMinSize(QWidget* sheetRoot, int width, int height) {
    if (sheetRoot) new SettingsSheetWindowConfigurator(sheetRoot, QSize(width, height));
    return sheetRoot;
}

} // namespace quayline
