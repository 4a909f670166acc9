// The built modules, as panelhost's loader reads them, against the published
// numbers: gauge table, every element record, calibration rows, failure
// tables, mouse tables, bitmaps, the key events and panel windows each click
// area sends, the host variables the gauges read and how, and the version
// strings. The host loads each module the way the simulator does and walks
// its records; clicks go through the host's own mouse dispatch.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <span>

#include "host/bitmap.h"
#include "tests/published/compare.h"
#include "host/element_kinds.h"
#include "tests/support/module_files.h"
#include "host/panel_host.h"
#include "tests/published/published_numbers.h"
#include "host/record_check.h"

namespace published {
namespace {

using panelhost::GaugeInstance;
using panelhost::PanelHost;

// Checks each built module, loaded through PanelHost, against the published tables. The checks
// written here report mismatches with ADD_FAILURE and carry on, so one run can list many
// differences. A parameterised suite runs once per published gauge. Each run loads the module,
// checks the gauge header, installs the gauge and walks its element nodes through expect_element.
// It then matches drawn bitmaps against the published ones, replays each click action through the
// host's mouse dispatch, and checks looked-up and integer-coded variables. Three module-level
// tests check the import table and linkage, the version resource parsed as KEY=VALUE lines, and
// that the variables read across all gauges equal the published set.
const Source kModule("module");

// Builds the location prefix for element messages, e.g. gauge "Clock" and element "hand" give
// "Clock, element chain, hand".
std::string chain(const Gauge& g, std::string_view element) {
  return fmt::format("{}, element chain, {}", g.name, element);
}

// expect_hex and expect_dec differ only in the Style used to print; both pass the published value
// first and the module's value second.
void expect_hex(std::string_view where, std::string_view what, std::uint32_t table, std::uint32_t actual) {
  expect_number(where, what, Style::hex, table, actual, kModule);
}
// Widening to int64 lets both signed and unsigned 32-bit record fields fit without changing sign.
void expect_dec(std::string_view where, std::string_view what, std::int64_t table, std::int64_t actual) {
  expect_number(where, what, Style::decimal, table, actual, kModule);
}
// A mismatch prints as yes/no, e.g. table true and module false gives "table yes, module no".
void expect_flag(std::string_view where, std::string_view what, bool table, bool actual) {
  if (table != actual)
    ADD_FAILURE() << where << ": " << what << ": table " << (table ? "yes" : "no") << ", module "
                  << (actual ? "yes" : "no");
}

// What a failure table holds as the host reads it: nothing for a null table.
Failures failures_of(const panelhost::ModuleLibrary& module, FAILURE_RECORD* table, const std::string& where) {
  // A null pointer gives nullopt, which differs from a present table with no rows (an empty
  // vector); expect_failures prints these as "none" and "empty".
  if (!table) return std::nullopt;
  std::vector<FailureRow> rows;
  // Only key and action of each checked record are kept, so only those two fields take part in the
  // comparison.
  for (const FAILURE_RECORD& r : panelhost::check_failure_table(module, table, where))
    rows.push_back({r.key, r.action});
  return rows;
}

void expect_failures(const std::string& where, const Failures& table, const Failures& actual) {
  // Both sides are compared as rendered text, so row order matters; two rows render as "(key 3,
  // action 1), (key 5, action 2)", the first with no leading comma.
  const auto shown = [](const Failures& f) {
    if (!f) return std::string("none");
    if (f->empty()) return std::string("empty");
    std::string text;
    for (const FailureRow& r : *f)
      text += fmt::format("{}(key {}, action {})", text.empty() ? "" : ", ", r.key, r.action);
    return text;
  };
  if (shown(table) != shown(actual))
    ADD_FAILURE() << where << ": failure table: table " << shown(table) << ", module " << shown(actual);
}

// The element's axes as the host reads them, in record order.
std::vector<Axis> axes_of(const ELEMENT_HEADER* element) {
  std::vector<Axis> axes;
  // visit_element hands the first callback the typed record and its kind descriptor; whenever it
  // calls the empty second callback instead, nothing is added and the list stays empty.
  panelhost::visit_element(
      element,
      [&](const auto* record, auto kind) {
        for (const auto& axis : kind.axes) {
          Axis a;
          // The descriptor's fields are pointers to members, so one loop reads the x, y or
          // rotation axis of any record layout.
          a.variable = (record->*axis.variable).id;
          // Only whether a callback is set is compared, never its address.
          a.callback = (record->*axis.callback) != nullptr;
          // Scale, minimum and maximum are read only when the kind names such a member; otherwise
          // Axis keeps its default.
          if (axis.scale) a.scale = record->*axis.scale;
          if (axis.minimum) a.minimum = record->*axis.minimum;
          if (axis.maximum) a.maximum = record->*axis.maximum;
          axes.push_back(a);
        }
      },
      [] {});
  return axes;
}

void expect_element(const panelhost::ModuleLibrary& module, const Gauge& g, const Element& e,
                    const ELEMENT_HEADER* element) {
  const std::string where = chain(g, e.name);
  // Kind goes first: on a mismatch the function returns before the casts to needle, icon or sprite
  // records below would read the record with the wrong layout.
  expect_dec(where, "kind code", static_cast<std::int64_t>(e.kind), element->kind);
  if (static_cast<std::uint32_t>(e.kind) != element->kind) return;
  expect_hex(where, "bitmap", e.bitmap, element->bitmap_id);
  expect_point(where, "position", e.position, {element->position.x, element->position.y}, kModule);
  expect_point(where, "pivot offset", e.pivot, {element->pivot_offset.x, element->pivot_offset.y}, kModule);
  expect_hex(where, "image flags", e.image_flags, element->image_flags);
  expect_failures(where, e.failures, failures_of(module, element->failure_table, where));

  // Labels get a prefix only when the element has more than one axis, e.g. a two-axis element
  // reports "x host variable" and "y host variable", a one-axis element just "host variable".
  static const char* const kAxisNames[][3] = {{"", "", ""}, {"x ", "y ", "rotation "}};
  const std::vector<Axis> axes = axes_of(element);
  expect_dec(where, "number of axes", static_cast<std::int64_t>(e.axes.size()), static_cast<std::int64_t>(axes.size()));
  // Walks only the shorter list; a difference in count is already reported above.
  for (std::size_t a = 0; a < e.axes.size() && a < axes.size(); ++a) {
    const char* name = kAxisNames[e.axes.size() > 1 ? 1 : 0][a];
    expect_dec(where, fmt::format("{}host variable", name), e.axes[a].variable, axes[a].variable);
    expect_flag(where, fmt::format("{}value callback", name), e.axes[a].callback, axes[a].callback);
    // Scale is published only for sprites and sliders, and minimum and maximum only for moving
    // images, so other kinds skip those fields.
    if (e.kind == Kind::sprite || e.kind == Kind::slider)
      expect_double(where, fmt::format("{}scale", name), e.axes[a].scale, axes[a].scale, kModule);
    if (e.kind == Kind::moving_image) {
      expect_double(where, fmt::format("{}minimum", name), e.axes[a].minimum, axes[a].minimum, kModule);
      expect_double(where, fmt::format("{}maximum", name), e.axes[a].maximum, axes[a].maximum, kModule);
    }
  }
  if (e.kind == Kind::needle) {
    // The kind already matched needle at the early return above, so the record is read with the
    // needle layout.
    const auto* needle = reinterpret_cast<const ELEMENT_NEEDLE*>(element);
    expect_dec(where, "max degrees per tick", e.max_degrees_per_tick, needle->max_degrees_per_tick);
    std::vector<Row> rows;
    // The record's own nonlinearity_rows bounds how many rows are read; each row becomes a point
    // plus its value.
    for (std::uint32_t r = 0; r < needle->nonlinearity_rows; ++r)
      rows.push_back(
          {{needle->nonlinearity[r].point.x, needle->nonlinearity[r].point.y}, needle->nonlinearity[r].value});
    expect_rows(fmt::format("{}, nonlinearity table of the {}", g.name, e.name), e.rows, rows, kModule);
  }
  if (e.kind == Kind::icon)
    expect_dec(where, "pictures", e.pictures, reinterpret_cast<const ELEMENT_ICON*>(element)->picture_count);
  if (e.kind == Kind::sprite) {
    const auto* sprite = reinterpret_cast<const ELEMENT_SPRITE*>(element);
    expect_double(where, "texture scale x", static_cast<double>(e.texture_scale_x),
                  static_cast<double>(sprite->texture_scale_x), kModule);
    expect_double(where, "texture scale y", static_cast<double>(e.texture_scale_y),
                  static_cast<double>(sprite->texture_scale_y), kModule);
  }
}

// A child rectangle's box in gauge pixels: its own corner from the corner of
// every parent around it.
struct AbsoluteBox {
  std::int32_t x, y, width, height;
};
// Keeps a stack of origins starting at the gauge corner (0, 0); each row's box is offset from the
// top origin. A parent at (10, 20) holding a child at (5, 5) gives the child (15, 25). Returns
// nullopt when index is past the last row.
std::optional<AbsoluteBox> absolute_box(std::span<const MOUSERECT> rows, std::size_t index) {
  std::vector<PIXPOINT> origins{{0, 0}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const MOUSERECT& row = rows[r];
    const PIXPOINT at{origins.back().x + row.box_x, origins.back().y + row.box_y};
    if (r == index) return AbsoluteBox{at.x, at.y, row.box_width, row.box_height};
    // The row's own corner is computed before the push, so a parent is placed relative to its
    // enclosing parent and only its children use the new origin.
    if (row.kind == MOUSE_RECT_PARENT) origins.push_back(at);
    // Popping stops at the root, so an unmatched end marker cannot empty the stack.
    if (row.kind == MOUSE_RECT_END_PARENT && origins.size() > 1) origins.pop_back();
  }
  return std::nullopt;
}

class GaugeNumbers : public testing::TestWithParam<std::size_t> {
 protected:
  // The test parameter indexes the published gauge list; INSTANTIATE below keeps it within range.
  const Gauge& g = gauges()[GetParam()];
};

TEST_P(GaugeNumbers, AsTheHostReadsThem) {
  PanelHost host;
  panelhost::ModuleLibrary& module = host.load(test_support::module_path(g.module));
  const std::vector<GAUGEHDR*> table = panelhost::check_gauge_table(module);
  const std::string header_at = fmt::format("Gauge table, position {}", g.position);
  // A fatal assert, because indexing the gauge table past its end would be undefined.
  ASSERT_LT(g.position, table.size()) << header_at;
  const GAUGEHDR* header = table[g.position];
  expect_text(header_at, "name literal", g.name, panelhost::check_gauge_name(module, header, g.position), kModule);
  expect_dec(header_at, "default width (mm)", g.width_mm, header->default_width_mm);
  expect_dec(header_at, "header version", g.header_version, header->header_version);
  // Only version 700 headers are expected to carry a mouse table pointer; any other version must
  // have it null.
  expect_flag(header_at, "mouse table in the header", g.header_version == 700, header->mouse_rect != nullptr);

  GaugeInstance& gauge = host.install(module, g.name);
  const auto& nodes = gauge.elements();
  expect_dec(fmt::format("{}, element chain", g.name), "number of elements",
             static_cast<std::int64_t>(g.elements.size()), static_cast<std::int64_t>(nodes.size()));
  for (std::size_t i = 0; i < g.elements.size() && i < nodes.size(); ++i) {
    expect_element(module, g, g.elements[i], nodes[i].element);
    // The first element has no parent (npos). In a chain tree each element hangs off the one
    // before, otherwise off element 0; e.g. element 3 expects parent 2 in a chain and 0 otherwise.
    const std::size_t parent = i == 0 ? panelhost::ElementNode::npos : g.tree == Tree::chain ? i - 1 : 0;
    if (nodes[i].parent != parent)
      ADD_FAILURE() << chain(g, g.elements[i].name) << ": drawn as a child of element " << nodes[i].parent
                    << ", the table has it the child of " << parent;
  }

  // Bitmaps: every picture the elements draw is published, with its size.
  std::set<std::uint32_t> drawn;
  // Drawn and listed ids are compared both ways, so a missing bitmap and an extra one are each
  // reported.
  for (const auto& node : nodes)
    for (const panelhost::ElementPicture& picture : panelhost::element_pictures(node.element)) drawn.insert(picture.id);
  std::set<std::uint32_t> listed;
  for (const Bitmap& b : g.bitmaps) {
    listed.insert(b.id);
    const std::string where = fmt::format("{}, bitmaps, {}", g.name, hex(b.id));
    // The bitmap resource is looked up in US English only; a bitmap under another language counts
    // as absent.
    const auto bytes = module.resource(panelhost::kResourceTypeBitmap, b.id, panelhost::kLanguageEnglishUS);
    if (!bytes) {
      ADD_FAILURE() << where << ": not a bitmap resource of the module (language 0x0409)";
      continue;
    }
    const panelhost::BitmapSize size = panelhost::bitmap_size(*bytes, where);
    expect_dec(where, "width", b.width, size.width);
    expect_dec(where, "height", b.height, size.height);
    expect_dec(where, "bits per pixel", b.bits, size.bits);
  }
  for (const std::uint32_t id : drawn)
    if (!listed.contains(id)) ADD_FAILURE() << g.name << ": draws bitmap " << hex(id) << ", which is not published";
  for (const std::uint32_t id : listed)
    if (!drawn.contains(id)) ADD_FAILURE() << g.name << ": publishes bitmap " << hex(id) << ", which no element draws";

  // The mouse table the host dispatches through.
  const std::span<MOUSERECT> rows = gauge.mouse_rows();
  expect_dec(fmt::format("{}, mouse table", g.name), "number of rows", static_cast<std::int64_t>(g.mouse.size()),
             static_cast<std::int64_t>(rows.size()));
  for (std::size_t r = 0; r < g.mouse.size() && r < rows.size(); ++r) {
    const MouseRow& t = g.mouse[r];
    const MOUSERECT& m = rows[r];
    const std::string where = fmt::format("{}, mouse table, row {}", g.name, r);
    expect_dec(where, "kind", static_cast<std::int64_t>(t.kind), m.kind);
    expect_dec(where, "box x", t.x, m.box_x);
    expect_dec(where, "box y", t.y, m.box_y);
    expect_dec(where, "box width", t.width, m.box_width);
    expect_dec(where, "box height", t.height, m.box_height);
    expect_dec(where, "cursor", t.cursor, m.cursor);
    expect_hex(where, "help id", t.help_id, m.help_id);
    expect_hex(where, "mouse flags", t.flags, m.mouse_flags);
    // Every row is expected to send no key event itself, to have a handler only when it is a child
    // rectangle, and never to carry handler data.
    expect_hex(where, "key event id", 0, m.key_event_id);
    expect_flag(where, "mouse handler", t.kind == MouseKind::child, m.handler != nullptr);
    expect_flag(where, "handler data", false, m.handler_data != nullptr);
  }

  // What each click area sends, from the host variables given.
  std::set<std::size_t> clicked;
  for (const Action& a : g.actions) {
    const std::string where = fmt::format("{}, mouse handlers ({}, mouse row {}{})", g.name, a.handler, a.row,
                                          a.y ? fmt::format(", height {}", *a.y) : "");
    // The published host variables are set and the gauge updated before the click, so the click
    // sees the gauge in that state.
    for (const HostSetting& s : a.before) host.variables().set_f64(s.variable, s.value);
    host.update(gauge);
    const auto box = absolute_box(rows, a.row);
    // Only child rectangles can be clicked here; parent rows, end markers and rows past the table
    // fail the action.
    if (!box || rows[a.row].kind != MOUSE_RECT_CHILD) {
      ADD_FAILURE() << where << ": the module has no child rectangle there";
      continue;
    }
    clicked.insert(a.row);
    // The click lands at the box middle with integer division, e.g. x 10 and width 25 gives 22.
    const PIXPOINT middle{box->x + box->width / 2, box->y + box->height / 2};
    panelhost::MouseOutcome outcome;
    // Without a height the click is at the middle. With a height inside the box the click is at
    // that height. Otherwise the test presses at the middle and drags to the height, so the
    // handler sees a drag point outside the box.
    if (!a.y) {
      outcome = host.mouse(gauge, middle, MOUSE_LEFTSINGLE);
    } else if (*a.y >= box->y && *a.y < box->y + box->height) {
      outcome = host.mouse(gauge, {middle.x, *a.y}, MOUSE_LEFTSINGLE);
    } else {
      host.mouse(gauge, middle, MOUSE_LEFTSINGLE);
      outcome = host.mouse(gauge, {middle.x, *a.y}, MOUSE_LEFTDRAG);
    }
    // The outcome must name this row, so a click taken by another overlapping rectangle counts as
    // a failure.
    if (!outcome.handled || outcome.row != a.row) {
      ADD_FAILURE() << where << ": the click did not reach the row";
      continue;
    }
    const auto events = [](const auto& list) {
      std::string text;
      for (const auto& e : list) text += fmt::format("{}{} value {}", text.empty() ? "" : ", ", hex(e.id), e.value);
      return text.empty() ? std::string("nothing") : text;
    };
    std::vector<KeyEvent> sent;
    for (const panelhost::KeyEvent& e : outcome.key_events) sent.push_back({e.id, e.value});
    // Key events and window toggles are compared as ordered lists, so the same events in another
    // order fail.
    if (sent != a.sends)
      ADD_FAILURE() << where << ": key events: table " << events(a.sends) << ", module " << events(sent);
    std::vector<std::uint32_t> toggled;
    for (const panelhost::WindowToggle& t : outcome.window_toggles) toggled.push_back(t.window_id);
    if (toggled != a.toggles)
      ADD_FAILURE() << where << ": panel windows toggled: table " << fmt::format("{}", fmt::join(a.toggles, ", "))
                    << ", module " << fmt::format("{}", fmt::join(toggled, ", "));
  }
  // Every child rectangle must be exercised by some published action.
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].kind == MOUSE_RECT_CHILD && !clicked.contains(r))
      ADD_FAILURE() << g.name << ", mouse table, row " << r << ": a click area the table says nothing of";

