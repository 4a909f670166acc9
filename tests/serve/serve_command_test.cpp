// `panelhost serve` on the command line: options it cannot use are usage
// errors (exit 2, a message naming the option), never a server started on
// something else.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/module_files.h"

namespace {

namespace fs = std::filesystem;

TEST(ServeCommand, OptionsItCannotUseAreUsageErrors) {
  const fs::path panelhost = test_support::program_dir() / "panelhost";
  const fs::path errors = fs::temp_directory_path() / ("serve-command-test-" + std::to_string(getpid()) + ".txt");
  struct Case {
    const char* arguments;
    const char* says;  // part of the message
  };
  const Case cases[] = {
      {"--port 70000", "--port"},
      {"--port 65536", "--port"},
      {"--port -1", "--port"},
      {"--port eighty", "--port"},
      {"--bind ''", "--bind"},
      {"--bind ' '", "--bind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // A server that starts after all is stopped after a few seconds.
    const std::string command =
        "timeout -s INT 5 " + panelhost.string() + " serve " + c.arguments + " >/dev/null 2>" + errors.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ostringstream message;
    message << std::ifstream(errors).rdbuf();
    EXPECT_NE(message.str().find(c.says), std::string::npos) << message.str();
  }
  fs::remove(errors);
}

}  // namespace
