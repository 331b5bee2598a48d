#pragma once

// The grids' ready state (CAppData::m_gridReady) for as long as an operation rewrites them. A cell
// edit that arrives meanwhile (an editor committed from a nested event loop, a prompt half-way
// through) is ignored. The state found at the start is put back however the scope ends, exceptions
// included, so a rewrite nested in another leaves the grids busy until the outer one ends. This is
// the only writer of the state: outside every rewrite the grids are ready for typing.

#include "core/CAppData.h"

class GridRewrite {
public:
    explicit GridRewrite(CAppData& data) : m_data(data), m_previous(data.m_gridReady) {
        m_data.m_gridReady = 0;
    }
    ~GridRewrite() { m_data.m_gridReady = m_previous; }
    GridRewrite(const GridRewrite&) = delete;
    GridRewrite& operator=(const GridRewrite&) = delete;

private:
    CAppData& m_data;
    const int m_previous;
};
