// Loading a gauge module on Linux: dlopen, the two records by dlsym, and the
// resources from the module's ".gauge_resources" section, read with libelf
// from the file that was loaded.
//
// The dynamic loader trusts the file it maps: a module cut short or with
// damaged headers makes it fault inside dlopen. So before loading, the file
// is checked as far as it can be (its headers, every loadable segment and
// section inside the file, the dynamic entries and relocations pointing into
// the loaded segments, the symbol, hash and version tables the lookup of the
// two records reads), and then loaded once, with both records looked up, in
// a freshly started process of its own (panelhost-probe), so that a loader
// that still dies on it takes only that process down. Either way the user
// reads "FILE: damaged module: WHAT".
#include <dlfcn.h>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <link.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "host/input_files.h"
#include "host/module_library.h"
#include "host/platform/elf_resources.h"

namespace panelhost {
namespace {

// The name of the section that holds the module's resources; a file without it has no resources.
constexpr char kResourceSection[] = ".gauge_resources";
constexpr char kResourceMagic[8] = {'G', 'A', 'U', 'G', 'E', 'R', 'E', 'S'};

// A loaded segment's addresses in this process, from begin up to but not including end.
struct Range {
  std::uintptr_t begin;
  std::uintptr_t end;
};

// Reads four bytes in the machine's byte order; memcpy allows any alignment. On x86-64 that order
// is little-endian, the section's word format.
std::uint32_t read_u32(const unsigned char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Owns one descriptor and closes it when it goes out of scope, on every return and throw; a
// negative value owns nothing. It cannot be copied, so no descriptor is closed twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Builds the error the user reads for a file that fails a check, as "PATH: damaged module: WHAT".
ModuleError damaged(const std::filesystem::path& path, const std::string& what) {
  return ModuleError(fmt::format("{}: damaged module: {}", path.string(), what));
}

// The checks on the file's structure, on its bytes as libelf reads them.
class ElfCheck {
 public:
  // elf_rawfile gives the whole file's bytes and their count. Every later read goes through
  // inside_file or file_offset first, so it stays below size_.
  ElfCheck(const std::filesystem::path& path, Elf* elf) : path_(path), elf_(elf) {
    const char* bytes = elf_rawfile(elf, &size_);
    bytes_ = reinterpret_cast<const unsigned char*>(bytes);
  }

  // The order matters. The header must be whole before its fields are used. check_program_headers
  // fills loads_ and dynamic_, and check_dynamic reads both, so it has to run last. The section
  // check needs only the header.
  void run() {
    if (!bytes_) throw damaged(path_, "libelf cannot read it");
    GElf_Ehdr header;
    if (!gelf_getehdr(elf_, &header)) throw damaged(path_, "truncated: no whole ELF header");
    if (gelf_getclass(elf_) != ELFCLASS64 || header.e_machine != EM_X86_64)
      throw ModuleError(path_.string() + ": not a gauge module for this machine (not a 64-bit x86 library)");
    if (header.e_type != ET_DYN) throw ModuleError(path_.string() + ": not a gauge module: not a shared library");
    check_program_headers(header);
    check_sections(header);
    check_dynamic();
  }

 private:
  // Written so that offset + size is never computed and cannot wrap. Example: a file of 0x1000
  // bytes with offset 0xF00 and size 0x200 gives 0x200 > 0x1000 - 0xF00 = 0x100, so it throws.
  void inside_file(std::uint64_t offset, std::uint64_t size, const std::string& what) const {
    if (offset > size_ || size > size_ - offset)
      throw damaged(path_, fmt::format("truncated: {} (file bytes {:#x} to {:#x}) runs past the end of the file ({:#x} "
                                       "bytes)",
                                       what, offset, offset + size, size_));
  }

  void check_program_headers(const GElf_Ehdr& header) {
    // The table's byte length below is counted in Elf64_Phdr entries, so entries of any other size
    // would be misread.
    if (header.e_phentsize != sizeof(Elf64_Phdr)) throw damaged(path_, "program header entries of a foreign size");
    inside_file(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), "the program header table");
    std::uint64_t last_end = 0;
    std::optional<GElf_Phdr> table;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
      GElf_Phdr segment;
      if (!gelf_getphdr(elf_, static_cast<int>(i), &segment))
        throw damaged(path_, fmt::format("program header {} cannot be read", i));
      // If there are several PT_DYNAMIC headers, the last one is the one checked.
      if (segment.p_type == PT_DYNAMIC) dynamic_ = segment;
      if (segment.p_type == PT_PHDR) table = segment;
      if (segment.p_type != PT_LOAD) continue;
      // Errors name the segment by its position among the loadable segments, not among all program
      // headers.
      const std::string what = fmt::format("loadable segment {}", loads_.size());
      inside_file(segment.p_offset, segment.p_filesz, what);
      if (segment.p_filesz > segment.p_memsz) throw damaged(path_, what + " holds more file bytes than memory");
      // Each segment must end within the first kMaxImage bytes (1 GiB). The subtraction keeps
      // p_vaddr + p_memsz from overflowing.
      if (segment.p_memsz > kMaxImage || segment.p_vaddr > kMaxImage - segment.p_memsz)
        throw damaged(path_, fmt::format("{} lies beyond the first {} MiB", what, kMaxImage >> 20));
      const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
      // The alignment must be a power of two of at least a page, and the offset and address must
      // leave the same remainder. Example: alignment 0x1000, offset 0x2040, address 0x3040 both
      // leave 0x40, so the segment passes.
      if (segment.p_align < page || (segment.p_align & (segment.p_align - 1)) != 0 ||
          segment.p_offset % segment.p_align != segment.p_vaddr % segment.p_align)
        throw damaged(path_, fmt::format("{}: file offset {:#x} and address {:#x} disagree for alignment {:#x}", what,
                                         segment.p_offset, segment.p_vaddr, segment.p_align));
      // Loadable segments must come in rising address order without overlap. last_end is where the
      // one before ends in memory.
      if (segment.p_vaddr < last_end) throw damaged(path_, what + " overlaps or precedes the one before");
      last_end = segment.p_vaddr + segment.p_memsz;
      loads_.push_back(segment);
    }
    if (loads_.empty()) throw damaged(path_, "no loadable segment");
    if (!dynamic_) throw damaged(path_, "no dynamic segment");
    // The loader hands the host the program headers where this segment
    // says they are loaded: they must be the table itself.
    if (table) {
      const std::uint64_t size = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
      // The PT_PHDR segment must start at the table's file offset and cover the whole table. Its
      // address must also map back, through the loadable segments, to that same offset.
      if (table->p_offset != header.e_phoff || table->p_filesz < size || file_offset(table->p_vaddr, size) != header.e_phoff)
        throw damaged(path_, "the program header segment (PT_PHDR) is not where the program header table is loaded");
    }
  }

