// The driver's command table: the README's table, the help listing and the dispatch all come
// from it.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/DriverCommands.h"
#include "app/ScriptDriver.h"
#include "support/GameApp.h"

namespace zv {
namespace {

/// The README's table of driver commands: from its header row to the first line that is not a
/// table row.
std::string ReadmeCommandTable() {
  // The README is looked up one level above the assets directory. If it cannot be opened the loop
  // reads nothing, and the empty table fails the comparison.
  std::ifstream in(std::string(ZORVANE_ASSETS_DIR) + "/../README.md");
  std::string table;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    // Switched on before the test below, so the header row itself becomes part of the returned
    // text.
    if (line == "| command | effect |") inTable = true;
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') break;
    table += line + "\n";
  }
  return table;
}

TEST(DriverCommandsTest, TheReadmeTableIsTheDriversTable) {
  EXPECT_EQ(ReadmeCommandTable(), DriverCommandsMarkdown())
      << "README.md's table of driver commands must read as DriverCommandsMarkdown() writes it";
}

TEST(DriverCommandsTest, EveryFormNamesItsOwnRowAndNoOther) {
  std::set<std::string> names;
  for (const DriverCommand& command : DriverCommands()) {
    ASSERT_FALSE(command.forms.empty());
    EXPECT_NE(command.help, nullptr);
    EXPECT_NE(command.run, nullptr);
    // Forms of one row may share their first word, so a name is checked against the other rows
    // just the first time this row uses it.
    std::set<std::string> rowNames;
    for (const char* form : command.forms) {
      const std::string text(form);
      const std::string name = text.substr(0, text.find(' '));
      // Compares addresses, not contents: the lookup must return the very row of the table being
      // walked. A form without a space is its own name, as find then gives npos and substr takes
      // the whole text.
      EXPECT_EQ(FindDriverCommand(name), &command) << form;
      if (rowNames.insert(name).second) {
        EXPECT_TRUE(names.insert(name).second) << "'" << name << "' is in two rows";
      }
    }
  }
  EXPECT_EQ(FindDriverCommand("fly"), nullptr);
  EXPECT_EQ(FindDriverCommand(""), nullptr);
}

TEST(DriverCommandsTest, HelpAndTheCommandLineListEveryForm) {
  test::GameApp game;
  Application& app = game.Launch();
  std::ostringstream out;
  ScriptDriver driver(app, out);
  ASSERT_TRUE(driver.Execute("help", 1)) << driver.error();
  EXPECT_FALSE(driver.Execute("help me", 2));
  EXPECT_EQ(driver.error(), "script line 2: 'help' takes 0 arguments, got 1");

  std::string usage;
  FILE* pipe = ::popen((std::string(ZORVANE_BINARY) + " --help 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // The pipe is read to its end before pclose, so a long help text cannot block the child on a
  // full pipe.
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) usage.append(buf, n);
  EXPECT_EQ(::pclose(pipe), 0);
  for (const DriverCommand& command : DriverCommands()) {
    for (const char* form : command.forms) {
      EXPECT_NE(out.str().find(std::string("  ") + form + "\n"), std::string::npos) << form;
      EXPECT_NE(usage.find(std::string("  ") + form + "\n"), std::string::npos) << form;
    }
    // The meaning follows its forms, wrapped: word for word the table's.
    const std::string last = std::string("  ") + command.forms.back() + "\n";
    // The help text is expected right after the row's last form. Reading both sides word by word
    // skips line breaks and indents, so the wrapping may change freely, and the loop ends with the
    // row's own words, leaving the rest of the listing out.
    const std::string listed = out.str().substr(out.str().find(last));
    std::istringstream said(listed.substr(listed.find('\n') + 1));
    std::istringstream help(command.help);
    for (std::string word; help >> word;) {
      std::string next;
      said >> next;
      EXPECT_EQ(next, word) << command.forms.front();
    }
  }
}

}  // namespace
}  // namespace zv
