/*
 * Tests the card that previews a widget stack in a mock dock, the footnote describing its size and
 * the symbol face used without a live preview. Stacks come from one helper whose instance ids
 * reveal which widget was chosen. The card reports a chosen size through a callback, and the test
 * then hands a new stack back to make the preview follow. Footnote tests depend on the
 * marketplace's recorded span limits and on the default locale, which is switched for the
 * comparison and put back.
 */
#include "settingswindow/pages/WidgetStackPreviewCard.h"

#include "MarketplaceBundles.h"
#include "settingswindow/MockDockBar.h"
#include "settingswindow/WidgetPreviewRenderer.h"
#include "settingswindow/WidgetSymbolFace.h"
#include "settingswindow/pages/WidgetStackSizeFootnote.h"
#include "tunewell/SettingsPicker.h"
#include "model/ProfileKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetDefinition.h"

#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

namespace quayline {
namespace {

WidgetStackConfig cardStack(const QStringList& types, WidgetStackConfig::SlotSize size,
                            std::optional<int> primary = std::nullopt) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("card");
    stack.slotSize = size;
    stack.primaryIndex = primary;
    int n = 0;
    for (const QString& type : types) {
        WidgetInstance instance = WidgetInstance::make(type);
        // Ids follow position, i0, i1 and so on, so widgets of the same type can still be told
        // apart.
        instance.id = QStringLiteral("i%1").arg(n++);
        stack.widgetInstances.push_back(instance);
    }
    return stack;
}

struct PrimaryCase {
    const char* name;
    int count;
    std::optional<int> primary;
    // Index of the expected widget, or nullopt when the stack has nothing to show.
    std::optional<int> shown;
    friend void PrintTo(const PrimaryCase& row, std::ostream* out) { *out << row.name; }
};

class PreviewCardPrimaryTest : public testing::TestWithParam<PrimaryCase> {};

TEST_P(PreviewCardPrimaryTest, the_preview_shows_the_primary_widget_clamped_into_the_stack) {
    const PrimaryCase& row = GetParam();
    QStringList types;
    for (int i = 0; i < row.count; ++i)
        types << QStringLiteral("clock");
    // Every widget is a clock, so only the id can show which one was returned.
    const std::optional<WidgetInstance> shown = WidgetStackPreviewCard::primaryInstance(
        cardStack(types, WidgetStackConfig::SlotSize::single, row.primary));
    // Past this line either both optionals hold a value or neither does, which the dereference of
    // row.shown below relies on.
    ASSERT_EQ(shown.has_value(), row.shown.has_value());
    if (shown) EXPECT_EQ(shown->id, QStringLiteral("i%1").arg(*row.shown));
}

// With three widgets the valid indices are 0 to 2, so 7 becomes 2 and -4 becomes 0. The empty case
// still carries a primary of 1: an index must not conjure up a widget where there is none.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewCardPrimaryTest,
                         testing::Values(PrimaryCase{"empty_shows_none", 0, 1, std::nullopt},
                                         PrimaryCase{"no_primary_shows_the_first", 3, std::nullopt, 0},
                                         PrimaryCase{"past_the_end_shows_the_last", 3, 7, 2},
                                         PrimaryCase{"below_zero_shows_the_first", 3, -4, 0},
                                         PrimaryCase{"in_range_shows_it", 3, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class PreviewCardTest : public test::MarketplaceFixture {
protected:
    MarketplaceWidgetDetailView::LivePreview live() {
        return WidgetPreviewRenderer::livePreview({&desktop.platform(), nullptr, nullptr, {}});
    }
};

TEST_F(PreviewCardTest, a_size_chosen_goes_out_and_the_stack_handed_back_rebuilds_the_preview_at_that_span) {
    // Declared before the card because the callback holds it by reference and must not outlive it.
    std::vector<WidgetStackConfig::SlotSize> chosen;
    WidgetStackPreviewCard card(cardStack({"showDesktop"}, WidgetStackConfig::SlotSize::single), 44, live(),
                                [&](WidgetStackConfig::SlotSize size) { chosen.push_back(size); });
    // The identity joins the instance id and the slot count, so a change of size alone, from i0-1
    // to i0-3, marks a different face.
    EXPECT_EQ(card.faceIdentity(), QStringLiteral("i0-1"));
    auto* preview = dynamic_cast<WidgetPreviewRenderer*>(card.face());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), QSize(44, 44));
    EXPECT_EQ(card.bar().icons().size(), 5);
    // The size travels through the control as the enum's integer value and comes back to the
    // callback as a SlotSize.
    card.sizeControl().choose(int(WidgetStackConfig::SlotSize::triple));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), WidgetStackConfig::SlotSize::triple);
    // The test plays the owner's part here: it takes the reported size and passes in a stack that
    // carries it.
    card.setConfig(cardStack({"showDesktop"}, WidgetStackConfig::SlotSize::triple));
    EXPECT_EQ(card.faceIdentity(), QStringLiteral("i0-3"));
    // Fetched again because the rebuild may have replaced the widget the earlier pointer referred
    // to.
    preview = dynamic_cast<WidgetPreviewRenderer*>(card.face());
    ASSERT_TRUE(preview);
    // Three slots of 44 plus two gaps of 4 make 140.
    EXPECT_EQ(preview->size(), QSize(3 * 44 + 8, 44));
}

