// The built-in cockpit: every gauge of Velmar_Tavrin and quadrant that the
// modules in a folder hold, in a tidy arrangement.
//
// The aircraft's windows (gauges/cockpit.h) become the layout's windows:
// [Window00] the main panel, then one window for each console, with its
// title, its ident (the window id its icon toggles) and visible=0, so it
// opens at its icon's first click. Each window's groups become blocks,
// each filled row by row in the group's order with the gauges that exist,
// at their own size: the groups with a width side by side at the top, as
// many 128-pixel dials wide as the group says, the others across the bottom.
// A window is as large as what it holds. The main panel keeps a console bay
// as wide as the widest console and as tall as the tallest: the free corner
// right of the last row of its rightmost instrument block, from that row's
// top (the panel grows to make it large enough). Every console opens there,
// at the bay's edge or middle the cockpit names, so it covers nothing of the
// main panel; the bottom row (icons, handle) runs left of the bay, on the
// panel's bottom edge, or under everything where it does not fit there.
//
// A block with no gauge takes no room, so the panel stays compact while the
// modules grow; a console with nothing in it is left out, and one whose
// icon is missing (it could never open) gives its gauges to the main
// panel's bottom row. The result is an ordinary layout: `layout_text`
// prints it as a file to start a panel of one's own from.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/panel/layout.h"
#include "host/panel_host.h"

namespace panelhost::panel {

// Loads the modules found in `modules_dir` into `host` to read their gauge
// names and background sizes. Throws LayoutError if neither module is there.
Layout default_layout(PanelHost& host, const std::filesystem::path& modules_dir);

// The built-in cockpit's modules that `modules_dir` holds, by name (without
// ".gau"), and what to say when it holds none of them.
std::vector<std::string> default_modules(const std::filesystem::path& modules_dir);
std::string no_default_modules(const std::filesystem::path& modules_dir);

// Background sizes of every gauge of those modules, by "MODULE!GAUGE NAME".
// The modules are loaded into `host` and checked there once: a panel of the
// same host installs their gauges from what these checks found.
std::map<std::string, PIXSIZE> gauge_sizes(PanelHost& host, const std::filesystem::path& modules_dir);

// The arrangement itself, for gauges of these sizes ("MODULE!GAUGE NAME").
Layout arrange_default_layout(const std::map<std::string, PIXSIZE>& sizes);

}  // namespace panelhost::panel
