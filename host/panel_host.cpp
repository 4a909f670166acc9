/*
 * Hosts gauge modules. It loads module files, installs their gauges, runs updates and mouse
 * handlers, and answers the services the modules call through one static table shared by all
 * hosts. Each table slot forwards to the current host, which is the newest host alive. A service
 * never throws into the module: it stores its first error, and the host throws that error once the
 * module routine returns. A loaded file's records belong to one host at a time, so a second host
 * loads a private copy from a temporary folder. Service calls are logged into a fixed ring until
 * someone first reads them, and after that into a growing list.
 */
#include "host/panel_host.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <random>
#include <utility>

#include "host/bitmap.h"
#include "host/element_kinds.h"
#include "host/input_files.h"
#include "host/mouse_dispatch.h"
#include "host/nearest_names.h"

namespace panelhost {
namespace {

// The host every service slot reaches. Each constructor sets it under hosts_mutex, and a destroyed
// current host passes it to the newest host still alive.
PanelHost* current_host = nullptr;
// Every host alive, oldest first, and which host holds each loaded module.
std::mutex hosts_mutex;
std::vector<PanelHost*> live_hosts;
// Keyed by ModuleLibrary::identity(), so two paths to one file share an entry.
std::map<const void*, PanelHost*> module_owners;
// One observer for all hosts; set_observer replaces it.
PanelObserver* observer = nullptr;

// Each service's name, by its slot.
constexpr std::string_view kServiceNames[] = {
#define PANELHOST_SERVICE_NAME(name, result, taken, parameters, names) #name,
    PANELS_SERVICES(PANELHOST_SERVICE_NAME)
#undef PANELHOST_SERVICE_NAME
};

}  // namespace

// The static service table: each slot reaches the current host's member of
// the same name. A service never throws back into module code; a problem it
// meets is kept and raised once the module's routine has returned.
struct ServiceTrampolines {
  // Only declared: the partial specialisation below matches a member-function pointer and splits
  // its result and argument types.
  template <auto Service, typename = decltype(Service)>
  struct Slot;
  template <auto Service, typename Result, typename... Args>
  struct Slot<Service, Result (PanelHost::*)(Args...)> {
    // When no host is current, the call returns a value-initialised Result, such as 0 or null, and
    // does nothing.
    static Result GAUGE_CALL call(Args... args) {
      if (current_host) return (current_host->*Service)(args...);
      return Result();
    }
  };

  static PANELS table;
  // Shared by all hosts and every module, since the table is static.
  static std::optional<std::string> pending_error;

