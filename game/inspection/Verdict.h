#pragma once
// The three verdicts of the inspection; each verdict checkbox's pageIndex is one of them.
namespace gw {

enum class Verdict {
    None = -1,
    Quarantine = 0,
    Liquidation = 1,
    Block = 2,  // admission into the residential block
};

inline constexpr int kVerdictCount = 3;

}  // namespace gw
