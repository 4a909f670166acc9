/*
 * Copies the loadable segments of a loaded module into one heap buffer at their offsets from the
 * load base, so its records can be damaged and walked away from the live library. `segments_at`
 * finds the segments through `dl_iterate_phdr`. The constructor sizes and poisons the buffer,
 * copies each segment, rebases pointer words and snapshots the writable bytes. `contains` checks
 * ranges against the copied segments, `writable_offset` maps a flat index over the writable spans
 * to an image offset, and `restore` writes the snapshot back before the next run.
 */
#include "tests/fuzz/image_module.h"

#include <link.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace fuzz {
namespace {

struct Segment {
  std::uintptr_t begin;
  std::size_t size;
  bool writable;
};

// The loadable segments of the library loaded at `base`.
std::vector<Segment> segments_at(std::uintptr_t base) {
  struct Search {
    std::uintptr_t base;
    std::vector<Segment> found;
  } search{base, {}};
  ::dl_iterate_phdr(
      [](dl_phdr_info* object, std::size_t, void* data) {
        auto* wanted = static_cast<Search*>(data);
        // Objects are matched by load address; returning 1 stops the walk once the module's own
        // headers are read.
        if (object->dlpi_addr != wanted->base) return 0;
        for (int i = 0; i < object->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = object->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          wanted->found.push_back(
              {object->dlpi_addr + segment.p_vaddr, segment.p_memsz, (segment.p_flags & PF_W) != 0});
        }
        return 1;
      },
      &search);
  return search.found;
}

// The segment's bytes as loaded. A module built with AddressSanitizer keeps
// poisoned red zones between its globals: copied byte by byte, unchecked.
__attribute__((no_sanitize("address"))) void copy_loaded(unsigned char* to, const unsigned char* from,
                                                       std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
}

}  // namespace

ImageModule::ImageModule(const panelhost::ModuleLibrary& loaded) : panelhost::ModuleLibrary(loaded.path()) {
  const std::uintptr_t base = loaded.base_address();
  const std::vector<Segment> segments = segments_at(base);
  if (segments.empty()) throw std::runtime_error(loaded.path().string() + ": no loaded segments found");
  // The buffer reaches the farthest segment end from the base, so every segment fits at its own
  // offset.
  for (const Segment& segment : segments) size_ = std::max(size_, segment.begin - base + segment.size);
  image_ = new unsigned char[size_]();
  ASAN_POISON_MEMORY_REGION(image_, size_);
  for (const Segment& segment : segments) {
    const std::size_t offset = segment.begin - base;
    ASAN_UNPOISON_MEMORY_REGION(image_ + offset, segment.size);
    copy_loaded(image_ + offset, reinterpret_cast<const unsigned char*>(segment.begin), segment.size);
    loaded_.push_back({offset, segment.size});
    if (segment.writable) writable_.push_back({offset, segment.size});
  }
  // Pointers into the loaded image, wherever the records keep them, move to
  // the copy: every aligned word of the writable segments that holds one.
  const auto copy = reinterpret_cast<std::uintptr_t>(image_);
  for (const Span& span : writable_) {
    // Starts at the first 8-aligned offset in the span (13 becomes 16) and stops before a word
    // would cross the span's end.
    for (std::size_t at = (span.offset + 7) / 8 * 8; at + 8 <= span.offset + span.size; at += 8) {
      std::uintptr_t word;
      std::memcpy(&word, image_ + at, sizeof word);
      // Any word whose value falls inside the loaded image counts as a pointer and is moved by the
      // same distance into the copy.
      if (word < base || word >= base + size_) continue;
      word = word - base + copy;
      std::memcpy(image_ + at, &word, sizeof word);
    }
  }
  // The snapshot is taken after rebasing, so `restore` brings back pointers that already point
  // into the copy.
  for (const Span& span : writable_) original_.insert(original_.end(), image_ + span.offset, image_ + span.offset + span.size);
  base_address_ = copy;
  // The import table and linkage keep their offsets from the base, now measured from the copy.
  import_table_ = reinterpret_cast<IMPORT_TABLE*>(image_ + (reinterpret_cast<std::uintptr_t>(loaded.import_table()) - base));
  linkage_ = reinterpret_cast<LINKAGE_HEAD*>(image_ + (reinterpret_cast<std::uintptr_t>(loaded.linkage()) - base));
}

ImageModule::~ImageModule() {
  ASAN_UNPOISON_MEMORY_REGION(image_, size_);
  delete[] image_;
}

bool ImageModule::contains(const void* address, std::size_t size) const {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  const auto begin = reinterpret_cast<std::uintptr_t>(image_);
  for (const Span& span : loaded_) {
    const std::uintptr_t start = begin + span.offset;
    // The first test keeps `start + span.size - at` from going negative; with a span of 16, `at =
    // start + 12` passes for size 4 and fails for 5.
    if (at >= start && at <= start + span.size && size <= start + span.size - at) return true;
  }
  return false;
}

std::size_t ImageModule::writable_size() const { return original_.size(); }

std::size_t ImageModule::writable_offset(std::size_t n) const {
  for (const Span& span : writable_) {
    if (n < span.size) return span.offset + n;
    n -= span.size;
  }
  // An n past the last writable byte maps to that last byte.
  return writable_.back().offset + writable_.back().size - 1;
}

void ImageModule::restore() {
  std::size_t from = 0;
  for (const Span& span : writable_) {
    std::memcpy(image_ + span.offset, original_.data() + from, span.size);
    from += span.size;
  }
}

}  // namespace fuzz
