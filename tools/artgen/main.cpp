// artgen: draws every bitmap of both gauge modules and writes them, with the
// manifest resources/bitmaps.csv that the module builds read, and a contact
// sheet of them all.
//
//   artgen [--out DIR] [--contact-sheet FILE.png] [--scale N]
//
// DIR defaults to ./resources, the sheet to ./out/contact_sheet.png.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artgen/bmp.h"
#include "tools/artgen/catalogue.h"
#include "tools/artgen/contact_sheet.h"

namespace {

// Each default path is relative to the working directory; `scale` is used only for the contact
// sheet.
struct Options {
  std::string out = "resources";
  std::string contact_sheet = "out/contact_sheet.png";
  int scale = 1;
};

// Walks argv once and handles flags in any order, so a repeated flag keeps its last value; an
// unknown flag, a missing value or a non-numeric scale from `std::stoi` throws, and `main` reports
// it.
Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances `i` past the value it consumes, so the loop never reads that value as a flag.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--out") options.out = value();
    else if (arg == "--contact-sheet") options.contact_sheet = value();
    else if (arg == "--scale") options.scale = std::stoi(value());
    else throw std::invalid_argument("unknown argument " + arg);
  }
  // Checked after the loop, so `--scale 0` fails wherever it appears.
  if (options.scale < 1 || options.scale > 8) throw std::invalid_argument("--scale is 1 to 8");
  return options;
}

void run(const Options& options) {
  namespace fs = std::filesystem;
  const artgen::Catalogue all = artgen::catalogue();
  const std::vector<artgen::Bitmap>& bitmaps = all.bitmaps;

  // Pictures that several bitmaps share are drawn once.
  std::map<std::tuple<artgen::Painter, int, int>, artgen::Image> drawn;
  // Holds pointers into `bitmaps` and into `drawn`; inserting into a `std::map` moves no existing
  // node, so each `&image` stays valid.
  std::vector<artgen::Drawn> sheet;
  std::string manifest = "module,id,file,width,height,bits\n";
  for (const artgen::Bitmap& b : bitmaps) {
    // Keyed by painter and size: two entries with the same painter at 208x64, such as both
    // engines' ignition strips, are painted once; the same painter at another size is painted
    // again.
    auto key = std::make_tuple(b.paint, b.width, b.height);
    auto it = drawn.find(key);
    if (it == drawn.end()) it = drawn.emplace(key, b.paint(b.width, b.height)).first;
    const artgen::Image& image = it->second;
    if (image.width() != b.width || image.height() != b.height)
      throw std::logic_error("painter drew the wrong size for " + artgen::file_name(b));

    const std::string file = artgen::file_name(b);
    const fs::path path = fs::path(options.out) / file;
    // Creates the directory of each file, in case `file_name` returns a nested path.
    fs::create_directories(path.parent_path());
    artgen::write_file(path.string(), artgen::encode_bmp(image, b.bits));
    manifest += std::string(artgen::module_name(b.module)) + "," + std::to_string(b.id) + "," + file + "," +
                std::to_string(b.width) + "," + std::to_string(b.height) + "," + std::to_string(b.bits) + "\n";
    sheet.push_back({&b, &image});
  }
  // Written only after every bitmap has succeeded, so a failure leaves no manifest.
  const fs::path manifest_path = fs::path(options.out) / "bitmaps.csv";
  artgen::write_file(manifest_path.string(), std::vector<std::uint8_t>(manifest.begin(), manifest.end()));

  // An empty `--contact-sheet` value skips the sheet.
  if (!options.contact_sheet.empty()) {
    const fs::path sheet_path(options.contact_sheet);
    // A bare file name has no parent, and nothing needs creating for it.
    if (sheet_path.has_parent_path()) fs::create_directories(sheet_path.parent_path());
    artgen::write_contact_sheet(sheet, sheet_path.string(), options.scale);
  }
  std::printf("artgen: %zu bitmaps in %s\n", bitmaps.size(), options.out.c_str());
}

}  // namespace

// Exits 1 with the message on any `std::exception`, from parsing or drawing.
int main(int argc, char** argv) {
  try {
    run(parse(argc, argv));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
}
