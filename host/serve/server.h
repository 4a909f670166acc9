// The live panel over HTTP: one page (plain HTML, script and style built
// into panelhost), a stream of changes as server-sent events, and a small
// JSON interface for the page's clicks, settings and controls.
//
//   GET  /, /page.js, /page.css    the page
//   GET  /events                   server-sent events, one "update" per change
//   GET  /api/state                the panel's shape: gauges, rectangles, variables, windows
//   GET  /api/hover?x=X&y=Y        gauge, help id and cursor under a point
//   GET  /api/picture.png          the current picture
//   POST /api/mouse                {"x", "y", "action": "press"|"drag"|"release"|"right"}
//   POST /api/variable             {"id", "value"}
//   POST /api/window               {"id"}
//   POST /api/pause                {"paused": true|false}
//   POST /api/step                 {}
//
// Every refusal is a JSON {"error": "..."} with a status that says why:
// 400 for a malformed request, 404 for an unknown path, variable or window,
// 405 for a wrong method, 413 for a body too large, 422 for a value that
// does not fit, 429 when events come faster than the server takes them, 503
// when too many pages are open. The server serves nothing but these paths:
// no file is ever read on a request's behalf.
//
// Threads: the HTTP library's workers answer requests, one thread runs the
// updates at the panel's rate and looks for rebuilt modules twice a second.
// The live panel's lock keeps them apart.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "live_panel.h"

namespace httplib {
class Server;
}

namespace panelhost::serve {

struct ServerLimits {
  double events_per_second = 1000.0;  // input events taken per second, on average
  double event_burst = 1000.0;        // and at once
  std::size_t streams = 4;            // pages open at once
  std::size_t body_bytes = 16 * 1024;
};

class Server {
 public:
  explicit Server(LivePanel& panel, ServerLimits limits = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds to `address` and `port` (0: any free port); returns the port, or
  // throws std::runtime_error naming the address.
  int bind(const std::string& address, int port);
  // Serves and runs the updates until stop(); returns when both have ended.
  void run();
  // Ends run() from any thread.
  void stop();

 private:
  bool take_event();
  void install_routes();

  LivePanel& panel_;
  ServerLimits limits_;
  std::unique_ptr<httplib::Server> http_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};  // run() is between its start and its end
  std::atomic<std::size_t> streams_{0};
  std::mutex bucket_mutex_;
  double tokens_;
  std::chrono::steady_clock::time_point refilled_;
};

// The page's files, built into the program: its name ("/page.js") to its
// content type and text; nothing for any other path.
struct PageFile {
  const char* content_type;
  std::string_view text;
};
const PageFile* page_file(std::string_view path);

}  // namespace panelhost::serve
