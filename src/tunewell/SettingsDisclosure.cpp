#include "tunewell/SettingsDisclosure.h"

#include "core/ScaledAnimations.h"
#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsOpeningFrame.h"
#include "tunewell/SettingsScaleEffect.h"
#include "tunewell/SettingsViewMarks.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tunewell {

namespace {

constexpr double chevronSide = 12;
constexpr double hoverResponse = 0.15;
constexpr double pressResponse = 0.1;
constexpr double openResponse = 0.25;
constexpr double dampingFraction = 0.85;

void springTo(SettingsMotion& spring, double target, double response) {
    if (spring.target() == target && !spring.isMoving()) return;
    spring.animateTo(target, SettingsMotion::scaledResponse(response), dampingFraction);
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
        connect(&m_rotation, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
    }

    double rotation() const { return m_rotation.value(); }
    bool isTurning() const { return m_rotation.isMoving(); }
    void turnTo(bool expanded) {
        const double target = expanded ? 90 : 0;
        if (target == m_rotation.target()) return;
        m_rotation.animateTo(target, SettingsTiming::spring(response, dampingFraction));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.rotate(rotation());
        painter.translate(-centre);
        const QIcon icon =
            quayline::SymbolCatalog::icon(QStringLiteral("chevron.right"), primaryColor(palette(), 0.68));
        icon.paint(&painter, rect());
    }

private:
    SettingsMotion m_rotation;
};

// The clickable header row: its whole rectangle takes clicks and hover, and it shows a soft fill while hovered or
// pressed.
class SettingsDisclosure::Header : public QWidget {
public:
    static constexpr double pressedScale = 0.98;

    Header(SettingsDisclosure& owner)
        : QWidget(&owner)
        , m_owner(owner)
        , m_scaleEffect(new SettingsScaleEffect(this)) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setGraphicsEffect(m_scaleEffect);
        connect(&m_hover, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
        connect(&m_press, &SettingsMotion::valueChanged, this, [this](double press) {
            m_scaleEffect->setScale(1 - (1 - pressedScale) * press);
            update();
        });
    }

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    double scale() const { return 1 - (1 - pressedScale) * m_press.value(); }
    double hoverAmount() const { return m_hover.value(); }

protected:
    void enterEvent(QEnterEvent*) override { setHovered(true); }
    void leaveEvent(QEvent*) override { setHovered(false); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        m_pressPoint = event->position();
        setPressed(true);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moving away while pressed ends the press without a click.
        if (m_pressed && (event->position() - m_pressPoint).manhattanLength() > 10) setPressed(false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
        const bool click = m_pressed && rect().contains(event->position().toPoint());
        setPressed(false);
        if (click) m_owner.toggleFromHeader();
    }
    void showEvent(QShowEvent*) override {
        disconnect(m_registryChanges);
        if (auto* registry = SettingsNewBadgeRegistry::current())
            m_registryChanges =
                connect(registry, &SettingsNewBadgeRegistry::newItemsChanged, this, [this] { update(); });
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The background fades in and out with the hover and press springs.
        const double press = std::clamp(m_press.value(), 0.0, 1.0);
        const double shown = std::clamp(std::max(m_hover.value(), press), 0.0, 1.0);
        if (shown > 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setOpacity(shown);
            const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath shape;
            shape.addRoundedRect(bounds, m_owner.cornerRadius(), m_owner.cornerRadius());
            painter.fillPath(shape, primaryColor(palette(), 0.1 + 0.04 * press));
            painter.setPen(QPen(primaryColor(palette(), 0.18), 1));
            painter.drawPath(shape);
            painter.restore();
        }
    }

private:
    void setHovered(bool hovered) {
        m_hovered = hovered;
        springTo(m_hover, hovered ? 1 : 0, hoverResponse);
        update();
    }
    void setPressed(bool pressed) {
        m_pressed = pressed;
        springTo(m_press, pressed ? 1 : 0, pressResponse);
        update();
    }

    SettingsDisclosure& m_owner;
    SettingsScaleEffect* m_scaleEffect;
    bool m_hovered = false;
    bool m_pressed = false;
    SettingsMotion m_hover{0};
    SettingsMotion m_press{0};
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
    , m_content(content ? content : new QWidget)
    , m_frame(new SettingsOpeningFrame(m_content, isExpanded, openResponse, this)) {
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
    layout->addWidget(m_frame);
    // Over the card's corner, past its edge: a raised sibling of the card.
    m_dot = new SettingsNewBadgeDot(this, [this] { return showsNewBadge(); });
    apply();
}

void SettingsDisclosure::setExpanded(bool expanded) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    apply();
}

void SettingsDisclosure::expandForSearch() {
    if (m_expanded) return;
    toggleFromHeader();
    // The content opens at once (only the chevron turns): the scroll to the setting inside needs its final height.
    if (m_expanded) m_frame->open(true, false);
}

void SettingsDisclosure::settingsScrollTargetChanged(const std::optional<QString>& target) {
    if (target && !m_expanded && holdsSearchTarget(*target)) expandForSearch();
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

bool SettingsDisclosure::isContentMoving() const {
    return m_frame->isMoving();
}

double SettingsDisclosure::contentOpening() const {
    return m_frame->opening();
}

double SettingsDisclosure::headerScale() const {
    return static_cast<const Header*>(m_header)->scale();
}

double SettingsDisclosure::headerHighlight() const {
    return static_cast<const Header*>(m_header)->hoverAmount();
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
    if (m_dot) m_dot->refresh();
    // Collapsed content keeps its place in the tree (and its search targets) but takes no room and no clicks.
    m_frame->open(m_expanded);
    m_chevron->turnTo(m_expanded);
    m_chevron->setAccessibleName(m_expanded ? tr("Collapse") : tr("Expand"));
}

} // namespace tunewell
