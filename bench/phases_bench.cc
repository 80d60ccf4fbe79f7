// The recorder's phases on a board of 16383 doors, so that a slow phase shows
// by name. The board lives in memory-backed storage where there is one, so the
// figures are the phases' own work rather than the disk's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_board.h"
#include "board/board.h"
#include "board/configuration.h"
#include "board/statistics.h"
#include "host/host.h"
#include "recorder/door_screen.h"
#include "recorder/rip_list.h"

namespace quorl::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kDoors = 16383;

// The board, made once for all benchmarks and removed at exit.
class BenchBoard {
 public:
  BenchBoard() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir_ = base / ("quorl-bench-" + std::to_string(::getpid()));
    MakeBenchBoard(dir_.string(), kDoors);
    host_ = NewSystemHost(dir_.string());
  }
  ~BenchBoard() { fs::remove_all(dir_); }

  Host& host() { return *host_; }

  // The board with its statistics loaded, as a run saves and writes it.
  const Board& Loaded() {
    if (loaded_.doors.empty()) {
      loaded_ = ReadConfiguration(*host_, texts_, NameLines::kRequired);
      LoadStatistics(*host_, texts_, kToday, loaded_);
      FillInDefaults(kToday, loaded_);
    }
    return loaded_;
  }

  static constexpr std::string_view kToday = "12-14-2026";

 private:
  TextStore texts_;
  Board loaded_;
  fs::path dir_;
  std::unique_ptr<Host> host_;
};

BenchBoard& TheBoard() {
  static BenchBoard board;
  return board;
}

void BM_ReadConfiguration(benchmark::State& state) {
  for (auto _ : state) {
    TextStore texts;
    benchmark::DoNotOptimize(ReadConfiguration(TheBoard().host(), texts, NameLines::kRequired));
  }
}
BENCHMARK(BM_ReadConfiguration)->Unit(benchmark::kMillisecond);

void BM_LoadStatistics(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh board and store each time, as a run has.
    state.PauseTiming();
    TextStore texts;
    Board board = ReadConfiguration(TheBoard().host(), texts, NameLines::kRequired);
    state.ResumeTiming();
    LoadStatistics(TheBoard().host(), texts, BenchBoard::kToday, board);
    benchmark::DoNotOptimize(board.doors.data());
  }
}
BENCHMARK(BM_LoadStatistics)->Unit(benchmark::kMillisecond);

void BM_SaveStatistics(benchmark::State& state) {
  const Board& board = TheBoard().Loaded();
  for (auto _ : state) SaveStatistics(TheBoard().host(), board);
}
BENCHMARK(BM_SaveStatistics)->Unit(benchmark::kMillisecond);

void BM_WriteDoorScreen(benchmark::State& state) {
  const Board& board = TheBoard().Loaded();
  for (auto _ : state) WriteDoorScreen(TheBoard().host(), board);
}
BENCHMARK(BM_WriteDoorScreen)->Unit(benchmark::kMillisecond);

void BM_WriteRipList(benchmark::State& state) {
  const Board& board = TheBoard().Loaded();
  for (auto _ : state) WriteRipList(TheBoard().host(), board);
}
BENCHMARK(BM_WriteRipList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorl::bench

BENCHMARK_MAIN();
