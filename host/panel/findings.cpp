/*
 * Checks a panel layout for mistakes a maintainer can act on and turns each into a Finding whose
 * text reads "SOURCE:LINE: [window]: what". Finder runs its checks in a fixed order: overlaps,
 * then click failures and window toggles only when click trials are given, then hidden windows and
 * window titles. It then stable-sorts the findings by line. Overlaps need gauge sizes; the click
 * checks need each gauge's trials, looked up by its "MODULE!GAUGE" reference. panel_sizes and
 * panel_trials gather both from a live panel, and panel_trials groups the gauges by module file so
 * the cache tries each file's gauges together.
 */
#include "host/panel/findings.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>

#include "host/input_files.h"
#include "host/panel/panel.h"

namespace panelhost::panel {
namespace {

// Coordinates are held in 64 bits so that a position plus a size is summed without overflowing.
struct Box {
  std::int64_t x, y, width, height;
};

// "FILE:LINE", or the source alone for what has no line.
std::string at_line(const Layout& layout, std::size_t line) {
  return line == 0 ? layout.source : fmt::format("{}:{}", layout.source, line);
}

std::string line_note(std::size_t line) { return line == 0 ? std::string() : fmt::format(", line {}", line); }

std::string window_name(const PanelWindow& window) {
  return window.ident ? fmt::format("[{}] (ident {})", window.section, *window.ident) : fmt::format("[{}]", window.section);
}

class Finder {
 public:
  Finder(const Layout& layout, const std::map<std::string, PIXSIZE>& sizes,
         const std::map<std::string, const GaugeTrials*>* trials)
      : layout_(layout), sizes_(sizes), trials_(trials) {}

  std::vector<Finding> run() {
    overlaps();
    if (trials_) {
      clicks();
      toggled_windows();
    }
    hidden_windows();
    titles();
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(findings_);
  }

 private:
  void add(std::string kind, std::size_t line, std::string window, std::vector<std::string> gauges,
           const std::string& what) {
    std::string text = fmt::format("{}: {}: {}", at_line(layout_, line), window, what);
    findings_.push_back({std::move(kind), line, std::move(window), std::move(gauges), std::move(text)});
  }

  // A size measured for the gauge wins over the width and height written in the placement; with
  // neither, the gauge has no box and overlaps() skips it.
  std::optional<Box> box_of(const GaugePlacement& gauge) const {
    const auto size = sizes_.find(gauge.reference());
    if (size != sizes_.end()) return Box{gauge.at.x, gauge.at.y, size->second.x, size->second.y};
    if (gauge.width && gauge.height) return Box{gauge.at.x, gauge.at.y, *gauge.width, *gauge.height};
    return std::nullopt;
  }

  // A gauge placed later is drawn over one placed earlier, and takes the
  // clicks where they meet.
  void overlaps() {
    for (const PanelWindow& window : layout_.windows) {
      for (std::size_t lower = 0; lower < window.gauges.size(); ++lower) {
        const GaugePlacement& below = window.gauges[lower];
        const auto a = box_of(below);
        // A lower gauge with no area cannot be covered, so it is passed over.
        if (!a || a->width <= 0 || a->height <= 0) continue;
        for (std::size_t upper = lower + 1; upper < window.gauges.size(); ++upper) {
          const GaugePlacement& above = window.gauges[upper];
          const auto b = box_of(above);
          if (!b) continue;
          // This is the intersection of the two boxes. For example, a at 0,0 sized 100x50 and b at
          // 80,10 sized 40x40 meet at 80..100 by 10..50, which is 20x40 pixels at 80,10 and counts
          // as partly hidden.
          const std::int64_t left = std::max(a->x, b->x), top = std::max(a->y, b->y);
          const std::int64_t right = std::min(a->x + a->width, b->x + b->width);
          const std::int64_t bottom = std::min(a->y + a->height, b->y + b->height);
          if (right <= left || bottom <= top) continue;
          // The gauge is hidden wholly only when the intersection is exactly the lower gauge's
          // full box.
          const bool whole = right - left == a->width && bottom - top == a->height;
          // The finding sits on the lower gauge's line, and the upper gauge's line appears in the
          // text.
          add("overlap", below.line, fmt::format("[{}]", window.section), {below.reference(), above.reference()},
              fmt::format("{} ({}) is {} under {} ({}{}): {}x{} pixels at {},{} cannot be seen or clicked",
                          below.reference(), below.key, whole ? "hidden wholly" : "partly hidden", above.reference(),
                          above.key, line_note(above.line), right - left, bottom - top, left, top));
        }
      }
    }
  }

