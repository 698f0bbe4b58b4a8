/*
 * Checks the small building blocks of the settings pages: related links, the inline action label,
 * card backgrounds and the minimum size of a sheet. The link tests share a fixture window that
 * records navigations and a simulated file viewer that records what it was asked to open, so a
 * click can be followed to either end. Colours are checked by rendering widgets to an image and
 * reading single pixels. The render tests run in light and dark and also save their images. The
 * sheet tests wait for the size to arrive, because it is not set during the call.
 */
#include "kit/SettingsRelatedLink.h"

#include "kit/SettingsCardBackground.h"
#include "kit/SettingsInlineActionLabel.h"
#include "kit/SettingsRowPalette.h"
#include "kit/SettingsSheetMinSize.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/SettingsStore.h"
#include "support/AppearancePalettes.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsNavigate.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::Appearance;

// The colour the link drew most of inside `area`, ignoring the row style's own fills.
QColor inkIn(const QImage& image, QRect area, QColor background) {
    // Takes the pixel with the largest sum of channel differences from the background, so the
    // blended pixels at a symbol's edge lose to its full colour. On a background of 250, 250, 250
    // a pixel of 230, 26, 26 scores 20 + 224 + 224 = 468.
    QColor found;
    // Below any real distance, so the first pixel is taken even if it equals the background. Only
    // an empty area returns an invalid colour.
    int best = -1;
    // QRect's bottom() and right() are the last pixels inside it, hence the <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - background.red()) +
                                 std::abs(pixel.green() - background.green()) +
                                 std::abs(pixel.blue() - background.blue());
            if (distance > best) {
                best = distance;
                found = pixel;
            }
        }
    return found;
}

class SettingsRelatedLinkTest : public testing::Test {
protected:
    test::TemporarySettingsStore store;
    // Declared before the window, so it outlives the links in the window, which are given a
    // pointer to it.
    platform::sim::SimFileViewer opener;
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    std::vector<std::pair<qint64, std::optional<QString>>> navigations;

    SettingsRelatedLinkTest() {
        // The handler is set on the window and not on the links. A link in this window reaches it
        // when clicked; one outside has none to call.
        tunewell::setSettingsNavigate(&window, [this](qint64 page, const std::optional<QString>& target) {
            navigations.push_back({page, target});
        });
    }
    SettingsRelatedLink* add(SettingsRelatedLink::Destination destination) {
        auto* link = new SettingsRelatedLink(QStringLiteral("Dock end Trash"), QStringLiteral("trash.fill"),
                                             std::move(destination), &opener);
        // The layout makes the link a child of the window, which deletes it. The returned pointer
        // is good while the window lives.
        column->addWidget(link);
        return link;
    }
    void showWindow() {
        window.resize(360, 200);
        window.show();
        QCoreApplication::processEvents();
    }
    // The accent the two symbols were drawn in.
    std::pair<QColor, QColor> symbolColours(SettingsRelatedLink& link) {
        const QImage image = test::renderOnWindow(link);
        // Sampled inside the row, left of the symbol, so that the row's own fill counts as
        // background and not as ink.
        const QColor background = image.pixelColor(3, link.height() / 2);
        const int middle = link.height() / 2;
        // Two boxes of 12 by 10 pixels at mid height, each 10 pixels from its end of the row. In a
        // link 340 wide the right one covers x from 318 to 329.
        return {inkIn(image, QRect(10, middle - 5, 12, 10), background),
                inkIn(image, QRect(link.width() - 22, middle - 5, 12, 10), background)};
    }
};

TEST_F(SettingsRelatedLinkTest, a_page_link_navigates_to_its_page_and_setting_and_points_right) {
    // Tab ids are 64-bit.
    constexpr qint64 page = (qint64(1) << 33) + 2;
    // The id is 8589934594. Cut to 32 bits it would become 2, so a narrower type anywhere on the
    // way fails the comparison below.
    SettingsRelatedLink* link = add(SettingsRelatedLink::Tab{page, QStringLiteral("dock.showDockEndTrash")});
    showWindow();
    EXPECT_EQ(link->arrowSymbol(), QStringLiteral("arrow.right"));
    // Anywhere in the row, also where nothing is drawn.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 3, 3));
    ASSERT_EQ(navigations.size(), 1u);
    EXPECT_EQ(navigations[0],
              (std::pair<qint64, std::optional<QString>>{page, QStringLiteral("dock.showDockEndTrash")}));
    EXPECT_TRUE(opener.calls().empty());
}