  void check_sections(const GElf_Ehdr& header) {
    // An offset of zero means the file has no section table. Loading does not need one, so nothing
    // is checked.
    if (header.e_shoff == 0) return;
    if (header.e_shentsize != sizeof(Elf64_Shdr)) throw damaged(path_, "section header entries of a foreign size");
    std::size_t count = header.e_shnum;
    // With more sections than e_shnum can hold, e_shnum is 0 and elf_getshdrnum reads the real
    // count from where the extended numbering keeps it.
    if (count == 0 && elf_getshdrnum(elf_, &count) != 0) throw damaged(path_, "the section count cannot be read");
    inside_file(header.e_shoff, std::uint64_t{count} * sizeof(Elf64_Shdr), "the section header table");
    std::size_t index = 0;
    for (Elf_Scn* section = elf_nextscn(elf_, nullptr); section; section = elf_nextscn(elf_, section)) {
      GElf_Shdr shdr;
      ++index;
      if (!gelf_getshdr(section, &shdr)) throw damaged(path_, fmt::format("section {} cannot be read", index));
      // SHT_NOBITS sections (such as .bss) take no file bytes, so only the others must lie inside
      // the file.
      if (shdr.sh_type != SHT_NOBITS) inside_file(shdr.sh_offset, shdr.sh_size, fmt::format("section {}", index));
    }
  }

  // The segment that holds [address, address + size) within its first
  // `extent` bytes (its file bytes or its memory image), or nothing.
  const GElf_Phdr* segment_holding(std::uint64_t address, std::uint64_t size, GElf_Xword GElf_Phdr::*extent) const {
    for (const GElf_Phdr& segment : loads_)
      if (address >= segment.p_vaddr && address - segment.p_vaddr <= segment.*extent &&
          size <= segment.*extent - (address - segment.p_vaddr))
        return &segment;
    return nullptr;
  }

  // The file offset of [address, address + size) in a loadable segment's
  // file bytes, or nothing.
  std::optional<std::uint64_t> file_offset(std::uint64_t address, std::uint64_t size) const {
    // Only file bytes count here, because the result is used to read from the file. The
    // zero-filled tail past p_filesz has no file offset.
    const GElf_Phdr* segment = segment_holding(address, size, &GElf_Phdr::p_filesz);
    if (!segment) return std::nullopt;
    return segment->p_offset + (address - segment->p_vaddr);
  }

  // The memory image counts here, tail included: a relocation target or an exported record may lie
  // in zero-filled memory.
  bool loaded(std::uint64_t address, std::uint64_t size) const {
    return segment_holding(address, size, &GElf_Phdr::p_memsz) != nullptr;
  }

  template <typename T>
  T read(std::uint64_t offset) const {
    // Callers have already checked that offset and sizeof(T) lie inside the file. memcpy allows an
    // unaligned offset.
    T value;
    std::memcpy(&value, bytes_ + offset, sizeof value);
    return value;
  }

