/*
 * Checks how the widget toolchain is detected: which tools count as present and which CMake
 * version is read. The table test fills a folder with fake programs that print a given text and
 * exit with a given status, then lets probe() run and compares the whole result. The later tests
 * call two functions directly: runTool(), which starts a program and collects its output, and
 * versionAfter(), which cuts a version out of text.
 */
#include "widgets/framework/marketplace/WidgetToolchainStatus.h"

#include "FakeToolFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace quayline {
namespace {

struct Tool {
    QByteArray output;
    // Exit code of the fake program. A non-zero one makes the tool count as absent even when its
    // output looks right.
    int status = 0;
};

struct ToolchainCase {
    const char* name;
    std::map<QString, Tool> tools;
    WidgetToolchainStatus expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// message instead of the bytes of the struct.
void PrintTo(const ToolchainCase& row, std::ostream* out) {
    *out << row.name;
}

// The doubled backslashes keep each escape as plain characters in these strings; turning it into a
// line break or a byte is left to the fake program.
const Tool compiler{"c++ (Debian 12.2.0-14) 12.2.0\\n"};
const Tool cmake{"cmake version 3.25.1\\n\\nCMake suite maintained and supported by Kitware.\\n"};
const Tool python{"Python 3.11.2\\n"};

class WidgetToolchainProbe : public ::testing::TestWithParam<ToolchainCase> {};

TEST_P(WidgetToolchainProbe, finds_the_tools_on_the_path_by_running_them) {
    test::FakeToolFolder folder;
    for (const auto& [name, tool] : GetParam().tools)
        folder.add(name, tool.output, tool.status);

    EXPECT_EQ(WidgetToolchainStatus::probe(), GetParam().expected);
}

// Expected values stand in the order compiler, CMake, CMake version, Python. CMake can be present
// without a version: "cmake version unknown" has no digits after the marker, so the version is
// empty and the tool still counts. Output that is not valid UTF-8, such as the bytes octal 377 and
// 376, makes CMake count as absent although it exits with 0.
INSTANTIATE_TEST_SUITE_P(
    Tools, WidgetToolchainProbe,
    ::testing::Values(
        ToolchainCase{"AllPresent",
                      {{"c++", compiler}, {"cmake", cmake}, {"python3", python}},
                      {true, true, QStringLiteral("3.25.1"), true}},
        ToolchainCase{"OnlyGxx", {{"g++", compiler}, {"cmake", cmake}, {"python3", python}},
                      {true, true, QStringLiteral("3.25.1"), true}},
        // Nothing builds without a compiler: Python is not even asked for.
        ToolchainCase{"CompilerMissing", {{"cmake", cmake}, {"python3", python}}, {false, false, std::nullopt, false}},
        ToolchainCase{"CompilerFails",
                      {{"c++", {"c++: fatal error\\n", 1}}, {"cmake", cmake}, {"python3", python}},
                      {false, false, std::nullopt, false}},
        ToolchainCase{"VersionWithoutNumber",
                      {{"c++", compiler}, {"cmake", {"cmake version unknown\\n"}}, {"python3", python}},
                      {true, true, std::nullopt, true}},
        ToolchainCase{"VersionFollowedByLetter",
                      {{"c++", compiler}, {"cmake", {"cmake version 3.27.0rc2\\n"}}, {"python3", python}},
                      {true, true, QStringLiteral("3.27.0"), true}},
        ToolchainCase{"NoVersionMarker",
                      {{"c++", compiler}, {"cmake", {"CMake 3.25.1\\n"}}, {"python3", python}},
                      {true, true, std::nullopt, true}},
        ToolchainCase{"PythonExitsNonZero",
                      {{"c++", compiler}, {"cmake", cmake}, {"python3", {"Python 3.11.2\\n", 2}}},
                      {true, true, QStringLiteral("3.25.1"), false}},
        ToolchainCase{"CMakeWritesNonUtf8",
                      {{"c++", compiler}, {"cmake", {"cmake version \\377\\376\\n"}}, {"python3", python}},
                      {true, false, std::nullopt, true}},
        ToolchainCase{"PythonMissing", {{"c++", compiler}, {"cmake", cmake}},
                      {true, true, QStringLiteral("3.25.1"), false}}),
    [](const ::testing::TestParamInfo<ToolchainCase>& info) { return std::string(info.param.name); });

TEST(WidgetToolchainStatusTest, runs_a_tool_without_a_shell_and_reads_its_error_output_too) {
    EXPECT_FALSE(WidgetToolchainStatus::runTool(QStringLiteral("/nonexistent/tool"), {}));
    // The argument reaches the program as it is: no shell expands it.
    const std::optional<QString> echoed =
        WidgetToolchainStatus::runTool(QStringLiteral("/bin/echo"), {QStringLiteral("$HOME;`id`")});
    // The line break that echo adds is still there: runTool() does not trim the output.
    EXPECT_EQ(echoed, QStringLiteral("$HOME;`id`\n"));
    // The shell writes nothing to standard output here, so the expected text can come from error
    // output alone.
    const std::optional<QString> error =
        WidgetToolchainStatus::runTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo e >&2")});
    EXPECT_EQ(error, QStringLiteral("e\n"));
}

TEST(WidgetToolchainStatusTest, a_version_is_the_numbers_and_points_after_the_marker) {
    EXPECT_EQ(WidgetToolchainStatus::versionAfter(QStringLiteral("cmake version 3.25.1-dirty"),
                                                  QStringLiteral("cmake version ")),
              QStringLiteral("3.25.1"));
    // Any character classed as a number counts, as the marker is case-sensitive.
    EXPECT_EQ(WidgetToolchainStatus::versionAfter(QStringLiteral("cmake version \u0663.\u0662"),
                                                  QStringLiteral("cmake version ")),
              QStringLiteral("\u0663.\u0662"));
    EXPECT_FALSE(WidgetToolchainStatus::versionAfter(QStringLiteral("CMake Version 3"), QStringLiteral("cmake version ")));
}

} // namespace
} // namespace quayline
