/*
 * Builds an ordered JSON description of one loaded gauge module and renders it as text.
 * inspect_module walks the module's gauge table, and for each gauge it records the routines as
 * code references, the element tree in drawing order with axes, kind-specific fields, failure
 * tables and picture sizes, and the mouse rows. inspect_problems collects picture problems from
 * that report, and inspect_text prints it, optionally with click trials looked up by gauge name.
 * ordered_json keeps keys in insertion order, so fields appear in the order they are added. One
 * FailureTableNames serves the whole module, so its table numbers match across gauges.
 */
#include "host/cli/inspect.h"

#include <fmt/format.h>

#include <map>

#include "host/bitmap.h"
#include "host/element_kinds.h"
#include "host/number_text.h"
#include "host/panel_host.h"
#include "host/record_check.h"
#include "host/sim/variable_catalogue.h"

namespace panelhost {
namespace {

using json = nlohmann::ordered_json;


json point_json(PIXPOINT point) { return json::array({point.x, point.y}); }

// Failure tables are named by the order they are first met, so a shared
// table shows as the same name on every element that carries it.
class FailureTableNames {
 public:
  // A null table gives JSON null. try_emplace keeps an existing number, so the first distinct
  // table met is 1 and the second is 2, and a table met again gets its first number back. Its rows
  // are read through check_failure_table on every call, with where given for its messages.
  json describe(const ModuleLibrary& module, FAILURE_RECORD* table, const std::string& where) {
    if (!table) return nullptr;
    auto [found, added] = names_.try_emplace(table, names_.size() + 1);
    json rows = json::array();
    for (const FAILURE_RECORD& row : check_failure_table(module, table, where))
      rows.push_back({{"key", row.key}, {"action", row.action}});
    return {{"table", found->second}, {"rows", rows}};
  }

