/*
 * Builds the `list` report from a panel layout, which is either a file or the default one. It
 * walks the modules the panel places gauges from, in the order the layout first uses them, and
 * records every gauge-table entry with its size, placements and failure keys. It then runs one
 * update of each placed gauge to collect the variable ids it reads, and joins those ids with the
 * simulator catalogue's names, units and ranges. The whole key-event catalogue is added last.
 * list_text reads back exactly the keys list_panel writes, so renaming a key means changing both.
 */
#include "host/cli/list_command.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <vector>

#include "host/panel/default_layout.h"
#include "host/element_kinds.h"
#include "host/number_text.h"
#include "host/panel/panel.h"
#include "host/record_check.h"
#include "host/render/failures.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost {
namespace {

using json = nlohmann::ordered_json;

// Written as [x, y], which list_text reads back as size[0] and size[1].
json size_json(PIXSIZE size) { return json::array({size.x, size.y}); }

// The variables one gauge reads on an update: its elements' axes and what
// its callbacks look up through the host themselves.
std::set<std::uint32_t> variables_read(PanelHost& host, GaugeInstance& gauge) {
  // A set, so an id read by several elements, or by an element and a lookup, is listed once and in
  // ascending order.
  std::set<std::uint32_t> ids;
  for (const ElementNode& node : gauge.elements())
    for (const MODULE_VAR* var : element_variables(node.element))
      if (var->id != 0) ids.insert(var->id);
  // The update must come before looked_up() is read: the ids merged next are the ones the gauge's
  // callbacks asked the host for during this update.
  host.update(gauge);
  ids.insert(gauge.looked_up().begin(), gauge.looked_up().end());
  return ids;
}

// The keys every failure table of the gauge's elements names, once each.
std::set<std::uint32_t> failure_keys(PanelHost& host, const ModuleLibrary& module, std::size_t position,
                                     const std::string& where) {
  // The caller builds `where` as gauge "NAME" (table entry N) and passes it with the lookup of
  // this table entry's elements.
  return render::failure_keys(host.gauge_elements(module, position, where));
}

}  // namespace

// The Panel is built before any module is listed, so every placement is already known when the
// gauge tables are walked.
json list_panel(const ListOptions& options) {
  PanelHost host;
  panel::Layout layout = options.layout_file ? panel::read_layout(*options.layout_file)
                                             : panel::default_layout(host, options.modules_dir);
  // Copied before the layout is moved into the Panel; reading layout.source after the move would
  // see a moved-from string.
  const std::string source = layout.source;
  panel::Panel panel(host, std::move(layout), options.modules_dir);

  json report = {{"layout", source}, {"modules", json::array()}, {"gauges", json::array()}};
  // Where the panel places each gauge, by reference.
  std::multimap<std::string, const panel::PlacedGauge*> placed;
  // Kept in first-appearance order; a std::set would sort the module names instead.
  std::vector<std::string> module_order;
  for (const panel::PlacedGauge& gauge : panel.gauges()) {
    placed.emplace(gauge.placement->reference(), &gauge);
    const std::string module = gauge.placement->module;
    if (std::find(module_order.begin(), module_order.end(), module) == module_order.end()) module_order.push_back(module);
  }
  for (const std::string& name : module_order) {
    // A module named NAME in the layout is loaded from modules_dir/NAME.gau.
    ModuleLibrary& module = host.load(options.modules_dir / (name + ".gau"));
    // Every table entry is reported, whether or not the panel places it.
    const std::size_t gauges = host.gauge_table(module).size();
    report["modules"].push_back({{"name", name}, {"file", module.path().string()}, {"gauges", gauges}});
    for (std::size_t i = 0; i < gauges; ++i) {
      const std::string gauge = host.gauge_name(module, i);
      // equal_range only finds placements whose reference() is spelled the same way, MODULE!GAUGE.
      const std::string reference = name + "!" + gauge;
      const auto [first, last] = placed.equal_range(reference);
      json placements = json::array();
      // Stays empty for a gauge the panel does not place, which becomes null in the JSON and "-"
      // in the text.
      std::optional<PIXSIZE> own_size;
      for (auto it = first; it != last; ++it) {
        const panel::PlacedGauge& at = *it->second;
        const panel::PanelWindow& window = panel.layout().windows[at.window];
        // With several placements, the size of the last one visited is kept.
        own_size = at.gauge->size();
        placements.push_back({{"window", window.section},
                              {"window_title", window.title},
                              {"window_ident", window.ident ? json(*window.ident) : json(nullptr)},
                              {"at", json::array({at.placement->at.x, at.placement->at.y})},
                              {"size", size_json(at.size)}});
      }
      report["gauges"].push_back({{"reference", reference},
                                  {"module", name},
                                  {"name", gauge},
                                  {"position", i},
                                  {"size", own_size ? size_json(*own_size) : json(nullptr)},
                                  {"placements", placements},
                                  {"failure_keys", failure_keys(host, module, i,
                                                                fmt::format("gauge \"{}\" (table entry {})", gauge, i))}});
    }
  }

  // Keyed by variable id, so the report lists ids in ascending order; each id's names keep the
  // order in which gauges were first found reading it.
  std::map<std::uint32_t, std::vector<std::string>> readers;
  for (panel::PlacedGauge& gauge : panel.gauges())
    for (std::uint32_t id : variables_read(host, *gauge.gauge)) {
      auto& names = readers[id];
      const std::string reference = gauge.placement->reference();
      // A gauge placed twice reads the same ids twice, but its reference is added only once.
      if (std::find(names.begin(), names.end(), reference) == names.end()) names.push_back(reference);
    }
  json variables = json::array();
  for (const auto& [id, names] : readers) {
    // Either lookup may come back empty, and each field it would have supplied is then written as
    // null.
    const auto info = sim::find_variable(id);
    const auto scale = sim::variable_scale(id);
    variables.push_back({{"id", id},
                         {"name", info ? json(info->name) : json(nullptr)},
                         {"unit", scale ? json(scale->unit) : json(nullptr)},
                         {"coding", info && info->integer_coded ? "integer" : "float"},
                         {"low", scale ? json(double_json(scale->low)) : json(nullptr)},
                         {"high", scale ? json(double_json(scale->high)) : json(nullptr)},
                         {"read_by", names}});
  }
  report["variables"] = variables;
  json events = json::array();
  // Every catalogue entry is listed; none is filtered by which gauge sends it.
  for (const sim::KeyEventInfo& event : sim::key_event_catalogue())
    events.push_back({{"id", event.id}, {"hex", fmt::format("{:#x}", event.id)}, {"name", event.name}});
  report["key_events"] = events;
  return report;
}