  static void fail(std::string message) {
    // Only the first message is kept until raise_pending runs; later failures are dropped.
    if (!pending_error) pending_error = std::move(message);
  }
  // Raises what a service met while a module routine ran.
  static void raise_pending() {
    if (pending_error) {
      // The message is moved out and cleared before the throw, so the next module routine starts
      // with no pending error.
      std::string message = std::move(*pending_error);
      pending_error.reset();
      throw HostError(message);
    }
  }
};

PANELS ServiceTrampolines::table = {
#define PANELHOST_SLOT(name, result, taken, parameters, names) &ServiceTrampolines::Slot<&PanelHost::name>::call,
    PANELS_SERVICES(PANELHOST_SLOT)
#undef PANELHOST_SLOT
};
std::optional<std::string> ServiceTrampolines::pending_error;

// Treats the first element as a static image. The size is {0, 0} with no elements, or while no
// installed image is attached, as before install_images or after release_images.
PIXSIZE GaugeInstance::size() const {
  if (elements_.empty()) return {0, 0};
  const auto* root = reinterpret_cast<const ELEMENT_STATIC_IMAGE*>(elements_.front().element);
  return root->image ? root->image->size : PIXSIZE{0, 0};
}

PanelHost::PanelHost() {
  {
    const std::lock_guard lock(hosts_mutex);
    live_hosts.push_back(this);
    current_host = this;
  }
  if (observer) observer->host_created(*this);
}

PanelHost::~PanelHost() {
  // Gauges are removed newest first. If a removal throws, the list still shrinks, so the loop
  // ends.
  while (!gauges_.empty()) {
    try {
      remove(*gauges_.back());
    } catch (const std::exception&) {
      gauges_.pop_back();
    }
  }
  if (observer) observer->host_destroyed(*this);
  // Modules stop pointing at the service table before they are closed below.
  for (auto& module : modules_) module->import_table()->panels.pointer = nullptr;
  const std::lock_guard lock(hosts_mutex);
  // Only ownership entries naming this host are erased; a claim another host holds on the same
  // identity stays.
  for (auto& module : modules_)
    if (const auto owner = module_owners.find(module->identity()); owner != module_owners.end() && owner->second == this)
      module_owners.erase(owner);
  // checks_ is keyed by module pointers, so it is cleared before the modules are closed.
  checks_.clear();
  modules_.clear();
  std::erase(live_hosts, this);
  std::error_code ignored;
  // Private-copy folders are deleted only after their modules are closed. Failures to delete are
  // ignored.
  for (const std::filesystem::path& folder : private_copies_) std::filesystem::remove_all(folder, ignored);
  // Only the current host hands the services on, to the newest host alive.
  if (current_host == this) current_host = live_hosts.empty() ? nullptr : live_hosts.back();
}

PanelHost* PanelHost::current() { return current_host; }

void PanelHost::set_observer(PanelObserver* watcher) { observer = watcher; }

const PANELS& PanelHost::services() const { return ServiceTrampolines::table; }

ModuleLibrary& PanelHost::load(const std::filesystem::path& path) {
  std::error_code error;
  const auto canonical = std::filesystem::weakly_canonical(path, error);
  // A module is found again by exact path or by weakly canonical path. Once a canonical form
  // fails, error stays set and the remaining modules match by exact path only.
  for (auto& module : modules_) {
    if (module->path() == path || (!error && std::filesystem::weakly_canonical(module->path(), error) == canonical))
      return *module;
  }
  // The file is opened first, because its identity is known only once it is open.
  auto module = ModuleLibrary::open(path);
  bool shared = false;
  {
    // The loader shares one file's records between loads: they belong to
    // one host at a time.
    const std::lock_guard lock(hosts_mutex);
    const auto owner = module_owners.find(module->identity());
    if (owner != module_owners.end() && owner->second == this) {
      // The same file by another name: the module this host already has.
      for (auto& loaded : modules_)
        if (loaded->identity() == module->identity()) return *loaded;
    }
    // Any other owner means another host holds these records.
    shared = owner != module_owners.end();
  }
  if (shared) {
    // Another host holds this file's records: this host loads a copy of its
    // own, named as the file.
    module.reset();
    module = open_private_copy(path);
  }
  // The gauge table is checked before the module is wired to the services or claimed. A throwing
  // check leaves no claim, though a private folder already made stays in private_copies_ for the
  // destructor.
  CheckedGaugeTable table = check_named_gauge_table(*module);
  module->import_table()->panels.pointer = &ServiceTrampolines::table;
  {
    const std::lock_guard lock(hosts_mutex);
    module_owners[module->identity()] = this;
  }
  checks_[module.get()].table = std::move(table);
  modules_.push_back(std::move(module));
  if (observer) observer->loaded(*this, *modules_.back());
  return *modules_.back();
}

std::unique_ptr<ModuleLibrary> PanelHost::open_private_copy(const std::filesystem::path& path) {
  std::error_code error;
  std::random_device random;
  std::filesystem::path folder;
  for (int attempt = 0;; ++attempt) {
    // Each attempt draws a fresh random folder name. create_directory returns false for a name
    // that already exists, and the loop tries again.
    folder = std::filesystem::temp_directory_path(error) / fmt::format("panelhost-module-{:08x}", random());
    if (!error && std::filesystem::create_directory(folder, error)) break;
    // Attempts 0 to 16 give 17 tries before giving up.
    if (attempt == 16)
      throw HostError(fmt::format("{}: another panel host holds its records, and no folder for a copy of it can be "
                                  "made in {}", path.string(), std::filesystem::temp_directory_path(error).string()));
  }
  // The folder is recorded before the copy, so the destructor removes it even if the copy or the
  // open fails.
  private_copies_.push_back(folder);
  const std::filesystem::path copy = folder / path.filename();
  if (!std::filesystem::copy_file(path, copy, error))
    throw HostError(fmt::format("{}: another panel host holds its records, and it cannot be copied to {}: {}",
                                path.string(), copy.string(), error.message()));
  auto module = ModuleLibrary::open(copy);
  // The copy goes by the original file's name.
  module->name_as(path);
  return module;
}

// Null for a module this host did not load; the accessors below then check it afresh on every
// call.
PanelHost::ModuleChecks* PanelHost::checks_of(const ModuleLibrary& module) {
  const auto found = checks_.find(&module);
  return found == checks_.end() ? nullptr : &found->second;
}

std::vector<GAUGEHDR*> PanelHost::gauge_table(const ModuleLibrary& module) {
  if (const ModuleChecks* checks = checks_of(module)) return checks->table.gauges;
  return check_gauge_table(module);
}

std::string PanelHost::gauge_name(const ModuleLibrary& module, std::size_t position) {
  // at() throws for a position past the table.
  if (const ModuleChecks* checks = checks_of(module)) return checks->table.names.at(position);
  return check_gauge_name(module, check_gauge_table(module).at(position), position);
}

std::vector<ElementNode> PanelHost::gauge_elements(const ModuleLibrary& module, std::size_t position,
                                                   const std::string& where) {
  ModuleChecks* checks = checks_of(module);
  if (!checks) return check_elements(module, check_gauge_table(module).at(position), where);
  if (const auto found = checks->elements.find(position); found != checks->elements.end()) return found->second;
  // The first request for a position checks its elements and caches them. `where` only shapes the
  // messages of that first check.
  return checks->elements[position] = check_elements(module, checks->table.gauges.at(position), where);
}

std::optional<BitmapSize> PanelHost::bitmap_size(const ModuleLibrary& module, std::uint32_t id,
                                                 const std::string& what) {
  ModuleChecks* checks = checks_of(module);
  if (checks)
    if (const auto found = checks->bitmap_sizes.find(id); found != checks->bitmap_sizes.end()) return found->second;
  // A bitmap the module lacks is not cached, so each later query looks it up again.
  const auto bytes = module.resource(kResourceTypeBitmap, id);
  if (!bytes) return std::nullopt;
  const BitmapSize size = panelhost::bitmap_size(*bytes, what);
  if (checks) checks->bitmap_sizes[id] = size;
  return size;
}

GaugeInstance& PanelHost::install(ModuleLibrary& module, std::string_view gauge_name) {
  const std::vector<GAUGEHDR*> table = this->gauge_table(module);
  GAUGEHDR* header = nullptr;
  std::size_t position = 0;
  std::vector<std::string> known;
  // The whole table is scanned so that `known` holds every name for the hint. With duplicate
  // names, the first entry wins.
  for (std::size_t i = 0; i < table.size(); ++i) {
    known.push_back(this->gauge_name(module, i));
    if (known.back() == gauge_name && !header) {
      header = table[i];
      position = i;
    }
  }
  if (!header) {
    // The nearest names; a module of a few gauges names them all.
    std::string hint = nearest_hint(gauge_name, known);
    if (hint.empty())
      hint = known.size() <= 3 ? fmt::format(" (the module has \"{}\")", fmt::join(known, "\", \""))
                               : fmt::format(" (the module has {} gauges; panelhost inspect lists them)", known.size());
    throw HostError(fmt::format("{}: no gauge named {}{}", module.path().string(), excerpt(gauge_name), hint));
  }
  // A header can be installed only once per host.
  if (gauge_with_header(header))
    throw HostError(fmt::format("{}: gauge \"{}\" is already installed", module.path().string(), gauge_name));

  const std::string where = fmt::format("gauge \"{}\" (table entry {})", gauge_name, position);
  auto gauge = std::make_unique<GaugeInstance>();
  gauge->header_ = header;
  gauge->module_ = &module;
  gauge->name_ = std::string(gauge_name);
  gauge->elements_ = gauge_elements(module, position, where);
  // values_ is sized, with each element's axis count, before the update plan is built from it.
  gauge->values_.resize(gauge->elements_.size());
  for (std::size_t i = 0; i < gauge->elements_.size(); ++i)
    gauge->values_[i].axes = axis_names(gauge->elements_[i].element->kind).size();
  gauge->plan_ = build_update_plan(gauge->elements_, gauge->values_);
  // The gauge is in gauges_ before its install runs, so services called during installation find
  // it by header or root.
  GaugeInstance& installed = *gauges_.emplace_back(std::move(gauge));

  try {
    // For a version-700 header, the host itself attaches the images and checks the mouse table.
    // For any other version, the module's own install routine runs with argument 0 and any service
    // error is then thrown.
    if (header->header_version == kGaugeHeaderVersion700) {
      install_images(installed);
      installed.mouse_rows_ = check_mouse_table(module, header->mouse_rect, where);
      installed.registered_ = !installed.mouse_rows_.empty();
    } else {
      if (header->install_routine) header->install_routine(0);
      ServiceTrampolines::raise_pending();
    }
  } catch (...) {
    release_images(installed);
    gauges_.pop_back();
    throw;
  }
  if (observer) observer->installed(*this, installed);
  return installed;
}

void PanelHost::remove(GaugeInstance& gauge) {
  if (observer) observer->removing(*this, gauge);
  // A version-610 gauge with a kill routine kills itself. Otherwise the host kills the element
  // list and unregisters the mouse table.
  if (gauge.header_->header_version == kGaugeHeaderVersion610 && gauge.header_->kill_routine) {
    gauge.header_->kill_routine();
  } else {
    element_list_kill(gauge.elements_.front().element);
    gauge.registered_ = false;
  }
  release_images(gauge);
  // This destroys the instance, so `gauge` must not be used after this line.
  std::erase_if(gauges_, [&](const auto& installed) { return installed.get() == &gauge; });
  ServiceTrampolines::raise_pending();
}

// A call is a few stores into the ring while nobody has read the record,
// and kept at the end of the list, which holds the newest calls, once
// someone has.
template <typename... Records>
[[gnu::always_inline]] inline void PanelHost::log_call(PanelsSlot service, std::uint32_t argument,
                                                       Records*... records) {
  // One to three records, the most a LoggedCall holds.
  static_assert(sizeof...(Records) >= 1 && sizeof...(Records) <= 3);
  // Once the calls have been read as a list, each new call is appended to that list directly.
  if (calls_listed_) [[unlikely]] {
    return list_call({{static_cast<const void*>(records)...}, argument, static_cast<std::uint8_t>(service),
                      static_cast<std::uint8_t>(sizeof...(Records))});
  }
  // Field by field, in place: no copy of a whole entry.
  LoggedCall& call = call_ring_[calls_logged_++ % kServiceCallsKept];
  call.records = {static_cast<const void*>(records)...};
  call.argument = argument;
  call.service = static_cast<std::uint8_t>(service);
  call.count = static_cast<std::uint8_t>(sizeof...(Records));
}

void PanelHost::list_call(const LoggedCall& call) const {
  // The list grows to twice the kept count, then drops its older half. With 4 kept, 8 entries
  // become 4, and the new call makes 5.
  if (service_calls_.size() == 2 * kServiceCallsKept)
    service_calls_.erase(service_calls_.begin(), service_calls_.begin() + kServiceCallsKept);
  ServiceRecords records;
  for (std::size_t i = 0; i < call.count; ++i) records.push(call.records[i]);
  service_calls_.push_back({kServiceNames[call.service], records, call.argument});
}

// Every element of the gauge, by its plan.
inline void PanelHost::evaluate_all(GaugeInstance& gauge) {
  // Runs the plan against the host's variables and counts one update of the gauge.
  run_update_plan(gauge.plan_, variables_);
  ++gauge.updates_;
}

void PanelHost::update(GaugeInstance& gauge) {
  // Known while it runs: the update service finds the gauge by its root
  // without a search, and lookups are the gauge's own.
  updating_ = &gauge;
  if (gauge.header_->header_version == kGaugeHeaderVersion610) {
    if (gauge.header_->update_routine) gauge.header_->update_routine();
    // updating_ is cleared before a pending error is thrown, so a failed update leaves it unset.
    updating_ = nullptr;
    ServiceTrampolines::raise_pending();
  } else {
    // Logged as though the gauge had called element_list_update itself, so the call log looks the
    // same for both header versions.
    log_call(PanelsSlot::element_list_update, 0, gauge.elements_.front().element);  // as if the gauge had asked
    evaluate_all(gauge);
    updating_ = nullptr;
  }
  if (observer) observer->updated(*this, gauge);
}

MouseOutcome PanelHost::mouse(GaugeInstance& gauge, PIXPOINT point, FLAGS32 event_flags) {
  if (observer) observer->mouse_begin(*this, gauge, point, event_flags);
  MouseOutcome outcome;
  const std::span<MOUSERECT> rows = gauge.mouse_rows();
  std::optional<MouseTarget> target;
  // A drag belongs to the child the press started in, wherever it goes.
  if ((event_flags & MOUSE_LEFTDRAG) && gauge.captured_row_ && *gauge.captured_row_ < rows.size() &&
      answers(rows[*gauge.captured_row_], event_flags)) {
    const MOUSERECT& row = rows[*gauge.captured_row_];
    // The origin comes from the press that made the capture, and the size from the row's box.
    target = MouseTarget{*gauge.captured_row_, gauge.captured_origin_, {row.box_width, row.box_height}};
  } else {
    target = find_mouse_target(rows, gauge.size(), point, event_flags);
  }
  if (event_flags & MOUSE_LEFTSINGLE) {
    // A left press sets the capture, or clears it when the press reaches no child.
    gauge.captured_row_ = target ? std::optional(target->row) : std::nullopt;
    if (target) gauge.captured_origin_ = target->origin;
  }
  if (!target) {
    // With no target, the outcome stays unhandled and no handler runs.
    if (observer) observer->mouse_end(*this, gauge, outcome);
    return outcome;
  }

  // The counts before the handler let the outcome carry only the key events and window toggles
  // this handler caused.
  const std::size_t events_before = key_events_.size();
  const std::size_t toggles_before = window_toggles_.size();
  // The handler gets the point relative to its child's origin.
  PIXPOINT relative = point_from(point, target->origin);
  outcome.handled = true;
  outcome.row = target->row;
  outcome.result = rows[target->row].handler(&relative, event_flags);
  // A service error throws here, before the outcome gets its events and before mouse_end.
  ServiceTrampolines::raise_pending();
  outcome.key_events.assign(key_events_.begin() + static_cast<std::ptrdiff_t>(events_before), key_events_.end());
  outcome.window_toggles.assign(window_toggles_.begin() + static_cast<std::ptrdiff_t>(toggles_before),
                                window_toggles_.end());
  if (observer) observer->mouse_end(*this, gauge, outcome);
  return outcome;
}

bool PanelHost::window_open(std::uint32_t window_id) const {
  const auto found = windows_.find(window_id);
  // A window never toggled counts as closed.
  return found != windows_.end() && found->second;
}

// --- Services ----------------------------------------------------------------

const std::vector<ServiceCall>& PanelHost::service_calls() const {
  // The first read turns the ring into a list of the last kept calls, oldest first. With 10 logged
  // and 4 kept, it lists calls 6 to 9. The reserve of twice the kept count covers the most entries
  // list_call lets the list hold.
  if (!calls_listed_) {
    const std::uint64_t kept = std::min<std::uint64_t>(calls_logged_, kServiceCallsKept);
    service_calls_.reserve(2 * kServiceCallsKept);
    for (std::uint64_t n = calls_logged_ - kept; n < calls_logged_; ++n) list_call(call_ring_[n % kServiceCallsKept]);
    calls_listed_ = true;
  }
  return service_calls_;
}

GaugeInstance* PanelHost::gauge_with_root(const ELEMENT_HEADER* root) {
  // The gauge being updated is checked first, so an update service it calls finds it without a
  // search.
  if (updating_ && !updating_->elements_.empty() && updating_->elements_.front().element == root) return updating_;
  for (auto& gauge : gauges_)
    if (!gauge->elements_.empty() && gauge->elements_.front().element == root) return gauge.get();
  return nullptr;
}

GaugeInstance* PanelHost::gauge_with_header(const GAUGEHDR* header) {
  for (auto& gauge : gauges_)
    if (gauge->header_ == header) return gauge.get();
  return nullptr;
}

void PanelHost::install_images(GaugeInstance& gauge) {
  for (const ElementNode& node : gauge.elements_) {
    if (node.element->kind != ELEMENT_KIND_STATIC_IMAGE) continue;
    const std::uint32_t id = node.element->bitmap_id;
    // Used as the prefix of every bitmap message for this element.
    const std::string what = fmt::format("{}: gauge \"{}\": {}", gauge.module_->path().string(), gauge.name_,
                                         bitmap_name(id));
    std::optional<BitmapSize> found;
    try {
      found = bitmap_size(*gauge.module_, id, what);
    } catch (const BitmapError& error) {
      // A bitmap error goes on as a HostError with the same text.
      throw HostError(error.what());
    }
    if (!found) throw HostError(what + ": the module has no such bitmap");
    const BitmapSize size = *found;
    auto image = std::make_unique<INSTALLED_IMAGE>();
    image->size = {size.width, size.height};
    // The element points at an image that images_ owns, so release_images must clear this pointer
    // before the image is freed.
    reinterpret_cast<ELEMENT_STATIC_IMAGE*>(node.element)->image = image.get();
    gauge.images_[node.element] = std::move(image);
  }
}

// The services this host only records.
void PanelHost::element_list_query(ELEMENT_HEADER* root) { log_call(PanelsSlot::element_list_query, 0, root); }
// Each of these services is logged and changes nothing else.
void PanelHost::element_list_initialize(ELEMENT_HEADER* root) { log_call(PanelsSlot::element_list_initialize, 0, root); }
void PanelHost::element_list_generate(ELEMENT_HEADER* root, std::uint32_t argument) {
  log_call(PanelsSlot::element_list_generate, argument, root);
}
void PanelHost::element_list_plot(ELEMENT_HEADER* root) { log_call(PanelsSlot::element_list_plot, 0, root); }

void PanelHost::element_list_install(ELEMENT_HEADER* root, std::uint32_t argument) {
  log_call(PanelsSlot::element_list_install, argument, root);
  GaugeInstance* gauge = gauge_with_root(root);
  // An unknown root is recorded as a pending failure rather than thrown, because services never
  // throw into module code.
  if (!gauge) return ServiceTrampolines::fail("element_list_install: the element is no installed gauge's root");
  try {
    install_images(*gauge);
  } catch (const std::exception& error) {
    ServiceTrampolines::fail(error.what());
  }
}

void PanelHost::element_list_update(ELEMENT_HEADER* root) {
  log_call(PanelsSlot::element_list_update, 0, root);
  GaugeInstance* gauge = gauge_with_root(root);
  if (!gauge) return ServiceTrampolines::fail("element_list_update: the element is no installed gauge's root");
  evaluate_all(*gauge);
}

void PanelHost::element_list_kill(ELEMENT_HEADER* root) {
  log_call(PanelsSlot::element_list_kill, 0, root);
  GaugeInstance* gauge = gauge_with_root(root);
  // An unknown root is logged and otherwise ignored, unlike in install and update.
  if (gauge) release_images(*gauge);
}

// The module's static images stop pointing at images the host no longer has.
void PanelHost::release_images(GaugeInstance& gauge) {
  // Pointers are cleared first, then the images are freed.
  for (auto& [element, image] : gauge.images_) reinterpret_cast<ELEMENT_STATIC_IMAGE*>(element)->image = nullptr;
  gauge.images_.clear();
}

void PanelHost::mouse_list_install(MOUSERECT* table, GAUGEHDR* header, PIXSIZE* size) {
  log_call(PanelsSlot::mouse_list_install, 0, table, header, size);
  GaugeInstance* gauge = gauge_with_header(header);
  if (!gauge) return ServiceTrampolines::fail("mouse_list_install: the gauge header is no installed gauge's");
  try {
    // The checked table replaces the gauge's rows; a failed check leaves the old rows and records
    // the error.
    gauge->mouse_rows_ = check_mouse_table(*gauge->module_, table, "gauge \"" + gauge->name_ + "\"");
  } catch (const std::exception& error) {
    ServiceTrampolines::fail(error.what());
  }
}

void PanelHost::mouse_list_register(MOUSERECT* table, GAUGEHDR* header) {
  log_call(PanelsSlot::mouse_list_register, 0, table, header);
  GaugeInstance* gauge = gauge_with_header(header);
  if (!gauge) return ServiceTrampolines::fail("mouse_list_register: the gauge header is no installed gauge's");
  // Only the table whose data the gauge's rows already use can be registered.
  if (gauge->mouse_rows_.data() != table)
    return ServiceTrampolines::fail("mouse_list_register: the table was not installed for gauge \"" + gauge->name_ + "\"");
  gauge->registered_ = true;
}

void PanelHost::mouse_list_unregister(MOUSERECT* table, GAUGEHDR* header) {
  log_call(PanelsSlot::mouse_list_unregister, 0, table, header);
  GaugeInstance* gauge = gauge_with_header(header);
  // A mismatched header or table is ignored silently.
  if (gauge && gauge->mouse_rows_.data() == table) gauge->registered_ = false;
}

BOOL32 PanelHost::panel_window_toggle(std::uint32_t window_id) {
  // A toggle flips the window's state, so the first toggle of an unknown window opens it. The
  // toggle is recorded, and the call always returns 1.
  const bool open = !window_open(window_id);
  windows_[window_id] = open;
  window_toggles_.push_back({window_id, open});
  return 1;
}

BOOL32 PanelHost::trigger_key_event(std::uint32_t event_id, std::uint32_t value) {
  const KeyEvent event{event_id, value};
  key_events_.push_back(event);
  // Listeners run at once, in their order, before the service returns.
  for (const auto& listener : key_event_listeners_) listener(event);
  return 1;
}

void PanelHost::lookup_var(MODULE_VAR* var) {
  log_call(PanelsSlot::lookup_var, var ? var->id : 0, var);
  // A null variable is logged with id 0 and nothing is delivered.
  if (!var) return;
  variables_.deliver(*var);
  // Ids looked up during an update are recorded as that gauge's own; id 0 is not recorded.
  if (updating_ && var->id != 0) updating_->looked_up_.insert(var->id);
}

void PanelHost::start_failure(std::uint32_t key) {
  // Key 0 is refused with a HostError; any other key joins the active failures once, however often
  // it starts.
  if (key == 0) throw HostError("failure key 0 ends a failure table and names no failure");
  failures_.insert(key);
}

// Ending a failure that is not active does nothing.
void PanelHost::end_failure(std::uint32_t key) { failures_.erase(key); }

}  // namespace panelhost
