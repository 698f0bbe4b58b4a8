/*
 * Shows a stack's primary widget in a mock dock bar on a painted desktop, above a size control.
 * Data comes in through setConfig, which updates the control and calls rebuildFace only when the
 * widget or its span has changed; rebuildFace makes a face, wraps it in a new bar and has the
 * desktop centre it. A size choice goes the other way, out through the callback, and alters
 * nothing here until a config comes back.
 */
#include "settingswindow/pages/WidgetStackPreviewCard.h"

#include "settingswindow/MockDockBar.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/WidgetSymbolFace.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsPicker.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace quayline {

namespace {

// The settings window's sample desktop, with the bar centred at its natural size.
class PreviewCardDesktop : public QWidget {
public:
    // The width follows the card while the height is fixed: a slot of 48 gives 76 + 48 = 124
    // pixels.
    explicit PreviewCardDesktop(double slot) {
        setFixedHeight(qCeil(WidgetStackPreviewCard::desktopExtra + slot));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Changing a widget's parent hides it, so the bar has to be shown again before it is centred.
    void place(QWidget* bar) {
        m_bar = bar;
        bar->setParent(this);
        bar->show();
        centre();
    }
    void centre() {
        if (!m_bar) return;
        m_bar->adjustSize();
        // On a desktop 400 wide a bar of 180 starts at x = 110. One wider than the desktop gets a
        // negative x and overhangs both sides equally.
        const QSize natural = m_bar->sizeHint().expandedTo(m_bar->minimumSizeHint());
        m_bar->setGeometry(QRect(QPoint((width() - natural.width()) / 2, (height() - natural.height()) / 2), natural));
    }

protected:
    void resizeEvent(QResizeEvent*) override { centre(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, QColor::fromRgbF(0.3f, 0.42f, 0.6f));
        gradient.setColorAt(1, QColor::fromRgbF(0.58f, 0.66f, 0.74f));
        // Rounded on top only: the size control's row closes the card below.
        constexpr double radius = 14;
        QPainterPath shape;
        shape.moveTo(bounds.bottomLeft());
        shape.lineTo(bounds.left(), bounds.top() + radius);
        // Arc angles start at three o'clock and a negative sweep runs clockwise: this corner goes
        // from the left edge (180) up to the top (90), the next from the top down to the right
        // edge (0).
        shape.arcTo(QRectF(bounds.topLeft(), QSizeF(2 * radius, 2 * radius)), 180, -90);
        shape.lineTo(bounds.right() - radius, bounds.top());
        shape.arcTo(QRectF(bounds.right() - 2 * radius, bounds.top(), 2 * radius, 2 * radius), 90, -90);
        shape.lineTo(bounds.bottomRight());
        shape.closeSubpath();
        painter.fillPath(shape, gradient);
    }

private:
    // Not cleared when the bar is deleted, so place() has to follow a deletion before the next
    // resize.
    QWidget* m_bar = nullptr;
};

// Where an empty stack's widget would stand: a dashed outline of the slot run.
class PreviewCardPlaceholder : public QWidget {
public:
    PreviewCardPlaceholder(int span, double slot)
        : m_slot(slot) {
        setFixedSize(qCeil(WidgetPreviewRenderer::runWidth(span, slot)), qCeil(slot));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(255, 255, 255, 128), 1);
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        const double radius = 0.18 * m_slot;
        // The half-pixel inset keeps the one-pixel line inside the widget, and the radius shrinks
        // with it: a slot of 50 gives 9, drawn as 8.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }

private:
    double m_slot;
};

} // namespace

WidgetStackPreviewCard::WidgetStackPreviewCard(const WidgetStackConfig& config, double slot,
                                               MarketplaceWidgetDetailView::LivePreview livePreview,
                                               std::function<void(WidgetStackConfig::SlotSize)> chooseSize,
                                               QWidget* parent)
    : QWidget(parent)
    , m_config(config)
    , m_slot(slot)
    , m_livePreview(std::move(livePreview)) {
    auto* card = new tunewell::SettingsCard(
        {.cornerRadius = 14, .highlighted = false, .horizontalPadding = 0, .verticalPadding = 0});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* desktop = new PreviewCardDesktop(slot);
    m_desktop = desktop;
    column->addWidget(desktop);
    m_size = new tunewell::SettingsSegmentedPicker(QString());
    // The tag is the enum's integer value, the same number setConfig selects by.
    for (const WidgetStackConfig::SlotSize size :
         {WidgetStackConfig::SlotSize::single, WidgetStackConfig::SlotSize::double_,
          WidgetStackConfig::SlotSize::triple})
        m_size->addOption(sizeName(size), int(size));
    m_size->setFixedWidth(260);
    // Only reports the choice. The tag is clamped before the cast, and one that does not convert
    // to a number reads as 0.
    connect(m_size, &tunewell::SettingsSegmentedPicker::chosen, this, [chooseSize](const QVariant& tag) {
        if (chooseSize) chooseSize(WidgetStackConfig::SlotSize(std::clamp(tag.toInt(), 0, 2)));
    });
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setContentsMargins(0, 10, 0, 10);
    sizeRow->addStretch(1);
    sizeRow->addWidget(m_size);
    sizeRow->addStretch(1);
    column->addLayout(sizeRow);
    // Has to come last, as it uses the size control and the desktop. No bar exists yet, so this
    // call always builds one, which bar() relies on when it dereferences the pointer.
    setConfig(config);
}

QString WidgetStackPreviewCard::sizeName(WidgetStackConfig::SlotSize size) {
    switch (size) {
    case WidgetStackConfig::SlotSize::single:
        return QCoreApplication::translate("Quayline", "Small", "Widget stack size choice");
    case WidgetStackConfig::SlotSize::double_:
        return QCoreApplication::translate("Quayline", "Medium", "Widget stack size choice");
    // Leaves the switch for the return below, which also answers for a value outside the enum.
    case WidgetStackConfig::SlotSize::triple:
        break;
    }
    return QCoreApplication::translate("Quayline", "Large", "Widget stack size choice");
}

// The empty check comes first because the clamp needs an upper bound of at least 0. With three
// widgets a stored index of 7 gives the last one and -1 the first.
std::optional<WidgetInstance> WidgetStackPreviewCard::primaryInstance(const WidgetStackConfig& config) {
    const auto& widgets = config.widgetInstances;
    if (widgets.empty()) return std::nullopt;
    if (!config.primaryIndex) return widgets.front();
    // A stored index outside the stack names its nearest end.
    return widgets[std::size_t(std::clamp(*config.primaryIndex, 0, int(widgets.size()) - 1))];
}

QWidget* WidgetStackPreviewCard::face() const {
    return m_bar ? m_bar->face() : nullptr;
}

void WidgetStackPreviewCard::setConfig(const WidgetStackConfig& config) {
    m_config = config;
    m_size->setSelection(int(config.slotSize));
    const std::optional<WidgetInstance> primary = primaryInstance(config);
    const int span = WidgetStackConfig::slotCount(config.slotSize);
    // Only the instance id and the span count: id "a" at span 2 gives "a-2". A change to anything
    // else in the stack is stored in m_config but builds no new face.
    const QString identity = (primary ? primary->id : QStringLiteral("placeholder")) + u'-' + QString::number(span);
    // The same widget at the same size keeps its preview (and the timers its tile runs).
    if (identity == m_faceIdentity && m_bar) return;
    m_faceIdentity = identity;
    rebuildFace();
}

void WidgetStackPreviewCard::rebuildFace() {
    const std::optional<WidgetInstance> primary = primaryInstance(m_config);
    const int span = WidgetStackConfig::slotCount(m_config.slotSize);
    QWidget* face = nullptr;
    if (primary && m_livePreview) face = m_livePreview(*primary, span, m_slot, true);
    if (primary && !face)
        face = new WidgetSymbolFace(primary->typeId,
                                    QSize(qCeil(WidgetPreviewRenderer::runWidth(span, m_slot)), qCeil(m_slot)));
    if (!primary) face = new PreviewCardPlaceholder(span, m_slot);
    // A face that arrives with a size keeps it, and one without takes its size hint.
    face->setFixedSize(face->size().isEmpty() ? face->sizeHint() : face->size());
    if (m_bar) delete m_bar;
    m_bar = new MockDockBar(m_slot, face);
    // The cast holds because the constructor stores nothing but a PreviewCardDesktop in m_desktop.
    // This call also replaces the desktop's pointer to the bar just deleted.
    static_cast<PreviewCardDesktop*>(m_desktop)->place(m_bar);
}

} // namespace quayline
