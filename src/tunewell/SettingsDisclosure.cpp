#include "tunewell/SettingsDisclosure.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsViewMarks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tunewell {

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
    , m_chevron(new QLabel)
    , m_summary(summary ? summary : new QWidget)
    , m_content(content ? content : new QWidget) {
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(10, 8, 10, 8);
    headerLayout->setSpacing(8);
    // Clicks anywhere on the header open and close the card: the summary's texts and pictures leave their clicks to
    // it, while a control in the summary (a button, a slider) keeps its own.
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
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
    const QString symbol = m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    m_chevron->setPixmap(quayline::SymbolCatalog::icon(symbol, primaryColor(palette(), 0.68)).pixmap(12, 12));
    m_chevron->setAccessibleName(m_expanded ? tr("Collapse") : tr("Expand"));
}

} // namespace tunewell
