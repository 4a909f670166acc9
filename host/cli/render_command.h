// `panelhost render`: one picture of a panel or of one gauge at the values
// given on the command line, as PNG.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace panelhost::panel {

struct RenderOptions {
  std::filesystem::path modules_dir;
  std::optional<std::string> layout_file;  // default: the built-in layout
  std::optional<std::string> gauge;        // MODULE!GAUGE NAME: that gauge alone
  std::vector<std::string> sets;           // ID=VALUE, a 64-bit float
  std::vector<std::string> set_ints;       // ID=VALUE, integer-coded
  std::vector<std::string> failures;       // KEY: a failure in force (decimal or 0x hex)
  std::size_t updates = 1;
  std::int32_t zoom = 1;  // the single gauge or the whole layout, 1 to 8 times
  std::optional<std::uint32_t> window;  // draw the layout's [WindowNN] alone, shown
  std::vector<std::uint32_t> open;      // window idents drawn open, whatever their visible flag
  bool hotspots = false;
  bool print_layout = false;  // print the layout instead of drawing
  std::filesystem::path out;  // default: out/panel.png, or out/GAUGE NAME.png
};

// Throws on bad input (with the file and line, or the option, named).
// Warnings (a float given to an integer-coded variable, a failure key no
// gauge of the panel names) go to `warnings`.
int run_render(const RenderOptions& options, std::ostream& out, std::ostream& warnings);

}  // namespace panelhost::panel