  const GaugeTrials* trials_of(const GaugePlacement& gauge) const {
    const auto found = trials_->find(gauge.reference());
    return found == trials_->end() ? nullptr : found->second;
  }

  // Click areas that toggle a window the layout lacks, and handlers that
  // crash or hang.
  void clicks() {
    for (const PanelWindow& window : layout_.windows) {
      for (const GaugePlacement& gauge : window.gauges) {
        const GaugeTrials* trials = trials_of(gauge);
        if (!trials) continue;
        const std::string section = fmt::format("[{}]", window.section);
        // If the gauge could not be tried at all, one finding covers it and its rows are not
        // looked at.
        if (trials->problem) {
          add("click-fails", gauge.line, section, {gauge.reference()},
              fmt::format("{}: its click areas could not be tried: {}", gauge.reference(), *trials->problem));
          continue;
        }
        // Every toggled id gets an entry, even a window the layout has, so the empty-rows check
        // below is what drops windows that exist.
        std::map<std::uint32_t, std::vector<std::size_t>> lacking;  // window id: rows that toggle it
        for (const ClickTrial& trial : trials->trials) {
          if (trial.outcome == TrialOutcome::crashed || trial.outcome == TrialOutcome::hung)
            add("click-fails", gauge.line, section, {gauge.reference()},
                fmt::format("{}: mouse row {}, {}", gauge.reference(), trial.row, click_trial_text(trial)));
          // The ids from both the first and the second click count, so a toggle seen only after
          // the gauge's state changed is still checked.
          for (const std::uint32_t id : toggled(trial)) {
            const bool placed = std::any_of(layout_.windows.begin(), layout_.windows.end(),
                                            [&](const PanelWindow& w) { return w.ident == id; });
            auto& rows = lacking[id];
            // A row is listed once per id even when both of its clicks (left and right) toggle the
            // same window.
            if (!placed && std::find(rows.begin(), rows.end(), trial.row) == rows.end()) rows.push_back(trial.row);
          }
        }
        for (const auto& [id, rows] : lacking) {
          if (rows.empty()) continue;
          add("toggle-without-window", gauge.line, section, {gauge.reference()},
              fmt::format("a click on {} (mouse row{} {}) toggles window {}, which no window of the layout has as its "
                          "ident",
                          gauge.reference(), rows.size() == 1 ? "" : "s", fmt::join(rows, ", "), id));
        }
      }
    }
  }

  // This is the union of the window ids toggled by the first click and, when it returned, the
  // second.
  static std::set<std::uint32_t> toggled(const ClickTrial& trial) {
    std::set<std::uint32_t> ids;
    for (const WindowToggle& toggle : trial.first.window_toggles) ids.insert(toggle.window_id);
    if (trial.second)
      for (const WindowToggle& toggle : trial.second->window_toggles) ids.insert(toggle.window_id);
    return ids;
  }

  // Every placed gauge that has trials is scanned, across all windows.
  bool toggled_by_a_click(std::uint32_t ident) const {
    for (const PanelWindow& window : layout_.windows)
      for (const GaugePlacement& gauge : window.gauges)
        if (const GaugeTrials* trials = trials_of(gauge); trials && trials->windows_toggled().contains(ident))
          return true;
    return false;
  }

  // Whether a click can show the window: nothing without click trials,
  // unless the window has no ident, which no click can reach.
  std::optional<bool> can_be_toggled(const PanelWindow& window) const {
    // A window with no ident can never be reached by a click, so the answer is a firm false even
    // without trials.
    if (!window.ident) return false;
    // Without trials it is unknown.
    if (!trials_) return std::nullopt;
    return toggled_by_a_click(*window.ident);
  }

  void toggled_windows() {
    for (std::size_t w = 0; w < layout_.windows.size(); ++w) {
      const PanelWindow& window = layout_.windows[w];
      // Windows with no ident are skipped here: hidden_windows reports those.
      if (!window.ident || toggled_by_a_click(*window.ident)) continue;
      // A hidden console that no click opens is left to hidden_windows' never-shown finding.
      // Window 0 is always said to be "shown".
      if (w > 0 && !window.visible) continue;  // never-shown says more
      add("window-never-toggled", window.line, fmt::format("[{}]", window.section), {},
          fmt::format("{}: no click on the panel opens or closes it, so it is always {}", window_name(window),
                      w == 0 || window.visible ? "shown" : "hidden"));
    }
  }

