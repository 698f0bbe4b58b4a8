// The hover tint of a stack tile's card on virtual time: it fades in with the pointer while the deck fans out,
// and once the deck and the tint are at rest the tile asks for no repaint and holds no frame. The fanned-out deck's
// cards peek out past the front one and show nothing through it.

#include "WidgetStackTestModule.h"

#include "dock/cells/WidgetStackDeck.h"
#include "dock/cells/WidgetStackDeckHint.h"
#include "dock/cells/WidgetStackInput.h"
#include "dock/cells/WidgetStackView.h"
#include "kit/DockPointerEvent.h"
#include "kit/WidgetBacking.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class WidgetStackCardHoverTest : public ::testing::Test {
protected:
    WidgetStackCardHoverTest() {
        registry.registerModule(module);
        registry.registerModule(blueModule);
        QPalette palette = m_palette;
        palette.setColor(QPalette::WindowText, Qt::black);
        QGuiApplication::setPalette(palette);
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    }
    ~WidgetStackCardHoverTest() override {
        view.reset();
        QGuiApplication::setPalette(m_palette);
    }

    // A tile of `count` solid red widgets on a white card without borders, counting the repaints it asks for.
    WidgetStackView& tile(int count) { return tile(QStringList(count, QStringLiteral("testModule"))); }
    WidgetStackView& tile(const QStringList& typeIds) {
        WidgetStackConfig stack;
        stack.id = QStringLiteral("s1");
        for (int i = 0; i < typeIds.size(); ++i) {
            WidgetInstance instance = WidgetInstance::make(typeIds[i]);
            instance.id = QString::number(i);
            stack.widgetInstances.push_back(instance);
        }
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        in.resolvedStack = stack;
        in.stack = [stack] { return stack; };
        in.registry = &registry;
        in.settings.cardBackgroundFill = WidgetCardBackgroundFill::solidColor;
        in.settings.cardBackgroundColor = CodableColor{1, 1, 1};
        in.settings.cardCustomBackgroundOpacity = 1;
        in.settings.cardStrokeEnabled = false;
        in.settings.cardGlimmerEnabled = false;
        view = std::make_unique<WidgetStackView>(std::move(in));
        view->setFrame({QPointF(0, 0), view->frame().size()});
        view->setUpdateHook([this](const QRectF&) { ++repaints; });
        return *view;
    }
    void pointer(DockPointerEvent::Kind kind) {
        DockPointerEvent event;
        event.kind = kind;
        event.position = view->bounds().center();
        view->pointerEvent(event);
    }
    // The red of the face at the card's centre: 255 untinted, 8 % darker under the full tint.
    int faceRed() {
        QImage image(view->frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view->paintTree(painter);
        painter.end();
        return image.pixelColor(image.rect().center()).red();
    }
    int frameClients() { return desktop.platform().frameClock(QString()).clientCount(); }
    // The tile drawn with `room` pixels above it.
    QImage drawnWithRoomAbove(int room) {
        QImage image(view->frame().size().toSize() + QSize(0, room), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(0, room);
        view->paintTree(painter);
        painter.end();
        return image;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    StackTestModule module{QStringLiteral("testModule"), Qt::red};
    StackTestModule blueModule{QStringLiteral("blueModule"), Qt::blue};
    BuiltInWidgetRegistry registry;
    std::unique_ptr<WidgetStackView> view;
    int repaints = 0;

private:
    QPalette m_palette = QGuiApplication::palette();
};

constexpr int tintedRed = 255 - int(255 * WidgetBacking::hoverTintOpacity + 0.5);

// At a quarter speed the tint's spring takes four times as long and still comes to rest.
class WidgetStackCardHoverSpeedTest : public WidgetStackCardHoverTest, public ::testing::WithParamInterface<double> {};

TEST_P(WidgetStackCardHoverSpeedTest, the_tint_fades_in_with_the_spring_and_out_again_on_the_tiles_frames) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam());
    const auto rest = std::chrono::milliseconds(int(WidgetBacking::hoverResponse / GetParam() * 1500) + 100);
    tile(1);
    ASSERT_EQ(faceRed(), 255);
    pointer(DockPointerEvent::Kind::enter);
    desktop.advance(40ms);
    const int midway = faceRed();
    EXPECT_LT(midway, 255);
    EXPECT_GT(midway, tintedRed) << "still on its way after 40 ms of the spring";
    desktop.advance(rest);
    EXPECT_NEAR(faceRed(), tintedRed, 1);
    EXPECT_EQ(frameClients(), 0) << "a tint at rest holds no frame";
    repaints = 0;
    desktop.advance(1s);
    EXPECT_EQ(repaints, 0) << "a tint at rest asks for no repaint";

    pointer(DockPointerEvent::Kind::leave);
    desktop.advance(rest + std::chrono::milliseconds(int(WidgetStackInput::exitDelay * 1000)));
    EXPECT_EQ(faceRed(), 255);
    EXPECT_EQ(frameClients(), 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WidgetStackCardHoverSpeedTest, ::testing::Values(1.0, 0.25));

TEST_F(WidgetStackCardHoverTest, at_the_no_animation_speed_the_tint_switches_at_once) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    tile(1);
    pointer(DockPointerEvent::Kind::enter);
    desktop.advance(0ms);
    EXPECT_NEAR(faceRed(), tintedRed, 1);
    EXPECT_EQ(frameClients(), 0);
    // The hover ends after the tile's exit delay; the tint goes with it in the same step.
    pointer(DockPointerEvent::Kind::leave);
    desktop.advance(std::chrono::milliseconds(int(WidgetStackInput::exitDelay * 1000)));
    EXPECT_EQ(faceRed(), 255);
    EXPECT_EQ(frameClients(), 0);
}

