// Every writer of times in the suite, through the programs' own paths, with
// times just below each hour and below midnight: Convira's MGD77 records
// (thousandths of a minute) from MGD77T, the MAG88T and MGD77T records the
// downloads convert between the two formats, Gravelo's MGD77T and Magrelo's
// MAG88T from described columns, and Corvella's merge. A time the writer's
// decimals round up carries into the minute, the hour and the next day: no
// writer writes a minute or second 60. The expected values are worked out
// here from the time of day in seconds, and GMT's mgd77list reads the MGD77
// and MGD77T files written.
#include "probe_run.h"

#include "formats/mgd77t/m77t_records.h"
#include "foundation/strings.h"
#include "support/mgd77_cards.h"
#include "support/reference_tools.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace marvik::test {
namespace {

// A time of day on a date, as a writer is to write it.
struct Moment {
    int date = 0;  // YYYYMMDD
    int hour = 0, minute = 0;
    double seconds = 0.0;
};

// The calendar day after `date` (the years here are all in 1901..2099).
int day_after(int date)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = date / 10000, m = date / 100 % 100, d = date % 100 + 1;
    const int length = lengths[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
    if (d > length) {
        d = 1;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return y * 10000 + m * 100 + d;
}

// `secondsOfDay` on `date` rounded to a whole number of `step` seconds (the
// last decimal the writer keeps), carried into the next day at 24:00.
Moment rounded(int date, double secondsOfDay, double step)
{
    double ticks = std::nearbyint(secondsOfDay / step);
    const double perDay = std::nearbyint(86400.0 / step);
    Moment m;
    m.date = date;
    if (ticks >= perDay) {
        ticks -= perDay;
        m.date = day_after(date);
    }
    const double s = ticks * step;
    m.hour = static_cast<int>(std::floor(s / 3600.0 + 1e-9));
    m.minute = static_cast<int>(std::floor((s - m.hour * 3600.0) / 60.0 + 1e-9));
    m.seconds = s - m.hour * 3600.0 - m.minute * 60.0;
    if (m.seconds < 1e-9) m.seconds = 0.0;
    return m;
}

// The records every writer gets, in time order: one just below midnight on
// 28 February 2000 (a leap day follows), then a time just below each hour
// on 31 December 2001, and 12:30:15 among them, which nothing rounds.
struct Input {
    int date;
    int hour;  // the hour the time is just below the end of
    bool plain;
};
std::vector<Input> inputs()
{
    std::vector<Input> v{{20000228, 23, false}};
    for (int h = 0; h < 24; ++h) {
        v.push_back({20011231, h, false});
        if (h == 11) v.push_back({20011231, 12, true});
    }
    return v;
}

// Seconds of the day of an input when the writer's input gives the last
// hour's part as `belowHour` seconds.
double seconds_of(const Input& in, double belowHour) { return in.plain ? 45015.0 : in.hour * 3600.0 + belowHour; }

std::vector<std::vector<std::string>> data_lines(const std::string& path, std::size_t fields)
{
    std::vector<std::vector<std::string>> out;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f(fields);
        split_delimited(line, f, "\t", false);
        if (upper_ascii(f[0]) == "SURVEY_ID") continue;
        out.push_back(f);
    }
    return out;
}

// MGD77T TIME (HHMM.mmmm) or MAG88T TIME (HHMMSS.sss) with its DATE as a
// moment; the minute or second 60 that must not be written shows as such.
Moment m77t_moment(const std::string& date, const std::string& time)
{
    const double t = std::stod(time);
    Moment m;
    m.date = std::stoi(date);
    m.hour = static_cast<int>(t / 100.0);
    const double minutes = t - m.hour * 100.0;
    m.minute = static_cast<int>(minutes);
    m.seconds = (minutes - m.minute) * 60.0;
    return m;
}
Moment m88t_moment(const std::string& date, const std::string& time)
{
    const double t = std::stod(time);
    Moment m;
    m.date = std::stoi(date);
    m.hour = static_cast<int>(t / 10000.0);
    m.minute = static_cast<int>((t - m.hour * 10000.0) / 100.0);
    m.seconds = t - m.hour * 10000.0 - m.minute * 100.0;
    return m;
}

void expect_moment(const Moment& got, const Moment& want, double step, const std::string& what)
{
    EXPECT_EQ(got.date, want.date) << what;
    EXPECT_EQ(got.hour, want.hour) << what;
    EXPECT_EQ(got.minute, want.minute) << what;
    EXPECT_NEAR(got.seconds, want.seconds, step / 2 + 1e-6) << what;
    EXPECT_LT(got.minute, 60) << what;
    EXPECT_LT(got.seconds, 60.0) << what;
    EXPECT_LT(got.hour, 24) << what;
}

// What GMT's mgd77list reads as year, month, day, hour, minute and second.
void expect_gmt_reads(const Mgd77List& g, const std::vector<Moment>& want, double step, const std::string& what)
{
    ASSERT_EQ(g.run.status, 0) << what << g.run.err;
    ASSERT_EQ(g.rows.size(), want.size()) << what << g.run.out << g.run.err;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& r = g.rows[i];
        ASSERT_EQ(r.size(), 6u) << what;
        Moment m;
        m.date = std::stoi(r[0]) * 10000 + std::stoi(r[1]) * 100 + std::stoi(r[2]);
        m.hour = std::stoi(r[3]);
        m.minute = static_cast<int>(std::stod(r[4]));
        m.seconds = std::stod(r[5]);
        expect_moment(m, want[i], step, what + " (GMT) record " + std::to_string(i + 1));
    }
}

