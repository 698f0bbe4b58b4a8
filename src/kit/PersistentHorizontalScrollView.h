#pragma once

#include <QSize>

#include <functional>
#include <optional>

class QWidget;

namespace quayline {

class HorizontalScrollView;

// Keeps a row of built content inside one HorizontalScrollView: each update builds the content afresh and puts it
// in place of the old one within the same view, so the user's horizontal scroll position survives it.
class PersistentHorizontalScrollView {
public:
    // Makes a new content widget each time it is called; the view takes ownership.
    using ContentBuilder = std::function<QWidget*()>;

    explicit PersistentHorizontalScrollView(ContentBuilder content);

    // A new view whose document hosts freshly built content.
    HorizontalScrollView* create(QWidget* parent = nullptr) const;
    // Replaces the content hosted in `view` with freshly built content and lays it out again; a view whose document
    // is not such a host is left as it is.
    void update(HorizontalScrollView& view) const;
    // The proposed width, or the document's fitting width when the width is left open; the document's fitting
    // height plus the horizontal scroll bar's room, kept even when the content fits.
    QSize sizeFor(const HorizontalScrollView& view, std::optional<int> proposedWidth) const;

private:
    ContentBuilder m_content;
};

} // namespace quayline
