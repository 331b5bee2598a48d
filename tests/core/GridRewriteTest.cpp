// The grids' ready state around rewrites: busy while any rewrite runs, and afterwards what it was
// before, also when a rewrite ends by an exception.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/GridRewrite.h"

namespace {

TEST(GridRewrite, ANestedRewriteLeavesTheGridsBusyUntilTheOuterOneEnds) {
    CAppData data;
    ASSERT_EQ(data.m_gridReady, 1) << "a budget is ready for typing from start-up on";
    {
        GridRewrite outer(data);
        {
            GridRewrite inner(data);
            EXPECT_EQ(data.m_gridReady, 0);
        }
        EXPECT_EQ(data.m_gridReady, 0) << "the inner rewrite ended the outer one early";
    }
    EXPECT_EQ(data.m_gridReady, 1);
}

TEST(GridRewrite, ARewriteEndedByAnExceptionPutsTheStateBack) {
    CAppData data;
    EXPECT_THROW(
        {
            GridRewrite rewrite(data);
            throw std::runtime_error("refused");
        },
        std::runtime_error);
    EXPECT_EQ(data.m_gridReady, 1);
}

}  // namespace