// The deck fans out under the pointer and its hint lifts the cards behind every 4.5 s: between the end of the
// first lift and the next one, the tinted tile is still.
TEST_F(WidgetStackCardHoverTest, after_the_reveal_the_tinted_deck_stops_repainting_until_the_hints_next_lift) {
    WidgetStackView& t = tile(2);
    ASSERT_NE(t.deck(), nullptr);
    pointer(DockPointerEvent::Kind::enter);
    desktop.advance(3s);
    ASSERT_TRUE(t.deck()->isRevealed());
    ASSERT_TRUE(t.deckHint()->hasLoop());
    EXPECT_FALSE(t.deck()->isAnimating());
    EXPECT_EQ(frameClients(), 0) << "the reveal, the tint and the first lift are over";
    EXPECT_NEAR(faceRed(), tintedRed, 1);

    repaints = 0;
    desktop.advance(2s);
    EXPECT_EQ(repaints, 0) << "nothing on the tile moved";
    EXPECT_EQ(frameClients(), 0);
    EXPECT_NEAR(faceRed(), tintedRed, 1);

    // The hint's window closes after 32 s: from then on the hovered tile is still for good.
    desktop.advance(40s);
    repaints = 0;
    desktop.advance(10s);
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(frameClients(), 0);
}

// The front face fills only its left half: over the right half the card shows, never the blue face behind it.
TEST_F(WidgetStackCardHoverTest, a_fanned_out_deck_shows_its_cards_behind_only_where_they_peek_out_past_the_front_one) {
    module.share = QRectF(0, 0, 0.5, 1);
    WidgetStackView& t = tile({QStringLiteral("testModule"), QStringLiteral("blueModule")});
    ASSERT_NE(t.deck(), nullptr);
    constexpr int room = 8;
    const auto count = [](const QImage& image, const QRect& area, auto matches) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += matches(image.pixelColor(x, y));
        return found;
    };
    const auto blue = [](const QColor& c) { return c.alpha() > 20 && c.blue() > c.red() + 40; };
    const auto card = [](const QColor& c) { return c.alpha() > 100 && c.red() > 180 && c.blue() > 180; };
    const QImage rest = drawnWithRoomAbove(room);
    const QRect above(0, 0, rest.width(), room);
    const QRect own(0, room, rest.width(), rest.height() - room);
    ASSERT_EQ(count(rest, above, card), 0);

    pointer(DockPointerEvent::Kind::enter);
    desktop.advance(3s);
    ASSERT_TRUE(t.deck()->isRevealed());
    const QImage fanned = drawnWithRoomAbove(room);
    EXPECT_EQ(count(fanned, own, blue), 0) << "the face behind shows through the front card";
    EXPECT_GT(count(fanned, above, card), rest.width() / 2) << "no card behind peeks out above the front one";
    EXPECT_GT(count(fanned, own, [](const QColor& c) { return c.red() > 200 && c.green() < 60; }), 100)
        << "the front face is not drawn";
}

} // namespace
} // namespace quayline
