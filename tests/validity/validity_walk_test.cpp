// One walk over every gauge of both built modules, collecting every problem
// before it reports: records well formed, the gauge table in its facts'
// order, bitmaps present and each owned by one gauge (or shared by a
// family's alike elements), every needle reading a scale the artwork draws
// and every such scale read by a needle, every variable known to panelhost's
// catalogue and every key event one its stand-in aircraft answers, and the
// built-in layout and the modules naming the same gauges, and the
// catalogue's unit texts naming the ends of their spans.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "host/bitmap.h"
#include "tools/artgen/catalogue.h"
#include "host/panel/default_layout.h"
#include "host/element_kinds.h"
#include "quadrant/engine_controls.h"
#include "gauges/flight/radio_compass.h"
#include "gauges/flight/turn_coordinator.h"
#include "tests/support/module_files.h"
#include "host/mouse_dispatch.h"
#include "host/panel_host.h"
#include "host/record_check.h"
#include "host/sim/sim_model.h"
#include "host/sim/variable_catalogue.h"
#include "gauges/velmar_tavrin.h"

namespace {

using panelhost::ElementNode;
using panelhost::PanelHost;

// A needle as the walk found it: its gauge, its place in the chain, its own
// bitmap, the bitmaps of every element of its gauge (a scale may be printed
// on the background or on a face over the needle), its pivot and its
// calibration rows.
struct Needle {
  std::string gauge;
  std::size_t chain_index;
  std::uint32_t bitmap;
  std::set<std::uint32_t> gauge_pictures;
  PIXPOINT pivot;
  std::vector<NONLINEARITY> rows;
};

// Needles that read no printed scale, and why: their artwork is their own
// scale. A needle leaves this list once the artwork draws a scale for it.
struct UnscaledNeedle {
  std::uint32_t bitmap;
  const char* why;
};
constexpr UnscaledNeedle kUnscaledNeedles[] = {
    {velmar_tavrin::radio_compass::kRoseBitmap, "the rose is a card with its own marks, read at the lubber line"},
    {velmar_tavrin::turn_coordinator::kBallBitmap, "the ball shows the slip in its tube, marked at the centre only"},
};

// Whether a needle reads a scale: the scale is drawn on a picture of the
// needle's gauge about the needle's pivot, from the needle's rows bit for bit.
bool reads(const Needle& needle, const artgen::Scale& scale) {
  if (!needle.gauge_pictures.contains(static_cast<std::uint32_t>(scale.bitmap_id))) return false;
  if (needle.pivot.x != scale.pivot.x || needle.pivot.y != scale.pivot.y) return false;
  if (needle.rows.size() != scale.rows.size()) return false;
  for (std::size_t i = 0; i < needle.rows.size(); ++i) {
    const NONLINEARITY& row = needle.rows[i];
    if (row.point.x != scale.rows[i].x || row.point.y != scale.rows[i].y ||
        std::bit_cast<std::uint64_t>(row.value) != std::bit_cast<std::uint64_t>(scale.rows[i].value))
      return false;
  }
  return true;
}

// Needles and the artwork's scales, matched both ways: every scale is read
// by a needle, and every needle reads a scale (those that are their own
// scale, `unscaled`, none).
std::vector<std::string> scale_problems(const std::vector<Needle>& needles, const std::vector<artgen::Scale>& scales,
                                        std::span<const UnscaledNeedle> unscaled) {
  std::vector<std::string> problems;
  for (const artgen::Scale& scale : scales) {
    if (std::any_of(needles.begin(), needles.end(), [&](const Needle& needle) { return reads(needle, scale); }))
      continue;
    const bool on_a_dial = std::any_of(needles.begin(), needles.end(), [&](const Needle& needle) {
      return needle.gauge_pictures.contains(static_cast<std::uint32_t>(scale.bitmap_id));
    });
    problems.push_back(fmt::format("artwork scale on {} (pivot {},{}) {}",
                                   panelhost::bitmap_name(static_cast<std::uint32_t>(scale.bitmap_id)), scale.pivot.x,
                                   scale.pivot.y,
                                   on_a_dial ? "matches no needle's rows of its gauge" : "lies under no needle"));
  }
  for (const Needle& needle : needles) {
    const bool has_scale =
        std::any_of(scales.begin(), scales.end(), [&](const artgen::Scale& scale) { return reads(needle, scale); });
    const bool own_scale = std::any_of(unscaled.begin(), unscaled.end(),
                                       [&](const UnscaledNeedle& entry) { return entry.bitmap == needle.bitmap; });
    if (!has_scale && !own_scale)
      problems.push_back(fmt::format("{} element {} (needle {}, pivot {},{}): no scale the artwork draws on its gauge "
                                     "has its rows",
                                     needle.gauge, needle.chain_index, panelhost::bitmap_name(needle.bitmap),
                                     needle.pivot.x, needle.pivot.y));
    if (has_scale && own_scale)
      problems.push_back(fmt::format("{} element {} (needle {}): the artwork draws its scale now; it is no longer "
                                     "its own scale",
                                     needle.gauge, needle.chain_index, panelhost::bitmap_name(needle.bitmap)));
  }
  return problems;
}

struct Problems {
  std::vector<std::string> list;
  template <typename... Args>
  void add(fmt::format_string<Args...> format, Args&&... args) {
    list.push_back(fmt::format(format, std::forward<Args>(args)...));
  }
};

// Where a bitmap is used: which gauge, and the element's role there.
struct Use {
  std::string gauge;
  std::size_t chain_index;
  std::uint32_t kind;
  std::uint32_t offset;  // the id's place among the element's bitmaps
};

class ValidityWalk {
 public:
  ValidityWalk() {
    for (const char* name : {velmar_tavrin::kModuleName, quadrant::kModuleName}) walk_module(name);
    check_shared_bitmaps();
    check_scales();
    check_layout();
    check_catalogue_units();
  }