  // The dynamic entries as the loader reads them: from the loaded image.
  void check_dynamic() {
    // The loader finds the dynamic entries at their address, so they are read through the loadable
    // segment that holds them rather than through the PT_DYNAMIC file offset.
    const auto at = file_offset(dynamic_->p_vaddr, dynamic_->p_memsz);
    if (!at) throw damaged(path_, "the dynamic segment lies outside the loadable segments' file bytes");
    std::map<std::int64_t, std::uint64_t> entries;
    bool ended = false;
    // Entries are read only within p_memsz. A trailing partial entry is never read, and without a
    // DT_NULL before the end the check fails.
    for (std::uint64_t i = 0; i + sizeof(Elf64_Dyn) <= dynamic_->p_memsz; i += sizeof(Elf64_Dyn)) {
      const auto entry = read<Elf64_Dyn>(*at + i);
      if (entry.d_tag == DT_NULL) {
        ended = true;
        break;
      }
      // These tags hold string-table offsets and can repeat (one DT_NEEDED per library), so all
      // are kept in a list. For any other tag, a later duplicate replaces the earlier value in the
      // map.
      if (entry.d_tag == DT_NEEDED || entry.d_tag == DT_SONAME || entry.d_tag == DT_RUNPATH || entry.d_tag == DT_RPATH) {
        strings_.push_back(entry.d_un.d_val);
      } else {
        entries[entry.d_tag] = entry.d_un.d_val;
      }
    }
    if (!ended) throw damaged(path_, "the dynamic section does not end");
    struct Table {
      std::int64_t tag;
      const char* name;
      std::int64_t size_tag;  // DT_NULL: the address alone
    };
    static constexpr Table kTables[] = {
        {DT_STRTAB, "DT_STRTAB", DT_STRSZ},         {DT_SYMTAB, "DT_SYMTAB", DT_NULL},
        {DT_HASH, "DT_HASH", DT_NULL},              {DT_GNU_HASH, "DT_GNU_HASH", DT_NULL},
        {DT_RELA, "DT_RELA", DT_RELASZ},            {DT_REL, "DT_REL", DT_RELSZ},
        {DT_JMPREL, "DT_JMPREL", DT_PLTRELSZ},      {DT_PLTGOT, "DT_PLTGOT", DT_NULL},
        {DT_INIT, "DT_INIT", DT_NULL},              {DT_FINI, "DT_FINI", DT_NULL},
        {DT_INIT_ARRAY, "DT_INIT_ARRAY", DT_INIT_ARRAYSZ}, {DT_FINI_ARRAY, "DT_FINI_ARRAY", DT_FINI_ARRAYSZ},
        {DT_PREINIT_ARRAY, "DT_PREINIT_ARRAY", DT_PREINIT_ARRAYSZ}, {DT_VERSYM, "DT_VERSYM", DT_NULL},
        {DT_VERDEF, "DT_VERDEF", DT_NULL},          {DT_VERNEED, "DT_VERNEED", DT_NULL},
    };
    for (const Table& table : kTables) {
      const auto found = entries.find(table.tag);
      if (found == entries.end()) continue;
      const auto size = entries.find(table.size_tag);
      // A table with a size tag is checked over that many bytes. Without a size tag, or when its
      // size entry is absent, only its first byte is checked here. The symbol, hash and version
      // tables get their full lengths in check_symbols.
      const std::uint64_t length = table.size_tag != DT_NULL && size != entries.end() ? size->second : 1;
      if (!file_offset(found->second, length))
        throw damaged(path_, fmt::format("dynamic entry {} ({:#x}, {:#x} bytes) points outside the loaded segments",
                                         table.name, found->second, length));
    }
    if (!entries.contains(DT_STRTAB) || !entries.contains(DT_SYMTAB) || !entries.contains(DT_STRSZ))
      throw damaged(path_, "the dynamic section lacks its symbol or string table");
    // Every name in strings_ must start inside the string table, whose size the loop over kTables
    // has already placed in the file.
    for (const std::uint64_t name : strings_)
      if (name >= entries[DT_STRSZ])
        throw damaged(path_, fmt::format("a dynamic entry names string {:#x}, past the string table", name));
    if (entries.contains(DT_REL)) throw damaged(path_, "REL relocations, which this machine does not use");
    // The symbol table is read as Elf64_Sym entries, so a stated entry size must agree.
    if (entries.contains(DT_SYMENT) && entries[DT_SYMENT] != sizeof(Elf64_Sym))
      throw damaged(path_, "symbol entries of a foreign size");
    const std::uint64_t symbols = check_symbols(entries);
    // Each RELA entry must write eight bytes inside the memory image and name a symbol below the
    // count check_symbols found. A trailing partial entry is not read.
    for (const auto& [tag, size_tag, name] : {std::tuple{DT_RELA, DT_RELASZ, "DT_RELA"}, std::tuple{DT_JMPREL, DT_PLTRELSZ, "DT_JMPREL"}}) {
      if (!entries.contains(tag)) continue;
      const auto start = file_offset(entries[tag], entries[size_tag]);
      if (!start) throw damaged(path_, fmt::format("{} lies outside the loaded segments", name));
      for (std::uint64_t i = 0; i + sizeof(Elf64_Rela) <= entries[size_tag]; i += sizeof(Elf64_Rela)) {
        const auto relocation = read<Elf64_Rela>(*start + i);
        if (!loaded(relocation.r_offset, sizeof(std::uint64_t)))
          throw damaged(path_, fmt::format("{} relocation {} writes to {:#x}, outside the loaded segments", name,
                                           i / sizeof(Elf64_Rela), relocation.r_offset));
        if (ELF64_R_SYM(relocation.r_info) >= symbols)
          throw damaged(path_, fmt::format("{} relocation {} names symbol {}, past the {} symbols", name,
                                           i / sizeof(Elf64_Rela), ELF64_R_SYM(relocation.r_info), symbols));
      }
    }
  }

