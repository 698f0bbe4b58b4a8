#pragma once

#include "dock/bar/DockNodeCanvas.h"
#include "model/WidgetInstance.h"
#include "widgets/framework/BuiltInWidgetServices.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class MediaServiceProtocol;
class WidgetStackView;

// A widget instance drawn as a stack tile shows it on the dock, for the settings window: the dock's own tile
// draws the face (built-in tiles, modules and loaded marketplace widgets alike), laid out as at a 48-point
// icon at the least and shrunk to `extent`, optionally on a card of the preview's own. Takes no pointer input.
class WidgetPreviewRenderer : public DockNodeCanvas {
public:
    // The application's single services; a tile whose service is missing stays clear.
    struct Services {
        platform::Platform* platform = nullptr;
        MediaServiceProtocol* mediaService = nullptr;
        AudioDeviceServiceProtocol* audioService = nullptr;
        std::function<BuiltInWidgetServices()> widgetServices;
    };

    WidgetPreviewRenderer(const WidgetInstance& instance, int span, double extent, bool showsCard, Services services,
                          QWidget* parent = nullptr);
    ~WidgetPreviewRenderer() override;

    // The marketplace detail sheet's live rendering, drawn by this renderer over the services.
    static MarketplaceWidgetDetailView::LivePreview livePreview(Services services);

    // The extent faces are laid out at when the preview is smaller: the icon size's declared default.
    static double designExtent();
    // n slots of edge e side by side with 4-point gaps.
    static double runWidth(int span, double extent);

    const WidgetInstance& instance() const { return m_instance; }
    int span() const { return m_span; }
    double extent() const { return m_extent; }
    bool showsCard() const { return m_showsCard; }
    double cornerRadius() const { return 0.18 * m_extent; }
    WidgetStackView& tile() const { return *m_tile; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetInstance m_instance;
    int m_span;
    double m_extent;
    bool m_showsCard;
    WidgetStackView* m_tile = nullptr;
};

} // namespace quayline