  void hidden_windows() {
    // The loop starts at 1, so the main window is never reported as hidden.
    for (std::size_t w = 1; w < layout_.windows.size(); ++w) {
      const PanelWindow& window = layout_.windows[w];
      // Only a definite false is reported. With no trials, that leaves just hidden windows that
      // lack an ident.
      if (window.visible || can_be_toggled(window) != false) continue;
      std::vector<std::string> names, gauges;
      for (const GaugePlacement& gauge : window.gauges) {
        gauges.push_back(gauge.reference());
        names.push_back(fmt::format("{} ({}{})", gauge.reference(), gauge.key, line_note(gauge.line)));
      }
      const std::string why = window.ident ? "no click on the panel opens it" : "it has no ident for a click to open it";
      add("never-shown", window.line, fmt::format("[{}]", window.section), gauges,
          names.empty() ? fmt::format("{} starts hidden and {}", window_name(window), why)
                        : fmt::format("{} starts hidden and {}, so nothing can show {}", window_name(window), why,
                                      fmt::join(names, ", ")));
    }
  }

  void titles() {
    for (const TitleLine& title : layout_.titles) {
      const auto window = std::find_if(layout_.windows.begin(), layout_.windows.end(), [&](const PanelWindow& w) {
        // A title matches a window by the number in its section name, not by the way the digits
        // are written.
        return window_number(w.section) == title.number;
      });
      if (window == layout_.windows.end()) {
        add("title-without-window", title.line, "[Window Titles]", {},
            fmt::format("{}={} names window {}, which has no [WindowNN] section", title.key, printable(title.title),
                        title.number));
      } else if (title.key.substr(6) != window->section.substr(6)) {
        add("title-digits", title.line, "[Window Titles]", {},
            fmt::format("{} names [{}] (line {}) with its number written otherwise: write {}, so that the two "
                        "read alike",
                        title.key, window->section, window->line, window->section));
      }
    }
  }

  const Layout& layout_;
  const std::map<std::string, PIXSIZE>& sizes_;
  const std::map<std::string, const GaugeTrials*>* trials_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> find_mistakes(const Layout& layout, const std::map<std::string, PIXSIZE>& sizes,
                                   const std::map<std::string, const GaugeTrials*>* trials) {
  return Finder(layout, sizes, trials).run();
}

std::map<std::string, PIXSIZE> panel_sizes(const Panel& panel, const Layout* as_written) {
  std::map<std::string, PIXSIZE> own, sizes;
  // Here `own` is the gauge's own size and `sizes` the size as placed. Placements with the same
  // reference overwrite one another, so the last one wins.
  for (const PlacedGauge& placed : panel.gauges()) {
    own[placed.placement->reference()] = placed.gauge->size();
    sizes[placed.placement->reference()] = placed.size;
  }
  // With a layout as written, sizes are worked out again from each gauge's own size by drawn_size,
  // for only those placements of that layout whose reference the panel has placed.
  if (!as_written) return sizes;
  sizes.clear();
  for (const PanelWindow& window : as_written->windows)
    for (const GaugePlacement& gauge : window.gauges)
      if (const auto found = own.find(gauge.reference()); found != own.end())
        sizes[gauge.reference()] = drawn_size(gauge, found->second);
  return sizes;
}

std::map<std::string, const GaugeTrials*> panel_trials(const Panel& panel, ClickTrialCache& cache) {
  // The gauges of each module file, tried together.
  std::map<std::filesystem::path, std::vector<std::string>> names, references;
  for (const PlacedGauge& placed : panel.gauges()) {
    const std::filesystem::path& file = placed.gauge->module().path();
    // names and references are parallel per file, so index i of one matches index i of the other
    // below.
    names[file].push_back(placed.placement->gauge);
    references[file].push_back(placed.placement->reference());
  }
  std::map<std::string, const GaugeTrials*> trials;
  for (const auto& [file, gauges] : names) {
    // One cache call per module file; the cache runs a trial process only for gauges not yet
    // tried.
    const auto found = cache.trials(file, gauges);
    for (std::size_t i = 0; i < gauges.size(); ++i) trials[references[file][i]] = found.at(gauges[i]);
  }
  return trials;
}

std::vector<Finding> panel_findings(const Panel& panel, ClickTrialCache& cache) {
  const auto trials = panel_trials(panel, cache);
  // The panel's own layout is checked against the sizes its gauges were placed at.
  return find_mistakes(panel.layout(), panel_sizes(panel), &trials);
}

nlohmann::json findings_json(const std::vector<Finding>& findings) {
  nlohmann::json list = nlohmann::json::array();
  for (const Finding& finding : findings) {
    nlohmann::json entry = {{"kind", finding.kind}, {"window", finding.window}, {"gauges", finding.gauges},
                            {"text", finding.text}};
    // A finding with no line gets JSON null instead of 0.
    entry["line"] = finding.line == 0 ? nlohmann::json() : nlohmann::json(finding.line);
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace panelhost::panel