  const std::vector<std::string>& problems() const { return problems_.list; }

 private:
  void walk_module(const std::string& module_name) {
    PanelHost host;
    panelhost::ModuleLibrary* module = nullptr;
    std::vector<GAUGEHDR*> table;
    try {
      module = &host.load(test_support::module_path(module_name));
      table = panelhost::check_gauge_table(*module);
    } catch (const std::exception& e) {
      return problems_.add("{}: {}", module_name, e.what());
    }
    if (module_name == velmar_tavrin::kModuleName) check_table_order(*module, table);
    for (std::size_t position = 0; position < table.size(); ++position) {
      std::string name;
      try {
        name = panelhost::check_gauge_name(*module, table[position], position);
      } catch (const std::exception& e) {
        problems_.add("{}: {}", module_name, e.what());
        continue;
      }
      walk_gauge(*module, module_name, name);
      module_gauges_.insert(module_name + "!" + name);
    }
  }

  void check_table_order(const panelhost::ModuleLibrary& module, const std::vector<GAUGEHDR*>& table) {
    std::set<std::string> built;
    for (std::size_t i = 0; i < table.size(); ++i) {
      try {
        built.insert(panelhost::check_gauge_name(module, table[i], i));
      } catch (const std::exception&) {
      }
    }
    for (std::size_t position = 0; position < velmar_tavrin::kGaugeTable.size(); ++position) {
      const std::string expected = velmar_tavrin::kGaugeTable[position].name;
      if (!built.contains(expected)) {
        problems_.add("Velmar_Tavrin: position {} (\"{}\") is not built", position, expected);
        continue;
      }
      std::string actual;
      try {
        if (position < table.size()) actual = panelhost::check_gauge_name(module, table[position], position);
      } catch (const std::exception&) {
      }
      if (actual != expected)
        problems_.add("Velmar_Tavrin: position {} holds \"{}\", expected \"{}\"", position, actual, expected);
      if (position < table.size() && table[position]->default_width_mm != velmar_tavrin::kGaugeTable[position].width_mm)
        problems_.add("Velmar_Tavrin: \"{}\" is {} mm wide, expected {}", expected,
                      table[position]->default_width_mm, velmar_tavrin::kGaugeTable[position].width_mm);
    }
    if (table.size() > velmar_tavrin::kGaugeTable.size())
      problems_.add("Velmar_Tavrin: {} gauges, the table has {} positions", table.size(),
                    velmar_tavrin::kGaugeTable.size());
  }

