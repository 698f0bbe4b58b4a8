/*
 * Draws a dot on the corner of a marked view and keeps it in step with the badge registry or with
 * a predicate. The dot is normally a sibling of the view, so an anchor object among the view's
 * children ties their lifetimes and lets the view lead back to its dot. An event filter on the
 * view drives placement, refreshes the dot on show and reports the setting seen. refresh() decides
 * whether the dot is wanted, the presence motion fades it, and place() turns both into visibility
 * and position.
 */
#include "tunewell/SettingsNewBadgeDot.h"

#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsSearchTargets.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace tunewell {

// Kept on the view, so the view leads to its dot wherever the dot lives.
class SettingsNewBadgeDot::Anchor : public QObject {
public:
    Anchor(QWidget* view, SettingsNewBadgeDot* dot)
        : QObject(view)
        , dot(dot) {}
    // The view deletes its children, and so takes the dot along although another widget is its
    // parent. The QPointer is null if the dot went first.
    ~Anchor() override { delete dot; }
    QPointer<SettingsNewBadgeDot> dot;
};

bool settingsNewBadgeSuppressed(const QWidget* view) {
    for (const QWidget* around = view; around; around = around->parentWidget())
        if (settingsHiddenByCollapse(around)) return true;
    return false;
}

SettingsNewBadgeDot::SettingsNewBadgeDot(QWidget* view, const QString& id)
    : QWidget(view->parentWidget() ? view->parentWidget() : view)
    , m_view(view)
    , m_id(id)
    , m_presence(new SettingsMotion(0, this)) {
    m_presence->setObjectName(QStringLiteral("dotPresence"));
    // Visibility depends on the motion's value too, so each change needs place() as well as a
    // repaint; the last one, at 0, hides the dot.
    connect(m_presence, &SettingsMotion::valueChanged, this, [this] {
        place();
        update();
    });
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    new Anchor(view, this);
    view->installEventFilter(this);
    hide();
    refresh();
}

SettingsNewBadgeDot::SettingsNewBadgeDot(QWidget* view, std::function<bool()> shows)
    : SettingsNewBadgeDot(view, QString()) {
    m_shows = std::move(shows);
    // The delegated constructor has already refreshed with an empty id and no predicate, so the
    // state is worked out again.
    refresh();
}

SettingsNewBadgeDot::~SettingsNewBadgeDot() {
    if (!m_view) return;
    m_view->removeEventFilter(this);
    for (QObject* child : m_view->children())
        if (auto* anchor = dynamic_cast<Anchor*>(child); anchor && anchor->dot == this) {
            // Cleared first so that the anchor does not delete this dot a second time.
            // deleteLater() leaves the list of children unchanged while the loop walks it.
            anchor->dot = nullptr;
            anchor->deleteLater();
        }
}

SettingsNewBadgeDot* SettingsNewBadgeDot::of(const QWidget* view) {
    if (!view) return nullptr;
    for (QObject* child : view->children())
        if (auto* anchor = dynamic_cast<Anchor*>(child); anchor && anchor->dot && !anchor->dot->m_shows)
            return anchor->dot;
    return nullptr;
}

void SettingsNewBadgeDot::refresh() {
    SettingsNewBadgeRegistry* registry = SettingsNewBadgeRegistry::current();
    // refresh() runs on each show and each registry change; dropping the old connection keeps one
    // at a time and follows a replaced registry.
    disconnect(m_registryChanges);
    if (registry)
        m_registryChanges =
            connect(registry, &SettingsNewBadgeRegistry::newItemsChanged, this, &SettingsNewBadgeDot::refresh);
    m_shown = m_shows ? m_shows() : registry && registry->isNew(m_id);
    // A dot on screen fades and shrinks in and out; one out of sight is simply there or not.
    if (m_view && m_view->isVisible())
        m_presence->animateTo(m_shown ? 1 : 0, SettingsTiming::easeOut(0.2));
    else
        m_presence->jumpTo(m_shown ? 1 : 0);
    // Needed even before the first frame: a dot that has just become wanted still has presence 0
    // and must be made visible to fade in.
    place();
}

bool SettingsNewBadgeDot::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) return false;
    switch (event->type()) {
    case QEvent::Show:
        // A registry published since the view was built counts from now on.
        refresh();
        if (SettingsNewBadgeRegistry* registry = SettingsNewBadgeRegistry::current();
            registry && !m_shows && !settingsNewBadgeSuppressed(m_view))
            registry->markSeen(m_id);
        break;
    case QEvent::ParentChange:
        // The dot must stay a sibling of the view. setParent() hides a widget, so place() has to
        // follow to show it again.
        if (QWidget* parent = m_view->parentWidget(); parent && parent != parentWidget()) setParent(parent);
        place();
        break;
    case QEvent::HideToParent:
    case QEvent::ShowToParent:
    case QEvent::Move:
    case QEvent::Resize:
        place();
        break;
    default:
        break;
    }
    return false;
}

void SettingsNewBadgeDot::place() {
    if (!m_view) return;
    const bool sibling = parentWidget() != m_view;
    // A dot no longer wanted stays visible until its fade reaches 0. isVisibleTo() ignores whether
    // the parent itself is on screen, so the state is right before the window shows.
    setVisible((m_shown || m_presence->value() > 0) && (!sibling || m_view->isVisibleTo(parentWidget())));
    if (isHidden()) return;
    // Top-trailing, overhanging the corner; inside it when the view has no parent to draw past its edge in.
    const QRect frame = sibling ? m_view->geometry() : m_view->rect();
    const int reach = sibling ? overhang : 0;
    // QRect::right() is the last column inside. For a sibling view at (10, 20) and 100 wide it is
    // 109, so the dot goes to (106, 18) and covers columns 106 to 111, two past the edge.
    move(frame.right() + 1 - diameter + reach, frame.top() - reach);
    raise();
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
    const double presence = std::clamp(m_presence->value(), 0.0, 1.0);
    if (presence <= 0) return;
    painter.setOpacity(presence);
    // Shrinks around the centre: at presence 0.5 the side is 3 and the offset 1.5.
    const double side = diameter * presence;
    paintSettingsNewBadgeDot(painter, QRectF((diameter - side) / 2, (diameter - side) / 2, side, side));
}

} // namespace tunewell
