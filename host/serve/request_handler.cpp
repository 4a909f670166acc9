/*
 * Answers the live panel's HTTP requests. `handle` wraps `answer`, turning a RequestError into its
 * own status, any other exception into 500, and adding Cache-Control to every reply, errors
 * included. `answer` checks in a fixed order: exactly one Host and at most one Origin, both naming
 * this server (OwnAddress); a route from kRoutes and its method; for a POST, a JSON content type
 * and a body within the limit; for an event route, a token from the bucket. Only then does it
 * serve a page file or the event stream, or call LivePanel. The query and body readers refuse
 * duplicates, malformed escapes and out-of-range numbers with 400 or 422.
 */
#include "host/serve/request_handler.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <optional>

#include "host/input_files.h"
#include "host/json_input.h"

namespace panelhost::serve {
namespace {

using Clock = std::chrono::steady_clock;

std::string lower(std::string_view text) {
  std::string result(text);
  // The unsigned char cast keeps tolower defined for bytes above 127.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Case-insensitive equality, used for field names and the media type and scheme.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Only spaces and tabs are trimmed; other whitespace stays.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The values of every field of that name, in order.
std::vector<std::string_view> field_values(const HttpRequest& request, std::string_view name) {
  std::vector<std::string_view> values;
  for (const auto& [field, value] : request.fields)
    if (same_name(field, name)) values.push_back(value);
  return values;
}

HttpResponse json_response(const nlohmann::json& body, int status = 200) {
  // Invalid UTF-8 in strings is replaced rather than thrown on. The final false marks the reply as
  // no stream, the flag /events sets for a GET.
  return {status, "application/json", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}, false};
}

// An IPv4 or IPv6 address written as numbers: its family and bytes (an
// IPv4 address in the first four), or nothing for a name.
struct NumericAddress {
  int family = 0;
  // An IPv4 address fills only the first four bytes and the rest stay zero, so == compares
  // addresses of either family.
  std::array<unsigned char, 16> bytes{};
  bool operator==(const NumericAddress&) const = default;
};

std::optional<NumericAddress> numeric_address(const std::string& text) {
  NumericAddress address;
  // inet_pton returns 1 only for a well-formed address. Names fall through both tries.
  if (inet_pton(AF_INET, text.c_str(), address.bytes.data()) == 1) {
    address.family = AF_INET;
    return address;
  }
  if (inet_pton(AF_INET6, text.c_str(), address.bytes.data()) == 1) {
    address.family = AF_INET6;
    return address;
  }
  return std::nullopt;
}

// A Host value split into its name (brackets taken off an IPv6 address,
// lower case) and port (0 when none is written); nothing when malformed.
std::optional<std::pair<std::string, int>> split_host(std::string_view value) {
  // Examples: "[::1]:8080" gives ("::1", 8080), and "LOCALHOST" gives ("localhost", 0). A bare
  // "::1" splits at its first colon, leaving an empty name, so it is refused.
  value = trimmed(value);
  std::string_view name = value;
  std::string_view port;
  if (value.starts_with('[')) {
    const std::size_t close = value.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    name = value.substr(1, close - 1);
    const std::string_view rest = value.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(':')) return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
    // A bracketed name must be a numeric address; "[localhost]" is refused.
    if (!numeric_address(std::string(name))) return std::nullopt;
  } else if (const std::size_t colon = value.find(':'); colon != std::string_view::npos) {
    name = value.substr(0, colon);
    port = value.substr(colon + 1);
    if (port.empty()) return std::nullopt;
  }
  if (name.empty()) return std::nullopt;
  int number = 0;
  if (!port.empty()) {
    // A port longer than five digits or with a leading zero, such as "080", is refused. "65536"
    // fails the range check below.
    if (port.size() > 5 || port.front() == '0') return std::nullopt;
    const auto result = std::from_chars(port.data(), port.data() + port.size(), number);
    if (result.ec != std::errc{} || result.ptr != port.data() + port.size() || number <= 0 || number > 65535)
      return std::nullopt;
  }
  return std::pair{lower(name), number};
}

// The request's body as a JSON object, read by the rule every JSON input
// follows (a key given twice is refused); throws RequestError otherwise.
nlohmann::json body_object(const HttpRequest& request) {
  nlohmann::json body;
  try {
    body = read_json(request.body);
  } catch (const JsonInputError& error) {
    // The wording depends on whether the error names a place in the JSON.
    if (!error.json_path()) throw RequestError(400, fmt::format("the request body is {}", error.what()));
    throw RequestError(400, fmt::format("the request body: {}", error.what()));
  }
  if (!body.is_object()) throw RequestError(400, "the request body is not a JSON object");
  return body;
}

const nlohmann::json& field(const nlohmann::json& body, const char* name) {
  const auto found = body.find(name);
  // A missing key is 400. A key of the wrong kind is refused by the caller that reads it, with
  // 422.
  if (found == body.end()) throw RequestError(400, fmt::format("the request has no \"{}\"", name));
  return *found;
}

std::string shown(const nlohmann::json& value) {
  // The offending value is echoed back cut to 60 characters.
  return printable(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 60);
}

std::int32_t coordinate(const nlohmann::json& value, const char* name) {
  // Only a JSON integer is accepted, so 3.0 is refused, and it must fit in 32 bits.
  if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
      value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
    throw RequestError(422, fmt::format("\"{}\" must be a whole number of panel pixels, not {}", name, shown(value)));
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

std::uint32_t id_field(const nlohmann::json& value, const char* name) {
  // A negative number fails is_number_unsigned, so -1 is refused along with anything above 32
  // bits.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
    throw RequestError(422, fmt::format("\"{}\" must be a whole number from 0 to 4294967295, not {}", name, shown(value)));
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

MouseAction mouse_action(const nlohmann::json& value) {
  if (value == "press") return MouseAction::press;
  if (value == "drag") return MouseAction::drag;
  if (value == "release") return MouseAction::release;
  if (value == "right") return MouseAction::right;
  throw RequestError(422, fmt::format("\"action\" must be \"press\", \"drag\", \"release\" or \"right\", not {}",
                                      shown(value)));
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Form encoding: '+' is a space. "a%2Bb" decodes to "a+b".
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%') {
      // A '%' needs two hex digits after it. "%4" at the end of the text is refused with 400.
      const int high = i + 2 < text.size() ? hex_digit(text[i + 1]) : -1;
      const int low = high >= 0 ? hex_digit(text[i + 2]) : -1;
      if (low < 0) throw RequestError(400, fmt::format("the query has a malformed escape: {}", excerpt(text)));
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The query's parameters; a name given twice is refused, as a key given
// twice in a JSON body is.
std::map<std::string, std::string> query_parameters(std::string_view query) {
  std::map<std::string, std::string> parameters;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    // Empty parts, as from "&&" or a trailing '&', are skipped. A part without '=' gets an empty
    // value.
    if (part.empty()) continue;
    const std::size_t equals = part.find('=');
    std::string name = percent_decoded(part.substr(0, equals));
    std::string value = equals == std::string_view::npos ? std::string{} : percent_decoded(part.substr(equals + 1));
    // Names are compared after decoding, so "x" and "%78" count as the same parameter.
    if (parameters.contains(name))
      throw RequestError(400, fmt::format("the query gives {} twice", excerpt(name)));
    parameters.emplace(std::move(name), std::move(value));
  }
  return parameters;
}

std::int32_t query_coordinate(const std::map<std::string, std::string>& parameters, const char* name) {
  const auto found = parameters.find(name);
  if (found == parameters.end()) throw RequestError(400, fmt::format("the query has no \"{}\"", name));
  const std::string& text = found->second;
  std::int32_t value = 0;
  // from_chars refuses a leading '+' or space and anything outside 32 bits. The end check refuses
  // trailing text such as "5px".
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size())
    throw RequestError(422, fmt::format("\"{}\" must be a whole number of panel pixels, not {}", name, excerpt(text)));
  return value;
}

enum class Method { get, post };

struct Route {
  std::string_view path;
  Method method;
  bool event;  // counted against the events a second
};

// Paths are matched exactly, after the query is cut off, with no prefixes. Only routes marked
// event spend a token.
constexpr Route kRoutes[] = {
    {"/", Method::get, false},
    {"/page.js", Method::get, false},
    {"/page.css", Method::get, false},
    {"/events", Method::get, false},
    {"/api/state", Method::get, false},
    {"/api/hover", Method::get, true},
    {"/api/picture.png", Method::get, false},
    {"/api/mouse", Method::post, true},
    {"/api/variable", Method::post, true},
    {"/api/window", Method::post, true},
    {"/api/pause", Method::post, true},
    {"/api/step", Method::post, true},
};

}  // namespace

// Every error reply is a JSON object with one "error" string.
HttpResponse error_response(int status, const std::string& message) { return json_response({{"error", message}}, status); }

OwnAddress::OwnAddress(std::string listening, int port) : port_(port) {
  std::string name = lower(trimmed(listening));
  // "[::1]" is taken as "::1", so the listening name compares like a Host name.
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  const auto numeric = numeric_address(name);
  // Listening on the all-zero address of either family means any numeric Host is taken as this
  // server.
  every_address_ = numeric && numeric->bytes == std::array<unsigned char, 16>{};
  listening_ = std::move(name);
}

bool OwnAddress::host(std::string_view value) const {
  const auto split = split_host(value);
  if (!split) return false;
  const auto& [name, port] = *split;
  if (port != port_ && !(port == 0 && port_ == 80)) return false;
  if (name == "localhost" || name == listening_) return true;
  const auto numeric = numeric_address(name);
  if (!numeric) return false;
  if (every_address_) return true;
  // Loopback addresses are accepted whatever address the server listens on. Any other host name is
  // refused above.
  for (const char* loopback : {"127.0.0.1", "::1"})
    if (*numeric == *numeric_address(loopback)) return true;
  const auto listening = numeric_address(listening_);
  return listening && *numeric == *listening;
}

bool OwnAddress::origin(std::string_view value) const {
  value = trimmed(value);
  constexpr std::string_view scheme = "http://";
  if (value.size() <= scheme.size() || !same_name(value.substr(0, scheme.size()), scheme)) return false;
  const std::string_view authority = value.substr(scheme.size());
  if (authority.find_first_of("/?#@") != std::string_view::npos) return false;
  return host(authority);
}

std::string OwnAddress::example() const {
  const bool v6 = listening_.find(':') != std::string::npos;
  // When listening on every address, the example shows 127.0.0.1. IPv6 addresses are shown in
  // brackets.
  const std::string name = every_address_ ? "127.0.0.1" : v6 ? "[" + listening_ + "]" : listening_;
  return fmt::format("http://{}:{}", name, port_);
}

RequestHandler::RequestHandler(LivePanel& panel, ServerLimits limits)
    : panel_(panel), limits_(limits), tokens_(limits.event_burst), refilled_(Clock::now()) {}

// A token bucket: events_per_second on average, event_burst at once.
bool RequestHandler::take_event() {
  std::lock_guard lock(bucket_mutex_);
  const auto now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - refilled_).count();
  refilled_ = now;
  // The refill is proportional to the elapsed time and capped at the burst. At 10 a second, 0.5
  // tokens plus 0.05 s gives 1.0: the event is taken, leaving 0.
  tokens_ = std::min(limits_.event_burst, tokens_ + seconds * limits_.events_per_second);
  if (tokens_ < 1.0) return false;
  tokens_ -= 1.0;
  return true;
}