  // The symbol table as the loader and the lookup of the records read it:
  // its length from the hash tables (every bucket and chain inside the
  // file and naming a symbol of the table), every symbol's name inside the
  // string table, which ends in a NUL, and the version tables. Returns the
  // number of symbols.
  std::uint64_t check_symbols(std::map<std::int64_t, std::uint64_t>& entries) const {
    // Because the last byte is a NUL, any name starting below `strings` ends inside the table. The
    // string table's offset was already found by the loop over kTables.
    const std::uint64_t strings = entries[DT_STRSZ];
    const auto string_table = file_offset(entries[DT_STRTAB], strings);
    if (strings == 0 || read<char>(*string_table + strings - 1) != '\0')
      throw damaged(path_, "the dynamic string table does not end in a NUL");
    const auto name_inside = [&](std::uint64_t name, const std::string& what) {
      if (name >= strings)
        throw damaged(path_, fmt::format("{} names string {:#x}, past the string table ({:#x} bytes)", what, name,
                                         strings));
    };
    // The ELF symbol table carries no length of its own, so the count comes from the hash tables.
    // If both are present, the larger count is used.
    std::optional<std::uint64_t> count;
    if (entries.contains(DT_HASH)) {
      const std::uint64_t address = entries[DT_HASH];
      const auto at = file_offset(address, 8);
      if (!at) throw damaged(path_, "the hash table (DT_HASH) lies outside the loaded segments");
      // DT_HASH is nbucket and nchain as 32-bit words, then nbucket bucket words and nchain chain
      // words. nchain is the number of symbols, so every word must name a symbol below it.
      const std::uint64_t buckets = read<std::uint32_t>(*at), chains = read<std::uint32_t>(*at + 4);
      if (buckets == 0) throw damaged(path_, "the hash table (DT_HASH) has no buckets");
      if (!file_offset(address, 8 + 4 * (buckets + chains)))
        throw damaged(path_, "the hash table (DT_HASH) runs outside the loaded segments");
      for (std::uint64_t i = 0; i < buckets + chains; ++i)
        if (const std::uint32_t symbol = read<std::uint32_t>(*at + 8 + 4 * i); symbol >= chains)
          throw damaged(path_, fmt::format("the hash table (DT_HASH) names symbol {}, past its {} symbols", symbol,
                                           chains));
      count = chains;
    }
    if (entries.contains(DT_GNU_HASH)) {
      const std::uint64_t address = entries[DT_GNU_HASH];
      const auto at = file_offset(address, 16);
      if (!at) throw damaged(path_, "the hash table (DT_GNU_HASH) lies outside the loaded segments");
      // DT_GNU_HASH starts with the bucket count, the first hashed symbol and the number of 8-byte
      // filter words; the fourth word (the shift) is not needed here.
      const std::uint64_t buckets = read<std::uint32_t>(*at), first = read<std::uint32_t>(*at + 4),
                          bloom_words = read<std::uint32_t>(*at + 8);
      if (buckets == 0) throw damaged(path_, "the hash table (DT_GNU_HASH) has no buckets");
      if (bloom_words == 0 || (bloom_words & (bloom_words - 1)) != 0)
        throw damaged(path_, fmt::format("the hash table (DT_GNU_HASH) has a filter of {} words, not a power of two",
                                         bloom_words));
      // The offset from the table's start to its chain array. Example: 3 buckets and 1 filter word
      // give 16 + 8 + 12 = 36.
      const std::uint64_t chains = 16 + 8 * bloom_words + 4 * buckets;
      if (!file_offset(address, chains)) throw damaged(path_, "the hash table (DT_GNU_HASH) runs outside the loaded segments");
      std::uint64_t end = first;
      for (std::uint64_t b = 0; b < buckets; ++b) {
        const std::uint64_t start = read<std::uint32_t>(*at + 16 + 8 * bloom_words + 4 * b);
        // A zero bucket is empty and starts no chain.
        if (start == 0) continue;
        if (start < first)
          throw damaged(path_, fmt::format("the hash table (DT_GNU_HASH) starts a chain at symbol {}, before its first "
                                           "hashed symbol {}", start, first));
        // Each chain ends at a word with its low bit set, inside the file.
        for (std::uint64_t symbol = start;; ++symbol) {
          // Chain word k belongs to symbol first + k. The bound of size_ / 4 words stops a chain
          // that never sets its end bit even if the address test keeps passing.
          const auto word = file_offset(address + chains + 4 * (symbol - first), 4);
          if (!word || symbol - first > size_ / 4)
            throw damaged(path_, "a chain of the hash table (DT_GNU_HASH) runs outside the loaded segments");
          // The symbol count is one past the highest symbol any chain reaches, and never below
          // `first`.
          end = std::max(end, symbol + 1);
          if (read<std::uint32_t>(*word) & 1) break;
        }
      }
      count = std::max(count.value_or(0), end);
    }
    if (!count) throw damaged(path_, "the dynamic section has no symbol hash table");
    // Limiting the count to the symbols that fit in the file keeps the multiplication below from
    // overflowing.
    if (*count > size_ / sizeof(Elf64_Sym) || !file_offset(entries[DT_SYMTAB], *count * sizeof(Elf64_Sym)))
      throw damaged(path_, fmt::format("the symbol table ({} symbols) runs outside the loaded segments", *count));
    const std::uint64_t symbols = *file_offset(entries[DT_SYMTAB], *count * sizeof(Elf64_Sym));
    for (std::uint64_t i = 0; i < *count; ++i) {
      const auto symbol = read<Elf64_Sym>(symbols + i * sizeof(Elf64_Sym));
      name_inside(symbol.st_name, fmt::format("symbol {}", i));
      // The two records the host looks up lie inside the module's own image.
      const char* name = reinterpret_cast<const char*>(bytes_ + *string_table + symbol.st_name);
      // Only defined symbols named ImportTable or Linkage are checked for their place. Undefined
      // symbols and every other name are skipped.
      if (symbol.st_shndx == SHN_UNDEF || (std::strcmp(name, "ImportTable") != 0 && std::strcmp(name, "Linkage") != 0))
        continue;
      // An absolute symbol is not inside the image. A size of zero is checked as one byte, so the
      // address itself must be loaded.
      if (symbol.st_shndx == SHN_ABS || !loaded(symbol.st_value, std::max<std::uint64_t>(symbol.st_size, 1)))
        throw damaged(path_, fmt::format("the exported record {} ({:#x}, {:#x} bytes) lies outside the loaded segments",
                                         name, symbol.st_value, symbol.st_size));
    }
    check_versions(entries, *count, name_inside);
    return *count;
  }

