#pragma once

#include "widgets/framework/WidgetGalleryCard.h"
#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <functional>

namespace quayline {

class MarketplaceWidgetArtwork;

// A catalogue entry in the marketplace grid: its preview artwork, its name, two lines of its description and
// a footer of its author, cut to one line, and the action view at the trailing end. A click opens it.
class MarketplaceWidgetCard : public WidgetGalleryCard {
    Q_OBJECT
public:
    static constexpr qreal artworkCornerRadius = 10;
    static constexpr qreal artworkPixelWidth = 600;
    static constexpr int descriptionLines = 2;

    // The card takes the action view.
    MarketplaceWidgetCard(const MarketplaceWidgetEntry& widget, std::function<void()> onOpen, QWidget* actionView,
                          QWidget* parent = nullptr);

    const MarketplaceWidgetEntry& widget() const { return m_widget; }
    MarketplaceWidgetArtwork* artwork() const;
    QWidget* actionView() const { return m_actionView; }
    // The author line as shown: cut to the room left beside the action view.
    QString shownAuthor() const;

private:
    MarketplaceWidgetEntry m_widget;
    QWidget* m_actionView;
};

} // namespace quayline