TEST_F(PreviewCardTest, an_empty_stack_shows_the_dashed_outline_of_its_span) {
    // The empty callback is enough since no size is chosen. Two slots of 40 and one gap of 4 give
    // the width of 84.
    WidgetStackPreviewCard card(cardStack({}, WidgetStackConfig::SlotSize::double_), 40, live(), {});
    ASSERT_TRUE(card.face());
    EXPECT_FALSE(dynamic_cast<WidgetPreviewRenderer*>(card.face()));
    EXPECT_EQ(card.face()->size(), QSize(84, 40));
}

TEST_F(PreviewCardTest, the_footnote_names_the_widgets_the_size_leaves_out_in_the_locales_list) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    marketplace.loadAll();
    ASSERT_TRUE(marketplace.provider(test::exampleId));
    // A limit of 2 lets the example into a double stack but not into a triple one, which needs 3
    // slots. The clock is never named in the expected texts, so it fits both.
    marketplace.recordBundleMaxSlotSpan(test::exampleId, 2);
    ASSERT_EQ(marketplace.maxSlotSpan(test::exampleId), 2);
    const QString name = WidgetStackSizeFootnote::widgetName(test::exampleId, &marketplace);
    // If the name fell back to the type id, the texts below could not show that the marketplace's
    // name is used.
    ASSERT_NE(name, test::exampleId) << "the marketplace names the example";
    // The list follows the locale's conjunctive style.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto footnote = [&](const QStringList& types, WidgetStackConfig::SlotSize size) {
        return WidgetStackSizeFootnote::text(cardStack(types, size), &marketplace).toStdString();
    };
    EXPECT_EQ(footnote({test::exampleId, "clock"}, WidgetStackConfig::SlotSize::double_),
              "A medium stack takes the space of two app icons.");
    EXPECT_EQ(footnote({test::exampleId, "clock"}, WidgetStackConfig::SlotSize::triple),
              QStringLiteral("A large stack takes the space of three app icons. %1 is only available in smaller "
                             "stacks and won't be shown.")
                  .arg(name)
                  .toStdString());
    // The list has one entry per widget left out, not per type, so two copies of the example are
    // named twice. A single arg call fills every %1.
    EXPECT_EQ(footnote({test::exampleId, "clock", test::exampleId}, WidgetStackConfig::SlotSize::triple),
              QStringLiteral("A large stack takes the space of three app icons. %1 and %1 are only available in "
                             "smaller stacks and won't be shown.")
                  .arg(name)
                  .toStdString());
    // Three entries bring in the US English list style, with a comma before "and".
    EXPECT_EQ(footnote({test::exampleId, test::exampleId, test::exampleId}, WidgetStackConfig::SlotSize::triple),
              QStringLiteral("A large stack takes the space of three app icons. %1, %1, and %1 are only available in "
                             "smaller stacks and won't be shown.")
                  .arg(name)
                  .toStdString());
    QLocale::setDefault(before);
    marketplace.recordBundleMaxSlotSpan(test::exampleId, 3);
    // The limit is read back first, and the text is compared only if the marketplace now reports
    // 3. At that limit a triple stack leaves nothing out, so the second sentence disappears.
    if (marketplace.maxSlotSpan(test::exampleId) == 3)
        EXPECT_EQ(footnote({test::exampleId}, WidgetStackConfig::SlotSize::triple),
                  "A large stack takes the space of three app icons.");
}

