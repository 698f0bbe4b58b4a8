/*
 * Makes a hover button of fixed size around a painted symbol. The symbol widget only draws, while
 * hovering, pressing and clicking are left to the button that holds it.
 */
#include "widgets/files/FilesIconButton.h"

#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QPainter>

namespace quayline {

namespace {

// The symbol at the callout size, in the secondary colour.
class IconButtonSymbol : public QWidget {
public:
    explicit IconButtonSymbol(QString symbol)
        : m_symbol(std::move(symbol)) {
        // The symbol lies over the button and would otherwise take its mouse events.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return {FilesIconButton::width, FilesIconButton::height}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = widgetTextSize(WidgetTextStyle::callout);
        // A square of the callout text size, centred, so the symbol grows with the text while the
        // button keeps its size.
        const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
        PanelSymbol::paint(painter, m_symbol, box, widgetForeground(palette(), WidgetForeground::secondary));
    }

private:
    QString m_symbol;
};

} // namespace

// The symbol is copied for the label before it is moved into the member, because the base class is
// constructed first; the argument must stay a copy there.
FilesIconButton::FilesIconButton(QString symbol, QString help, std::function<void()> action, QWidget* parent)
    : WidgetHoverButtonBody(new IconButtonSymbol(symbol), WidgetHoverButtonStyle{6, false, 0.14}, parent)
    , m_symbol(std::move(symbol)) {
    setFixedSize(width, height);
    setToolTip(help);
    setAccessibleName(help);
    // Without an action the button still shows and highlights, but a click does nothing.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

} // namespace quayline
