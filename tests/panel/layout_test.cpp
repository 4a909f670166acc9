// Layout files: what they place, and the errors a panel author meets.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/panel/layout.h"

namespace panelhost::panel {
namespace {

// Whole-line comments starting with // or ;, and a trailing // comment, are skipped; spaces around
// '=' and around a gauge value's fields are trimmed, as gauge01's trailing space and gauge02's
// spaced key show.
TEST(Layout, ReadsWindowsAndGaugePlacements) {
  const Layout layout = parse_layout(R"(// a panel
[Window Titles]
Window00=Main Panel
Window01=Engine Console

[Window00]
size_mm=700,420   // pixels
background_color=10,20,30
gauge00=Velmar_Tavrin!Fuel, 10, 12
gauge01=Velmar_Tavrin!Fuel Tank Switch , 150, 10, 96
gauge02 = quadrant!Engine Controls, 300, 5, 100, 50

; the console
[Window01]
ident=50
visible=0
window_pos=400,200
size_mm=170,220
)",
                                     "panel.cfg");
  EXPECT_EQ(layout.source, "panel.cfg");
  ASSERT_EQ(layout.windows.size(), 2u);
  const PanelWindow& main = layout.windows[0];
  EXPECT_EQ(main.title, "Main Panel");
  EXPECT_EQ(main.size.x, 700);
  EXPECT_EQ(main.size.y, 420);
  // background_color=10,20,30 packs as 0xRRGGBB: 10 is 0x0A, 20 is 0x14, 30 is 0x1E.
  EXPECT_EQ(main.background_rgb, 0x0A141Eu);
  EXPECT_TRUE(main.visible);
  ASSERT_EQ(main.gauges.size(), 3u);
  EXPECT_EQ(main.gauges[0].reference(), "Velmar_Tavrin!Fuel");
  EXPECT_EQ(main.gauges[0].at.x, 10);
  EXPECT_EQ(main.gauges[0].at.y, 12);
  // Width and height stay empty when only x and y are given; gauge01 sets width alone.
  EXPECT_FALSE(main.gauges[0].width);
  EXPECT_EQ(main.gauges[0].line, 9u);
  EXPECT_EQ(main.gauges[1].gauge, "Fuel Tank Switch");
  EXPECT_EQ(*main.gauges[1].width, 96);
  EXPECT_FALSE(main.gauges[1].height);
  EXPECT_EQ(*main.gauges[2].height, 50);
  const PanelWindow& console = layout.windows[1];
  EXPECT_EQ(console.title, "Engine Console");
  EXPECT_EQ(*console.ident, 50u);
  // visible=0 turns the window off; the main window, which gives no visible key, is shown.
  EXPECT_FALSE(console.visible);
  EXPECT_EQ(console.position.x, 400);
  EXPECT_TRUE(console.gauges.empty());
}

// Reading, writing and reading again must give the same text, so ident, window_pos and an explicit
// height survive a round trip.
TEST(Layout, WritesBackWhatItReads) {
  const std::string text = R"([Window00]
size_mm=300,200
gauge00=quadrant!Engine Controls, 1, 2, 3, 4
gauge01=Velmar_Tavrin!Fuel, 150, 10
[Window01]
ident=51
visible=0
window_pos=5,6
size_mm=20,20
)";
  const Layout first = parse_layout(text, "a");
  const Layout second = parse_layout(layout_text(first), "b");
  EXPECT_EQ(layout_text(first), layout_text(second));
  EXPECT_EQ(second.windows[1].ident, 51u);
  EXPECT_EQ(*second.windows[0].gauges[0].height, 4);
}