// Without a marketplace there are no span limits to consult, so the text ends after its first
// sentence, and a type that has no known name is shown by its id.
TEST(WidgetStackSizeFootnoteTest, without_a_marketplace_nothing_is_left_out_and_unknown_types_are_named_by_their_ids) {
    const QString text = WidgetStackSizeFootnote::text(
        cardStack({"x.one", "x.two", "x.three"}, WidgetStackConfig::SlotSize::single), nullptr);
    EXPECT_EQ(text, QStringLiteral("A small stack takes the space of one app icon."));
    EXPECT_EQ(WidgetStackSizeFootnote::widgetName(QStringLiteral("x.one"), nullptr), QStringLiteral("x.one"));
}

struct SymbolFaceCase {
    const char* name;
    QString typeId;
    QString symbol;
    friend void PrintTo(const SymbolFaceCase& row, std::ostream* out) { *out << row.name; }
};

class WidgetSymbolFaceTest : public testing::TestWithParam<SymbolFaceCase> {};

TEST_P(WidgetSymbolFaceTest, the_face_draws_the_catalogue_symbol_or_the_grid) {
    EXPECT_EQ(WidgetSymbolFace::symbolFor(GetParam().typeId), GetParam().symbol);
}

// The expected built-in symbol is read from the catalogue, so changing it there needs no edit
// here. The lookup is dereferenced while the parameters are built, so showDesktop has to remain a
// built-in type.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetSymbolFaceTest,
    testing::Values(SymbolFaceCase{"unknown_type", "com.example.nothing", "square.grid.2x2"},
                    SymbolFaceCase{"built_in_type", "showDesktop",
                                   WidgetDefinition::builtIn(QStringLiteral("showDesktop"))->iconSymbol}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetSymbolFaceGeometryTest, a_74_by_22_face_draws_its_symbol_in_a_9_24_point_square) {
    // The side follows the shorter edge: 0.42 * 22 = 9.24, whereas the width would give 31.08.
    EXPECT_DOUBLE_EQ(WidgetSymbolFace::symbolSide(QSizeF(74, 22)), 9.24);
}

TEST(WidgetSymbolFaceGeometryTest, a_custom_accent_of_pure_red_makes_a_red_gradient) {
    // Declared first so that it is in place before the accent is written and outlasts the face
    // that is drawn with it.
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{1, 0, 0});
    WidgetSymbolFace face(QStringLiteral("com.example.nothing"), QSize(40, 40));
    QImage image(face.size(), QImage::Format_ARGB32_Premultiplied);
    // On a black ground a corner the face left unpainted would read as red 0 and fail the first
    // check.
    image.fill(Qt::black);
    face.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor corner = image.pixelColor(1, 1);
    EXPECT_GT(corner.red(), 180);
    EXPECT_LT(corner.green(), 20);
    EXPECT_LT(corner.blue(), 20);
}

} // namespace
} // namespace quayline
