// `panelhost serve`: the live panel at http://ADDRESS:PORT/ until Ctrl-C.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace panelhost::serve {

struct ServeOptions {
  std::filesystem::path modules_dir;
  std::optional<std::string> layout_file;  // default: the built-in layout
  std::string address = "127.0.0.1";       // this machine only, unless asked
  int port = 8018;                         // 0: any free port
};

// Serves until SIGINT or SIGTERM, then stops the updates and the open
// pages' streams and returns 0. Throws when the panel cannot be loaded or
// the port cannot be had.
int run_serve(const ServeOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace panelhost::serve
