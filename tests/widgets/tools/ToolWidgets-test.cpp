// The tool widgets' tiles drawn offscreen in their slots and their panels driven through their controls and keys,
// on a sim desktop's clipboard and a fresh preferences domain.

#include "widgets/tools/CalculatorViews.h"
#include "widgets/tools/CalculatorWidget.h"
#include "widgets/tools/ColorPickerViews.h"
#include "widgets/tools/ColorPickerWidget.h"
#include "widgets/tools/ConverterViews.h"
#include "widgets/tools/ConverterWidget.h"
#include "widgets/tools/EmojiViews.h"
#include "widgets/tools/EmojiWidget.h"
#include "widgets/tools/ToolWidgetsPlatform.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDesktopSettings.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimScreenPicker.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/StoredJsonWriter.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetStateStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

namespace quayline {
namespace {

// Drives the calculator, converter, emoji and colour picker widgets through faces, panels and
// tooltips. A shared fixture supplies a simulated desktop, temporary settings and a fresh instance
// id. Panels and faces made for the same id meet in a store, so tests press keys or buttons on one
// side and watch repaints, tooltips, clipboard or raw stored JSON on the other. Layout is checked
// on plain view structs, and drawing by rendering offscreen and counting pixels near a colour,
// which is the helper here. The colour picker tests add a scripted screen picker whose results
// arrive through the event loop.
int colourCount(const QImage& image, const QColor& colour, int tolerance = 40) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The tolerance applies to each channel by itself. Called with black and 160, it
            // counts dark and mid grey up to 160, so antialiased text is included.
            count += c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
                     std::abs(c.green() - colour.green()) <= tolerance &&
                     std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return count;
}

class ToolWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The desktop's clipboard and scheduler are reached through this global installation, so
        // it has to be in place before a widget or panel is made.
        ToolWidgetsPlatform::install(&desktop.platform(), desktopSettings);
    }
    void TearDown() override {
        // Each test starts from fresh stores.
        WidgetStateStoreBase::removeOrphanedKeys({});
        // Takes the pointer into `desktop` out again before the fixture's members are destroyed.
        ToolWidgetsPlatform::install(nullptr, nullptr);
        QLocale::setDefault(m_locale);
    }
    // Stands in for what the dock hands to a module. An empty id means the fixture's own instance,
    // and no option is stored, so the module falls back on its defaults.
    BuiltInWidgetContext context(const BuiltInWidgetModule& module, QSizeF size = {44, 44}, bool vertical = false,
                                 const QString& id = {}) const {
        BuiltInWidgetContext made;
        made.size = size;
        made.isVertical = vertical;
        made.instanceId = id.isEmpty() ? instanceId : id;
        made.options.descriptors = module.optionDescriptors();
        return made;
    }
    QImage face(const BuiltInWidgetModule& module, QSizeF size, bool vertical, const QString& name) const {
        // A new face is made at this call, so the picture shows what the stores hold now and not
        // what an earlier face saw.
        const std::unique_ptr<BuiltInWidgetFace> shown = module.dockView(context(module, size, vertical));
        // Drawn at twice the size: a 120 × 44 slot gives 240 × 88 pixels. Painting uses slot
        // units, but colour counts and cut-outs are in pixels.
        QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // A new QImage holds undefined pixels. Filling it white gives a known background that
        // counts neither as dark nor as colourful.
        image.fill(Qt::white);
        QPainter painter(&image);
        shown->paint(painter, size);
        painter.end();
        image.save(QStringLiteral("tools-%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        return image;
    }
    // Reads the preferences domain directly and not through the widget's store, so it proves that
    // a value was written out and under which key.
    std::optional<QJsonValue> stored(const QString& id, const QString& key) const {
        const auto value = SettingsStore::domain()->persistentValue(QStringLiteral("builtInWidget.") + id + u'.' + key);
        if (!value || !value->toData()) return std::nullopt;
        // The stored bytes can be a lone JSON value, while QJsonDocument takes just an array or
        // object at the top. The brackets make it an array of one, from which the value is taken.
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + *value->toData() + "]");
        return document.array().at(0);
    }
    // Nothing copied yet reads as an empty string. Tests that must prove that nothing was copied
    // put a known text there first.
    QString clipboard() { return desktop.pasteboard().text().value_or(QString()); }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    std::shared_ptr<platform::sim::SimDesktopSettings> desktopSettings =
        std::make_shared<platform::sim::SimDesktopSettings>();
    // A new id for every test object, so instances of different tests do not share a stored
    // history or conversion.
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);

private:
    QLocale m_locale;
};

using Key = CalculatorEngine::Key;
using Kind = CalculatorEngine::Key::Kind;

TEST_F(ToolWidgetsTest, the_sixth_calculation_pushes_the_oldest_out_of_panel_store_and_face) {
    const CalculatorWidget module;
    CalculatorPanel panel(CalculatorWidget::history(instanceId));
    // Made before the first key press and with the same instance id, so it hears of results
    // through the store that it shares with the panel.
    const auto face = module.dockView(context(module, {120, 44}));
    int repaints = 0;
    QObject::connect(face.get(), &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    for (int i = 1; i <= 6; ++i) {
        panel.press(Key::ofDigit(i));
        panel.press(Key::ofOp(CalculatorEngine::Operator::add));
        panel.press(Key::ofDigit(1));
        panel.press(Key::of(Kind::equals));
    }
    // Twenty-four keys were pressed but six results recorded: digits and operators leave the face
    // alone.
    EXPECT_EQ(repaints, 6) << "the face follows every result";
    ASSERT_EQ(panel.historyRows().size(), 5);
    const auto entries = CalculatorWidget::history(instanceId)->value();
    ASSERT_EQ(entries.size(), 5u);
    // Newest first. The calculations ran from 1 + 1 to 6 + 1, so with five kept the last one is 2
    // + 1.
    EXPECT_EQ(entries.front().expression, QStringLiteral("6 + 1"));
    EXPECT_EQ(entries.back().expression, QStringLiteral("2 + 1"));
    const auto json = stored(instanceId, QStringLiteral("history"));
    ASSERT_TRUE(json && json->isArray());
    EXPECT_EQ(json->toArray().size(), 5);
    EXPECT_EQ(json->toArray().at(0)[QStringLiteral("expression")].toString(), QStringLiteral("6 + 1"));
    EXPECT_EQ(json->toArray().at(0)[QStringLiteral("result")].toDouble(), 7);
    // QUuid::fromString gives a null id for text it cannot read, so this checks that the stored id
    // is well formed.
    EXPECT_FALSE(QUuid::fromString(json->toArray().at(0)[QStringLiteral("id")].toString()).isNull());
    EXPECT_EQ(module.tooltip(context(module)), QStringLiteral("6 + 1 = 7"));
}

TEST_F(ToolWidgetsTest, a_repeated_calculation_adds_an_entry_and_a_failed_one_adds_none) {
    CalculatorPanel panel(CalculatorWidget::history(instanceId));
    // Equal keys make equal expressions, yet both calculations are kept: entries are told apart by
    // id and not by their text.
    for (int i = 0; i < 2; ++i)
        for (const Key& key :
             {Key::ofDigit(2), Key::ofOp(CalculatorEngine::Operator::multiply), Key::ofDigit(2), Key::of(Kind::equals)})
            panel.press(key);
    auto entries = CalculatorWidget::history(instanceId)->value();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].expression, entries[1].expression);
    EXPECT_NE(entries[0].id, entries[1].id);
    for (const Key& key :
         {Key::ofDigit(8), Key::ofOp(CalculatorEngine::Operator::divide), Key::ofDigit(0), Key::of(Kind::equals)})
        panel.press(key);
    EXPECT_EQ(panel.readoutText(), QStringLiteral("Error"));
    // Dividing 8 by 0 leaves the history at the two earlier entries, although the readout changed
    // to the error text.
    EXPECT_EQ(CalculatorWidget::history(instanceId)->value().size(), 2u);
    panel.copyButton()->click();
    EXPECT_EQ(clipboard(), QStringLiteral("Error")) << "the copy button copies what the readout shows";
    panel.historyRows().front()->click();
    EXPECT_EQ(clipboard(), QStringLiteral("4")) << "a row copies its result alone";
}

