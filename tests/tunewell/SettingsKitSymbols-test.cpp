#include "core/SymbolCatalog.h"

#include <gtest/gtest.h>

namespace tunewell {
namespace {

class SettingsKitSymbolsTest : public testing::TestWithParam<const char*> {};

// A missing name draws nothing, so every symbol the kit's controls draw of their own must be in the catalogue.
TEST_P(SettingsKitSymbolsTest, resolves_in_the_catalogue) {
    EXPECT_TRUE(quayline::SymbolCatalog::has(QLatin1String(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(DrawnByTheKit, SettingsKitSymbolsTest,
                         testing::Values("chevron.right", "info.circle", "xmark.circle.fill", "doc.on.clipboard",
                                         "magnifyingglass", "checkmark.circle.fill", "arrow.clockwise", "eye.slash",
                                         "line.3.horizontal", "plus", "xmark"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
} // namespace tunewell
