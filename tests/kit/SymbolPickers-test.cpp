/*
 * Checks the two widgets that let a user choose a symbol, a labelled field and a bare button. Both
 * open the same kind of picker sheet, and the tests reach through the widget to the sheet and its
 * grid to click as a user would. A choice goes back to the widget at once, while closing the sheet
 * only resets the flag that says it is showing. The last test renders both widgets in light and
 * dark.
 */
#include "kit/SettingsSymbolField.h"
#include "kit/SymbolPickerButton.h"
#include "kit/SymbolPickerSheet.h"

#include "support/AppearancePalettes.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsSheet.h"
#include "tunewell/SettingsSymbolPicker.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::Appearance;

// The cell's rectangle is used in the grid's own coordinates, so the click goes to the grid and
// not to the picker. A name without a cell fails here, but leaves only this helper.
void clickSymbol(tunewell::SettingsSymbolPicker& picker, const QString& name) {
    const QRect cell = picker.cellRect(name);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(&picker.grid(), Qt::LeftButton, {}, cell.center());
}

// Finds the button by its title at any depth below the sheet, and returns null if there is none.
QPushButton* doneButton(tunewell::SettingsSheet& sheet) {
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Done")) return button;
    return nullptr;
}

// The symbol a field is given, the name it must show and whether a picture tile goes with it.
struct FieldCase {
    const char* name;
    const char* symbol;
    const char* shown;
    bool tile;
};

class SettingsSymbolFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(SettingsSymbolFieldTest, shows_the_name_or_none_and_a_tile_only_for_a_symbol) {
    SettingsSymbolField field(QLatin1String(GetParam().symbol), QStringLiteral("Icon"));
    EXPECT_EQ(field.shownName(), QLatin1String(GetParam().shown));
    EXPECT_EQ(field.showsTile(), GetParam().tile);
}

// An empty symbol reads "None", and an unknown name is shown as it stands. Neither has a tile.
INSTANTIATE_TEST_SUITE_P(Symbols, SettingsSymbolFieldTest,
                         testing::Values(FieldCase{"empty", "", "None", false},
                                         FieldCase{"symbol", "globe", "globe", true},
                                         FieldCase{"not_a_symbol", "not.a.symbol", "not.a.symbol", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class SymbolPickerSheetTest : public testing::Test {
protected:
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    void showWindow() {
        window.resize(420, 200);
        window.show();
        QCoreApplication::processEvents();
    }
};

TEST_F(SymbolPickerSheetTest, the_field_edits_its_symbol_live_until_done_closes_the_sheet) {
    auto* field = new SettingsSymbolField(QString(), QStringLiteral("Icon"));
    column->addWidget(field);
    showWindow();
    // The spies are attached before the first click, so that the opening of the sheet is counted
    // too.
    QSignalSpy symbols(field, &SettingsSymbolField::symbolChanged);
    QSignalSpy showing(field, &SettingsSymbolField::showingPickerChanged);

    QTest::mouseClick(&field->changeButton(), Qt::LeftButton);
    ASSERT_TRUE(field->showingPicker());
    tunewell::SettingsSheet* sheet = field->pickerSheet().sheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(test::waitUntil([&] { return sheet->isVisible(); }));
    EXPECT_EQ(sheet->title(), QStringLiteral("Choose Symbol"));

    clickSymbol(*field->pickerSheet().picker(), QStringLiteral("star.fill"));
    clickSymbol(*field->pickerSheet().picker(), QStringLiteral("globe"));
    EXPECT_EQ(field->symbol(), QStringLiteral("globe"));
    EXPECT_EQ(field->shownName(), QStringLiteral("globe"));
    EXPECT_TRUE(field->showsTile());
    // One signal for each choice, sent before Done is clicked. The field does not wait for the
    // sheet to close.
    EXPECT_EQ(symbols.count(), 2);
    EXPECT_TRUE(sheet->isVisible()); // choosing leaves the sheet open

    QTest::mouseClick(doneButton(*sheet), Qt::LeftButton);
    EXPECT_FALSE(field->showingPicker());
    EXPECT_FALSE(sheet->isVisible());
    // One change when the sheet opened and one when it closed.
    EXPECT_EQ(showing.count(), 2);
    EXPECT_EQ(field->symbol(), QStringLiteral("globe")); // no cancel
}

TEST_F(SymbolPickerSheetTest, the_button_opens_the_same_sheet_and_escape_clears_its_flag) {
    auto* button = new SymbolPickerButton(QStringLiteral("not.a.symbol"));
    column->addWidget(button);
    showWindow();
    // A name with no picture leaves the icon null, and the text takes its place. After a real
    // symbol is chosen below it is the other way round.
    EXPECT_TRUE(button->icon().isNull()); // the name alone
    EXPECT_EQ(button->text(), QStringLiteral("not.a.symbol"));

    QTest::mouseClick(button, Qt::LeftButton);
    tunewell::SettingsSheet* sheet = button->pickerSheet().sheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(test::waitUntil([&] { return sheet->isVisible(); }));
    clickSymbol(*button->pickerSheet().picker(), QStringLiteral("folder.fill"));
    EXPECT_EQ(button->symbol(), QStringLiteral("folder.fill"));
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->text(), QString()) << "a symbol shows its picture, not its catalogue name";

    // Escape closes the sheet from inside, so the button's flag must follow. The symbol already
    // chosen stays, as Escape undoes nothing.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(button->showingPicker());
    EXPECT_EQ(button->symbol(), QStringLiteral("folder.fill"));
    // It opens again.
    button->setShowingPicker(true);
    // The sheet is asked for again, since the earlier pointer need not be the sheet that is now
    // shown.
    ASSERT_TRUE(button->pickerSheet().sheet());
    EXPECT_TRUE(test::waitUntil([&] { return button->pickerSheet().sheet()->isVisible(); }));
    // Closes the sheet through the flag, before the window that holds the button goes away.
    button->setShowingPicker(false);
}

class SymbolPickerRenderTest : public testing::TestWithParam<Appearance> {};

TEST_P(SymbolPickerRenderTest, field_and_button_in_each_appearance) {
    QWidget page;
    page.setPalette(test::appearancePalette(GetParam()));
    auto* column = new QVBoxLayout(&page);
    column->addWidget(new SettingsSymbolField(QStringLiteral("globe"), QStringLiteral("Link icon")));
    column->addWidget(new SettingsSymbolField(QString(), QStringLiteral("Shelf icon")));
    column->addWidget(new SymbolPickerButton(QStringLiteral("star.fill")));
    page.resize(360, 200);
    page.show();
    QCoreApplication::processEvents();
    // Nothing is compared here: the test renders the page and saves a picture for each appearance,
    // to be looked at.
    test::renderOnWindow(page).save(
        QStringLiteral("settings-symbol-fields-%1.png").arg(test::appearanceName(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Appearances, SymbolPickerRenderTest, testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return std::string(test::appearanceName(info.param)); });

} // namespace
} // namespace quayline
