#pragma once

#include <QScrollArea>

namespace quayline {

// A scroll area for a row that may be wider than its space: it scrolls sideways only, with a scroll bar that shows
// when the row does not fit, and draws no background of its own. Its document is laid out at its fitting height and
// at least as wide as the viewport, so a narrow row is stretched to the full width.
class HorizontalScrollView : public QScrollArea {
    Q_OBJECT

public:
    explicit HorizontalScrollView(QWidget* parent = nullptr);

    // Takes `document` as QScrollArea does, but leaves it unfilled (the base turns its background fill on).
    void setWidget(QWidget* document);

    // The document's size hint within its minimum and maximum size; empty without a document.
    QSize documentFittingSize() const;
    // The height of the horizontal scroll bar, reserved below the document whether it shows or not.
    int scrollBarHeight() const;
    // The document's fitting width by its fitting height plus the scroll bar's room.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Sizes the document to the viewport's width (or its own fitting width, when wider) by its fitting height.
    void layoutDocument();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};

} // namespace quayline