  template <typename NameInside>
  void check_versions(std::map<std::int64_t, std::uint64_t>& entries, std::uint64_t symbols,
                      const NameInside& name_inside) const {
    // Version indices 0 and 1 always exist. Each definition or need raises the highest index a
    // DT_VERSYM entry may name.
    std::uint64_t highest = 1;  // indices 0 and 1: local and global
    // A list of records, each at its own offset from the one before, with a
    // list of auxiliary records of its own.
    const auto walk = [&](std::int64_t tag, std::int64_t count_tag, const char* what, auto&& one) {
      if (!entries.contains(tag)) return;
      if (!entries.contains(count_tag)) throw damaged(path_, fmt::format("{} has no count", what));
      std::uint64_t address = entries[tag];
      for (std::uint64_t n = 0; n < entries[count_tag]; ++n) {
        if (n > size_) throw damaged(path_, fmt::format("{} does not end", what));
        const std::uint64_t next = one(address, fmt::format("{} entry {}", what, n));
        if (next == 0) break;
        address += next;
      }
    };
    const auto at = [&](std::uint64_t address, std::uint64_t size, const std::string& what) {
      const auto offset = file_offset(address, size);
      if (!offset) throw damaged(path_, what + " lies outside the loaded segments");
      return *offset;
    };
    // Follows the auxiliary records the same way: `count` items, each placed inside the file
    // before it is read.
    const auto auxiliaries = [&](std::uint64_t address, std::uint64_t count, std::uint64_t size, const std::string& what,
                                 auto&& one) {
      for (std::uint64_t a = 0; a < count; ++a) {
        if (a > size_) throw damaged(path_, what + "'s list does not end");
        const std::uint64_t offset = at(address, size, fmt::format("{}, item {}", what, a));
        const std::uint64_t next = one(offset, fmt::format("{}, item {}", what, a));
        if (next == 0) break;
        address += next;
      }
    };
    walk(DT_VERDEF, DT_VERDEFNUM, "the version definitions (DT_VERDEF)", [&](std::uint64_t address, const std::string& what) {
      const auto entry = read<Elf64_Verdef>(at(address, sizeof(Elf64_Verdef), what));
      // The top bit of a version index marks a hidden version and is not part of the index.
      highest = std::max<std::uint64_t>(highest, entry.vd_ndx & 0x7FFF);
      auxiliaries(address + entry.vd_aux, entry.vd_cnt, sizeof(Elf64_Verdaux), what,
                  [&](std::uint64_t offset, const std::string& item) {
                    const auto aux = read<Elf64_Verdaux>(offset);
                    name_inside(aux.vda_name, item);
                    return std::uint64_t{aux.vda_next};
                  });
      return std::uint64_t{entry.vd_next};
    });
    walk(DT_VERNEED, DT_VERNEEDNUM, "the version needs (DT_VERNEED)", [&](std::uint64_t address, const std::string& what) {
      const auto entry = read<Elf64_Verneed>(at(address, sizeof(Elf64_Verneed), what));
      name_inside(entry.vn_file, what);
      auxiliaries(address + entry.vn_aux, entry.vn_cnt, sizeof(Elf64_Vernaux), what,
                  [&](std::uint64_t offset, const std::string& item) {
                    const auto aux = read<Elf64_Vernaux>(offset);
                    name_inside(aux.vna_name, item);
                    // A needed version's index sits in vna_other; its hidden bit is dropped as
                    // well.
                    highest = std::max<std::uint64_t>(highest, aux.vna_other & 0x7FFF);
                    return std::uint64_t{aux.vna_next};
                  });
      return std::uint64_t{entry.vn_next};
    });
    if (entries.contains(DT_VERSYM)) {
      // DT_VERSYM holds one 2-byte index per symbol, so the table must cover `symbols` * 2 bytes.
      const std::uint64_t versions = at(entries[DT_VERSYM], symbols * 2, "the symbol versions (DT_VERSYM)");
      for (std::uint64_t i = 0; i < symbols; ++i)
        if (const std::uint16_t index = read<std::uint16_t>(versions + 2 * i) & 0x7FFF; index > highest)
          throw damaged(path_, fmt::format("symbol {} has version {}, which the module does not define or need", i,
                                           index));
    }
  }

