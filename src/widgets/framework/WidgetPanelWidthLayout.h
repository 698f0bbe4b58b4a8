#pragma once

#include <QWidget>

namespace quayline {

// Holds one widget at a width clamped to [minWidth, maxWidth] (minWidth when the two cross): as wide as it wants
// within them when nothing else decides, and as tall as it needs at the width it is given, so long text wraps
// instead of widening the panel.
class WidgetPanelWidthLayout : public QWidget {
    Q_OBJECT

public:
    WidgetPanelWidthLayout(double minWidth, double maxWidth, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    double minWidth() const { return m_minWidth; }
    double maxWidth() const { return m_maxWidth; }
    // `proposed` held to the limits.
    double chosenWidth(double proposed) const;
    void setWidths(double minWidth, double maxWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight(int width) const;

    double m_minWidth;
    double m_maxWidth;
    QWidget* m_content;
};

} // namespace quayline
