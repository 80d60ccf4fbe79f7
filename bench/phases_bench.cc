// The recorder's phases on a board of 16383 doors, so that a slow phase shows
// by name. The board lives in memory-backed storage where there is one, so the
// figures are the phases' own work rather than the disk's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_board.h"
#include "board/configuration.h"
#include "board/door_list.h"
#include "board/statistics.h"
#include "host/host.h"
#include "recorder/door_screen.h"
#include "recorder/rip_list.h"

namespace quorl::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kDoors = 16383;

// The board, made once for all benchmarks and removed at exit.
class Board {
 public:
  Board() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir_ = base / ("quorl-bench-" + std::to_string(::getpid()));
    MakeBenchBoard(dir_.string(), kDoors);
    host_ = NewSystemHost(dir_.string());
  }
  ~Board() { fs::remove_all(dir_); }

  Host& host() { return *host_; }

  // The configuration with its statistics loaded, ready for the writers.
  Configuration LoadedConfiguration() {
    Configuration config = ReadConfiguration(*host_, NameLines::kRequired);
    LoadStatistics(*host_, config);
    FillInDefaults(*host_, config);
    WorkOutListPadding(config);
    return config;
  }

 private:
  fs::path dir_;
  std::unique_ptr<Host> host_;
};

Board& TheBoard() {
  static Board board;
  return board;
}

void BM_ReadConfiguration(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadConfiguration(TheBoard().host(), NameLines::kRequired));
  }
}
BENCHMARK(BM_ReadConfiguration)->Unit(benchmark::kMillisecond);

void BM_LoadStatistics(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh configuration each time: it keeps every statistics file loaded
    // into it, as its door texts are views into them.
    state.PauseTiming();
    Configuration config = ReadConfiguration(TheBoard().host(), NameLines::kRequired);
    state.ResumeTiming();
    LoadStatistics(TheBoard().host(), config);
    benchmark::DoNotOptimize(config.doors.data());
  }
}
BENCHMARK(BM_LoadStatistics)->Unit(benchmark::kMillisecond);

void BM_SaveStatistics(benchmark::State& state) {
  Configuration config = TheBoard().LoadedConfiguration();
  for (auto _ : state) SaveStatistics(TheBoard().host(), config);
}
BENCHMARK(BM_SaveStatistics)->Unit(benchmark::kMillisecond);

void BM_WriteDoorScreen(benchmark::State& state) {
  Configuration config = TheBoard().LoadedConfiguration();
  for (auto _ : state) WriteDoorScreen(TheBoard().host(), config);
}
BENCHMARK(BM_WriteDoorScreen)->Unit(benchmark::kMillisecond);

void BM_WriteRipList(benchmark::State& state) {
  Configuration config = TheBoard().LoadedConfiguration();
  for (auto _ : state) WriteRipList(TheBoard().host(), config);
}
BENCHMARK(BM_WriteRipList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorl::bench

BENCHMARK_MAIN();
