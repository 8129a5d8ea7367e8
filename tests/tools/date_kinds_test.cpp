// The date columns of the two column converters, through their own runs
// (marvik-probe described-convert): Magrelo's to MAG88T and Gravelo's to
// MGD77T. Two-digit years are 1931..2030 in every kind that has them, and a
// date the calendar never had (30 February, 29 February of 1900 or of a
// year not divisible by 4) is refused with its line, in every date kind:
// nothing is written.
#include "probe_run.h"

#include "foundation/strings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace marvik::test {
namespace {

struct Case {
    const char* program;  // "magrelo" or "gravelo"
    const char* kinds;    // the date columns' keys, comma separated, before LAT and LON
    const char* fields;   // their values in the second line
    const char* date;     // DATE written for the second line; nullptr: refused
};

// The DATE column of each data record written.
std::vector<std::string> dates_written(const std::string& path, bool mag88t)
{
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f(4);
        split_delimited(line, f, "\t", false);
        if (upper_ascii(f[0]) == "SURVEY_ID") continue;
        out.push_back(f[mag88t ? 1 : 2]);
    }
    return out;
}

TEST(DateKinds, TwoDigitYearsPivotAndDaysThatNeverWereAreRefused)
{
    const Case cases[] = {
        // Magrelo's "Date MMDDYY": 00..30 in the 2000s, 31..99 in the 1900s.
        {"magrelo", "DATE_MMDDYY", "022900", "20000229"},
        {"magrelo", "DATE_MMDDYY", "031505", "20050315"},
        {"magrelo", "DATE_MMDDYY", "123199", "19991231"},
        {"magrelo", "DATE_MMDDYY", "010131", "19310101"},
        {"magrelo", "DATE_MMDDYY", "023001", nullptr},
        {"magrelo", "DATE_MMDDYY", "022901", nullptr},
        {"magrelo", "DATE_YYYYMMDD", "20000229", "20000229"},
        {"magrelo", "DATE_YYYYMMDD", "19000229", nullptr},
        {"magrelo", "DATE_YYYYMMDD", "20010431", nullptr},
        {"magrelo", "DATE_YYYYMMDD", "99999999", ""},
        {"magrelo", "YEAR,MONTH,DAY", "05,3,15", "20050315"},
        {"magrelo", "YEAR,MONTH,DAY", "1999,2,29", nullptr},
        {"magrelo", "YEAR,JDAY", "2001,59", "20010228"},
        {"magrelo", "YEAR,JDAY", "1900,60", "19000301"},
        {"magrelo", "YYJDAY", "05074", "20050315"},
        {"magrelo", "YY.YYY", "05.5", "20050701"},
        {"magrelo", "YYYYJJJHHMMSSs", "2005074120000", "20050315"},
        {"magrelo", "YYYYJJJHHMMSSs", "1900060120000", "19000301"},
        // Gravelo's kinds.
        {"gravelo", "DATE_YYYYMMDD", "20000229", "20000229"},
        {"gravelo", "DATE_YYYYMMDD", "20010230", nullptr},
        {"gravelo", "DATE_YYYYMMDD", "18000229", nullptr},
        {"gravelo", "DATE_YYYYMMDD", "99999999", ""},
        {"gravelo", "YEAR,MONTH,DAY", "05,3,15", "20050315"},
        {"gravelo", "YEAR,MONTH,DAY", "99,12,31", "19991231"},
        {"gravelo", "YEAR,MONTH,DAY", "01,2,29", nullptr},
        {"gravelo", "YEAR,MONTH,DAY", "2001,6,31", nullptr},
        {"gravelo", "YEAR,JDAY", "1900,60", "19000301"},
        {"gravelo", "DATETIME_DELIM", "2005-03-15-12-00-00", "20050315"},
        {"gravelo", "DATETIME_DELIM", "2001-02-30-12-00-00", nullptr},
        {"gravelo", "YYYYJJJHHMMSSs", "1900060120000", "19000301"},
    };
    // The first line gives each column a day that is there.
    auto sample = [](const std::string& key) -> std::string {
        if (key == "DATE_MMDDYY") return "010105";
        if (key == "DATE_YYYYMMDD") return "20050101";
        if (key == "YEAR") return "2005";
        if (key == "YYJDAY") return "05001";
        if (key == "YY.YYY") return "05.003";
        if (key == "YYYYJJJHHMMSSs") return "2005001120000";
        if (key == "DATETIME_DELIM") return "2005-01-01-12-00-00";
        return "1";  // MONTH, DAY, JDAY
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.program) + " " + c.kinds + " " + c.fields;
        const bool magrelo = std::string(c.program) == "magrelo";
        std::vector<std::string> keys(1);
        for (const char* p = c.kinds; *p; ++p) {
            if (*p == ',') keys.emplace_back();
            else
                keys.back() += *p;
        }
        std::string options = "inputFormat=1\r\nnumFormatFields=" + std::to_string(keys.size() + 2) + "\r\n";
        std::string first;
        for (const std::string& key : keys) {
            options += key + "=\r\n";
            first += (first.empty() ? "" : ",") + sample(key);
        }
        options += "LAT=\r\nLON=\r\n";
        TempDir dir;
        const std::string opt = dir.write(magrelo ? "x.opt88t" : "x.opt77t", options);
        const std::string data = dir.write("x.txt",
                                           first + ",45.5,-70.25\r\n" + std::string(c.fields) + ",45.6,-70.3\r\n");
        const std::string out = dir.file(magrelo ? "DATES1.m88t" : "DATES1.m77t");
        const ProbeResult r = run_probe({"described-convert", c.program, opt, data, out});
        if (c.date) {
            ASSERT_EQ(r.status, 0) << what << "\n" << r.err;
            EXPECT_EQ(r.value("records"), "2") << what;
            const std::vector<std::string> dates = dates_written(out, magrelo);
            ASSERT_EQ(dates.size(), 2u) << what;
            EXPECT_EQ(dates[1], c.date) << what;
        } else {
            EXPECT_EQ(r.status, 1) << what << "\n" << r.out;
            EXPECT_NE(r.err.find("STOP! Date does not exist"), std::string::npos) << what << "\n" << r.err;
            EXPECT_NE(r.err.find("At Record Num=2"), std::string::npos) << what << "\n" << r.err;
            EXPECT_FALSE(std::filesystem::exists(out)) << what;
        }
    }
}

}  // namespace
}  // namespace marvik::test
