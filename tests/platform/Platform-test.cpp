/*
 * Checks how QUAYLINE_PLATFORM selects the backend. Each row sets or unsets the variable for the
 * length of one test, then compares both the returned backend and the error text.
 */
#include "platform/Platform.h"

#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

using platform::Backend;
using quayline::test::ScopedEnvironmentVariable;

namespace {

struct BackendCase {
    const char* name;
    // nullopt stands for a variable that is not set, which selects x11.
    std::optional<QByteArray> variable;
    std::optional<Backend> backend;
    QString error;
};

void PrintTo(const BackendCase& row, std::ostream* out) {
    *out << row.name;
}

class BackendFromEnvironment : public ::testing::TestWithParam<BackendCase> {};

TEST_P(BackendFromEnvironment, reads_quayline_platform) {
    ScopedEnvironmentVariable variable("QUAYLINE_PLATFORM", GetParam().variable);
    // Starts empty, so the accepted rows also prove that no error is written for them.
    QString error;
    EXPECT_EQ(platform::backendFromEnvironment(&error), GetParam().backend);
    EXPECT_EQ(error, GetParam().error);
}

// Names match exactly, case included, and the message quotes the refused value as it was given.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackendFromEnvironment,
    ::testing::Values(BackendCase{"Unset", std::nullopt, Backend::x11, {}}, BackendCase{"X11", "x11", Backend::x11, {}},
                      BackendCase{"Sim", "sim", Backend::sim, {}},
                      BackendCase{"Unknown", "wayland", std::nullopt,
                                  QStringLiteral("QUAYLINE_PLATFORM must be \"x11\" or \"sim\", not \"wayland\"")},
                      BackendCase{"WrongCase", "SIM", std::nullopt,
                                  QStringLiteral("QUAYLINE_PLATFORM must be \"x11\" or \"sim\", not \"SIM\"")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
