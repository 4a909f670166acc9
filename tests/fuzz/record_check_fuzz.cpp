// The record checks over damaged module data: both modules' images, copied
// into memory, take a list of writes (bytes, words, pointers into the image
// or near where they pointed) in the segments where their records live, and
// the checks the host makes before installing a gauge walk them. Every
// damage is either reported as a RecordError naming the module, or leaves
// records the host can read: what the checks accept is walked again here,
// every field the host reads afterwards, inside the image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "host/element_kinds.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/image_module.h"
#include "tests/support/module_files.h"
#include "host/record_check.h"

namespace {

// Runs each fuzz input against one of two module images that stay loaded for the whole run.
// images() opens both modules once and wraps each in an ImageModule. damage() writes up to eight
// values into that image, and check() runs the host's gauge-table, name, element and mouse-table
// checks over it. Whatever the checks accept, read_accepted() reads again, and every record it
// reaches must lie inside the image. A RecordError must begin with the module's path. The entry
// point then calls restore() on the same image.
struct Images {
  std::vector<std::unique_ptr<panelhost::ModuleLibrary>> loaded;
  std::vector<std::unique_ptr<fuzz::ImageModule>> images;
};

Images& images() {
  // The pointer is built on the first call and never deleted, so the libraries stay loaded even
  // while static destructors run at exit.
  static Images* all = [] {
    auto* made = new Images;
    for (const char* name : {"Velmar_Tavrin", "quadrant"}) {
      made->loaded.push_back(panelhost::ModuleLibrary::open(test_support::module_path(name)));
      // Each ImageModule is built from the library that was just pushed, so both vectors keep the
      // same order and each library outlives its image.
      made->images.push_back(std::make_unique<fuzz::ImageModule>(*made->loaded.back()));
    }
    return made;
  }();
  return *all;
}

enum class Write : std::uint8_t { byte, word32, word64, pointer_anywhere, pointer_aligned, pointer_nudged, count };

void damage(fuzz::ImageModule& image, FuzzedDataProvider& input) {
  // The range starts at 1, so every input makes at least one write while bytes remain.
  const std::size_t writes = input.ConsumeIntegralInRange<std::size_t>(1, 8);
  for (std::size_t w = 0; w < writes && input.remaining_bytes() > 0; ++w) {
    const auto kind = static_cast<Write>(input.ConsumeIntegralInRange<int>(0, static_cast<int>(Write::count) - 1));
    const std::size_t at = image.writable_offset(input.ConsumeIntegralInRange<std::size_t>(0, image.writable_size() - 1));
    const auto value = input.ConsumeIntegral<std::uint64_t>();
    unsigned char* target = image.image() + at;
    const std::size_t room = image.image_size() - at;
    // This skips any word that would run past the end of the image, so a 4- or 8-byte write near
    // the end is dropped rather than cut short.
    const auto put = [&](auto word) {
      if (room >= sizeof word) std::memcpy(target, &word, sizeof word);
    };
    const auto start = reinterpret_cast<std::uintptr_t>(image.image());
    switch (kind) {
      case Write::byte: *target = static_cast<unsigned char>(value); break;
      case Write::word32: put(static_cast<std::uint32_t>(value)); break;
      case Write::word64: put(value); break;
      // The result always points inside the image. For example, with an image of 0x4000 bytes and
      // a value of 0x4005, the pointer is start + 5.
      case Write::pointer_anywhere: put(start + value % image.image_size()); break;
      // The offset is rounded down to a multiple of 8. With the same sizes and a value of 0x400D,
      // the offset is 13, which becomes 8.
      case Write::pointer_aligned: put(start + value % image.image_size() / 8 * 8); break;
      case Write::pointer_nudged: {
        std::uintptr_t was = 0;
        if (room >= sizeof was) std::memcpy(&was, target, sizeof was);
        // The low 16 bits are sign-extended, so a stored pointer moves by -32768 to 32767 bytes.
        // For example, 0xFFFE moves it back by 2. With no room, `was` stays 0 and put writes
        // nothing.
        put(was + static_cast<std::uintptr_t>(static_cast<std::int64_t>(static_cast<std::int16_t>(value))));
        break;
      }
      case Write::count: break;
    }
  }
}

// Reads what the host reads of records the checks accepted.
void read_accepted(const fuzz::ImageModule& image, const std::vector<panelhost::ElementNode>& elements,
                   std::span<MOUSERECT> rows) {
  std::uint64_t sum = 0;
  for (const panelhost::ElementNode& node : elements) {
    const ELEMENT_HEADER& element = *node.element;
    fuzz::require(image.contains(&element, sizeof element), "an accepted element lies outside the image");
    sum += element.kind + element.bitmap_id + static_cast<std::uint32_t>(element.position.x) + element.image_flags;
    for (const panelhost::ElementPicture& picture : panelhost::element_pictures(&element)) sum += picture.id;
    for (const MODULE_VAR* var : panelhost::element_variables(&element)) {
      fuzz::require(image.contains(var, sizeof *var), "an accepted variable record lies outside the image");
      sum += var->id;
    }
    if (element.failure_table)
      for (const FAILURE_RECORD& row : panelhost::check_failure_table(image, element.failure_table, "again"))
        sum += row.key + row.action;
  }
  for (const MOUSERECT& row : rows) {
    fuzz::require(image.contains(&row, sizeof row), "an accepted mouse row lies outside the image");
    sum += row.kind + static_cast<std::uint32_t>(row.box_x) + row.mouse_flags;
  }
  // The volatile store keeps the compiler from dropping the reads above.
  volatile std::uint64_t sink = sum;
  (void)sink;
}

void check(fuzz::ImageModule& image) {
  const std::string prefix = image.path().string() + ": ";
  try {
    // Only headers in the table the checks return are walked. Each accepted header must lie inside
    // the image before its name, elements and mouse rows are checked.
    const std::vector<GAUGEHDR*> table = panelhost::check_gauge_table(image);
    for (std::size_t i = 0; i < table.size(); ++i) {
      fuzz::require(image.contains(table[i], sizeof(GAUGEHDR)), "an accepted gauge header lies outside the image");
      const std::string name = panelhost::check_gauge_name(image, table[i], i);
      const std::string where = "gauge " + std::to_string(i);
      const auto elements = panelhost::check_elements(image, table[i], where);
      const auto rows = panelhost::check_mouse_table(image, table[i]->mouse_rect, where);
      read_accepted(image, elements, rows);
    }
  } catch (const panelhost::RecordError& error) {
    fuzz::require(std::string(error.what()).starts_with(prefix), std::string("error without the file: ") + error.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Images& all = images();
  // Index 1 is quadrant and index 0 is Velmar_Tavrin, following the order in images().
  fuzz::ImageModule& image = *all.images[input.ConsumeBool() ? 1 : 0];
  damage(image, input);
  check(image);
  image.restore();
  return 0;
}
