// "get help": the reference read from a scripting definition, each fixture a small file, and the fixed text when
// the definition gives nothing.

#include "scripting/ScriptingHelp.h"

#include "support/ScopedEnvironmentVariable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quayline {
namespace {

// Checks how the help text is made: small definitions written to a temporary folder go through
// scriptingReferenceText, which answers nullopt when they yield no reference, and getHelpCommand,
// which then shows builtInHelpText. The fixtures share one file name, so a test must read one
// definition before it writes the next. The last test needs no folder, as it reads a definition
// from the Qt resources.
class HelpFixtures : public ::testing::Test {
protected:
    // Truncate lets a later call replace an earlier, longer definition completely. The open is
    // checked with EXPECT because gtest's ASSERT needs a function that returns void. The file is
    // closed as the function returns, so the caller finds the contents on disk.
    QString write(const char* contents) {
        const QString path = m_folder.filePath(QStringLiteral("VovudidaZov.sdef"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        return path;
    }
    QTemporaryDir m_folder;
};

TEST_F(HelpFixtures, entries_carry_description_parameter_and_example) {
    const QString path = write(R"(<dictionary><suite name="s">
  <command name="get status" description="Returns status."/>
  <command name="switch profile" description="Switches.">
    <direct-parameter type="text"/>
  </command>
  <command description="No name, left out"><direct-parameter description="x"/></command>
  <command name="spin around"><direct-parameter description="How far." type="real"/></command>
</suite></dictionary>)");
    // The nameless command leaves no trace. A direct parameter shows its description if it has one
    // ("How far.") and otherwise its type ("text"). "spin around" gets no example line, and the
    // last entry ends without a blank line.
    EXPECT_EQ(scriptingReferenceText(path),
              QStringLiteral(
                  "Quayline Pro scripting commands\n\n"
                  "get status\n  Returns status.\n  Example: quaylinectl get-status\n\n"
                  "switch profile\n  Switches.\n  Parameter: text\n  Example: quaylinectl switch-profile Default\n\n"
                  "spin around\n  Parameter: How far."));
}

TEST_F(HelpFixtures, broken_missing_or_empty_definitions_give_the_fixed_text) {
    // "get help" is complete here, but the unclosed elements after it discard the whole
    // definition, not just its tail.
    EXPECT_EQ(scriptingReferenceText(write(R"(<dictionary><command name="get help"/><command name="list apps">)")),
              std::nullopt);
    EXPECT_EQ(scriptingReferenceText(write("<dictionary><suite/></dictionary>")), std::nullopt);
    EXPECT_EQ(scriptingReferenceText(m_folder.filePath(QStringLiteral("absent.sdef"))), std::nullopt);
    const QString fixed = builtInHelpText();
    EXPECT_TRUE(fixed.startsWith(QStringLiteral("Quayline Pro scripting commands\n\nget help\n")));
    EXPECT_TRUE(fixed.endsWith(QStringLiteral("set-dock-position right --for-display HDMI-1")));
    // Nine blank lines part ten blocks: the heading and nine entries.
    EXPECT_EQ(fixed.count(QStringLiteral("\n\n")), 9);
}

// Opening a FIFO for reading waits for a writer, and a device reads without end: neither is taken for a definition.
TEST_F(HelpFixtures, a_definition_that_is_no_regular_file_gives_the_fixed_text_at_once) {
    const QString fifo = m_folder.filePath(QStringLiteral("fifo.sdef"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        // Declared inside the loop, so the variable names one path per pass and is gone before the
        // folder is.
        test::ScopedEnvironmentVariable chosen("QUAYLINE_SCRIPTING_DEFINITION", QFile::encodeName(path));
        EXPECT_EQ(getHelpCommand(), builtInHelpText()) << path.toStdString();
    }
}

TEST(ScriptingHelp, the_shipped_definition_lists_all_28_commands_with_examples) {
    const std::optional<QString> text = scriptingReferenceText(QStringLiteral(":/scripting/VovudidaZov.sdef"));
    ASSERT_TRUE(text.has_value());
    // The indent and the program's name are part of the pattern, so it counts example lines and
    // not the word in a description.
    EXPECT_EQ(text->count(QStringLiteral("  Example: quaylinectl ")), 28);
    EXPECT_EQ(scriptingExample(QStringLiteral("get window")), QStringLiteral("quaylinectl get-window active"));
    // Examples are looked up by the exact name: another letter case finds nothing.
    EXPECT_EQ(scriptingExample(QStringLiteral("Get Window")), std::nullopt);
}

} // namespace
} // namespace quayline
