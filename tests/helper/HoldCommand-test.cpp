/*
 * Runs raw input through the two steps from bytes to commands: CommandBuffer joins reads and cuts
 * them into lines, and parseCommand turns a line into a command or nothing. The table checks both
 * steps together, including split reads, trimming, invalid UTF-8 and the length limit. A separate
 * test looks at the buffer alone, to see that its memory stays bounded.
 */
#include "helper/CommandBuffer.h"
#include "helper/HoldCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fendrel {
namespace {

using Commands = std::vector<HoldCommand>;

// What the helper carries out for the reads of its standard input, in order.
Commands commandsOf(const std::vector<std::string>& reads) {
    // One buffer serves all the reads, so a line begun in one read can end in a later one: "eng",
    // "ag", "e" and a line feed give one engage.
    CommandBuffer buffer;
    Commands commands;
    for (const std::string& read : reads)
        for (const std::string& line : buffer.append(read))
            if (const auto command = parseCommand(line)) commands.push_back(*command);
    return commands;
}

struct ParserCase {
    const char* name;
    // Each string is one read, so where the text is divided matters as well as what it says.
    std::vector<std::string> reads;
    Commands expected;
};

class CommandParserTest : public ::testing::TestWithParam<ParserCase> {};

TEST_P(CommandParserTest, carries_out_the_commands_of_complete_lines) {
    EXPECT_EQ(commandsOf(GetParam().reads), GetParam().expected);
}

// Spaces around a word are trimmed, so a buffer that merely cut the line down and kept its end
// would still yield engage. That makes the missing engage proof that the whole line was dropped.
const std::string overLongLine = std::string(CommandBuffer::maximumLineLength + 1, ' ') + "engage\n";

// The longest line kept is maximumLineLength - 6 spaces plus the 6 letters of engage, exactly the
// limit without its line feed. The bytes E3 80 are the first two of the three that encode U+3000,
// a space that is trimmed when complete. The literal after \x28 is split because the a of "age"
// would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandParserTest,
    ::testing::Values(
        ParserCase{"each_word",
                   {"engage\nkeepAlive\nyield\nrelease\n"},
                   {HoldCommand::engage, HoldCommand::keepAlive, HoldCommand::yield, HoldCommand::release}},
        ParserCase{"carriage_return_is_not_a_line_end", {"engage\r\n"}, {}},
        ParserCase{"surrounding_spaces_and_tabs", {"  engage\t\n"}, {HoldCommand::engage}},
        ParserCase{"no_break_and_ideographic_spaces", {"\u00A0release\u3000\n"}, {HoldCommand::release}},
        ParserCase{"other_line_breaks_stay", {"yield\u2028\n", "yield\v\n"}, {}},
        ParserCase{"wrong_case", {"Engage\n", "KEEPALIVE\n", "keepalive\n"}, {}},
        ParserCase{"empty_and_blank_lines", {"\n", " \t\n"}, {}},
        ParserCase{"two_commands_in_one_read", {"engage\nrelease\n"}, {HoldCommand::engage, HoldCommand::release}},
        ParserCase{"split_read", {"eng", "ag", "e", "\n"}, {HoldCommand::engage}},
        ParserCase{"no_line_feed_yet", {"engage"}, {}}, ParserCase{"invalid_utf8_line", {"\xFF\xFE\n"}, {}},
        ParserCase{"invalid_utf8_inside_word",
                   {"eng\xC3\x28"
                    "age\n"},
                   {}},
        ParserCase{"invalid_utf8_then_valid_line", {"\xED\xA0\x80\nyield\n"}, {HoldCommand::yield}},
        ParserCase{"truncated_sequence_at_end_is_not_a_space", {"yield\xE3\x80\n"}, {}},
        ParserCase{"over_long_line_is_dropped_whole", {overLongLine, "yield\n"}, {HoldCommand::yield}},
        ParserCase{"over_long_line_split_over_reads",
                   {std::string(3000, 'x'), std::string(3000, 'x'), "\nengage\n"},
                   {HoldCommand::engage}},
        ParserCase{"longest_line_kept",
                   {std::string(CommandBuffer::maximumLineLength - 6, ' ') + "engage\n"},
                   {HoldCommand::engage}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandBufferTest, keeps_no_more_than_the_bound_while_a_line_never_ends) {
    CommandBuffer buffer;
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(buffer.append(std::string(1000, 'x')).empty());
    // 100,000 bytes have arrived without a line feed, yet what is pending stays within the limit.
    EXPECT_LE(buffer.pendingSize(), CommandBuffer::maximumLineLength);
    // The first line feed ends the dropped line, which is not returned even as an empty string.
    // The buffer then works normally again.
    EXPECT_EQ(buffer.append("\nrelease\n"), std::vector<std::string>{"release"});
}

} // namespace
} // namespace fendrel
