/*
 * Builds the benchmark cockpits and drives them between two sets of variable values. The built-in
 * layout is flattened into one window, and for many gauges it is repeated in a near-square grid.
 * Each repeat loads its own copies of the module files from a temporary folder. Placements instead
 * reuse one Cockpit's installed gauges with renderers of their own, repainted over a base picture
 * painted once. phase_values picks each variable's value pair once per process on a throwaway host
 * and panel, and Cockpit's prepare runs it before the Cockpit's own host member is built. drive
 * sets the values for a phase, and update_and_draw records the phase drawn so drive_other can
 * alternate.
 */
#include "benchmarks/cockpit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "host/panel/default_layout.h"
#include "tests/support/module_files.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost::bench {
namespace {

// The folder of the benchmark's module copies.
std::filesystem::path copies_folder() { return std::filesystem::temp_directory_path() / "panel_benchmark_modules"; }

// A copy of a module file, refreshed when the original is newer.
void copy_module(const std::filesystem::path& original, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::error_code error;
  // The copy counts as current only if it exists, has the original's size and is no older than it.
  // An error from exists counts as not current.
  const bool current = std::filesystem::exists(file, error) &&
                       std::filesystem::file_size(file) == std::filesystem::file_size(original) &&
                       std::filesystem::last_write_time(file) >= std::filesystem::last_write_time(original);
  // overwrite_existing is needed because a stale copy may already sit at `file`.
  if (!current) std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
}

// How many elements of the panel show other than `last` holds; `last` then
// holds what they show now.
std::size_t count_changed(const panel::Panel& panel, std::vector<std::vector<render::ElementState>>& last) {
  std::size_t changed = 0;
  // A gauge seen for the first time gets an empty record, so on the first call nothing counts as
  // changed and the call returns 0, only storing the states.
  last.resize(panel.gauges().size());
  for (std::size_t g = 0; g < panel.gauges().size(); ++g) {
    const auto& states = panel.gauges()[g].renderer->states();
    auto& before = last[g];
    // A record whose length differs from the current states is replaced without being compared.
    if (before.size() == states.size())
      for (std::size_t i = 0; i < states.size(); ++i) changed += states[i] != before[i];
    before = states;
  }
  return changed;
}

// For example, ("quadrant", 7) gives "quadrant_007".
std::string module_name(const std::string& module, std::size_t copy) { return fmt::format("{}_{:03}", module, copy); }

// Copy `copy` (from 1) of both modules, as MODULE_NNN.gau.
void copy_modules(std::size_t copy) {
  // Copy 1 yields Velmar_Tavrin_001.gau and quadrant_001.gau.
  for (const char* module : {"Velmar_Tavrin", "quadrant"})
    copy_module(test_support::module_path(module), copies_folder() / (module_name(module, copy) + ".gau"));
}

// The built-in layout with every gauge in sight: the main panel with its
// consoles' contents side by side under it, in one window.
panel::Layout whole_cockpit(PanelHost& host, const std::filesystem::path& modules_dir) {
  panel::Layout layout = panel::default_layout(host, modules_dir);
  panel::PanelWindow& main = layout.windows.front();
  // Consoles are laid left to right starting at the main window's bottom-left corner.
  PIXPOINT corner{0, main.size.y};
  std::int32_t bottom = main.size.y;
  for (std::size_t w = 1; w < layout.windows.size(); ++w) {
    const panel::PanelWindow& console = layout.windows[w];
    for (panel::GaugePlacement placement : console.gauges) {
      // Keys are renumbered by the main window's running gauge count, so moved gauges never clash
      // with its own keys.
      placement.key = fmt::format("gauge{:02}", main.gauges.size());
      placement.at = {placement.at.x + corner.x, placement.at.y + corner.y};
      main.gauges.push_back(std::move(placement));
    }
    corner.x += console.size.x;
    // For example, with main 800x600 and consoles 300x200 and 400x250, corner.x ends at 700 and
    // bottom at 850, giving a size of {800, 850}.
    bottom = std::max(bottom, corner.y + console.size.y);
  }
  main.size = {std::max(main.size.x, corner.x), bottom};
  // The consoles' gauges now live in the main window, so their windows are dropped.
  layout.windows.resize(1);
  return layout;
}

// Cockpits of `size` placed `copies` times over in a grid, nearly square:
// where copy `copy` sits, and the size of the whole.
std::size_t grid_columns(std::size_t copies) {
  // For example, 10 copies give 4 columns and 100 copies give 10.
  return static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(copies))));
}
PIXPOINT grid_place(std::size_t copy, std::size_t copies, PIXSIZE size) {
  const std::size_t columns = grid_columns(copies);
  // Copies fill row by row: copy 5 of 10 sits in column 1, row 1.
  return {static_cast<std::int32_t>(copy % columns) * size.x, static_cast<std::int32_t>(copy / columns) * size.y};
}
PIXSIZE grid_size(std::size_t copies, PIXSIZE size) {
  const std::size_t columns = grid_columns(copies);
  // For 10 copies: 4 widths across and (10 + 3) / 4 = 3 heights down.
  return {static_cast<std::int32_t>(std::min(copies, columns)) * size.x,
          static_cast<std::int32_t>((copies + columns - 1) / columns) * size.y};
}

