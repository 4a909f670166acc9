/*
 * Plays the host's part for emulated 32-bit modules. load points a module's import table at the
 * machine's service table. install reads a gauge from the table after the linkage head, walks its
 * element tree and builds an update plan with one row per axis. Version 700 gauges have their
 * images and mouse table set up by the host itself; other versions run the module's install
 * routine. Calls the module makes to the host arrive in service, which records them and acts on
 * them. update and mouse drive a gauge from the replay: evaluation walks the plan through Layout32
 * in emulated memory. A mouse event picks a row, runs its handler and returns the key events and
 * window toggles sent during the call.
 */
#include "tests/emu32/stand_in_host.h"

#include <algorithm>
#include <bit>
#include <span>

#include "host/mouse_dispatch.h"

namespace emu32 {
namespace {

// Limits that turn a looping element tree or an unterminated mouse table into an EmulationError
// instead of an endless walk.
constexpr std::size_t kMaxElements = 256;
constexpr std::size_t kMaxMouseRows = 1024;

// The value written into a variable record as panelhost delivers it.
void write_delivered(Machine& machine, Address var, const panelhost::HostValue* value) {
  // Starts from a zeroed record, and only the value bytes are copied, at their 32-bit offset,
  // leaving the record's id and host type alone.
  MODULE_VAR delivered{};
  panelhost::HostVariables::deliver(delivered, value);
  machine.write(var + offsetof(Var32, value), delivered.value, sizeof delivered.value);
}

// The 32-bit layout of the update plan's walk: rows of addresses, read and
// written through the machine, results kept as bits.
struct Layout32 {
  using Axis = PlanRow32;
  using Value = std::uint64_t;
  // Passed by value to walk_update_plan, so every plan row reads and writes through this one
  // machine.
  Machine* machine;
  // The variable's token is the first 32-bit word of its record, its id.
  std::uint32_t token(const Axis& axis) const { return machine->u32(axis.variable); }
  void deliver(const Axis& axis, const panelhost::HostValue* value) const {
    write_delivered(*machine, axis.variable, value);
  }
  // Returns false when the element has no callback, leaving bits unchanged; otherwise the double
  // the callback returns comes back as its bit pattern.
  bool call(const Axis& axis, Value& bits) const {
    const Address callback = machine->u32(axis.callback);
    if (!callback) return false;
    bits = machine->call_double(callback, axis.element);
    return true;
  }
  Value own_value(const Axis& axis) const { return machine->u64(axis.variable + offsetof(Var32, value)); }
  // Host numbers become bit patterns, the form all values take in this walk.
  static Value number(double value) { return std::bit_cast<std::uint64_t>(value); }
  // Writes the result to the element's host_value field in emulated memory and to the gauge's
  // value slot, which the replay compares.
  void store(const Axis& axis, Value bits) const {
    machine->set_u64(axis.host_value, bits);
    *axis.value = bits;
  }
};

}  // namespace

Address Gauge32::size_record() const {
  // Zero when the root element has no installed image record, either because it is not a static
  // image or because its images were released.
  const auto found = images.find(root());
  return found == images.end() ? 0 : found->second;
}

void StandInHost::load(Machine& machine) {
  machine.set_u32(machine.export_address("ImportTable") + offsetof(ImportTable32, panels), machine.services_table());
}

Gauge32& StandInHost::install(Machine& machine, std::size_t position) {
  // Gauge header addresses follow the LinkageHead32 at 4 bytes apiece, so position 2 reads table +
  // 8. A null entry means no gauge is there.
  const Address table = machine.export_address("Linkage") + sizeof(LinkageHead32);
  auto gauge = std::make_unique<Gauge32>();
  gauge->machine = &machine;
  gauge->header = machine.u32(table + 4 * static_cast<Address>(position));
  if (gauge->header == 0) throw EmulationError("no gauge at table position " + std::to_string(position));
  const auto header = machine.record<GaugeHeader32>(gauge->header);
  gauge->version = header.header_version;
  // 256 bytes are read into 257, so the name stays NUL-terminated even when it fills the whole
  // read.
  char name[257] = {};
  machine.read(header.gauge_name, name, 256);
  gauge->name = name;
  // One point record per gauge, passed to every mouse handler of that gauge.
  gauge->point_record = machine.allocate(sizeof(PIXPOINT));

  // The tree in drawing order: an element, then its children in list order.
  std::vector<Address> pending{machine.u32(header.element_list)};
  // A depth-first walk on a stack. Each child list is a null-terminated array of element
  // addresses, pushed in reverse so the first child pops first. For a root R with children A and
  // B, where A has a child C, the order is R, A, C, B.
  while (!pending.empty()) {
    const Address element = pending.back();
    pending.pop_back();
    if (gauge->elements.size() == kMaxElements) throw EmulationError("too many elements");
    gauge->elements.push_back(element);
    const Address children = machine.record<ElementHeader32>(element).child_list;
    std::vector<Address> found;
    for (Address child; children && (child = machine.u32(children + 4 * static_cast<Address>(found.size())));)
      found.push_back(child);
    pending.insert(pending.end(), found.rbegin(), found.rend());
  }
  // Sized before the plan rows take pointers into it, and never resized afterwards, since that
  // would leave those pointers dangling.
  gauge->values.resize(gauge->elements.size());
  // The plan's builder for this layout: each axis's fields by their offsets.
  for (std::size_t index = 0; index < gauge->elements.size(); ++index) {
    const Address element = gauge->elements[index];
    Axis32 axes[3];
    // The element's kind is its first 32-bit word; kinds with no axes add no plan rows.
    gauge->axes.push_back(axes_of(machine.u32(element), axes));
    for (std::size_t axis = 0; axis < gauge->axes.back(); ++axis)
      gauge->plan.push_back({element + static_cast<Address>(axes[axis].var),
                             element + static_cast<Address>(axes[axis].callback), element,
                             element + static_cast<Address>(axes[axis].host_value), &gauge->values[index][axis], {}});
  }

  // Held by unique_ptr, so the returned reference stays valid as gauges_ grows.
  Gauge32& installed = *gauges_.emplace_back(std::move(gauge));
  if (installed.version == kGaugeHeaderVersion700) {
    install_images(installed);
    read_mouse_table(installed, header.mouse_rect);
    // rows keeps the end row too, so any non-null mouse table leaves the gauge registered.
    installed.registered = !installed.rows.empty();
  } else if (header.install_routine) {
    // Other header versions install themselves, called with a single zero argument.
    machine.call(header.install_routine, {0});
  }
  return installed;
}

void StandInHost::remove(Gauge32& gauge) {
  const auto header = gauge.machine->record<GaugeHeader32>(gauge.header);
  // A version 610 gauge with a kill routine runs it. Otherwise the host records the
  // element_list_kill the module would have made and stops answering the mouse.
  if (gauge.version == kGaugeHeaderVersion610 && header.kill_routine) {
    gauge.machine->call(header.kill_routine, {});
  } else {
    calls_.push_back({"element_list_kill", {gauge.root()}});
    gauge.registered = false;
  }
  release_images(gauge);
  // Destroys the gauge, so the caller's reference is dead after this line.
  std::erase_if(gauges_, [&](const auto& installed) { return installed.get() == &gauge; });
}

void StandInHost::update(Gauge32& gauge) {
  // A version 610 gauge runs its own update routine, which may call back element_list_update.
  // Other versions are evaluated directly, with that call recorded as if made.
  if (gauge.version == kGaugeHeaderVersion610) {
    const Address routine = gauge.machine->record<GaugeHeader32>(gauge.header).update_routine;
    if (routine) gauge.machine->call(routine, {});
  } else {
    calls_.push_back({"element_list_update", {gauge.root()}});
    evaluate(gauge);
  }
}

MouseResult32 StandInHost::mouse(Gauge32& gauge, PIXPOINT point, FLAGS32 flags) {
  MouseResult32 outcome;
  // An unregistered gauge offers no rows to the hit test.
  const std::span<const MOUSERECT> rows = gauge.registered ? gauge.rows : std::span<const MOUSERECT>{};
  Machine& machine = *gauge.machine;
  const Address size_record = gauge.size_record();
  // The root image's width and height, or 0 by 0 when the root has no image record.
  const PIXSIZE size = size_record ? PIXSIZE{machine.record<InstalledImage32>(size_record).width,
                                             machine.record<InstalledImage32>(size_record).height}
                                   : PIXSIZE{0, 0};
  std::optional<panelhost::MouseTarget> target;
  // A drag stays with the row captured at the left click, using the origin captured then, without
  // a new hit test, as long as that row still answers these flags.
  if ((flags & MOUSE_LEFTDRAG) && gauge.captured_row && *gauge.captured_row < rows.size() &&
      panelhost::answers(rows[*gauge.captured_row], flags)) {
    const MOUSERECT& row = rows[*gauge.captured_row];
    target = panelhost::MouseTarget{*gauge.captured_row, gauge.captured_origin, {row.box_width, row.box_height}};
  } else {
    target = panelhost::find_mouse_target(rows, size, point, flags);
  }
  if (flags & MOUSE_LEFTSINGLE) {
    // Each left click sets the capture, or clears it when it hits no row.
    gauge.captured_row = target ? std::optional(target->row) : std::nullopt;
    if (target) gauge.captured_origin = target->origin;
  }
  if (!target) return outcome;

  // Only events and toggles added from here on, during this handler, go into the outcome.
  const std::size_t events_before = key_events_.size();
  const std::size_t toggles_before = window_toggles_.size();
  // The handler receives the point relative to the row's origin, written to the gauge's point
  // record, plus the flags.
  const PIXPOINT relative = panelhost::point_from(point, target->origin);
  machine.write(gauge.point_record, &relative, sizeof relative);
  outcome.handled = true;
  outcome.row = target->row;
  // The handler's 32-bit return is taken as signed.
  outcome.result = static_cast<std::int32_t>(machine.call(gauge.handlers[target->row], {gauge.point_record, flags}));
  outcome.key_events.assign(key_events_.begin() + static_cast<std::ptrdiff_t>(events_before), key_events_.end());
  outcome.window_toggles.assign(window_toggles_.begin() + static_cast<std::ptrdiff_t>(toggles_before),
                                window_toggles_.end());
  return outcome;
}

std::uint64_t StandInHost::call_axis(Gauge32& gauge, std::size_t element, std::size_t axis, std::uint64_t input) {
  Machine& machine = *gauge.machine;
  const Address address = gauge.elements.at(element);
  Axis32 axes[3];
  if (axis >= axes_of(machine.u32(address), axes)) throw EmulationError("no such axis");
  // The test input is written straight into the variable's value bytes, then the callback runs on
  // the element's address.
  machine.set_u64(address + static_cast<Address>(axes[axis].var + offsetof(Var32, value)), input);
  const Address callback = machine.u32(address + static_cast<Address>(axes[axis].callback));
  if (!callback) throw EmulationError("the axis has no callback");
  return machine.call_double(callback, address);
}

// --- Services ----------------------------------------------------------------

std::uint32_t StandInHost::service(Machine& machine, std::size_t slot, const std::uint32_t* arguments) {
  const ServiceSlot& which = kServices[slot];
  const auto service = static_cast<PanelsSlot>(slot);
  // The element-list and mouse-list calls are recorded in order; toggles and
  // key events have records of their own.
  if (service != PanelsSlot::panel_window_toggle && service != PanelsSlot::trigger_key_event &&
      service != PanelsSlot::lookup_var)
    calls_.push_back({which.name, std::vector<std::uint32_t>(arguments, arguments + which.arguments)});
  switch (service) {
    case PanelsSlot::element_list_install: {
      // Found by root element here, but by gauge header (the second argument) for the mouse-list
      // calls.
      Gauge32* gauge = gauge_with(machine, arguments[0], false);
      if (!gauge) throw EmulationError("element_list_install: the element is no installed gauge's root");
      install_images(*gauge);
      break;
    }
    case PanelsSlot::element_list_update: {
      Gauge32* gauge = gauge_with(machine, arguments[0], false);
      if (!gauge) throw EmulationError("element_list_update: the element is no installed gauge's root");
      evaluate(*gauge);
      break;
    }
    case PanelsSlot::element_list_kill:
      if (Gauge32* gauge = gauge_with(machine, arguments[0], false)) release_images(*gauge);
      break;
    case PanelsSlot::mouse_list_install: {
      Gauge32* gauge = gauge_with(machine, arguments[1], true);
      if (!gauge) throw EmulationError("mouse_list_install: the gauge header is no installed gauge's");
      read_mouse_table(*gauge, arguments[0]);
      break;
    }
    case PanelsSlot::mouse_list_register: {
      Gauge32* gauge = gauge_with(machine, arguments[1], true);
      // Registering needs the same table that mouse_list_install read for this gauge.
      if (!gauge || gauge->mouse_table != arguments[0])
        throw EmulationError("mouse_list_register: the table was not installed for this gauge");
      gauge->registered = true;
      break;
    }
    case PanelsSlot::mouse_list_unregister: {
      Gauge32* gauge = gauge_with(machine, arguments[1], true);
      // An unregister for another table, or for an unknown gauge, is ignored.
      if (gauge && gauge->mouse_table == arguments[0]) gauge->registered = false;
      break;
    }
    case PanelsSlot::panel_window_toggle: {
      // An unseen window counts as closed, so its first toggle opens it and records open_after as
      // true.
      const bool open = !windows_[arguments[0]];
      windows_[arguments[0]] = open;
      window_toggles_.push_back({arguments[0], open});
      return 1;
    }
    case PanelsSlot::trigger_key_event: {
      const panelhost::KeyEvent event{arguments[0], arguments[1]};
      key_events_.push_back(event);
      // The listener may replay nested trace steps before the service returns 1 to the module.
      if (on_key_event) on_key_event(event);
      return 1;
    }
    case PanelsSlot::lookup_var:
      // The argument is a variable record's address; its token picks the value to deliver. A null
      // address is skipped.
      if (arguments[0]) write_delivered(machine, arguments[0], variables_.find(machine.u32(arguments[0])));
      break;
    case PanelsSlot::element_list_query:
    case PanelsSlot::element_list_initialize:
    case PanelsSlot::element_list_generate:
    // These services do nothing beyond being recorded, and return 0.
    case PanelsSlot::element_list_plot: break;
  }
  return 0;
}

Gauge32* StandInHost::gauge_with(const Machine& machine, Address key, bool by_header) {
  // The machine must match as well, since machines loaded from the same image share addresses.
  for (auto& gauge : gauges_)
    if (gauge->machine == &machine && (by_header ? gauge->header : gauge->root()) == key) return gauge.get();
  return nullptr;
}

void StandInHost::install_images(Gauge32& gauge) {
  Machine& machine = *gauge.machine;
  for (const Address element : gauge.elements) {
    const auto header = machine.record<ElementHeader32>(element);
    // Every static image element gets a newly allocated record holding its bitmap's size. The
    // address goes into the element's image field and into images, keyed by element.
    if (header.kind != ELEMENT_KIND_STATIC_IMAGE) continue;
    const auto size = machine.image().bitmap_size(header.bitmap_id);
    if (!size) throw EmulationError("the module has no bitmap " + std::to_string(header.bitmap_id));
    const InstalledImage32 image{size->first, size->second, 0};
    const Address record = machine.allocate(sizeof image);
    machine.write(record, &image, sizeof image);
    machine.set_u32(element + offsetof(StaticImage32, image), record);
    gauge.images[element] = record;
  }
}

void StandInHost::release_images(Gauge32& gauge) {
  // Clears each element's image pointer and forgets the records, so size_record returns 0 from now
  // on.
  for (const auto& [element, record] : gauge.images) gauge.machine->set_u32(element + offsetof(StaticImage32, image), 0);
  gauge.images.clear();
}

void StandInHost::read_mouse_table(Gauge32& gauge, Address table) {
  // Remembered even when null, so a later register compares against the table that was last read.
  gauge.mouse_table = table;
  gauge.rows.clear();
  gauge.handlers.clear();
  if (!table) return;
  // Rows are read up to and including the end row, which stays in rows and handlers.
  for (Address row = table;; row += sizeof(MouseRect32)) {
    if (gauge.rows.size() == kMaxMouseRows) throw EmulationError("the mouse table does not end");
    const auto read = gauge.machine->record<MouseRect32>(row);
    // The copied row's pointer fields stay null; handler addresses go into handlers at the same
    // index as their row.
    gauge.rows.push_back({static_cast<MOUSE_RECT_KIND>(read.kind), read.box_x, read.box_y, read.box_width,
                          read.box_height, read.cursor, read.help_id, read.mouse_flags, read.key_event_id, nullptr,
                          nullptr});
    gauge.handlers.push_back(read.handler);
    if (read.kind == MOUSE_RECT_EOL) break;
  }
}

// Every axis in tree order, by the gauge's plan.
void StandInHost::evaluate(Gauge32& gauge) {
  // The plan holds every axis in tree order, and variables_ supplies the values delivered for
  // tokens.
  panelhost::walk_update_plan(Layout32{gauge.machine}, std::span<PlanRow32>(gauge.plan), variables_);
}

}  // namespace emu32
