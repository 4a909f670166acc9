/*
 * Checks a loaded gauge module's records before the host follows any of their raw pointers, and
 * throws RecordError naming the module file and the offending spot. check_named_gauge_table checks
 * the import table, the linkage and the null-ended gauge table, then each gauge's version, name
 * and routines. check_elements walks one gauge's element tree with an explicit stack, and checks
 * each element's whole record, its failure table and its kind's callbacks and fields. Each step
 * checks an address with require_inside before reading through it, so a bad pointer is reported
 * instead of followed.
 */
#include "host/record_check.h"

#include <fmt/format.h>

#include <set>

namespace panelhost {
namespace {

// Every record the host reads lies inside the module and where a record of
// its type may start.
template <typename T>
void require_inside(const ModuleLibrary& module, const T* address, std::size_t count, const std::string& what) {
  // The whole span of count records must lie in the module, and the start must be a multiple of
  // T's alignment, before the caller may dereference it.
  if (!module.contains(address, sizeof(T) * count))
    throw RecordError(fmt::format("{}: {} points outside the module ({})", module.path().string(), what,
                                  fmt::ptr(address)));
  if (reinterpret_cast<std::uintptr_t>(address) % alignof(T) != 0)
    throw RecordError(fmt::format("{}: {} is misaligned ({}, not a multiple of {})", module.path().string(), what,
                                  fmt::ptr(address), alignof(T)));
}

// A null routine passes; any other routine must point at least one byte into the module. Only the
// start address is checked.
void require_code(const ModuleLibrary& module, const void* function, const std::string& what) {
  if (function && !module.contains(function, 1))
    throw RecordError(fmt::format("{}: {} points outside the module", module.path().string(), what));
}

// Turns a typed function pointer into an address so that callback fields of any signature go
// through the same check.
template <typename Callback>
void require_callback(const ModuleLibrary& module, Callback callback, const std::string& what) {
  require_code(module, reinterpret_cast<const void*>(callback), what);
}

// What a kind asks of its record beyond its axes' callbacks.
template <typename Element>
void check_own_fields(const ModuleLibrary&, const Element&, const std::string&) {}

// A needle's calibration table must have 1 to kMaxNonlinearityRows rows and a non-null pointer.
// Only then is the whole table, rows times row size, checked to lie inside the module.
void check_own_fields(const ModuleLibrary& module, const ELEMENT_NEEDLE& needle, const std::string& where) {
  if (needle.nonlinearity_rows == 0 || needle.nonlinearity_rows > kMaxNonlinearityRows || !needle.nonlinearity)
    throw RecordError(fmt::format("{}: {}: needle has {} calibration rows (1 to {} expected)", module.path().string(),
                                  where, needle.nonlinearity_rows, kMaxNonlinearityRows));
  require_inside(module, needle.nonlinearity, needle.nonlinearity_rows, where + ": calibration table");
}

// An icon must have between 1 and 256 pictures; no picture pointer is checked here.
void check_own_fields(const ModuleLibrary& module, const ELEMENT_ICON& icon, const std::string& where) {
  if (icon.picture_count == 0 || icon.picture_count > 256)
    throw RecordError(fmt::format("{}: {}: icon has {} pictures (1 to 256 expected)", module.path().string(), where,
                                  icon.picture_count));
}

// visit_element hands the lambda the record cast to its kind's type. Every callback member listed
// in the kind's axes is checked, and then check_own_fields picks the needle or icon overload, or
// the empty template for any other kind. The empty fallback does nothing because check_elements
// has already rejected unknown kinds before it calls this.
void check_kind_fields(const ModuleLibrary& module, ELEMENT_HEADER* element, const std::string& where) {
  visit_element(
      element,
      [&](const auto* record, auto kind) {
        for (const auto& axis : kind.axes)
          require_callback(module, record->*axis.callback, where + ": " + axis_label(axis.name));
        check_own_fields(module, *record, where);
      },
      [] {});
}

}  // namespace

// Runs the same walk as check_named_gauge_table and keeps only the pointers.
std::vector<GAUGEHDR*> check_gauge_table(const ModuleLibrary& module) {
  return check_named_gauge_table(module).gauges;
}

// The import table is proved inside the module before its first entry's id is read.
CheckedGaugeTable check_named_gauge_table(const ModuleLibrary& module) {
  const std::string file = module.path().string();
  IMPORT_TABLE* imports = module.import_table();
  require_inside(module, imports, 1, "ImportTable");
  if (imports->panels.id != kImportIdPanels)
    throw RecordError(fmt::format("{}: ImportTable entry 0 has id {:#x}, {:#x} expected", file, imports->panels.id,
                                  kImportIdPanels));
  // Only the linkage's placement is checked; its fields are never read here.
  require_inside(module, module.linkage(), 1, "Linkage");
  GAUGEHDR* const* table = module.gauge_table();
  std::vector<GAUGEHDR*> gauges;
  // Each slot's own address is checked before its pointer is read. A null pointer ends the table.
  // With kMaxGauges 1024, slots 0 to 1023 are read, so a module may hold at most 1023 gauges
  // before its null.
  for (std::size_t i = 0;; ++i) {
    if (i == kMaxGauges) throw RecordError(fmt::format("{}: the gauge table does not end within {} entries", file, kMaxGauges));
    require_inside(module, table + i, 1, fmt::format("gauge table entry {}", i));
    if (!table[i]) break;
    require_inside(module, table[i], 1, fmt::format("gauge table entry {}", i));
    gauges.push_back(table[i]);
  }
  // The second loop reads header fields only after the first loop has proved every header lies
  // inside the module.
  if (gauges.empty()) throw RecordError(fmt::format("{}: the gauge table is empty (its first entry is null)", file));
  std::vector<std::string> names;
  for (std::size_t i = 0; i < gauges.size(); ++i) {
    GAUGEHDR* gauge = gauges[i];
    const std::string where = fmt::format("gauge table entry {}", i);
    if (gauge->header_version != kGaugeHeaderVersion700 && gauge->header_version != kGaugeHeaderVersion610)
      throw RecordError(fmt::format("{}: {}: header version {} (700 or 610 expected)", file, where,
                                    gauge->header_version));
    // Names are pushed in the same order as gauges, so names[i] belongs to gauges[i].
    names.push_back(check_gauge_name(module, gauge, i));
    require_code(module, reinterpret_cast<const void*>(gauge->query_routine), where + ": query routine");
    require_code(module, reinterpret_cast<const void*>(gauge->install_routine), where + ": install routine");
    require_code(module, reinterpret_cast<const void*>(gauge->initialize_routine), where + ": initialize routine");
    require_code(module, reinterpret_cast<const void*>(gauge->update_routine), where + ": update routine");
    require_code(module, reinterpret_cast<const void*>(gauge->generate_routine), where + ": generate routine");
    require_code(module, reinterpret_cast<const void*>(gauge->draw_routine), where + ": draw routine");
    require_code(module, reinterpret_cast<const void*>(gauge->kill_routine), where + ": kill routine");
  }
  return {std::move(gauges), std::move(names)};
}

// position is used only to label errors.
std::string check_gauge_name(const ModuleLibrary& module, const GAUGEHDR* gauge, std::size_t position) {
  const std::string where = fmt::format("gauge table entry {}: name", position);
  const char* name = gauge->gauge_name;
  if (!name) throw RecordError(fmt::format("{}: {} is null", module.path().string(), where));
  // Each byte is checked before it is read, so a name may end on the module's last byte. A
  // 255-character name plus its terminator passes; 256 characters without a terminator throw.
  for (std::size_t i = 0; i < kMaxNameLength; ++i) {
    require_inside(module, name + i, 1, where);
    if (name[i] == '\0') return std::string(name, i);
  }
  throw RecordError(fmt::format("{}: {} does not end within {} characters", module.path().string(), where,
                                kMaxNameLength));
}

std::vector<ElementNode> check_elements(const ModuleLibrary& module, const GAUGEHDR* gauge,
                                        const std::string& where) {
  const std::string file = module.path().string();
  // Only element_list[0] is read, so only that first slot is checked.
  if (!gauge->element_list) throw RecordError(fmt::format("{}: {}: the element list is null", file, where));
  require_inside(module, gauge->element_list, 1, where + ": element list");
  ELEMENT_HEADER* root = gauge->element_list[0];
  if (!root) throw RecordError(fmt::format("{}: {}: the root element is null", file, where));

  std::vector<ElementNode> nodes;
  std::set<const ELEMENT_HEADER*> seen;
  // Depth first, each element before its children, children in list order.
  struct Pending {
    ELEMENT_HEADER* element;
    std::size_t parent;
    std::size_t depth;
    std::string path;
  };
  // The stack pops from the back. Children are pushed in reverse, so child 0 comes off first:
  // children A, B, C go on as C, B, A and A is visited next. This keeps the drawing order the
  // header promises.
  std::vector<Pending> stack{{root, ElementNode::npos, 0, "root element"}};
  while (!stack.empty()) {
    Pending next = std::move(stack.back());
    stack.pop_back();
    const std::string here = where + ": " + next.path;
    // The header is checked first so that its kind can be read; the lambda then checks the full
    // record at its kind's size and alignment.
    require_inside(module, next.element, 1, here);
    ELEMENT_HEADER* element = next.element;
    // The whole record of its kind lies inside the module, aligned as its kind.
    const bool known = visit_element(
        static_cast<const ELEMENT_HEADER*>(element),
        [&](const auto* record, auto) {
          require_inside(module, record, 1, here);
          return true;
        },
        [] { return false; });
    if (!known)
      throw RecordError(
          fmt::format("{}: {}: unknown element kind {}", file, here, static_cast<std::uint32_t>(element->kind)));
    // Rejects an element reached twice, whether by a cycle or by two parents sharing it. A cycle
    // would otherwise keep growing the stack until kMaxElements stopped it.
    if (!seen.insert(element).second)
      throw RecordError(fmt::format("{}: {}: the element appears twice in the tree (a cycle?)", file, here));
    // Up to kMaxElements (256) nodes are accepted; the 257th throws.
    if (nodes.size() == kMaxElements)
      throw RecordError(fmt::format("{}: {}: more than {} elements", file, where, kMaxElements));
    // Only the root carries the npos parent, so this applies to the root alone.
    if (next.parent == ElementNode::npos && element->kind != ELEMENT_KIND_STATIC_IMAGE)
      throw RecordError(fmt::format("{}: {}: the root is a {}, not a static image", file, here,
                                    element_kind_name(element->kind)));
    if (element->failure_table) check_failure_table(module, element->failure_table, here);
    check_kind_fields(module, element, here);
    // The index is taken before push_back so that the children record this node's position in
    // nodes as their parent.
    const std::size_t index = nodes.size();
    nodes.push_back({element, next.parent, next.depth});

    if (!element->child_list) continue;
    std::vector<Pending> children;
    // Each child slot's address is checked before its pointer is read. A null ends the list, and
    // at most kMaxChildren minus one children are taken. The path grows as, for example, "root
    // element > child 0 > child 2".
    for (std::size_t i = 0;; ++i) {
      if (i == kMaxChildren)
        throw RecordError(fmt::format("{}: {}: the child list does not end within {} entries", file, here, kMaxChildren));
      require_inside(module, element->child_list + i, 1, here + ": child list");
      ELEMENT_HEADER* child = element->child_list[i];
      if (!child) break;
      children.push_back({child, index, next.depth + 1, fmt::format("{} > child {}", next.path, i)});
    }
    stack.insert(stack.end(), std::make_move_iterator(children.rbegin()), std::make_move_iterator(children.rend()));
  }
  return nodes;
}

std::span<MOUSERECT> check_mouse_table(const ModuleLibrary& module, MOUSERECT* table, const std::string& where) {
  const std::string file = module.path().string();
  // A gauge without a mouse table gives an empty span rather than an error.
  if (!table) return {};
  std::size_t open_parents = 0;
  for (std::size_t i = 0;; ++i) {
    if (i == kMaxMouseRows)
      throw RecordError(fmt::format("{}: {}: the mouse table does not end within {} rows", file, where, kMaxMouseRows));
    require_inside(module, table + i, 1, fmt::format("{}: mouse row {}", where, i));
    const MOUSERECT& row = table[i];
    const std::string here = fmt::format("{}: mouse row {}", where, i);
    // Coordinates must lie within plus or minus 1 << 20 (1048576), and sizes from 0 to that, so
    // arithmetic on boxes stays well inside int32.
    constexpr std::int32_t kLimit = 1 << 20;
    if (row.box_x < -kLimit || row.box_x > kLimit || row.box_y < -kLimit || row.box_y > kLimit ||
        row.box_width < 0 || row.box_width > kLimit || row.box_height < 0 || row.box_height > kLimit)
      throw RecordError(fmt::format("{}: {}: box ({}, {}, {}, {}) is out of range", file, here, row.box_x, row.box_y,
                                    row.box_width, row.box_height));
    require_code(module, reinterpret_cast<const void*>(row.handler), here + ": handler");
    switch (row.kind) {
      // open_parents counts parents not yet closed. For example, PARENT, CHILD, END_PARENT, EOL
      // steps it 1, 1, 0, and the EOL row returns a span of 4 rows.
      case MOUSE_RECT_PARENT: ++open_parents; break;
      case MOUSE_RECT_CHILD:
        if (open_parents == 0) throw RecordError(fmt::format("{}: {}: child rectangle outside any parent", file, here));
        // Only a child row must have a handler; other rows may leave it null.
        if (!row.handler) throw RecordError(fmt::format("{}: {}: child rectangle without a handler", file, here));
        break;
      case MOUSE_RECT_END_PARENT:
        if (open_parents == 0) throw RecordError(fmt::format("{}: {}: end-of-parent row with no open parent", file, here));
        --open_parents;
        break;
      case MOUSE_RECT_EOL:
        if (open_parents != 0)
          throw RecordError(fmt::format("{}: {}: the table ends with {} parent rectangle(s) still open", file, here,
                                        open_parents));
        // The span includes the end-of-table row.
        return {table, i + 1};
      default:
        throw RecordError(fmt::format("{}: {}: unknown row kind {}", file, here, static_cast<std::uint32_t>(row.kind)));
    }
  }
}

// The table pointer must be non-null. check_elements calls this only when an element's
// failure_table is set.
std::span<FAILURE_RECORD> check_failure_table(const ModuleLibrary& module, FAILURE_RECORD* table,
                                              const std::string& where) {
  for (std::size_t i = 0;; ++i) {
    if (i == kMaxFailureRows)
      throw RecordError(fmt::format("{}: {}: the failure table does not end within {} rows", module.path().string(),
                                    where, kMaxFailureRows));
    require_inside(module, table + i, 1, where + ": failure table");
    // A row whose key is 0 ends the table and is left out of the span. For keys 5, 7, 0 the result
    // holds 2 rows. At most kMaxFailureRows minus one real rows fit.
    if (table[i].key == 0) return {table, i};
  }
}

}  // namespace panelhost
