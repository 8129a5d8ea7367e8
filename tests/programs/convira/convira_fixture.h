// Small input files of every format the converter reads, and a whole run of
// Proceed answered from a script: the files the user picks, the answers to
// the chain's choices, the boxes' answers.
#pragma once

#include "formats/hyd93/hyd93.h"
#include "formats/mgd77/mgd77_m77t.h"
#include "formats/xyz/xyz.h"
#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77/mgd77_header.h"
#include "programs/convira/engine/scripted_ui.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace marvik::convira::test {

using marvik::test::RecordingPrompts;
using marvik::test::TempDir;

// ---------------------------------------------------------------- records

inline std::string a93(const std::string& id, int lat, int lon, int depth, int tc = 711)
{
    std::string line, err;
    EXPECT_TRUE(hyd93::encode_ascii(hyd93::Record{id, lat, lon, depth, tc}, line, err)) << err;
    return line + "\r\n";
}

inline std::string b93(int lat, int lon, int depth, int tc = 711)
{
    unsigned char b[hyd93::binaryLength];
    hyd93::encode_binary(hyd93::Record{"", lat, lon, depth, tc}, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

inline std::string xyd(double lon, double lat, double z)
{
    unsigned char b[xyz::binary8Length];
    xyz::encode_binary8(xyz::Point{lon, lat, z}, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

struct Col {
    int col;
    int width;
    const char* text;
};

// An MGD77 record: no values but the survey id, the position (1/100,000
// degree) and `cols`.
inline std::string mgd77(const std::string& id, const char* lat, const char* lon, std::initializer_list<Col> cols = {},
                         char type = '5')
{
    std::string r = mgd77::no_value_record();
    r[0] = type;
    mgd77::put_field(r, 2, 8, id);
    mgd77::put_field(r, 28, 8, lat);
    mgd77::put_field(r, 36, 9, lon);
    for (const Col& c : cols) mgd77::put_field(r, c.col, c.width, c.text);
    return r + "\r\n";
}

// One MGD77T data line with CR LF.
inline std::string m77t(std::initializer_list<std::pair<int, std::string>> values)
{
    Tm77tRay f;
    for (const auto& [i, v] : values) f[static_cast<std::size_t>(i)] = v;
    return join_m77t_line(f) + "\r\n";
}

inline std::string m77t_title() { return m77t_title_line() + "\r\n"; }

// One survey's MGD77 header: 24 numbered cards, the id in card 1 and the
// platform name on card 2 ("1" in column 1 for the old format).
inline std::string h77(const std::string& id, char format = '4', const std::string& platform = "RV TESTER")
{
    std::string cards;
    for (int i = 1; i <= mgd77CardCount; ++i) {
        std::string card(80, ' ');
        card.replace(78, 2, (i < 10 ? "0" : "") + std::to_string(i));
        if (i == 1) {
            card[0] = format;
            std::string padded = id;
            padded.resize(8, ' ');
            card.replace(1, 8, padded);
        }
        if (i == 2) card.replace(18, platform.size(), platform);  // the platform name, columns 19-39
        cards += card + "\r\n";
    }
    return cards;
}

// A .h77t line of a survey: its id and platform name.
inline std::string h77t_line(const std::string& id, const std::string& platform = "RV TESTER")
{
    Th77tRay f;
    f[h77SURVEY_ID] = id;
    f[h77PLATFORM] = platform;
    return join_tab_line(f) + "\r\n";
}
inline std::string h77t_title() { return h77t_title_line() + "\r\n"; }

// The lines of a text file, without their CR LF.
std::vector<std::string> lines_of(const std::string& text);

// ---------------------------------------------------------------- a scripted run

// The prompt service of a run: the files the user picks, OK to questions and
// warnings, Cancel to an error's question, unless `answers` says otherwise.
class RunPrompts : public RecordingPrompts {
public:
    MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override;
    std::vector<std::string> choose_open_files(const FileChoice& choice) override;

    std::vector<std::string> inputs;
    // Texts of the error boxes.
    std::vector<std::string> errors() const;
};

struct ChainRun {
    explicit ChainRun(Script script = {}) : ui(std::move(script)), run(ui) {}

    // Picks `inputs`, answers the save dialog / folder browser with `output`
    // and runs Proceed.
    void go(std::vector<std::string> inputs, const std::string& output);
    // One file.
    void go(const std::string& input, const std::string& output) { go(std::vector<std::string>{input}, output); }

    bool said(const std::string& part) const;  // in the message list
    std::string listed() const;                // the message list, one line each

    RunPrompts prompts;
    ScriptedUi ui;
    ConviraRun run;
};

// Scripts of the common conversions.
Script plain(TdataFormat in, TdataFormat out);
Script from_xyz(int variant, TdataType param, TdataFormat out, TdataUnits units = duMETERS, int sign = 1);
Script to_xyz(TdataFormat in, int variant, TdataType param = dtTOPO, TdataUnits units = duMETERS, int sign = 1);

}  // namespace marvik::convira::test
