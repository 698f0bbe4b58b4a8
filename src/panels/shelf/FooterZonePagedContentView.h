#pragma once

#include "core/SpringMotion.h"
#include "panels/shelf/FooterZonePageBuilders.h"

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

namespace quayline {

class DockFrameTicker;
class FileTrayState;
class FooterZoneScrollController;

// The body of the open shelf: the pager's active page and, with two or more pages, the page indicator in front
// of it along the dock. Only the active page exists; a page change cross-fades the leaving and the arriving page
// with a slight scale from the shelf's far edge. Main thread.
class FooterZonePagedContentView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double transitionScale = 0.96;

    struct Layout {
        std::optional<QRectF> indicator;
        QRectF page;
        double referenceLength = 0;
    };

    FooterZonePagedContentView(const DockShelfInputs& inputs, FooterZoneScrollController& pager,
                               QWidget* parent = nullptr);
    ~FooterZonePagedContentView() override;

    void setInputs(const DockShelfInputs& inputs);

    // The room the indicator and the gap after it take along the dock (0 below two pages).
    static double indicatorExtent(int pageCount, double iconSize, bool compact, bool showsIndicator, double spacing);
    static Layout layout(const QSizeF& size, DockPosition position, int pageCount, double iconSize, bool compact,
                         bool showsIndicator, double spacing);
    // `showShelfPageIndicator` on and the profile button inline.
    bool showsIndicator() const;
    // The symbol setting when the icon theme has it, else the page's default.
    static QString validatedSymbol(FooterZonePageKind kind);

    double measuredLength() const { return m_measuredLen; }
    QWidget* pageWidget() const { return m_page; }
    QWidget* indicatorWidget() const { return m_indicator; }
    bool isTransitioning() const { return m_transition.has_value(); }
    Layout currentLayout() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FooterZonePageContext context() const;
    void rebuildIndicator();
    void showActivePage();
    void placeChildren();
    bool transitionFrame();
    void finishTransition();
    // The shown page and the indicator built again from the current inputs, without a transition.
    void rebuildShownPage();
    void watchTrayDrags(FileTrayState* state);

    DockShelfInputs m_inputs;
    QPointer<FooterZoneScrollController> m_pager;
    double m_measuredLen = 0;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_indicator;
    std::optional<FooterZonePageKind> m_shownKind;
    struct Transition {
        QPixmap leaving;
        QPixmap arriving;
        QRectF frame;
        SpringMotion progress;
    };
    std::optional<Transition> m_transition;
    std::unique_ptr<DockFrameTicker> m_ticker;
    QMetaObject::Connection m_trayDragConnection;
    bool m_rebuildAfterTrayDrag = false;
};

} // namespace quayline
