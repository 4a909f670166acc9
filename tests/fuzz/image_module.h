// A loaded module's image copied into a buffer, standing for the module as a
// loaded library: its loadable segments at their offsets (the gaps between
// them poisoned, so AddressSanitizer reports any read there), its pointers
// moved to the copy, and ModuleLibrary's view of it (records, `contains`).
// The record checks walk a copy the fuzzer damages freely, without a dynamic
// loader in the way; the bytes between runs are restored from the original.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "host/module_library.h"

namespace fuzz {

class ImageModule final : public panelhost::ModuleLibrary {
 public:
  // Copies the image of `loaded` (a module loaded by the platform layer).
  explicit ImageModule(const panelhost::ModuleLibrary& loaded);
  ~ImageModule() override;
  ImageModule(const ImageModule&) = delete;
  ImageModule& operator=(const ImageModule&) = delete;

  std::optional<std::vector<unsigned char>> resource(std::uint32_t, std::uint32_t, std::uint32_t) const override {
    return std::nullopt;
  }
  bool contains(const void* address, std::size_t size) const override;

  // The writable bytes (where the records live), as offsets into the image.
  struct Span {
    std::size_t offset;
    std::size_t size;
  };
  const std::vector<Span>& writable() const { return writable_; }
  std::size_t writable_size() const;
  // The image offset of the n-th writable byte (n below writable_size()).
  std::size_t writable_offset(std::size_t n) const;

  unsigned char* image() const { return image_; }
  std::size_t image_size() const { return size_; }

  // Puts every writable byte back as it was copied.
  void restore();

 private:
  unsigned char* image_ = nullptr;
  std::size_t size_ = 0;
  std::vector<Span> loaded_;  // every loadable segment
  std::vector<Span> writable_;
  std::vector<unsigned char> original_;  // the writable bytes, in order
};

}  // namespace fuzz
