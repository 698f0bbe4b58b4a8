// Each built-in widget's name typed into the settings window's search finds the Stacks row: the catalogue is given
// the registry's terms as the window gives them, and filtered as the window filters it. A process of its own, since
// the catalogue is built once per run.

#include "settingswindow/search/SettingsSearchCatalog.h"

#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsSearch.h"
#include "widgets/appdata/MailWidget.h"
#include "widgets/appdata/QuickContactsWidget.h"
#include "widgets/appdata/QuickTogglesWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/tools/CalculatorWidget.h"
#include "widgets/tools/ColorPickerWidget.h"
#include "widgets/tools/ConverterWidget.h"
#include "widgets/tools/EmojiWidget.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The widgets registered as the program registers them, and the catalogue built from the registry.
const SettingsSearchCatalog::Items& catalogue() {
    static const bool given = [] {
        BuiltInWidgetRegistry::clearShared();
        static const MailWidget mail;
        static const QuickContactsWidget contacts;
        static const QuickTogglesWidget toggles;
        static const CalculatorWidget calculator;
        static const ConverterWidget converter;
        static const ColorPickerWidget picker;
        static const EmojiWidget emoji;
        for (const BuiltInWidgetModule* module : std::initializer_list<const BuiltInWidgetModule*>{
                 &mail, &contacts, &toggles, &calculator, &converter, &picker, &emoji})
            BuiltInWidgetRegistry::registerSharedModule(*module);
        SettingsSearchCatalog::setWidgetSearchTerms(BuiltInWidgetRegistry::shared().searchTerms());
        SettingsSearchCatalog::setWidgetOptionRows(
            SettingsSearchCatalog::widgetOptionRowsOf(BuiltInWidgetRegistry::shared()));
        return true;
    }();
    (void)given;
    return SettingsSearchCatalog::items();
}

class WidgetNameSearchTest : public ::testing::TestWithParam<const char*> {
protected:
    test::TemporarySettingsStore store;
};

TEST_P(WidgetNameSearchTest, finds_the_stacks_row) {
    platform::sim::SimDesktop desktop;
    SettingsSearchCatalog::setPlatform(&desktop.platform());
    tunewell::SettingsSearchEngine engine(catalogue(), &SettingsSearchCatalog::isAvailable);
    engine.setQuery(QString::fromUtf8(GetParam()));
    engine.update();
    QStringList found;
    for (const tunewell::SettingsSearchResult& result : engine.results())
        found << result.item.id;
    EXPECT_TRUE(found.contains(QStringLiteral("widgets.widgetStacks"))) << found.join(u' ').toStdString();
    SettingsSearchCatalog::setPlatform(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetNameSearchTest,
                         ::testing::Values("Mail", "Quick Contacts", "Quick Toggles", "Calculator", "Unit Converter",
                                           "Color Picker", "Emoji"),
                         [](const auto& info) {
                             std::string name(info.param);
                             std::erase(name, ' ');
                             return name;
                         });

} // namespace
} // namespace quayline
