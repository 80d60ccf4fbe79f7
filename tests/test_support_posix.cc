// Running programs and making scratch directories on Linux.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/test_support.h"

extern char** environ;

namespace quorl::testing {

std::string MakeScratchDir() {
  // mkdtemp needs the six X's at the very end and replaces them in place, so the same string then
  // holds the path of the directory it made.
  std::string pattern = (std::filesystem::temp_directory_path() / "quorl-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

namespace {

// Reads until end of file, which arrives only when every write end of the pipe is closed, then
// closes `fd` itself. The caller must not close it again.
std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
}

// The argument vector of a program started with `args`.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  // The pointers borrow from `program` and `args`, which must outlive the vector. The casts are
  // there because posix_spawn takes pointers to non-const characters; the null pointer marks the
  // end.
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The environment of a program started by a test: this process's, less every
// QUORL_ variable (a developer's shell may hold one), then the non-empty
// values of `env`.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& env) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // Variables named in `env` are left out here and added below, so none appears twice. An empty
    // value is not added back, which is how it removes the variable. A QUORL_ variable given in
    // `env` does get through.
    if (!name.starts_with("QUORL_") && !env.contains(name)) environment.push_back(entry);
  }
  for (const auto& [name, value] : env) {
    if (!value.empty()) environment.push_back(name + "=" + value);
  }
  return environment;
}

// The pointers to `environment` that a new process takes.
std::vector<char*> Envp(std::vector<std::string>& environment) {
  std::vector<char*> envp;
  // These point into the strings of `environment`, so it must not be changed or destroyed before
  // the process is started.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  return envp;
}

}  // namespace

void SetTestEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& dir, const std::map<std::string, std::string>& env) {
  std::vector<std::string> environment = ChildEnvironment(env);
  std::vector<char*> argv = Argv(program, args);
  std::vector<char*> envp = Envp(environment);

  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added, so the tests' own descriptors and
  // working directory stay as they are.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  // The directory changes before the program is executed, so a relative program path would be
  // looked up from `dir`.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid;
  int spawn_error =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawn_error != 0) throw std::runtime_error("cannot start " + program);

  ProcessResult result;
  // Both pipes are emptied at once. Read one after the other, a program that filled the second
  // would block, and the first would never reach its end. The write ends closed above matter too:
  // while this process held them, neither read would finish.
  std::thread err_reader([&] { result.err = Drain(err[0]); });
  result.out = Drain(out[0]);
  err_reader.join();
  int status;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal gets 128 plus its number, as shells report it: SIGKILL, 9, gives
  // 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::intptr_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& dir) {
  std::vector<char*> argv = Argv(program, args);
  std::vector<std::string> environment = ChildEnvironment({});
  std::vector<char*> envp = Envp(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = -1;
  int err = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) throw std::runtime_error("cannot start " + program);
  // The process has not been waited for, so the caller has to pass this id to KillProcess, which
  // does that.
  return pid;
}

void KillProcess(std::intptr_t process) {
  pid_t pid = static_cast<pid_t>(process);
  ::kill(pid, SIGKILL);
  // Waiting returns once the process is gone and releases its id. The system may then reuse the
  // id, so it must not be killed a second time.
  int status;
  ::waitpid(pid, &status, 0);
}

}  // namespace quorl::testing
