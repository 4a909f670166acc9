// The built-in cockpit as the benchmarks drive it: the default layout's 36
// gauges (its consoles' under its main panel's, all in sight in one window)
// in one host and one panel, placed once, ten or a hundred times over
// (or one gauge alone), with every variable the gauges read switching
// between two values so that every needle, strip, sprite and icon that a
// variable moves changes on every update.
//
// A gauge is installed once per module, so each extra copy of the cockpit
// loads its own copy of the module files (Velmar_Tavrin_NNN.gau,
// quadrant_NNN.gau in a folder under the system's temporary folder): every
// gauge is its own instance, as in a panel that really carries that many.
#pragma once

#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

#include "host/panel/panel.h"
#include "host/panel_host.h"

namespace panelhost::bench {

class Cockpit {
 public:
  // `gauges`: 1 (the first gauge of the layout alone) or a multiple of the
  // cockpit's gauge count (the cockpit that many times over).
  explicit Cockpit(std::size_t gauges);
  Cockpit(const Cockpit&) = delete;
  Cockpit& operator=(const Cockpit&) = delete;

  // Every variable at its value for phase 0 or 1.
  void drive(int phase);

  // The modules' side of one update: every element of every gauge
  // evaluated (variables delivered, callbacks called), nothing drawn.
  void evaluate();

  // One update of the panel and its picture.
  const render::Image& update_and_draw();

  // How many elements changed what they show since the last call.
  std::size_t count_changes();
  // Elements some value can move (what "every needle moves" aims to change).
  std::size_t moving_elements() const;
  std::size_t elements() const;
  std::size_t gauges() const { return panel_->gauges().size(); }
  std::size_t frame_bytes() const;

  PanelHost& host() { return host_; }
  panel::Panel& panel() { return *panel_; }

 private:
  static bool prepare(std::size_t gauges);

  bool prepared_;
  PanelHost host_;
  std::unique_ptr<panel::Panel> panel_;
  std::vector<std::vector<render::ElementState>> last_states_;
  std::size_t changed_ = 0;
};

// A folder holding copies of both modules under their own names, for a
// flight with hosts of its own beside the benchmark's cockpits.
std::filesystem::path flight_modules();

// The cockpit's gauge count (the built-in layout's).
std::size_t cockpit_gauges();

// The two values each variable takes in phases 0 and 1, chosen once on the
// built-in cockpit: for each variable, the pair from a short list that moves
// the most elements.
struct PhaseValues {
  std::uint32_t id;
  HostValue values[2];
};
const std::vector<PhaseValues>& phase_values();

}  // namespace panelhost::bench
