/*
 * Checks the settings buttons in two ways: by the pixels they draw in a light and a dark palette,
 * and by how they respond to clicks, hovering, loading and disabling. The look tests draw a button
 * and compare single pixels with colours blended from the same palette. The behaviour tests mostly
 * count runs of the action handed to the button. Where a click raises an alert or opens an
 * address, a SettingsControlsSim is built first, since it installs the services that answer and
 * record the call.
 */
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsButtonRow.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"

#include "SettingsControlsSim.h"
#include "support/WaitUntil.h"

#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using quayline::test::Appearance;
using quayline::test::appearancePalette;
using quayline::test::renderOnWindow;
using test::blended;
using test::near;

class SettingsButtonLookTest : public testing::TestWithParam<Appearance> {
protected:
    // The three colours below are read from `palette` during initialisation, so it has to stay
    // declared first.
    QPalette palette = appearancePalette(GetParam());
    QColor window = palette.color(QPalette::Window);
    QColor ink = palette.color(QPalette::WindowText);
    QColor accent = palette.color(QPalette::Highlight);

    // A default QSize is invalid, which here selects the button's own size hint. The palette is
    // set before drawing so that the pixels can be compared with the fixture's colours.
    template <typename Button> QImage shown(Button& button, QSize size = {}) {
        button.setPalette(palette);
        button.resize(size.isValid() ? size : button.sizeHint());
        return renderOnWindow(button);
    }
};

TEST_P(SettingsButtonLookTest, the_plain_button_sits_on_the_card_and_highlighted_adds_the_accent) {
    const bool dark = GetParam() == Appearance::dark;
    SettingsButton plain(QStringLiteral("Choose"), false, {});
    const QFontMetrics metrics(plain.font());
    EXPECT_EQ(plain.sizeHint(), QSize(metrics.horizontalAdvance(QStringLiteral("Choose")) + 20, metrics.height() + 16));
    const QImage image = shown(plain);
    // Inside the rounded corner, away from the text: the card's fill of the primary colour.
    const QColor card = blended(window, ink, dark ? 0.1 : 0.05);
    EXPECT_TRUE(near(image.pixelColor(6, image.height() / 2), card))
        << image.pixelColor(6, image.height() / 2).name().toStdString();
    // The corner itself is outside the card.
    EXPECT_TRUE(near(image.pixelColor(0, 0), window));

    SettingsButton highlighted(QStringLiteral("Choose"), true, {});
    const QImage lit = shown(highlighted);
    // The accent lies on the card's fill and not directly on the window, so the blend is nested:
    // ink on the window first, then 45 percent accent on that result.
    EXPECT_TRUE(near(lit.pixelColor(6, lit.height() / 2), blended(card, accent, 0.45)));
}

TEST_P(SettingsButtonLookTest, the_primary_button_fills_or_outlines_in_the_accent_and_dims_while_disabled) {
    SettingsPrimaryButton filled(QStringLiteral("Get"), {});
    EXPECT_EQ(filled.sizeHint().height(), 32);
    EXPECT_EQ(filled.sizeHint().width(), QFontMetrics(filled.font()).horizontalAdvance(QStringLiteral("Get")) + 32);
    QImage image = shown(filled);
    // The button is 32 high, so y 16 is its middle. At x 4 the sample is past the edge but still
    // left of the title, which has 32 points of spare width around it.
    EXPECT_TRUE(near(image.pixelColor(4, 16), accent));
    filled.setEnabled(false);
    image = shown(filled);
    EXPECT_TRUE(near(image.pixelColor(4, 16), blended(window, accent, 0.6)));

    SettingsPrimaryButton outlined(QStringLiteral("Get"), std::nullopt, false, false, false,
                                   SettingsPrimaryButton::ButtonStyle::outlined, {});
    // The antialiased edge pixel may mix line and window, so its check allows 40 per channel
    // instead of the usual 3.
    image = shown(outlined);
    // One point of line inside the edge, then the window.
    EXPECT_TRUE(near(image.pixelColor(0, 16), accent, 40)) << image.pixelColor(0, 16).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(4, 16), window));

    SettingsSecondaryButton secondary(QStringLiteral("Cancel"), {});
    image = shown(secondary);
    EXPECT_TRUE(near(image.pixelColor(4, 16), blended(window, ink, 0.05)));
    secondary.setEnabled(false);
    image = shown(secondary);
    // Two blends: the fill is ink at 5 percent, then the disabled button is drawn at half
    // strength. With black ink on a white window a channel goes from 255 to 242 for the fill and
    // to 249 once dimmed, a gap wider than the tolerance of 3.
    EXPECT_TRUE(near(image.pixelColor(4, 16), blended(window, blended(window, ink, 0.05), 0.5)));
}

