#pragma once
// What a numeric check expects. Every numeric check of a scenario takes the same forms:
//
//   0.3                                   equal, within the check's own tolerance
//   {"value": 0.3, "tolerance": 0.01}     equal within that tolerance
//   {"min": 0.004, "max": 0.05}           within the range (either end may be left out)
//   {"not": 0}                            anything else (within the tolerance, if given)
//
// Keys may be combined ({"min": 1, "not": 3}); all must hold.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

class NumberForm {
public:
    /// Reads a form; throws ScenarioError naming `what` ("time_scale.tolerance: expected a
    /// number >= 0, got -1"). `tolerance` is the check's own for plain values; with `relative`
    /// it scales with the value expected (time scales run from 1e-7 to 1).
    static NumberForm Parse(const nlohmann::json& value, std::string_view what, double tolerance = 0, bool relative = false);
    /// An object whose keys are all form keys (value, tolerance, min, max, not).
    static bool IsForm(const nlohmann::json& value);

    bool Holds(double seen) const;
    /// What it expects, for messages: "0.3", "0.3 within 0.01", "at least 1 and at most 3", "not 0".
    std::string Expected() const;

private:
    std::optional<double> value_, min_, max_, not_;
    double tolerance_ = 0;
    bool toleranceGiven_ = false;
};

} // namespace app
