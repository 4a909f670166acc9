/*
 * Reads the art manifest and the committed bitmaps it lists, and measures brightness and lean for
 * the art checks. The manifest is read once, on the first `load`. Each bitmap is decoded on its
 * first request and kept in a map for the rest of the run. So every call for the same module and
 * id returns the same reference, which stays valid because std::map never moves its elements on
 * insert.
 */
#include "tests/art/art_support.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace art_checks {

std::string resources_dir() { return ART_RESOURCES_DIR; }

// The header must match exactly, and each later line splits on commas into six fields. std::stoi
// throws on an empty or non-numeric field, so a blank line, even a trailing one, makes the whole
// read throw.
std::vector<ManifestRow> read_manifest(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<ManifestRow> rows;
  std::string line;
  std::getline(in, line);
  if (line != "module,id,file,width,height,bits") throw std::runtime_error("bad manifest header: " + line);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    ManifestRow row;
    std::string id, w, h, bits;
    std::getline(fields, row.module, ',');
    std::getline(fields, id, ',');
    std::getline(fields, row.file, ',');
    std::getline(fields, w, ',');
    std::getline(fields, h, ',');
    std::getline(fields, bits, ',');
    row.id = std::stoi(id);
    row.width = std::stoi(w);
    row.height = std::stoi(h);
    row.bits = std::stoi(bits);
    rows.push_back(row);
  }
  return rows;
}

namespace {

// A hit in the cache skips the manifest scan. A miss decodes the first matching row's file, and a
// pair the manifest lacks throws.
const BmpFile& load(const std::string& module, int id) {
  static std::map<std::pair<std::string, int>, BmpFile> cache;
  static const std::vector<ManifestRow> manifest = read_manifest(resources_dir() + "/bitmaps.csv");
  const auto key = std::make_pair(module, id);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  for (const ManifestRow& row : manifest)
    if (row.module == module && row.id == id)
      return cache.emplace(key, read_bmp(resources_dir() + "/" + row.file)).first->second;
  throw std::runtime_error("no bitmap " + std::to_string(id) + " in " + module);
}

}  // namespace

const BmpFile& vt(int id) { return load("Velmar_Tavrin", id); }
const BmpFile& quadrant(int id) { return load("quadrant", id); }

// The weights sum to 1000, so white gives 255 and every result stays within 0..255, truncated. For
// example (200, 10, 10) gives 66810 / 1000 = 66.
int luma(artgen::Rgb c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }
bool is_black(artgen::Rgb c) { return c == artgen::kTransparent; }

// Averages the offsets of the counted pixels' centres (x + 0.5, y + 0.5) from (cx, cy). Since y
// grows downward, atan2 turns clockwise. For example, the only bright pixel at (10, 5) seen from
// (5.5, 5.5) gives offset (5, 0): 0 degrees at distance 5.
Lean lean(const artgen::Image& image, double cx, double cy, int min_luma) {
  double sx = 0.0;
  double sy = 0.0;
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (!is_black(image.at(x, y)) && luma(image.at(x, y)) >= min_luma) {
        sx += x + 0.5 - cx;
        sy += y + 0.5 - cy;
        ++n;
      }
  // No pixel bright enough gives no direction and no distance rather than a division by zero.
  if (n == 0) return {0.0, 0.0};
  sx /= n;
  sy /= n;
  return {std::atan2(sy, sx) * 180.0 / 3.14159265358979323846, std::hypot(sx, sy)};
}

}  // namespace art_checks