 private:
  // Keyed by address, so two elements share a number only when they point at the same table.
  std::map<const FAILURE_RECORD*, std::size_t> names_;
};

// Only the header is read, through bitmap_size. A missing resource records "missing" and a bad
// header records its error text, so one bad picture does not stop the report; inspect_problems
// later turns these entries into lines.
json bitmap_json(const ModuleLibrary& module, std::uint32_t id, const std::string& role) {
  json entry = {{"id", id}, {"role", role}};
  const auto bytes = module.resource(kResourceTypeBitmap, id);
  if (!bytes) {
    entry["problem"] = "missing";
    return entry;
  }
  try {
    const BitmapSize size = bitmap_size(*bytes, bitmap_name(id));
    entry["width"] = size.width;
    entry["height"] = size.height;
    entry["bits"] = size.bits;
  } catch (const BitmapError& error) {
    entry["problem"] = error.what();
  }
  return entry;
}

json variable_json(const MODULE_VAR& var) { return var.id; }

template <typename Callback>
json callback_json(const ModuleLibrary& module, Callback callback) {
  if (!callback) return nullptr;
  return code_reference(module, reinterpret_cast<const void*>(callback));
}

// What a kind's record holds beyond its axes.
template <typename Element>
void own_fields_json(json&, const Element&) {}

void own_fields_json(json& entry, const ELEMENT_NEEDLE& needle) {
  entry["max_degrees_per_tick"] = needle.max_degrees_per_tick;
  json rows = json::array();
  // nonlinearity_rows is the count of entries read from the nonlinearity array.
  for (std::uint32_t i = 0; i < needle.nonlinearity_rows; ++i) {
    const NONLINEARITY& row = needle.nonlinearity[i];
    rows.push_back(
        {{"point", point_json(row.point)}, {"value", double_json(row.value)}, {"degrees", double_json(row.degrees)}});
  }
  entry["calibration"] = rows;
}

void own_fields_json(json& entry, const ELEMENT_ICON& icon) { entry["picture_count"] = icon.picture_count; }

void own_fields_json(json& entry, const ELEMENT_SPRITE& sprite) {
  // The scales are converted to double before going through double_json.
  entry["texture_scale"] = json::array({double_json(static_cast<double>(sprite.texture_scale_x)),
                                        double_json(static_cast<double>(sprite.texture_scale_y))});
}

// The entry's parent is null for a top-level node, whose parent is npos.
json element_json(const ModuleLibrary& module, const ElementNode& node, std::size_t index, FailureTableNames& failures,
                  const std::string& where) {
  ELEMENT_HEADER* element = node.element;
  json entry = {
      {"index", index},
      {"depth", node.depth},
      {"parent", node.parent == ElementNode::npos ? json(nullptr) : json(node.parent)},
      {"kind", element_kind_name(element->kind)},
      {"kind_code", static_cast<std::uint32_t>(element->kind)},
      {"bitmap", element->bitmap_id},
      {"position", point_json(element->position)},
      {"pivot", point_json(element->pivot_offset)},
      {"image_flags", element->image_flags},
      {"failure_table", failures.describe(module, element->failure_table, where)},
  };
  // visit_element hands the first callable the typed record and its kind description; the empty
  // second callable adds nothing. Each axis reaches the record's fields through member pointers,
  // and scale, minimum and maximum are written only when the kind has them.
  visit_element(
      element,
      [&](const auto* record, auto kind) {
        json axes = json::object();
        for (const auto& axis : kind.axes) {
          json fields = {{"variable", variable_json(record->*axis.variable)}};
          if (axis.scale) fields["scale"] = double_json(record->*axis.scale);
          if (axis.minimum) fields["minimum"] = double_json(record->*axis.minimum);
          if (axis.maximum) fields["maximum"] = double_json(record->*axis.maximum);
          fields["callback"] = callback_json(module, record->*axis.callback);
          // A kind's only axis is the element's value: its fields stand in
          // the element's entry.
          if (kind.axes.size() == 1)
            entry.update(fields);
          else
            axes[axis.name] = std::move(fields);
        }
        if (!axes.empty()) entry["axes"] = std::move(axes);
        own_fields_json(entry, *record);
      },
      [] {});
  // Each picture comes from element_pictures with its role, and each is sized or flagged through
  // bitmap_json.
  json pictures = json::array();
  for (const ElementPicture& picture : element_pictures(element))
    pictures.push_back(bitmap_json(module, picture.id, picture.role));
  entry["pictures"] = pictures;
  return entry;
}

const char* mouse_kind_name(std::uint32_t kind) {
  switch (kind) {
    case MOUSE_RECT_PARENT: return "parent";
    case MOUSE_RECT_CHILD: return "child";
    case MOUSE_RECT_END_PARENT: return "end parent";
    case MOUSE_RECT_EOL: return "end table";
    default: return "unknown";
  }
}

// Depth counts open parents. END_PARENT lowers it before its own row is written, and PARENT raises
// it only afterwards, so both sit at the outer depth with the rows between them one level deeper:
// PARENT, CHILD, END_PARENT, EOL get depths 0, 1, 0, 0. The depth > 0 check stops an unmatched end
// from wrapping the unsigned count.
json mouse_json(const ModuleLibrary& module, std::span<const MOUSERECT> rows) {
  json result = json::array();
  std::size_t depth = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MOUSERECT& row = rows[i];
    if (row.kind == MOUSE_RECT_END_PARENT && depth > 0) --depth;
    result.push_back({
        {"row", i},
        {"depth", depth},
        {"kind", mouse_kind_name(row.kind)},
        {"box", json::array({row.box_x, row.box_y, row.box_width, row.box_height})},
        {"cursor", row.cursor},
        {"help_id", row.help_id},
        {"mouse_flags", row.mouse_flags},
        {"key_event", row.key_event_id},
        {"handler", callback_json(module, row.handler)},
    });
    if (row.kind == MOUSE_RECT_PARENT) ++depth;
  }
  return result;
}

json version_json(const ModuleLibrary& module) {
  // A gauge module without version resource 1 gets JSON null; otherwise the resource is read as
  // key=value text lines.
  const auto bytes = module.resource(kResourceTypeVersion, 1);
  if (!bytes) return nullptr;
  json strings = json::object();
  std::string text(bytes->begin(), bytes->end());
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t equals = line.find('=');
    // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". Lines without '=' are
    // skipped, and a repeated key keeps its last value.
    if (equals != std::string::npos) strings[line.substr(0, equals)] = line.substr(equals + 1);
    // A last line without a newline ends at size, so start moves past size and the loop stops.
    start = end + 1;
  }
  return strings;
}

}  // namespace

