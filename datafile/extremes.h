#pragma once
// Where the import puts a run's maximum and its minimum: one comparison per sample, in order.
// The import keeps them in a data file's lines 8 to 11, and the data-file rule recognises what
// it wrote by the same comparisons. Standard library only.

namespace datafile {

struct Extremes {
    // The import's start values: the first sample above 0 becomes the maximum, and a run is
    // expected to fall below 1000 in its file's unit.
    double minimum = 1000.0;
    double maximum = 0.0;
    long long minAt = 0;
    long long maxAt = 1000;

    // A sample above every one before it is the maximum; any other below the lowest so far is
    // the minimum. Of equal extremes the first keeps its location.
    void take(double v, long long at)
    {
        if (v > maximum) {
            maximum = v;
            maxAt = at;
        } else if (v < minimum) {
            minimum = v;
            minAt = at;
        }
    }
};

}  // namespace datafile