// Each bad text must throw a LayoutError naming p.cfg, the line and the problem. Unknown keys are
// reported lower-cased, and a misspelt gauge key keeps its own number in the suggestion.
TEST(Layout, ErrorsNameTheFileTheLineAndTheProblem) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[Window00]\nsize_mm=10,10\ngauge00=Velmar_Tavrin Fuel, 1, 2\n",
       "p.cfg:3: gauge00: expected MODULE!GAUGE NAME, x, y[, w[, h]], found \"Velmar_Tavrin Fuel\""},
      {"[Window00]\nsize_mm=10,10\ngauge00=Velmar_Tavrin!Fuel, 1\n",
       "p.cfg:3: gauge00: expected MODULE!GAUGE NAME, x, y[, w[, h]]"},
      {"[Window00]\nsize_mm=10,10\ngauge00=Velmar_Tavrin!Fuel, 1, two\n", "p.cfg:3: gauge00 y \"two\" is not a whole number"},
      {"[Window00]\nsize_mm=10,10\ngauge00=Velmar_Tavrin!Fuel, 1, 2, 0\n", "p.cfg:3: gauge00 width 0 is outside 1 to 4096"},
      {"[Window00]\nsize_mm=10\n", "p.cfg:2: size_mm needs 2 numbers separated by commas"},
      {"[Window00]\nsize_mm=10,10\nsize_mm=20,20\n", "p.cfg:3: size_mm is given twice in this window"},
      {"[Window00]\nsize_mm=10,10\nfile=panel.bmp\n", "p.cfg:3: unknown key \"file\" (known: size_mm, "},
      // A misspelt key or section gets the nearest; a gauge key keeps its number.
      {"[Window00]\nsize_m=10,10\n", "p.cfg:2: unknown key \"size_m\" (did you mean 'size_mm'?)"},
      {"[Window00]\nsize_mm=10,10\nBackground_Colour=1,2,3\n",
       "p.cfg:3: unknown key \"background_colour\" (did you mean 'background_color'?)"},
      {"[Window00]\nsize_mm=10,10\nguage07=a!b, 1, 2\n", "p.cfg:3: unknown key \"guage07\" (did you mean 'gauge07'?)"},
      {"[Window Title]\n", "p.cfg:1: unknown section [Window Title] (did you mean [Window Titles]?)"},
      {"[Windw01]\n", "p.cfg:1: unknown section [Windw01] (did you mean [Window01]?)"},
      {"[Window00]\nsize_mm=10,10\njust words\n", "p.cfg:3: expected KEY=VALUE, found \"just words\""},
      {"gauge00=Velmar_Tavrin!Fuel, 1, 2\n", "p.cfg:1: \"gauge00\" comes before any [WindowNN] section"},
      {"[Window00\n", "p.cfg:1: a section name must end with ']'"},
      {"[Panel]\n", "p.cfg:1: unknown section [Panel]"},
      {"[Window00]\nsize_mm=1,1\n[window00]\n", "p.cfg:3: section [window00] appears twice"},
      {"[Window00]\nbackground_color=1,2,300\n", "p.cfg:2: background_color 300 is outside 0 to 255"},
      {"[Window00]\nvisible=1\n", "p.cfg:1: [Window00] has no size_mm=WIDTH,HEIGHT"},
      {"// nothing\n", "p.cfg: no [WindowNN] section"},
      {"[Window00]\nsize_mm=100,100\n[Window01]\nsize_mm=50,50\nwindow_pos=60,0\n",
       "p.cfg:3: [Window01] at 60,0 with size 50x50 does not fit on the main window (100x100)"},
      {"[Window00]\nsize_mm=10,10\ngauge00=quadrant!Engine Controls, 1, 2\ngauge01=quadrant!Engine Controls, 3, 4\n",
       "p.cfg:4: quadrant!Engine Controls is placed twice"},
      {"[Window00]\nsize_mm=10,10\ngauge00=a!b, 1, 2\ngauge00=a!c, 1, 2\n", "p.cfg:4: gauge00 is given twice in this window"},
      // The main window is the picture: it has no place of its own.
      {"[Window00]\nsize_mm=300,200\nwindow_pos=250,150\ngauge00=a!b, 0, 0\n",
       "p.cfg:1: [Window00] is the main window: the picture itself, so it takes no window_pos (found 250,150)"},
      // One window number, one section.
      {"[Window1]\nsize_mm=10,10\n[Window01]\nsize_mm=5,5\n",
       "p.cfg:3: [Window01] is window 1 again, as [Window1] on line 1: one window number, one section"},
      {"[Window00]\nsize_mm=10,10\n[Window0000000001]\n", "p.cfg:3: [Window0000000001]: a window number has at most 9 digits"},
      {"[Window Titles]\nWindow00=Main\x1b[31m\n[Window00]\nsize_mm=10,10\n",
       "p.cfg:2: the title of window00 holds the control character 0x1b; a title is printable text"},
      {"[Window Titles]\nWindow00=Main\n\n[Window00]\nsize_mm=10,10\n[Window Titles]\nPanel=x\n",
       "p.cfg:7: [Window Titles] holds WindowNN=TITLE lines, not \"panel\""},
  };
  for (const auto& c : cases) {
    try {
      parse_layout(c.text, "p.cfg");
      // Reached only when parse_layout accepted the bad text.
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const LayoutError& error) {
      // The expected message need only appear within the error text, so a case such as the
      // known-keys list can give just its start.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << "expected: " << c.message << "\n     got: " << error.what();
      // Its first five characters, "p.cfg" in every case, must open the message, so the file name
      // always comes first.
      EXPECT_TRUE(std::string(error.what()).starts_with(std::string(c.message).substr(0, 5))) << error.what();
    }
  }
}

