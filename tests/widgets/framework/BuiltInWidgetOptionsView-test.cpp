/*
 * Checks the settings page that builds one control for each option a module declares and writes
 * edits back through a binding to the whole widget instance. A table of cases drives each kind of
 * control as a user would and compares the stored value. The other tests cover options that appear
 * and disappear, defaults, footnotes, values of the wrong form and refreshing. The edited instance
 * lives in the test, so what the page stored and how often it wrote can be read directly.
 */
#include "widgets/framework/BuiltInWidgetOptionsView.h"

#include "TestWidgetModule.h"
#include "kit/Dialogs.h"
#include "platform/DesktopEntries.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsListAddButton.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsSlider.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"
#include "widgets/framework/BuiltInWidgetAppListEditor.h"
#include "widgets/framework/BuiltInWidgetFolderPicker.h"
#include "widgets/framework/BuiltInWidgetTextListEditor.h"
#include "widgets/framework/BuiltInWidgetTimeZoneListEditor.h"
#include "widgets/framework/WidgetOptionValues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace quayline {
namespace {

// The instance a settings page edits, with a count of the writes that reached it.
struct EditedInstance {
    // The type id matches that of the module most tests use; the clock test replaces the whole
    // instance.
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("test"));
    int writes = 0;

    // Reads hand out a copy and writes replace the whole instance. Both functions capture this
    // object, so it must outlive the view that holds the binding.
    WidgetBinding<WidgetInstance> binding() {
        return {[this] { return instance; },
                [this](const WidgetInstance& changed) {
                    instance = changed;
                    ++writes;
                }};
    }
};

// Builds a descriptor whose title follows from its key. Leaving out the last argument gives an
// option with no condition on being shown.
WidgetOptionDescriptor option(const QString& key, WidgetOptionDescriptor::Kind kind,
                              std::optional<QString> footnote = std::nullopt,
                              std::function<bool(const WidgetOptionValues&)> isVisible = {}) {
    return {key, key + QStringLiteral(" title"), std::move(kind), std::move(footnote), std::move(isVisible)};
}

// One option kind, an edit of its control, and the value that edit must leave in the instance. The
// edit casts the control to a concrete class without a check, so it has to match the control the
// view builds for that kind.
struct KindCase {
    const char* name;
    WidgetOptionDescriptor::Kind kind;
    // Edits the control as the user does.
    std::function<void(QWidget& control)> edit;
    WidgetOptionValue stored;
};

class OptionKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(OptionKindTest, an_edit_writes_the_whole_instance_with_the_option_in_the_form_of_its_kind) {
    const KindCase& row = GetParam();
    TestWidgetModule module(QStringLiteral("test"), {option(QStringLiteral("value"), row.kind)});
    EditedInstance edited;
    // An option the module does not declare. It would be lost if the view wrote back only the
    // options it knows.
    edited.instance.options[QStringLiteral("other")] = WidgetOptionValue::fromNumber(7);
    BuiltInWidgetOptionEditorServices services;
    // "Add Apps" is answered with the calculator's desktop entry.
    QTemporaryDir applications;
    QFile calculator(applications.filePath(QStringLiteral("org.gnome.Calculator.desktop")));
    ASSERT_TRUE(calculator.open(QIODevice::WriteOnly));
    calculator.write("[Desktop Entry]\nType=Application\nName=Calculator\nExec=true\n");
    // Closing flushes the text to disk before the entries are read from the folder.
    calculator.close();
    const platform::DesktopEntries entries({applications.path()});
    services.desktopEntries = &entries;
    // Installed for every row, though only the apps row opens this chooser. It answers inside the
    // call, so no event loop has to run.
    Dialogs::setDesktopEntriesPanel(
        [&](const Dialogs::DesktopEntriesRequest&, std::function<void(const QStringList&)> answer) {
            answer({calculator.fileName()});
        });
    // Accepts the dialog with /tmp selected, the path the folder row expects to find stored.
    services.runPanel = [](QFileDialog& panel) {
        panel.setDirectory(QStringLiteral("/tmp"));
        panel.selectFile(QStringLiteral("/tmp"));
        return 1;
    };
    // No value is stored under the option's key yet, so the control starts from the default in its
    // descriptor.
    BuiltInWidgetOptionsView view(module, edited.binding(), true, services);
    view.show();
    QWidget* control = view.control(QStringLiteral("value"));
    ASSERT_NE(control, nullptr);

