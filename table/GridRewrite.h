#pragma once

// Marks the grids as being rewritten for as long as an operation runs: cell edits are ignored
// meanwhile, and the grids are ready again when it ends, however it ends.

#include "core/CAppData.h"

class GridRewrite {
public:
    explicit GridRewrite(CAppData& data) : m_data(data) { m_data.m_gridReady = 0; }
    ~GridRewrite() { m_data.m_gridReady = 1; }
    GridRewrite(const GridRewrite&) = delete;
    GridRewrite& operator=(const GridRewrite&) = delete;

private:
    CAppData& m_data;
};