std::string code_reference(const ModuleLibrary& module, const void* function) {
  const auto address = reinterpret_cast<std::uintptr_t>(function);
  // The module exports no function names; an offset into the loaded module
  // tells functions apart, and the same function shows the same reference.
  if (module.base_address() != 0 && address >= module.base_address())
    return fmt::format("code +{:#x}", address - module.base_address());
  // Used when the base address is 0 or lies above the function.
  return fmt::format("code {}", fmt::ptr(function));
}

json inspect_module(PanelHost& host, ModuleLibrary& module) {
  // Positions in this table are the indices passed to gauge_name, gauge_elements and the error
  // text below.
  const std::vector<GAUGEHDR*> table = host.gauge_table(module);
  const LINKAGE_HEAD* linkage = module.linkage();
  json report = {
      {"module", module.name()},
      {"file", module.path().string()},
      {"import_table", json::array({{{"id", module.import_table()->panels.id}},
                                    {{"id", module.import_table()->end.id}}})},
      {"linkage", {{"module_id", linkage->module_id}, {"flags", linkage->flags}, {"priority", linkage->priority},
                   {"version", linkage->version}}},
      {"version_block", version_json(module)},
  };
  FailureTableNames failures;
  json gauges = json::array();
  for (std::size_t i = 0; i < table.size(); ++i) {
    GAUGEHDR* gauge = table[i];
    const std::string name = host.gauge_name(module, i);
    // Names the gauge and its table position in any message raised by the checks below.
    const std::string where = fmt::format("gauge \"{}\" (table entry {})", name, i);
    json routines = json::object();
    routines["query"] = callback_json(module, gauge->query_routine);
    routines["install"] = callback_json(module, gauge->install_routine);
    routines["initialize"] = callback_json(module, gauge->initialize_routine);
    routines["update"] = callback_json(module, gauge->update_routine);
    routines["generate"] = callback_json(module, gauge->generate_routine);
    routines["draw"] = callback_json(module, gauge->draw_routine);
    routines["kill"] = callback_json(module, gauge->kill_routine);
    json elements = json::array();
    const std::vector<ElementNode> nodes = host.gauge_elements(module, i, where);
    // Node order is drawing order, and each node's position becomes its index.
    for (std::size_t e = 0; e < nodes.size(); ++e) elements.push_back(element_json(module, nodes[e], e, failures, where));
    gauges.push_back({
        {"position", i},
        {"name", name},
        {"header_version", gauge->header_version},
        {"default_width_mm", gauge->default_width_mm},
        {"routines", routines},
        {"elements", elements},
        {"mouse_rows", mouse_json(module, check_mouse_table(module, gauge->mouse_rect, where))},
    });
    // For header version 610, the rows the gauge holds once installed replace the header's table,
    // and a flag tells inspect_text so. The rows are turned into JSON before the instance is
    // removed, because they are read from that instance.
    if (gauge->header_version == kGaugeHeaderVersion610) {
      GaugeInstance& installed = host.install(module, name);
      gauges.back()["mouse_rows"] = mouse_json(module, installed.mouse_rows());
      gauges.back()["mouse_rows_installed_by_gauge"] = true;
      host.remove(installed);
    }
  }
  report["gauges"] = gauges;
  return report;
}

// Only pictures with a problem become lines: "missing" becomes a sentence, and any other problem
// is the header error text.
std::vector<std::string> inspect_problems(const json& report) {
  std::vector<std::string> problems;
  for (const json& gauge : report["gauges"])
    for (const json& element : gauge["elements"]) {
      // Elements without a pictures array are skipped.
      if (!element.contains("pictures")) continue;
      for (const json& picture : element["pictures"])
        if (picture.contains("problem"))
          problems.push_back(fmt::format("gauge \"{}\": element {}: {} {}: {}", gauge["name"].get<std::string>(),
                                         element["index"].dump(), picture["role"].get<std::string>(),
                                         bitmap_name(picture["id"].get<std::uint32_t>()),
                                         picture["problem"] == "missing" ? "the module has no such bitmap"
                                                                         : picture["problem"].get<std::string>()));
    }
  return problems;
}

namespace {

// Strings print unchanged, floats go through double_text, and integers through dump.
std::string number_text(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_float()) return double_text(value.get<double>());
  return value.dump();
}

