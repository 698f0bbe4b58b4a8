#include "settingswindow/pages/ShowDesktopWidgetOptions.h"

#include "kit/SymbolPickerButton.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsToggle.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

class ShowDesktopWidgetOptionsTest : public testing::Test {
protected:
    WidgetBinding<WidgetInstance> binding() {
        return {[this] { return instance; }, [this](const WidgetInstance& changed) { instance = changed; }};
    }
    std::optional<ShowDesktopSettings> stored() const {
        const auto* settings = instance.builtInSettings ? instance.builtInSettings->as<ShowDesktopSettings>() : nullptr;
        return settings ? std::optional<ShowDesktopSettings>(*settings) : std::nullopt;
    }

    test::TemporarySettingsStore store;
    WidgetInstance instance{.id = QStringLiteral("w1"), .typeId = QStringLiteral("showDesktop")};
};

TEST_F(ShowDesktopWidgetOptionsTest, without_a_case_the_toggle_stores_the_default_symbol_with_hides_dock) {
    instance.builtInSettings = BuiltInWidgetSettings(TrashSettings{});
    ShowDesktopWidgetOptions pane(binding());
    EXPECT_EQ(pane.desktopIcon().symbol(), QStringLiteral("window.awning"));
    EXPECT_FALSE(pane.hidesDock().isChecked());
    pane.hidesDock().click();
    EXPECT_EQ(stored(), (ShowDesktopSettings{.symbol = QStringLiteral("window.awning"), .hidesDock = true}));
}

TEST_F(ShowDesktopWidgetOptionsTest, a_new_symbol_keeps_hides_dock) {
    instance.builtInSettings =
        BuiltInWidgetSettings(ShowDesktopSettings{.symbol = "desktopcomputer", .hidesDock = true});
    ShowDesktopWidgetOptions pane(binding());
    EXPECT_TRUE(pane.hidesDock().isChecked());
    EXPECT_EQ(pane.desktopIcon().symbol(), QStringLiteral("desktopcomputer"));
    pane.desktopIcon().setSymbol(QStringLiteral("rectangle.on.rectangle"));
    EXPECT_EQ(stored(), (ShowDesktopSettings{.symbol = QStringLiteral("rectangle.on.rectangle"), .hidesDock = true}));
}

} // namespace
} // namespace quayline
