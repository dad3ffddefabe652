// The table heap's accounting.
#include <gtest/gtest.h>

#include "platform/table_heap.h"

namespace {

TEST(TableHeap, TakesWhatFitsAndNothingElse) {
  TableHeapReset();
  EXPECT_EQ(TableHeapFree(), 81920u);
  EXPECT_TRUE(TableHeapTake(1000));
  EXPECT_EQ(TableHeapFree(), 80920u);
  // One byte more than is left; the 80920 taken below fits exactly and empties the heap.
  EXPECT_FALSE(TableHeapTake(80921));
  EXPECT_EQ(TableHeapFree(), 80920u);  // a refused take costs nothing
  EXPECT_TRUE(TableHeapTake(80920));
  EXPECT_EQ(TableHeapFree(), 0u);
  EXPECT_FALSE(TableHeapTake(1));
  EXPECT_TRUE(TableHeapTake(0));
  TableHeapReset();
  EXPECT_EQ(TableHeapFree(), kTableHeapSize);
  // The largest size_t value has to be refused too, even when the whole heap is free.
  EXPECT_FALSE(TableHeapTake(static_cast<size_t>(-1)));
  EXPECT_EQ(TableHeapFree(), kTableHeapSize);
}

}  // namespace