  void walk_gauge(panelhost::ModuleLibrary& module, const std::string& module_name, const std::string& name) {
    const std::string where = fmt::format("{}!{}", module_name, name);
    PanelHost host;
    panelhost::sim::SimModel model(host);
    panelhost::GaugeInstance* gauge = nullptr;
    try {
      gauge = &host.install(host.load(module.path()), name);
    } catch (const std::exception& e) {
      return problems_.add("{}: {}", where, e.what());
    }
    const auto& nodes = gauge->elements();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const ELEMENT_HEADER* element = nodes[i].element;
      const std::string at = fmt::format("{} element {} ({})", where, i, panelhost::element_kind_name(element->kind));
      if (element->gauge_header != gauge->header()) problems_.add("{}: names another gauge's header", at);
      const std::vector<panelhost::ElementPicture> pictures = panelhost::element_pictures(element);
      for (std::uint32_t k = 0; k < pictures.size(); ++k) {
        const std::uint32_t id = pictures[k].id;
        uses_[{module_name, id}].push_back({where, i, element->kind, k});
        const auto bytes = module.resource(panelhost::kResourceTypeBitmap, id);
        if (!bytes) {
          problems_.add("{}: bitmap {} is not a resource of the module", at, panelhost::bitmap_name(id));
          continue;
        }
        try {
          panelhost::decode_bitmap(*bytes, panelhost::bitmap_name(id));
        } catch (const std::exception& e) {
          problems_.add("{}: {}", at, e.what());
        }
      }
      for (const MODULE_VAR* var : panelhost::element_variables(element))
        if (var->id != 0 && !panelhost::sim::find_variable(var->id))
          problems_.add("{}: host variable {} is not in the variable catalogue", at, var->id);
      if (element->kind == ELEMENT_KIND_NEEDLE) {
        const auto* needle = reinterpret_cast<const ELEMENT_NEEDLE*>(element);
        needles_.push_back({where, i, element->bitmap_id, {}, needle->header.position,
                            std::vector<NONLINEARITY>(needle->nonlinearity,
                                                      needle->nonlinearity + needle->nonlinearity_rows)});
      }
    }
    std::set<std::uint32_t> pictures;
    for (const ElementNode& node : nodes) pictures.insert(node.element->bitmap_id);
    for (Needle& needle : needles_)
      if (needle.gauge == where) needle.gauge_pictures = pictures;
    // Variables the gauge reads itself, through the host's lookup service.
    host.update(*gauge);
    for (const panelhost::ServiceCall& call : host.service_calls()) {
      if (call.service != "lookup_var" || call.records.empty()) continue;
      const auto* var = static_cast<const MODULE_VAR*>(call.records.front());
      if (!panelhost::sim::find_variable(var->id))
        problems_.add("{}: looks up host variable {}, which is not in the variable catalogue", where, var->id);
    }
    click_every_area(host, *gauge, where);
  }

  // Each child rectangle clicked at its centre, with the stand-in aircraft
  // answering as on the panel: every key event sent must be one it answers.
  void click_every_area(PanelHost& host, panelhost::GaugeInstance& gauge, const std::string& where) {
    const auto rows = gauge.mouse_rows();
    const PIXSIZE size = gauge.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].kind != MOUSE_RECT_CHILD) continue;
      // Find the absolute box through the dispatcher: probe the row's own
      // flags over the gauge until a point lands in this row.
      for (std::int32_t y = 0; y < size.y; y += 2) {
        bool clicked = false;
        for (std::int32_t x = 0; x < size.x; x += 2) {
          const auto target = panelhost::find_mouse_target(rows, size, {x, y}, rows[r].mouse_flags);
          if (!target || target->row != r) continue;
          const PIXPOINT centre{target->origin.x + target->extent.x / 2, target->origin.y + target->extent.y / 2};
          const panelhost::MouseOutcome outcome = host.mouse(
              gauge, centre, rows[r].mouse_flags & MOUSE_LEFTSINGLE ? MOUSE_LEFTSINGLE : rows[r].mouse_flags);
          for (const panelhost::KeyEvent& event : outcome.key_events)
            if (!panelhost::sim::SimModel::answers(event.id))
              problems_.add("{}: mouse row {} sends key event {:#x}, which the stand-in aircraft does not answer",
                            where, r, event.id);
          clicked = true;
          break;
        }
        if (clicked) break;
      }
    }
  }

  void check_shared_bitmaps() {
    for (const auto& [key, uses] : uses_) {
      for (const Use& use : uses) {
        const Use& first = uses.front();
        if (use.gauge == first.gauge) continue;
        if (use.chain_index != first.chain_index || use.kind != first.kind || use.offset != first.offset)
          problems_.add("{}: bitmap {} is used by \"{}\" (element {}) and by \"{}\" (element {}) in different roles",
                        key.first, panelhost::bitmap_name(key.second), first.gauge, first.chain_index, use.gauge,
                        use.chain_index);
      }
    }
  }

  void check_scales() {
    for (std::string& problem : scale_problems(needles_, artgen::catalogue().scales, kUnscaledNeedles))
      problems_.list.push_back(std::move(problem));
  }

  void check_layout() {
    PanelHost host;
    std::set<std::string> placed;
    try {
      const auto layout = panelhost::panel::default_layout(host, test_support::program_dir());
      for (const auto& window : layout.windows)
        for (const auto& placement : window.gauges) placed.insert(placement.reference());
    } catch (const std::exception& e) {
      return problems_.add("built-in layout: {}", e.what());
    }
    for (const std::string& reference : placed)
      if (!module_gauges_.contains(reference))
        problems_.add("built-in layout: places \"{}\", which no module holds", reference);
    for (const std::string& reference : module_gauges_)
      if (!placed.contains(reference)) problems_.add("built-in layout: \"{}\" is not on the panel", reference);
  }

  // A unit text that names an end of its variable's span ("rounds, 400
  // full", "+-127 at the stops", "16383 open") names the span's own end.
  void check_catalogue_units() {
    static const std::regex kEnd(R"((\d+(?:\.\d+)?) (?:full|at the stops|open))");
    for (const panelhost::sim::VariableInfo& variable : panelhost::sim::variable_catalogue())
      for (std::cregex_iterator it(variable.unit.data(), variable.unit.data() + variable.unit.size(), kEnd), end;
           it != end; ++it)
        if (std::stod((*it)[1].str()) != variable.high)
          problems_.add("variable catalogue: \"{}\" says \"{}\", but its span ends at {}", variable.name,
                        variable.unit, variable.high);
  }

  Problems problems_;
  std::map<std::pair<std::string, std::uint32_t>, std::vector<Use>> uses_;
  std::vector<Needle> needles_;
  std::set<std::string> module_gauges_;
};