    row.edit(*control);

    // A single edit may write more than once, for instance with each typed key, so only a lower
    // bound is checked.
    EXPECT_GE(edited.writes, 1);
    ASSERT_TRUE(edited.instance.options.count(QStringLiteral("value")));
    EXPECT_EQ(edited.instance.options.at(QStringLiteral("value")), row.stored);
    // The rest of the instance is written back as it was.
    EXPECT_EQ(edited.instance.options.at(QStringLiteral("other")), WidgetOptionValue::fromNumber(7));
    EXPECT_EQ(edited.instance.typeId, QStringLiteral("test"));
    // The hook refers to locals of this test and outlasts it, so it is emptied before they go.
    Dialogs::setDesktopEntriesPanel({});
}

// The list rows show that an edit builds on the default: "Read" stays in front of the added "Run",
// and Nautilus in front of the calculator. The other rows end on a value different from their
// default, so a control that wrote nothing new would fail.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OptionKindTest,
    testing::Values(
        KindCase{"toggle", WidgetOptionDescriptor::Toggle{false},
                 [](QWidget& control) { static_cast<tunewell::SettingsToggle&>(control).click(); },
                 WidgetOptionValue::fromBool(true)},
        KindCase{"choice",
                 WidgetOptionDescriptor::Choice{
                     {{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("B")}},
                     QStringLiteral("a")},
                 [](QWidget& control) { static_cast<tunewell::SettingsPicker&>(control).choose(QStringLiteral("b")); },
                 WidgetOptionValue::fromString(QStringLiteral("b"))},
        KindCase{"number", WidgetOptionDescriptor::Number{0, 100, 5, 20, QString()},
                 [](QWidget& control) { static_cast<tunewell::SettingsSlider&>(control).slideTo(55); },
                 WidgetOptionValue::fromNumber(55)},
        KindCase{"text", WidgetOptionDescriptor::Text{QStringLiteral("Name"), QString()},
                 [](QWidget& control) {
                     // The keys go to the line edit inside the control, since the wrapper is not
                     // what takes the text.
                     QTest::keyClicks(static_cast<tunewell::SettingsTextField&>(control).field(), QStringLiteral("Hi"));
                 },
                 WidgetOptionValue::fromString(QStringLiteral("Hi"))},
        KindCase{"textList", WidgetOptionDescriptor::TextList{QStringLiteral("Task"), {QStringLiteral("Read")}},
                 [](QWidget& control) {
                     auto& editor = static_cast<BuiltInWidgetTextListEditor&>(control);
                     // The default "Read" fills row 0, so the added row, the one to type into, is
                     // row 1.
                     editor.addButton()->click();
                     QTest::keyClicks(editor.field(1), QStringLiteral("Run"));
                 },
                 WidgetOptionValue::fromStrings({QStringLiteral("Read"), QStringLiteral("Run")})},
        KindCase{"apps", WidgetOptionDescriptor::Apps{{QStringLiteral("org.gnome.Nautilus")}},
                 [](QWidget& control) { static_cast<BuiltInWidgetAppListEditor&>(control).addButton()->click(); },
                 WidgetOptionValue::fromStrings({QStringLiteral("org.gnome.Nautilus"),
                                                 QStringLiteral("org.gnome.Calculator")})},
        KindCase{"folder", WidgetOptionDescriptor::Folder{QString()},
                 [](QWidget& control) { static_cast<BuiltInWidgetFolderPicker&>(control).chooseButton()->click(); },
                 WidgetOptionValue::fromString(QStringLiteral("/tmp"))},
        KindCase{"timeZones", WidgetOptionDescriptor::TimeZones{{}},
                 [](QWidget& control) {
                     auto& editor = static_cast<BuiltInWidgetTimeZoneListEditor&>(control);
                     // The query is lower case with a space, while the stored value is the zone's
                     // identifier, America/New_York.
                     QTest::keyClicks(editor.queryField(), QStringLiteral("new york"));
                     // A failed assertion here leaves only this function, not the test. The test
                     // then goes on and fails on the value that was not stored.
                     ASSERT_NE(editor.resultButton(0), nullptr);
                     editor.resultButton(0)->click();
                 },
                 WidgetOptionValue::fromStrings({QStringLiteral("America/New_York")})}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(BuiltInWidgetOptionsViewTest, a_module_without_options_shows_the_note_only_when_asked) {
    TestWidgetModule module(QStringLiteral("plain"));
    EditedInstance edited;
    BuiltInWidgetOptionsView withNote(module, edited.binding(), true);
    ASSERT_NE(withNote.emptyState(), nullptr);
    EXPECT_EQ(withNote.emptyState()->text(), QStringLiteral("No additional options"));
    BuiltInWidgetOptionsView without(module, edited.binding(), false);
    EXPECT_EQ(without.emptyState(), nullptr);
    // Without the note the view holds no child widgets at all, not just hidden ones.
    EXPECT_TRUE(without.findChildren<QWidget*>().isEmpty());
}

TEST(BuiltInWidgetOptionsViewTest, an_option_that_does_not_apply_takes_no_room_until_another_edit_makes_it_apply) {
    // A missing value and one that is not a boolean both count as off, so the dependent option
    // starts hidden.
    const auto detailed = [](const WidgetOptionValues& values) {
        const auto value = values.value(QStringLiteral("detailed"));
        return value && value->boolValue().value_or(false);
    };
    TestWidgetModule module(QStringLiteral("test"),
                            {option(QStringLiteral("detailed"), WidgetOptionDescriptor::Toggle{false}),
                             option(QStringLiteral("lines"), WidgetOptionDescriptor::Number{1, 5, 1, 2, QString()},
                                    QStringLiteral("How many lines"), detailed),
                             option(QStringLiteral("label"), WidgetOptionDescriptor::Text{QString(), QString()})});
    EditedInstance edited;
    BuiltInWidgetOptionsView view(module, edited.binding(), true);
    view.resize(400, 400);
    view.show();
    // A child of a window that was never shown is not visible in any case, so the checks for
    // hidden parts mean something only once the window is up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(view.showsOption(QStringLiteral("lines")));
    EXPECT_FALSE(view.footnote(QStringLiteral("lines"))->isVisible());
    // Kept to show that the hidden option took no room: the label has to move down when the option
    // appears.
    const int labelTopBefore = view.control(QStringLiteral("label"))->y();

    static_cast<tunewell::SettingsToggle*>(view.control(QStringLiteral("detailed")))->click();

    EXPECT_TRUE(view.showsOption(QStringLiteral("lines")));
    // Layout work is posted as events, so they are run before positions are read.
    QApplication::processEvents();
    QWidget* lines = view.control(QStringLiteral("lines"));
    QWidget* label = view.control(QStringLiteral("label"));
    // Shown at its place in declaration order, its note 8 points below it.
    EXPECT_GT(lines->y(), view.control(QStringLiteral("detailed"))->y());
    EXPECT_GT(label->y(), labelTopBefore);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the 1. A control at y 40 with height 30 has bottom 69, and its note starts at 78.
    EXPECT_EQ(view.footnote(QStringLiteral("lines"))->y(), lines->geometry().bottom() + 1 + 8);
}

TEST(BuiltInWidgetOptionsViewTest, number_format_doubles_the_percent_signs_of_the_unit) {
    EXPECT_EQ(BuiltInWidgetOptionsView::numberFormat(QString()), QStringLiteral("%.0f"));
    // The result is a printf format, where a single percent sign would start a new conversion.
    // With the value 50 it prints "50 %". An empty unit adds neither a sign nor a space.
    EXPECT_EQ(BuiltInWidgetOptionsView::numberFormat(QStringLiteral("%")), QStringLiteral("%.0f %%"));
    TestWidgetModule module(
        QStringLiteral("test"),
        {option(QStringLiteral("level"), WidgetOptionDescriptor::Number{0, 100, 10, 50, QStringLiteral("%")}),
         option(QStringLiteral("count"), WidgetOptionDescriptor::Number{0, 10, 1, 3, QString()})});
    EditedInstance edited;
    BuiltInWidgetOptionsView view(module, edited.binding(), true);
    EXPECT_EQ(static_cast<tunewell::SettingsSlider*>(view.control(QStringLiteral("level")))->valueText(),
              QStringLiteral("50 %"));
    EXPECT_EQ(static_cast<tunewell::SettingsSlider*>(view.control(QStringLiteral("count")))->valueText(),
              QStringLiteral("3"));
}

TEST(BuiltInWidgetOptionsViewTest, a_value_of_another_form_shows_neutral_and_the_first_edit_replaces_it) {
    TestWidgetModule module(QStringLiteral("test"),
                            {option(QStringLiteral("on"), WidgetOptionDescriptor::Toggle{true})});
    EditedInstance edited;
    // A number under a toggle whose default is on. The control shows off, so it neither reads 1 as
    // true nor falls back to the default.
    edited.instance.options[QStringLiteral("on")] = WidgetOptionValue::fromNumber(1);
    BuiltInWidgetOptionsView view(module, edited.binding(), true);
    auto* toggle = static_cast<tunewell::SettingsToggle*>(view.control(QStringLiteral("on")));
    EXPECT_FALSE(toggle->isChecked());
    // Showing the mismatched value must not repair it in the store; only the click below writes.
    EXPECT_EQ(edited.writes, 0);
    toggle->click();
    EXPECT_EQ(edited.instance.options.at(QStringLiteral("on")), WidgetOptionValue::fromBool(true));
}

TEST(BuiltInWidgetOptionsViewTest, a_choice_shows_its_default_and_keeps_its_footnote_in_the_picker) {
    TestWidgetModule module(
        QStringLiteral("test"),
        {option(QStringLiteral("mode"),
                WidgetOptionDescriptor::Choice{
                    {{QStringLiteral("day"), QStringLiteral("Day")}, {QStringLiteral("week"), QStringLiteral("Week")}},
                    QStringLiteral("week")},
                QStringLiteral("Choice note")),
         option(QStringLiteral("on"), WidgetOptionDescriptor::Toggle{false}, QStringLiteral("Toggle note"))});
    EditedInstance edited;
    BuiltInWidgetOptionsView view(module, edited.binding(), true);
    auto* picker = static_cast<tunewell::SettingsPicker*>(view.control(QStringLiteral("mode")));
    // The default is the second choice, so a picker that simply selected its first entry would
    // fail.
    EXPECT_EQ(picker->selection().toString(), QStringLiteral("week"));
    EXPECT_EQ(picker->optionTexts(), (QStringList{QStringLiteral("Day"), QStringLiteral("Week")}));
    // The view makes no footnote label of its own for a choice, because the picker shows the note
    // inside itself. The toggle's note does belong to the view.
    EXPECT_EQ(view.footnote(QStringLiteral("mode")), nullptr);
    QStringList pickerTexts;
    for (const QLabel* label : picker->findChildren<QLabel*>())
        pickerTexts << label->text();
    EXPECT_TRUE(pickerTexts.contains(QStringLiteral("Choice note")));
    ASSERT_NE(view.footnote(QStringLiteral("on")), nullptr);
    EXPECT_EQ(view.footnote(QStringLiteral("on"))->text(), QStringLiteral("Toggle note"));
    // Defaults are only displayed; building the page stores nothing.
    EXPECT_EQ(edited.writes, 0);
}

TEST(BuiltInWidgetOptionsViewTest, shows_the_stored_options_of_a_clock_not_its_legacy_settings) {
    test::TemporarySettingsStore settings;
    TestWidgetModule module(QStringLiteral("clock"),
                            {option(QStringLiteral("use24Hour"), WidgetOptionDescriptor::Toggle{false})});
    EditedInstance edited;
    edited.instance = WidgetInstance::make(QStringLiteral("clock"));
    ClockSettings clock;
    clock.use24Hour = true;
    // The legacy settings say on while the options map has no entry. The toggle must show the
    // descriptor's default, off, so a fallback to the legacy value would be caught.
    edited.instance.builtInSettings = BuiltInWidgetSettings(clock);
    BuiltInWidgetOptionsView view(module, edited.binding(), true);
    EXPECT_FALSE(static_cast<tunewell::SettingsToggle*>(view.control(QStringLiteral("use24Hour")))->isChecked());
}

TEST(BuiltInWidgetOptionsViewTest, refresh_shows_changes_made_elsewhere) {
    TestWidgetModule module(QStringLiteral("test"),
                            {option(QStringLiteral("label"), WidgetOptionDescriptor::Text{QString(), QString()})});
    EditedInstance edited;
    BuiltInWidgetOptionsView view(module, edited.binding(), true);
    // Changes the instance directly and not through the binding, so the view learns of it only
    // when refresh reads the instance again.
    edited.instance.options[QStringLiteral("label")] = WidgetOptionValue::fromString(QStringLiteral("Desk"));
    view.refresh();
    EXPECT_EQ(static_cast<tunewell::SettingsTextField*>(view.control(QStringLiteral("label")))->text(),
              QStringLiteral("Desk"));
}

} // namespace
} // namespace quayline