TEST_F(ToolWidgetsTest, typed_keys_reach_the_engine_and_others_are_passed_on) {
    QWidget window;
    // The window owns the panel, so the test does not delete it. The panel is parented before the
    // window is shown and thus appears with it.
    auto* panel = new CalculatorPanel(CalculatorWidget::history(instanceId), {}, &window);
    window.show();
    panel->setFocus();
    QTest::keyClicks(panel, QStringLiteral("12+3"));
    // The operator has moved 12 into the pending line while 3 is still being typed.
    EXPECT_EQ(panel->pendingText(), QStringLiteral("12 +"));
    // The clear key follows the state: C while an entry is being typed, AC once equals has been
    // pressed.
    EXPECT_EQ(panel->keyButton(Key::of(Kind::clear))->text(), QStringLiteral("C"));
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_EQ(panel->readoutText(), QStringLiteral("15"));
    EXPECT_EQ(panel->keyButton(Key::of(Kind::clear))->text(), QStringLiteral("AC"));
    QTest::keyClicks(panel, QStringLiteral("7x2="));
    EXPECT_EQ(panel->readoutText(), QStringLiteral("14"));
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_EQ(panel->readoutText(), QStringLiteral("0"));
    // Two results, 15 and 14. Escape reset the readout and left the history as it was.
    EXPECT_EQ(CalculatorWidget::history(instanceId)->value().size(), 2u);

    struct Case {
        int key;
        QString text;
        std::optional<Key> expected;
    };
    // A missing value means that the panel does not claim the key. Q and S are such keys, and so
    // is the Arabic-Indic three: Unicode calls it a digit, but just a limited set of characters is
    // mapped.
    for (const Case& c : std::vector<Case>{{Qt::Key_X, "X", Key::ofOp(CalculatorEngine::Operator::multiply)},
                                           {Qt::Key_Asterisk, "*", Key::ofOp(CalculatorEngine::Operator::multiply)},
                                           {Qt::Key_Comma, ",", Key::of(Kind::decimal)},
                                           {Qt::Key_Backspace, "\b", Key::of(Kind::backspace)},
                                           {Qt::Key_Equal, "=", Key::of(Kind::equals)},
                                           {Qt::Key_Q, "q", std::nullopt},
                                           {Qt::Key_S, "s", std::nullopt},
                                           {0, QString(QChar(0x0663)), std::nullopt}}) // an Arabic-Indic three
        EXPECT_EQ(CalculatorPanel::keyFor(c.key, c.text), c.expected) << c.text.toStdString();
}

