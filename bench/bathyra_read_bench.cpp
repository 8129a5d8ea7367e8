// Times the opening read of Bathyra (decode and quality control of every
// record) on generated HYD93 files: bench_bathyra_read [RECORDS] [FOLDER]
// Prints seconds and the process's peak resident memory for .a93 and .b93.
#include "foundation/binio.h"
#include "formats/hyd93.h"
#include "programs/bathyra/data_read.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace marvik;
using namespace marvik::bathyra;

namespace {

class NoDialogs : public ReadDialogs {
public:
    bool choose_parameter(const ParameterRequest&, ParameterAnswer&) override { return false; }
    bool choose_units(const UnitsRequest&, UnitsAnswer&) override { return false; }
};

long peak_rss_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

double read_seconds(const std::string& path, TdataFormat f)
{
    BathyraState s;
    s.inputFileName = path;
    s.dataFormat = f;
    s.size_arrays();
    s.qcInForce.qcEnabled = s.qcInForce.qcDepth = s.qcInForce.qcCartoCode = true;
    NoDialogs d;
    auto t0 = std::chrono::steady_clock::now();
    bool ok = read_data_file(s, d, {});
    auto t1 = std::chrono::steady_clock::now();
    if (!ok) std::fprintf(stderr, "read failed\n");
    return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    long n = argc > 1 ? std::stol(argv[1]) : 10000000;
    std::filesystem::path dir = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    std::string a93 = (dir / "bench.a93").string(), b93 = (dir / "bench.b93").string();
    {
        std::FILE* fa = std::fopen(a93.c_str(), "wb");
        std::FILE* fb = std::fopen(b93.c_str(), "wb");
        std::vector<unsigned char> rec(14);
        for (long i = 0; i < n; ++i) {
            hyd93::Record r{"BENCH", static_cast<std::int32_t>(40000000 + i % 1000000),
                            static_cast<std::int32_t>(-70000000 + (i * 7) % 1000000),
                            static_cast<std::int32_t>(100 + i % 50000), i % 101 == 0 ? 5 : 711};
            std::string line, err;
            hyd93::encode_ascii(r, line, err);
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), fa);
            hyd93::encode_binary(r, rec.data());
            std::fwrite(rec.data(), 1, rec.size(), fb);
        }
        std::fclose(fa);
        std::fclose(fb);
    }
    long before = peak_rss_mb();
    double ta = read_seconds(a93, dfA93);
    double tb = read_seconds(b93, dfB93);
    std::printf("records=%ld\na93_seconds=%.3f\nb93_seconds=%.3f\npeak_rss_mb=%ld (after generating: %ld)\n", n, ta, tb,
                peak_rss_mb(), before);
    std::filesystem::remove(a93);
    std::filesystem::remove(b93);
    return 0;
}