  // Host variables the gauge's own code reads, during updates and clicks.
  std::set<std::uint32_t> looked_up = gauge.looked_up();
  // Adds the first record's id from each lookup_var call the host logged during this test's
  // updates and clicks to the ids the gauge reports itself.
  for (const panelhost::ServiceCall& call : host.service_calls())
    if (call.service == "lookup_var" && !call.records.empty())
      looked_up.insert(static_cast<const MODULE_VAR*>(call.records.front())->id);
  const std::set<std::uint32_t> table_looked_up(g.looked_up.begin(), g.looked_up.end());
  if (looked_up != table_looked_up)
    ADD_FAILURE() << g.name << ", host variables read: looked up: table "
                  << fmt::format("{}", fmt::join(table_looked_up, ", ")) << ", module "
                  << fmt::format("{}", fmt::join(looked_up, ", "));

  // An integer-coded variable is read from the low 32 bits of its value.
  for (const Code& c : g.codes) {
    // The code is written as a 32-bit integer, and the resulting picture is read from the first
    // value of the coded element after the update.
    host.variables().set_u32(g.coded_variable, c.code);
    host.update(gauge);
    expect_double(fmt::format("{}, pictures by host variable {}, code {}", g.name, g.coded_variable, c.code), "picture",
                  c.picture, gauge.values().at(g.coded_element).value[0], kModule);
  }
  // The gauge is removed before the host goes out of scope.
  host.remove(gauge);
}

