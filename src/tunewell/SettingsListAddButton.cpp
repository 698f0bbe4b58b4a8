/*
 * Wraps an add label in a button that paints nothing itself: the label draws the row and defines
 * the clickable shape, and the button supplies the click handling and the padding.
 */
#include "tunewell/SettingsListAddButton.h"

#include "tunewell/SettingsListAddLabel.h"

#include <QVBoxLayout>

namespace tunewell {

SettingsListAddButton::SettingsListAddButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(new SettingsListAddLabel(title, QStringLiteral("plus"))) {
    setText(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Clicks on the label reach the button.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(m_label);
    // An empty action is allowed; the click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QSize SettingsListAddButton::sizeHint() const {
    return m_label->sizeHint() + QSize(2 * padding, 2 * padding);
}

bool SettingsListAddButton::hitButton(const QPoint& position) const {
    // The shape starts at the label's own origin, so the point is mapped first. A press at (8, 8)
    // becomes (0, 0), which the rounded corner cuts off, and presses in the padding miss too.
    return m_label->hitShape().contains(QPointF(m_label->mapFrom(this, position)));
}

} // namespace tunewell