TEST(Layout, AWindowNumberIsTheNumberWhateverItsDigits) {
  const struct {
    const char* section;
    std::optional<std::uint32_t> number;
  } cases[] = {
      {"Window00", 0}, {"Window01", 1}, {"window1", 1}, {"WINDOW001", 1}, {"Window999999999", 999999999},
      {"Window1000000000", std::nullopt}, {"Window", std::nullopt}, {"Window1a", std::nullopt},
      {"Panel01", std::nullopt}, {"Window-1", std::nullopt},
  };
  // The prefix is matched whatever its case and leading zeros are ignored; one to nine digits are
  // taken, so 999999999 is the largest number, and ten digits, no digits, a trailing letter or a
  // sign give none.
  for (const auto& c : cases) EXPECT_EQ(window_number(c.section), c.number) << c.section;
  // A title finds its window by number, and a URL in it is no comment.
  const Layout layout = parse_layout(
      "[Window Titles]\nWindow1=Docs http://example.org/panel // the manual\n[Window00]\nsize_mm=20,20\n"
      "[Window01]\nsize_mm=10,10\n",
      "t.cfg");
  // The // inside the URL stays in the title, while the later " // the manual" and the space
  // before it are dropped.
  EXPECT_EQ(layout.windows[1].title, "Docs http://example.org/panel");
}

// What lies exactly at an edge is accepted; one past it is not.
TEST(Layout, AtItsEdgesAWindowFitsAndAReferenceIsAccepted) {
  // The main window is 100x80 and Window01 50x40, so window_pos 50,0 puts its right edge at 100,
  // exactly the main width, and 51,0 at 101, one past it; 0,40 and 0,41 do the same for the height
  // of 80.
  const std::string main = "[Window00]\nsize_mm=100,80\n[Window01]\nsize_mm=50,40\n";
  // Exactly kMaxReference bytes: the two of "a!" plus kMaxReference - 2 g's; the next case adds
  // one g and is refused.
  const std::string longest = "a!" + std::string(kMaxReference - 2, 'g');
  const struct {
    std::string text;
    const char* refusal;  // null: accepted
  } cases[] = {
      {main + "window_pos=50,0\n", nullptr},  // flush with the main window's right edge
      {main + "window_pos=51,0\n", "does not fit on the main window"},
      {main + "window_pos=0,40\n", nullptr},  // flush with its bottom edge
      {main + "window_pos=0,41\n", "does not fit on the main window"},
      {main + "window_pos=50,40\n", nullptr},  // in its bottom right corner
      {"[Window00]\nsize_mm=10,10\ngauge00=" + longest + ", 1, 2\n", nullptr},
      {"[Window00]\nsize_mm=10,10\ngauge00=" + longest + "g, 1, 2\n", "is longer than 256 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    try {
      const Layout layout = parse_layout(c.text, "p.cfg");
      if (c.refusal) ADD_FAILURE() << "accepted, expected: " << c.refusal;
      // For the accepted reference, the whole name must come back unchanged from the parsed
      // placement.
      if (c.text.find(longest) != std::string::npos) {
        EXPECT_EQ(layout.windows[0].gauges.at(0).reference(), longest);
      }
    } catch (const LayoutError& error) {
      if (!c.refusal) {
        ADD_FAILURE() << "refused: " << error.what();
      } else {
        EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
      }
    }
  }
}

TEST(Layout, AMissingFileIsNamed) {
  try {
    // read_layout reports the path, what it was doing and why, in exactly this wording.
    read_layout("/nonexistent/panel.cfg");
    FAIL() << "no error";
  } catch (const LayoutError& error) {
    EXPECT_STREQ(error.what(), "/nonexistent/panel.cfg: cannot read the layout file: no such file");
  }
}

