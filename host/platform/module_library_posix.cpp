// Loading a gauge module on Linux: dlopen, the two records by dlsym, and the
// resources from the module's ".gauge_resources" section, read with libelf
// from the file that was loaded.
//
// The dynamic loader trusts the file it maps: a module cut short or with
// damaged headers makes it fault inside dlopen. So before loading, the file
// is checked as far as it can be (its headers, every loadable segment and
// section inside the file, the dynamic entries and relocations pointing into
// the loaded segments), and then loaded once in a child process, so that a
// loader that still dies on it takes only the child down. Either way the
// user reads "FILE: damaged module: WHAT".
#include <dlfcn.h>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "input_files.h"
#include "module_library.h"
#include "platform/elf_resources.h"

namespace panelhost {
namespace {

constexpr char kResourceSection[] = ".gauge_resources";
constexpr char kResourceMagic[8] = {'G', 'A', 'U', 'G', 'E', 'R', 'E', 'S'};

struct Range {
  std::uintptr_t begin;
  std::uintptr_t end;
};

std::uint32_t read_u32(const unsigned char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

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

ModuleError damaged(const std::filesystem::path& path, const std::string& what) {
  return ModuleError(fmt::format("{}: damaged module: {}", path.string(), what));
}

// The checks on the file's structure, on its bytes as libelf reads them.
class ElfCheck {
 public:
  ElfCheck(const std::filesystem::path& path, Elf* elf) : path_(path), elf_(elf) {
    const char* bytes = elf_rawfile(elf, &size_);
    bytes_ = reinterpret_cast<const unsigned char*>(bytes);
  }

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
  void inside_file(std::uint64_t offset, std::uint64_t size, const std::string& what) const {
    if (offset > size_ || size > size_ - offset)
      throw damaged(path_, fmt::format("truncated: {} (file bytes {:#x} to {:#x}) runs past the end of the file ({:#x} "
                                       "bytes)",
                                       what, offset, offset + size, size_));
  }

  void check_program_headers(const GElf_Ehdr& header) {
    if (header.e_phentsize != sizeof(Elf64_Phdr)) throw damaged(path_, "program header entries of a foreign size");
    inside_file(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), "the program header table");
    std::uint64_t last_end = 0;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
      GElf_Phdr segment;
      if (!gelf_getphdr(elf_, static_cast<int>(i), &segment))
        throw damaged(path_, fmt::format("program header {} cannot be read", i));
      if (segment.p_type == PT_DYNAMIC) dynamic_ = segment;
      if (segment.p_type != PT_LOAD) continue;
      const std::string what = fmt::format("loadable segment {}", loads_.size());
      inside_file(segment.p_offset, segment.p_filesz, what);
      if (segment.p_filesz > segment.p_memsz) throw damaged(path_, what + " holds more file bytes than memory");
      if (segment.p_memsz > kMaxImage || segment.p_vaddr > kMaxImage - segment.p_memsz)
        throw damaged(path_, fmt::format("{} lies beyond the first {} MiB", what, kMaxImage >> 20));
      const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
      if (segment.p_align < page || (segment.p_align & (segment.p_align - 1)) != 0 ||
          segment.p_offset % segment.p_align != segment.p_vaddr % segment.p_align)
        throw damaged(path_, fmt::format("{}: file offset {:#x} and address {:#x} disagree for alignment {:#x}", what,
                                         segment.p_offset, segment.p_vaddr, segment.p_align));
      if (segment.p_vaddr < last_end) throw damaged(path_, what + " overlaps or precedes the one before");
      last_end = segment.p_vaddr + segment.p_memsz;
      loads_.push_back(segment);
    }
    if (loads_.empty()) throw damaged(path_, "no loadable segment");
    if (!dynamic_) throw damaged(path_, "no dynamic segment");
  }

