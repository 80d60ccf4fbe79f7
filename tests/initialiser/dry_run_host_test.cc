// The host quorlset --check runs quorl's run on: every change stays in it,
// every step the system would refuse is told once and taken as done.

#include "initialiser/dry_run_host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "host/memory_host.h"
#include "util/files.h"

namespace quorl {
namespace {

TEST(DryRunHostTest, ChangesNothingAndTellsEachRefusal) {
  MemoryHost system;
  system.AddFile("QUORL.STA", "old");
  system.AddFile("LOG", "a\r\n");
  system.AddDirectory("TEXT");
  system.AddDirectory("FULL");
  system.accessFaults["TEXT"] = EROFS;
  system.accessFaults["LOG"] = EACCES;
  const MemoryHost::Tree before = system.tree();

  DryRunHost dry(system);
  ReplaceFile(dry, "QUORL.STA", "QUORL.STA", [](TextWriter& out) { out.Write("new"); });
  std::string bytes;
  ASSERT_EQ(dry.ReadFile("QUORL.STA", &bytes), 0);
  EXPECT_EQ(bytes, "new");  // the run reads what it wrote
  for (int i = 0; i < 2; ++i) {
    ReplaceFile(dry, "list", "TEXT/doors.asc", [](TextWriter& out) { out.Write("list"); });
  }
  ReplaceFile(dry, "missing", "GONE/doors.asc", [](TextWriter&) {});
  system.freeSpace = 3;
  ReplaceFile(dry, "full", "FULL/big", [](TextWriter& out) { out.Write("four"); });
  system.freeSpace = UINT64_MAX;
  std::unique_ptr<AppendableFile> log;
  bool created = true;
  ASSERT_EQ(dry.OpenToAppend("LOG", &log, &created), 0);
  EXPECT_FALSE(created);
  EXPECT_EQ(log->Append("b\r\n"), 0);
  EXPECT_EQ(dry.Remove("QUORL.STA"), 0);
  EXPECT_EQ(dry.Inspect("QUORL.STA").kind, EntryInfo::kNone);
  EXPECT_EQ(dry.Remove("QUORL.STA"), ENOENT);

  EXPECT_EQ(system.tree(), before);  // nothing written
  ASSERT_EQ(dry.refusals().size(), 4u);
  EXPECT_EQ(dry.refusals()[0].step, Refusal::Step::kCreate);
  EXPECT_EQ(dry.refusals()[0].path, "TEXT");
  EXPECT_EQ(dry.refusals()[0].error, EROFS);  // once for two replacements
  EXPECT_EQ(dry.refusals()[1].path, "GONE");
  EXPECT_EQ(dry.refusals()[1].error, ENOENT);
  EXPECT_EQ(dry.refusals()[2].step, Refusal::Step::kRoom);
  EXPECT_EQ(dry.refusals()[2].path, "FULL");
  EXPECT_EQ(dry.refusals()[3].step, Refusal::Step::kAppend);
  EXPECT_EQ(dry.refusals()[3].error, EACCES);
}

}  // namespace
}  // namespace quorl
