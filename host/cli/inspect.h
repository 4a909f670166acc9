// `panelhost inspect`: a module's gauge table and every gauge's elements and
// mouse rows, as JSON for tools and as readable text for people.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/module_library.h"
#include "host/panel/click_trials.h"
#include "host/panel_host.h"

namespace panelhost {

// Version-610 gauges install their own mouse table, so the host installs
// them briefly to see it.
nlohmann::ordered_json inspect_module(PanelHost& host, ModuleLibrary& module);
// With `trials` (by gauge name), each clicked mouse row also says what its
// clicks did when tried.
std::string inspect_text(const nlohmann::ordered_json& report,
                         const std::map<std::string, panel::GaugeTrials>* trials = nullptr);
// What in the report keeps the module from being drawn (a bitmap an element
// names that is missing or unreadable), one line each; empty when none.
std::vector<std::string> inspect_problems(const nlohmann::ordered_json& report);

// Module-relative address of a function, for naming it without symbols.
std::string code_reference(const ModuleLibrary& module, const void* function);

}  // namespace panelhost