// Percent typed into the panel: a share of the last operand after + or −, else the entry divided by 100.
struct PercentCase {
    // Also becomes the test's suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* keys; // typed, then "="
    const char* shown;
    const char* expression; // of the calculation "=" records; null: none
    double result;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// parameter shows up as raw bytes.
void PrintTo(const PercentCase& c, std::ostream* os) {
    *os << c.name;
}

class CalculatorPercentTest : public ToolWidgetsTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(CalculatorPercentTest, typed_percent_shows_its_value_and_equals_records_it) {
    const PercentCase& c = GetParam();
    QWidget window;
    auto* panel = new CalculatorPanel(CalculatorWidget::history(instanceId), {}, &window);
    window.show();
    panel->setFocus();
    QTest::keyClicks(panel, QString::fromUtf8(c.keys));
    // Checked before "=" is typed: percent replaces the entry at once, and equals then works with
    // the replaced value.
    EXPECT_EQ(panel->readoutText(), QString::fromUtf8(c.shown));
    QTest::keyClicks(panel, QStringLiteral("="));
    const auto entries = CalculatorWidget::history(instanceId)->value();
    // Without an operator there is nothing to calculate, so equals records no entry and the
    // readout keeps the percentage.
    if (!c.expression) {
        EXPECT_TRUE(entries.empty());
        EXPECT_EQ(panel->readoutText(), QString::fromUtf8(c.shown));
        return;
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().expression, QString::fromUtf8(c.expression));
    EXPECT_DOUBLE_EQ(entries.front().result, c.result);
    // The results are below 1000, so the panel's grouped text and the ungrouped QString::number
    // agree.
    EXPECT_EQ(panel->readoutText(), QString::number(c.result));
}

// After plus or minus the share is taken from the last operand: in 100 + 50 − 10% it is 10% of 50
// = 5, giving 145, not 10% of 150. In "200-%" no digit follows the minus, so 200 itself is divided
// by 100. After times or divide the entry is divided by 100, so 50 ÷ 0.1 = 500.
INSTANTIATE_TEST_SUITE_P(Keys, CalculatorPercentTest,
                         ::testing::Values(PercentCase{"ShareAfterMinus", "200-10%", "20", "200 − 20", 180},
                                           PercentCase{"ShareAfterPlus", "200+10%", "20", "200 + 20", 220},
                                           PercentCase{"ShareOfTheLastOperand", "100+50-10%", "5", "100 + 50 − 5", 145},
                                           PercentCase{"RightAfterMinusDividesTheTotal", "200-%", "2", "200 − 2", 198},
                                           PercentCase{"AfterTimes", "50*10%", "0.1", "50 × 0.1", 5},
                                           PercentCase{"AfterDivide", "50/10%", "0.1", "50 ÷ 0.1", 500},
                                           PercentCase{"Alone", "10%", "0.1", nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolWidgetsTest, typing_shows_the_locales_separator_ungrouped_and_a_value_grouped) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CalculatorPanel panel(CalculatorWidget::history(instanceId));
    for (const Key& key :
         {Key::ofDigit(1), Key::ofDigit(2), Key::ofDigit(3), Key::ofDigit(4), Key::of(Kind::decimal), Key::ofDigit(5)})
        panel.press(key);
    // While digits are being typed there are no group separators, as they would shift about under
    // the user's typing.
    EXPECT_EQ(panel.readoutText(), QStringLiteral("1234,5"));
    EXPECT_EQ(panel.keyButton(Key::of(Kind::decimal))->text(), QStringLiteral(","));
    panel.press(Key::ofOp(CalculatorEngine::Operator::add));
    // The operator ends the entry. What is shown now is a value, so it is formatted with the
    // German group point.
    EXPECT_EQ(panel.readoutText(), QStringLiteral("1.234,5"));
}

struct CalculatorFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    bool withResult;
    CalculatorDockView::Face face;
    bool expression;
};

class CalculatorFaceTest : public ToolWidgetsTest, public ::testing::WithParamInterface<CalculatorFaceCase> {};

TEST_P(CalculatorFaceTest, picks_its_face_by_the_slot) {
    const CalculatorFaceCase& c = GetParam();
    CalculatorDockView view;
    // Without a result the optional stays empty, which is what leads to the badge or to a tall
    // face without an expression.
    if (c.withResult) view.latest = CalculatorHistoryEntry{QUuid::createUuid(), QStringLiteral("2 + 3"), 5};
    view.layout = {c.size, c.vertical};
    EXPECT_EQ(view.face(), c.face);
    EXPECT_EQ(view.showsExpression(), c.expression);
}

// The long side must run along the dock: 120 × 44 on a vertical dock is compact, though 88 × 44 on
// a horizontal one is wide. The expression needs both length and a result: 44 × 88 is too short
// for it, and 44 × 120 without a result has none to show.
INSTANTIATE_TEST_SUITE_P(
    Slots, CalculatorFaceTest,
    ::testing::Values(
        CalculatorFaceCase{"SquareHorizontal", {44, 44}, false, false, CalculatorDockView::Face::compactBadge, false},
        CalculatorFaceCase{"SquareVertical", {44, 44}, true, true, CalculatorDockView::Face::compactResult, false},
        CalculatorFaceCase{"TwiceAsWide", {88, 44}, false, true, CalculatorDockView::Face::wide, false},
        CalculatorFaceCase{"TwiceAsHighVertical", {44, 88}, true, true, CalculatorDockView::Face::tall, false},
        CalculatorFaceCase{"LongTallShowsExpression", {44, 120}, true, true, CalculatorDockView::Face::tall, true},
        CalculatorFaceCase{"LongTallWithoutResult", {44, 120}, true, false, CalculatorDockView::Face::tall, false},
        CalculatorFaceCase{
            "WideOnVerticalDockIsCompact", {120, 44}, true, true, CalculatorDockView::Face::compactResult, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolWidgetsTest, an_empty_calculator_shows_the_orange_badge_and_a_wide_one_its_caption) {
    const CalculatorWidget module;
    EXPECT_GT(colourCount(face(module, {44, 44}, false, "calculator-empty"), calculatorOrange()), 300);
    const QImage wide = face(module, {120, 44}, false, "calculator-empty-wide");
    EXPECT_GT(colourCount(wide, calculatorOrange()), 200);
    // The cut-out is in pixels of the doubled picture, from 110 of 240 onwards, so it leaves out
    // the left part of the face and looks at the texts beside the badge.
    EXPECT_GT(colourCount(wide.copy(QRect(110, 0, 120, 88)), QColor(Qt::black), 160), 20) << "caption and 0";
    EXPECT_EQ(module.tooltip(context(module)), QStringLiteral("Calculator"));
    CalculatorDockView view{std::nullopt, {{120, 44}, false}};
    EXPECT_EQ(view.caption(), QStringLiteral("Calculator"));
    EXPECT_EQ(view.readout(), QStringLiteral("0"));
}

TEST_F(ToolWidgetsTest, two_calculators_keep_their_own_histories_and_a_removed_one_loses_its_history) {
    const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces);
    CalculatorPanel first(CalculatorWidget::history(instanceId));
    for (const Key& key :
         {Key::ofDigit(1), Key::ofOp(CalculatorEngine::Operator::add), Key::ofDigit(1), Key::of(Kind::equals)})
        first.press(key);
    EXPECT_TRUE(CalculatorWidget::history(other)->value().empty());
    // The list names the ids still in use. The fixture's instance is not among them, so its
    // history key is deleted.
    WidgetStateStoreBase::removeOrphanedKeys({other, QStringLiteral("calculator")});
    EXPECT_FALSE(stored(instanceId, QStringLiteral("history")).has_value());
}

ConverterPanel* shownConverter(QWidget& window, const QString& id, ConverterCategory category) {
    // The panel gets the store for `id`, the one that faces and tooltips of that instance use. The
    // window owns the panel, and as the panel exists before show(), it is shown along with it.
    auto* panel = new ConverterPanel(ConverterWidget::store(id), category, &window);
    window.show();
    return panel;
}

TEST_F(ToolWidgetsTest, a_new_converter_opens_on_its_default_and_stores_it) {
    QWidget window;
    ConverterPanel* panel = shownConverter(window, instanceId, ConverterCategory::length);
    EXPECT_EQ(panel->field()->text(), QStringLiteral("1"));
    EXPECT_EQ(panel->unitMenu(ConverterPanel::Side::from)->text(), QStringLiteral("mi"));
    EXPECT_EQ(panel->unitMenu(ConverterPanel::Side::from)->toolTip(), QStringLiteral("miles"));
    // The exact factor 1.609344 shown with two decimals.
    EXPECT_EQ(panel->resultLabel(), QStringLiteral("1.61"));
    EXPECT_EQ(panel->hintText(), QStringLiteral("1 mi = 1.61 km"));
    // Opening the panel is enough to store the default; the user has not typed or chosen anything
    // yet.
    EXPECT_EQ(ConverterWidget::store(instanceId)->value(), ConverterConversion::defaultFor(ConverterCategory::length));
    const auto json = stored(instanceId, QStringLiteral("last"));
    ASSERT_TRUE(json && json->isObject());
    EXPECT_EQ(json->toObject()[QStringLiteral("from")].toString(), QStringLiteral("mi"));
}

TEST_F(ToolWidgetsTest, typing_converts_at_once_and_unreadable_text_shows_no_result_but_keeps_the_last_amount) {
    const ConverterWidget module;
    const auto face = module.dockView(context(module, {120, 44}));
    int repaints = 0;
    QObject::connect(face.get(), &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    QWidget window;
    ConverterPanel* panel = shownConverter(window, instanceId, ConverterCategory::length);
    panel->field()->clear();
    QTest::keyClicks(panel->field(), QStringLiteral("2.5"));
    EXPECT_EQ(panel->resultLabel(), QStringLiteral("4.02"));
    // Typing "2" and then "5" gives two different amounts, so at least two repaints must arrive
    // while the panel is open.
    EXPECT_GE(repaints, 2) << "the face follows without closing the panel";
    EXPECT_EQ(module.tooltip(context(module)), QStringLiteral("2.5 mi = 4.02 km"));
    repaints = 0;
    panel->field()->clear();
    // An empty field does not overwrite the stored amount, so memory and display part here: the
    // store keeps 2.5 while panel and tile show a dash.
    EXPECT_EQ(ConverterWidget::store(instanceId)->value()->value, 2.5);
    EXPECT_EQ(panel->resultLabel(), QStringLiteral("\u2013")) << "no amount typed, no result";
    // The module hands out the base type; the cast reaches the live view to read its texts without
    // drawing.
    const auto& tile = static_cast<const ConverterLiveView&>(*face);
    QTest::keyClicks(panel->field(), QStringLiteral("abc"));
    EXPECT_EQ(ConverterWidget::store(instanceId)->value()->value, 2.5);
    EXPECT_EQ(panel->resultLabel(), QStringLiteral("\u2013"));
    EXPECT_EQ(tile.view().resultText(), QStringLiteral("\u2013")) << "the tile shows what the panel shows";
    EXPECT_EQ(tile.view().fromText(), QStringLiteral("\u2013"));
    // The store did not change when the field became unreadable, so this repaint shows that the
    // tile hears of the panel's state by a route other than a new stored amount.
    EXPECT_GE(repaints, 1) << "the tile follows the field that went unreadable";
    EXPECT_EQ(module.tooltip(context(module)), QStringLiteral("\u2013 mi = \u2013 km"));
    // A marker on the clipboard, so that a click that copied an empty text or a dash would be
    // noticed.
    ToolWidgetsPlatform::copyText(QStringLiteral("before"));
    panel->resultButton()->click();
    EXPECT_EQ(clipboard(), QStringLiteral("before")) << "nothing shown, nothing copied";
    panel->field()->clear();
    QTest::keyClicks(panel->field(), QStringLiteral("1"));
    EXPECT_EQ(panel->resultLabel(), QStringLiteral("1.61"));
    EXPECT_EQ(tile.view().resultText(), QStringLiteral("1.61"));

    // A panel closed on text that reads as no number leaves the tile with the stored conversion, as it opens again.
    QTest::keyClicks(panel->field(), QStringLiteral("x"));
    EXPECT_EQ(tile.view().resultText(), QStringLiteral("\u2013"));
    // Deleted early, before the window that owns it; Qt takes a deleted child out of its parent,
    // so it is not deleted twice. The dash was tied to the open panel, so the tile goes back to
    // the stored 1 mi = 1.61 km.
    delete panel;
    EXPECT_EQ(tile.view().resultText(), QStringLiteral("1.61"));
}

TEST_F(ToolWidgetsTest, swapping_carries_the_shown_result_over_as_the_amount) {
    QWidget window;
    ConverterPanel* panel = shownConverter(window, instanceId, ConverterCategory::length);
    panel->swapButton()->click();
    const ConverterConversion now = *ConverterWidget::store(instanceId)->value();
    EXPECT_EQ(now.from, QStringLiteral("km"));
    EXPECT_EQ(now.to, QStringLiteral("mi"));
    EXPECT_EQ(panel->field()->text(), QStringLiteral("1.61"));
    // Swapping takes the rounded text and not 1.609344, so field and stored amount agree.
    // Converted back, 1.61 km is 1.0004 mi, which is shown as 1.
    EXPECT_DOUBLE_EQ(now.value, 1.61) << "the amount read back from the text";
    EXPECT_EQ(panel->resultLabel(), QStringLiteral("1"));
}

TEST_F(ToolWidgetsTest, a_chosen_unit_keeps_the_amount_and_temperature_shows_no_ratio) {
    QWidget window;
    ConverterPanel* data = shownConverter(window, instanceId, ConverterCategory::data);
    QMenu* menu = data->unitMenu(ConverterPanel::Side::to)->menu();
    QAction* gib = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toString() == QLatin1String("GiB")) gib = action;
    ASSERT_NE(gib, nullptr);
    EXPECT_EQ(gib->text(), QStringLiteral("gibibytes (GiB)"));
    gib->trigger();
    // The amount stays 1 and just the target changes: 1e9 / 2^30 = 0.9313.
    EXPECT_EQ(data->resultLabel(), QStringLiteral("0.9313"));
    EXPECT_TRUE(gib->isChecked());
    EXPECT_EQ(data->field()->text(), QStringLiteral("1"));
    QWidget other;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ConverterPanel* temperature = shownConverter(other, id, ConverterCategory::temperature);
    // Celsius and Fahrenheit differ by an offset too, so a line saying what one unit equals would
    // not hold as a ratio, and the hint stays empty.
    EXPECT_EQ(temperature->hintText(), QString());
    EXPECT_EQ(temperature->resultLabel(), QStringLiteral("22.22"));
    EXPECT_EQ(ConverterWidget::store(instanceId)->value()->category, ConverterCategory::data)
        << "two instances keep their own conversions";
}

TEST_F(ToolWidgetsTest, copy_puts_the_grouped_number_without_its_unit_on_the_clipboard) {
    // Stored before the panel opens. Its category matches the panel's and its units are known, so
    // the panel takes it over in place of the default. Metres to metres keeps the result equal to
    // the amount.
    ConverterWidget::store(instanceId)
        ->setValue(ConverterConversion{ConverterCategory::length, 1234.56, QStringLiteral("m"), QStringLiteral("m")});
    QWidget window;
    ConverterPanel* panel = shownConverter(window, instanceId, ConverterCategory::length);
    panel->resultButton()->click();
    EXPECT_EQ(clipboard(), QStringLiteral("1,234.6"));
}

struct ConverterFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    ConverterDockView::Layout layout;
};

class ConverterFaceTest : public ToolWidgetsTest, public ::testing::WithParamInterface<ConverterFaceCase> {};

TEST_P(ConverterFaceTest, picks_its_layout_by_the_slot_and_draws_it) {
    const ConverterFaceCase& c = GetParam();
    const ConverterDockView view{ConverterConversion::defaultFor(ConverterCategory::length), {c.size, c.vertical}};
    // Asks the view struct for its choice first; the drawing below goes through the module and its
    // stored state.
    EXPECT_EQ(view.chosenLayout(), c.layout);
    const ConverterWidget module;
    const QImage drawn = face(module, c.size, c.vertical, QStringLiteral("converter-") + c.name);
    EXPECT_GT(colourCount(drawn, QColor(Qt::black), 160), 10) << "the result is drawn";
}

// Shape and dock direction decide together: 110 × 40 is a strip on a horizontal dock but a small
// square on a vertical one. Size decides within a shape, as 48 × 48 and 70 × 70 give the two
// squares, and 170 × 64 a card where 110 × 40 gives a strip.
INSTANTIATE_TEST_SUITE_P(
    Slots, ConverterFaceTest,
    ::testing::Values(ConverterFaceCase{"StripLong", {110, 40}, false, ConverterDockView::Layout::strip},
                      ConverterFaceCase{"Strip", {100, 40}, false, ConverterDockView::Layout::strip},
                      ConverterFaceCase{"WideCard", {170, 64}, false, ConverterDockView::Layout::wideCard},
                      ConverterFaceCase{"TallVertical", {60, 130}, true, ConverterDockView::Layout::tall},
                      ConverterFaceCase{"TallNarrow", {44, 100}, true, ConverterDockView::Layout::tall},
                      ConverterFaceCase{"WideOnVerticalDock", {110, 40}, true, ConverterDockView::Layout::smallSquare},
                      ConverterFaceCase{"SmallSquare", {48, 48}, false, ConverterDockView::Layout::smallSquare},
                      ConverterFaceCase{"LargeSquare", {70, 70}, false, ConverterDockView::Layout::largeSquare}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolWidgetsTest, the_converter_follows_its_category_option_and_shows_a_dash_for_no_result) {
    const ConverterWidget module;
    BuiltInWidgetContext made = context(module);
    EXPECT_EQ(module.tooltip(made), QStringLiteral("1 mi = 1.61 km"));
    made.options.stored[QStringLiteral("category")] = WidgetOptionValue::fromString(QStringLiteral("time"));
    EXPECT_EQ(ConverterWidget::categoryOf(made), ConverterCategory::time);
    // Nothing is stored for this instance, so changing the option brings up the new category's
    // default, 90 minutes.
    EXPECT_EQ(module.tooltip(made), QStringLiteral("90 min = 1.5 hr"));
    // An option value that names no category falls back to length and does not leave the widget
    // without a conversion.
    made.options.stored[QStringLiteral("category")] = WidgetOptionValue::fromString(QStringLiteral("energy"));
    EXPECT_EQ(ConverterWidget::categoryOf(made), ConverterCategory::length);
    // An infinite amount has no readable text, so the amount and the result both turn into dashes
    // while the units stay.
    const ConverterConversion infinite{ConverterCategory::length, INFINITY, QStringLiteral("mi"), QStringLiteral("km")};
    EXPECT_EQ((ConverterDockView{infinite, {{44, 44}, false}}.resultText()), QStringLiteral("–"));
    EXPECT_EQ(ConverterWidget::tooltipText(infinite), QStringLiteral("– mi = – km"));
}

QString emojiOf(char32_t codePoint) {
    return QString::fromUcs4(&codePoint, 1);
}

struct EmojiFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    int recents;
    EmojiDockView::Face face;
    // The places laid out, whereas `shown` counts those that hold an emoji; with few recents some
    // stay empty.
    int cells;
    double cellSide;
    int shown;
};

class EmojiFaceTest : public ToolWidgetsTest, public ::testing::WithParamInterface<EmojiFaceCase> {};

TEST_P(EmojiFaceTest, lays_out_one_to_three_emoji_by_the_slot) {
    const EmojiFaceCase& c = GetParam();
    QStringList emoji;
    for (int i = 0; i < c.recents; ++i)
        emoji << emojiOf(0x1F600 + i);
    const EmojiDockView view{emoji, {c.size, c.vertical}};
    EXPECT_EQ(view.face(), c.face);
    const auto cells = view.cells();
    ASSERT_EQ(int(cells.size()), c.cells);
    // The glyph tile has no cells, and front() on an empty container would be undefined.
    if (cells.empty()) return;
    EXPECT_DOUBLE_EQ(cells.front().rect.width(), c.cellSide);
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const auto& cell) { return !cell.emoji.isEmpty(); }),
              c.shown);
}

