#include "support/run_mpeph.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace mpeph::testing {

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace

std::string mpeph_binary() {
  const char* bin = std::getenv("MPEPH_BIN");
  return bin != nullptr ? bin : MPEPH_BIN_PATH;
}

std::string source_path(const std::string& relative) {
  return std::string(MPEPH_SOURCE_PATH) + "/" + relative;
}

std::string read_source_file(const std::string& relative) {
  return read_file(source_path(relative));
}

RunOutput run_mpeph(const RunInput& input) {
  const std::string binary = std::filesystem::absolute(mpeph_binary()).string();
  std::string pattern = (std::filesystem::temp_directory_path() / "mpeph-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path dir = pattern;
  if (input.els_in) write_file(dir / "ELS.IN", *input.els_in);
  if (input.els_in_is_directory) std::filesystem::create_directory(dir / "ELS.IN");
  if (input.eph_out_is_directory) std::filesystem::create_directory(dir / "EPH.OUT");
  write_file(dir / ".stdin", input.answers);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (dir / ".stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (dir / ".stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir / ".stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> args = {binary};
  args.insert(args.end(), input.arguments.begin(), input.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("posix_spawn failed");
  int status = 0;
  ::waitpid(pid, &status, 0);

  RunOutput output;
  output.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  output.console = read_file(dir / ".stdout");
  output.error_stream = read_file(dir / ".stderr");
  if (std::filesystem::is_regular_file(dir / "EPH.OUT")) output.eph_out = read_file(dir / "EPH.OUT");
  std::filesystem::remove_all(dir);
  return output;
}

std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace mpeph::testing