// Uses get<> on the keys list_panel writes, so a missing or mistyped key throws instead of
// printing a blank.
std::string list_text(const json& report) {
  std::string out = "modules:\n";
  for (const json& module : report["modules"])
    out += fmt::format("  {:<14} {:<9}  {}\n", module["name"].get<std::string>(),
                       counted(module["gauges"].get<std::size_t>(), "gauge"),
                       module["file"].get<std::string>());
  out += fmt::format("\ngauges (table position, size in pixels, where {} puts them):\n",
                     report["layout"].get<std::string>());
  for (const json& gauge : report["gauges"]) {
    const std::string size = gauge["size"].is_null()
                                 ? std::string("-")
                                 : fmt::format("{}x{}", gauge["size"][0].get<int>(), gauge["size"][1].get<int>());
    out += fmt::format("  [{:>2}] {:<40} {:>8}", gauge["position"].get<std::size_t>(), gauge["reference"].get<std::string>(),
                       size);
    if (gauge["placements"].empty()) out += "  not on the panel";
    for (const json& at : gauge["placements"]) {
      out += fmt::format("  {} at ({}, {})", at["window"].get<std::string>(), at["at"][0].get<int>(), at["at"][1].get<int>());
      // Only a placement drawn at another size gets a note; for example, own size [100, 80] drawn
      // at [200, 160] adds " drawn 200x160".
      if (at["size"] != gauge["size"])
        out += fmt::format(" drawn {}x{}", at["size"][0].get<int>(), at["size"][1].get<int>());
    }
    if (!gauge["failure_keys"].empty())
      out += fmt::format("  failure keys {}", fmt::join(gauge["failure_keys"].get<std::vector<std::uint32_t>>(), ", "));
    out += "\n";
  }
  out += "\nhost variables the gauges read (set them with --set ID=VALUE, or --set-int for integer-coded ones):\n";
  // Null prints as "?", a string prints as it stands, and any other number goes through
  // double_text.
  const auto number = [](const json& value) {
    return value.is_null() ? std::string("?") : value.is_string() ? value.get<std::string>() : double_text(value.get<double>());
  };
  for (const json& variable : report["variables"]) {
    out += fmt::format("  {:>4}  {:<34} {:<7} {} to {}, {}\n", variable["id"].get<std::uint32_t>(),
                       variable["name"].is_null() ? "(not in the catalogue)" : variable["name"].get<std::string>(),
                       variable["coding"].get<std::string>(), number(variable["low"]), number(variable["high"]),
                       variable["unit"].is_null() ? "unit unknown" : variable["unit"].get<std::string>());
    std::string readers;
    // Joined with ", " and no trailing separator.
    for (const json& reader : variable["read_by"]) readers += (readers.empty() ? "" : ", ") + reader.get<std::string>();
    out += "        read by " + readers + "\n";
  }
  out += "\nkey events the gauges send:\n";
  for (const json& event : report["key_events"])
    out += fmt::format("  {:<8} ({})  {}\n", event["hex"].get<std::string>(), event["id"].get<std::uint32_t>(),
                       event["name"].get<std::string>());
  return out;
}

}  // namespace panelhost