  // One GiB, the highest address a loadable segment may reach.
  static constexpr std::uint64_t kMaxImage = std::uint64_t{1} << 30;
  // A reference, not a copy, so the path must outlive the check. read_resource_section builds and
  // runs it within one expression.
  const std::filesystem::path& path_;
  Elf* elf_;
  const unsigned char* bytes_ = nullptr;
  // The file's length in bytes, which bounds every read and every loop guard above.
  std::size_t size_ = 0;
  std::vector<GElf_Phdr> loads_;
  std::optional<GElf_Phdr> dynamic_;
  // The string-table offsets taken from DT_NEEDED, DT_SONAME, DT_RUNPATH and DT_RPATH entries.
  std::vector<std::uint64_t> strings_;
};

// The probe program beside the running one (panelhost-probe), or nothing.
std::optional<std::filesystem::path> probe_program() {
  // The running program's own file, read through /proc. Any failure, or a probe that is missing or
  // not executable, gives nothing, and probe_load then skips the probe.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  std::filesystem::path probe = self.parent_path() / "panelhost-probe";
  if (::access(probe.c_str(), X_OK) != 0) return std::nullopt;
  return probe;
}

// What the loader said, cut to a line or two and made printable.
std::string loader_words(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // Trailing newlines, carriage returns and spaces have already been cut. Inner lines are joined
  // with "; " and carriage returns are dropped before printable gets the text with 300.
  std::string joined;
  for (const char c : text) {
    if (c == '\n')
      joined += "; ";
    else if (c != '\r')
      joined += c;
  }
  return printable(joined, 300);
}

// Loads the module once in a freshly started process (panelhost-probe) and
// reports how the loader died on it, if it did; a module it merely refuses
// is left to the real load, which gives the loader's own reason.
void probe_load(const std::filesystem::path& path) {
  // The probe's own limit. The host waits two seconds longer, and an end by SIGALRM is reported as
  // the same timeout.
  constexpr int kSeconds = 5;  // a module loads in milliseconds
  const auto program = probe_program();
  if (!program) return;  // no probe; the checks on the file have run
  int pipe_ends[2];
  // O_CLOEXEC keeps both ends out of any other child. The spawn's dup2 gives the probe the write
  // end as its stderr, and dup2 leaves the new descriptor without close-on-exec. A failed pipe
  // means no probe and no verdict.
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return;
  // The reading end is closed on every return and throw. The write end is closed by hand right
  // after the spawn, so the read sees end of file once the probe exits.
  FileDescriptor reading(pipe_ends[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  // Defaults for the signals the host may have changed, so a crash ends
  // the probe rather than a handler.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGALRM, SIGINT, SIGTERM, SIGPIPE})
    sigaddset(&defaults, signal);
  sigset_t none;
  sigemptyset(&none);
  // The listed signals get their default action and nothing is blocked in the probe, whatever the
  // host has set. A fault then ends the probe and shows up in its wait status.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::string program_text = program->string(), path_text = path.string();
  char* arguments[] = {program_text.data(), path_text.data(), nullptr};
  pid_t child = 0;
  // The probe gets the module's path as its one argument and the host's environment.
  const int spawned = ::posix_spawn(&child, program_text.c_str(), &actions, &attributes, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipe_ends[1]);
  // A probe that cannot be started gives no verdict, and the real load goes ahead.
  if (spawned != 0) return;

  // Its words, up to a few kilobytes, until it ends or its time is up.
  std::string words;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds + 2);
  bool timed_out = false;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd wait{reading.get(), POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    // An interrupted poll is retried. A poll that times out loops back, and the deadline check
    // above then ends the wait.
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[1024];
    const ssize_t got = ::read(reading.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // it has ended (or closed its stderr)
    // Only the first few kilobytes are kept. Reading goes on past that, so the probe never blocks
    // on a full pipe.
    if (words.size() < 4096) words.append(buffer, static_cast<std::size_t>(got));
  }
  // A probe still running at the deadline is killed, then reaped by the wait below like any other.
  if (timed_out) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    // If the probe cannot be waited for, there is no status to judge, so there is no verdict.
    if (errno != EINTR) return;
  }
  if (timed_out) throw damaged(path, fmt::format("loading it did not finish within {} seconds", kSeconds));
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    // Exit codes 0, 3 and 4 let the real load go ahead. Code 2 gives no verdict. Any other code is
    // an error, quoting what the loader wrote if it wrote anything.
    if (code == 0 || code == 3 || code == 4) return;  // loaded, or refused with a reason the real load gives again
    if (code == 2) return;                            // a probe that does not understand us: no verdict
    const std::string said = loader_words(words);
    throw damaged(path, said.empty() ? fmt::format("the dynamic loader gives up on it (exit status {})", code)
                                     : fmt::format("the dynamic loader gives up on it: {}", said));
  }
  // A status that is neither an exit nor a signal gives no verdict.
  if (!WIFSIGNALED(status)) return;
  const int signal = WTERMSIG(status);
  if (signal == SIGALRM) throw damaged(path, fmt::format("loading it did not finish within {} seconds", kSeconds));
  // sigabbrev_np gives the name without its "SIG", such as "SEGV". An unknown signal is shown by
  // its number.
  const char* name = sigabbrev_np(signal);
  throw damaged(path, fmt::format("the dynamic loader crashes on it (SIG{})", name ? name : std::to_string(signal)));
}

// The resource section's bytes, or empty if the file has none.
std::vector<unsigned char> read_resource_section(const std::filesystem::path& path) {
  // libelf must be told the ELF version before any other call.
  if (elf_version(EV_CURRENT) == EV_NONE) throw ModuleError(path.string() + ": libelf is unusable");
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throw ModuleError(path.string() + ": cannot open: " + std::strerror(errno));
  // elf_end runs when this goes out of scope, including when a check throws.
  std::unique_ptr<Elf, int (*)(Elf*)> elf(elf_begin(fd.get(), ELF_C_READ, nullptr), elf_end);
  // A file that starts with the ELF magic but that libelf cannot take is reported as truncated.
  // Any other such file is not an ELF file at all.
  if (!elf || elf_kind(elf.get()) != ELF_K_ELF) {
    unsigned char magic[SELFMAG] = {};
    if (::pread(fd.get(), magic, SELFMAG, 0) == SELFMAG && std::memcmp(magic, ELFMAG, SELFMAG) == 0)
      throw damaged(path, "truncated: no whole ELF header");
    throw ModuleError(path.string() + ": not a gauge module: not an ELF file");
  }
  // The structure checks run before any section is looked up, so a damaged file fails here with
  // its own reason.
  ElfCheck(path, elf.get()).run();
  std::size_t names_index = 0;
  // Section names live in the section-name string table; elf_strptr below needs its index.
  if (elf_getshdrstrndx(elf.get(), &names_index) != 0) throw ModuleError(path.string() + ": no section names");
  for (Elf_Scn* section = elf_nextscn(elf.get(), nullptr); section; section = elf_nextscn(elf.get(), section)) {
    GElf_Shdr header;
    if (!gelf_getshdr(section, &header)) continue;
    const char* name = elf_strptr(elf.get(), names_index, header.sh_name);
    // The first section with the resource name is the one used.
    if (!name || std::strcmp(name, kResourceSection) != 0) continue;
    Elf_Data* data = elf_getdata(section, nullptr);
    // A resource section with no data, such as a NOBITS one, counts as having no resources.
    if (!data || !data->d_buf) return {};
    const auto* bytes = static_cast<const unsigned char*>(data->d_buf);
    return {bytes, bytes + data->d_size};
  }
  return {};
}

}  // namespace

