// quaylinectl's command line, and its exits when the command line is wrong or nothing answers on the bus.

#include "quaylinectl/ScriptCall.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace quaylinectl {
namespace {

// One command line and the call it must turn into; std::nullopt marks a line that has to be
// refused. The arguments start at the command, without the program's name.
struct LineCase {
    const char* name;
    QStringList arguments;
    std::optional<ScriptCall> call;
};

class CommandLines : public ::testing::TestWithParam<LineCase> {};

// Traced for named_before_direct: set-dock-position becomes the method SetDockPosition,
// --for-display takes the next word, HDMI-1, as its value and is passed on as "for display", and
// the bare word left goes under "direct".
TEST_P(CommandLines, give_the_method_and_the_arguments_in_their_order) {
    QString problem;
    EXPECT_EQ(parseCommandLine(GetParam().arguments, &problem), GetParam().call);
    // The message and the call exclude each other: a refused line must leave a reason, and an
    // accepted one must leave the string empty.
    EXPECT_EQ(problem.isEmpty(), GetParam().call.has_value());
}

// A single dash does not make an option, so -1 must pass as a value. An argument's other names are
// passed on as typed, with spaces for the inner dashes: --To-Space gives "To Space". They still
// mean one argument, which is why --to together with --position is refused. The lambda at the end
// makes each row's name part of a gtest name, so it must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLines,
    ::testing::Values(LineCase{"bare", {QStringLiteral("list-windows")}, ScriptCall{QStringLiteral("ListWindows"), {}}},
                      LineCase{"named_before_direct",
                               {QStringLiteral("set-dock-position"), QStringLiteral("--for-display"),
                                QStringLiteral("HDMI-1"), QStringLiteral("left")},
                               ScriptCall{QStringLiteral("SetDockPosition"),
                                          {{QStringLiteral("for display"), QStringLiteral("HDMI-1")},
                                           {QStringLiteral("direct"), QStringLiteral("left")}}}},
                      LineCase{"value_that_looks_like_a_number",
                               {QStringLiteral("move-window-to-current-space"), QStringLiteral("-1")},
                               ScriptCall{QStringLiteral("MoveWindowToCurrentSpace"),
                                          {{QStringLiteral("direct"), QStringLiteral("-1")}}}},
                      LineCase{"unknown_command", {QStringLiteral("make-coffee")}, std::nullopt},
                      LineCase{"no_command", {}, std::nullopt},
                      LineCase{"two_direct_parameters",
                               {QStringLiteral("get-window"), QStringLiteral("1"), QStringLiteral("2")},
                               std::nullopt},
                      LineCase{"option_without_value",
                               {QStringLiteral("position-window"), QStringLiteral("active"), QStringLiteral("--to")},
                               std::nullopt},
                      // Any name of the command's argument, in any case.
                      LineCase{"another_name_of_the_argument",
                               {QStringLiteral("move-window"), QStringLiteral("7"), QStringLiteral("--To-Space"),
                                QStringLiteral("2")},
                               ScriptCall{QStringLiteral("MoveWindow"),
                                          {{QStringLiteral("direct"), QStringLiteral("7")},
                                           {QStringLiteral("To Space"), QStringLiteral("2")}}}},
                      LineCase{"option_the_command_does_not_take",
                               {QStringLiteral("list-windows"), QStringLiteral("--bogus"), QStringLiteral("x")},
                               std::nullopt},
                      LineCase{"another_commands_option",
                               {QStringLiteral("switch-profile"), QStringLiteral("Work"), QStringLiteral("--to"),
                                QStringLiteral("left")},
                               std::nullopt},
                      LineCase{"parameter_of_a_command_that_takes_none",
                               {QStringLiteral("get-status"), QStringLiteral("extra")},
                               std::nullopt},
                      LineCase{"the_argument_twice",
                               {QStringLiteral("position-window"), QStringLiteral("active"), QStringLiteral("--to"),
                                QStringLiteral("left"), QStringLiteral("--position"), QStringLiteral("right")},
                               std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the built program and gives its exit code, or -1 after a crash, a value no regular exit
// gives on Linux. The wait is checked with EXPECT because ASSERT needs a function that returns
// void.
int exitOf(const QStringList& arguments, const QString& busAddress) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces the address for the child alone; the rest of what it inherits, and the test's own
    // environment, stay as they are.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUAYLINECTL_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Usage is judged whether or not a bus can be reached: a bad line must give badUsage with the dead
// address too, and --help must succeed. list-profiles is well formed, so the missing bus decides
// its exit and it ends in noProgram.
TEST(QuaylinectlProgram, exits_2_on_bad_usage_and_3_without_a_bus) {
    const QString nowhere = QStringLiteral("unix:path=/nonexistent/quaylinectl-test-bus");
    EXPECT_EQ(exitOf({QStringLiteral("make-coffee")}, nowhere), badUsage);
    EXPECT_EQ(exitOf({QStringLiteral("list-windows"), QStringLiteral("--bogus"), QStringLiteral("x")}, nowhere),
              badUsage);
    EXPECT_EQ(exitOf({QStringLiteral("get-status"), QStringLiteral("extra")}, nowhere), badUsage);
    EXPECT_EQ(exitOf({QStringLiteral("list-profiles")}, nowhere), noProgram);
    EXPECT_EQ(exitOf({QStringLiteral("--help")}, nowhere), success);
}

} // namespace
} // namespace quaylinectl
