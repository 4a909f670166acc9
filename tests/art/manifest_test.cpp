// Every bitmap both modules carry: present in the manifest with the size and
// depth the artwork catalogue states, stored as the host expects it, and a
// resource of the built module.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "tests/art/art_support.h"
#include "host/bitmap.h"
#include "tools/artgen/catalogue.h"
#include "tests/support/module_files.h"
#include "host/module_library.h"

namespace art_checks {
namespace {

// Every bitmap the generator draws, with its stated size and depth, in
// manifest order: the catalogue sorts by module, then id.
const std::vector<artgen::Bitmap>& stated() {
  static const std::vector<artgen::Bitmap> bitmaps = artgen::catalogue().bitmaps;
  return bitmaps;
}

constexpr const char* VT = "Velmar_Tavrin";

TEST(Manifest, ListsExactlyTheStatedBitmapsInOrder) {
  const auto rows = read_manifest(resources_dir() + "/bitmaps.csv");
  ASSERT_EQ(rows.size(), stated().size());
  int velmar = 0;
  int stated_velmar = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].file);
    const artgen::Bitmap& e = stated()[i];
    EXPECT_EQ(rows[i].module, artgen::module_name(e.module));
    EXPECT_EQ(rows[i].id, e.id);
    EXPECT_EQ(rows[i].width, e.width);
    EXPECT_EQ(rows[i].height, e.height);
    EXPECT_EQ(rows[i].bits, e.bits);
    velmar += rows[i].module == VT ? 1 : 0;
    stated_velmar += e.module == artgen::Module::velmar_tavrin ? 1 : 0;
  }
  EXPECT_EQ(velmar, stated_velmar);
}

// The modules are built from the manifest: each stated bitmap is a resource
// of its built module, of its stated size and depth.
TEST(Manifest, EveryStatedBitmapIsAResourceOfTheBuiltModule) {
  std::map<std::string, std::unique_ptr<panelhost::ModuleLibrary>> modules;
  for (const artgen::Bitmap& b : stated()) {
    const std::string where = artgen::file_name(b);
    SCOPED_TRACE(where);
    auto& module = modules[artgen::module_name(b.module)];
    if (!module) module = panelhost::ModuleLibrary::open(test_support::module_path(artgen::module_name(b.module)));
    const auto bytes = module->resource(panelhost::kResourceTypeBitmap, static_cast<std::uint32_t>(b.id));
    if (!bytes) {
      ADD_FAILURE() << where << " is not a bitmap resource of " << module->path();
      continue;
    }
    const panelhost::BitmapSize size = panelhost::bitmap_size(*bytes, where);
    EXPECT_EQ(size.width, b.width);
    EXPECT_EQ(size.height, b.height);
    EXPECT_EQ(size.bits, b.bits);
  }
}

TEST(Manifest, FileNamesCarryModuleAndId) {
  for (const ManifestRow& row : read_manifest(resources_dir() + "/bitmaps.csv")) {
    char prefix[32];
    if (row.module == VT)
      std::snprintf(prefix, sizeof prefix, "Velmar_Tavrin/0x%04X_", static_cast<unsigned>(row.id));
    else
      std::snprintf(prefix, sizeof prefix, "quadrant/%d_", row.id);
    EXPECT_EQ(row.file.rfind(prefix, 0), 0u) << row.file;
    EXPECT_EQ(row.file.substr(row.file.size() - 4), ".bmp") << row.file;
  }
}

TEST(Manifest, EveryFileIsAnUncompressedBitmapOfItsSizeAndDepth) {
  for (const ManifestRow& row : read_manifest(resources_dir() + "/bitmaps.csv")) {
    SCOPED_TRACE(row.file);
    const BmpFile f = read_bmp(resources_dir() + "/" + row.file);
    EXPECT_EQ(f.file_size_field, f.actual_size);
    EXPECT_EQ(f.info_size, 40u);
    EXPECT_EQ(f.width, row.width);
    EXPECT_EQ(f.height, row.height);  // positive: rows stored bottom-up
    EXPECT_EQ(f.planes, 1u);
    EXPECT_EQ(f.bits, row.bits);
    EXPECT_EQ(f.compression, 0u);
    const std::uint32_t stride = (static_cast<std::uint32_t>(row.width * row.bits / 8) + 3u) & ~3u;
    if (row.bits == 8) {
      EXPECT_EQ(f.colours_used, 256u);
      EXPECT_EQ(f.palette.size(), 256u);
      EXPECT_EQ(f.pixel_offset, 14u + 40u + 1024u);
    } else {
      EXPECT_EQ(f.colours_used, 0u);
      EXPECT_EQ(f.pixel_offset, 14u + 40u);
    }
    EXPECT_EQ(f.actual_size, f.pixel_offset + stride * static_cast<std::uint32_t>(row.height));
  }
}

TEST(Manifest, NoFileUnderResourcesIsLeftOut) {
  std::set<std::string> listed;
  for (const ManifestRow& row : read_manifest(resources_dir() + "/bitmaps.csv")) listed.insert(row.file);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resources_dir())) {
    if (entry.path().extension() != ".bmp") continue;
    const std::string relative = std::filesystem::relative(entry.path(), resources_dir()).generic_string();
    EXPECT_TRUE(listed.count(relative)) << relative << " is not in the manifest";
  }
}

}  // namespace
}  // namespace art_checks