// Index rows: type, id, language, offset from the section start, size.
std::map<ResourceKey, std::vector<unsigned char>> parse_resources(const std::filesystem::path& path,
                                                                  const std::vector<unsigned char>& section) {
  // The whole map is built before it is returned, so any bad row throws and no resources are kept.
  std::map<ResourceKey, std::vector<unsigned char>> resources;
  if (section.empty()) return resources;
  // The header is the 8-byte magic and two 32-bit words, 16 bytes in all. The word at offset 8
  // (the format number) is not read; the row count is at 12.
  constexpr std::size_t kHeader = sizeof kResourceMagic + 8;
  // Each row is five 32-bit words: type, id, language, offset and size.
  constexpr std::size_t kRow = 20;
  const auto bad = [&](const std::string& what) {
    return ModuleError(path.string() + ": resource section " + kResourceSection + " " + what);
  };
  if (section.size() < kHeader || std::memcmp(section.data(), kResourceMagic, sizeof kResourceMagic) != 0)
    throw bad("has no valid header");
  const std::uint32_t count = read_u32(section.data() + 12);
  // The row count must fit in what follows the header, with no multiplication that could overflow.
  // Example: a 56-byte section can hold (56 - 16) / 20 = 2 rows.
  if (count > (section.size() - kHeader) / kRow) throw bad("index runs past its end");
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* row = section.data() + kHeader + i * kRow;
    const std::uint32_t offset = read_u32(row + 12);
    const std::uint32_t size = read_u32(row + 16);
    // Checked without adding offset and size, so a large size cannot wrap. Example: a 100-byte
    // section with offset 90 and size 20 fails, since 20 > 10.
    if (offset > section.size() || size > section.size() - offset)
      throw bad("entry " + std::to_string(i) + " lies outside the section");
    // Rows with the same type, id and language keep only the last row's bytes.
    resources[{read_u32(row), read_u32(row + 4), read_u32(row + 8)}] =
        std::vector<unsigned char>(section.begin() + offset, section.begin() + offset + size);
  }
  return resources;
}