TEST_F(SettingsRelatedLinkTest, a_web_link_opens_its_address_in_the_default_browser_and_points_up_right) {
    const QUrl address(QStringLiteral("https://example.invalid/help"));
    SettingsRelatedLink* link = add(address);
    showWindow();
    EXPECT_EQ(link->arrowSymbol(), QStringLiteral("arrow.up.right"));
    opener.setDefaultApplicationAvailable(false); // nothing can open it: ignored all the same
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // The request is recorded even with no application to take it, which shows that the link does
    // not ask beforehand.
    ASSERT_EQ(opener.calls().size(), 1u);
    EXPECT_EQ(opener.calls()[0],
              (platform::sim::SimFileViewer::Call{
                  platform::sim::SimFileViewer::Request::openWithDefaultApplication, {address}, {}}));
    EXPECT_TRUE(navigations.empty());
}

TEST_F(SettingsRelatedLinkTest, outside_a_settings_window_a_page_link_does_nothing) {
    // A window of its own, with no navigation handler set on it and no opener passed.
    SettingsRelatedLink alone(QStringLiteral("Elsewhere"), QStringLiteral("gearshape.fill"),
                              SettingsRelatedLink::Tab{3, QStringLiteral("x")});
    alone.show();
    QTest::mouseClick(&alone, Qt::LeftButton, {}, alone.rect().center());
    EXPECT_TRUE(navigations.empty());
}

TEST_F(SettingsRelatedLinkTest, both_symbols_follow_the_custom_accent_at_the_next_repaint) {
    window.setPalette(test::appearancePalette(Appearance::light));
    SettingsRelatedLink* link = add(SettingsRelatedLink::Tab{0, QStringLiteral("t")});
    showWindow();
    // With no custom accent written, the palette's highlight is the expected colour. Hues are
    // compared within 3 degrees, as drawing may shift them a little.
    const QColor system = window.palette().color(QPalette::Highlight);
    auto [symbol, arrow] = symbolColours(*link);
    EXPECT_NEAR(symbol.hue(), system.hue(), 3);
    EXPECT_NEAR(arrow.hue(), system.hue(), 3);

    // Comes out near 230, 26, 26 in 8-bit channels, well inside the limits below. Nothing tells
    // the link about the change: the next rendering has to read the setting anew.
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{0.9, 0.1, 0.1});
    std::tie(symbol, arrow) = symbolColours(*link);
    for (const QColor& drawn : {symbol, arrow}) {
        EXPECT_GT(drawn.red(), 200);
        EXPECT_LT(drawn.green(), 60);
        EXPECT_EQ(drawn.alpha(), 255);
    }
}

TEST_F(SettingsRelatedLinkTest, hovering_highlights_the_row_at_once) {
    window.setPalette(test::appearancePalette(Appearance::light));
    SettingsRelatedLink* link = add(SettingsRelatedLink::Tab{0, QStringLiteral("t")});
    showWindow();
    // The pointer may rest where an earlier test left it.
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(link, &away);
    ASSERT_FALSE(link->isHovered());
    // Near the top edge at half the width, away from the title and the symbols, so only the row's
    // fill is read.
    const QColor resting = test::renderOnWindow(*link).pixelColor(link->width() / 2, 3);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)));
    // sendEvent delivers before it returns, so the state and the picture are read with no event
    // loop in between. A highlight that faded in would not pass.
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->isHovered());
    const QColor hovered = test::renderOnWindow(*link).pixelColor(link->width() / 2, 3);
    // Blue minus red is about 0 for a grey fill and rises under a blue accent, so this depends on
    // the test palette having a bluish one. From a resting 0 the hovered row must get above 40.
    EXPECT_GT(hovered.blue() - hovered.red(), resting.blue() - resting.red() + 40); // the accent laid over
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->isHovered());
}

class SettingsRowRenderTest : public testing::TestWithParam<Appearance> {
protected:
    // The accent can come from the settings, as the custom accent test shows, so these tests hold
    // a temporary store too.
    test::TemporarySettingsStore store;
};

TEST_P(SettingsRowRenderTest, inline_action_label_stays_white_on_the_accent) {
    QWidget host;
    host.setPalette(test::appearancePalette(GetParam()));
    // The host has no layout, so the label stays at its top left corner. With both the same size,
    // label and image coordinates agree.
    auto* label = new SettingsInlineActionLabel(QStringLiteral("Open"), QStringLiteral("arrow.up.right"), &host);
    label->resize(label->sizeHint());
    host.resize(label->size());
    const QImage image = test::renderOnWindow(host);
    image.save(QStringLiteral("settings-inline-action-label-%1.png").arg(test::appearanceName(GetParam())));
    const QColor accent = host.palette().color(QPalette::Highlight);
    // Four pixels in is still padding, before the symbol, so the fill must match the accent
    // exactly.
    EXPECT_EQ(image.pixelColor(4, label->height() / 2).rgb(), accent.rgb());
    int white = 0;
    // Counts the pure white pixels of the middle line; the blended ones at the edges of symbol and
    // title do not count.
    for (int x = 0; x < image.width(); ++x)
        white += image.pixelColor(x, label->height() / 2) == QColor(Qt::white);
    EXPECT_GT(white, 2); // symbol and title
    // The text height plus 12 for the padding: a font 16 high gives a label of 28.
    EXPECT_EQ(label->sizeHint().height(),
              QFontMetrics(tunewell::settingsFont(label->font(), 13, QFont::DemiBold)).height() + 12);
}

