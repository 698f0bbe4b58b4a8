#include "tunewell/SettingsNewBadgeDot.h"

#include "tunewell/SettingsNewBadgeRegistry.h"

#include <QEvent>
#include <QPainter>

namespace tunewell {

SettingsNewBadgeDot::SettingsNewBadgeDot(QWidget* view, const QString& id)
    : QWidget(view)
    , m_id(id) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    view->installEventFilter(this);
    hide();
    refresh();
}

void SettingsNewBadgeDot::refresh() {
    SettingsNewBadgeRegistry* registry = SettingsNewBadgeRegistry::current();
    disconnect(m_registryChanges);
    if (registry)
        m_registryChanges =
            connect(registry, &SettingsNewBadgeRegistry::newItemsChanged, this, &SettingsNewBadgeDot::refresh);
    setVisible(registry && registry->isNew(m_id));
    if (isVisible()) {
        place();
        raise();
    }
}

bool SettingsNewBadgeDot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Show) {
            // A registry published since the view was built counts from now on.
            refresh();
            if (SettingsNewBadgeRegistry* registry = SettingsNewBadgeRegistry::current()) registry->markSeen(m_id);
        } else if (event->type() == QEvent::Resize) {
            place();
        }
    }
    return false;
}

void SettingsNewBadgeDot::place() {
    // Inside the corner: a child cannot paint beyond its view.
    if (auto* view = parentWidget()) move(view->width() - diameter, 0);
}

void paintSettingsNewBadgeDot(QPainter& painter, const QRectF& bounds) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 59, 48));
    painter.drawEllipse(bounds);
    painter.restore();
}

void SettingsNewBadgeDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSettingsNewBadgeDot(painter, rect());
}

} // namespace tunewell