// The whole cockpit placed `copies` times over in a grid from the module
// copies, or its first gauge alone from the first copy (`copies` 0), or the
// whole cockpit itself from the original modules (`copies` 1).
panel::Layout layout(PanelHost& host, std::size_t copies, std::filesystem::path& modules_dir) {
  // `modules_dir` is an out parameter. The single cockpit reads the original modules.
  modules_dir = test_support::program_dir();
  const panel::Layout one = whole_cockpit(host, modules_dir);
  if (copies == 1) return one;
  panel::Layout many = one;
  panel::PanelWindow& main = many.windows.front();
  main.gauges.clear();
  // Every other case reads the numbered copies.
  modules_dir = copies_folder();
  if (copies == 0) {
    copy_modules(1);
    panel::GaugePlacement first = one.windows.front().gauges.front();
    // The size is looked up under the original reference before the module name is changed to its
    // copy.
    const PIXSIZE size = panel::gauge_sizes(host, test_support::program_dir()).at(first.reference());
    first.module = module_name(first.module, 1);
    first.at = {0, 0};
    main.gauges.push_back(first);
    main.size = size;
    return many;
  }
  const PIXSIZE size = one.windows.front().size;
  for (std::size_t copy = 0; copy < copies; ++copy) {
    // Each repeat gets its own files, so every copy's modules are loaded separately.
    copy_modules(copy + 1);
    const PIXPOINT offset = grid_place(copy, copies, size);
    for (panel::GaugePlacement placement : one.windows.front().gauges) {
      placement.module = module_name(placement.module, copy + 1);
      placement.key = fmt::format("gauge{:02}", main.gauges.size());
      placement.at = {placement.at.x + offset.x, placement.at.y + offset.y};
      main.gauges.push_back(std::move(placement));
    }
  }
  main.size = grid_size(copies, size);
  return many;
}

}  // namespace

std::size_t cockpit_gauges() {
  // Computed once, on a temporary host, the first time it is asked for.
  static const std::size_t count = [] {
    PanelHost host;
    return whole_cockpit(host, test_support::program_dir()).windows.front().gauges.size();
  }();
  return count;
}

Cockpit::Cockpit(std::size_t gauges) : prepared_(prepare(gauges)) {
  std::filesystem::path modules_dir;
  // A count of 1 maps to 0 copies (first gauge alone). Otherwise the count is divided by the
  // cockpit's: 360 / 36 = 10 copies, and exactly the cockpit's count gives 1, the original
  // modules.
  panel::Layout placed = layout(host_, gauges == 1 ? 0 : gauges / cockpit_gauges(), modules_dir);
  panel_ = std::make_unique<panel::Panel>(host_, std::move(placed), modules_dir);
  // An initial update and change count give a baseline, so the next count_changes covers one
  // update only.
  drive(0);
  update_and_draw();
  count_changes();
}

// Before the cockpit's host exists: the modules that hosts of their own load
// and unload here must not be the ones this host holds.
bool Cockpit::prepare(std::size_t gauges) {
  // Checked before host_ is constructed, so bad counts throw without a host ever being built.
  if (gauges != 1 && gauges % cockpit_gauges() != 0)
    throw std::invalid_argument(fmt::format("{} gauges: not 1 nor a multiple of the cockpit's {}", gauges,
                                            cockpit_gauges()));
  // phase_values creates and destroys its own host here, before this Cockpit's host member exists.
  phase_values();
  return true;
}

