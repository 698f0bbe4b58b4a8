/*
 * Draws a clickable header row and turns a click or an accessibility press into a change of the
 * bound value. Both routes meet in toggle(), which announces the animation through willToggle
 * before it writes the binding, so a listener already holds the response when the value change
 * arrives. The chevron follows the binding's signal rather than the click, so a change made
 * elsewhere turns it too. The binding is held weakly: once it is destroyed, toggling does nothing
 * and the accessibility value reads as collapsed.
 */
#include "kit/PanelSectionDisclosureHeader.h"

#include "core/ScaledAnimations.h"
#include "kit/BooleanBinding.h"
#include "kit/PanelDisclosureChevron.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSectionHeaderText.h"
#include "kit/WidgetTextStyle.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

// One element for the whole row: a button whose value tells whether the section is open; its press toggles
// without animation.
class DisclosureHeaderAccessible : public QAccessibleWidget {
public:
    explicit DisclosureHeaderAccessible(PanelSectionDisclosureHeader* header)
        : QAccessibleWidget(header, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        auto* header = static_cast<PanelSectionDisclosureHeader*>(widget());
        if (t == QAccessible::Name) return header->title();
        if (t == QAccessible::Value) return header->accessibilityValue();
        return QAccessibleWidget::text(t);
    }
    // The title and the chevron are real child widgets; reporting no children keeps them from
    // being announced apart from the button.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Calls toggle() directly instead of going through clicked, which would animate. Other
        // action names are ignored.
        if (name == pressAction()) static_cast<PanelSectionDisclosureHeader*>(widget())->toggle(false);
    }
};

// Qt passes the class name as the meta-object gives it, namespace included, so the literal must
// change if the class is renamed or moved. Returning null lets other factories handle the object.
QAccessibleInterface* disclosureHeaderAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("quayline::PanelSectionDisclosureHeader"))
        return new DisclosureHeaderAccessible(static_cast<PanelSectionDisclosureHeader*>(object));
    return nullptr;
}

} // namespace

PanelSectionDisclosureHeader::PanelSectionDisclosureHeader(QString title, BooleanBinding* isExpanded, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(std::move(title))
    , m_isExpanded(isExpanded) {
    // A static local is initialised once, so the factory is installed with the first header and
    // not again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(disclosureHeaderAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_text = new PanelSectionHeaderText(m_title, this);
    // The text's default trailing padding of 4 would add to the row's spacing of 4 and leave a gap
    // of 8 before the chevron.
    m_text->setTrailingPadding(0);
    // Mouse events over the title and the chevron fall through to the button, so a click on either
    // counts as a click on the row.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chevron = new PanelDisclosureChevron(isExpanded && isExpanded->value(), this);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps title and chevron together at the leading
    // edge while the whole row stays clickable.
    row->addStretch(1);
    if (isExpanded)
        connect(isExpanded, &BooleanBinding::valueChanged, this, [this](bool open) {
            m_chevron->setOpen(open);
            update();
        });
    connect(this, &QAbstractButton::clicked, this, [this] { toggle(true); });
}

double PanelSectionDisclosureHeader::hoverCornerRadius() {
    // A panel radius of 20 gives 10; a radius of 12 would give 2 and is raised to 6.
    return std::max(SettingsStore::read(SettingsKeys::panelCornerRadius()) - 10.0, 6.0);
}

std::optional<double> PanelSectionDisclosureHeader::toggleResponse(double speed) {
    return ScaledAnimations::withScaledAnimation(ScaledAnimations::scaledByGlobalSpeed(response, speed), speed);
}

QString PanelSectionDisclosureHeader::accessibilityValue() const {
    return m_isExpanded && m_isExpanded->value()
               //: Panel section disclosure accessibility value
               ? QCoreApplication::translate("Quayline", "Expanded")
               //: Panel section disclosure accessibility value
               : QCoreApplication::translate("Quayline", "Collapsed");
}

void PanelSectionDisclosureHeader::toggle(bool animated) {
    if (!m_isExpanded) return;
    // Must come before setValue(): PanelSection stores this response and uses it up inside the
    // binding's change signal. Emitted afterwards, it would miss this change and be applied to the
    // next one.
    Q_EMIT willToggle(animated ? toggleResponse(ScaledAnimations::currentSpeed()) : std::nullopt);
    m_isExpanded->setValue(!m_isExpanded->value());
}

QSize PanelSectionDisclosureHeader::sizeHint() const {
    const QSize content = layout() ? layout()->sizeHint() : QSize();
    // Content 18 high is raised to 22, while content 26 high keeps its 26.
    return {content.width(), std::max(minimumHeight, content.height())};
}

void PanelSectionDisclosureHeader::setHovered(bool hovered) {
    if (hovered == m_isHovered) return;
    m_isHovered = hovered;
    update();
}

void PanelSectionDisclosureHeader::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void PanelSectionDisclosureHeader::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void PanelSectionDisclosureHeader::paintEvent(QPaintEvent*) {
    // The row itself paints only the hover wash; title and chevron are child widgets that draw
    // themselves on top of it.
    if (!m_isHovered) return;
    QPainter painter(this);
    PanelPalette::fillRounded(painter, QRectF(rect()), hoverCornerRadius(),
                              PanelPalette::withAlpha(widgetForeground(palette(), WidgetForeground::primary), 0.08));
}

} // namespace quayline
