#include "server.h"

#include <httplib.h>
#include <fmt/format.h>

#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <thread>

namespace panelhost::serve {
namespace {

using Clock = std::chrono::steady_clock;

void send_json(httplib::Response& response, const nlohmann::json& body, int status = 200) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void send_error(httplib::Response& response, int status, const std::string& message) {
  send_json(response, {{"error", message}}, status);
}

// The request's body as a JSON object; throws RequestError otherwise.
nlohmann::json body_object(const httplib::Request& request) {
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded()) throw RequestError(400, "the request body is not JSON");
  if (!body.is_object()) throw RequestError(400, "the request body is not a JSON object");
  return body;
}

const nlohmann::json& field(const nlohmann::json& body, const char* name) {
  const auto found = body.find(name);
  if (found == body.end()) throw RequestError(400, fmt::format("the request has no \"{}\"", name));
  return *found;
}

std::int32_t coordinate(const nlohmann::json& value, const char* name) {
  if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
      value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
    throw RequestError(422, fmt::format("\"{}\" must be a whole number of panel pixels, not {}", name, value.dump()));
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

std::uint32_t id_field(const nlohmann::json& value, const char* name) {
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
    throw RequestError(422, fmt::format("\"{}\" must be a whole number from 0 to 4294967295, not {}", name, value.dump()));
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

std::int32_t query_coordinate(const httplib::Request& request, const char* name) {
  if (!request.has_param(name)) throw RequestError(400, fmt::format("the query has no \"{}\"", name));
  const std::string text = request.get_param_value(name);
  std::int32_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size())
    throw RequestError(422, fmt::format("\"{}\" must be a whole number of panel pixels, not \"{}\"", name, text));
  return value;
}

MouseAction mouse_action(const nlohmann::json& value) {
  if (value == "press") return MouseAction::press;
  if (value == "drag") return MouseAction::drag;
  if (value == "release") return MouseAction::release;
  if (value == "right") return MouseAction::right;
  throw RequestError(422, fmt::format("\"action\" must be \"press\", \"drag\", \"release\" or \"right\", not {}",
                                      value.dump()));
}

}  // namespace

Server::Server(LivePanel& panel, ServerLimits limits)
    : panel_(panel), limits_(limits), http_(std::make_unique<httplib::Server>()), tokens_(limits.event_burst),
      refilled_(Clock::now()) {
  // Enough workers for the open pages' streams and the requests beside them.
  const std::size_t workers = limits_.streams + 4;
  http_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  http_->set_payload_max_length(limits_.body_bytes);
  // The library's default also sets SO_REUSEPORT, with which a second server
  // on the same port starts without a word and takes half the requests. A
  // restart may still reuse the address at once.
  http_->set_socket_options([](int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  install_routes();
}

// The live panel may outlive this server and serve another: only stop()
// ends its pages' streams.
Server::~Server() {
  stopping_ = true;
  http_->stop();
}

int Server::bind(const std::string& address, int port) {
  if (port < 0 || port > 65535) throw std::runtime_error(fmt::format("port {} is not from 0 to 65535", port));
  if (port == 0) {
    const int bound = http_->bind_to_any_port(address);
    if (bound < 0) throw std::runtime_error(fmt::format("cannot listen on {}", address));
    return bound;
  }
  if (!http_->bind_to_port(address, port))
    throw std::runtime_error(fmt::format("cannot listen on {} port {} (in use, or not an address of this machine)",
                                         address, port));
  return port;
}

void Server::run() {
  std::thread updates([this] {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / panel_.rate()));
    auto next = Clock::now();
    auto next_look = next;
    while (!stopping_) {
      next += period;
      panel_.tick();
      if (Clock::now() >= next_look) {
        panel_.check_modules();
        next_look = Clock::now() + std::chrono::milliseconds(500);
      }
      const auto now = Clock::now();
      if (next < now) next = now;  // behind: do not rush to catch up
      std::this_thread::sleep_until(next);
    }
  });
  // A stop() before this point is seen here; one after it sees running_
  // and stops the listening once it has begun.
  running_ = true;
  if (!stopping_) http_->listen_after_bind();
  stopping_ = true;
  panel_.stop();
  updates.join();
  running_ = false;
}

// The listening may not have begun yet when stop() comes (a Ctrl-C at
// once): the library's stop does nothing then, so it is asked again until
// run() has returned.
void Server::stop() {
  stopping_ = true;
  panel_.stop();
  while (running_) {
    http_->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A token bucket: events_per_second on average, event_burst at once.
bool Server::take_event() {
  std::lock_guard lock(bucket_mutex_);
  const auto now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - refilled_).count();
  refilled_ = now;
  tokens_ = std::min(limits_.event_burst, tokens_ + seconds * limits_.events_per_second);
  if (tokens_ < 1.0) return false;
  tokens_ -= 1.0;
  return true;
}

void Server::install_routes() {
  httplib::Server& http = *http_;

  // Every answer that is not the page's own goes through here, so a
  // refusal always says why.
  const auto guarded = [this](auto body, bool is_event) {
    return [this, body, is_event](const httplib::Request& request, httplib::Response& response) {
      try {
        if (is_event && !take_event())
          throw RequestError(429, fmt::format("too many events: at most {} a second are taken; this one was dropped",
                                              limits_.events_per_second));
        body(request, response);
      } catch (const RequestError& error) {
        send_error(response, error.status(), error.what());
      } catch (const std::exception& error) {
        send_error(response, 500, error.what());
      }
    };
  };

  for (const char* path : {"/", "/page.js", "/page.css"}) {
    http.Get(path, [](const httplib::Request& request, httplib::Response& response) {
      const PageFile* file = page_file(request.path);
      if (!file) return send_error(response, 404, fmt::format("nothing is served at {}", request.path));
      response.set_header("Cache-Control", "no-store");
      response.set_content(std::string(file->text), file->content_type);
    });
  }

  http.Get("/events", [this](const httplib::Request&, httplib::Response& response) {
    if (streams_.fetch_add(1) >= limits_.streams) {
      streams_.fetch_sub(1);
      send_error(response, 503, fmt::format("too many pages open: at most {} at once", limits_.streams));
      return;
    }
    response.set_header("Cache-Control", "no-store");
    auto cursor = std::make_shared<StreamCursor>();
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, cursor](std::size_t, httplib::DataSink& sink) {
          if (stopping_) {
            sink.done();
            return true;
          }
          const auto update = panel_.changes_since(*cursor, std::chrono::milliseconds(500));
          std::string text;
          if (update) {
            text = "event: update\ndata: " +
                   update->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
          } else {
            text = ": still here\n\n";
          }
          if (stopping_) {
            sink.done();
            return true;
          }
          return sink.write(text.data(), text.size());
        },
        [this](bool) { streams_.fetch_sub(1); });
  });

