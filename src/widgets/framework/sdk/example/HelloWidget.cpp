// A marketplace widget in one file: a coloured face with a greeting, and a panel that says hello back.

#include "QuaylineWidgetProvider.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// A provider without any state of its own: the face is drawn from the arguments alone and the
// panel is built afresh on request.
class HelloWidget : public QObject, public quayline::sdk::QuaylineWidgetProvider {
    Q_OBJECT
    QUAYLINE_WIDGET_METADATA
    Q_INTERFACES(quayline::sdk::QuaylineWidgetProvider)

public:
    QString id() const override { return QStringLiteral(QUAYLINE_WIDGET_ID); }
    QString name() const override { return QStringLiteral("Hello Widget"); }
    QString iconSymbol() const override { return QStringLiteral("hand.wave"); }

    void paintDockView(QPainter& painter, bool isVertical, double width, double height) override {
        Q_UNUSED(isVertical);
        // The face starts at 0,0, so the painter must already be translated to the widget's
        // corner.
        const QRectF face(0, 0, width, height);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1e, 0x90, 0xff));
        painter.drawRoundedRect(face, 10, 10);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        // A quarter of the height keeps the text in proportion: a height of 64 gives 16. The cast
        // cuts off the fraction, so a height under 4 gives 0, which Qt refuses.
        font.setPixelSize(int(height / 4));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(face, Qt::AlignCenter, QStringLiteral("Hi"));
    }

    QWidget* panelView(std::function<void()> dismiss) override {
        Q_UNUSED(dismiss);
        // Made without a parent, so the caller has to take ownership; the label and layout go with
        // the panel.
        auto* panel = new QWidget;
        auto* layout = new QVBoxLayout(panel);
        auto* label = new QLabel(QStringLiteral("Hello from a plug-in widget."), panel);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        return panel;
    }
};

#include "HelloWidget.moc"