Placements::Placements(Cockpit& cockpit, std::size_t gauges) : cockpit_(cockpit) {
  const std::size_t count = cockpit.gauges();
  // A count of zero is rejected as well, since it would give no copies.
  if (gauges == 0 || gauges % count != 0)
    throw std::invalid_argument(fmt::format("{} placements: not a multiple of the cockpit's {} gauges", gauges, count));
  const std::size_t copies = gauges / count;
  const panel::Panel& panel = cockpit.panel();
  for (std::size_t copy = 0; copy < copies; ++copy) {
    const PIXPOINT offset = grid_place(copy, copies, panel.size());
    for (const panel::PlacedGauge& gauge : panel.gauges()) {
      // Each placement stands alone at its own size, as every gauge of the
      // cockpit does.
      if (!gauge.direct)
        throw std::logic_error(gauge.placement->reference() + " does not stand alone on the cockpit's picture");
      // Placements share the cockpit's GaugeInstance, but each has its own renderer and its origin
      // shifted into its grid cell.
      placed_.push_back({gauge.gauge,
                         std::make_unique<render::GaugeRenderer>(render::GaugeRenderer::for_gauge(*gauge.gauge)),
                         {gauge.origin.x + offset.x, gauge.origin.y + offset.y}});
    }
  }
  const PIXSIZE size = grid_size(copies, panel.size());
  base_ = render::Image(size.x, size.y, CAIRO_FORMAT_RGB24);
  frame_ = render::Image(size.x, size.y, CAIRO_FORMAT_RGB24);

  // What never changes, once: the window's background and every placement's
  // under-layer as the first update leaves it.
  drive(0);
  update();
  {
    const std::uint32_t rgb = panel.layout().windows.front().background_rgb;
    const render::ContextPtr context = base_.context();
    // The colour is packed as 0xRRGGBB; each byte is scaled to the 0 to 1 range.
    cairo_set_source_rgb(context.get(), (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(context.get());
    for (Placed& placed : placed_) {
      cairo_save(context.get());
      cairo_translate(context.get(), placed.origin.x, placed.origin.y);
      placed.renderer->paint_under(context.get());
      cairo_restore(context.get());
    }
    render::check(context.get(), "placements");
  }
  // The base is flushed before its bytes are read; mark_dirty tells cairo that frame_ was written
  // directly.
  base_.flush();
  std::memcpy(frame_.data(), base_.data(), frame_bytes());
  frame_.mark_dirty();
  // Every placement starts dirty, so this first draw paints all of them.
  update_and_draw();
}

std::size_t Placements::elements() const {
  std::size_t count = 0;
  for (const Placed& placed : placed_) count += placed.gauge->elements().size();
  return count;
}

// Only the modules' side runs; renderers are not advanced.
void Placements::evaluate() {
  for (Placed& placed : placed_) cockpit_.host().update(*placed.gauge);
}

void Placements::update() {
  PanelHost& host = cockpit_.host();
  for (Placed& placed : placed_) {
    host.update(*placed.gauge);
    // A placement stays dirty until update_and_draw repaints it.
    if (placed.renderer->advance(placed.gauge->values(), host.failures())) placed.dirty = true;
  }
}

const render::Image& Placements::update_and_draw() {
  drawn_ = cockpit_.phase();
  update();
  const render::ContextPtr context = frame_.context();
  for (Placed& placed : placed_) {
    // Unchanged placements keep the pixels already in frame_.
    if (!placed.dirty) continue;
    placed.dirty = false;
    // As the panel repaints a gauge that stands alone.
    panel::repaint_over_base(frame_, base_, *placed.renderer, placed.origin, false, context.get());
    placed.renderer->clear_damage();
  }
  render::check(context.get(), "placements");
  return frame_;
}

std::filesystem::path flight_modules() {
  // The copies keep their plain names, in a "flight" subfolder apart from the numbered copies.
  for (const char* module : {"Velmar_Tavrin", "quadrant"})
    copy_module(test_support::module_path(module), copies_folder() / "flight" / (std::string(module) + ".gau"));
  return copies_folder() / "flight";
}

void Cockpit::drive(int phase) {
  // Only the low bit counts: drive(3) selects phase 1.
  phase_ = phase & 1;
  for (const PhaseValues& variable : phase_values()) host_.variables().set(variable.id, variable.values[phase & 1]);
}

void Cockpit::evaluate() {
  for (panel::PlacedGauge& placed : panel_->gauges()) host_.update(*placed.gauge);
}

const render::Image& Cockpit::update_and_draw() {
  // The phase drawn is recorded for drive_other.
  drawn_ = phase_;
  panel_->update();
  return panel_->frame();
}

std::size_t Cockpit::count_changes() {
  changed_ = count_changed(*panel_, last_states_);
  return changed_;
}

std::size_t Cockpit::moving_elements() const {
  std::size_t count = 0;
  for (const panel::PlacedGauge& placed : panel_->gauges()) count += placed.renderer->moving_elements();
  return count;
}

std::size_t Cockpit::elements() const {
  std::size_t count = 0;
  for (const panel::PlacedGauge& placed : panel_->gauges()) count += placed.gauge->elements().size();
  return count;
}

std::size_t Cockpit::frame_bytes() const {
  const PIXSIZE size = panel_->size();
  // Four bytes per pixel, so 800x850 gives 2,720,000 bytes.
  return static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4;
}

const std::vector<PhaseValues>& phase_values() {
  static const std::vector<PhaseValues> chosen = [] {
    static constexpr std::pair<double, double> kFloats[] = {
        {50.0, 150.0}, {0.0, 1.0},       {0.25, 0.75},   {-0.5, 0.5},
        {4000.0, 12000.0}, {200.0, 600.0}, {1000.0, 3000.0}, {0.0, 16383.0}};
    static constexpr std::pair<std::uint32_t, std::uint32_t> kIntegers[] = {{1, 2}, {0, 1}, {2, 3}, {0, 3}};
    std::vector<PhaseValues> values;
    for (const sim::VariableInfo& info : sim::variable_catalogue()) {
      PhaseValues variable{info.id, {}};
      if (info.integer_coded) {
        // Until a trial picks better, each variable uses the first pair of its list.
        variable.values[0] = {true, 0.0, kIntegers[0].first};
        variable.values[1] = {true, 0.0, kIntegers[0].second};
      } else {
        variable.values[0] = {false, kFloats[0].first, 0};
        variable.values[1] = {false, kFloats[0].second, 0};
      }
      values.push_back(variable);
    }
    // Each variable in turn, the others at their phase 0 values: the pair
    // that changes the most elements both ways.
    PanelHost host;
    panel::Panel panel(host, whole_cockpit(host, test_support::program_dir()), test_support::program_dir());
    // The first count only records a baseline (it returns 0), so the result is the changes of the
    // single update between the two counts.
    const auto changes = [&] {
      std::vector<std::vector<render::ElementState>> last;
      count_changed(panel, last);
      panel.update();
      return count_changed(panel, last);
    };
    // All variables start at their phase 0 values.
    for (const PhaseValues& variable : values) host.variables().set(variable.id, variable.values[0]);
    panel.update();
    for (PhaseValues& variable : values) {
      std::size_t best = 0;
      PhaseValues chosen_pair = variable;
      // A pair scores the smaller of its forward and backward change counts. Because the
      // comparison is strict, ties keep the earlier pair, and a variable that moves nothing keeps
      // its initial pair.
      const auto trial = [&](HostValue a, HostValue b) {
        host.variables().set(variable.id, a);
        panel.update();
        host.variables().set(variable.id, b);
        const std::size_t there = changes();
        host.variables().set(variable.id, a);
        const std::size_t back = changes();
        if (std::min(there, back) > best) {
          best = std::min(there, back);
          chosen_pair.values[0] = a;
          chosen_pair.values[1] = b;
        }
      };
      if (variable.values[0].integer_coded) {
        for (const auto& [a, b] : kIntegers) trial({true, 0.0, a}, {true, 0.0, b});
      } else {
        for (const auto& [a, b] : kFloats) trial({false, a, 0}, {false, b, 0});
      }
      // The variable is left at its chosen phase 0 value, so later variables are tried against
      // earlier choices.
      variable = chosen_pair;
      host.variables().set(variable.id, variable.values[0]);
      panel.update();
    }
    return values;
  }();
  return chosen;
}

}  // namespace panelhost::bench
