#include "tunewell/SettingsDisclosure.h"

#include "core/ScaledAnimations.h"
#include "core/SpringMotion.h"
#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsViewMarks.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace tunewell {

namespace {

constexpr double chevronSide = 12;

double secondsNow() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

// The trailing chevron: points to the trailing side while collapsed and turns a quarter down on a spring while
// expanded. It ticks only while it turns.
class SettingsDisclosure::Chevron : public QWidget {
public:
    static constexpr double response = 0.25;
    static constexpr double dampingFraction = 0.85;

    Chevron(bool expanded, QWidget* parent)
        : QWidget(parent)
        , m_rotation(expanded ? 90 : 0) {
        setFixedSize(int(chevronSide), int(chevronSide));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ticks.setInterval(16);
        connect(&m_ticks, &QTimer::timeout, this, [this] {
            if (!isTurning()) m_ticks.stop();
            update();
        });
    }

    double rotation() const { return m_rotation.value(secondsNow()); }
    bool isTurning() const { return m_rotation.isMoving(secondsNow()); }
    void turnTo(bool expanded) {
        const double target = expanded ? 90 : 0;
        if (target == m_rotation.target()) return;
        const auto scaled = quayline::ScaledAnimations::scaledByGlobalSpeed(
            response, quayline::ScaledAnimations::currentSpeed());
        if (!scaled) {
            m_rotation.jumpTo(target);
        } else {
            m_rotation.animateTo(target, *scaled, dampingFraction, secondsNow());
            m_ticks.start();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.rotate(rotation());
        painter.translate(-centre);
        const QIcon icon = quayline::SymbolCatalog::icon(QStringLiteral("chevron.right"), primaryColor(palette(), 0.68));
        icon.paint(&painter, rect());
    }

private:
    quayline::SpringMotion m_rotation;
    QTimer m_ticks;
};

// The clickable header row: its whole rectangle takes clicks and hover, and it shows a soft fill while hovered or
// pressed.
class SettingsDisclosure::Header : public QWidget {
public:
    Header(SettingsDisclosure& owner)
        : QWidget(&owner)
        , m_owner(owner) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void enterEvent(QEnterEvent*) override {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        m_hovered = false;
        update();
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        m_pressed = true;
        m_pressPoint = event->position();
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moving away while pressed ends the press without a click.
        if (m_pressed && (event->position() - m_pressPoint).manhattanLength() > 10) {
            m_pressed = false;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
        const bool click = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        update();
        if (click) m_owner.toggleFromHeader();
    }
    void showEvent(QShowEvent*) override {
        disconnect(m_registryChanges);
        if (auto* registry = SettingsNewBadgeRegistry::current())
            m_registryChanges = connect(registry, &SettingsNewBadgeRegistry::newItemsChanged, this, [this] { update(); });
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (m_owner.showsNewBadge())
            paintSettingsNewBadgeDot(painter, QRectF(width() - SettingsNewBadgeDot::diameter, 0,
                                                     SettingsNewBadgeDot::diameter, SettingsNewBadgeDot::diameter));
        if (!m_hovered && !m_pressed) return;
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(bounds, m_owner.cornerRadius(), m_owner.cornerRadius());
        painter.fillPath(shape, primaryColor(palette(), m_pressed ? 0.14 : 0.1));
        painter.setPen(QPen(primaryColor(palette(), 0.18), 1));
        painter.drawPath(shape);
    }

private:
    SettingsDisclosure& m_owner;
    bool m_hovered = false;
    bool m_pressed = false;
    QPointF m_pressPoint;
    QMetaObject::Connection m_registryChanges;
};

SettingsDisclosure::SettingsDisclosure(bool isExpanded, double cornerRadius, QWidget* summary, QWidget* content,
                                       QWidget* parent)
    : QWidget(parent)
    , m_expanded(isExpanded)
    , m_cornerRadius(cornerRadius)
    , m_header(new Header(*this))
    , m_chevron(new Chevron(isExpanded, m_header))
    , m_summary(summary ? summary : new QWidget)
    , m_content(content ? content : new QWidget) {
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(10, 8, 10, 8);
    headerLayout->setSpacing(8);
    // Clicks anywhere on the header open and close the card: the summary's texts and pictures leave their clicks to
    // it, while a control in the summary (a button, a slider) keeps its own.
    // A summary that asks for the width (a slider, a text filling the row) gets it before the free space.
    const bool summaryFillsRow = m_summary->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    headerLayout->addWidget(m_summary, summaryFillsRow ? 1 : 0);
    if (!summaryFillsRow) headerLayout->addStretch(1);
    headerLayout->addSpacing(6);
    headerLayout->addWidget(m_chevron);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_content);
    apply();
}

void SettingsDisclosure::setExpanded(bool expanded) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    apply();
}

void SettingsDisclosure::toggleFromHeader() {
    // The owner hears first, so that its flag already holds the new value when the content's size changes; a flag
    // it writes back while hearing wins.
    m_expanded = !m_expanded;
    Q_EMIT expandedChanged(m_expanded);
    apply();
}

double SettingsDisclosure::chevronRotation() const {
    return m_chevron->rotation();
}

bool SettingsDisclosure::isChevronTurning() const {
    return m_chevron->isTurning();
}

bool SettingsDisclosure::holdsSearchTarget(const QString& entryIdentifier) const {
    if (entryIdentifier.isEmpty()) return false;
    if (settingsSearchTargetOf(m_content) == entryIdentifier) return true;
    for (const QWidget* view : m_content->findChildren<QWidget*>())
        if (settingsSearchTargetOf(view) == entryIdentifier) return true;
    return false;
}

bool SettingsDisclosure::showsNewBadge() const {
    const SettingsNewBadgeRegistry* registry = SettingsNewBadgeRegistry::current();
    if (m_expanded || !registry) return false;
    for (const QWidget* view : m_content->findChildren<QWidget*>())
        if (const QString id = settingsSearchTargetOf(view); !id.isEmpty() && registry->isNew(id)) return true;
    return registry->isNew(settingsSearchTargetOf(m_content));
}

void SettingsDisclosure::apply() {
    m_header->update();
    // Collapsed content keeps its place in the tree (and its search targets) but takes no room and no clicks.
    m_content->setVisible(m_expanded);
    m_chevron->turnTo(m_expanded);
    m_chevron->setAccessibleName(m_expanded ? tr("Collapse") : tr("Expand"));
}

} // namespace tunewell