TEST(ValidityWalk, BothModulesAgreeWithTheirFactsTheArtworkAndTheHost) {
  const ValidityWalk walk;
  std::string report;
  for (const std::string& problem : walk.problems()) report += "  " + problem + "\n";
  EXPECT_TRUE(walk.problems().empty()) << walk.problems().size() << " problems:\n" << report;
}

// The scale check on a small dial: one scale printed on its face, 0x101,
// about (64, 64), against needles that read it or miss it in one fact each.
TEST(ValidityWalk, EveryNeedleReadsAScaleAndEveryScaleHasItsNeedle) {
  static constexpr frame::CalibrationRow kRows[] = {{64, 10, 0.0}, {118, 64, 50.0}, {64, 118, 100.0}};
  const std::vector<artgen::Scale> scales = {{.bitmap_id = 0x101, .pivot = {64, 64}, .rows = kRows}};
  const UnscaledNeedle own_card[] = {{0x150, "a card"}};
  const auto needle = [](std::uint32_t bitmap, std::uint32_t face, PIXPOINT pivot, double last_value) {
    return Needle{"Dial!Gauge", 1, bitmap, {0x100, bitmap, face}, pivot,
                  {{{64, 10}, 0.0, 0.0}, {{118, 64}, 50.0, 0.0}, {{64, 118}, last_value, 0.0}}};
  };
  const auto no_scale = [](const char* bitmap, const char* pivot) {
    return fmt::format("Dial!Gauge element 1 (needle bitmap {}, pivot {}): no scale the artwork draws on its gauge has "
                       "its rows", bitmap, pivot);
  };
  const std::string unread = "artwork scale on bitmap 0x101 (257) (pivot 64,64) matches no needle's rows of its gauge";
  const struct {
    const char* what;
    std::vector<Needle> needles;
    std::span<const UnscaledNeedle> unscaled;
    std::vector<std::string> expected;
  } cases[] = {
      {"the needle reads the scale", {needle(0x110, 0x101, {64, 64}, 100.0)}, {}, {}},
      {"no needle at all", {}, {}, {"artwork scale on bitmap 0x101 (257) (pivot 64,64) lies under no needle"}},
      {"a row's value one bit off",
       {needle(0x110, 0x101, {64, 64}, std::nextafter(100.0, 200.0))},
       {},
       {unread, no_scale("0x110 (272)", "64,64")}},
      {"another pivot", {needle(0x110, 0x101, {64, 65}, 100.0)}, {}, {unread, no_scale("0x110 (272)", "64,65")}},
      {"a second needle on the dial without a scale of its own",
       {needle(0x110, 0x101, {64, 64}, 100.0), needle(0x120, 0x101, {64, 64}, 90.0)},
       {},
       {no_scale("0x120 (288)", "64,64")}},
      {"a needle of another gauge, whose pictures do not hold the face",
       {needle(0x110, 0x101, {64, 64}, 100.0), needle(0x120, 0x201, {64, 64}, 100.0)},
       {},
       {no_scale("0x120 (288)", "64,64")}},
      {"a card that is its own scale", {needle(0x110, 0x101, {64, 64}, 100.0), needle(0x150, 0x101, {64, 64}, 90.0)},
       own_card, {}},
      {"a card said to be its own scale that the artwork now prints a scale for",
       {needle(0x150, 0x101, {64, 64}, 100.0)},
       own_card,
       {"Dial!Gauge element 1 (needle bitmap 0x150 (336)): the artwork draws its scale now; it is no longer its own "
        "scale"}},
  };
  for (const auto& c : cases) EXPECT_EQ(scale_problems(c.needles, scales, c.unscaled), c.expected) << c.what;
}

}  // namespace
