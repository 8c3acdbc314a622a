// The busy flags of the workspace: guards that set a flag for a scope and put it back on every way out, nested
// as the commands nest them.
#include "workbench/core/workspace/busy_flags.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "workbench/core/workspace/workspace.h"

namespace twinlex {
namespace {

struct GuardCase {
  const char* name;
  TBusyFlags::TGuard (*take)(TBusyFlags&);
  bool (*isSet)(const TBusyFlags&);
};

const GuardCase kGuards[] = {
    {"Loading", [](TBusyFlags& f) { return f.Loading(); }, [](const TBusyFlags& f) { return f.IsLoading(); }},
    {"Selecting", [](TBusyFlags& f) { return f.Selecting(); }, [](const TBusyFlags& f) { return f.IsSelecting(); }},
    {"Committing", [](TBusyFlags& f) { return f.Committing(); }, [](const TBusyFlags& f) { return f.IsCommitting(); }},
};

bool AnySet(const TBusyFlags& f) { return f.IsLoading() || f.IsBatchRunning() || f.IsSelecting() || f.IsCommitting(); }

TEST(BusyFlags, AWorkspaceStartsWithNoCommandBusy) {
  TWorkspace ws;
  EXPECT_FALSE(AnySet(ws.project.busy));
}

TEST(BusyFlags, AGuardSetsItsFlagAloneAndClearsItOnEveryWayOut) {
  for (const GuardCase& c : kGuards) {
    SCOPED_TRACE(c.name);
    TBusyFlags flags;
    {
      const auto guard = c.take(flags);
      EXPECT_TRUE(c.isSet(flags));
      int set = flags.IsLoading() + flags.IsBatchRunning() + flags.IsSelecting() + flags.IsCommitting();
      EXPECT_EQ(set, 1);
    }
    EXPECT_FALSE(AnySet(flags));

    bool inside = false;
    EXPECT_THROW(
        {
          const auto guard = c.take(flags);
          inside = c.isSet(flags);
          throw std::runtime_error("the command failed");
        },
        std::runtime_error);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(AnySet(flags));
  }
}

TEST(BusyFlags, ANestedGuardLeavesTheFlagAsTheOuterOneHasIt) {
  for (const GuardCase& c : kGuards) {
    SCOPED_TRACE(c.name);
    TBusyFlags flags;
    {
      const auto outer = c.take(flags);
      EXPECT_THROW(
          {
            const auto inner = c.take(flags);
            throw std::runtime_error("inner");
          },
          std::runtime_error);
      EXPECT_TRUE(c.isSet(flags));  // the outer command still runs
    }
    EXPECT_FALSE(c.isSet(flags));
  }
}

TEST(BusyFlags, ACardEditCommitsOnlyWhereItMovesOrShowsItsEntryAgain) {
  // The edit of a field other than the source term is no commit, but showing the stored version is one.
  TBusyFlags flags;
  {
    const auto edit = flags.Committing(false);
    EXPECT_FALSE(flags.IsCommitting());
    {
      const auto showing = flags.Committing();
      EXPECT_TRUE(flags.IsCommitting());
    }
    EXPECT_FALSE(flags.IsCommitting());
  }
  EXPECT_FALSE(flags.IsCommitting());
}

}  // namespace
}  // namespace twinlex
