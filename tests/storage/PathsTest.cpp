// Where the game's files live, and the command line it rebuilds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/platform/Paths.h"

namespace {

// The path the game-file reader takes from a command line: the characters
// inside the second pair of double quotes when the line starts with a quoted
// program path, inside the first pair otherwise.
std::string TakenPath(const std::string& line) {
    if (line.empty())
        return "";
    int counter = line[0] == '"' ? 3 : 2;
    std::string path;
    for (std::size_t i = 1; i < line.size() && counter > 0; ++i) {
        if (line[i] == '"') {
            --counter;
        } else if (counter == 1) {
            path += line[i];
        }
    }
    return path;
}

struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    std::string line;
    std::string path;  // what the reader takes from the line
};

const CommandCase kCommandCases[] = {
    {"plain",
     {"/opt/vortle", "/home/u/turn.vtl"},
     "\"/opt/vortle\" \"/home/u/turn.vtl\"",
     "/home/u/turn.vtl"},
    {"blanks",
     {"/opt/vortle", "/home/u/my games/turn 1.vtl"},
     "\"/opt/vortle\" \"/home/u/my games/turn 1.vtl\"",
     "/home/u/my games/turn 1.vtl"},
    {"newline",
     {"/opt/vortle", "/tmp/a\nb.vtl"},
     "\"/opt/vortle\" \"/tmp/a\nb.vtl\"",
     "/tmp/a\nb.vtl"},
    {"other marks",
     {"/opt/vortle", "/tmp/it's $x \\ `y`\t.vtl"},
     "\"/opt/vortle\" \"/tmp/it's $x \\ `y`\t.vtl\"",
     "/tmp/it's $x \\ `y`\t.vtl"},
    {"no argument", {"/opt/vortle"}, "\"/opt/vortle\"", ""},
    {"quote between blanks", {"/opt/vortle", "a\" \"b"}, "\"/opt/vortle\"", ""},
    {"quote first", {"/opt/vortle", "\"x.vtl"}, "\"/opt/vortle\"", ""},
    {"quote last", {"/opt/vortle", "x.vtl\""}, "\"/opt/vortle\"", ""},
    {"quote then a good path", {"/opt/vortle", "a\"b", "/tmp/turn.vtl"}, "\"/opt/vortle\"", ""},
    {"good path then a quote",
     {"/opt/vortle", "/tmp/turn.vtl", "a\"b"},
     "\"/opt/vortle\" \"/tmp/turn.vtl\"",
     "/tmp/turn.vtl"},
    {"quote in the program path", {"/opt/we\"ird/vortle", "/tmp/turn.vtl"}, "", ""},
};

TEST(BuildCommandLine, RefusesArgumentsHoldingAQuote) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        const std::string line = plat::BuildCommandLine(c.args);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(TakenPath(line), c.path);
    }
}

}  // namespace
