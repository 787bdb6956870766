#pragma once
// What a series may hold, for the composition that writes a series file and the reader that opens
// one: how many data files, and how many sample steps each run's window gives the fit. Standard
// library only.

namespace datafile {

constexpr int kMinSeriesFiles = 2;
constexpr int kMaxSeriesFiles = 30;
constexpr bool seriesFileCountFits(long long n) { return n >= kMinSeriesFiles && n <= kMaxSeriesFiles; }

// Fewer sample steps leave the fit nothing to work on.
constexpr int kMinSeriesSteps = 3;

}  // namespace datafile
