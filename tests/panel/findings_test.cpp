// Findings: one small layout per kind of likely mistake, with the gauges'
// sizes and click trials given as a panel would find them.
#include "host/panel/findings.h"

#include <gtest/gtest.h>

namespace {

using panelhost::WindowToggle;
using panelhost::panel::ClickTrial;
using panelhost::panel::Finding;
using panelhost::panel::GaugeTrials;

// A gauge whose one click area toggles `window` (none for 0).
GaugeTrials toggling(std::uint32_t window) {
  // Built as a click trial would report it: one area in mouse row 1 whose left click was handled.
  GaugeTrials trials;
  ClickTrial trial;
  trial.row = 1;
  trial.flags = MOUSE_LEFTSINGLE;
  trial.first.handled = true;
  if (window != 0) trial.first.window_toggles.push_back({window, true});
  // The second click answers exactly as the first, so the trial shows no dependence on the gauge's
  // state.
  trial.second = trial.first;
  trials.trials.push_back(trial);
  return trials;
}

// Parses the text under the name panel.cfg, so every finding begins "panel.cfg:LINE". Sizes are
// fixed per gauge; m!C has none here, so in the overlap case it is measured from the width and
// height written in its layout line.
std::vector<Finding> findings_of(const std::string& text) {
  const auto layout = panelhost::panel::parse_layout(text, "panel.cfg");
  const std::map<std::string, PIXSIZE> sizes = {{"m!A", {40, 30}}, {"m!B", {40, 30}}, {"m!Icon", {10, 10}}, {"m!D", {10, 10}}};
  // Static, so each is built once and shared by every call; the trials map below only points at
  // them.
  static const GaugeTrials quiet = toggling(0), icon50 = toggling(50);
  // A crash in mouse row 3 with no answer; find_mistakes quotes its problem text after "mouse row
  // 3, left click: crashes:" in the click-fails finding.
  static const GaugeTrials crashing = [] {
    GaugeTrials trials;
    ClickTrial trial;
    trial.row = 3;
    trial.flags = MOUSE_LEFTSINGLE;
    trial.outcome = panelhost::panel::TrialOutcome::crashed;
    trial.problem = "the handler ended the process (SIGSEGV)";
    trials.trials.push_back(trial);
    return trials;
  }();
  // Only m!B fails and only m!Icon toggles a window (50); m!C has no trial at all.
  const std::map<std::string, const GaugeTrials*> trials = {
      {"m!A", &quiet}, {"m!B", &crashing}, {"m!Icon", &icon50}, {"m!D", &quiet}};
  return panelhost::panel::find_mistakes(layout, sizes, &trials);
}

// Each layout must yield exactly one finding, of the given kind and wording. Overlap traces: m!A
// at 10,10 is 40x30, spanning 10 to 50 across and 10 to 40 down; m!D at 20,20 is 10x10 and listed
// later, so it covers the 10x10 square at 20,20 of m!A. With the order swapped, m!A covers all of
// m!D. m!C spans 10 to 30, so m!D at 29,29 covers only 1x1.
TEST(Findings, OneLayoutPerKind) {
  struct Case {
    const char* kind;
    std::string layout;
    std::string text;  // the one finding
  };
  const std::string main = "[Window00]\nsize_mm=200,100\n";
  const Case cases[] = {
      {"overlap", main + "gauge00=m!A, 10, 10\ngauge01=m!D, 20, 20\n",
       "panel.cfg:3: [Window00]: m!A (gauge00) is partly hidden under m!D (gauge01, line 4): 10x10 pixels at "
       "20,20 cannot be seen or clicked"},
      {"overlap", main + "gauge00=m!D, 20, 20\ngauge01=m!A, 10, 10\n",
       "panel.cfg:3: [Window00]: m!D (gauge00) is hidden wholly under m!A (gauge01, line 4): 10x10 pixels at "
       "20,20 cannot be seen or clicked"},
      {"overlap", main + "gauge00=m!C, 10, 10, 20, 20\ngauge01=m!D, 29, 29\n",
       "panel.cfg:3: [Window00]: m!C (gauge00) is partly hidden under m!D (gauge01, line 4): 1x1 pixels at 29,29 "
       "cannot be seen or clicked"},
      {"window-never-toggled", main + "[Window01]\nident=60\nsize_mm=20,20\n",
       "panel.cfg:3: [Window01]: [Window01] (ident 60): no click on the panel opens or closes it, so it is always "
       "shown"},
      {"toggle-without-window", main + "gauge00=m!Icon, 0, 0\n",
       "panel.cfg:3: [Window00]: a click on m!Icon (mouse row 1) toggles window 50, which no window of the layout "
       "has as its ident"},
      {"never-shown", main + "[Window01]\nvisible=0\nsize_mm=50,50\ngauge00=m!A, 0, 0\n",
       "panel.cfg:3: [Window01]: [Window01] starts hidden and it has no ident for a click to open it, so nothing can "
       "show m!A (gauge00, line 6)"},
      {"never-shown", main + "[Window01]\nident=61\nvisible=0\nsize_mm=50,50\n",
       "panel.cfg:3: [Window01]: [Window01] (ident 61) starts hidden and no click on the panel opens it"},
      {"click-fails", main + "gauge00=m!B, 0, 0\n",
       "panel.cfg:3: [Window00]: m!B: mouse row 3, left click: crashes: the handler ended the process (SIGSEGV)"},
      {"title-without-window", "[Window Titles]\nWindow05=Radio\n" + main,
       "panel.cfg:2: [Window Titles]: Window05=Radio names window 5, which has no [WindowNN] section"},
      {"title-digits", "[Window Titles]\nwindow0=Main\n" + main,
       "panel.cfg:2: [Window Titles]: window0 names [Window00] (line 3) with its number written otherwise: write "
       "Window00, so that the two read alike"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const auto findings = findings_of(c.layout);
    // On a wrong count, the first finding's text is shown to say what was found instead.
    ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "" : findings.front().text + " ...");
    EXPECT_EQ(findings[0].kind, c.kind);
    EXPECT_EQ(findings[0].text, c.text);
  }
}

TEST(Findings, APanelWithoutMistakesHasNone) {
  // A console that starts closed and an icon that opens it; gauges side by
  // side, touching only at their edges; titles for each window.
  const auto findings = findings_of(
      "[Window Titles]\nWindow00=Main\nWindow01=Console\n"
      "[Window00]\nsize_mm=200,100\ngauge00=m!A, 0, 0\ngauge01=m!Icon, 40, 0\n"
      "[Window01]\nident=50\nvisible=0\nsize_mm=100,50\nwindow_pos=10,10\ngauge00=m!B, 40, 0, 40, 30\n");
  // m!B's crash is the only finding: it names the gauge and its line.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].kind, "click-fails");
  EXPECT_EQ(findings[0].line, 13u);
  EXPECT_EQ(findings[0].window, "[Window01]");
  EXPECT_EQ(findings[0].gauges, std::vector<std::string>{"m!B"});
}

TEST(Findings, WithoutClickTrialsOnlyWhatTheLayoutSays) {
  const auto layout = panelhost::panel::parse_layout(
      "[Window00]\nsize_mm=200,100\ngauge00=m!A, 0, 0\ngauge01=m!B, 5, 5, 10, 10\n"
      "[Window01]\nident=50\nvisible=0\nsize_mm=10,10\n[Window02]\nvisible=0\nsize_mm=10,10\n",
      "p.cfg");
  // m!A's size is unknown without its module: no overlap is claimed.
  const auto findings = panelhost::panel::find_mistakes(layout, {}, nullptr);
  // Window01 starts hidden but has ident 50; with no trials to say whether a click opens it, only
  // Window02, which has no ident, is reported never shown.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].kind, "never-shown");
  EXPECT_EQ(findings[0].window, "[Window02]");
}

TEST(Findings, JsonNamesEachField) {
  const auto findings = findings_of("[Window Titles]\nWindow05=Radio\n[Window00]\nsize_mm=200,100\n");
  const auto json = panelhost::panel::findings_json(findings);
  // One finding, a title for a window that does not exist; its empty gauge list is written as an
  // empty JSON array and its line as a number.
  ASSERT_EQ(json.size(), 1u);
  EXPECT_EQ(json[0]["kind"], "title-without-window");
  EXPECT_EQ(json[0]["line"], 2);
  EXPECT_EQ(json[0]["window"], "[Window Titles]");
  EXPECT_EQ(json[0]["gauges"], nlohmann::json::array());
  EXPECT_EQ(json[0]["text"], findings[0].text);
}

}  // namespace
