#include "history/share_cell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace quorl {
namespace {

std::string Printed(double share) {
  if (share >= 99.95) return " 100%  ";
  char cell[32];
  std::snprintf(cell, sizeof cell, "%5.1f%% ", share);
  return cell;
}

TEST(ShareCellTest, SharesOfATotal) {
  const struct {
    double part, total, share;
  } cases[] = {{0, 0, 0}, {5, 0, 0}, {5, -1, 0}, {1, 4, 25}, {3, 3, 100}, {0, 7, 0}, {-1, 4, -25}};
  for (const auto& c : cases) EXPECT_EQ(Share(c.part, c.total), c.share) << c.part << "/" << c.total;
}

TEST(ShareCellTest, WritesTheCellsPrintfWrites) {
  const struct {
    double share;
    const char* cell;
  } cases[] = {
      {0, "  0.0% "},
      {0.04, "  0.0% "},
      {0.05, "  0.1% "},
      {0.25, "  0.2% "},
      {0.75, "  0.8% "},
      {1.25, "  1.2% "},
      {9.96, " 10.0% "},
      {33.349999, " 33.3% "},
      {50, " 50.0% "},
      {99.94, " 99.9% "},
      {99.95, " 100%  "},
      {100, " 100%  "},
      {99.949999999999989, " 99.9% "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShareCell(c.share), c.cell) << c.share;
    EXPECT_EQ(ShareCell(c.share), Printed(c.share)) << c.share;
  }
}

// Every share a count of uses or plays gives, the halves of a tenth (where
// the double's exact value decides) and their neighbours, and any value.
TEST(ShareCellTest, RoundsAsPrintfRounds) {
  for (int total = 1; total <= 400; ++total) {
    for (int uses = 0; uses <= total; ++uses) {
      const double share = static_cast<double>(uses) * 100 / total;
      ASSERT_EQ(ShareCell(share), Printed(share)) << uses << " of " << total;
    }
  }
  for (int twentieths = 0; twentieths < 2000; ++twentieths) {
    const double half = twentieths / 20.0;
    for (double share : {half, std::nextafter(half, 0.0), std::nextafter(half, 100.0)}) {
      ASSERT_EQ(ShareCell(share), Printed(share)) << share;
    }
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(0, 100);
  for (int i = 0; i < 200000; ++i) {
    const double share = any(random);
    ASSERT_EQ(ShareCell(share), Printed(share)) << share;
  }
}

}  // namespace
}  // namespace quorl