// Cells are squares as wide as the slot is thick: a length of 100 over 40 gives two, 120 gives
// three. With one recent the stack still has three cells, one of them filled. A single emoji gets
// 32 of the 40, and a long slot on a vertical dock counts as single.
INSTANTIATE_TEST_SUITE_P(
    Slots, EmojiFaceTest,
    ::testing::Values(EmojiFaceCase{"Square", {40, 40}, false, 3, EmojiDockView::Face::single, 1, 32, 1},
                      EmojiFaceCase{"TwoSideBySide", {100, 40}, false, 3, EmojiDockView::Face::cells, 2, 40, 2},
                      EmojiFaceCase{"Three", {120, 40}, false, 3, EmojiDockView::Face::cells, 3, 40, 3},
                      EmojiFaceCase{"StackedWithOne", {40, 120}, true, 1, EmojiDockView::Face::cells, 3, 40, 1},
                      EmojiFaceCase{"LongButVertical", {120, 40}, true, 3, EmojiDockView::Face::single, 1, 32, 1},
                      EmojiFaceCase{"Empty", {40, 40}, false, 0, EmojiDockView::Face::glyphTile, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Pixels far from grey: the emoji font draws in colour.
int colourfulPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The spread between the strongest and weakest channel is 0 for any grey, so black,
            // white and antialiased grey text do not count.
            count += c.alpha() > 200 &&
                     std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
        }
    return count;
}

TEST_F(ToolWidgetsTest, the_emoji_face_draws_the_newest_pick_in_colour_and_follows_picks_at_once) {
    const EmojiWidget module;
    EmojiRecents::store()->setValue({});
    // The reference for the check at the end: the tile without picks has no colourful pixel, so
    // colour found later comes from the emoji.
    EXPECT_EQ(colourfulPixels(face(module, {44, 44}, false, "emoji-empty")), 0) << "the glyph tile";
    const auto shown = module.dockView(context(module));
    int repaints = 0;
    QObject::connect(shown.get(), &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    EmojiRecents::record(emojiOf(0x1F600));
    // The face was made before the pick and hears of it through the shared store, once for one
    // pick.
    EXPECT_EQ(repaints, 1);
    EXPECT_GT(colourfulPixels(face(module, {44, 44}, false, "emoji-grin")), 500) << "a yellow face";
}

TEST_F(ToolWidgetsTest, the_face_reads_the_desktop_recents_when_shown_and_every_300_seconds) {
    // From here time moves just when the test advances it, so five minutes pass at once. It comes
    // before the face is created and starts its timer.
    desktop.scheduler().takeControl();
    const EmojiWidget module;
    EmojiRecents::store()->setValue({});
    desktopSettings->installSchema(QStringLiteral("org.gtk.Settings.EmojiChooser"),
                                   {{QStringLiteral("recent-emoji"), QVariantList{}}});
    BuiltInWidgetContext made = context(module);
    // The context's services give the face the simulated clock and scheduler; other tests leave
    // them unset.
    made.services.clock = &desktop.platform().clock();
    made.services.scheduler = &desktop.platform().scheduler();
    const auto shown = module.dockView(made);
    auto* live = static_cast<EmojiLiveView*>(shown.get());
    // There is no dock here to show the face, so the test sets it on screen and emits the signal
    // itself.
    shown->visibility().setOnScreen(true);
    Q_EMIT shown->visibility().visibilityChanged(true);
    // Lets the reading that goes with being shown run while the desktop's list is still empty.
    desktop.scheduler().advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(live->system().isEmpty());
    const QVariant fire = QVariantList{QVariantList{QVariant(QVariantList{0x1F525}), QString(), QVariantList{}}, 0};
    desktopSettings->setFromOutside(QStringLiteral("org.gtk.Settings.EmojiChooser"), QStringLiteral("recent-emoji"),
                                    QVariantList{fire});
    // The outside change is not pushed to the face. At 299 seconds the 300-second tick is still
    // ahead; two seconds more carry time past it.
    desktop.scheduler().advance(std::chrono::seconds(299));
    EXPECT_TRUE(live->system().isEmpty()) << "not before its tick";
    desktop.scheduler().advance(std::chrono::seconds(2));
    EXPECT_EQ(live->system(), QStringList({emojiOf(0x1F525)}));
    // The widget's own list is empty, so the merged list shown equals the desktop's.
    EXPECT_EQ(live->view().emoji, QStringList({emojiOf(0x1F525)}));
}

TEST_F(ToolWidgetsTest, the_character_viewer_button_shows_only_where_a_viewer_is_installed) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QByteArray path = qgetenv("PATH");
    // An empty directory as the whole search path hides a viewer that the machine may have. The
    // environment belongs to the process, so the old value is kept and put back at the end.
    qputenv("PATH", bin.path().toUtf8());
    // The panel itself is not shown, so isVisible() would be false in both cases; isHidden() reads
    // the button's own flag. The lookup happens again for each new panel.
    EXPECT_TRUE(EmojiPanel({}, [] {}).characterViewerButton()->isHidden());
    QFile viewer(bin.filePath(QStringLiteral("gucharmap")));
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.write("#!/bin/sh\n");
    viewer.close();
    // A lookup along PATH passes over files without the execute bit, so writing the file alone
    // would not be enough.
    viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(EmojiPanel({}, [] {}).characterViewerButton()->isHidden());
    qputenv("PATH", path);
}

TEST_F(ToolWidgetsTest, the_panel_shows_16_recents_and_a_pick_copies_records_and_closes) {
    QStringList recents;
    for (int i = 0; i < 24; ++i)
        recents << emojiOf(0x1F600 + i);
    int dismissed = 0;
    EmojiPanel panel(recents, [&] { ++dismissed; });
    // The panel cuts the 24 it was given down to 16.
    EXPECT_EQ(panel.recentButtons().size(), 16);
    EXPECT_EQ(panel.sectionTitle(), QStringLiteral("Smileys"));
    EXPECT_EQ(panel.sectionButtons().size(), 36);
    panel.tabs().at(6)->click();
    EXPECT_EQ(panel.sectionTitle(), QStringLiteral("Travel"));
    EXPECT_EQ(panel.sectionButtons().size(), 20);
    // The panel keeps the recents passed to its constructor; the store is separate and starts with
    // one entry, which makes the effect of the pick visible.
    EmojiRecents::store()->setValue({emojiOf(0x1F525)});
    panel.recentButtons().at(3)->click();
    EXPECT_EQ(clipboard(), emojiOf(0x1F603));
    EXPECT_EQ(EmojiRecents::store()->value(), QStringList({emojiOf(0x1F603), emojiOf(0x1F525)}));
    EXPECT_EQ(dismissed, 1);
    panel.characterViewerButton()->click();
    // Opening the viewer closes the panel as a pick does, but nothing is recorded, since the panel
    // does not know what will be chosen there.
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(EmojiRecents::store()->value().size(), 2) << "the viewer changes no recents";
    EmojiPanel reopened({}, [] {});
    EXPECT_EQ(reopened.sectionTitle(), QStringLiteral("Smileys"));
    EXPECT_TRUE(reopened.recentButtons().isEmpty()) << "no Recent section without recents";
}

platform::ScreenPick pixelPick(double red, double green, double blue) {
    platform::ScreenPick pick;
    pick.outcome = platform::ScreenPick::Outcome::picked;
    pick.rect = QRect(10, 10, 1, 1);
    // QColor stores channels as 16-bit integers, so 0.2 comes back close to but not exactly as
    // 0.2. Picked colours are therefore compared by their texts.
    pick.color = QColor::fromRgbF(float(red), float(green), float(blue));
    return pick;
}

// The simulated picker; while `refuses`, it cannot grab the screen and the pick ends as refused before `pick`
// returns.
class RefusingAtOncePicker : public platform::sim::SimScreenPicker {
public:
    bool pick(Mode mode, std::function<void(const platform::ScreenPick&)> done) override {
        if (!refuses) return SimScreenPicker::pick(mode, std::move(done));
        // The callback runs inside this call. A caller that noted the pick as running just after
        // pick() returned would keep that note although the pick is over.
        done(platform::ScreenPick::refused());
        return true;
    }
    // Off by default, so a test gets the ordinary simulated behaviour until it sets this.
    bool refuses = false;
};

class ColorPickerTest : public ToolWidgetsTest {
protected:
    void SetUp() override {
        // The base installs the platform first; the screen picker is then added to it.
        ToolWidgetsTest::SetUp();
        ToolWidgetsPlatform::installScreenPicker(&picker);
    }
    BuiltInWidgetContext withFormat(const QString& format, QSizeF size = {44, 44}, bool vertical = false) const {
        BuiltInWidgetContext made = context(module, size, vertical);
        // The raw text is stored unchecked, so a test can also pass a format that does not exist.
        made.options.stored[QStringLiteral("format")] = WidgetOptionValue::fromString(format);
        return made;
    }
    // Runs the queued delivery of a scripted pick.
    static void deliver() { QCoreApplication::processEvents(); }

    RefusingAtOncePicker picker;
    const ColorPickerWidget module;
};

TEST_F(ColorPickerTest, a_tile_click_picks_a_pixel_and_copies_it_in_the_instances_format) {
    EXPECT_EQ(module.tooltip(context(module)), QStringLiteral("Click to pick a color from the screen"));
    const auto face = module.dockView(withFormat(QStringLiteral("hsl")));
    int repaints = 0;
    QObject::connect(face.get(), &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    // Scripts the outcome ahead of the click. The result still comes through the event loop, hence
    // the deliver() after the action.
    picker.scriptPick(pixelPick(0.2, 0.4, 0.6));
    const BuiltInWidgetTap tap = module.tap(withFormat(QStringLiteral("hsl")));
    // The tap carries an action to run and the dock is not asked to open a panel; running that
    // action is what starts the pick.
    ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform) << "a click never opens the panel";
    tap.action();
    deliver();
    EXPECT_EQ(picker.startedModes(), QList<platform::ScreenPicker::Mode>({platform::ScreenPicker::Mode::pixel}));
    EXPECT_EQ(clipboard(), QStringLiteral("hsl(210, 50%, 40%)"));
    EXPECT_EQ(repaints, 1) << "the tile shows the new colour";
    // The colours are shared by all instances while the format belongs to one, so a colour picked
    // as hsl reads as rgb elsewhere. An unknown format falls back to hex.
    EXPECT_EQ(module.tooltip(withFormat(QStringLiteral("rgb"))), QStringLiteral("rgb(51, 102, 153)"))
        << "another instance names the shared colour in its own format";
    EXPECT_EQ(module.tooltip(withFormat(QStringLiteral("cmyk"))), QStringLiteral("#336699"));
}

TEST_F(ColorPickerTest, a_cancelled_pick_changes_nothing) {
    ToolWidgetsPlatform::copyText(QStringLiteral("before"));
    // Cancelled by the user and refused by the desktop are two outcomes, and neither may add a
    // colour or touch the clipboard.
    picker.scriptPick(platform::ScreenPick::cancelled());
    module.tap(context(module)).action();
    deliver();
    EXPECT_TRUE(ColorPickerRecents::store()->value().empty());
    EXPECT_EQ(clipboard(), QStringLiteral("before"));
    picker.scriptPick(platform::ScreenPick::refused());
    module.tap(context(module)).action();
    deliver();
    EXPECT_TRUE(ColorPickerRecents::store()->value().empty());
}

TEST_F(ColorPickerTest, a_click_while_a_pick_runs_replaces_it_and_another_tools_pick_is_left_alone) {
    using Mode = platform::ScreenPicker::Mode;
    ToolWidgetsPlatform::copyText(QStringLiteral("before"));
    // Nothing is scripted, so this pick stays open until it is finished or replaced.
    module.tap(withFormat(QStringLiteral("hex"))).action();
    ASSERT_TRUE(picker.isPicking());
    module.tap(withFormat(QStringLiteral("rgb"))).action();
    EXPECT_EQ(picker.startedModes(), QList<Mode>({Mode::pixel, Mode::pixel})) << "the second click picks anew";
    // Runs what the first pick left queued. Its late ending must not clear the state that now
    // belongs to the second pick.
    deliver();
    EXPECT_TRUE(picker.isPicking()) << "the first pick's ending does not end the second";
    EXPECT_EQ(clipboard(), QStringLiteral("before")) << "the replaced pick copies nothing";
    picker.finish(pixelPick(0.2, 0.4, 0.6));
    deliver();
    // The format is fixed by the click that started the pick, so the replaced hex click has no
    // say.
    EXPECT_EQ(clipboard(), QStringLiteral("rgb(51, 102, 153)")) << "copied in the second click's format";
    EXPECT_EQ(ColorPickerRecents::store()->value().size(), 1u);

    // A screenshot's region pick holds the screen: a click on the tile does not take it away.
    std::optional<platform::ScreenPick::Outcome> region;
    ASSERT_TRUE(picker.pick(Mode::region, [&](const platform::ScreenPick& pick) { region = pick.outcome; }));
    module.tap(withFormat(QStringLiteral("hex"))).action();
    deliver();
    // Two colour picks and one region pick; a fourth start would mean that the click had taken the
    // screen from the screenshot.
    EXPECT_EQ(picker.startedModes().size(), 3);
    EXPECT_FALSE(region.has_value());
    // The result goes to the region's own callback. No colour pick is waiting, so the clipboard
    // keeps its text.
    picker.finish(pixelPick(1, 0, 0));
    deliver();
    EXPECT_EQ(region, platform::ScreenPick::Outcome::picked);
    EXPECT_EQ(clipboard(), QStringLiteral("rgb(51, 102, 153)")) << "the region's pick is no colour pick";
}

TEST_F(ColorPickerTest, a_pick_refused_at_once_leaves_no_pick_of_ours_behind) {
    using Mode = platform::ScreenPicker::Mode;
    picker.refuses = true;
    // No deliver() is needed: the refusal arrives before the action returns.
    module.tap(context(module)).action();
    EXPECT_TRUE(ColorPickerRecents::store()->value().empty());
    // A screenshot's pick that starts later is not taken for ours: the next click leaves it running.
    picker.refuses = false;
    std::optional<platform::ScreenPick::Outcome> region;
    ASSERT_TRUE(picker.pick(Mode::region, [&](const platform::ScreenPick& pick) { region = pick.outcome; }));
    // If the refused pick were still remembered as running, this click would treat the region pick
    // as its own and cancel it.
    module.tap(context(module)).action();
    deliver();
    EXPECT_FALSE(region.has_value()) << "the click cancelled the screenshot's pick";
    EXPECT_TRUE(picker.isPicking());
    picker.finish(pixelPick(1, 0, 0));
    deliver();
    EXPECT_EQ(region, platform::ScreenPick::Outcome::picked);
}

struct ColorFaceCase {
    const char* name;
    QSizeF size;
    bool vertical;
    int colours;
    const char* format;
    ColorPickerDockView::Face face;
    // How many lines the hex text takes: 0 for the faces without a colour, 2 where it is split.
    int hexLines;
    bool formatLine;
    // The smaller colours beside the main one; the newest colour is the block and is not counted
    // among them.
    int swatches;
};

class ColorPickerFaceTest : public ToolWidgetsTest, public ::testing::WithParamInterface<ColorFaceCase> {};

TEST_P(ColorPickerFaceTest, lays_out_the_colour_by_the_slot) {
    const ColorFaceCase& c = GetParam();
    ColorPickerDockView view;
    // The first colour is fixed, as the pixel check below looks for its rgb(51, 102, 153); the
    // others differ in red.
    for (int i = 0; i < c.colours; ++i)
        view.colors.push_back(i == 0 ? PickedColor{0.2, 0.4, 0.6} : PickedColor{0.1 * i, 0.5, 0.5});
    view.format = PickedColorFormats::fromRawValue(QString::fromLatin1(c.format)).value_or(PickedColorFormat::hex);
    view.layout = {c.size, c.vertical};
    EXPECT_EQ(view.face(), c.face);
    EXPECT_EQ(view.hexLines().size(), c.hexLines);
    EXPECT_EQ(view.formatLine().has_value(), c.formatLine);
    EXPECT_EQ(view.swatchCount(), c.swatches);
    QImage image((c.size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Painted straight from the struct and not through the module, because these colours are set
    // on the view and are not in the store.
    view.paint(painter, QGuiApplication::palette());
    painter.end();
    image.save(QStringLiteral("tools-colorpicker-%1.png").arg(QString::fromLatin1(c.name)));
    // The tolerance of 6 is narrow because the block is a flat fill.
    if (c.colours) EXPECT_GT(colourCount(image, QColor(51, 102, 153), 6), 400) << "the colour block";
}

// The format line appears at 140 wide with rgb but not with hex, where it would repeat the hex
// text. Swatches come from the colours after the first: seven colours leave six, of which five
// fit, and two leave one. Without a colour the slot's shape picks among the three empty faces.
INSTANTIATE_TEST_SUITE_P(
    Slots, ColorPickerFaceTest,
    ::testing::Values(
        ColorFaceCase{"Square", {40, 40}, false, 2, "hex", ColorPickerDockView::Face::square, 1, false, 0},
        ColorFaceCase{"WideHexOnly", {90, 40}, false, 3, "rgb", ColorPickerDockView::Face::wide, 1, false, 0},
        ColorFaceCase{"WideVeryLong", {140, 40}, false, 7, "rgb", ColorPickerDockView::Face::wide, 1, true, 5},
        ColorFaceCase{"WideVeryLongHex", {140, 40}, false, 2, "hex", ColorPickerDockView::Face::wide, 1, false, 1},
        ColorFaceCase{"TallSplitsHex", {40, 120}, true, 6, "hex", ColorPickerDockView::Face::tall, 2, false, 4},
        ColorFaceCase{"EmptySquare", {50, 50}, false, 0, "hex", ColorPickerDockView::Face::emptyState, 0, false, 0},
        ColorFaceCase{"EmptyRowShort", {120, 50}, false, 0, "hex", ColorPickerDockView::Face::emptyRow, 0, false, 0},
        ColorFaceCase{"EmptyRow", {160, 70}, false, 0, "hex", ColorPickerDockView::Face::emptyRow, 0, false, 0},
        ColorFaceCase{"EmptyTallNarrow", {40, 120}, true, 0, "hex", ColorPickerDockView::Face::emptyMark, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorPickerTest, the_tall_face_splits_the_hex_text_after_the_green_digits) {
    const ColorPickerDockView view{{PickedColor{0.2, 0.4, 0.6}}, PickedColorFormat::hex, {{40, 120}, true}};
    // Cut after five characters, counting the "#", so that the text fits a narrow slot in two
    // lines.
    EXPECT_EQ(view.hexLines(), QStringList({"#3366", "99"}));
}

TEST_F(ColorPickerTest, the_panel_copies_formats_in_place_and_a_recent_colour_moves_first_and_closes) {
    int dismissed = 0;
    ColorPickerPanel empty(PickedColorFormat::hex, [&] { ++dismissed; });
    EXPECT_TRUE(empty.showsEmptyState());
    ColorPickerRecents::record(1, 0.5, 0);
    deliver();
    EXPECT_FALSE(empty.showsEmptyState()) << "the open panel follows the recents";
    EXPECT_EQ(empty.formatRows().size(), 4);
    // The one colour is already the main one on the panel, so a list of recents starts with the
    // second.
    EXPECT_EQ(empty.recentButtons().size(), 0) << "no Recent section with one colour";
    EXPECT_EQ(empty.clearButton(), nullptr);

    ColorPickerRecents::record(0.2, 0.4, 0.6);
    // Orange went in first and steel second, so steel is the main colour and orange has index 1.
    ColorPickerPanel panel(PickedColorFormat::rgb, [&] { ++dismissed; });
    ASSERT_EQ(panel.recentButtons().size(), 2);
    panel.formatRows().at(2)->click();
    deliver();
    EXPECT_EQ(clipboard(), QStringLiteral("hsl(210, 50%, 40%)"));
    EXPECT_EQ(panel.copiedKey(), QStringLiteral("hsl"));
    EXPECT_EQ(dismissed, 0) << "the panel stays open";
    panel.formatRows().at(0)->click();
    deliver();
    EXPECT_EQ(panel.copiedKey(), QStringLiteral("hex"));
    // Copying a format is no new pick, so steel stays in front.
    EXPECT_EQ(PickedColorFormats::format(PickedColorFormat::hex, ColorPickerRecents::store()->value().front()),
              QStringLiteral("#336699"))
        << "copying a format keeps the order";

    // Choosing a recent colour copies it in the panel's format, here rgb, and moves it to the
    // front; unlike copying a format, it also closes the panel.
    panel.recentButtons().at(1)->click();
    deliver();
    EXPECT_EQ(clipboard(), QStringLiteral("rgb(255, 128, 0)"));
    EXPECT_EQ(PickedColorFormats::format(PickedColorFormat::hex, ColorPickerRecents::store()->value().front()),
              QStringLiteral("#FF8000"));
    EXPECT_EQ(dismissed, 1);

    ColorPickerPanel again(PickedColorFormat::hex, [&] { ++dismissed; });
    again.pickButton()->click();
    // Checked without deliver(): the panel must be out of the way when the picker starts, or it
    // could be picked itself.
    EXPECT_EQ(dismissed, 2) << "the panel closes before the pick";
    EXPECT_EQ(picker.startedModes().size(), 1);
    // Ends the open pick, which adds nothing, so the two colours are still there to be cleared.
    picker.cancel();
    deliver();
    ASSERT_NE(again.clearButton(), nullptr);
    again.clearButton()->click();
    deliver();
    EXPECT_TRUE(again.showsEmptyState());
}

TEST_F(ColorPickerTest, thousands_of_stored_entries_give_the_panels_five_calculations_and_twelve_colours) {
    QJsonArray history;
    // One that does not decode is left out, the others kept.
    QJsonArray colours{QJsonObject{{QStringLiteral("red"), QStringLiteral("x")}}};
    for (int i = 0; i < 5000; ++i) {
        history.append(CalculatorHistoryEntry{QUuid::createUuid(), QStringLiteral("%1 + 1").arg(i), double(i + 1)}.toJson());
        colours.append(PickedColor{(i % 256) / 255.0, 0.5, 0.25}.toJson());
    }
    // Written to the domain directly and before a panel opens the stores, so the limits of five
    // and twelve have to be applied on loading and not just on recording.
    SettingsStore::domain()->setValue(QStringLiteral("builtInWidget.") + instanceId + QStringLiteral(".history"),
                                      *StoredJsonWriter::write(history));
    SettingsStore::domain()->setValue(QStringLiteral("builtInWidget.colorPicker.recents"),
                                      *StoredJsonWriter::write(colours));
    CalculatorPanel calculator(CalculatorWidget::history(instanceId));
    EXPECT_EQ(calculator.historyRows().size(), 5);
    ASSERT_EQ(CalculatorWidget::history(instanceId)->value().size(), 5u);
    // The list is taken from its front, where the newest entries stand, so the one with index 0
    // comes first.
    EXPECT_EQ(CalculatorWidget::history(instanceId)->value().front().expression, QStringLiteral("0 + 1"));
    // This panel hides the fixture's screen picker of the same name for the rest of the test.
    ColorPickerPanel picker(PickedColorFormat::hex, [] {});
    EXPECT_EQ(picker.recentButtons().size(), 12);
    ASSERT_EQ(ColorPickerRecents::store()->value().size(), 12u);
    // The first colour that decodes, from index 0. The bad entry before it neither shows up nor
    // uses one of the twelve places.
    EXPECT_EQ(ColorPickerRecents::store()->value().front(), (PickedColor{0, 0.5, 0.25}));
}

} // namespace
} // namespace quayline
