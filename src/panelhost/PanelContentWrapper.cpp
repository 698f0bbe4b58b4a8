#include "panelhost/PanelContentWrapper.h"

#include "core/ScaledAnimations.h"
#include "kit/DockBackgroundView.h"
#include "panelhost/PanelEnvironment.h"
#include "platform/Appearance.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {

constexpr std::chrono::milliseconds resizeFrame{16};

QSize roundedUp(const QSizeF& size) {
    return {int(std::ceil(size.width() - 1e-9)), int(std::ceil(size.height() - 1e-9))};
}

} // namespace

// Draws the panel background, or the near-clear fill that still gives the outline.
class PanelContentWrapper::PanelShape final : public QWidget {
public:
    PanelShape(const PanelContentWrapper& wrapper, QWidget* parent)
        : QWidget(parent)
        , m_wrapper(wrapper) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const PanelContentWrapper::Inputs& in = m_wrapper.inputs();
        const double radius = m_wrapper.m_cornerRadius;
        if (in.showsBackground) {
            DockBackgroundView background(radius, in.backgroundConfiguration, DockBackgroundSurface::panel);
            background.setEnvironmentColorScheme(m_wrapper.m_platform.appearance().colorScheme());
            background.paint(painter, rect());
        } else {
            painter.fillPath(DockBackgroundView::shape(rect(), radius), QColor::fromRgbF(0, 0, 0, 0.001f));
        }
    }

private:
    const PanelContentWrapper& m_wrapper;
};

// Above the content: takes away what lies outside the rounded shape, with a soft edge (a mask would cut whole
// pixels).
class PanelContentWrapper::CornerClip final : public QWidget {
public:
    CornerClip(const PanelContentWrapper& wrapper, QWidget* parent)
        : QWidget(parent)
        , m_wrapper(wrapper) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        QPainterPath outside;
        outside.addRect(rect());
        outside = outside.subtracted(DockBackgroundView::shape(rect(), m_wrapper.m_cornerRadius));
        painter.fillPath(outside, Qt::black);
    }

private:
    const PanelContentWrapper& m_wrapper;
};

