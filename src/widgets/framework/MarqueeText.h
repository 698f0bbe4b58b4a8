#pragma once

#include "widgets/framework/MarqueeNativeBridge.h"

#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

namespace quayline {

class MarqueeNativeView;

// One line of text that scrolls sideways when its natural width exceeds the width it may take. The text
// is measured on one line at its natural size (the measured size is stored only when it changes); until
// then, and whenever it fits, the plain text shows. Font and colour come from the surroundings.
class MarqueeText : public QWidget {
    Q_OBJECT
public:
    enum class Presentation { plain, scrolling };

    // Points per second; points between the text and its copy; points over which each edge fades.
    static constexpr double scrollSpeed = 15.0;
    static constexpr double copySpacing = 8.0;
    static constexpr double edgeFadeLength = 4.0;

    // Shown verbatim; never looked up for translation.
    explicit MarqueeText(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setStartDelay(double seconds);
    double startDelay() const { return m_startDelay; }
    // None: the text never scrolls.
    void setMaxWidth(std::optional<double> maxWidth);
    std::optional<double> maxWidth() const { return m_maxWidth; }

    // Zero until the first measurement.
    QSizeF textSize() const { return m_textSize; }
    // Measures the text now, as a layout pass would; stores the size only when it differs.
    void measure();

    // The fit test: strictly wider than maxWidth scrolls; equal widths and NaN fit.
    static Presentation presentation(std::optional<double> maxWidth, const QSizeF& textSize);
    Presentation currentPresentation() const { return presentation(m_maxWidth, m_textSize); }
    // The scrolling view's configuration for the current fields.
    MarqueeNativeBridge bridge() const;
    // The scrolling view while it is the presentation, else nothing.
    MarqueeNativeView* scrollingView() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void textSizeChanged(QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QString m_text;
    double m_startDelay = 0;
    std::optional<double> m_maxWidth;
    QSizeF m_textSize{0, 0};
    MarqueeNativeView* m_scroller = nullptr;
};

} // namespace quayline