TEST_P(SettingsRowRenderTest, links_and_card_backgrounds_in_each_appearance) {
    QWidget page;
    page.setPalette(test::appearancePalette(GetParam()));
    auto* column = new QVBoxLayout(&page);
    column->addWidget(new SettingsRelatedLink(QStringLiteral("Trash at the end of the dock"),
                                              QStringLiteral("trash.fill"),
                                              SettingsRelatedLink::Tab{0, QStringLiteral("dock.showDockEndTrash")}));
    column->addWidget(new SettingsRelatedLink(QStringLiteral("Help on custom icons"), QStringLiteral("globe"),
                                              QUrl(QStringLiteral("https://example.invalid/help"))));
    auto* card = settingsCardBackground(new QLabel(QStringLiteral("On a card")), 10);
    card->setMinimumHeight(40);
    column->addWidget(card);
    page.resize(360, 160);
    page.show();
    QCoreApplication::processEvents();
    const QImage image = test::renderOnWindow(page);
    image.save(QStringLiteral("settings-related-links-%1.png").arg(test::appearanceName(GetParam())));

    const QColor window = page.palette().color(QPalette::Window);
    // Four pixels in from the right edge at mid height, clear of both the text and the border.
    const QColor fill = image.pixelColor(card->geometry().right() - 4, card->geometry().center().y());
    QColor expected = settingsCardFill(page.palette());
    const float a = expected.alphaF();
    // The card fill may be translucent, so the expected red is mixed with the window behind it. A
    // fill of 255 at opacity 0.6 over 236 gives 153 + 94.4, about 247.
    EXPECT_NEAR(fill.red(), expected.red() * a + window.red() * (1 - a), 2);
    // The border is darker (light) or lighter (dark) than the fill.
    const QColor border = image.pixelColor(card->geometry().center().x(), card->geometry().top());
    if (GetParam() == Appearance::light)
        EXPECT_LT(border.red(), fill.red() - 10);
    else
        EXPECT_GT(border.red(), fill.red() + 10);
}

INSTANTIATE_TEST_SUITE_P(Appearances, SettingsRowRenderTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(test::appearanceName(info.param)); });

// The size a sheet starts with and the size it must have once the minimum of 600 by 250 applies.
struct SheetCase {
    const char* name;
    QSize content;
    QSize expected;
};

class SettingsSheetMinSizeTest : public testing::TestWithParam<SheetCase> {};

TEST_P(SettingsSheetMinSizeTest, grows_a_small_sheet_and_keeps_a_larger_one) {
    QDialog sheet;
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The argument is evaluated first, while root is still in no window. The minimum can only
    // reach the sheet after addWidget, which is why the test waits for it below.
    layout->addWidget(settingsSheetMinSize(root, 600, 250));
    // Sets minimum and maximum alike, so the sheet can grow only if both limits are replaced.
    sheet.setFixedSize(GetParam().content);
    sheet.show();
    ASSERT_TRUE(test::waitUntil([&] { return sheet.minimumSize() == QSize(600, 250); }));
    EXPECT_EQ(sheet.size(), GetParam().expected);
    EXPECT_EQ(sheet.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); // resizable again
}

// Width and height are treated apart: 500 by 300 grows to 600 in width and keeps its 300, as that
// is above 250. The larger sheet stays as it is.
INSTANTIATE_TEST_SUITE_P(Sizes, SettingsSheetMinSizeTest,
                         testing::Values(SheetCase{"smaller", QSize(500, 300), QSize(600, 300)},
                                         SheetCase{"larger", QSize(700, 400), QSize(700, 400)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSheetMinSizeWindowlessTest, does_nothing_while_in_no_window) {
    QWidget root;
    settingsSheetMinSize(&root, 600, 250);
    // Gives deferred work its chance to run, so that an unchanged minimum means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(root.minimumSize(), QSize(0, 0));
}

} // namespace
} // namespace quayline
