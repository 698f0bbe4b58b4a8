/*
 * Checks the options of the show desktop widget against a widget instance held by the fixture. The
 * pane reads and writes that instance through a binding, so a symbol set on the picker can be
 * compared at once with the stored settings.
 */
#include "settingswindow/pages/ShowDesktopWidgetOptions.h"

#include "kit/SymbolPickerButton.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsToggle.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

class ShowDesktopWidgetOptionsTest : public testing::Test {
protected:
    // Both functions capture the fixture, so the pane has to be gone before it; the tests keep
    // their panes as locals.
    WidgetBinding<WidgetInstance> binding() {
        return {[this] { return instance; }, [this](const WidgetInstance& changed) { instance = changed; }};
    }
    // Empty both when nothing is stored and when the settings belong to another kind of widget.
    std::optional<ShowDesktopSettings> stored() const {
        const auto* settings = instance.builtInSettings ? instance.builtInSettings->as<ShowDesktopSettings>() : nullptr;
        return settings ? std::optional<ShowDesktopSettings>(*settings) : std::nullopt;
    }

    test::TemporarySettingsStore store;
    WidgetInstance instance{.id = QStringLiteral("w1"), .typeId = QStringLiteral("showDesktop")};
};

// The pane offers the symbol alone: hiding the dock would change nothing, as the dock steps aside whenever the
// desktop shows.
TEST_F(ShowDesktopWidgetOptionsTest, offers_no_switch_and_a_new_symbol_keeps_a_stored_hides_dock) {
    instance.builtInSettings =
        BuiltInWidgetSettings(ShowDesktopSettings{.symbol = "desktopcomputer", .hidesDock = true});
    ShowDesktopWidgetOptions pane(binding());
    EXPECT_TRUE(pane.findChildren<tunewell::SettingsToggle*>().isEmpty());
    EXPECT_EQ(pane.desktopIcon().symbol(), QStringLiteral("desktopcomputer"));
    pane.desktopIcon().setSymbol(QStringLiteral("rectangle.on.rectangle"));
    // The whole record is compared, so a write that reset the hidesDock flag to its default would
    // fail here.
    EXPECT_EQ(stored(), (ShowDesktopSettings{.symbol = QStringLiteral("rectangle.on.rectangle"), .hidesDock = true}));
}

// Settings of another kind count as none: the picker shows the default symbol, and the first
// change replaces them with a new record in which hidesDock is false.
TEST_F(ShowDesktopWidgetOptionsTest, a_symbol_over_another_widgets_settings_stores_show_desktop_settings) {
    instance.builtInSettings = BuiltInWidgetSettings(TrashSettings{});
    ShowDesktopWidgetOptions pane(binding());
    EXPECT_EQ(pane.desktopIcon().symbol(), QStringLiteral("window.awning"));
    pane.desktopIcon().setSymbol(QStringLiteral("rectangle.on.rectangle"));
    EXPECT_EQ(stored(), (ShowDesktopSettings{.symbol = QStringLiteral("rectangle.on.rectangle"), .hidesDock = false}));
}

} // namespace
} // namespace quayline
