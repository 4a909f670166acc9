// One 32-bit module in an emulated x86 CPU (unicorn), x87 included.
//
// The image sits at its preferred base. Beside it the machine keeps a page of
// fixed call trampolines, a page of service stubs, a data page and a stack.
// A call writes the function, its arguments and the x87 control word into
// the data page and runs a trampoline (`fldcw [cw]; push [arg]...; mov eax,
// [fn]; call eax; fstp qword [result]` or `mov [result], eax`); the
// trampolines' bytes never change, as the emulator keeps translated code.
// The module reaches the host through a PANELS table whose slots point at
// stubs of `ret 4*N`: a code hook on the stubs hands each call, with its
// arguments, to the Services given, and puts the answer in eax. A service
// may call back into the module (an update from within a routine): calls
// nest.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/emu32/pe32_image.h"
#include "tests/emu32/records32.h"

namespace emu32 {

class EmulationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The services in PANELS order (gauge_records.h), with their argument
// counts: in the 32-bit module every argument is one 32-bit word.
struct ServiceSlot {
  const char* name;
  unsigned arguments;
};
template <typename Slot>
struct ArgumentCount;
template <typename Result, typename... Args>
struct ArgumentCount<Result(GAUGE_CALL*)(Args...)> {
  static constexpr unsigned value = sizeof...(Args);
};
inline constexpr ServiceSlot kServices[] = {
#define EMU32_SERVICE(name, result, taken, parameters, names) {#name, ArgumentCount<decltype(PANELS::name)>::value},
    PANELS_SERVICES(EMU32_SERVICE)
#undef EMU32_SERVICE
};
inline constexpr std::size_t kServiceCount = std::size(kServices);
static_assert(kServiceCount == kPanelsSlots);

class Machine;

class Services {
 public:
  virtual ~Services() = default;
  // A module's call of service `slot`; the result goes back in eax.
  virtual std::uint32_t service(Machine& machine, std::size_t slot, const std::uint32_t* arguments) = 0;
};

// The x87 control word of a Windows process (53-bit precision) and the
// power-on one (64-bit precision); all exceptions masked in both.
inline constexpr std::uint16_t kWindowsControlWord = 0x027F;
inline constexpr std::uint16_t kPowerOnControlWord = 0x037F;

class Machine {
 public:
  Machine(const Pe32Image& image, Services& services);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const Pe32Image& image() const { return image_; }
  std::uint32_t base() const { return image_.base; }
  Address export_address(const std::string& name) const;

  // The module's data as the file holds it again, as a fresh load sees it;
  // host records handed out by allocate() are forgotten.
  void reset_data();

  void set_control_word(std::uint16_t word) { control_word_ = word; }
  std::uint16_t control_word() const { return control_word_; }

  // The address of the host's PANELS table, for ImportTable.
  Address services_table() const;

  // Calls a stdcall function taking one pointer and returning a double: the
  // result's bits as stored from st(0).
  std::uint64_t call_double(Address function, std::uint32_t argument);
  // Calls a stdcall function with up to three arguments; eax.
  std::uint32_t call(Address function, std::initializer_list<std::uint32_t> arguments);

  // Zeroed host memory inside the emulated space, for records the host owns.
  Address allocate(std::size_t size);

  void read(Address address, void* out, std::size_t size);
  void write(Address address, const void* data, std::size_t size);
  std::uint32_t u32(Address address) {
    std::uint32_t value;
    read(address, &value, 4);
    return value;
  }
  std::uint64_t u64(Address address) {
    std::uint64_t value;
    read(address, &value, 8);
    return value;
  }
  void set_u32(Address address, std::uint32_t value) { write(address, &value, 4); }
  void set_u64(Address address, std::uint64_t value) { write(address, &value, 8); }
  template <typename Record>
  Record record(Address address) {
    Record value;
    read(address, &value, sizeof value);
    return value;
  }

 private:
  static void on_stub(uc_engine* uc, std::uint64_t address, std::uint32_t size, void* self);
  void run(Address trampoline, Address end);

  const Pe32Image& image_;
  Services& services_;
  uc_engine* uc_ = nullptr;
  uc_hook stub_hook_{};
  std::uint16_t control_word_ = kWindowsControlWord;
  Address next_free_ = 0;
  unsigned depth_ = 0;
  std::string service_error_;
};

}  // namespace emu32
