#include "kit/HorizontalScrollView.h"

#include <QEvent>
#include <QScrollBar>

namespace quayline {

HorizontalScrollView::HorizontalScrollView(QWidget* parent)
    : QScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The vertical range stays empty even when the view gets less height than the document asks for, so neither
    // the wheel nor the keyboard moves the row up or down (a vertical wheel goes on to whatever holds the view).
    QScrollBar* vertical = verticalScrollBar();
    connect(vertical, &QScrollBar::rangeChanged, this, [vertical](int minimum, int maximum) {
        if (minimum != 0 || maximum != 0) vertical->setRange(0, 0);
    });
}

void HorizontalScrollView::setWidget(QWidget* document) {
    QScrollArea::setWidget(document);
    if (document) document->setAutoFillBackground(false);
    layoutDocument();
}

QSize HorizontalScrollView::documentFittingSize() const {
    const QWidget* document = widget();
    if (!document) return {0, 0};
    return document->sizeHint()
        .expandedTo(document->minimumSize())
        .boundedTo(document->maximumSize())
        .expandedTo({0, 0});
}

int HorizontalScrollView::scrollBarHeight() const {
    return horizontalScrollBar()->sizeHint().height();
}

QSize HorizontalScrollView::sizeHint() const {
    const QSize fitting = documentFittingSize();
    return {fitting.width(), fitting.height() + scrollBarHeight()};
}

QSize HorizontalScrollView::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void HorizontalScrollView::layoutDocument() {
    QWidget* document = widget();
    if (!document) return;
    const QSize fitting = documentFittingSize();
    const QSize target(std::max(fitting.width(), viewport()->width()), fitting.height());
    if (document->size() != target) document->resize(target);
}

void HorizontalScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layoutDocument();
}

void HorizontalScrollView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    layoutDocument();
}

bool HorizontalScrollView::viewportEvent(QEvent* event) {
    const bool handled = QScrollArea::viewportEvent(event);
    // The document's fitting size changed: follow it, and let whoever places the view ask again.
    if (event->type() == QEvent::LayoutRequest) {
        layoutDocument();
        updateGeometry();
    }
    return handled;
}

} // namespace quayline
