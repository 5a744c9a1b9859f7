#pragma once
// How well one herb answers a diagnosis: the single dose factor by which the herb's
// effect best cancels the target vector (least squares), applied, and measured.

#include <vector>

class TRResource {
public:
    // Vector length of every instance (the recipe window sets 72 before it allocates).
    // An instance keeps the length of its last Allocate and never reads beyond it.
    static inline int VectorLength = 12;

    TRResource();

    // Arrays of VectorLength zeros; 0 (old arrays kept) when VectorLength < 1.
    int Allocate();
    void FreeVectors();
    // Copies the target; values beyond count are 0. 0 for a null pointer.
    int SetTarget(const double* target, int count = -1);
    // Fits the herb (count values; the rest are 0) and returns Fr. A null herb leaves
    // the reset results.
    double Solve(const double* herb, int count = -1);
    // Every result rounded to two decimals exactly as "%6.2f" rounds.
    void RoundResults();
    // Fdr 100, every other result 0.
    void ResetResults();

    // The steps of Solve, in order after ResetResults.
    int SetEffect(const double* herb, int count = -1);
    void ComputeNorm();
    void ComputeScale();
    void ComputeForce();
    void ComputeCorrelation();
    void ComputeResidual();
    void ComputeImprovement();

    // Values in use: the smaller of VectorLength and the allocated length.
    int length() const;

    std::vector<double> TargetVector;
    std::vector<double> ResidualVector;
    // The herb with every sign reversed.
    std::vector<double> EffectVector;

    double E = 0;        // effectiveness, percent
    double Ep = 0;       // improvement ("D+"), percent of Norm
    double Em = 0;       // worsening ("D-"), percent of Norm
    double Fr = 0;       // strength of action of the dose
    double Norm = 0;     // sum of |target|
    double Fd = 0;       // Fr under its own field name
    double Fdr = 0;      // residual deformation, percent of Norm
    double Kr = 0;       // correlation of effect and target, percent
    double AbsScale = 0; // |As|
    double As = 0;       // fitted dose factor

private:
    int allocated_ = 0;
};