// The generator replaces the numeric suffix with the appearance's name. gtest needs these names to
// be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Appearances, SettingsButtonLookTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(quayline::test::appearanceName(info.param)); });

TEST(SettingsActionButtonTest, ignores_clicks_while_disabled_or_loading_and_takes_them_again_after) {
    int runs = 0;
    // The button starts disabled, so the first click is refused for that reason. The next two
    // attempts find it enabled but loading, which shows that each state blocks the action on its
    // own.
    SettingsPrimaryButton button(QStringLiteral("Install"), QStringLiteral("arrow.down.circle"), false, true, false,
                                 SettingsPrimaryButton::ButtonStyle::filled, [&] { ++runs; });
    button.resize(button.sizeHint());
    button.show();
    const int withSymbol = button.sizeHint().width();
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setEnabled(true);
    button.setLoading(true);
    // The spinner takes the symbol's place: the title stays and the width with it.
    EXPECT_EQ(button.sizeHint().width(), withSymbol);
    EXPECT_EQ(button.text(), QStringLiteral("Install"));
    QTest::mouseClick(&button, Qt::LeftButton);
    // click() triggers the button without a mouse event, so loading has to block this route as
    // well as the pointer.
    button.click();
    EXPECT_EQ(runs, 0);
    button.setLoading(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);

    // Without a symbol the spinner comes before the title while loading.
    SettingsSecondaryButton plain(QStringLiteral("Refresh"), {});
    const int bare = plain.sizeHint().width();
    plain.setLoading(true);
    EXPECT_EQ(plain.sizeHint().width(), bare + SettingsActionButton::spinnerSide + SettingsActionButton::labelSpacing);
}

TEST(SettingsActionButtonTest, an_expanding_primary_button_takes_the_whole_row) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* button = new SettingsPrimaryButton(QStringLiteral("Continue"), std::nullopt, false, false, true,
                                             SettingsPrimaryButton::ButtonStyle::filled, {});
    // Default layout margins would take some of the 400 points, and the width check needs all of
    // them to reach the button.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    row.resize(400, 40);
    row.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(button->width(), 400);
}

TEST(SettingsButtonRowTest, shows_the_secondary_button_only_with_both_its_title_and_action) {
    int primary = 0;
    SettingsButtonRow both(
        QStringLiteral("Save"), [&] { ++primary; }, QStringLiteral("Cancel"), [] {});
    // This has to be an ASSERT because the secondary button is dereferenced at the end of the
    // test.
    ASSERT_NE(both.secondaryButton(), nullptr);
    // An empty function counts as no action, so a title alone does not bring up the button.
    SettingsButtonRow titleOnly(QStringLiteral("Save"), {}, QStringLiteral("Cancel"), {});
    EXPECT_EQ(titleOnly.secondaryButton(), nullptr);
    SettingsButtonRow actionOnly(QStringLiteral("Save"), {}, std::nullopt, [] {});
    EXPECT_EQ(actionOnly.secondaryButton(), nullptr);

    // Loading applies to the primary button alone: its click is swallowed while the secondary one
    // stays out of the loading state.
    both.setPrimaryLoading(true);
    both.primaryButton()->click();
    EXPECT_EQ(primary, 0);
    EXPECT_FALSE(both.secondaryButton()->isLoading());
}