// Runs every check that loading makes, including the probe, without loading the module in this
// process. The parsed resources are thrown away; only the errors matter.
void check_module_file(const std::filesystem::path& path) {
  if (const auto problem = input_file_problem(path)) throw ModuleError(path.string() + ": " + *problem);
  parse_resources(path, read_resource_section(path));
  probe_load(path);
}

namespace {

class PosixModuleLibrary final : public ModuleLibrary {
 public:
  // The file checks, the structure and resource parse, and the probe all run before dlopen, so a
  // file they reject never reaches the loader in this process.
  explicit PosixModuleLibrary(std::filesystem::path path) : ModuleLibrary(std::move(path)) {
    if (const auto problem = input_file_problem(path_)) throw ModuleError(path_.string() + ": " + *problem);
    resources_ = parse_resources(path_, read_resource_section(path_));
    probe_load(path_);
    // RTLD_NOW resolves every symbol here, so a missing dependency fails now rather than at a
    // later call. RTLD_LOCAL keeps the module's symbols from resolving references in libraries
    // loaded later.
    handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw ModuleError(path_.string() + ": cannot load: " + ::dlerror());
    // dlopen of a file already loaded returns the same handle with its count raised, so two
    // libraries for one path share this identity.
    identity_ = handle_;
    // symbol() throws if a record is missing. The destructor does not run for a constructor that
    // throws, so symbol() closes the handle itself first.
    import_table_ = static_cast<IMPORT_TABLE*>(symbol("ImportTable"));
    linkage_ = static_cast<LINKAGE_HEAD*>(symbol("Linkage"));
    collect_ranges();
  }

  ~PosixModuleLibrary() override {
    if (handle_) ::dlclose(handle_);
  }

  // Looks up the bytes parsed at construction and returns a copy. The file is not read again.
  std::optional<std::vector<unsigned char>> resource(std::uint32_t type, std::uint32_t id,
                                                     std::uint32_t language) const override {
    const auto found = resources_.find({type, id, language});
    if (found == resources_.end()) return std::nullopt;
    return found->second;
  }

  // True when the whole range [address, address + size) lies inside one loaded segment, tested
  // without adding address and size. With no ranges collected it is always false.
  bool contains(const void* address, std::size_t size) const override {
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    for (const Range& range : ranges_) {
      if (begin >= range.begin && begin <= range.end && size <= range.end - begin) return true;
    }
    return false;
  }

 private:
  void* symbol(const char* name) {
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (!address) {
      const std::string reason = path_.string() + ": not a gauge module: it does not export " + name;
      ::dlclose(handle_);
      handle_ = nullptr;
      throw ModuleError(reason);
    }
    return address;
  }

  // The loaded segments of this library, found through the symbol it exports.
  void collect_ranges() {
    Dl_info info{};
    // dladdr on the exported Linkage record gives the base this library was mapped at. Without it
    // no ranges are collected.
    if (!::dladdr(linkage_, &info) || !info.dli_fbase) return;
    base_address_ = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    struct Search {
      const void* base;
      std::vector<Range>* ranges;
    } search{info.dli_fbase, &ranges_};
    ::dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void* data) {
          auto* wanted = static_cast<Search*>(data);
          bool match = false;
          for (int i = 0; i < object->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = object->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD) continue;
            const std::uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
            // The object is the one whose loadable segment at file offset 0 starts at that base.
            if (segment.p_offset == 0 && reinterpret_cast<const void*>(begin) == wanted->base) match = true;
          }
          if (!match) return 0;
          for (int i = 0; i < object->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = object->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD) continue;
            const std::uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
            // Every loadable segment of the matched object is kept, covering its memory size,
            // zero-filled tail included.
            wanted->ranges->push_back({begin, begin + segment.p_memsz});
          }
          // Returning 1 stops the iteration at the first match.
          return 1;
        },
        &search);
  }

  void* handle_ = nullptr;
  std::map<ResourceKey, std::vector<unsigned char>> resources_;
  std::vector<Range> ranges_;
};

}  // namespace

// All loading happens in the constructor, so every failure reaches the caller as a ModuleError.
std::unique_ptr<ModuleLibrary> ModuleLibrary::open(const std::filesystem::path& path) {
  return std::make_unique<PosixModuleLibrary>(path);
}

}  // namespace panelhost
