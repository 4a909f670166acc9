// The live server's request handling, without sockets: any sequence of
// requests (method, target, header fields, body) against one live panel,
// kept from input to input as a running server keeps it. Every answer is a
// known status; every refusal is JSON with its reason, and changes nothing;
// only a request naming the server's own Host, from no Origin or its own,
// is ever answered 200; what a 200 carries reads back (JSON, PNG, the
// page); and the panel's state stays whole: paused as the last pause taken
// says, every gauge still placed.
//
// The input is text, requests apart by NUL bytes, each written as on the
// wire but simpler: "METHOD TARGET", header lines "Name: value", a blank
// line, then the body.
#include <arpa/inet.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "gauges/controls/console_icons.h"
#include "tests/fuzz/fuzz_check.h"
#include "host/serve/live_panel.h"
#include "tests/support/module_files.h"
#include "host/serve/request_handler.h"
#include "gauges/velmar_tavrin.h"

namespace {

namespace fs = std::filesystem;
using namespace panelhost::serve;

constexpr int kPort = 8018;

// A small panel, cheap to draw: a console icon on the main window and the
// engine controls in the window it opens.
struct Bench {
  Bench() {
    std::string pattern = (fs::temp_directory_path() / "fuzz-serve-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fuzz::finding("cannot make a folder for the layout");
    folder = pattern;
    namespace icons = velmar_tavrin::console_icons;
    const fs::path layout = folder / "fuzz.cfg";
    std::ofstream(layout) << "[Window00]\nsize_mm=300,300\n"
                          << "gauge00=" << velmar_tavrin::panel_reference(icons::kIcons[2].position) << ", 0, 0\n"
                          << "gauge01=Velmar_Tavrin!Fuel Tank Switch, 60, 0\n"
                          << "[Window01]\nident=" << icons::kIcons[2].window
                          << "\nvisible=0\nwindow_pos=60,40\nsize_mm=170,220\ngauge00=quadrant!Engine Controls, 6, 5\n";
    panel = std::make_unique<LivePanel>(LiveOptions{test_support::program_dir(), layout.string(), 18.0, {}});
    ServerLimits limits;
    limits.events_per_second = 1e12;  // the bucket is the tests'; here every event is taken
    limits.event_burst = 1e12;
    limits.body_bytes = 600;  // small, so the fuzzer reaches it
    handler = std::make_unique<RequestHandler>(*panel, limits);
    handler->set_address(OwnAddress("127.0.0.1", kPort));
    gauges = panel->state()["gauges"].size();
  }

  fs::path folder;
  std::unique_ptr<LivePanel> panel;
  std::unique_ptr<RequestHandler> handler;
  std::size_t gauges = 0;
  bool paused = false;
};

Bench& bench() {
  static Bench instance;
  return instance;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// The rule, stated apart from the handler's code: the server's own names
// (127.0.0.1, localhost, the IPv6 loopback however written) with its port.
bool own_host(std::string_view value) {
  value = trim(value);
  const std::string suffix = ":" + std::to_string(kPort);
  if (value.size() <= suffix.size() || value.substr(value.size() - suffix.size()) != suffix) return false;
  const std::string name = lower(value.substr(0, value.size() - suffix.size()));
  if (name == "localhost" || name == "127.0.0.1") return true;
  if (name.size() < 2 || name.front() != '[' || name.back() != ']') return false;
  std::array<unsigned char, 16> address{};
  const std::array<unsigned char, 16> loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return inet_pton(AF_INET6, name.substr(1, name.size() - 2).c_str(), address.data()) == 1 && address == loopback;
}

bool own_origin(std::string_view value) {
  value = trim(value);
  return value.size() > 7 && lower(value.substr(0, 7)) == "http://" && own_host(value.substr(7));
}

HttpRequest parse(std::string_view text) {
  HttpRequest request;
  std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  const std::size_t space = line.find(' ');
  request.method = std::string(line.substr(0, space));
  request.target = space == std::string_view::npos ? "" : std::string(trim(line.substr(space + 1)));
  while (!text.empty()) {
    end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (trim(line).empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    request.fields.emplace_back(std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1))));
  }
  request.body = std::string(text);
  return request;
}

std::vector<std::string_view> values(const HttpRequest& request, std::string_view name) {
  std::vector<std::string_view> found;
  for (const auto& [field, value] : request.fields)
    if (lower(field) == lower(name)) found.push_back(value);
  return found;
}

const std::string* field(const HttpResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.fields)
    if (key == name) return &value;
  return nullptr;
}

