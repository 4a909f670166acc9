// The built-in cockpit as the benchmarks drive it: the default layout's 36
// gauges (its consoles' under its main panel's, all in sight in one window)
// in one host and one panel, placed once, ten or a hundred times over
// (or one gauge alone), with every variable the gauges read switching
// between two values so that every needle, strip, sprite and icon that a
// variable moves changes on every update.
//
// Many gauges come two ways:
//
//  - copies of the modules (Cockpit): each extra copy of the cockpit loads
//    its own copy of the module files (Velmar_Tavrin_NNN.gau,
//    quadrant_NNN.gau in a folder under the system's temporary folder), so
//    every gauge is its own installed instance with its own records and its
//    own code;
//  - placements of the same modules' gauges (Placements): one load of each
//    module, the cockpit's gauges placed many times over, as a panel with
//    many windows places them. The host installs a gauge once (its records
//    are single instances the host writes into) and a layout places it once,
//    so the placements share the cockpit's installed gauges: each placement
//    is updated on its own, has a renderer of its own and is drawn at its
//    own place, as the panel draws a gauge that stands alone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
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
  int phase() const { return phase_; }
  // Every variable at its value for the phase other than the one the last
  // update_and_draw() drew, so that the next one moves every needle however
  // often the cases in between drove or updated.
  void drive_other() { drive(drawn_ ^ 1); }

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
  int phase_ = 0;
  int drawn_ = 0;
};

// The cockpit's gauges placed many times over (see above), in a grid of
// cockpits on one picture. `cockpit`'s host must be the current one while
// this lives.
class Placements {
 public:
  // `gauges`: a multiple of the cockpit's gauge count.
  Placements(Cockpit& cockpit, std::size_t gauges);

  void drive(int phase) { cockpit_.drive(phase); }
  // As Cockpit's, for the placements' own drawing.
  void drive_other() { drive(drawn_ ^ 1); }
  // Every placement's update, nothing drawn.
  void evaluate();
  // Every placement's update, and the picture repainted where it changed.
  const render::Image& update_and_draw();

  std::size_t gauges() const { return placed_.size(); }
  std::size_t elements() const;
  std::size_t frame_bytes() const {
    return static_cast<std::size_t>(frame_.stride()) * static_cast<std::size_t>(frame_.height());
  }

 private:
  struct Placed {
    GaugeInstance* gauge;
    std::unique_ptr<render::GaugeRenderer> renderer;
    PIXPOINT origin;
    bool dirty = true;
  };
  void update();

  Cockpit& cockpit_;
  std::vector<Placed> placed_;
  render::Image base_;
  render::Image frame_;
  int drawn_ = 0;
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