// One instance per published gauge, named module, underscore, gauge name, with every
// non-alphanumeric character turned into '_', since test names accept only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Gauges, GaugeNumbers, testing::Range<std::size_t>(0, gauges().size()),
                         [](const testing::TestParamInfo<std::size_t>& param) {
                           std::string name = gauges()[param.param].module + "_" + gauges()[param.param].name;
                           std::replace_if(
                               name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

// The frame of each module: ImportTable, Linkage and the gauge table's length.
TEST(ModuleNumbers, FramesAsTheHostReadsThem) {
  for (const Module& m : modules()) {
    // A fresh host per module, so each load starts from an empty host.
    PanelHost host;
    panelhost::ModuleLibrary& module = host.load(test_support::module_path(m.name));
    const std::string imports = fmt::format("{}, ImportTable", m.name);
    expect_hex(imports, "entry 0 id", m.import_id, module.import_table()->panels.id);
    // Entry 0's pointer must be the host's own services object after loading. Entry 1 ends the
    // table with id 0 and a null pointer.
    expect_flag(imports, "entry 0 holds the host's services", true,
                module.import_table()->panels.pointer == &host.services());
    expect_hex(imports, "entry 1 id", 0, module.import_table()->end.id);
    expect_flag(imports, "entry 1 pointer", false, module.import_table()->end.pointer != nullptr);
    const std::string linkage = fmt::format("{}, Linkage", m.name);
    expect_hex(linkage, "module id", m.module_id, module.linkage()->module_id);
    expect_dec(linkage, "module flags", 0, module.linkage()->flags);
    expect_dec(linkage, "module priority", 0, module.linkage()->priority);
    expect_dec(linkage, "module version", 0, module.linkage()->version);
    expect_dec(linkage, "gauges in the gauge table", static_cast<std::int64_t>(m.gauges),
               static_cast<std::int64_t>(panelhost::check_gauge_table(module).size()));
  }
}

// The version block, as the module carries it: "KEY=VALUE" lines.
TEST(ModuleNumbers, VersionStrings) {
  for (const Module& m : modules()) {
    PanelHost host;
    panelhost::ModuleLibrary& module = host.load(test_support::module_path(m.name));
    const std::string where = fmt::format("{}, version resource", m.name);
    const auto bytes = module.resource(panelhost::kResourceTypeVersion, 1, panelhost::kLanguageEnglishUS);
    if (!bytes) {
      ADD_FAILURE() << where << ": the module carries none";
      continue;
    }
    std::map<std::string, std::string> block;
    const std::string text(bytes->begin(), bytes->end());
    // find returns npos on the last line, and min clamps it to the text size; at then moves past
    // the newline. Lines without '=' are skipped, and a repeated key keeps its last value.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      const std::string line = text.substr(at, end - at);
      if (const auto equals = line.find('='); equals != std::string::npos)
        block[line.substr(0, equals)] = line.substr(equals + 1);
      at = end + 1;
    }
    // Version numbers are joined with commas, e.g. {1, 2, 0, 0} gives "1,2,0,0"; block[] inserts
    // an empty value for a missing key, so an absent key compares as an empty string.
    expect_text(where, "file version", fmt::format("{}", fmt::join(m.file_version, ",")), block["FILEVERSION"],
                kModule);
    expect_text(where, "product version", fmt::format("{}", fmt::join(m.product_version, ",")), block["PRODUCTVERSION"],
                kModule);
    for (const VersionString& s : m.strings) expect_text(where, s.key, s.value, block[s.key], kModule);
  }
}

// Every host variable read by a gauge of either module, through an element or
// the gauge's own lookups, is published with its coding, and no other; an
// integer-coded one is read as such by the gauge that shows it.
TEST(ModuleNumbers, HostVariablesRead) {
  std::set<std::uint32_t> read;
  std::set<std::uint32_t> coded;
  for (const Gauge& g : gauges()) {
    for (const Element& e : g.elements)
      for (const Axis& a : e.axes)
        if (a.variable != 0) read.insert(a.variable);
    read.insert(g.looked_up.begin(), g.looked_up.end());
    if (!g.codes.empty()) coded.insert(g.coded_variable);
  }
  std::set<std::uint32_t> published_ids;
  for (const HostVariable& v : host_variables()) {
    published_ids.insert(v.id);
    // Each published variable must be read by some gauge, and its integer coding must match
    // whether some gauge's codes use it.
    expect_flag(fmt::format("Host variables read, {}", v.id), "read by a gauge", true, read.contains(v.id));
    expect_flag(fmt::format("Host variables read, {}", v.id), "integer-coded", v.integer_coded, coded.contains(v.id));
  }
  // The reverse check: a variable that is read but unpublished also fails.
  for (const std::uint32_t id : read)
    if (!published_ids.contains(id)) ADD_FAILURE() << "Host variables read: " << id << " is read but not published";
}

}  // namespace
}  // namespace published
