// Click trials: every click area of a gauge tried on a throwaway instance,
// with what it sends and toggles, crashes and hangs reported, and the
// caller's own instance left as it was.
#include "host/panel/click_trials.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "frame/host_ids.h"
#include "host/panel/default_layout.h"
#include "host/panel/findings.h"
#include "host/panel/panel_hotspots.h"
#include "host/panel_host.h"
#include "tests/support/module_files.h"

namespace {

using panelhost::KeyEvent;
using panelhost::WindowToggle;
using panelhost::panel::ClickTrial;
using panelhost::panel::GaugeTrials;
using panelhost::panel::TrialLimits;
using panelhost::panel::TrialOutcome;

// A hang is found after this long; the fixture's handler never returns.
constexpr TrialLimits kQuick{std::chrono::milliseconds(1500)};

const ClickTrial* find_trial(const GaugeTrials& trials, std::size_t row, FLAGS32 flags) {
  for (const ClickTrial& trial : trials.trials)
    if (trial.row == row && trial.flags == flags) return &trial;
  return nullptr;
}

TEST(ClickTrials, EachClickAreaOfTheFixture) {
  const auto results = panelhost::panel::run_click_trials(test_support::module_path("trial_fixture"), {"Clicks"}, kQuick);
  const GaugeTrials& clicks = results.at("Clicks");
  ASSERT_EQ(clicks.problem.value_or(""), "");
  struct Case {
    const char* what;
    std::size_t row;
    FLAGS32 flags;
    TrialOutcome outcome;
    std::vector<KeyEvent> events;
    std::vector<WindowToggle> toggles;
    bool depends_on_state;
  };
  const Case cases[] = {
      // The same event again and the window toggled back: a plain toggle.
      {"sends and toggles", 1, MOUSE_LEFTSINGLE, TrialOutcome::answered, {{keyevent::bomb_release, 0}}, {{50, true}}, false},
      {"crashes", 2, MOUSE_LEFTSINGLE, TrialOutcome::crashed, {}, {}, false},
      {"hangs", 3, MOUSE_LEFTSINGLE, TrialOutcome::hung, {}, {}, false},
      {"answers from its second click", 4, MOUSE_LEFTSINGLE, TrialOutcome::answered, {}, {}, true},
      {"right click toggles", 4, MOUSE_RIGHTSINGLE, TrialOutcome::answered, {}, {{77, true}}, false},
      {"lies under row 1", 5, MOUSE_LEFTSINGLE, TrialOutcome::unreachable, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ClickTrial* trial = find_trial(clicks, c.row, c.flags);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->outcome, c.outcome) << trial->problem;
    EXPECT_EQ(trial->first.key_events, c.events);
    EXPECT_EQ(trial->first.window_toggles, c.toggles);
    EXPECT_EQ(trial->depends_on_state(), c.depends_on_state);
    EXPECT_EQ(trial->first.handled, c.outcome == TrialOutcome::answered);
    EXPECT_EQ(trial->problem.empty(), c.outcome == TrialOutcome::answered);
  }
  // Only the clicks the table takes: six trials, the drag-only row aside.
  EXPECT_EQ(clicks.trials.size(), 6u);
  EXPECT_EQ(clicks.unclicked_rows, std::vector<std::size_t>{6});
  EXPECT_EQ(clicks.windows_toggled(), (std::set<std::uint32_t>{50, 77}));
  // The second click of row 4 sends what the first did not.
  const ClickTrial* row4 = find_trial(clicks, 4, MOUSE_LEFTSINGLE);
  ASSERT_NE(row4, nullptr);
  EXPECT_EQ(row4->second.value_or(panelhost::panel::ClickAnswer{}).key_events,
            (std::vector<KeyEvent>{{keyevent::fuel_selector_left, 2}}));
}

TEST(ClickTrials, TextsNameEventsWindowsAndState) {
  const auto results = panelhost::panel::run_click_trials(test_support::module_path("trial_fixture"), {"Clicks"}, kQuick);
  const GaugeTrials& clicks = results.at("Clicks");
  // A window toggled again by the second click is a plain toggle; an area
  // whose second click sends what the first did not depends on state.
  EXPECT_EQ(panelhost::panel::click_trial_text(*find_trial(clicks, 1, MOUSE_LEFTSINGLE)),
            "left click: sends 0x1026f (bomb release) value 0, toggles window 50");
  EXPECT_EQ(panelhost::panel::click_trial_text(*find_trial(clicks, 4, MOUSE_RIGHTSINGLE)),
            "right click: toggles window 77");
  EXPECT_EQ(panelhost::panel::click_trial_text(*find_trial(clicks, 4, MOUSE_LEFTSINGLE)),
            "left click: sends nothing at the gauge's start (a second click answers otherwise)");
  EXPECT_EQ(panelhost::panel::click_trial_text(*find_trial(clicks, 3, MOUSE_LEFTSINGLE)),
            "left click: hangs: the handler did not return within 1500 ms");
  EXPECT_TRUE(panelhost::panel::click_trial_text(*find_trial(clicks, 2, MOUSE_LEFTSINGLE))
                  .starts_with("left click: crashes: the handler ended the process (SIG"));
}

// The brief words of a label: catalogue names and windows, "at start"
// where the answer depends on state, a right click named as such.
TEST(ClickTrials, RowMeaningsAreBriefForLabelsAndWholeForHovers) {
  const auto results = panelhost::panel::run_click_trials(test_support::module_path("trial_fixture"), {"Clicks"}, kQuick);
  const auto meanings = panelhost::panel::row_meanings(results.at("Clicks"));
  const struct {
    std::size_t row;
    const char* brief;
  } cases[] = {
      {1, "bomb release, window 50"},
      {2, "crashes"},
      {3, "hangs"},
      {4, "nothing at start; right click: window 77"},
      {5, "never reached"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(meanings.contains(c.row)) << c.row;
    EXPECT_EQ(meanings.at(c.row).brief, c.brief) << c.row;
  }
  EXPECT_FALSE(meanings.contains(6));  // drags only: not tried
  EXPECT_EQ(meanings.at(4).full,
            "left click: sends nothing at the gauge's start (a second click answers otherwise); right click: toggles "
            "window 77");
}

TEST(ClickTrials, TheCallersInstanceIsUnchanged) {
  panelhost::PanelHost host;
  panelhost::ModuleLibrary& module = host.load(test_support::module_path("trial_fixture"));
  panelhost::GaugeInstance& gauge = host.install(module, "Clicks");
  host.update(gauge);
  host.variables().set_f64(hostvar::fuel_left, 132.5);
  const auto variables = host.variables().all();
  // The module and the gauge are this host's while the trials run.
  panelhost::panel::ClickTrialCache cache(kQuick);
  const GaugeTrials& trials = cache.trials(module.path(), "Clicks");
  EXPECT_FALSE(trials.problem);
  EXPECT_EQ(panelhost::PanelHost::current(), &host);
  EXPECT_TRUE(host.key_events().empty());
  EXPECT_TRUE(host.window_toggles().empty());
  EXPECT_TRUE(host.windows().empty());
  EXPECT_EQ(host.variables().all(), variables);
  EXPECT_EQ(gauge.updates(), 1u);
  // The area that answers from its second click has kept no click of the
  // trials: its first click here still sends nothing.
  const panelhost::MouseOutcome first = host.mouse(gauge, {9, 3}, MOUSE_LEFTSINGLE);
  EXPECT_TRUE(first.handled);
  EXPECT_TRUE(first.key_events.empty());
  const panelhost::MouseOutcome again = host.mouse(gauge, {9, 3}, MOUSE_LEFTSINGLE);
  EXPECT_EQ(again.key_events, (std::vector<KeyEvent>{{keyevent::fuel_selector_left, 2}}));
  // Asked again, the cache answers without a second trial process.
  EXPECT_EQ(&cache.trials(test_support::module_path("trial_fixture"), "Clicks"), &trials);
  EXPECT_EQ(cache.runs(), 1u);
}

TEST(ClickTrials, AGaugeThatCannotBeTriedIsReported) {
  const auto results =
      panelhost::panel::run_click_trials(test_support::module_path("trial_fixture"), {"No Such Gauge", "Clicks"}, kQuick);
  ASSERT_TRUE(results.at("No Such Gauge").problem);
  EXPECT_TRUE(results.at("No Such Gauge").trials.empty());
  EXPECT_FALSE(results.at("Clicks").problem);
  const auto missing = panelhost::panel::run_click_trials("/nonexistent/folder/none.gau", {"Clicks"}, kQuick);
  ASSERT_TRUE(missing.at("Clicks").problem);
}

TEST(ClickTrials, TheRealModulesConsoleIconsToggleTheirWindows) {
  const std::vector<std::string> icons = {"Icon Left Console", "Icon Right Console", "Icon Engine Console"};
  const auto results = panelhost::panel::run_click_trials(test_support::module_path("Velmar_Tavrin"), icons);
  const std::uint32_t windows[] = {panelwindow::left_console, panelwindow::right_console, panelwindow::engine_console};
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const GaugeTrials& trials = results.at(icons[i]);
    ASSERT_EQ(trials.problem.value_or(""), "");
    EXPECT_EQ(trials.windows_toggled(), std::set<std::uint32_t>{windows[i]}) << icons[i];
    // Open, then closed again: a plain toggle, whatever the window's state.
    ASSERT_EQ(trials.trials.size(), 1u);
    EXPECT_EQ(panelhost::panel::click_trial_text(trials.trials[0]), fmt::format("left click: toggles window {}", windows[i]));
  }
}

// The built-in panel as `render --hotspots` draws it: each module's clicks
// tried once for the findings and the labels together, and with each
// console open every label within the picture and clear of the others.
TEST(ClickTrials, ThePanelsLabelsSayWhatClicksDoTriedOncePerModule) {
  panelhost::PanelHost host;
  panelhost::panel::Panel panel(host, panelhost::panel::default_layout(host, test_support::program_dir()),
                                test_support::program_dir());
  panelhost::panel::ClickTrialCache cache;
  (void)panelhost::panel::panel_trials(panel, cache);
  const panelhost::panel::PanelMeanings meanings = panelhost::panel::panel_meanings(panel, cache);
  EXPECT_EQ(cache.runs(), 2u);  // Velmar_Tavrin and quadrant, once each
  for (const std::uint32_t window : {0u, panelwindow::engine_console, panelwindow::left_console,
                                     panelwindow::right_console}) {
    SCOPED_TRACE(window);
    if (window) host.toggle_window(window);
    panel.update();
    const auto found = panelhost::panel::panel_hotspots(panel, &meanings);
    std::vector<panelhost::render::LabelBox> boxes;
    bool ejection_labelled = false;
    for (std::size_t i = 0; i < found.spots.size(); ++i) {
      const auto& placement = found.labels.placements[i];
      if (placement.kind == panelhost::render::LabelPlacement::Kind::label ||
          placement.kind == panelhost::render::LabelPlacement::Kind::marker)
        boxes.push_back(placement.box);
      const auto& entry = found.spots[i];
      const std::string& name = panel.gauges()[entry.gauge].placement->gauge;
      if (name == "Fuel Tank Switch" && entry.spot.row == 1) {
        EXPECT_EQ(entry.does, "left click: sends 0x101a4 (fuel selector: both tanks) value 0");
      }
      if (name == "Ejection Seat Handle" && !entry.spot.parent) {
        EXPECT_EQ(placement.text, "ejection seat: fire");
        ejection_labelled = true;
      }
    }
    EXPECT_TRUE(ejection_labelled);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(boxes[i].within(panel.size().x, panel.size().y)) << boxes[i].x << ", " << boxes[i].y;
      for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << i << " " << j;
    }
    // The legend goes under the panel.
    const auto picture = panelhost::panel::hotspot_picture(panel, &meanings);
    EXPECT_EQ(picture.width(), panel.size().x);
    // Labels left out are named in the legend, not counted over the picture.
    const std::vector<std::string> legend = panelhost::panel::hotspot_legend(found);
    EXPECT_EQ(picture.height() > panel.size().y, !legend.empty());
    ASSERT_EQ(legend.size(), found.labels.legend.size() + found.labels.left_out);
    for (std::size_t i = found.labels.legend.size(); i < legend.size(); ++i)
      EXPECT_TRUE(legend[i].starts_with("not drawn (no room; try a larger --zoom): ")) << legend[i];
    if (window) host.toggle_window(window);
  }
  EXPECT_EQ(cache.runs(), 2u);
}

}  // namespace
