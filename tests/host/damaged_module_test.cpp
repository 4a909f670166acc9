// Modules whose file is cut short or whose ELF headers are damaged: the host
// reports "FILE: damaged module: WHAT" and stays alive, whatever the dynamic
// loader would have made of them.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/module_files.h"
#include "host/panel_host.h"

namespace {

using Bytes = std::string;

// Reads the whole file into a std::string used as a byte buffer; a file that cannot be opened
// gives an empty string, which the size assertion in the test then catches.
Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// Copies sizeof(T) bytes through memcpy, so offsets need no alignment; nothing checks bounds, so
// the caller must keep offset + sizeof(T) within the buffer.
template <typename T>
T get(const Bytes& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The buffer's size never changes, so writing past its end is the caller's to avoid.
template <typename T>
void put(Bytes& bytes, std::size_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The offset of the first program header of `type` (the `nth` of them).
std::size_t program_header(const Bytes& bytes, std::uint32_t type, int nth = 0) {
  // Headers are read with the 64-bit ELF layouts throughout.
  const auto header = get<Elf64_Ehdr>(bytes, 0);
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    const std::size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
    // `nth--` runs only when the type matches, so other types never use up the count. With nth = 1
    // and matches at entries 2 and 5, entry 2 compares 1 == 0 and leaves nth at 0, then entry 5
    // compares 0 == 0 and is returned.
    if (get<Elf64_Phdr>(bytes, at).p_type == type && nth-- == 0) return at;
  }
  // The test is marked failed, but 0, the ELF header's own offset, is still returned, so callers
  // go on editing at that offset.
  ADD_FAILURE() << "no program header of type " << type;
  return 0;
}

// The end of the last loadable segment's file bytes.
std::size_t end_of_loads(const Bytes& bytes) {
  const auto header = get<Elf64_Ehdr>(bytes, 0);
  std::size_t end = 0;
  for (std::size_t k = 0; k < header.e_phnum; ++k) {
    const auto segment = get<Elf64_Phdr>(bytes, header.e_phoff + k * sizeof(Elf64_Phdr));
    // The furthest p_offset + p_filesz over all PT_LOAD entries is kept, so the entries need not
    // be in file order. Cutting the file here drops whatever follows the segments, such as the
    // section header table.
    if (segment.p_type == PT_LOAD) end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

// Changes the program header of loadable segment `nth`.
template <typename Change>
void edit_segment(Bytes& bytes, int nth, Change change) {
  // The header is changed on a copy and written back, so `change` works on a value rather than on
  // the bytes in place.
  const std::size_t at = program_header(bytes, PT_LOAD, nth);
  auto segment = get<Elf64_Phdr>(bytes, at);
  change(segment);
  put(bytes, at, segment);
}

// Where the file holds the dynamic entry `tag` (a test failure if nowhere).
std::optional<std::size_t> dynamic_entry(const Bytes& bytes, std::int64_t tag) {
  const auto dynamic = get<Elf64_Phdr>(bytes, program_header(bytes, PT_DYNAMIC));
  // Entries are scanned within the PT_DYNAMIC segment's file bytes, using p_offset as a file
  // offset, until DT_NULL or the end of the segment.
  for (std::size_t at = dynamic.p_offset; at < dynamic.p_offset + dynamic.p_filesz; at += sizeof(Elf64_Dyn)) {
    const auto entry = get<Elf64_Dyn>(bytes, at);
    if (entry.d_tag == DT_NULL) break;
    if (entry.d_tag == tag) return at;
  }
  // The failure is recorded and nullopt returned, so set_dynamic then writes nothing and
  // dynamic_value yields 0.
  ADD_FAILURE() << "no dynamic entry " << tag;
  return std::nullopt;
}

// Sets the value of the dynamic entry `tag` as the file holds it.
void set_dynamic(Bytes& bytes, std::int64_t tag, std::uint64_t value) {
  if (const auto at = dynamic_entry(bytes, tag)) {
    auto entry = get<Elf64_Dyn>(bytes, *at);
    entry.d_un.d_val = value;
    put(bytes, *at, entry);
  }
}

// The value of the dynamic entry `tag`.
std::uint64_t dynamic_value(const Bytes& bytes, std::int64_t tag) {
  const auto at = dynamic_entry(bytes, tag);
  // 0 for a missing entry; callers use the result as a file offset.
  return at ? get<Elf64_Dyn>(bytes, *at).d_un.d_val : 0;
}

// Changes the dynamic symbol named `name` (found through the section
// headers, which the loader does not read).
template <typename Change>
void edit_symbol(Bytes& bytes, const char* name, Change change) {
  const auto header = get<Elf64_Ehdr>(bytes, 0);
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const auto section = get<Elf64_Shdr>(bytes, header.e_shoff + i * sizeof(Elf64_Shdr));
    if (section.sh_type != SHT_DYNSYM) continue;
    // sh_link of a SHT_DYNSYM section is the index of its string table's section header.
    const auto strings = get<Elf64_Shdr>(bytes, header.e_shoff + section.sh_link * sizeof(Elf64_Shdr));
    for (std::size_t at = section.sh_offset; at < section.sh_offset + section.sh_size; at += sizeof(Elf64_Sym)) {
      auto symbol = get<Elf64_Sym>(bytes, at);
      // The name is read at the string table's file offset plus st_name; the first symbol that
      // matches is changed and the search ends there.
      if (std::strcmp(bytes.data() + strings.sh_offset + symbol.st_name, name) != 0) continue;
      change(symbol);
      put(bytes, at, symbol);
      return;
    }
  }
  // Reached only when no dynamic symbol section holds the name.
  ADD_FAILURE() << "no dynamic symbol " << name;
}

// The first relative relocation, changed.
template <typename Change>
void edit_relocation(Bytes& bytes, std::size_t nth, Change change) {
  // nth counts Elf64_Rela entries from the start of the table, so nth 0 is the first entry.
  const std::uint64_t at = dynamic_value(bytes, DT_RELA) + nth * sizeof(Elf64_Rela);  // the first segment maps the file's start at address 0
  auto relocation = get<Elf64_Rela>(bytes, at);
  change(relocation);
  put(bytes, at, relocation);
}

// A label for SCOPED_TRACE, the edit applied to a fresh copy of the module, and a fragment the
// error must contain after its path prefix.
struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* problem;
};

// Every edit starts from the unmodified quadrant module, so damages never add up. Segment indices
// count PT_LOAD entries from 0, as the expected messages number them. Two symbol-related cases
// check only the tail of their message, not the "damaged module: " part. Each index passed as
// 0x0FFFFFFF is 268435455, the number the relocation messages quote.
const Damage kDamages[] = {
    {"cut to 4000 bytes", [](Bytes& b) { b.resize(4000); }, "damaged module: truncated: loadable segment"},
    {"cut inside the ELF header", [](Bytes& b) { b.resize(40); }, "damaged module: truncated"},
    {"cut after its loadable segments", [](Bytes& b) { b.resize(end_of_loads(b)); }, "damaged module: truncated: the section header table"},
    {"a segment's file offset moved off its alignment",
     [](Bytes& b) { edit_segment(b, 1, [](Elf64_Phdr& s) { s.p_offset += 0x10; }); },
     "damaged module: loadable segment 1: file offset"},
    {"a segment's file offset past the end",
     [](Bytes& b) { edit_segment(b, 1, [](Elf64_Phdr& s) { s.p_offset += 0x100000; }); },
     "damaged module: truncated: loadable segment 1"},
    {"the data segment read from the file's start",
     [](Bytes& b) { edit_segment(b, 3, [](Elf64_Phdr& s) { s.p_offset %= s.p_align; }); },
     "damaged module: "},
    {"bogus DT_STRTAB", [](Bytes& b) { set_dynamic(b, DT_STRTAB, 0x7fff00000000); },
     "damaged module: dynamic entry DT_STRTAB (0x7fff00000000"},
    {"bogus DT_SYMTAB", [](Bytes& b) { set_dynamic(b, DT_SYMTAB, 0x40000000); },
     "damaged module: dynamic entry DT_SYMTAB (0x40000000"},
    {"a relative relocation turned into a symbol one",
     [](Bytes& b) { edit_relocation(b, 0, [](Elf64_Rela& r) { r.r_info = ELF64_R_INFO(0x0FFFFFFF, R_X86_64_GLOB_DAT); }); },
     "damaged module: DT_RELA relocation 0 names symbol 268435455, past the "},
    {"a symbol relocation naming a symbol far past the symbol table",
     [](Bytes& b) {
       // DT_RELACOUNT counts the relative relocations, which lead the table, so this index is the
       // first symbol relocation.
       edit_relocation(b, dynamic_value(b, DT_RELACOUNT),
                       [](Elf64_Rela& r) { r.r_info = ELF64_R_INFO(0x0FFFFFFF, R_X86_64_GLOB_DAT); });
     },
     "names symbol 268435455, past the "},
    {"a note segment turned into a program header segment pointing at the data",
     [](Bytes& b) {
       // The existing PT_NOTE entry is reused, so the number of program headers stays the same; it
       // becomes PT_PHDR with the offset and address of loadable segment 3, where the program
       // header table does not lie.
       const std::size_t at = program_header(b, PT_NOTE);
       auto segment = get<Elf64_Phdr>(b, at);
       const auto data = get<Elf64_Phdr>(b, program_header(b, PT_LOAD, 3));
       segment.p_type = PT_PHDR;
       segment.p_offset = data.p_offset;
       segment.p_vaddr = data.p_vaddr;
       put(b, at, segment);
     },
     "damaged module: the program header segment (PT_PHDR) is not where the program header table is loaded"},
    // What the lookup of the records reads.
    {"Linkage's name far outside the string table",
     [](Bytes& b) {
       // Besides the out-of-range name offset, the symbol is made local and undefined; the
       // expected message concerns only the name.
       edit_symbol(b, "Linkage", [](Elf64_Sym& s) {
         s.st_name = 0x10000000;
         s.st_info = ELF64_ST_INFO(STB_LOCAL, ELF64_ST_TYPE(s.st_info));
         s.st_shndx = SHN_UNDEF;
       });
     },
     "names string 0x10000000, past the string table ("},
    {"Linkage placed far outside the module",
     [](Bytes& b) { edit_symbol(b, "Linkage", [](Elf64_Sym& s) { s.st_value = 0x7fff0000; }); },
     "damaged module: the exported record Linkage (0x7fff0000"},
    {"a hash table without buckets",
     [](Bytes& b) { put<std::uint32_t>(b, dynamic_value(b, DT_GNU_HASH), 0); },
     "damaged module: the hash table (DT_GNU_HASH) has no buckets"},
    {"a hash table whose filter is no power of two",
     [](Bytes& b) { put<std::uint32_t>(b, dynamic_value(b, DT_GNU_HASH) + 8, 3); },
     "damaged module: the hash table (DT_GNU_HASH) has a filter of 3 words"},
    {"a string table that does not end",
     [](Bytes& b) { b[dynamic_value(b, DT_STRTAB) + dynamic_value(b, DT_STRSZ) - 1] = 'x'; },
     "damaged module: the dynamic string table does not end in a NUL"},
    // Past what the file checks look at: the loader itself faults, in the
    // probe, and the host lives on. A relocation that writes into the code.
    {"a relocation writing into the read-only code",
     [](Bytes& b) {
       // Relocation 0 is aimed at the start address of loadable segment 1.
       const auto code = get<Elf64_Phdr>(b, program_header(b, PT_LOAD, 1));
       edit_relocation(b, 0, [&](Elf64_Rela& r) { r.r_offset = code.p_vaddr; });
     },
     "damaged module: the dynamic loader crashes on it (SIGSEGV)"},
    {"string table past its segment", [](Bytes& b) { set_dynamic(b, DT_STRSZ, 0x10000000); },
     "damaged module: dynamic entry DT_STRTAB"},
};

// Each damaged copy is written to the same path, replacing the previous one, and its error must
// begin with that path and ": ".
TEST(DamagedModules, AreReportedAndTheHostLives) {
  // The process id in the folder name keeps test processes that run at the same time apart.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("panelhost_damaged_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const Bytes original = read_bytes(test_support::module_path("quadrant"));
  // The file must be longer than 4000 bytes so that cutting it to 4000 really shortens it; this
  // also stops an empty read.
  ASSERT_GT(original.size(), 4000u);
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    Bytes bytes = original;
    damage.apply(bytes);
    const std::filesystem::path path = folder / "quadrant.gau";
    // The ofstream is a temporary, so it is flushed and closed at the end of the statement, before
    // load opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    try {
      panelhost::PanelHost host;
      host.load(path);
      ADD_FAILURE() << "no error";
    } catch (const panelhost::ModuleError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with(path.string() + ": ")) << message;
      EXPECT_NE(message.find(damage.problem), std::string::npos) << message;
    }
  }
  // Removes the folder together with the last damaged copy.
  std::filesystem::remove_all(folder);
}

}  // namespace
