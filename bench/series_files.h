#pragma once
// A series of noise-free coast-downs, slightly different per run, written into a folder: the
// data files run1.ctd ... and bench.cts. Each run rolls out from about 34 m/s along the exact
// solution of the equation of motion and ends well above standstill (between about 4.5 and
// 7 m/s after samples + 10 samples of 1.5 ms), so every sample is one the program accepts.
#include "numbers/numbers.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace bench {

// A folder of the benchmark's own in the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix)
    {
        std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(name.data())) path_ = name;
    }
    ~ScratchFolder() { remove(); }
    // Removes it now (before the benchmark gives up with std::exit, which runs no destructor).
    void remove()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
        path_.clear();
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Returns the series file's path. The series compares `samples` samples from the first on; each
// file holds 10 more.
inline std::string writeSeries(const std::filesystem::path& dir, int files, int samples)
{
    const double dt = 0.0015, mdyn = 1545;
    const int rows = samples + 10;
    std::string cts = std::to_string(files) + "\r\n" + std::to_string(samples) + "\r\n";
    for (int f = 1; f <= files; ++f) {
        const double F0 = 140 + f, k = 0.38 + 0.002 * f, v0 = 34 + 0.05 * f;
        const double a = std::sqrt(F0 / k), b = std::sqrt(F0 * k) / mdyn, phi = std::atan(v0 / a);
        std::vector<double> v(static_cast<std::size_t>(rows));
        for (int s = 0; s < rows; ++s) v[static_cast<std::size_t>(s)] = a * std::tan(phi - b * s * dt);
        // The header as the import writes it: the maximum is the first sample, the minimum the last.
        const std::string header[] = {"Bench", "1.1.2020", "10:00", "Car", "Tester", "0", std::to_string(rows),
                                      numbers::numberToText(v.back()), numbers::numberToText(v.front()),
                                      std::to_string(rows), "1", "0", numbers::numberToText(dt), "0", "1500",
                                      numbers::numberToText(mdyn), "1.013", "20", "2.2", "conf", "dry", "road"};
        std::string text;
        for (const std::string& h : header) text += h + "\r\n";
        for (int i = 0; i < 8; ++i) text += "0\r\n";
        for (const double x : v) text += numbers::numberToText(x) + "\r\n";
        const std::string name = "run" + std::to_string(f) + ".ctd";
        std::ofstream(dir / name, std::ios::binary) << text;
        cts += name + ",31," + std::to_string(31 + samples) + "\r\n";
    }
    const std::string path = (dir / "bench.cts").string();
    std::ofstream(path, std::ios::binary) << cts;
    return path;
}

}  // namespace bench