void check(Bench& b, const HttpRequest& request) {
  LivePanel& panel = *b.panel;
  const std::uint64_t generation = panel.generation();
  const bool variable_post = request.method == "POST" && request.target == "/api/variable";
  const std::string variables_before = variable_post ? panel.state()["variables"].dump() : std::string();

  const HttpResponse response = b.handler->handle(request);

  static const std::set<int> known = {200, 400, 403, 404, 405, 413, 415, 422, 429};
  const std::string what = request.method + " " + request.target + " -> " + std::to_string(response.status);
  fuzz::require(known.contains(response.status), "unexpected status: " + what + " " + response.body);
  const std::string* cache = field(response, "Cache-Control");
  fuzz::require(cache && *cache == "no-store", "an answer without Cache-Control: no-store: " + what);

  const std::string path = request.target.substr(0, request.target.find('?'));
  if (response.status != 200) {
    fuzz::require(response.content_type == "application/json", "a refusal that is not JSON: " + what);
    const auto body = nlohmann::json::parse(response.body, nullptr, false);
    fuzz::require(body.is_object() && body.size() == 1 && body.contains("error") && body["error"].is_string() &&
                      !body["error"].get<std::string>().empty(),
                  "a refusal without its reason: " + what + " " + response.body);
    fuzz::require(!response.event_stream, "a refusal that starts a stream: " + what);
    if (response.status == 405) fuzz::require(field(response, "Allow") != nullptr, "405 without Allow: " + what);
    // A refusal changes nothing.
    fuzz::require(panel.generation() == generation, "a refused request changed the panel: " + what);
    if (variable_post)
      fuzz::require(panel.state()["variables"].dump() == variables_before, "a refused setting changed a variable: " + what);
    return;
  }

  // Only the server's own page is answered.
  const auto hosts = values(request, "Host");
  const auto origins = values(request, "Origin");
  fuzz::require(hosts.size() == 1 && own_host(hosts.front()), "answered for another Host: " + what);
  fuzz::require(origins.empty() || (origins.size() == 1 && own_origin(origins.front())),
                "answered for another Origin: " + what);
  if (request.method == "POST") {
    const auto types = values(request, "Content-Type");
    fuzz::require(types.size() == 1 && lower(trim(types.front().substr(0, types.front().find(';')))) == "application/json",
                  "a POST taken that is not JSON: " + what);
  } else {
    fuzz::require(request.method == "GET" || request.method == "HEAD", "answered a method it does not take: " + what);
  }

  if (path == "/events") {
    fuzz::require(response.event_stream == (request.method == "GET") && response.body.empty(), "stream: " + what);
  } else if (path == "/api/picture.png") {
    fuzz::require(response.body.substr(0, 4) == "\x89PNG", "a picture that is not PNG: " + what);
  } else if (path.starts_with("/api/")) {
    const auto body = nlohmann::json::parse(response.body, nullptr, false);
    fuzz::require(response.content_type == "application/json" && body.is_object(), "an answer that is not JSON: " + what);
    if (path == "/api/pause") b.paused = body["paused"].get<bool>();
  } else {
    fuzz::require(!response.body.empty(), "an empty page file: " + what);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bench& b = bench();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int requests = 0; requests < 16 && !text.empty(); ++requests) {
    const std::size_t end = text.find('\0');
    check(b, parse(text.substr(0, end)));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  // The state stays whole.
  const auto state = b.panel->state();
  fuzz::require(state["paused"] == b.paused, "paused is not what the last pause taken said");
  fuzz::require(state["gauges"].size() == b.gauges, "gauges came or went");
  return 0;
}