PanelContentWrapper::PanelContentWrapper(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_content(content)
    , m_cornerRadius(SettingsStore::read(SettingsKeys::panelCornerRadius()))
    , m_resize(platform, [this](const QRectF& shown) {
        m_shownSize = shown.size();
        layoutPanel();
    }) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_panel = new PanelShape(*this, this);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    if (!m_inputs.allowsScrolling) {
        // Keys, ensureWidgetVisible and a scroll proxy move the bars too: each move goes straight back.
        for (QScrollBar* bar : {m_scroll->verticalScrollBar(), m_scroll->horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, bar, [bar] {
                if (bar->value() != bar->minimum()) bar->setValue(bar->minimum());
            });
    }
    m_clip = new CornerClip(*this, m_panel);
    if (content) {
        m_scroll->setWidget(content);
        content->setAutoFillBackground(false); // the scroll view would fill it over the panel background
        content->installEventFilter(this);
        PanelEnvironment::setPanelScrollProxy(*content, m_scroll);
        PanelEnvironment::setPanelMaxContentHeight(*content, m_inputs.maxSize.height());
    }
    m_shownSize = measuredContentSize().boundedTo(m_inputs.maxSize);
    layoutPanel();
    if (m_inputs.presentationEffect) {
        QPointer<PanelContentWrapper> weak(this);
        m_inputs.presentationEffect(*this, [weak] {
            if (weak) weak->presented();
        });
    }
    // The first size goes out once the host has made the wrapper its window's content.
    QMetaObject::invokeMethod(this, &PanelContentWrapper::contentSizeChanged, Qt::QueuedConnection);
}

QWidget* PanelContentWrapper::panelView() const {
    return m_panel;
}

PanelContentWrapper::~PanelContentWrapper() = default;

std::optional<double> PanelContentWrapper::resizeAnimationDuration(double speed) {
    return ScaledAnimations::withScaledAnimation(
        ScaledAnimations::scaledByGlobalSpeed(PanelResizeAnimator::baseDuration, speed), speed);
}

QSizeF PanelContentWrapper::measuredContentSize() const {
    if (!m_content) return {};
    m_content->ensurePolished();
    // Within the content's own limits, as the host measures: a fixed size without a layout has no size hint.
    const QSize hint = m_content->sizeHint()
                           .expandedTo(m_content->minimumSize())
                           .boundedTo(m_content->maximumSize())
                           .expandedTo(QSize(0, 0));
    double height = hint.height();
    if (m_content->hasHeightForWidth())
        height = m_content->heightForWidth(int(std::min<double>(hint.width(), m_inputs.maxSize.width())));
    return {double(hint.width()), std::max(0.0, height)};
}

QSize PanelContentWrapper::sizeHint() const {
    return roundedUp(m_displaySize.value_or(measuredContentSize().boundedTo(m_inputs.maxSize)));
}

bool PanelContentWrapper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel && !m_inputs.allowsScrolling) return true;
    // The content asks for another size: with a layout of its own it hears so itself, without one its parent does.
    if (event->type() == QEvent::LayoutRequest && (watched == m_content.data() || watched == m_scroll->viewport()))
        QMetaObject::invokeMethod(this, &PanelContentWrapper::contentSizeChanged, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

bool PanelContentWrapper::hasPendingSize() const {
    return m_content && m_reportedSize != measuredContentSize().boundedTo(m_inputs.maxSize);
}

void PanelContentWrapper::contentSizeChanged() {
    if (!m_content) return;
    const QSizeF clamped = measuredContentSize().boundedTo(m_inputs.maxSize);
    if (m_reportedSize == clamped) return;
    m_reportedSize = clamped;
    if (m_inputs.onSizeChange) m_inputs.onSizeChange(clamped);
    setDisplaySize(clamped,
                   m_appeared->value ? resizeAnimationDuration(ScaledAnimations::currentSpeed()) : std::nullopt);
}

void PanelContentWrapper::setDisplaySize(const QSizeF& size, std::optional<double> animation) {
    m_displaySize = size;
    updateGeometry();
    if (!animation || !(*animation > 0) || size == m_shownSize) {
        m_resize.stop();
        m_shownSize = size;
        layoutPanel();
        return;
    }
    m_resize.start(QRectF(QPointF(), m_shownSize), QRectF(QPointF(), size), *animation, resizeFrame);
    layoutPanel();
}

void PanelContentWrapper::presented() {
    if (m_appeared->value) return;
    m_appeared->value = true;
    if (m_inputs.onPresented) m_inputs.onPresented();
}

void PanelContentWrapper::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without an entrance of the host's the panel is presented as it shows, after its first size.
    if (!m_inputs.presentationEffect)
        QMetaObject::invokeMethod(this, &PanelContentWrapper::presented, Qt::QueuedConnection);
}

void PanelContentWrapper::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}

void PanelContentWrapper::layoutPanel() {
    // The panel at its shown size, centred in the wrapper and never past the largest size; the content keeps
    // the width it was given and its own height, from the top, so what does not fit scrolls.
    const QSizeF shown = m_shownSize.boundedTo(m_inputs.maxSize).expandedTo(QSizeF(0, 0));
    const QSize panel = roundedUp(shown);
    m_panel->setGeometry(QRect(QPoint((width() - panel.width()) / 2, (height() - panel.height()) / 2), panel));
    m_scroll->setGeometry(m_panel->rect());
    m_clip->setGeometry(m_panel->rect());
    m_clip->raise();
    if (m_content) {
        const QSizeF target = m_displaySize.value_or(shown);
        const int contentWidth = roundedUp(target).width();
        const double measured = measuredContentSize().height();
        m_content->resize(contentWidth, std::max(int(std::ceil(measured)), panel.height()));
    }
}

} // namespace quayline
