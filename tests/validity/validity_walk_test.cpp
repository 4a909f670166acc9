// One walk over every gauge of both built modules, collecting every problem
// before it reports: records well formed, the gauge table in its facts'
// order, bitmaps present and each owned by one gauge (or shared by a
// family's alike elements), needle rows equal to the rows the artwork draws
// its marks from, every variable and key event known to panelhost's stand-in
// aircraft, and the built-in layout and the modules naming the same gauges.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bitmap.h"
#include "catalogue.h"
#include "default_layout.h"
#include "element_kinds.h"
#include "engine_controls.h"
#include "module_files.h"
#include "mouse_dispatch.h"
#include "panel_host.h"
#include "record_check.h"
#include "sim_model.h"
#include "variable_catalogue.h"
#include "velmar_tavrin.h"

namespace {

using panelhost::ElementNode;
using panelhost::PanelHost;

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
    const std::uint32_t background = nodes.front().element->bitmap_id;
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
        needles_.push_back({where, i, background, needle->header.position,
                            std::vector<NONLINEARITY>(needle->nonlinearity,
                                                      needle->nonlinearity + needle->nonlinearity_rows)});
      }
    }
    // Variables the gauge reads itself, through the host's lookup service.
    host.update(*gauge);
    for (const panelhost::ServiceCall& call : host.service_calls()) {
      if (call.service != "lookup_var" || call.records.empty()) continue;
      const auto* var = static_cast<const MODULE_VAR*>(call.records.front());
      if (!panelhost::sim::find_variable(var->id))
        problems_.add("{}: looks up host variable {}, which is not in the variable catalogue", where, var->id);
    }
    click_every_area(host, model, *gauge, where);
  }

  // Each child rectangle clicked at its centre, with the events it answers:
  // every key event sent must be one the stand-in aircraft answers.
  void click_every_area(PanelHost& host, const panelhost::sim::SimModel& model, panelhost::GaugeInstance& gauge,
                        const std::string& where) {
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
          const std::size_t before = model.notes().size();
          host.mouse(gauge, centre, rows[r].mouse_flags & MOUSE_LEFTSINGLE ? MOUSE_LEFTSINGLE : rows[r].mouse_flags);
          for (std::size_t n = before; n < model.notes().size(); ++n)
            if (model.notes()[n].text == "not answered by the model")
              problems_.add("{}: mouse row {} sends key event {:#x}, which the stand-in aircraft does not answer",
                            where, r, model.notes()[n].event.id);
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

  // Every scale the artwork draws is read by a needle of the gauge whose
  // background carries it: same pivot, same rows, bit for bit.
  void check_scales() {
    const artgen::Catalogue art = artgen::catalogue();
    for (const artgen::Scale& scale : art.scales) {
      bool matched = false;
      bool gauge_found = false;
      for (const Needle& needle : needles_) {
        if (needle.background != static_cast<std::uint32_t>(scale.bitmap_id)) continue;
        gauge_found = true;
        if (needle.pivot.x != scale.pivot.x || needle.pivot.y != scale.pivot.y) continue;
        if (needle.rows.size() != scale.rows.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < needle.rows.size(); ++i) {
          const NONLINEARITY& row = needle.rows[i];
          same = same && row.point.x == scale.rows[i].x && row.point.y == scale.rows[i].y &&
                 std::bit_cast<std::uint64_t>(row.value) == std::bit_cast<std::uint64_t>(scale.rows[i].value);
        }
        matched = matched || same;
      }
      if (gauge_found && !matched)
        problems_.add("artwork scale on bitmap {} (pivot {},{}) matches no needle's rows of its gauge",
                      panelhost::bitmap_name(static_cast<std::uint32_t>(scale.bitmap_id)), scale.pivot.x,
                      scale.pivot.y);
    }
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

  struct Needle {
    std::string gauge;
    std::size_t chain_index;
    std::uint32_t background;
    PIXPOINT pivot;
    std::vector<NONLINEARITY> rows;
  };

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

}  // namespace
