#include "tunewell/SettingsScrollView.h"

#include "tunewell/SettingsAppearance.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace tunewell {

// A band at the top or bottom edge that fades what scrolls under it into the area's background: opaque
// background at the edge, clear `fadeLength` points in.
class SettingsScrollView::Feather : public QWidget {
public:
    Feather(SettingsScrollView& view, bool top)
        : QWidget(&view)
        , m_view(view)
        , m_top(top) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Over the window's own colour, as the area itself lies on it.
        QColor background = m_view.effectiveBackground();
        const double share = background.alphaF();
        background.setAlphaF(1);
        const QColor edge = mixColors(palette().color(QPalette::Window), background, share);
        QColor clear = edge;
        clear.setAlphaF(0);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, m_top ? edge : clear);
        fade.setColorAt(1, m_top ? clear : edge);
        QPainter painter(this);
        painter.fillRect(rect(), fade);
    }

private:
    SettingsScrollView& m_view;
    bool m_top;
};

SettingsScrollView::SettingsScrollView(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_column(new QWidget)
    , m_views(new QVBoxLayout(m_column)) {
    const int p = m_options.padding;
    m_views->setSpacing(m_options.spacing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_options.scrollable) {
        m_views->setContentsMargins(p, p, p + scrollIndicatorGutter, p);
        m_views->addStretch(1);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_column->setAutoFillBackground(false);
        m_scroll->setWidget(m_column);
        layout->addWidget(m_scroll);
        if (m_options.fadeLength > 0) {
            m_top = new Feather(*this, true);
            m_bottom = new Feather(*this, false);
        }
    } else {
        m_views->setContentsMargins(p, p, p, p);
        layout->addWidget(m_column);
    }
}

void SettingsScrollView::setHighlighted(bool highlighted) {
    if (m_options.highlighted == highlighted) return;
    m_options.highlighted = highlighted;
    update();
    for (QWidget* band : {static_cast<QWidget*>(m_top), static_cast<QWidget*>(m_bottom)})
        if (band) band->update();
}

void SettingsScrollView::addView(QWidget* view) {
    const bool grows =
        view->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag && view->maximumWidth() >= QWIDGETSIZE_MAX;
    // Scrollable, the stretch that keeps the views at the top stays last.
    const int at = m_scroll ? m_views->count() - 1 : m_views->count();
    m_views->insertWidget(at, view, 0, grows ? Qt::Alignment() : Qt::AlignHCenter);
}

QColor SettingsScrollView::effectiveBackground() const {
    return m_options.highlighted ? accentColor(palette(), 0.25) : m_options.backgroundColor;
}

void SettingsScrollView::paintEvent(QPaintEvent*) {
    const QColor background = effectiveBackground();
    if (background.alpha() == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_options.cornerRadius, m_options.cornerRadius);
    painter.fillPath(shape, background);
}

void SettingsScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_options.cornerRadius > 0) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_options.cornerRadius, m_options.cornerRadius);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
    placeFeathers();
}

void SettingsScrollView::placeFeathers() {
    if (!m_top) return;
    const int band = int(std::lround(m_options.fadeLength));
    m_top->setGeometry(0, 0, width(), band);
    m_bottom->setGeometry(0, height() - band, width(), band);
    m_top->raise();
    m_bottom->raise();
}

SettingsPlainScrollView::SettingsPlainScrollView(int spacing, int padding, QColor backgroundColor, double cornerRadius,
                                                 QWidget* parent)
    : SettingsScrollView({0, spacing, padding, backgroundColor, cornerRadius, false, true}, parent) {
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace tunewell
