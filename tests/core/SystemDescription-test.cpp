/*
 * Checks the parsing of operating system and processor text passed in as strings, and the wording
 * of the two summary lines built from a description's fields, so nothing here depends on the
 * machine running the tests.
 */
#include "core/SystemDescription.h"

#include <gtest/gtest.h>

using quayline::SystemDescription;

TEST(SystemDescription, reads_pretty_name_in_any_shell_quoting) {
    EXPECT_EQ(
        SystemDescription::prettyNameFromOsRelease("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
        QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(SystemDescription::prettyNameFromOsRelease("PRETTY_NAME='Arch Linux'\n"), QStringLiteral("Arch Linux"));
    EXPECT_EQ(SystemDescription::prettyNameFromOsRelease("PRETTY_NAME=Plain\n"), QStringLiteral("Plain"));
    // With the C++ escapes removed, the value is "Say \"hi\"" and the shell's own backslashes must
    // go too.
    EXPECT_EQ(SystemDescription::prettyNameFromOsRelease("PRETTY_NAME=\"Say \\\"hi\\\"\"\n"),
              QStringLiteral("Say \"hi\""));
    EXPECT_TRUE(SystemDescription::prettyNameFromOsRelease("NAME=Debian\n").isEmpty());
}

TEST(SystemDescription, reads_the_first_processor_model_name) {
    EXPECT_EQ(SystemDescription::modelNameFromCpuInfo("processor\t: 0\nmodel name\t: Example CPU @ 3.00GHz\n"
                                                      "processor\t: 1\nmodel name\t: Other\n"),
              QStringLiteral("Example CPU @ 3.00GHz"));
    // A "model" line alone must not pass for "model name".
    EXPECT_TRUE(SystemDescription::modelNameFromCpuInfo("processor\t: 0\nmodel\t: 1\n").isEmpty());
}

TEST(SystemDescription, writes_unknown_for_every_fact_that_could_not_be_read) {
    const SystemDescription nothing;
    EXPECT_EQ(nothing.operatingSystemLine(), QStringLiteral("Linux: Unknown (kernel Unknown)"));
    EXPECT_EQ(nothing.hardwareLine(), QStringLiteral("Hardware: Unknown, Unknown, Unknown GB RAM, Unknown cores"));

    SystemDescription partly;
    partly.kernelRelease = QStringLiteral("6.1.0-18-amd64");
    partly.processor = QStringLiteral("Example CPU");
    // 16 × 2^30 bytes plus about a tenth of 2^30 gives 16.1, so the line divides by 1024-based
    // units although it prints GB.
    partly.physicalMemoryBytes = 17179869184ULL + 107374182ULL; // 16.1 GiB
    partly.processorCount = 8;
    EXPECT_EQ(partly.operatingSystemLine(), QStringLiteral("Linux: Unknown (kernel 6.1.0-18-amd64)"));
    EXPECT_EQ(partly.hardwareLine(), QStringLiteral("Hardware: Unknown, Example CPU, 16.1 GB RAM, 8 cores"));
}