// "304 (fuel left tank)", or the bare number where the catalogue has no name.
std::string variable_text(std::uint32_t id) { return id == 0 ? "0 (none)" : sim::variable_label(id); }

// Names the three known bits in that order and gathers every other set bit into one "other" hex
// value; 0 prints as 0x00000000 with no names.
std::string mouse_flags_text(std::uint32_t flags) {
  std::string names;
  const auto name = [&](std::uint32_t bit, const char* what) {
    if (flags & bit) names += (names.empty() ? "" : ", ") + std::string(what);
  };
  name(MOUSE_LEFTSINGLE, "left click");
  name(MOUSE_LEFTDRAG, "left drag");
  name(MOUSE_RIGHTSINGLE, "right click");
  const std::uint32_t other = flags & ~(MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG | MOUSE_RIGHTSINGLE);
  if (other) names += (names.empty() ? "" : ", ") + fmt::format("other {:#x}", other);
  return fmt::format("{:#010x}", flags) + (names.empty() ? "" : " (" + names + ")");
}

// Lists minimum, maximum and scale in that order, but only those the axis has.
std::string axis_text(const std::string& axis, const json& fields) {
  std::string text = fmt::format("{}: variable {}", axis, variable_text(fields["variable"].get<std::uint32_t>()));
  for (const char* key : {"minimum", "maximum", "scale"})
    if (fields.contains(key)) text += fmt::format(", {} {}", key, number_text(fields[key]));
  text += ", callback " + (fields["callback"].is_null() ? std::string("none") : fields["callback"].get<std::string>());
  return text;
}

}  // namespace

