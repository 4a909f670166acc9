// The README's examples are read as panelhost reads them, so they cannot
// drift from what it takes: every ```js or ```json block is a scenario,
// every ```ini block a layout (the simulator's own panel.cfg, which
// panelhost does not read, is fenced as ```cfg).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/panel/layout.h"
#include "host/scenario/scenario.h"

namespace panelhost {
namespace {

struct Block {
  std::string language;
  std::size_t line = 0;  // of its opening fence
  std::string text;
};

// The fenced blocks of a Markdown text, in order.
std::vector<Block> fenced_blocks(const std::string& markdown) {
  std::vector<Block> blocks;
  std::istringstream lines(markdown);
  std::string line;
  std::optional<Block> open;
  for (std::size_t number = 1; std::getline(lines, line); ++number) {
    if (line.starts_with("```")) {
      if (open) {
        blocks.push_back(std::move(*open));
        open.reset();
      } else {
        open = Block{line.substr(3), number, {}};
      }
    } else if (open) {
      open->text += line + "\n";
    }
  }
  EXPECT_FALSE(open) << "a block from line " << open->line << " is never closed";
  return blocks;
}

std::string readme() {
  std::ifstream file(README_PATH);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_TRUE(file) << "cannot read " << README_PATH;
  return text.str();
}

TEST(ReadmeExamples, EveryScenarioAndLayoutBlockIsReadAsItIsWritten) {
  std::size_t scenarios = 0, layouts = 0;
  for (const Block& block : fenced_blocks(readme())) {
    const std::string name = "README.md block at line " + std::to_string(block.line);
    if (block.language == "js" || block.language == "json") {
      ++scenarios;
      try {
        const scenario::Scenario read = scenario::parse_scenario(block.text, name);
        EXPECT_FALSE(read.events.empty()) << name;
      } catch (const scenario::ScenarioError& error) {
        ADD_FAILURE() << error.what();
      }
    } else if (block.language == "ini") {
      ++layouts;
      try {
        const panel::Layout read = panel::parse_layout(block.text, name);
        EXPECT_FALSE(read.windows.empty()) << name;
      } catch (const panel::LayoutError& error) {
        ADD_FAILURE() << error.what();
      }
    }
  }
  // The README shows both kinds: a block fenced otherwise by mistake would
  // escape the check.
  EXPECT_GE(scenarios, 1u);
  EXPECT_GE(layouts, 1u);
}

}  // namespace
}  // namespace panelhost
