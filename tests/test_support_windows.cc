// Running programs and making scratch directories on Windows.

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

std::wstring Wide(const std::string& text) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
  // Otherwise the first call measures and the second fills; with the length given, no terminator
  // is counted.
  if (text.empty()) return std::wstring();
  int size =
      MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// Puts variable names in one case, so that "Path" and "PATH" compare as equal.
std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// One argument as the C runtime splits a command line: quoted when it holds
// a blank or a quote, backslashes doubled before a quote.
std::wstring Quoted(const std::wstring& arg) {
  // An empty argument must be quoted as well, or it would vanish from the command line and shift
  // those after it.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
      backslashes = 0;
    }
    quoted += c;
  }
  quoted.append(backslashes, L'\\');
  return quoted + L"\"";
}

// ReadFile fails once the last write handle of the pipe is closed and the data is used up, which
// ends the loop. The handle is closed here, so the caller must not close it again.
std::string Drain(HANDLE pipe) {
  std::string bytes;
  char buffer[4096];
  DWORD n;
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
  CloseHandle(pipe);
  return bytes;
}

// The command line of a program started with `args`.
std::wstring CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::wstring command_line = Quoted(Wide(program));
  for (const std::string& arg : args) command_line += L" " + Quoted(Wide(arg));
  return command_line;
}

// The environment block of a program started by a test: this process's
// variables less every QUORL_ variable (a developer's shell may hold one) and
// those named in `env` (names ignore case here), then the non-empty ones of
// `env`, sorted as Windows keeps them.
std::wstring ChildEnvironment(const std::map<std::string, std::string>& env) {
  std::vector<std::wstring> environment;
  wchar_t* block = GetEnvironmentStringsW();
  // The block is a row of zero-terminated strings ended by an empty one; each step passes an entry
  // and its terminator.
  for (const wchar_t* e = block; *e != L'\0'; e += wcslen(e) + 1) {
    std::wstring entry = e;
    // The search starts at 1 because Windows keeps entries that begin with "=", such as
    // "=C:=C:\work" for a drive's current directory. The name there is "=C:", where a search from
    // 0 would give an empty one.
    std::wstring name = Upper(entry.substr(0, entry.find(L'=', 1)));
    bool replaced = name.starts_with(L"QUORL_") ||
                    std::any_of(env.begin(), env.end(),
                                [&](const auto& pair) { return Upper(Wide(pair.first)) == name; });
    if (!replaced) environment.push_back(entry);
  }
  FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : env) {
    if (!value.empty()) environment.push_back(Wide(name) + L"=" + Wide(value));
  }
  std::sort(environment.begin(), environment.end(),
            [](const std::wstring& a, const std::wstring& b) { return Upper(a) < Upper(b); });
  std::wstring environment_block;
  for (const std::wstring& entry : environment) environment_block += entry + L'\0';
  // A second zero ends the block: A=1 and B=2 become A=1, zero, B=2, zero, zero. CreateProcessW
  // finds the end of the list by it.
  environment_block += L'\0';
  return environment_block;
}

}  // namespace

void SetTestEnvironment(const std::string& name, const std::optional<std::string>& value) {
  // A null pointer removes the variable. The converted strings are temporaries that last until the
  // call is over.
  SetEnvironmentVariableW(Wide(name).c_str(), value ? Wide(*value).c_str() : nullptr);
}

std::string MakeScratchDir() {
  namespace fs = std::filesystem;
  fs::path base = fs::temp_directory_path();
  for (DWORD attempt = 0; attempt < 100; ++attempt) {
    // The name joins the process id and a number from the clock, raised by one at each attempt.
    // Process 412 at tick 7654321 tries quorl-test-412-54321, then quorl-test-412-54322.
    fs::path dir = base / ("quorl-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount64() % 100000 + attempt));
    std::error_code error;
    // create_directory returns false for a directory that already exists, so only a newly made one
    // is accepted. An error also just leads to the next attempt, and after 100 the function gives
    // up.
    if (fs::create_directory(dir, error)) return dir.string();
  }
  throw std::runtime_error("cannot make a scratch directory");
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& dir, const std::map<std::string, std::string>& env) {
  std::wstring environment_block = ChildEnvironment(env);
  std::wstring command_line = CommandLine(program, args);

  // Handles pass to a new process only if they are marked inheritable, as the write ends must be.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  if (!CreatePipe(&out_read, &out_write, &inherit, 0) ||
      !CreatePipe(&err_read, &err_write, &inherit, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  // The read ends belong to this process alone, so the mark is taken off them again.
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  HANDLE null_input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process = {};
  std::wstring wide_dir = Wide(dir);
  // CreateProcessW may write to the command line, so it gets a buffer of its own and not a
  // constant. The flag says that the environment block holds wide characters.
  BOOL started = CreateProcessW(Wide(program).c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                CREATE_UNICODE_ENVIRONMENT, environment_block.data(),
                                wide_dir.c_str(), &startup, &process);
  // The child has its own copies by now. If these stayed open, Drain would wait forever for the
  // end of the output. They are closed before `started` is tested, so a failed start releases them
  // too.
  CloseHandle(out_write);
  CloseHandle(err_write);
  CloseHandle(null_input);
  if (!started) {
    CloseHandle(out_read);
    CloseHandle(err_read);
    throw std::runtime_error("cannot start " + program);
  }

  ProcessResult result;
  // A thread empties the error pipe while this one reads the output, so the program cannot block
  // on a full pipe that nobody reads.
  std::thread err_reader([&] { result.err = Drain(err_read); });
  result.out = Drain(out_read);
  err_reader.join();
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  // The exit code is final only after the wait; a running process reports STILL_ACTIVE.
  GetExitCodeProcess(process.hProcess, &status);
  // The cast makes large codes negative: an access violation, 0xC0000005, becomes -1073741819.
  result.status = static_cast<int>(status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

std::intptr_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& dir) {
  std::wstring command_line = CommandLine(program, args);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  // One handle serves as input, output and error stream, so it is opened for both reading and
  // writing.
  HANDLE null_device =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = null_device;
  PROCESS_INFORMATION process = {};
  std::wstring wide_dir = Wide(dir);
  std::wstring environment_block = ChildEnvironment({});
  BOOL started = CreateProcessW(Wide(program).c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                CREATE_UNICODE_ENVIRONMENT, environment_block.data(),
                                wide_dir.c_str(), &startup, &process);
  CloseHandle(null_device);
  if (!started) throw std::runtime_error("cannot start " + program);
  CloseHandle(process.hThread);
  // The process handle stays open and passes to the caller, who must give it to KillProcess to
  // have it closed.
  return reinterpret_cast<std::intptr_t>(process.hProcess);
}

void KillProcess(std::intptr_t process) {
  HANDLE handle = reinterpret_cast<HANDLE>(process);
  // TerminateProcess only starts the end of the process, so the wait below is what makes sure it
  // is gone. The code 137 matches what RunProcess reports on Linux for a killed program.
  TerminateProcess(handle, 137);
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
}

}  // namespace quorl::testing