  http.Get("/api/state", guarded([this](const httplib::Request&, httplib::Response& response) {
             send_json(response, panel_.state());
           }, false));

  http.Get("/api/hover", guarded([this](const httplib::Request& request, httplib::Response& response) {
             send_json(response, panel_.hover(query_coordinate(request, "x"), query_coordinate(request, "y")));
           }, true));

  http.Get("/api/picture.png", guarded([this](const httplib::Request&, httplib::Response& response) {
             response.set_header("Cache-Control", "no-store");
             response.set_header("Content-Disposition", "attachment; filename=\"panel.png\"");
             response.set_content(panel_.picture_png(), "image/png");
           }, false));

  http.Post("/api/mouse", guarded([this](const httplib::Request& request, httplib::Response& response) {
              const nlohmann::json body = body_object(request);
              const std::int32_t x = coordinate(field(body, "x"), "x");
              const std::int32_t y = coordinate(field(body, "y"), "y");
              send_json(response, panel_.mouse(x, y, mouse_action(field(body, "action"))));
            }, true));

  http.Post("/api/variable", guarded([this](const httplib::Request& request, httplib::Response& response) {
              const nlohmann::json body = body_object(request);
              send_json(response, panel_.set_variable(id_field(field(body, "id"), "id"), field(body, "value")));
            }, true));

  http.Post("/api/window", guarded([this](const httplib::Request& request, httplib::Response& response) {
              const nlohmann::json body = body_object(request);
              send_json(response, panel_.toggle_window(id_field(field(body, "id"), "id")));
            }, true));

  http.Post("/api/pause", guarded([this](const httplib::Request& request, httplib::Response& response) {
              const nlohmann::json body = body_object(request);
              const nlohmann::json& paused = field(body, "paused");
              if (!paused.is_boolean())
                throw RequestError(422, fmt::format("\"paused\" must be true or false, not {}", paused.dump()));
              panel_.set_paused(paused.get<bool>());
              send_json(response, {{"paused", paused.get<bool>()}});
            }, true));

  http.Post("/api/step", guarded([this](const httplib::Request&, httplib::Response& response) {
              panel_.step();
              send_json(response, {{"generation", panel_.generation()}});
            }, true));

  // Unknown paths, wrong methods, bodies too large: the library sets the
  // status; the answer says what it means.
  http.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    if (!response.body.empty()) return;
    switch (response.status) {
      case 404: send_error(response, 404, fmt::format("nothing is served at {}", request.path)); break;
      case 405: send_error(response, 405, fmt::format("{} is not answered at {}", request.method, request.path)); break;
      case 413: send_error(response, 413, "the request body is too large"); break;
      case 400: send_error(response, 400, "malformed request"); break;
      case 414: send_error(response, 414, "the request line is too long"); break;
      default: send_error(response, response.status, "the request was refused"); break;
    }
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    send_error(response, 500, "the request failed inside the server");
  });
}

}  // namespace panelhost::serve
