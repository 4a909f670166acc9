// Requests as bytes down sockets of the test's own: headers an HTTP client
// library would not send (a second Host, thousands of fields, a foreign
// Origin), requests left half-sent on purpose, and answers read whole.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace raw_http {

// A blocking socket connected to address:port (a loopback address),
// reads giving up after `seconds`; -1 when the connection fails.
inline int connect_to(int port, int seconds = 10, const char* address_text = "127.0.0.1") {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const timeval timeout{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, address_text, &address.sin_addr);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends every byte, or as many as the peer takes before it closes.
inline bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Whether the peer has closed the connection: a read finds its end (or a
// reset) within `wait`. Bytes the peer sent first are read and dropped.
inline bool closed_within(int fd, std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd poll_fd{fd, POLLIN, 0};
    if (poll(&poll_fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    if (recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
  }
}

struct Answer {
  int status = 0;  // 0: no answer
  std::string head;
  std::string body;

  // A header's value (the first, by a name in any case), or "" without it.
  std::string header(std::string_view name) const {
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
      const std::size_t start = at + 2;
      const std::size_t end = head.find("\r\n", start);
      const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
      const std::size_t colon = line.find(':');
      if (colon == name.size() && std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          })) {
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        return value;
      }
      at = end;
    }
    return "";
  }
};

// Reads what comes back on a connection: an answer's head, its body, or
// the chunks of a stream.
class Reader {
 public:
  explicit Reader(int fd) : fd_(fd) {}

  // The head, up to its blank line; nothing if the connection ends first.
  std::optional<Answer> head() {
    std::size_t end;
    while ((end = data_.find("\r\n\r\n")) == std::string::npos)
      if (!more()) return std::nullopt;
    Answer answer;
    answer.head = data_.substr(0, end);
    data_.erase(0, end + 4);
    if (answer.head.rfind("HTTP/1.", 0) == 0 && answer.head.size() >= 12) answer.status = std::stoi(answer.head.substr(9, 3));
    return answer;
  }

  // `length` bytes, or what there is until the connection ends.
  std::string bytes(std::size_t length) {
    while (data_.size() < length && more()) {
    }
    std::string taken = data_.substr(0, length);
    data_.erase(0, taken.size());
    return taken;
  }

  // The next chunk of a chunked body; nothing at its end or the connection's.
  std::optional<std::string> chunk() {
    std::size_t end;
    while ((end = data_.find("\r\n")) == std::string::npos)
      if (!more()) return std::nullopt;
    const std::size_t length = std::stoul(data_.substr(0, end), nullptr, 16);
    data_.erase(0, end + 2);
    if (length == 0) return std::nullopt;
    std::string text = bytes(length + 2);
    if (text.size() < length + 2) return std::nullopt;
    text.resize(length);
    return text;
  }

 private:
  bool more() {
    char buffer[8192];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    data_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  int fd_;
  std::string data_;
};

// One answer: its head, then its body by Content-Length (or to the
// connection's end without one).
inline Answer read_answer(int fd) {
  Reader reader(fd);
  auto answer = reader.head();
  if (!answer) return {};
  const std::string length = answer->header("Content-Length");
  answer->body = reader.bytes(length.empty() ? std::string::npos : std::stoul(length));
  return *answer;
}

// A request's bytes. `headers` come after Host (leave `host` empty to send
// none) and before Content-Length, which is given whenever there is a body.
inline std::string request(std::string_view method, std::string_view target, std::string_view host,
                           const std::vector<std::pair<std::string, std::string>>& headers = {},
                           std::string_view body = {}) {
  std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
  if (!host.empty()) text += "Host: " + std::string(host) + "\r\n";
  for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
  if (!body.empty() || method == "POST") text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  text += "Connection: close\r\n\r\n";
  text += body;
  return text;
}

// Connects, sends `bytes` (as many as the server takes) and reads the answer.
inline Answer exchange(int port, std::string_view bytes) {
  const int fd = connect_to(port);
  if (fd < 0) return {};
  send_all(fd, bytes);
  Answer answer = read_answer(fd);
  close(fd);
  return answer;
}

}  // namespace raw_http