const std::string gmtTime = "year,month,day,hour,min,sec";

// An MGD77T record of the cruise TIME1 at a position, with DATE and TIME.
std::string m77t_record(int date, const std::string& time, double lat = 45.5, double lon = -70.25)
{
    char line[200];
    std::snprintf(line, sizeof line, "TIME1\t0\t%d\t%s\t%.4f\t%.4f\t1\t\t\t1234.5\r\n", date, time.c_str(), lat, lon);
    return line;
}

std::string two_digits(int v)
{
    char s[8];
    std::snprintf(s, sizeof s, "%02d", v);
    return s;
}

TEST(TimeWriters, NoWriterWritesMinuteOrSecond60)
{
    REQUIRE_TOOL("gmt");
    TempDir dir;
    const std::vector<Input> ins = inputs();

    // MGD77T with minutes of six decimals (59.999999 is 59:59.99994), the
    // input of Convira's MGD77 writer, of the conversion to MAG88T and of
    // Corvella.
    std::string m77t = m77t_title_line() + "\r\n";
    for (const Input& in : ins) m77t += m77t_record(in.date, in.plain ? "1230.25" : two_digits(in.hour) + "59.999999");
    const std::string m77tIn = dir.write("in/TIME1.m77t", m77t);
    auto m77tSeconds = [](const Input& in) { return seconds_of(in, 59 * 60 + 59.99994); };

    // Convira, MGD77T to MGD77: hour and thousandths of a minute.
    {
        const double step = 0.06;
        const ProbeResult r = run_probe(
            {"convert", m77tIn, "--from", "m77t", "--to", "a77", "--out", dir.file("a77/TIME1.a77")});
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream a77(dir.file("a77/TIME1.a77"), std::ios::binary);
        std::vector<Moment> want;
        std::size_t i = 0;
        for (std::string rec; std::getline(a77, rec); ++i) {
            ASSERT_LT(i, ins.size());
            want.push_back(rounded(ins[i].date, m77tSeconds(ins[i]), step));
            Moment got;
            got.date = std::stoi(rec.substr(12, 8));
            got.hour = std::stoi(rec.substr(20, 2));
            const int thousandths = std::stoi(rec.substr(22, 5));
            got.minute = thousandths / 1000;
            got.seconds = (thousandths % 1000) * 0.06;
            expect_moment(got, want.back(), step, "MGD77 record " + std::to_string(i + 1) + ": " + rec.substr(12, 15));
        }
        ASSERT_EQ(i, ins.size());
        const std::string h77 = dir.write("a77/TIME1.h77", mgd77_header_cards("4TIME1"));
        expect_gmt_reads(mgd77list_mgd77(dir.file("a77/TIME1.a77"), h77, gmtTime), want, step, "MGD77");
    }

    // MGD77T to MAG88T (the downloads of airborne surveys): thousandths of a
    // second.
    {
        const double step = 0.001;
        const ProbeResult r = run_probe({"m77t-to-m88t", m77tIn});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string m88t = dir.write("m88t/TIME1.m88t", r.out);
        const auto lines = data_lines(m88t, 25);
        ASSERT_EQ(lines.size(), ins.size());
        for (std::size_t i = 0; i < ins.size(); ++i)
            expect_moment(m88t_moment(lines[i][1], lines[i][2]), rounded(ins[i].date, m77tSeconds(ins[i]), step), step,
                          "MAG88T from MGD77T " + lines[i][2]);
    }

    // Corvella writes the times it reads: the merge of the records with
    // the same records a few hundredths of a second earlier keeps every TIME
    // as it stands.
    {
        std::string earlier = m77t_title_line() + "\r\n";
        for (const Input& in : ins)
            earlier += m77t_record(in.date, in.plain ? "1230.2" : two_digits(in.hour) + "59.999", 45.6, -70.3);
        const std::string secondary = dir.write("corvella/earlier.m77t", earlier);
        const ProbeResult r = run_probe({"corvella-merge", m77tIn, secondary, dir.file("corvella/TIME1.m77t")});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = data_lines(dir.file("corvella/TIME1.m77t"), 26);
        ASSERT_EQ(lines.size(), 2 * ins.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Input& in = ins[i / 2];
            const std::string time = in.plain ? (i % 2 ? "1230.25" : "1230.2")
                                              : two_digits(in.hour) + (i % 2 ? "59.999999" : "59.999");
            EXPECT_EQ(lines[i][3], time) << "Corvella record " << i + 1;
            EXPECT_EQ(lines[i][2], std::to_string(in.date)) << "Corvella record " << i + 1;
            EXPECT_LT(m77t_moment(lines[i][2], lines[i][3]).minute, 60);
        }
    }

    // MAG88T to MGD77T (five decimals of minutes keep the milliseconds).
    {
        const double step = 0.0006;
        std::string m88t = m88t_title_line() + "\r\n";
        for (const Input& in : ins) {
            const std::string time = in.plain ? "123015" : two_digits(in.hour) + "5959.9999";
            m88t += "TIME1\t" + std::to_string(in.date) + "\t" + time + "\t45.5\t-70.25\r\n";
        }
        const ProbeResult r = run_probe({"m88t-to-m77t", dir.write("m88t-in/TIME1.m88t", m88t)});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string out = dir.write("from-m88t/TIME1.m77t", r.out);
        const auto lines = data_lines(out, 26);
        ASSERT_EQ(lines.size(), ins.size());
        std::vector<Moment> want;
        for (std::size_t i = 0; i < ins.size(); ++i) {
            want.push_back(rounded(ins[i].date, seconds_of(ins[i], 59 * 60 + 59.9999), step));
            expect_moment(m77t_moment(lines[i][2], lines[i][3]), want.back(), step,
                          "MGD77T from MAG88T " + lines[i][3]);
        }
        expect_gmt_reads(mgd77list_m77t(out, "", gmtTime), want, step, "MGD77T from MAG88T");
    }

    // Gravelo (four decimals of minutes) and Magrelo (thousandths of a
    // second) from hour, minute and second columns with the date beside.
    struct Described {
        const char* program;
        const char* options;
        double belowHour;
        double step;
    } described[] = {
        {"gravelo", "x.opt77t", 59 * 60 + 59.9999, 0.006},
        {"magrelo", "x.opt88t", 59 * 60 + 59.9996, 0.001},
    };
    for (const Described& d : described) {
        const bool gravelo = std::string(d.program) == "gravelo";
        std::string lines;
        for (const Input& in : ins) {
            char line[120];
            if (in.plain) std::snprintf(line, sizeof line, "%d,12,30,15,45.5,-70.25\r\n", in.date);
            else
                std::snprintf(line, sizeof line, "%d,%d,59,%s,45.5,-70.25\r\n", in.date, in.hour,
                              gravelo ? "59.9999" : "59.9996");
            lines += line;
        }
        TempDir run;
        const std::string data = run.write("x.txt", lines);
        const std::string opt = run.write(d.options,
                                          "inputFormat=1\r\nnumFormatFields=6\r\nDATE_YYYYMMDD=\r\nHOUR_HH=\r\n"
                                          "MIN_MM=\r\nSEC_SS=\r\nLAT=\r\nLON=\r\n");
        const std::string out = run.file(gravelo ? "TIME1.m77t" : "TIME1.m88t");
        const ProbeResult r = run_probe({"described-convert", d.program, opt, data, out});
        ASSERT_EQ(r.status, 0) << d.program << r.err;
        const auto written = data_lines(out, gravelo ? 26 : 25);
        ASSERT_EQ(written.size(), ins.size()) << d.program;
        std::vector<Moment> want;
        for (std::size_t i = 0; i < ins.size(); ++i) {
            want.push_back(rounded(ins[i].date, seconds_of(ins[i], d.belowHour), d.step));
            const Moment got = gravelo ? m77t_moment(written[i][2], written[i][3])
                                       : m88t_moment(written[i][1], written[i][2]);
            expect_moment(got, want.back(), d.step,
                          std::string(d.program) + " " + (gravelo ? written[i][3] : written[i][2]));
        }
        if (gravelo) expect_gmt_reads(mgd77list_m77t(out, "", gmtTime), want, d.step, "Gravelo");
    }
}