// trials may be null, and then no click results are printed.
std::string inspect_text(const json& report, const std::map<std::string, panel::GaugeTrials>* trials) {
  std::string out;
  out += fmt::format("module {} ({})\n", report["module"].get<std::string>(), report["file"].get<std::string>());
  const json& linkage = report["linkage"];
  out += fmt::format("  Linkage: module id {:#x}, flags {}, priority {}, version {}\n",
                     linkage["module_id"].get<std::uint32_t>(), linkage["flags"].get<std::uint32_t>(),
                     linkage["priority"].get<std::uint32_t>(), linkage["version"].get<std::uint32_t>());
  if (!report["version_block"].is_null()) {
    out += "  version block:";
    for (const auto& [key, value] : report["version_block"].items()) out += fmt::format(" {}=\"{}\"", key, value.get<std::string>());
    out += "\n";
  }
  out += fmt::format("  gauge table: {}\n", counted(report["gauges"].size(), "gauge"));
  for (const json& gauge : report["gauges"]) {
    out += fmt::format("\n[{}] \"{}\"  header version {}, default width {} mm\n", gauge["position"].get<std::size_t>(),
                       gauge["name"].get<std::string>(), gauge["header_version"].get<std::uint32_t>(),
                       gauge["default_width_mm"].get<std::uint32_t>());
    std::string routines;
    for (const auto& [key, value] : gauge["routines"].items())
      routines += fmt::format(" {}={}", key, value.is_null() ? "none" : value.get<std::string>());
    out += "  routines:" + routines + "\n";
    out += "  elements (drawing order):\n";
    for (const json& element : gauge["elements"]) {
      // Depth 0 indents 4 spaces and depth 1 indents 6; the detail lines under an element sit 3
      // spaces further in.
      const std::string indent(4 + 2 * element["depth"].get<std::size_t>(), ' ');
      out += fmt::format("{}#{} {} bitmap {:#x} ({}) at ({}, {}) pivot ({}, {}) flags {:#x}\n", indent,
                         element["index"].get<std::size_t>(), element["kind"].get<std::string>(),
                         element["bitmap"].get<std::uint32_t>(), element["bitmap"].get<std::uint32_t>(), element["position"][0].get<int>(),
                         element["position"][1].get<int>(), element["pivot"][0].get<int>(),
                         element["pivot"][1].get<int>(), element["image_flags"].get<std::uint32_t>());
      const std::string more = indent + "   ";
      // A single-axis element carries its variable and callback at the top level (see
      // element_json); multi-axis elements have them under "axes".
      if (element.contains("variable"))
        out += fmt::format("{}variable {}, callback {}\n", more, variable_text(element["variable"].get<std::uint32_t>()),
                           element["callback"].is_null() ? "none" : element["callback"].get<std::string>());
      if (element.contains("axes"))
        for (const auto& [axis, fields] : element["axes"].items()) out += more + axis_text(axis, fields) + "\n";
      if (element.contains("texture_scale"))
        out += fmt::format("{}texture scale {} x {}\n", more, number_text(element["texture_scale"][0]),
                           number_text(element["texture_scale"][1]));
      // Only needles carry calibration, so max_degrees_per_tick is printed with it.
      if (element.contains("calibration")) {
        out += fmt::format("{}max degrees per tick {}; calibration rows:\n", more,
                           element["max_degrees_per_tick"].get<int>());
        for (const json& row : element["calibration"])
          out += fmt::format("{}  point ({}, {})  value {}  degrees {}\n", more, row["point"][0].get<int>(),
                             row["point"][1].get<int>(), number_text(row["value"]), number_text(row["degrees"]));
      }
      const json& failures = element["failure_table"];
      if (failures.is_null()) {
        out += more + "failure table: none\n";
      } else {
        std::string rows;
        for (const json& row : failures["rows"])
          rows += fmt::format(" (key {}, action {})", row["key"].get<std::uint32_t>(), row["action"].get<std::uint32_t>());
        out += fmt::format("{}failure table #{}:{}\n", more, failures["table"].get<std::size_t>(),
                           rows.empty() ? " empty" : rows);
      }
      for (const json& picture : element["pictures"]) {
        out += fmt::format("{}{} {:#x} ({}): ", more, picture["role"].get<std::string>(), picture["id"].get<std::uint32_t>(), picture["id"].get<std::uint32_t>());
        if (picture.contains("problem"))
          out += picture["problem"].get<std::string>() + "\n";
        else
          out += fmt::format("{}x{}, {}-bit\n", picture["width"].get<int>(), picture["height"].get<int>(),
                             picture["bits"].get<int>());
      }
    }
    out += "  mouse rows:\n";
    if (gauge.contains("mouse_rows_installed_by_gauge")) out += "    (installed by the gauge's own routines)\n";
    // Trials are found by gauge name; a gauge not in the map gets no click results.
    const panel::GaugeTrials* tried = nullptr;
    if (trials) {
      const auto found = trials->find(gauge["name"].get<std::string>());
      if (found != trials->end()) tried = &found->second;
    }
    if (tried && tried->problem) out += fmt::format("    (clicks not tried: {})\n", *tried->problem);
    if (gauge["mouse_rows"].empty()) out += "    none\n";
    if (!gauge["mouse_rows"].empty())
      out += "    (box x, y, w, h: a row's corner from its parent's corner, the gauge's for the outer parent; a "
             "parent without a size spans the gauge)\n";
    for (const json& row : gauge["mouse_rows"]) {
      const std::string indent(4 + 2 * row["depth"].get<std::size_t>(), ' ');
      const std::string kind = row["kind"].get<std::string>();
      // End rows are printed with only their number and kind.
      if (kind == "end parent" || kind == "end table") {
        out += fmt::format("{}{:>2} {}\n", indent, row["row"].get<std::size_t>(), kind);
        continue;
      }
      out += fmt::format("{}{:>2} {:<10}", indent, row["row"].get<std::size_t>(), kind);
      out += fmt::format(" box x, y, w, h {}, {}, {}, {}  cursor {}  help id {:#x}  flags {}", row["box"][0].get<int>(),
                         row["box"][1].get<int>(), row["box"][2].get<int>(), row["box"][3].get<int>(),
                         row["cursor"].get<int>(), row["help_id"].get<std::uint32_t>(),
                         mouse_flags_text(row["mouse_flags"].get<std::uint32_t>()));
      if (row["key_event"].get<std::uint32_t>() != 0) out += "  key event " + sim::key_event_label(row["key_event"].get<std::uint32_t>());
      if (!row["handler"].is_null()) out += "  handler " + row["handler"].get<std::string>();
      // Each row shows every trial whose row number matches its own, joined with semicolons.
      if (tried) {
        std::vector<std::string> does;
        for (const panel::ClickTrial& trial : tried->trials)
          if (trial.row == row["row"].get<std::size_t>()) does.push_back(panel::click_trial_text(trial));
        if (!does.empty()) out += fmt::format("  {}", fmt::join(does, "; "));
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace panelhost
