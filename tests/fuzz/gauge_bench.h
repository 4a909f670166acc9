// Both modules loaded by the host, every gauge installed, the stand-in
// simulator answering their key events: what the gauge targets drive. After
// an update, `check_values` holds every element's value to what the gauge
// documents where its behaviour bounds it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/panel_host.h"
#include "host/sim/sim_model.h"

namespace fuzz {

struct GaugeBench {
  panelhost::PanelHost host;
  std::unique_ptr<panelhost::sim::SimModel> model;
  std::vector<panelhost::GaugeInstance*> gauges;  // table order, Velmar_Tavrin first
  std::vector<std::uint32_t> variables;           // every host variable a gauge reads

  GaugeBench();
};

// The bench, made at the first call and kept for the process.
GaugeBench& gauge_bench();

// Every element of `gauge` after an update: values whose range the gauge
// documents lie inside it (NaN included: a clamp turns it into a bound);
// icons that show a state show one of their pictures (a whole number from 0
// to the count - 1).
void check_values(const panelhost::GaugeInstance& gauge);

}  // namespace fuzz