  void check_sections(const GElf_Ehdr& header) {
    if (header.e_shoff == 0) return;
    if (header.e_shentsize != sizeof(Elf64_Shdr)) throw damaged(path_, "section header entries of a foreign size");
    std::size_t count = header.e_shnum;
    if (count == 0 && elf_getshdrnum(elf_, &count) != 0) throw damaged(path_, "the section count cannot be read");
    inside_file(header.e_shoff, std::uint64_t{count} * sizeof(Elf64_Shdr), "the section header table");
    std::size_t index = 0;
    for (Elf_Scn* section = elf_nextscn(elf_, nullptr); section; section = elf_nextscn(elf_, section)) {
      GElf_Shdr shdr;
      ++index;
      if (!gelf_getshdr(section, &shdr)) throw damaged(path_, fmt::format("section {} cannot be read", index));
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
    const GElf_Phdr* segment = segment_holding(address, size, &GElf_Phdr::p_filesz);
    if (!segment) return std::nullopt;
    return segment->p_offset + (address - segment->p_vaddr);
  }

  bool loaded(std::uint64_t address, std::uint64_t size) const {
    return segment_holding(address, size, &GElf_Phdr::p_memsz) != nullptr;
  }

  template <typename T>
  T read(std::uint64_t offset) const {
    T value;
    std::memcpy(&value, bytes_ + offset, sizeof value);
    return value;
  }

  // The dynamic entries as the loader reads them: from the loaded image.
  void check_dynamic() {
    const auto at = file_offset(dynamic_->p_vaddr, dynamic_->p_memsz);
    if (!at) throw damaged(path_, "the dynamic segment lies outside the loadable segments' file bytes");
    std::map<std::int64_t, std::uint64_t> entries;
    bool ended = false;
    for (std::uint64_t i = 0; i + sizeof(Elf64_Dyn) <= dynamic_->p_memsz; i += sizeof(Elf64_Dyn)) {
      const auto entry = read<Elf64_Dyn>(*at + i);
      if (entry.d_tag == DT_NULL) {
        ended = true;
        break;
      }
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
      const std::uint64_t length = table.size_tag != DT_NULL && size != entries.end() ? size->second : 1;
      if (!file_offset(found->second, length))
        throw damaged(path_, fmt::format("dynamic entry {} ({:#x}, {:#x} bytes) points outside the loaded segments",
                                         table.name, found->second, length));
    }
    if (!entries.contains(DT_STRTAB) || !entries.contains(DT_SYMTAB) || !entries.contains(DT_STRSZ))
      throw damaged(path_, "the dynamic section lacks its symbol or string table");
    for (const std::uint64_t name : strings_)
      if (name >= entries[DT_STRSZ])
        throw damaged(path_, fmt::format("a dynamic entry names string {:#x}, past the string table", name));
    if (entries.contains(DT_REL)) throw damaged(path_, "REL relocations, which this machine does not use");
    if (entries.contains(DT_SYMENT) && entries[DT_SYMENT] != sizeof(Elf64_Sym))
      throw damaged(path_, "symbol entries of a foreign size");
    for (const auto& [tag, size_tag, name] : {std::tuple{DT_RELA, DT_RELASZ, "DT_RELA"}, std::tuple{DT_JMPREL, DT_PLTRELSZ, "DT_JMPREL"}}) {
      if (!entries.contains(tag)) continue;
      const auto start = file_offset(entries[tag], entries[size_tag]);
      if (!start) throw damaged(path_, fmt::format("{} lies outside the loaded segments", name));
      for (std::uint64_t i = 0; i + sizeof(Elf64_Rela) <= entries[size_tag]; i += sizeof(Elf64_Rela)) {
        const auto relocation = read<Elf64_Rela>(*start + i);
        if (!loaded(relocation.r_offset, sizeof(std::uint64_t)))
          throw damaged(path_, fmt::format("{} relocation {} writes to {:#x}, outside the loaded segments", name,
                                           i / sizeof(Elf64_Rela), relocation.r_offset));
      }
    }
  }

  static constexpr std::uint64_t kMaxImage = std::uint64_t{1} << 30;
  const std::filesystem::path& path_;
  Elf* elf_;
  const unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::vector<GElf_Phdr> loads_;
  std::optional<GElf_Phdr> dynamic_;
  std::vector<std::uint64_t> strings_;
};

// Loads the module in a child process and reports how the loader died on
// it, if it did; a module it merely refuses is left to the real load.
void probe_load(const std::filesystem::path& path) {
  constexpr unsigned kSeconds = 20;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return;  // no probe; the checks on the file have run
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGALRM}) std::signal(signal, SIG_DFL);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::alarm(kSeconds);
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::_exit(handle ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) <= 1) return;  // loaded, or refused with a message of its own
  if (WIFEXITED(status))
    throw damaged(path, fmt::format("the dynamic loader gives up on it (exit status {})", WEXITSTATUS(status)));
  if (!WIFSIGNALED(status)) return;
  const int signal = WTERMSIG(status);
  if (signal == SIGALRM) throw damaged(path, fmt::format("loading it did not finish within {} seconds", kSeconds));
  const char* name = sigabbrev_np(signal);
  throw damaged(path, fmt::format("the dynamic loader crashes on it (SIG{})", name ? name : std::to_string(signal)));
}

