// What tiles of one stack share, on the simulated desktop: their page (one paging store), but not the scroll
// overlay, so that one tile's end of scrolling leaves the other's alone; and the face of a marketplace widget,
// drawn by the provider registered in the shared marketplace.

#include "dock/cells/WidgetStackView.h"

#include "../../widgets/framework/TestWidgetProvider.h"

#include "dock/bar/DockScrollRouter.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackScrolling.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetPagingStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The tests place real stack tiles on a simulated desktop and check what passes between them. The
// fixture owns the paging store, the scroll router and the marketplace, and tile() hands them to
// each view. One test pages and scrolls two tiles built from the same stack, acting on one tile
// and reading the result from the other. The other test paints a marketplace widget into an image,
// asks for a repaint, then takes its provider away. The marketplace is made shared before a tile
// exists and is withdrawn only after the tiles are gone.
WidgetStackConfig stackOf(const QStringList& types) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("shared");
    for (int i = 0; i < types.size(); ++i) {
        WidgetInstance widget = WidgetInstance::make(types[i]);
        // The index serves as id, so a type listed twice still gives two distinct widgets: here
        // "showDesktop" is both "0" and "2".
        widget.id = QString::number(i);
        stack.widgetInstances.push_back(widget);
    }
    return stack;
}

class WidgetStackSharingTest : public ::testing::Test {
protected:
    WidgetStackSharingTest() { WidgetMarketplace::setShared(&marketplace); }
    ~WidgetStackSharingTest() override {
        // The tiles go first, while the shared marketplace and the objects they point to still
        // exist. Left to member destruction, they would outlive the shared pointer.
        tiles.clear();
        WidgetMarketplace::setShared(nullptr);
    }

    WidgetStackView& tile(const WidgetStackConfig& stack, DockScrollRouter& scrollRouter) {
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        in.resolvedStack = stack;
        in.scrollRouter = &scrollRouter;
        in.pagingStore = &paging;
        tiles.push_back(std::make_unique<WidgetStackView>(std::move(in)));
        // The vector holds pointers to the views, so this reference stays valid when a later call
        // makes the vector grow.
        WidgetStackView& view = *tiles.back();
        view.setFrame({QPointF(0, 0), view.frame().size()});
        return view;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    WidgetMarketplace marketplace{desktop.platform()};
    WidgetPagingStore paging;
    // Built from the desktop's clock, so `desktop` has to be declared above it, as it must be for
    // the marketplace.
    DockScrollRouter router{desktop.platform().clock()};
    std::vector<std::unique_ptr<WidgetStackView>> tiles;
};

TEST_F(WidgetStackSharingTest, two_tiles_of_one_stack_page_together_but_keep_their_own_scroll_overlay) {
    const WidgetStackConfig stack = stackOf({"showDesktop", "airDrop", "showDesktop"});
    WidgetStackView& inRow = tile(stack, router);
    WidgetStackView& atEnd = tile(stack, router);

    inRow.beginHoverScroll();
    const QString rowOwner = router.overlayOwner();
    EXPECT_TRUE(rowOwner.startsWith(QStringLiteral("widgetStackScroll-shared")));
    atEnd.beginHoverScroll();
    const QString endOwner = router.overlayOwner();
    EXPECT_NE(endOwner, rowOwner);
    // The row's tile ending late (its hover exit runs after the other's entry) leaves the other's overlay.
    inRow.endHoverScroll();
    EXPECT_TRUE(router.hasOverlay());
    EXPECT_EQ(router.overlayOwner(), endOwner);

    // The page is chosen on one tile and read from the other, with no refresh in between.
    atEnd.selectWidget(2, false, 0, true);
    EXPECT_EQ(inRow.stack().activeIndex, 2) << "the other tile of the stack keeps its old page";
    EXPECT_EQ(inRow.stackContext().activeIndex, 2);
    atEnd.endHoverScroll();
    EXPECT_FALSE(router.hasOverlay());
}

TEST_F(WidgetStackSharingTest, a_marketplace_widget_is_drawn_by_its_provider_and_repainted_when_it_asks) {
    TestWidgetProvider provider(QStringLiteral("com.example.ticker"));
    provider.color = QColor(0, 200, 0);
    ASSERT_TRUE(marketplace.registerProvider(&provider));
    WidgetStackView& view = tile(stackOf({"com.example.ticker"}), router);
    ASSERT_EQ(view.content().kind, WidgetStackContent::Kind::marketplace);
    WidgetStackFaceNode* node = view.faceNode();
    ASSERT_NE(node, nullptr) << "a loaded marketplace widget leaves a clear slot";
    ASSERT_TRUE(provider.repaint) << "the provider is given no way to ask for a repaint";

    QImage image(view.frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        view.paintTree(painter);
    }
    ASSERT_FALSE(provider.calls.isEmpty());
    EXPECT_TRUE(provider.calls.front().startsWith(QStringLiteral("paint h ")));
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), provider.color);

    int asked = 0;
    QObject::connect(&node->face(), &BuiltInWidgetFace::repaintRequested, [&] { ++asked; });
    provider.repaint();
    EXPECT_EQ(asked, 1);

    // Gone from the table: the tile draws it as unavailable, and the provider is told no tile shows it.
    marketplace.unregisterProvider(provider.id());
    WidgetStackView::Inputs again = view.inputs();
    // The raised generation makes the tile look its widget up again.
    again.settings.marketplaceGeneration += 1;
    view.setInputs(std::move(again));
    EXPECT_EQ(view.content().kind, WidgetStackContent::Kind::unavailable);
    EXPECT_FALSE(provider.repaint);
}

} // namespace
} // namespace quayline