TEST(Layout, AFolderOrFifoIsNoLayoutFile) {
  // The process id keeps runs of this test in parallel from sharing one folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("panelhost_layout_" + std::to_string(::getpid()));
  // A folder named panel.cfg, so its name alone cannot make it pass for a layout file.
  std::filesystem::create_directories(folder / "panel.cfg");
  // Both must be refused by the kind of file they are, with the exact wording checked below.
  ASSERT_EQ(::mkfifo((folder / "fifo.cfg").c_str(), 0600), 0);
  const std::pair<const char*, const char*> cases[] = {{"panel.cfg", "is a folder, not a file"},
                                                       {"fifo.cfg", "is a FIFO, not a regular file"}};
  for (const auto& [name, problem] : cases) {
    const std::string path = (folder / name).string();
    try {
      read_layout(path);
      ADD_FAILURE() << "no error for " << name;
    } catch (const LayoutError& error) {
      EXPECT_EQ(error.what(), path + ": cannot read the layout file: " + problem);
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(Layout, AByteOrderMarkIsSkipped) {
  // These three leading bytes are a UTF-8 byte order mark; once they are skipped, [Window00]
  // begins the first line.
  const Layout layout = parse_layout("\xEF\xBB\xBF[Window00]\nsize_mm=10,20\n", "bom.cfg");
  ASSERT_EQ(layout.windows.size(), 1u);
  EXPECT_EQ(layout.windows[0].size.y, 20);
}

// Messages quote a short, printable part of what they complain about, and
// the limits on windows are stated.
TEST(Layout, MessagesQuoteAShortPrintableExcerptAndStateTheLimits) {
  std::string many_windows;
  for (int i = 0; i <= 64; ++i) many_windows += fmt::format("[Window{:02}]\nsize_mm=10,10\n", i);
  // A 10,000,000-byte line: the message quotes its first 48 bytes, then "..." and the full length.
  const std::string long_line = "[Window00]\nsize_mm=10,10\n" + std::string(10'000'000, 'x') + "\n";
  // In the last case two 4096x4096 windows hold 16777216 pixels each, 33554432 together, the most
  // a panel may have, so a further 1x1 window makes 33554433.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {long_line, "p.cfg:3: expected KEY=VALUE, found \"" + std::string(48, 'x') + "\"... (10000000 bytes)"},
      {"[Window00]\nsize_mm=10,10\n\x01\xff\x1b[2J\"\n",
       "p.cfg:3: expected KEY=VALUE, found \"\\x01\\xff\\x1b[2J\"\""},
      {"[Window00]\nsize_mm=10,10\ngauge00=a!b, 1, \x02\n", "p.cfg:3: gauge00 y \"\\x02\" is not a whole number"},
      {"[Window00]\nsize_mm=10,10\ngauge00=../lib/evil!b, 1, 2\n",
       "p.cfg:3: gauge00: the module name \"../lib/evil\" must be a plain file name"},
      {"[Window00]\nsize_mm=10,10\ngauge00=a!" + std::string(300, 'g') + ", 1, 2\n", "is longer than 256 bytes"},
      {many_windows, "p.cfg:129: more than 64 windows"},
      {"[Window00]\nsize_mm=4097,10\n", "p.cfg:2: size_mm 4097 is outside 1 to 4096"},
      {"[Window00]\nsize_mm=4096,4096\n[Window01]\nsize_mm=4096,4096\n[Window02]\nsize_mm=1,1\n",
       "p.cfg: its windows hold 33554433 pixels in all, more than the 33554432 a panel may have"},
  };
  // Bytes that are not printable are quoted as \xNN escapes, so a message cannot carry control
  // characters from the file.
  for (const auto& c : cases) {
    try {
      parse_layout(c.text, "p.cfg");
      ADD_FAILURE() << "no error for:\n" << c.text.substr(0, 200);
    } catch (const LayoutError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << "expected: " << c.message << "\n     got: " << error.what();
      // However long or odd the input, every message here stays under 200 bytes.
      EXPECT_LT(std::string(error.what()).size(), 200u);
    }
  }
}

}  // namespace
}  // namespace panelhost::panel
