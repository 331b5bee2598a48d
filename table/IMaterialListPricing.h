#pragma once

// The bill-list page's re-pricing of its two material lists, which the budget table calls after a
// project-wide profit rate changed every row.
class IMaterialListPricing {
public:
    virtual ~IMaterialListPricing() = default;
    virtual void RefreshMainTotalsForProfit() = 0;
    virtual void RefreshAuxTotalsForProfit() = 0;
};
