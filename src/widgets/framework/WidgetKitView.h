#pragma once

#include <QPainter>
#include <QWidget>

#include <utility>

namespace quayline {

// A kit view as a widget of its own, for panels: draws the view over its whole rectangle in its palette, so faces
// and panels share one drawing. It takes no clicks; its size comes from the layout or the caller.
template <class View> class WidgetKitView : public QWidget {
public:
    explicit WidgetKitView(View view, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_view(std::move(view)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    const View& view() const { return m_view; }
    void setView(View view) {
        if (view == m_view) return;
        m_view = std::move(view);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if constexpr (requires { m_view.paint(painter, QRectF(), palette()); })
            m_view.paint(painter, QRectF(rect()), palette());
        else
            m_view.paint(painter, QRectF(rect()));
    }

private:
    View m_view;
};

} // namespace quayline
