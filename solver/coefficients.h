#pragma once
// The coefficients a fitted run yields, as the solver forms them: the program checks with the
// same formulas which test parameters leave them formable. Standard library only.

namespace coastfit {

// fr0 = F0 / (m·g), g = 9.81 m/s².
inline double rollingResistance(double F0, double vehicleMass) { return F0 / (vehicleMass * 9.81); }

// cd = 2k/(ρ·A) with ρ = p/(287.1·T): 287.1 J/(kg·K), °C to K, bar to Pa.
inline double dragCoefficient(double k, double pressureBar, double temperatureC, double frontalArea)
{
    return ((k + k) * 287.1 * (273.15 + temperatureC)) / (pressureBar * 100000.0 * frontalArea);
}

}  // namespace coastfit
