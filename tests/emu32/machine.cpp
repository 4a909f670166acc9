/*
 * Builds the emulated machine and runs calls in it. The constructor maps the image at its base and
 * a host region below it, writes the trampolines and one `ret N` stub per service, points each
 * PANELS slot at its stub and hooks the stub range. call and call_double fill the data page's
 * slots and hand a trampoline to run, which checks that the callee came back at the trampoline's
 * end with esp and the x87 stack top unchanged. A module's service call stops in on_stub, which
 * passes the stack arguments to the Services object and answers in eax. A service may call back
 * in, and run then saves and restores the caller's registers.
 */
#include "tests/emu32/machine.h"

#include <unicorn/x86.h>

#include <algorithm>
#include <cstdio>

namespace emu32 {
namespace {

// The host's part of the address space, far below the modules' bases.
constexpr Address kHostBase = 0x10000000;
// The host region runs from 0x10000000 to 0x10030000. Stubs start 0x200 in, so up to 448
// eight-byte stubs fit before the data page.
constexpr Address kCode = kHostBase;             // trampolines, then stubs
constexpr Address kStubs = kCode + 0x200;        // one stub every 8 bytes
constexpr Address kData = kHostBase + 0x1000;    // call slots and PANELS
constexpr Address kHeap = kHostBase + 0x2000;    // records the host owns
constexpr std::size_t kHeapSize = 0x10000;
constexpr Address kStack = kHostBase + 0x20000;
constexpr std::size_t kStackSize = 0x10000;
constexpr Address kHostEnd = kStack + kStackSize;

// Call slots in the data page.
constexpr Address kControlWord = kData;
constexpr Address kFunction = kData + 4;
constexpr Address kArguments = kData + 8;  // three, first argument first
// The argument slots take words at +8, +0xC and +0x10; the result slot at +0x18 has room for the 8
// bytes of a double.
constexpr Address kResult = kData + 0x18;
constexpr Address kPanels = kData + 0x40;

// Trampolines: one for a double result from one argument, one per argument
// count for an eax result.
constexpr Address kCallDouble = kCode;
// Trampolines are 0x40 apart: the longest, three arguments with the eax store, is 6 + 3×6 + 5 + 2
// + 5 = 36 bytes.
constexpr Address kCallInt[] = {kCode + 0x40, kCode + 0x80, kCode + 0xC0, kCode + 0x100};

void put32(std::vector<unsigned char>& code, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) code.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// fldcw [cw]; push dword [arg n-1] ... push dword [arg 0]; mov eax, [fn]; call eax
std::vector<unsigned char> call_sequence(unsigned arguments) {
  std::vector<unsigned char> code{0xD9, 0x2D};
  put32(code, kControlWord);
  // Arguments are pushed last first, so argument 0 lands lowest, where a stdcall callee reads its
  // first one. With no arguments, the loop pushes nothing.
  for (unsigned i = arguments; i-- > 0;) {
    code.insert(code.end(), {0xFF, 0x35});
    put32(code, kArguments + 4 * i);
  }
  code.push_back(0xA1);
  put32(code, kFunction);
  code.insert(code.end(), {0xFF, 0xD0});
  return code;
}

void check(uc_err err, const char* what) {
  if (err != UC_ERR_OK) throw EmulationError(std::string(what) + ": " + uc_strerror(err));
}

std::vector<unsigned char> double_trampoline() {
  std::vector<unsigned char> code = call_sequence(1);
  // A double comes back in st(0). Popping it into the result slot leaves the x87 stack as it was,
  // which run checks.
  code.insert(code.end(), {0xDD, 0x1D});  // fstp qword [result]
  put32(code, kResult);
  return code;
}

std::vector<unsigned char> int_trampoline(unsigned arguments) {
  std::vector<unsigned char> code = call_sequence(arguments);
  code.push_back(0xA3);  // mov [result], eax
  put32(code, kResult);
  return code;
}

constexpr int kSavedRegisters[] = {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX,
                                   UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_ESP,
                                   UC_X86_REG_EFLAGS};

}  // namespace

Machine::Machine(const Pe32Image& image, Services& services) : image_(image), services_(services) {
  // The usual interval test: the image overlaps the host region when each starts before the other
  // ends.
  if (image.base < kHostEnd && kHostBase < image.base + image.memory.size())
    throw EmulationError(image.path.string() + ": the image overlaps the host's pages");
  check(uc_open(UC_ARCH_X86, UC_MODE_32, &uc_), "uc_open");
  // Both mapped sizes are page multiples, as uc_mem_map requires: read_pe32 rounds the image, and
  // the host region is 0x30000 bytes.
  check(uc_mem_map(uc_, image.base, image.memory.size(), UC_PROT_ALL), "mapping the image");
  check(uc_mem_write(uc_, image.base, image.memory.data(), image.memory.size()), "writing the image");
  check(uc_mem_map(uc_, kHostBase, kHostEnd - kHostBase, UC_PROT_ALL), "mapping the host's pages");

  const auto place = [&](Address address, const std::vector<unsigned char>& code) {
    check(uc_mem_write(uc_, address, code.data(), code.size()), "writing a trampoline");
  };
  place(kCallDouble, double_trampoline());
  for (unsigned n = 0; n < std::size(kCallInt); ++n) place(kCallInt[n], int_trampoline(n));
  for (std::size_t slot = 0; slot < kServiceCount; ++slot) {
    // Each stub pops its service's arguments: three arguments give C2 0C 00, `ret 12`, and the
    // PANELS slot holds that stub's address.
    const unsigned pop = 4 * kServices[slot].arguments;
    place(kStubs + 8 * static_cast<Address>(slot),
          {0xC2, static_cast<unsigned char>(pop), static_cast<unsigned char>(pop >> 8)});  // ret N
    set_u32(kPanels + 4 * static_cast<Address>(slot), kStubs + 8 * static_cast<Address>(slot));
  }
  // The hook fires as a stub's single instruction is reached, before the ret runs, so eax is set
  // before the arguments are popped.
  check(uc_hook_add(uc_, &stub_hook_, UC_HOOK_CODE, reinterpret_cast<void*>(&Machine::on_stub), this, kStubs,
                    kStubs + 8 * kServiceCount - 1),
        "hooking the stubs");
  next_free_ = kHeap;
}

Machine::~Machine() {
  if (uc_) uc_close(uc_);
}

Address Machine::export_address(const std::string& name) const {
  const auto found = image_.exports.find(name);
  if (found == image_.exports.end()) throw EmulationError(image_.path.string() + ": no export " + name);
  return image_.base + found->second;
}

Address Machine::services_table() const { return kPanels; }

void Machine::reset_data() {
  for (const Pe32Section& section : image_.sections) {
    // Non-executable sections are written back from the loaded copy, clamped at the image's end;
    // executable ones are left as they are.
    if (section.executable) continue;
    const std::size_t size = std::min<std::size_t>(section.size, image_.memory.size() - section.rva);
    write(image_.base + section.rva, image_.memory.data() + section.rva, size);
  }
  // Only the used part of the heap is zeroed, then the heap is rewound.
  std::vector<unsigned char> zeros(next_free_ - kHeap, 0);
  write(kHeap, zeros.data(), zeros.size());
  next_free_ = kHeap;
}

Address Machine::allocate(std::size_t size) {
  const Address address = next_free_;
  // Sizes round up to 8 bytes: a 12-byte record takes 16, and the next one starts 16 bytes on.
  const std::size_t rounded = (size + 7) / 8 * 8;
  if (rounded > kHeap + kHeapSize - address) throw EmulationError("the host's record space is full");
  next_free_ += static_cast<Address>(rounded);
  return address;
}

void Machine::read(Address address, void* out, std::size_t size) {
  check(uc_mem_read(uc_, address, out, size), "reading emulated memory");
}

void Machine::write(Address address, const void* data, std::size_t size) {
  check(uc_mem_write(uc_, address, data, size), "writing emulated memory");
}

std::uint64_t Machine::call_double(Address function, std::uint32_t argument) {
  set_u32(kFunction, function);
  set_u32(kArguments, argument);
  static const auto length = static_cast<Address>(double_trampoline().size());
  run(kCallDouble, kCallDouble + length);
  return u64(kResult);
}

std::uint32_t Machine::call(Address function, std::initializer_list<std::uint32_t> arguments) {
  // At most three arguments, with one trampoline per count. Slots beyond the count keep old words
  // but are never pushed.
  if (arguments.size() >= std::size(kCallInt)) throw EmulationError("too many arguments");
  set_u32(kFunction, function);
  Address slot = kArguments;
  for (const std::uint32_t argument : arguments) {
    set_u32(slot, argument);
    slot += 4;
  }
  const auto count = static_cast<unsigned>(arguments.size());
  static const Address lengths[] = {static_cast<Address>(int_trampoline(0).size()),
                                    static_cast<Address>(int_trampoline(1).size()),
                                    static_cast<Address>(int_trampoline(2).size()),
                                    static_cast<Address>(int_trampoline(3).size())};
  run(kCallInt[count], kCallInt[count] + lengths[count]);
  return u32(kResult);
}

// Runs a trampoline to its end. At the top, on a fresh stack; nested (a
// service calling back into the module), below the caller's frame, with the
// caller's registers put back afterwards. Either way the callee must have
// popped its own arguments and left the x87 stack as it found it.
void Machine::run(Address trampoline, Address end) {
  std::uint64_t saved[std::size(kSavedRegisters)] = {};
  if (depth_ > 0)
    for (std::size_t i = 0; i < std::size(kSavedRegisters); ++i) uc_reg_read(uc_, kSavedRegisters[i], &saved[i]);
  // At the top the callee starts with esp 8 bytes off a 16-byte boundary:
  // a host owes it only 4-byte alignment.
  std::uint32_t esp = depth_ == 0 ? kStack + kStackSize - 16 : static_cast<std::uint32_t>(saved[7]) - 64;
  check(uc_reg_write(uc_, UC_X86_REG_ESP, &esp), "setting esp");
  std::uint32_t status_before = 0;
  uc_reg_read(uc_, UC_X86_REG_FPSW, &status_before);

  // The control word is written on every run, so set_control_word takes effect at the next call's
  // fldcw.
  write(kControlWord, &control_word_, sizeof control_word_);
  // depth_ is raised during emulation, so a call made from within a service sees itself as nested.
  ++depth_;
  const uc_err err = uc_emu_start(uc_, trampoline, end, 0, 0);
  --depth_;

  std::uint32_t eip = 0, esp_after = 0, status_after = 0;
  uc_reg_read(uc_, UC_X86_REG_EIP, &eip);
  uc_reg_read(uc_, UC_X86_REG_ESP, &esp_after);
  uc_reg_read(uc_, UC_X86_REG_FPSW, &status_after);
  if (depth_ > 0)
    for (std::size_t i = 0; i < std::size(kSavedRegisters); ++i) uc_reg_write(uc_, kSavedRegisters[i], &saved[i]);

  // A service's error is thrown only by the outermost run. on_stub keeps the first message, so a
  // failure inside a nested call surfaces as the first error recorded.
  if (!service_error_.empty() && depth_ == 0) {
    std::string message = std::move(service_error_);
    service_error_.clear();
    throw EmulationError(message);
  }
  char where[96];
  std::snprintf(where, sizeof where, " (function 0x%08x, stopped at 0x%08x)", u32(kFunction), eip);
  if (err != UC_ERR_OK) throw EmulationError(std::string("emulation failed: ") + uc_strerror(err) + where);
  if (eip != end) throw EmulationError(std::string("the call did not return") + where);
  if (esp_after != esp) throw EmulationError(std::string("the callee left the stack unbalanced") + where);
  // Bits 11–13 of the status word hold the x87 stack top. A change there means the callee left
  // values on the x87 stack or popped too many.
  if (((status_before ^ status_after) & 0x3800) != 0)
    throw EmulationError(std::string("the callee left the x87 stack changed") + where);
}

void Machine::on_stub(uc_engine* uc, std::uint64_t address, std::uint32_t, void* self) {
  auto& machine = *static_cast<Machine*>(self);
  // Stubs are 8 bytes apart: a hook at 0x10000218 is slot 3.
  const std::size_t slot = (static_cast<Address>(address) - kStubs) / 8;
  try {
    std::uint32_t esp = 0;
    uc_reg_read(uc, UC_X86_REG_ESP, &esp);
    std::uint32_t arguments[3] = {};
    // esp points at the return address, so the arguments start at esp + 4.
    for (unsigned i = 0; i < kServices[slot].arguments; ++i) arguments[i] = machine.u32(esp + 4 + 4 * i);
    std::uint32_t eax = machine.services_.service(machine, slot, arguments);
    uc_reg_write(uc, UC_X86_REG_EAX, &eax);
  } catch (const std::exception& error) {
    if (machine.service_error_.empty()) machine.service_error_ = error.what();
    uc_emu_stop(uc);
  }
}

}  // namespace emu32
