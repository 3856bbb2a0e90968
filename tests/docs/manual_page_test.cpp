#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/command_line.h"

namespace mikropic {
namespace {

using Names = std::set<std::string>;

// The page's source with roff's escaped dashes and font changes taken out, so that names read as printed.
std::string ReadPage(const std::string& fileName) {
    std::ifstream in(std::string(MIKROPIC_MAN_DIR) + "/" + fileName);
    std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    return std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
}

// The lines of one section, from its .SH heading to the next.
std::string Section(const std::string& page, const std::string& heading) {
    const std::string start = ".SH " + heading + "\n";
    const std::size_t begin = page.find(start);
    if (begin == std::string::npos) {
        return {};
    }
    const std::size_t end = page.find("\n.SH ", begin + start.size());
    const std::size_t first = begin + start.size();
    return page.substr(first, end == std::string::npos ? std::string::npos : end - first);
}

// The lines that head the items (.TP) of a section: what each item is about.
std::string ItemHeads(const std::string& section) {
    std::istringstream lines(section);
    std::string heads;
    bool afterTp = false;
    for (std::string line; std::getline(lines, line);) {
        if (afterTp) {
            heads += line + "\n";
        }
        afterTp = line == ".TP";
    }
    return heads;
}

Names Matches(const std::string& text, const std::regex& pattern) {
    Names names;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator();
         ++match) {
        names.insert((*match)[1].str());
    }
    return names;
}

// Words that begin with one or two dashes and a letter, wherever they stand.
Names OptionsIn(const std::string& text) {
    return Matches(text, std::regex(R"((?:^|[\s\[(,|"])(--?[a-z][a-z-]*))"));
}

// The help's commands, from its usage lines: "mikropic-cli convert PICTURE ...".
Names UsageCommands(const std::string& usage) {
    return Matches(usage, std::regex(R"(mikropic-cli ([a-z][a-z-]*))"));
}

// The help's exit codes: the lines under "Exit status:" that begin with a number.
Names UsageExitCodes(const std::string& usage) {
    const std::size_t start = usage.find("Exit status:");
    return start == std::string::npos ? Names{} : Matches(usage.substr(start), std::regex(R"(\n +(\d+) )"));
}

Names FirstWords(const std::string& heads) {
    return Matches(heads, std::regex(R"((?:^|\n)\.[A-Z]* *([a-z][a-z-]*))"));
}

Names Numbers(const std::string& heads) {
    return Matches(heads, std::regex(R"((?:^|\n)\.B (\d+))"));
}

class CommandLinePage : public ::testing::Test {
  protected:
    const std::string usage = UsageText();
    const std::string page = ReadPage("mikropic-cli.1");
};

TEST_F(CommandLinePage, ExplainsEveryOptionOfTheHelpAndNoOther) {
    ASSERT_FALSE(page.empty()) << "docs/man/mikropic-cli.1 was not found";
    const Names inHelp = OptionsIn(usage);
    const Names onPage = OptionsIn(ItemHeads(Section(page, "OPTIONS")));
    EXPECT_EQ(inHelp, onPage) << "left: the options in --help; right: the items of the page's OPTIONS";
}

TEST_F(CommandLinePage, ShowsOnlyOptionsOfTheHelpInItsSynopsis) {
    const Names inHelp = OptionsIn(usage);
    for (const std::string& option : OptionsIn(Section(page, "SYNOPSIS"))) {
        EXPECT_TRUE(inHelp.contains(option)) << option << " is in the synopsis but not in --help";
    }
}

TEST_F(CommandLinePage, DescribesTheCommandsOfTheHelp) {
    const Names inHelp = UsageCommands(usage);
    const Names onPage = FirstWords(ItemHeads(Section(page, "COMMANDS")));
    EXPECT_FALSE(inHelp.empty());
    EXPECT_EQ(inHelp, onPage) << "left: the commands in --help; right: the items of the page's COMMANDS";
}

TEST_F(CommandLinePage, GivesTheExitCodesOfTheHelp) {
    const Names inHelp = UsageExitCodes(usage);
    const Names onPage = Numbers(ItemHeads(Section(page, "EXIT STATUS")));
    EXPECT_EQ((Names{"0", "1", "2"}), inHelp);
    EXPECT_EQ(inHelp, onPage) << "left: the exit codes in --help; right: the items of the page's EXIT STATUS";
}

// Each option heads one item of its command's part of OPTIONS (an option with words of its own, such as
// --resize fit, one item for each word); convert's part is its two subsections. Two items would tell it two ways.
TEST_F(CommandLinePage, DescribesEachOptionOfACommandOnce) {
    const std::string options = Section(page, "OPTIONS");
    const std::regex commandWord(R"(\b(convert|preview|inspect|tape)\b)");
    std::map<std::string, std::map<std::string, int>> heads;
    for (std::size_t start = options.find(".SS "); start != std::string::npos;) {
        const std::size_t titleEnd = options.find('\n', start);
        const std::size_t next = options.find("\n.SS ", titleEnd);
        const std::string title = options.substr(start, titleEnd - start);
        const std::string items = options.substr(titleEnd, next == std::string::npos ? next : next - titleEnd);
        start = next == std::string::npos ? next : next + 1;
        std::smatch command;
        const std::string group = std::regex_search(title, command, commandWord) ? command[1].str() : title;
        std::istringstream head(ItemHeads(items));
        for (std::string line; std::getline(head, line);) {
            // The option and its first word, as printed: `.BI --resize " W" x H` is "--resize W".
            line = std::regex_replace(std::regex_replace(line, std::regex(R"(^\.[A-Z]+ )"), ""), std::regex("\""), "");
            std::istringstream words(line);
            std::string option;
            std::string word;
            words >> option >> word;
            ++heads[group][word.empty() || word[0] == '-' ? option : option + " " + word];
        }
    }
    EXPECT_TRUE(heads.contains("convert") && heads.contains("preview") && heads.contains("tape"));
    for (const auto& [group, counts] : heads) {
        for (const auto& [item, count] : counts) {
            EXPECT_EQ(1, count) << group << ": " << item;
        }
    }
}

}  // namespace
}  // namespace mikropic
