#pragma once

#include "dock/bar/DockShelfHook.h"
#include "settings/store/FooterZonePageKind.h"

#include <QString>

#include <functional>

class QWidget;

namespace quayline {

class FooterZoneScrollController;

// What a shelf page, its section frame and the page indicator are built from.
struct FooterZonePageContext {
    const DockShelfInputs* shelf = nullptr;
    FooterZoneScrollController* pager = nullptr;
    // The length the page may take along the dock: the shelf's measured length less the indicator's.
    double referenceLength = 0;
    // The validated symbols of the three pages, in FooterZonePageKind order.
    QString fileTraySymbol;
    QString openAppsSymbol;
    QString widgetsSymbol;
    // The indicator's options.
    bool compact = true;
    bool showsIndicator = false;
    bool showsPanel = true;
};

// The builders of the shelf's pages, their section frame and the page indicator, registered by the modules
// that own them (the application wires them at start). A page without a builder leaves the page area empty;
// without a section builder the page stands unframed; without an indicator builder the indicator's room stays
// empty. Main thread.
class FooterZonePageBuilders {
public:
    using PageBuilder = std::function<QWidget*(const FooterZonePageContext& context, QWidget* parent)>;
    // Frames `page` (already parented) in a titled section; answers the widget to show.
    using SectionBuilder = std::function<QWidget*(const QString& title, FooterZonePageKind kind, QWidget* page,
                                                  const FooterZonePageContext& context, QWidget* parent)>;

    FooterZonePageBuilders() = delete;

    static void setPageBuilder(FooterZonePageKind kind, PageBuilder builder);
    static void setSectionBuilder(SectionBuilder builder);
    static void setIndicatorBuilder(PageBuilder builder);
    // Unregisters everything.
    static void clear();

    static QWidget* buildPage(FooterZonePageKind kind, const FooterZonePageContext& context, QWidget* parent);
    static QWidget* buildIndicator(const FooterZonePageContext& context, QWidget* parent);
};

} // namespace quayline