TEST(SettingsButtonTest, fades_to_seven_tenths_under_the_pointer_and_back) {
    SettingsIconButton button(QStringLiteral("plus"), {});
    button.show();
    // Enter and leave events are sent by hand, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    // The target opacity changes at once and is compared exactly. The drawn opacity moves towards
    // it over time, so it is polled until it is within 0.01.
    EXPECT_DOUBLE_EQ(button.targetOpacity(), SettingsButton::hoveredOpacity);
    EXPECT_TRUE(quayline::test::waitUntil([&] { return std::abs(button.drawnOpacity() - 0.7) < 0.01; }));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_DOUBLE_EQ(button.targetOpacity(), 1.0);
    EXPECT_TRUE(quayline::test::waitUntil([&] { return std::abs(button.drawnOpacity() - 1.0) < 0.01; }));
}

TEST(SettingsDangerButtonTest, runs_its_action_only_on_confirm) {
    test::SettingsControlsSim sim;
    int runs = 0;
    SettingsDangerButton button(QStringLiteral("trash"), std::nullopt, QStringLiteral("Remove All?"),
                                QStringLiteral("This cannot be undone."), [&] { ++runs; });
    EXPECT_EQ(button.text(), QString());

    // The simulated runner presses the button with this title during click(), so `runs` can be
    // read straight afterwards.
    sim.answer = QStringLiteral("Cancel");
    button.click();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(button.isShowingConfirmation());
    sim.answer = QStringLiteral("Confirm");
    button.click();
    EXPECT_EQ(runs, 1);
    // Two copies of the same text: the cancelled attempt and the confirmed one each raised an
    // alert.
    EXPECT_EQ(sim.alerts, QStringList(2, QStringLiteral("Remove All?|This cannot be undone.")));
    EXPECT_EQ(sim.alertButtons.first(), QStringLiteral("Cancel|Confirm"));
}

TEST(SettingsDangerButtonTest, draws_its_symbol_in_red_on_the_card) {
    SettingsDangerButton button(QStringLiteral("trash"), QStringLiteral("Remove"), {}, {}, {});
    button.setPalette(appearancePalette(Appearance::light));
    button.resize(button.sizeHint());
    const QImage image = renderOnWindow(button);
    int red = 0;
    // Scans the 14 columns from x 10 to 23 and counts clearly red pixels, so the check does not
    // hang on the symbol's exact shape.
    for (int x = 10; x < 24; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 120 && c.blue() < 120) ++red;
    EXPECT_GT(red, 10);
}

TEST(SettingsLinkButtonTest, opens_its_address_and_a_text_that_is_no_url_opens_about_blank) {
    test::SettingsControlsSim sim;
    SettingsLinkButton link(QStringLiteral("Website"), std::nullopt, QStringLiteral("https://example.org/help"));
    // The space in the host makes this text an invalid URL. The click must still produce a call,
    // to the blank page, so the list below holds two entries in click order.
    SettingsLinkButton broken(QStringLiteral("Broken"), QStringLiteral("globe"), QStringLiteral("http://exa mple.org"));
    link.click();
    broken.click();
    using Call = platform::sim::SimFileViewer::Call;
    using Request = platform::sim::SimFileViewer::Request;
    EXPECT_EQ(
        sim.desktop.fileViewer().calls(),
        (std::vector<Call>{{Request::openWithDefaultApplication, {QUrl(QStringLiteral("https://example.org/help"))}},
                           {Request::openWithDefaultApplication, {QUrl(QStringLiteral("about:blank"))}}}));
    // Without a symbol the label is the text alone.
    EXPECT_EQ(link.sizeHint().width(), QFontMetrics(link.font()).horizontalAdvance(QStringLiteral("Website")) + 20);
}

} // namespace
} // namespace tunewell
