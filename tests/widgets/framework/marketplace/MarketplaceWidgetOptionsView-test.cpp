/*
 * Drives the options view and the table editor through their real child controls, then judges each
 * edit by what lands in the settings domain and by what the plug-in reads back. One fixture
 * installs a probe bundle and builds the view from its provider; the other builds the table editor
 * directly, with two columns made by hand over a temporary store. A table is kept as JSON text
 * under the widget's key, so the checks parse that text instead of asking the editor. Writes are
 * counted by listening to the domain's change signal, which has to start before the edit being
 * counted.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetOptionsView.h"

#include "MarketplaceBundles.h"
#include "tunewell/SettingsListAddButton.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsSlider.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"
#include "widgets/framework/marketplace/MarketplaceWidgetTableEditor.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace quayline {
namespace {

using sdk::WidgetTableColumn;

// Must equal the id of the SettingsProbe bundle that the fixture installs: it both finds the
// provider and forms the stored keys that the tests inspect.
const QString probeId = QStringLiteral("com.vovudidazov.test.settings");

// An empty optional means that nothing is stored, which is how the tests tell a value shown as a
// default from one that was written.
std::optional<platform::PlistValue> stored(const QString& widgetId, const QString& key) {
    return SettingsStore::domain()->persistentValue(sdk::WidgetDefaults::storedKey(key, widgetId));
}

// A missing key, a value that is not text, text that does not parse and JSON that is no array all
// come back as an empty array. To tell a table whose rows were all deleted from one that was not
// stored, compare the raw text with "[]" through stored() instead.
QJsonArray storedTable(const QString& widgetId, const QString& key) {
    const std::optional<platform::PlistValue> text = stored(widgetId, key);
    if (!text || !text->toString()) return {};
    return QJsonDocument::fromJson(text->toString()->toUtf8()).array();
}

// How many times the key was written with a new value.
class StoredKeyWrites {
public:
    // Counting starts here, as the spy records no signal sent before it connects. Create it after
    // any setup writes and before the edits under test.
    StoredKeyWrites(const QString& widgetId, const QString& key)
        : m_key(sdk::WidgetDefaults::storedKey(key, widgetId))
        , m_spy(SettingsStore::domain(), &platform::PreferencesDomain::valueChanged) {}
    int count() const {
        int writes = 0;
        // The signal's first argument is the changed key. The comparison adds 1 for this key and 0
        // for another, so writes to other settings in the shared domain do not disturb the count.
        for (const QList<QVariant>& change : m_spy)
            writes += change.at(0).toString() == m_key;
        return writes;
    }

private:
    QString m_key;
    QSignalSpy m_spy;
};

class MarketplaceWidgetOptionsViewTest : public test::MarketplaceFixture {
protected:
    // The order matters: the bundle has to be in place before loadAll(), and the provider is
    // looked up among what was loaded. A fatal failure here keeps the test body from running with
    // a null provider.
    void SetUp() override {
        ASSERT_FALSE(install(QStringLiteral("SettingsProbe")).isEmpty());
        marketplace.loadAll();
        provider = marketplace.provider(probeId);
        ASSERT_NE(provider, nullptr);
    }
    // What the plug-in's own code reads of its settings through WidgetDefaults.
    QString readByPlugin() const {
        // A new panel is built for each call, so the text reflects the settings at that moment. If
        // the panel is not a label the result is a null string, which matches none of the expected
        // texts.
        std::unique_ptr<QWidget> panel(provider->panelView({}));
        auto* label = qobject_cast<QLabel*>(panel.get());
        return label ? label->text() : QString();
    }
    // Looks at the key prefix and not at one widget's id, so a write for a wrong widget would be
    // noticed too.
    bool anyWidgetSettingStored() const {
        for (const auto& [key, value] : SettingsStore::domain()->persistentSnapshot())
            if (key.startsWith(QStringLiteral("widget."))) return true;
        return false;
    }

    sdk::QuaylineWidgetProvider* provider = nullptr;
};

TEST_F(MarketplaceWidgetOptionsViewTest, a_plugin_reads_its_defaults_until_the_view_stores_values_and_then_those) {
    // The fields are showSeconds, unit, size, greeting and the cities as name/zone. Greeting is
    // empty between the two bars: the "Hello" checked further down is the field's placeholder, not
    // a value the plug-in reads.
    EXPECT_EQ(readByPlugin(), QStringLiteral("true|Celsius|40||Oslo/CET"));
    MarketplaceWidgetOptionsView view(*provider);
    view.resize(700, 600);
    view.show();
    EXPECT_FALSE(anyWidgetSettingStored()) << "showing the view stores nothing";
    const auto toggles = view.findChildren<tunewell::SettingsToggle*>();
    const auto pickers = view.findChildren<tunewell::SettingsPicker*>();
    const auto sliders = view.findChildren<tunewell::SettingsSlider*>();
    const auto fields = view.findChildren<tunewell::SettingsTextField*>();
    const auto tables = view.findChildren<MarketplaceWidgetTableEditor*>();
    // The total of five, with the next line's one of each of the four simple controls, leaves
    // exactly one table editor.
    ASSERT_EQ(toggles.size() + pickers.size() + sliders.size() + fields.size() + tables.size(), 5);
    ASSERT_TRUE(toggles.size() == 1 && pickers.size() == 1 && sliders.size() == 1 && fields.size() == 1);
    EXPECT_TRUE(toggles[0]->isChecked());
    EXPECT_EQ(pickers[0]->selection(), QStringLiteral("Celsius"));
    EXPECT_EQ(pickers[0]->optionTexts(), (QStringList{QStringLiteral("Celsius"), QStringLiteral("Fahrenheit")}));
    EXPECT_EQ(sliders[0]->value(), 40);
    EXPECT_EQ(fields[0]->field()->placeholderText(), QStringLiteral("Hello"));
    // A plug-in's texts are shown as they are.
    const auto labels = view.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel* label) { return label->text() == "Show <b>seconds</b>"; }));
    // QLabel's default format guesses whether a text is rich, so "<b>" would turn into bold type.
    // Each label whose text has a "<" must therefore be set to plain text.
    for (const QLabel* label : view.findChildren<QLabel*>())
        if (label->text().contains(QLatin1Char('<'))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }

    toggles[0]->click();
    pickers[0]->choose(QStringLiteral("Fahrenheit"));
    // Half a step shows that the value is stored as the slider gives it: 33.5 arrives in the store
    // and at the plug-in without rounding.
    sliders[0]->slideTo(33.5);
    QTest::keyClicks(fields[0]->field(), QStringLiteral("Hi!"));
    ASSERT_EQ(tables.size(), 1);
    // The cell starts with the default "Oslo". Without clearing it the typed keys would be
    // appended and give "OsloRome".
    tables[0]->textCell(0, 0)->setText(QString());
    QTest::keyClicks(tables[0]->textCell(0, 0), QStringLiteral("Rome"));
    // The zone was not touched, yet it is stored: an edit writes the whole table, so "CET" from
    // the default row comes along with the new name.
    EXPECT_EQ(storedTable(probeId, QStringLiteral("cities")),
              QJsonArray({QJsonObject{{"name", "Rome"}, {"zone", "CET"}}}));

    EXPECT_EQ(stored(probeId, QStringLiteral("showSeconds")), platform::PlistValue(false));
    EXPECT_EQ(stored(probeId, QStringLiteral("size")), platform::PlistValue(33.5));
    EXPECT_EQ(readByPlugin(), QStringLiteral("false|Fahrenheit|33.5|Hi!|Rome/CET"));

    // Every instance of the widget shares the values: a second view shows them.
    MarketplaceWidgetOptionsView other(*provider);
    EXPECT_FALSE(other.findChildren<tunewell::SettingsToggle*>()[0]->isChecked());
    EXPECT_EQ(other.findChildren<tunewell::SettingsPicker*>()[0]->selection(), QStringLiteral("Fahrenheit"));
    EXPECT_EQ(other.findChildren<tunewell::SettingsTextField*>()[0]->text(), QStringLiteral("Hi!"));
    EXPECT_EQ(other.findChildren<MarketplaceWidgetTableEditor*>()[0]->rows().size(), 1);
}

TEST_F(MarketplaceWidgetOptionsViewTest, every_keystroke_and_slider_step_stores_once_and_the_slider_shows_no_decimals) {
    MarketplaceWidgetOptionsView view(*provider);
    view.show();
    // Both counters are made after the view is shown, so they see just the edits below.
    StoredKeyWrites greeting(probeId, QStringLiteral("greeting"));
    StoredKeyWrites size(probeId, QStringLiteral("size"));
    auto* slider = view.findChildren<tunewell::SettingsSlider*>()[0];

    QTest::keyClicks(view.findChildren<tunewell::SettingsTextField*>()[0]->field(), QStringLiteral("abc"));
    slider->slideTo(12.5);
    slider->slideTo(13.5);

    // Typing "abc" passes through "a", "ab" and "abc": three different values, three writes.
    EXPECT_EQ(greeting.count(), 3);
    EXPECT_EQ(stored(probeId, QStringLiteral("greeting")), platform::PlistValue(QStringLiteral("abc")));
    EXPECT_EQ(size.count(), 2);
    // The stored size keeps its half while the text beside the slider has no decimal point.
    // Checking for a leading "1" accepts 13.5 shown either as 13 or as 14.
    EXPECT_FALSE(slider->valueText().contains(QLatin1Char('.'))) << slider->valueText().toStdString();
    EXPECT_TRUE(slider->valueText().startsWith(QStringLiteral("1"))) << slider->valueText().toStdString();
}

TEST_F(MarketplaceWidgetOptionsViewTest, values_stored_with_another_type_read_as_the_default) {
    // Four values of a type other than the declared one. The size 7 differs from its default of
    // 40, so seeing 7 below proves that a whole number is accepted there, while the 3 under unit
    // falls back to Celsius. Greeting is left unset and stays empty.
    SettingsStore::domain()->setValue(sdk::WidgetDefaults::storedKey(QStringLiteral("showSeconds"), probeId), 1);
    SettingsStore::domain()->setValue(sdk::WidgetDefaults::storedKey(QStringLiteral("unit"), probeId), 3);
    SettingsStore::domain()->setValue(sdk::WidgetDefaults::storedKey(QStringLiteral("size"), probeId), 7);
    SettingsStore::domain()->setValue(sdk::WidgetDefaults::storedKey(QStringLiteral("cities"), probeId),
                                      QStringLiteral("{\"name\":\"Oslo\"}"));

    // 1 is a Bool and 7 a Double as settings read; a number is no text and an object no table.
    EXPECT_EQ(readByPlugin(), QStringLiteral("true|Celsius|7||Oslo/CET"));
}

TEST_F(MarketplaceWidgetOptionsViewTest, a_widget_reads_only_widget_settings_not_the_application_s_own) {
    // The key lacks the "widget." prefix of widget settings, so a request for it through the
    // widgets' own reading path must come back without the value.
    SettingsStore::domain()->setValue(QStringLiteral("dockProfiles"), QStringLiteral("private"));
    // The host is found by object name among the direct children of the application object, and
    // its method is called by name. A missing object or method fails an assertion, so the invalid
    // QVariant at the end can be read as a refusal and not as a call that did not happen.
    QObject* host = QCoreApplication::instance()->findChild<QObject*>(
        QLatin1String(sdk::WidgetDefaults::hostObjectName), Qt::FindDirectChildrenOnly);
    ASSERT_NE(host, nullptr);
    QVariant value;
    ASSERT_TRUE(QMetaObject::invokeMethod(host, "readString", Qt::DirectConnection, Q_RETURN_ARG(QVariant, value),
                                          Q_ARG(QString, QStringLiteral("dockProfiles"))));
    EXPECT_FALSE(value.isValid());
}

// Overrides nothing about settings, so the view gets what the base class declares, which the test
// below expects to be no settings at all.
struct EmptyProvider : sdk::QuaylineWidgetProvider {
    QString id() const override { return QStringLiteral("com.example.bare"); }
    QString name() const override { return QStringLiteral("Bare"); }
    QString iconSymbol() const override { return QStringLiteral("circle"); }
    void paintDockView(QPainter&, bool, double, double) override {}
};

TEST(MarketplaceWidgetOptionsViewEmptyTest, a_widget_without_settings_shows_only_no_additional_options) {
    // Declared before the view so that it is destroyed after it.
    test::TemporarySettingsStore settings;
    const EmptyProvider provider;
    MarketplaceWidgetOptionsView view(provider);

    // findChildren() searches the whole tree, so a count of one also rules out an empty container
    // or a leftover control around the label.
    const auto children = view.findChildren<QWidget*>();
    ASSERT_EQ(children.size(), 1);
    auto* label = qobject_cast<QLabel*>(children[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("No additional options"));
}

// The table editor on its own, over a text column that fills the row and a choice column.
class MarketplaceWidgetTableEditorTest : public ::testing::Test {
protected:
    // Rows passed in are shown but not stored; the store changes with the first edit. The last two
    // numbers are the width of a choice cell and of a delete button, and the editor is resized and
    // shown so that the layout gives its cells real widths to check.
    std::unique_ptr<MarketplaceWidgetTableEditor>
    editor(QList<MarketplaceWidgetTableEditor::Row> rows,
           QStringList options = {QStringLiteral("UTC"), QStringLiteral("CET")}, QString description = QString()) {
        // The position in this list is the column index used by the cell accessors: 0 is the text
        // column and 1 the choice column. The closing true marks the column that fills the row.
        const QList<WidgetTableColumn> columns{
            {QStringLiteral("name"),
             QStringLiteral("City"),
             WidgetTableColumn::Kind::text,
             QStringLiteral("Name"),
             {},
             true},
            {QStringLiteral("zone"), QStringLiteral("Zone"), WidgetTableColumn::Kind::choice, {}, options, false}};
        auto made =
            std::make_unique<MarketplaceWidgetTableEditor>(widgetId, QStringLiteral("cities"), QStringLiteral("Cities"),
                                                           description, columns, std::move(rows), 110, 24);
        made->resize(600, 300);
        made->show();
        return made;
    }
    // Tests that name their editor `table` hide this method and have to call it as this->table().
    QJsonArray table() const { return storedTable(widgetId, QStringLiteral("cities")); }

    test::TemporarySettingsStore settings;
    const QString widgetId = QStringLiteral("com.example.table");
};

TEST_F(MarketplaceWidgetTableEditorTest,
       add_row_stores_empty_text_and_the_first_option_and_delete_stores_an_empty_array) {
    auto table = editor({}, {QStringLiteral("UTC"), QStringLiteral("CET")}, QStringLiteral("Shown in order"));
    EXPECT_TRUE(table->columnHeader()->isHidden()) << "no column titles without rows";
    ASSERT_NE(table->descriptionLabel(), nullptr);
    EXPECT_FALSE(stored(widgetId, QStringLiteral("cities"))) << "nothing stored by showing it";

    table->addButton()->click();
    // Lets pending layout and deferred work finish before cells are looked up and measured.
    QCoreApplication::processEvents();

    EXPECT_FALSE(table->columnHeader()->isHidden());
    EXPECT_EQ(this->table(), QJsonArray({QJsonObject{{"name", ""}, {"zone", "UTC"}}}));
    ASSERT_NE(table->textCell(0, 0), nullptr);
    EXPECT_EQ(table->choiceCell(0, 1)->width(), 110);
    EXPECT_EQ(table->deleteButton(0)->width(), 24);
    EXPECT_GT(table->textCell(0, 0)->width(), 110) << "the filling column takes the rest";

    table->deleteButton(0)->click();
    QCoreApplication::processEvents();
    // Compares the raw text, because storedTable() would also give an empty array if the key had
    // been removed.
    EXPECT_EQ(stored(widgetId, QStringLiteral("cities")), platform::PlistValue(QStringLiteral("[]")));
    EXPECT_TRUE(table->columnHeader()->isHidden());
    EXPECT_EQ(table->deleteButton(0), nullptr);
}

TEST_F(MarketplaceWidgetTableEditorTest, each_keystroke_stores_the_table_and_keys_of_no_column_survive) {
    // The row has no zone and carries a key that belongs to neither column.
    auto table = editor({{{QStringLiteral("name"), QString()}, {QStringLiteral("extra"), QStringLiteral("kept")}}});
    EXPECT_EQ(table->descriptionLabel(), nullptr) << "no second header line for an empty description";
    // Without a stored zone the menu shows the first option, and nothing is stored for it.
    EXPECT_EQ(table->choiceCell(0, 1)->currentText(), QStringLiteral("UTC"));
    StoredKeyWrites writes(widgetId, QStringLiteral("cities"));

    QTest::keyClicks(table->textCell(0, 0), QStringLiteral("Ro"));

    // "R" and "Ro" make two writes. The menu shows UTC, but the stored row still has no zone,
    // since showing a fallback is not an edit.
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(this->table(), QJsonArray({QJsonObject{{"name", "Ro"}, {"extra", "kept"}}}));

    table->choiceCell(0, 1)->setCurrentIndex(1);
    // QComboBox sends activated() for a user's choice and not for setCurrentIndex(), so the test
    // sends the signal itself.
    Q_EMIT table->choiceCell(0, 1)->activated(1);
    EXPECT_EQ(this->table(), QJsonArray({QJsonObject{{"name", "Ro"}, {"extra", "kept"}, {"zone", "CET"}}}));
}

TEST_F(MarketplaceWidgetTableEditorTest, a_choice_without_options_is_empty_and_a_value_outside_the_options_stays) {
    auto bare = editor({}, {});
    bare->addRow();
    EXPECT_EQ(table(), QJsonArray({QJsonObject{{"name", ""}, {"zone", ""}}}));
    EXPECT_EQ(bare->choiceCell(0, 1)->count(), 0);

    auto kept =
        editor({{{QStringLiteral("name"), QStringLiteral("Oslo")}, {QStringLiteral("zone"), QStringLiteral("PST")}}});
    // "PST" is neither UTC nor CET, so nothing is selected. The keystroke that follows writes the
    // row again and must keep "PST" instead of replacing it with the first option.
    EXPECT_EQ(kept->choiceCell(0, 1)->currentIndex(), -1);
    QTest::keyClicks(kept->textCell(0, 0), QStringLiteral("!"));
    EXPECT_EQ(table(), QJsonArray({QJsonObject{{"name", "Oslo!"}, {"zone", "PST"}}}));
    kept->deleteRow(5);
    kept->deleteRow(-1);
    EXPECT_EQ(kept->rows().size(), 1) << "indices outside the table are ignored";
}

// Keys that no column has, on the edited row and on another, come back unchanged from every kind of edit.
struct UnknownKeysCase {
    // Becomes part of the test's name, for which GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    std::function<void(MarketplaceWidgetTableEditor&)> edit;
    QJsonArray expected;
};

class MarketplaceWidgetTableUnknownKeysTest : public MarketplaceWidgetTableEditorTest,
                                              public ::testing::WithParamInterface<UnknownKeysCase> {};

TEST_P(MarketplaceWidgetTableUnknownKeysTest, survive_the_edit) {
    // Each row has its own unknown key, so a mix-up between rows shows as well as a loss.
    auto table = editor({{{QStringLiteral("name"), QStringLiteral("Oslo")}, {QStringLiteral("extra"), "kept"}},
                         {{QStringLiteral("name"), QStringLiteral("Rome")}, {QStringLiteral("note"), "also"}}});
    GetParam().edit(*table);
    QCoreApplication::processEvents();
    EXPECT_EQ(this->table(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, MarketplaceWidgetTableUnknownKeysTest,
    ::testing::Values(
        UnknownKeysCase{"keystroke",
                        [](MarketplaceWidgetTableEditor& table) { QTest::keyClicks(table.textCell(0, 0), "!"); },
                        QJsonArray{QJsonObject{{"name", "Oslo!"}, {"extra", "kept"}},
                                   QJsonObject{{"name", "Rome"}, {"note", "also"}}}},
        UnknownKeysCase{"choice",
                        [](MarketplaceWidgetTableEditor& table) {
                            table.choiceCell(1, 1)->setCurrentIndex(1);
                            Q_EMIT table.choiceCell(1, 1)->activated(1);
                        },
                        QJsonArray{QJsonObject{{"name", "Oslo"}, {"extra", "kept"}},
                                   QJsonObject{{"name", "Rome"}, {"note", "also"}, {"zone", "CET"}}}},
        UnknownKeysCase{"add_row", [](MarketplaceWidgetTableEditor& table) { table.addButton()->click(); },
                        QJsonArray{QJsonObject{{"name", "Oslo"}, {"extra", "kept"}},
                                   QJsonObject{{"name", "Rome"}, {"note", "also"}},
                                   QJsonObject{{"name", ""}, {"zone", "UTC"}}}},
        UnknownKeysCase{"delete_the_other_row", [](MarketplaceWidgetTableEditor& table) { table.deleteButton(0)->click(); },
                        QJsonArray{QJsonObject{{"name", "Rome"}, {"note", "also"}}}},
        UnknownKeysCase{"edit_after_a_delete",
                        [](MarketplaceWidgetTableEditor& table) {
                            // Deleting the first row moves "Rome" to index 0. Events run before
                            // the cell is fetched, so that the typed key goes to the row that
                            // remains.
                            table.deleteButton(0)->click();
                            QCoreApplication::processEvents();
                            QTest::keyClicks(table.textCell(0, 0), "?");
                        },
                        QJsonArray{QJsonObject{{"name", "Rome?"}, {"note", "also"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