HttpResponse RequestHandler::handle(const HttpRequest& request) {
  HttpResponse response;
  try {
    response = answer(request);
  } catch (const RequestError& error) {
    response = error_response(error.status(), error.what());
  } catch (const std::exception& error) {
    response = error_response(500, fmt::format("the request failed inside the server: {}", error.what()));
  }
  // no-store applies to every reply, including errors and the picture.
  response.fields.emplace_back("Cache-Control", "no-store");
  return response;
}

HttpResponse RequestHandler::answer(const HttpRequest& request) {
  // Who asks, before anything is looked at.
  const auto hosts = field_values(request, "Host");
  // The Host must appear exactly once: a duplicate could be read differently by another reader.
  if (hosts.size() != 1)
    throw RequestError(400, hosts.empty() ? "the request has no Host field" : "the request has more than one Host field");
  if (!address_.host(hosts.front()))
    throw RequestError(403, fmt::format("this server answers requests for its own address only ({}), not Host {}",
                                        address_.example(), excerpt(hosts.front())));
  const auto origins = field_values(request, "Origin");
  if (origins.size() > 1) throw RequestError(400, "the request has more than one Origin field");
  // Origin is optional, since requests without a page send none, but when present it must be this
  // server.
  if (!origins.empty() && !address_.origin(origins.front()))
    throw RequestError(403, fmt::format("requests from other pages are refused: Origin {} is not this server's own ({})",
                                        excerpt(origins.front()), address_.example()));

  const std::size_t question = request.target.find('?');
  const std::string_view path = std::string_view(request.target).substr(0, question);
  const std::string_view query =
      question == std::string::npos ? std::string_view{} : std::string_view(request.target).substr(question + 1);
  const Route* route = nullptr;
  // The path ends at the first '?'. The rest is the query, read only by /api/hover.
  for (const Route& r : kRoutes)
    if (r.path == path) route = &r;
  if (!route) throw RequestError(404, fmt::format("nothing is served at {}", excerpt(path, 200)));

  // HEAD is answered wherever GET is.
  const bool is_get = request.method == "GET" || request.method == "HEAD";
  const bool is_post = request.method == "POST";
  if (route->method == Method::get ? !is_get : !is_post) {
    const char* allow = route->method == Method::get ? "GET, HEAD" : "POST";
    HttpResponse refusal =
        error_response(405, fmt::format("{} is not answered at {}: use {}", printable(request.method, 20), path, allow));
    refusal.fields.emplace_back("Allow", allow);
    return refusal;
  }
  if (is_post) {
    const auto types = field_values(request, "Content-Type");
    const std::string_view type = types.size() == 1 ? types.front() : std::string_view{};
    // Parameters after ';' are ignored, so "application/json; charset=utf-8" is accepted.
    const std::string_view media = trimmed(type.substr(0, type.find(';')));
    if (types.size() != 1 || !same_name(media, "application/json"))
      throw RequestError(415, fmt::format("a POST must carry Content-Type: application/json, not {}",
                                          types.empty() ? std::string("none") : excerpt(type)));
    if (request.body.size() > limits_.body_bytes)
      throw RequestError(413, fmt::format("the request body is too large: at most {} bytes", limits_.body_bytes));
  }
  // The token is taken only after every earlier check passes, so refused requests spend none.
  if (route->event && !take_event())
    throw RequestError(429, fmt::format("too many events: at most {} a second are taken; this one was dropped",
                                        limits_.events_per_second));

  if (const PageFile* file = page_file(path)) return {200, file->content_type, std::string(file->text), {}, false};
  if (path == "/events") {
    // A HEAD hears what a stream would be, without one.
    return {200, "text/event-stream", "", {}, request.method == "GET"};
  }
  if (path == "/api/state") return json_response(panel_.state());
  if (path == "/api/hover") {
    const auto parameters = query_parameters(query);
    return json_response(panel_.hover(query_coordinate(parameters, "x"), query_coordinate(parameters, "y")));
  }
  if (path == "/api/picture.png") {
    HttpResponse picture{200, "image/png", panel_.picture_png(), {}, false};
    picture.fields.emplace_back("Content-Disposition", "attachment; filename=\"panel.png\"");
    return picture;
  }

  // Every GET route has returned by here, so only POST routes read the body.
  const nlohmann::json body = body_object(request);
  if (path == "/api/mouse") {
    const std::int32_t x = coordinate(field(body, "x"), "x");
    const std::int32_t y = coordinate(field(body, "y"), "y");
    return json_response(panel_.mouse(x, y, mouse_action(field(body, "action"))));
  }
  // The value is passed on as the JSON it was sent as; set_variable decides what it accepts.
  if (path == "/api/variable") return json_response(panel_.set_variable(id_field(field(body, "id"), "id"), field(body, "value")));
  if (path == "/api/window") return json_response(panel_.toggle_window(id_field(field(body, "id"), "id")));
  if (path == "/api/pause") {
    const nlohmann::json& paused = field(body, "paused");
    if (!paused.is_boolean())
      throw RequestError(422, fmt::format("\"paused\" must be true or false, not {}", shown(paused)));
    panel_.set_paused(paused.get<bool>());
    return json_response({{"paused", paused.get<bool>()}});
  }
  // /api/step
  panel_.step();
  return json_response({{"generation", panel_.generation()}});
}

}  // namespace panelhost::serve