// The resource section's bytes, or empty if the file has none.
std::vector<unsigned char> read_resource_section(const std::filesystem::path& path) {
  if (elf_version(EV_CURRENT) == EV_NONE) throw ModuleError(path.string() + ": libelf is unusable");
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throw ModuleError(path.string() + ": cannot open: " + std::strerror(errno));
  std::unique_ptr<Elf, int (*)(Elf*)> elf(elf_begin(fd.get(), ELF_C_READ, nullptr), elf_end);
  if (!elf || elf_kind(elf.get()) != ELF_K_ELF) {
    unsigned char magic[SELFMAG] = {};
    if (::pread(fd.get(), magic, SELFMAG, 0) == SELFMAG && std::memcmp(magic, ELFMAG, SELFMAG) == 0)
      throw damaged(path, "truncated: no whole ELF header");
    throw ModuleError(path.string() + ": not a gauge module: not an ELF file");
  }
  ElfCheck(path, elf.get()).run();
  std::size_t names_index = 0;
  if (elf_getshdrstrndx(elf.get(), &names_index) != 0) throw ModuleError(path.string() + ": no section names");
  for (Elf_Scn* section = elf_nextscn(elf.get(), nullptr); section; section = elf_nextscn(elf.get(), section)) {
    GElf_Shdr header;
    if (!gelf_getshdr(section, &header)) continue;
    const char* name = elf_strptr(elf.get(), names_index, header.sh_name);
    if (!name || std::strcmp(name, kResourceSection) != 0) continue;
    Elf_Data* data = elf_getdata(section, nullptr);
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
  std::map<ResourceKey, std::vector<unsigned char>> resources;
  if (section.empty()) return resources;
  constexpr std::size_t kHeader = sizeof kResourceMagic + 8;
  constexpr std::size_t kRow = 20;
  const auto bad = [&](const std::string& what) {
    return ModuleError(path.string() + ": resource section " + kResourceSection + " " + what);
  };
  if (section.size() < kHeader || std::memcmp(section.data(), kResourceMagic, sizeof kResourceMagic) != 0)
    throw bad("has no valid header");
  const std::uint32_t count = read_u32(section.data() + 12);
  if (count > (section.size() - kHeader) / kRow) throw bad("index runs past its end");
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* row = section.data() + kHeader + i * kRow;
    const std::uint32_t offset = read_u32(row + 12);
    const std::uint32_t size = read_u32(row + 16);
    if (offset > section.size() || size > section.size() - offset)
      throw bad("entry " + std::to_string(i) + " lies outside the section");
    resources[{read_u32(row), read_u32(row + 4), read_u32(row + 8)}] =
        std::vector<unsigned char>(section.begin() + offset, section.begin() + offset + size);
  }
  return resources;
}

namespace {

class PosixModuleLibrary final : public ModuleLibrary {
 public:
  explicit PosixModuleLibrary(std::filesystem::path path) : ModuleLibrary(std::move(path)) {
    if (const auto problem = input_file_problem(path_)) throw ModuleError(path_.string() + ": " + *problem);
    resources_ = parse_resources(path_, read_resource_section(path_));
    probe_load(path_);
    handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw ModuleError(path_.string() + ": cannot load: " + ::dlerror());
    import_table_ = static_cast<IMPORT_TABLE*>(symbol("ImportTable"));
    linkage_ = static_cast<LINKAGE_HEAD*>(symbol("Linkage"));
    collect_ranges();
  }

  ~PosixModuleLibrary() override {
    if (handle_) ::dlclose(handle_);
  }

  std::optional<std::vector<unsigned char>> resource(std::uint32_t type, std::uint32_t id,
                                                     std::uint32_t language) const override {
    const auto found = resources_.find({type, id, language});
    if (found == resources_.end()) return std::nullopt;
    return found->second;
  }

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
            if (segment.p_offset == 0 && reinterpret_cast<const void*>(begin) == wanted->base) match = true;
          }
          if (!match) return 0;
          for (int i = 0; i < object->dlpi_phnum; ++i) {
            const ElfW(Phdr)& segment = object->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD) continue;
            const std::uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
            wanted->ranges->push_back({begin, begin + segment.p_memsz});
          }
          return 1;
        },
        &search);
  }

  void* handle_ = nullptr;
  std::map<ResourceKey, std::vector<unsigned char>> resources_;
  std::vector<Range> ranges_;
};

}  // namespace

std::unique_ptr<ModuleLibrary> ModuleLibrary::open(const std::filesystem::path& path) {
  return std::make_unique<PosixModuleLibrary>(path);
}

}  // namespace panelhost