// Magrelo's other time columns: seconds or minutes from midnight, the
// seconds past the hour, just below an hour and below midnight.
TEST(TimeWriters, MagreloTimesFromMidnightCarryIntoTheNextHourAndDay)
{
    struct Case {
        const char* kind;
        const char* value;
        const char* date;
        const char* time;
    } cases[] = {
        {"TIMEINSEC", "86399.9996", "20011231", "20020101\t000000"},
        {"TIMEINSEC", "3599.9996", "20011231", "20011231\t010000"},
        {"TIMEINSEC", "45015.25", "20011231", "20011231\t123015.25"},
        {"TIMEINMIN", "59.999999", "20011231", "20011231\t010000"},
        {"TIMEINMIN", "1439.999999", "20000228", "20000229\t000000"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string data = dir.write("x.txt", std::string(c.date) + "," + c.value + ",45.5,-70.25\r\n");
        const std::string opt = dir.write("x.opt88t", std::string("inputFormat=1\r\nnumFormatFields=4\r\n"
                                                                  "DATE_YYYYMMDD=\r\n") +
                                                          c.kind + "=\r\nLAT=\r\nLON=\r\n");
        const ProbeResult r = run_probe({"described-convert", "magrelo", opt, data, dir.file("TIME1.m88t")});
        ASSERT_EQ(r.status, 0) << c.kind << " " << c.value << r.err;
        const auto lines = data_lines(dir.file("TIME1.m88t"), 25);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0][1] + "\t" + lines[0][2], c.time) << c.kind << " " << c.value;
    }
}

}  // namespace
}  // namespace marvik::test
