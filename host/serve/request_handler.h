// The live server's answers, apart from its sockets: a request as the socket
// layer read it (method, target, header fields, body) in, an answer out.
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
// HEAD is answered wherever GET is. Who may ask: a request must name the
// server's own address as its Host (127.0.0.1, localhost, [::1] or the
// address it listens on, with its port), which a page reaching it through
// another name (DNS rebinding) cannot; a request that carries an Origin must
// come from the server's own page; a POST must carry Content-Type:
// application/json, which a foreign page cannot send without a preflight
// that is never granted. Range is not honoured: answers are whole.
//
// Every refusal is a JSON {"error": "..."} with a status that says why:
// 400 for a malformed request, 403 for a request from elsewhere, 404 for an
// unknown path, variable or window, 405 for a wrong method (with Allow), 413
// for a body too large, 415 for a POST that is not JSON, 422 for a value
// that does not fit, 429 when events come faster than the server takes
// them. No file is ever read on a request's behalf.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/serve/live_panel.h"

namespace panelhost::serve {

struct ServerLimits {
  double events_per_second = 1000.0;  // input events taken per second, on average
  double event_burst = 1000.0;        // and at once
  std::size_t streams = 4;            // pages open at once
  std::size_t body_bytes = 16 * 1024;
  std::size_t head_bytes = 16 * 1024;  // the request line and header fields together
  std::size_t header_fields = 100;
  std::size_t connections = 128;  // open at once; more are refused (503) and closed
  std::chrono::milliseconds request_time{2000};  // to send a whole request, from connecting or the last answer
  std::chrono::milliseconds write_time{5000};    // for a page to take an answer or a stream's event
  std::size_t workers = 4;                       // threads answering requests
};

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: the path, then the query after '?'
  std::vector<std::pair<std::string, std::string>> fields;
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> fields;  // besides Content-Type and Content-Length
  bool event_stream = false;  // a GET /events taken: the socket layer starts the stream
};

// A refusal: `status` and {"error": message}.
HttpResponse error_response(int status, const std::string& message);

// The address the server listens on, and so what a request's Host and
// Origin may name: the loopback names (127.0.0.1, localhost, [::1]) and the
// listening address, each with the listening port (alone on port 80). A
// server listening on every address (0.0.0.0, ::) also takes any address
// written as numbers, which no rebinding name can pass for.
class OwnAddress {
 public:
  OwnAddress() = default;
  OwnAddress(std::string listening, int port);
  bool host(std::string_view value) const;    // a Host field's value
  bool origin(std::string_view value) const;  // an Origin field's value
  // "http://127.0.0.1:8018", for messages.
  std::string example() const;

 private:
  std::string listening_;  // lower case; an IPv6 address without brackets
  int port_ = 0;
  bool every_address_ = false;
};

class RequestHandler {
 public:
  RequestHandler(LivePanel& panel, ServerLimits limits);
  // Where the server listens; before the first request.
  void set_address(OwnAddress address) { address_ = std::move(address); }
  // Any thread, any number at once.
  HttpResponse handle(const HttpRequest& request);

  const ServerLimits& limits() const { return limits_; }

 private:
  HttpResponse answer(const HttpRequest& request);
  bool take_event();

  LivePanel& panel_;
  ServerLimits limits_;
  OwnAddress address_;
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
